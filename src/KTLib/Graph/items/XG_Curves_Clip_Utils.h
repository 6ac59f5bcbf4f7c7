#pragma once

// Helpers of the curve clipboard: the settings of the ordinates the copied
// curves came from, taking them over onto a target ordinate, the numbering
// of pasted curves and the identity of this running program.

#include "XG_Utils.h"

#include <QString>

#include <cstdint>
#include <vector>

class TCurveDataGraph;
class TWGraph_Curves;
class TWStreamer;

/// The settings of the source ordinates that travel with copied curves.
struct TClipCurveGraphPropsRec
{
    bool HasValuesL = false; ///< the copy holds curves of the left ordinate
    bool HasValuesR = false; ///< the copy holds curves of the right ordinate
    TGraphLegendFormatRec zLLegendFormat;
    TGraphLegendFormatRec zRLegendFormat;
    TBodeTypes zLBodeType = btReal;
    TBodeTypes zRBodeType = btReal;
    TAxisTypes zLAxisType = dat_lin;
    TAxisTypes zRAxisType = dat_lin;
};

/// The identity of this running program in the images it writes: made once
/// from the process id and the start time, so that another running copy
/// (even one that got the same process id later) tells itself apart.
uint32_t ClipSourceApplicationID();

/// Props from the source graph: which ordinates the listed curves are on,
/// both legend formats as stored (format codes kept), Bode and axis types.
void GetClipCurveGraphProps(TWGraph_Curves& aSourceGraph, const std::vector<TCurveDataGraph*>& aList,
                            TClipCurveGraphPropsRec& Props);
/// The target ordinate (olt_Left or olt_Right) takes the legend format,
/// Bode type and axis type of the chosen source ordinate.
void SetOrdiFromClipGraphProps(TWGraph_Curves& aTargetGraph, TOrdiLocTypes TargetOrdi, TOrdiLocTypes SourceOrdi,
                               const TClipCurveGraphPropsRec& Props);
/// The main part of the record (no block) and its extension block.
void WriteClipCurveGraphProps(TWStreamer& S, const TClipCurveGraphPropsRec& Props);
void ReadClipCurveGraphProps(TWStreamer& S, TClipCurveGraphPropsRec& Props);
void WriteClipCurveGraphPropsExt(TWStreamer& S, const TClipCurveGraphPropsRec& Props);
void ReadClipCurveGraphPropsExt(TWStreamer& S, TClipCurveGraphPropsRec& Props);

/// Pasted curve i (from 0) gets the name "C" with the graph's next number
/// plus i and its next sorting index plus i (both taken before any is
/// added), the colour index when it is 0 or more, and is marked a copy
/// when aIsCopy.
void RenumberPastedCurves(TWGraph_Curves& aGraph, bool aIsCopy, int32_t aColorIndex,
                          const std::vector<TCurveDataGraph*>& aList);
