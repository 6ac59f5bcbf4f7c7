/*
 * Turns listed curves into a byte image and back. The image holds a format string, an eight-byte
 * skip position, a block of graph properties, then a block with the copy info, the count and the
 * curves. Reading the curves jumps over the properties; handing them to an empty graph rewinds and
 * reads the properties after all, so the stream must still hold the image then. FCDs lists the
 * curves in both directions, and FOwnedCDs holds those read here. CurveStreamToCDs has to run
 * before ClipCurvesToGraph, which moves only owned curves.
 */
#include "XG_Curves_Clip_Base.h"

#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Graph_Curves.h"
#include "XG_ResStr.h"

#include "Platform/Exception.h"
#include "Platform/GlobalLock.h"
#include "Platform/Stream.h"
#include "W_Stream.h"
#include "W_Strings.h"

namespace {

/// The smallest curve stream: the tags and end position of its first block.
constexpr int64_t MinCurveStreamSize = 4 + 8 + 4;

Exception IncompatibleCurves() { return Exception(ResStr(XGStr::SIncompatibleCopyPaste)); }

} // namespace

TClipCurvesBase::TClipCurvesBase()
    : FSourceApplication(ClipSourceApplicationID()), FCurvesStreamer(TWStreamer::Create_Memory())
{
}

TClipCurvesBase::~TClipCurvesBase() { Clear_CDs(); }

void TClipCurvesBase::Clear_CDs()
{
    FCDs.clear();
    FOwnedCDs.clear();
}

void TClipCurvesBase::Clear()
{
    Clear_CDs();
    FCurvesStreamer->Clear();
    FSkipMarkerPos = 0;
}

void TClipCurvesBase::Add_ExternalCurve(TCurveDataGraph* aCD)
{
    if (aCD) FCDs.push_back(aCD);
}

QByteArray TClipCurvesBase::Get_Image() const
{
    return QByteArray(FCurvesStreamer->Memory(), qsizetype(FCurvesStreamer->Size()));
}

// The bytes are not examined here; a wrong format string or skip position shows only when
// Read_ClipHeader runs.
void TClipCurvesBase::Set_Image(const QByteArray& aImage)
{
    Clear();
    TMemoryStream m;
    m.LoadFromBytes(aImage);
    FCurvesStreamer = TWStreamer::Create_Memory(&m, false);
    FCurvesStreamer->Reset();
}

bool TClipCurvesBase::HasImage() const { return FCurvesStreamer->Size() > 0; }

// ================================================================ writing

void TClipCurvesBase::Write_ClipHeader()
{
    FCurvesStreamer->WriteFileVersion(QString::fromLatin1(CurvesClipFormatStr));
    FSkipMarkerPos = FCurvesStreamer->Position();
    // Holds the place for the skip position, which is known only once the graph properties have
    // been written; Write_SkipPos fills it in.
    FCurvesStreamer->WriteInt64(0);
}

void TClipCurvesBase::Write_SkipPos()
{
    const int64_t pos = FCurvesStreamer->Position();
    FCurvesStreamer->Set_Position(FSkipMarkerPos);
    FCurvesStreamer->WriteInt64(pos);
    // Back to the end of the properties, so that the next block follows them instead of
    // overwriting them.
    FCurvesStreamer->Set_Position(pos);
}

void TClipCurvesBase::Write_CopyInfo()
{
    TWStreamer& S = *FCurvesStreamer;
    S.WriteBegin(2);
    S.WriteCardinal(FSourceApplication);
    S.WriteBoolean(FIsCutOperation);
    WriteClipCurveGraphProps(S, FGraphProps);
    WriteClipCurveGraphPropsExt(S, FGraphProps);
    S.WriteEnd();
}

void TClipCurvesBase::CDsToCurveStream(TWGraph_Curves& aSourceGraph)
{
    TWStreamer& S = *FCurvesStreamer;
    S.Clear();
    // Must precede Write_CopyInfo, which writes the FGraphProps filled here.
    GetClipCurveGraphProps(aSourceGraph, FCDs, FGraphProps);
    Write_ClipHeader();
    S.WriteBegin(1);
    aSourceGraph.StreamWriter_GraphProperties(S);
    S.WriteEnd();
    Write_SkipPos();
    S.WriteBegin(1);
    Write_CopyInfo();
    S.WriteBegin(1);
    S.WriteInt(Get_NumCurves());
    for (TCurveDataGraph* c : FCDs) {
        if (!c->Get_xAxisShared()) {
            c->StreamWriter(S);
            continue;
        }
        // the image is read on its own: a shared abscissa travels as the curve's
        TCurveDataGraph own(&aSourceGraph);
        own.Assign(*c, true, true);
        // With olt_Both, ClipCurvesToGraph chooses the ordinate by this value, so the temporary
        // has to carry the location of the curve it stands for.
        own.Set_OrdiLocation(c->Get_OrdiLocation());
        own.StreamWriter(S);
    }
    S.WriteEnd();
    S.WriteEnd();
}

// ================================================================ reading

void TClipCurvesBase::Read_ClipHeader(bool aJump)
{
    TWStreamer& S = *FCurvesStreamer;
    S.Reset();
    if (!S.ReadFileVersion(QString::fromLatin1(CurvesClipFormatStr), false)) throw IncompatibleCurves();
    // the skip position stands outside any block
    int64_t skip = 0;
    if (S.Get_Stream().Read(&skip, 8) != 8) throw IncompatibleCurves();
    // The target may lie neither before the end of this field nor past the end of the stream. If
    // the field ends at 40 in an image of 500 bytes, 39 and 501 are refused, while 40 and 500
    // pass.
    if (skip < S.Position() || skip > S.Size()) throw IncompatibleCurves();
    if (aJump) S.Set_Position(skip);
}

