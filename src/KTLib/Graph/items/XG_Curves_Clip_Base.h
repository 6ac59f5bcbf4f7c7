#pragma once

// The image of curves on their way between curve graphs: the curves with
// their data, the settings of the ordinates they came from and the source
// graph's graph properties, in one memory stream. The clipboard carries it
// between graphs and running programs, a curve drag carries it in memory.
//
// The image is read as outside data: another program may have written it.
// Its header is checked, the curve count is checked against the bytes left
// before anything is allocated, and any damage leaves no curve and raises
// "Incompatible copy/paste operation".

#include "XG_Curves_Clip_Utils.h"

#include <QByteArray>

#include <memory>
#include <vector>

class TCurveDataGraph;
class TWGraph_Curves;
class TWStreamer;

/// The format string the image begins with.
inline constexpr const char* CurvesClipFormatStr = "KTTeam Graph Curves 000 1.000";

class TClipCurvesBase
{
public:
    TClipCurvesBase();
    virtual ~TClipCurvesBase();
    TClipCurvesBase(const TClipCurvesBase&) = delete;
    TClipCurvesBase& operator=(const TClipCurvesBase&) = delete;

    /// Frees the curves this object owns and empties the list.
    void Clear_CDs();
    /// Clear_CDs and an empty image.
    void Clear();
    /// Lists a curve that belongs to a graph (not owned here).
    void Add_ExternalCurve(TCurveDataGraph* aCD);
    int32_t Get_NumCurves() const { return int32_t(FCDs.size()); }
    const std::vector<TCurveDataGraph*>& CDs() const { return FCDs; }

    /// Writes the image of the listed curves of the source graph.
    void CDsToCurveStream(TWGraph_Curves& aSourceGraph);
    /// Reads the image into new curves made for the target graph and owned
    /// here (stored identifiers are not kept).
    void CurveStreamToCDs(TWGraph_Curves& aTargetGraph);
    /// Hands the read curves to the graph: onto the left or right ordinate,
    /// or (olt_Both) each onto its own; an empty graph first takes the
    /// image's graph properties, an empty ordinate the source's settings.
    void ClipCurvesToGraph(TWGraph_Curves& aTargetGraph, TOrdiLocTypes OrdiLoc);
    /// The listed curves of the source graph become independent copies for
    /// the target graph (through the image in memory). On failure the
    /// object is cleared and the error passed on.
    void MakeCopy(TWGraph_Curves& aSourceGraph, TWGraph_Curves& aTargetGraph);

    /// The bytes of the image / a new image from bytes (the curves are read
    /// by CurveStreamToCDs).
    QByteArray Get_Image() const;
    void Set_Image(const QByteArray& aImage);
    bool HasImage() const;

    uint32_t Get_SourceApplication() const { return FSourceApplication; }
    bool Get_IsCutOperation() const { return FIsCutOperation; }
    const TClipCurveGraphPropsRec& Get_GraphProps() const { return FGraphProps; }

protected:
    void Write_ClipHeader();
    void Write_SkipPos();
    /// Rewinds, checks the header and reads the skip position; with aJump
    /// the stream moves there (past the graph properties).
    void Read_ClipHeader(bool aJump);
    void Write_CopyInfo();
    void Read_CopyInfo();
    void Read_GraphProperties(TWGraph_Curves& aTargetGraph);

    uint32_t FSourceApplication;
    bool FIsCutOperation = false;
    bool FIsInOperation = false;
    std::vector<TCurveDataGraph*> FCDs;
    std::vector<std::unique_ptr<TCurveDataGraph>> FOwnedCDs; ///< the listed curves this object read
    std::unique_ptr<TWStreamer> FCurvesStreamer;
    int64_t FSkipMarkerPos = 0;
    TClipCurveGraphPropsRec FGraphProps;
};
