#pragma once

// Block-stream writers and readers of the small records that curves, axes
// and graphs store: one block per record, each reader taking a field only
// from the block versions that hold it.

#include "W_Utils.h"
#include "XG_Graph_Axis_Utils.h"
#include "XG_Utils.h"

#include "Platform/Exception.h"

#include <QString>

#include <array>
#include <functional>

class TWGraph_Base;
class TWStreamer;
struct TStyleBallonRec;
struct TStyleCurveRec;
struct TStyleDefRangeRec;
struct TStyleGraphFontRec;
struct TStyleGraphFontSubRec;
struct TStyleGridStyleRec;
struct TStyleLegendsRec;
struct TStyleOldLayoutRec;
struct TStyleRangeLevelRec;
struct TStyleRangeRec;
struct TStyleSpacingRec;

/// The points record of a curve as a block of version 2: N, IsShared,
/// IsVector, IsContPhase, then (N > 0 and not shared) N doubles or N
/// (real, imaginary) pairs.
void WriteCurvePointsRec(TWStreamer& S, const TCurvePointsRec& P);
/// Reads that block into P, freeing an array P owned (a shared one is only
/// forgotten). The array is allocated only after N has been checked against
/// the bytes the block holds; it stays empty for N = 0 or a shared record
/// (the owner of the shared array re-attaches it). A negative N raises the
/// broken-stream error. Blocks of version 1 get IsContPhase false.
void ReadCurvePointsRec(TWStreamer& S, TCurvePointsRec& P);
/// Frees the array of a points record it owns and empties the record.
void FreeCurvePointsRec(TCurvePointsRec& P);

/// The paint style of a curve as a block of version 1: 4 reserved bytes,
/// ColorIndex, ForceSolid, Symbol, Hide.
void WriteCurvePaintStyleRec(TWStreamer& S, const TCurvePaintStyleRec& P);
void ReadCurvePaintStyleRec(TWStreamer& S, TCurvePaintStyleRec& P);

/// The step record of an axis as a block of version 2: Lin, Log, Oct, 4
/// reserved bytes, RoundingMode, Ratio (read from version 2 on). A stored
/// step kind or rounding mode this program does not know keeps the
/// record's previous value.
void WriteGraphStepRec(TWStreamer& S, const TGraphStepRec& R);
void ReadGraphStepRec(TWStreamer& S, TGraphStepRec& R);

// ---------------------------------------------------------------- axis records
// Arrays by Bode type are stored in the order btReal, btImag, btAmpl, btMag,
// btPhase, btLevel, btComplex, btAmplPhase, btMagPhase, btLevelPhase.
// A stored enumeration value this program does not know keeps the previous
// value of the field.

/// The Bode types in their stored order.
extern const std::array<TBodeTypes, BodeTypeCount> BodeTypesStoredOrder;

/// Block of version 1: 1 reserved byte, Mode, the four ratios.
void WriteIsoGridRec(TWStreamer& S, const TIsoGridRec& R);
void ReadIsoGridRec(TWStreamer& S, TIsoGridRec& R);
/// Block of version 1: RenderLevelType, Value.
void WriteContourRenderLevelRec(TWStreamer& S, const TContourRenderLevelRec& R);
void ReadContourRenderLevelRec(TWStreamer& S, TContourRenderLevelRec& R);
/// Block of version 1: the ten axis types in stored order.
void WriteAxisTypeArr(TWStreamer& S, const TAxisTypeArr& A);
void ReadAxisTypeArr(TWStreamer& S, TAxisTypeArr& A);
/// Block of version 1: ten iso-grid blocks in stored order.
void WriteIsoGridArr(TWStreamer& S, const TIsoGridArr& A);
void ReadIsoGridArr(TWStreamer& S, TIsoGridArr& A);
/// Block of version 1: ten render-level blocks in stored order.
void WriteContourRenderLevelArr(TWStreamer& S, const TContourRenderLevelArr& A);
void ReadContourRenderLevelArr(TWStreamer& S, TContourRenderLevelArr& A);
/// Two blocks: version 1 with the ten linear steps; version 3 with the
/// rounding modes of eight kinds (btMag and btMagPhase keep theirs), the
/// decade and octave rasters (from version 2) and the ratios (from version 3).
/// Entries an older block lacks keep their values.
void WriteAxisStepArr(TWStreamer& S, const TAxisStepArr& A);
void ReadAxisStepArr(TWStreamer& S, TAxisStepArr& A);
/// Block of version 2: ten (min, max) pairs in enumeration order. A block of
/// version 1 in the older arrangement (real, imaginary, amplitude,
/// magnitude, phase, level) is put into enumeration order.
void WriteAxisRangeArr(TWStreamer& S, const TAxisRangeArr& A);
void ReadAxisRangeArr(TWStreamer& S, TAxisRangeArr& A);
/// Block of version 1: the count 10 and ten (min, max) pairs. The reader
/// clears the array and reads at most ten entries.
void WriteAxisPrevRangeArr(TWStreamer& S, const TAxisPrevRangeArr& A);
void ReadAxisPrevRangeArr(TWStreamer& S, TAxisPrevRangeArr& A);
/// Block of version 1: the count 10 and ten range-array blocks. The reader
/// clears the matrix and reads at most ten of them.
void WriteAxisPrevRangeMat(TWStreamer& S, const TAxisPrevRangeMat& A);
void ReadAxisPrevRangeMat(TWStreamer& S, TAxisPrevRangeMat& A);