void TClipCurvesBase::Read_CopyInfo()
{
    TWStreamer& S = *FCurvesStreamer;
    const int32_t v = S.ReadBegin(2);
    S.ReadCardinal(FSourceApplication);
    S.ReadBoolean(FIsCutOperation);
    ReadClipCurveGraphProps(S, FGraphProps);
    // The extension block exists from version 2 on; for a version 1 image its fields in
    // FGraphProps keep the values they had.
    if (v >= 2) ReadClipCurveGraphPropsExt(S, FGraphProps);
    S.ReadEnd();
}

void TClipCurvesBase::CurveStreamToCDs(TWGraph_Curves& aTargetGraph)
{
    Clear_CDs();
    TWStreamer& S = *FCurvesStreamer;
    try {
        Read_ClipHeader(true);
        S.ReadBegin(1);
        Read_CopyInfo();
        S.ReadBegin(1);
        int32_t n = 0;
        S.ReadInt(n);
        if (n < 0) throw IncompatibleCurves();
        // A curve takes at least 4 + 8 + 4 = 16 bytes, so a count of 1000 calls for 16000 bytes.
        // The check has to stand before reserve, which would otherwise allocate for whatever count
        // the image claims.
        S.CheckReadCount(n, MinCurveStreamSize);
        FOwnedCDs.reserve(size_t(n));
        for (int32_t i = 0; i < n; ++i) {
            auto c = std::make_unique<TCurveDataGraph>(&aTargetGraph);
            c->StreamReader(S, false);
            c->AfterLoad();
            // The raw pointer is taken before the move, after which c is null. A curve whose
            // reading throws is still held by c and is freed with it.
            FCDs.push_back(c.get());
            FOwnedCDs.push_back(std::move(c));
        }
        S.ReadEnd();
        S.ReadEnd();
    } catch (const Exception&) {
        Clear_CDs();
        throw IncompatibleCurves();
    } catch (...) {
        Clear_CDs();
        throw;
    }
}

void TClipCurvesBase::Read_GraphProperties(TWGraph_Curves& aTargetGraph)
{
    TWStreamer& S = *FCurvesStreamer;
    try {
        Read_ClipHeader(false);
        S.ReadBegin(1);
        aTargetGraph.StreamReader_GraphProperties(S);
        S.ReadEnd();
    } catch (const Exception&) {
        throw IncompatibleCurves();
    }
}

void TClipCurvesBase::ClipCurvesToGraph(TWGraph_Curves& aTargetGraph, TOrdiLocTypes OrdiLoc)
{
    // Both flags are taken before anything changes, so each ordinate is judged by its state before
    // the paste.
    const bool emptyL = !aTargetGraph.HasValuesLeft(false);
    const bool emptyR = !aTargetGraph.HasValuesRight(false);
    if (emptyL && emptyR) Read_GraphProperties(aTargetGraph);
    const TClipCurveGraphPropsRec& P = FGraphProps;
    switch (OrdiLoc) {
    case olt_Left:
        // PasteClipCurves proposes a single ordinate only if the image has curves of just one, so
        // then one of the two calls runs. Curves from the right ordinate put onto an empty left
        // one bring the right ordinate's settings along.
        if (emptyL) {
            if (P.HasValuesL) SetOrdiFromClipGraphProps(aTargetGraph, olt_Left, olt_Left, P);
            if (P.HasValuesR) SetOrdiFromClipGraphProps(aTargetGraph, olt_Left, olt_Right, P);
        }
        break;
    case olt_Right:
        if (emptyR) {
            if (P.HasValuesR) SetOrdiFromClipGraphProps(aTargetGraph, olt_Right, olt_Right, P);
            if (P.HasValuesL) SetOrdiFromClipGraphProps(aTargetGraph, olt_Right, olt_Left, P);
        }
        break;
    case olt_Both:
        if (emptyL && P.HasValuesL) SetOrdiFromClipGraphProps(aTargetGraph, olt_Left, olt_Left, P);
        if (emptyR && P.HasValuesR) SetOrdiFromClipGraphProps(aTargetGraph, olt_Right, olt_Right, P);
        break;
    }
    for (std::unique_ptr<TCurveDataGraph>& c : FOwnedCDs) {
        const TOrdiLocTypes loc = OrdiLoc == olt_Both ? c->Get_OrdiLocation() : OrdiLoc;
        TCurveDataListGraph* list =
            loc == olt_Right ? aTargetGraph.Get_zRCurveDataList() : aTargetGraph.Get_zLCurveDataList();
        c->Set_OrdiLocation(loc == olt_Right ? olt_Right : olt_Left);
        c->Set_Graph(&aTargetGraph);
        list->Add_Curve(c.get());
        c.release(); // the graph's list owns it now
    }
    // The owners are all null by now, and FCDs would go on pointing at curves that belong to the
    // graph. Get_NumCurves gives 0 from here on.
    FOwnedCDs.clear();
    FCDs.clear();
    aTargetGraph.Get_zLCurveDataList()->Check_Curves();
    aTargetGraph.Get_zRCurveDataList()->Check_Curves();
}

void TClipCurvesBase::MakeCopy(TWGraph_Curves& aSourceGraph, TWGraph_Curves& aTargetGraph)
{
    try {
        const std::vector<TCurveDataGraph*> listed = FCDs;
        CDsToCurveStream(aSourceGraph);
        FCDs = listed;
        // Replaces the source graph's curves in FCDs by new ones in the same order, owned by this
        // object.
        CurveStreamToCDs(aTargetGraph);
    } catch (...) {
        Clear();
        throw;
    }
}
