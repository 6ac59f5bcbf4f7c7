#pragma once

// The processing window applied to whole curve lists, and the two bound
// curves that outline a y band on a colour map. No procedure takes the global
// lock: the callers hold it where worker threads may read the lists.

#include "W_Utils.h"

class TCurveDataBase;
class TCurveDataListGraph;

/// Cuts every curve (only the selected ones with aOnlySelected) to the
/// graph's processing window, with exact points at the window's bounds. A
/// list on a shared abscissa can only be cut as a whole: it is cut by
/// CutCurveListToProcWin.
void ProcessCurvesInProcWin(bool aOnlySelected, TCurveDataListGraph* aCDList);
/// The same cut for a list whose curves share one abscissa: the first
/// curve's window range and points decide for all.
void CutCurveListToProcWin(TCurveDataListGraph* aCDList);
/// What ResampleCurvesToCommonAbscissa takes of the first curve's abscissa:
/// the part inside its processing window, or all of it.
enum TResampleAbscissaModes : uint32_t { ram_ProcWin, ram_Whole };
/// Puts every curve of the list on the first curve's abscissa (with exact
/// points at the window's bounds in ram_ProcWin): the first curve keeps its
/// own values, every other curve is interpolated there. A list on a shared
/// abscissa is cut as CutCurveListToProcWin does. Nothing happens for an
/// empty list or when the first curve gives no window range.
void ResampleCurvesToCommonAbscissa(TResampleAbscissaModes aMode, TCurveDataListGraph* aCDList);
/// Fills aCD1 (upper edge, aGraphRangeY.max) and aCD2 (lower edge,
/// aGraphRangeY.min) with 100 points spaced evenly on the axis type over the
/// processing-window x range of the list's first curve.
void MakeRangeBoundCurves(TCurveDataListGraph* aCDs, const TMinMaxRec& aGraphRangeY, TAxisTypes axAxisType,
                          double axLigShift, TCurveDataBase* aCD1, TCurveDataBase* aCD2);