// ================================================================ layout-style records
// One block per record of the graph styles. A field that a block version
// lacks keeps the record's value; a stored enumeration value this program
// does not know keeps the previous value of the field.

/// Block of version 7: the grid styles of the Cartesian, polar and contour
/// graphs, sizing, aspect ratio, frame, line width, legend layout, header
/// alignment, the three colour tables, then unit brackets and Bode-type
/// display (from 2), log dynamics (from 3), right ordinate (from 4), centred
/// horizontal legends (from 5), the balloon grid style and coordinate axis
/// (from 6). A block of exactly version 6 numbered the balloon grid styles
/// differently (0 none, 1 grid and labels, 2 grid, 3 labels).
void WriteStyleGridStyleRec(TWStreamer& S, const TStyleGridStyleRec& R);
void ReadStyleGridStyleRec(TWStreamer& S, TStyleGridStyleRec& R);

/// The legacy layout record: a block of version 1 holding the inner block
/// (A, B, C, level, slope), the logarithmic abscissa and ordinate types, the
/// two log-dynamics flags, F2, F1 and the x, y and z decimals.
void WriteOldLayoutRec(TWStreamer& S, const TStyleOldLayoutRec& R);
void ReadOldLayoutRec(TWStreamer& S, TStyleOldLayoutRec& R);
/// The inner block (version 1) of the legacy layout record.
void WriteOldLayoutHead(TWStreamer& S, const TStyleOldLayoutRec& R);
void ReadOldLayoutHead(TWStreamer& S, TStyleOldLayoutRec& R);

/// Block of version 1: unit, decimals, legend text, default range active.
void WriteGraphLegendFormatRec(TWStreamer& S, const TGraphLegendFormatRec& R);
void ReadGraphLegendFormatRec(TWStreamer& S, TGraphLegendFormatRec& R);
/// Block of version 5: the nine Cartesian, polar and contour formats, one
/// reserved byte (from 2), the balloon y and z formats (from 3) and the
/// balloon x format (from 5).
void WriteStyleLegendsRec(TWStreamer& S, const TStyleLegendsRec& R);
void ReadStyleLegendsRec(TWStreamer& S, TStyleLegendsRec& R);

/// Block of version 1: the count 6 and one flag per item. Another stored
/// count reads as the empty set.
void WriteDefRangeSet(TWStreamer& S, TGraphDefRangeSet R);
void ReadDefRangeSet(TWStreamer& S, TGraphDefRangeSet& R);
/// Block of version 3: Bode type, axis type, range, 16 reserved bytes,
/// lig shift, step block, a reserved byte (from 2), the set (from 3).
void WriteStyleRangeRec(TWStreamer& S, const TStyleRangeRec& R);
void ReadStyleRangeRec(TWStreamer& S, TStyleRangeRec& R);
/// Block of version 7: the default ranges and iso grids of the graph types
/// (balloon z from 4, the polar-type flag from 6, balloon x, y and iso grid
/// from 7).
void WriteStyleDefRangeRec(TWStreamer& S, const TStyleDefRangeRec& R);
void ReadStyleDefRangeRec(TWStreamer& S, TStyleDefRangeRec& R);
/// Block of version 1: FixeddB, FixedDecades.
void WriteStyleRangeLevelRec(TWStreamer& S, const TStyleRangeLevelRec& R);
void ReadStyleRangeLevelRec(TWStreamer& S, TStyleRangeLevelRec& R);
/// Block of version 2: unit, spacer, left, top, right, bottom, level-legend
/// width, balloon grid spacing (from 2).
void WriteStyleSpacingRec(TWStreamer& S, const TStyleSpacingRec& R);
void ReadStyleSpacingRec(TWStreamer& S, TStyleSpacingRec& R);
/// Block of version 1: size difference, style set, automatic colour, colour.
/// A stored size difference of 100 or more reads as 0.
void WriteStyleGraphFontSubRec(TWStreamer& S, const TStyleGraphFontSubRec& R);
void ReadStyleGraphFontSubRec(TWStreamer& S, TStyleGraphFontSubRec& R);
/// Block of version 2: name, size, the two dynamic flags, the five sub fonts
/// (the curve-legend font from 2; a version-1 block gives it the settings
/// of the legend font).
void WriteStyleGraphFontRec(TWStreamer& S, const TStyleGraphFontRec& R);
void ReadStyleGraphFontRec(TWStreamer& S, TStyleGraphFontRec& R);
/// The balloon style: a block of version 1 with placeholders only.
void WriteStyleBallonRec(TWStreamer& S, const TStyleBallonRec& R);
void ReadStyleBallonRec(TWStreamer& S, TStyleBallonRec& R);
/// A block of version 1 holding 32 zero bytes.
void WritePlaceholderBlock32(TWStreamer& S);
void ReadPlaceholderBlock32(TWStreamer& S);
/// A block of version 1 holding 8 zero bytes (a retired record).
void WritePlaceholderBlock8(TWStreamer& S);
void ReadPlaceholderBlock8(TWStreamer& S);
/// Block of version 5: line styles, width, symbols, outline, colour table,
/// symbol density and dimming (from 2), bars and spikes (from 3), columns
/// (from 4). After a block of version 4 or lower a column count of 1 reads as 0.
void WriteStyleCurveRec(TWStreamer& S, const TStyleCurveRec& R);
void ReadStyleCurveRec(TWStreamer& S, TStyleCurveRec& R);
/// Block of version 1: the count 11 and one flag per item. Another stored
/// count reads as the empty set.
void WriteExtPaintSet(TWStreamer& S, TGraphDoExtPaintSet R);
void ReadExtPaintSet(TWStreamer& S, TGraphDoExtPaintSet& R);
/// Block of version 2: unit, width, height, painted items, icon corner,
/// pixel format, 4 reserved bytes, copy format, sizing mode (from 2). The
/// graph type and the target set are not stored.
void WriteCopyPicRec(TWStreamer& S, const TGraphCopyPicRec& R);
void ReadCopyPicRec(TWStreamer& S, TGraphCopyPicRec& R);
/// Block of version 1: shown, transparent, corner, then per icon its name,
/// format, byte count and bytes. The reader replaces the content of each
/// memory stream of the record (a record without stream reads over the
/// bytes); a byte count beyond the block is the broken-stream error.
void WriteUserIconsRec(TWStreamer& S, const TGraphUserIconsRec& R);
void ReadUserIconsRec(TWStreamer& S, TGraphUserIconsRec& R);

// ================================================================ graph files
// A graph file (".grf"): the header "KTTeam Graph 000 1.000", then a block of
// version 1 holding the graph type and the graph's own block.

inline constexpr const char* GraphFileVersionStr = "KTTeam Graph 000 1.000";

/// A graph file of a kind the graph cannot show (contour files open only in
/// colour-map graphs, the others only in curve graphs).
class EGraphTypeOpen : public Exception
{
public:
    explicit EGraphTypeOpen(const QString& message) : Exception(message) {}
};

/// Writes the graph file. The data go to a temporary file that replaces the
/// file only when complete; every failure raises and leaves the old file as
/// it was.
void WriteGraphFile(TWGraph_Base& aGraph, const QString& aFileName);
/// Reads a graph file into the graph: the file is read into a fresh graph of
/// the same class (a copy of aGraph, cleared), which replaces aGraph's
/// content only when the whole file was read; then AfterLoad and UpdateGraph
/// run. A foreign header raises EFileVersion, a file of the other graph kind
/// EGraphTypeOpen, a damaged file the stream's error; aGraph is unchanged by
/// any of them. Nothing is reported as a modification here.
void ReadGraphFile(TWGraph_Base& aGraph, const QString& aFileName);

/// The file dialog of graph files. The windows layer installs the function
/// that shows it (GraphWidgets: InstallGraphFileDialogs); without one every
/// dialog counts as cancelled.
struct TGraphFileDialogRequest
{
    bool Save = false;   ///< save dialog (asks before overwriting), else open (the file must exist)
    QString Filter;      ///< "description|patterns" pairs divided by "|"
    int32_t FilterIndex = 1; ///< the entry shown first and, on return, the one chosen (from 1)
    QString DefaultExt;  ///< without the dot
    QString InitialDir;
    QString FileName;    ///< on return: the chosen file
};
using TGraphFileDialogHook = std::function<bool(TGraphFileDialogRequest&)>;
void SetGraphFileDialogHook(TGraphFileDialogHook aHook);
bool HasGraphFileDialogHook();
/// Shows the dialog; true when a file was chosen.
bool ExecuteGraphFileDialog(TGraphFileDialogRequest& aRequest);
