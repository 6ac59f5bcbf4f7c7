/*
 * Collects the ordinate settings that travel with copied curves, streams them and applies them to
 * an ordinate of the target graph. It also makes the ID by which a paste recognises an image from
 * its own running program, and numbers pasted curves on from those the graph has.
 */
#include "XG_Curves_Clip_Utils.h"

#include "XG_CurveDataGraph.h"
#include "XG_Graph_Curves.h"

#include "W_Stream.h"

#include <QCoreApplication>

#include <chrono>

namespace {

uint32_t MakeClipSourceID()
{
    // FNV-1a over the process id and the start time in nanoseconds
    const uint64_t parts[2] = {
        uint64_t(QCoreApplication::applicationPid()),
        uint64_t(std::chrono::system_clock::now().time_since_epoch().count())};
    // Starts from the 32-bit FNV offset basis. Each of the 16 bytes, lowest first within its part,
    // is XORed in before the multiplication by the FNV prime; unsigned overflow simply wraps
    // modulo 2^32.
    uint32_t h = 2166136261u;
    for (uint64_t p : parts)
        for (int i = 0; i < 8; ++i) h = (h ^ uint32_t((p >> (8 * i)) & 0xFF)) * 16777619u;
    // A hash of 0 becomes 1, so the function does not return 0.
    return h != 0 ? h : 1;
}

const uint32_t ClipSourceID = MakeClipSourceID();

} // namespace

uint32_t ClipSourceApplicationID() { return ClipSourceID; }

void GetClipCurveGraphProps(TWGraph_Curves& aSourceGraph, const std::vector<TCurveDataGraph*>& aList,
                            TClipCurveGraphPropsRec& Props)
{
    // The flags tell of the listed curves, not of the whole graph: two right-hand curves give
    // false and true even if the graph also has curves on the left.
    Props.HasValuesL = Props.HasValuesR = false;
    for (const TCurveDataGraph* c : aList) {
        if (c->Get_OrdiLocation() == olt_Left) Props.HasValuesL = true;
        if (c->Get_OrdiLocation() == olt_Right) Props.HasValuesR = true;
    }
    aSourceGraph.Get_LegendFormat(Props.zLLegendFormat, gar_zLAxis, false);
    aSourceGraph.Get_LegendFormat(Props.zRLegendFormat, gar_zRAxis, false);
    Props.zLBodeType = aSourceGraph.Get_zLBodeType();
    Props.zRBodeType = aSourceGraph.Get_zRBodeType();
    Props.zLAxisType = aSourceGraph.zAxis().Get_AxisType();
    Props.zRAxisType = aSourceGraph.zRAxis().Get_AxisType();
}

void SetOrdiFromClipGraphProps(TWGraph_Curves& aTargetGraph, TOrdiLocTypes TargetOrdi, TOrdiLocTypes SourceOrdi,
                               const TClipCurveGraphPropsRec& Props)
{
    // Source and target side are chosen separately, so settings may change sides. A value other
    // than olt_Right counts as left, here and for the target below.
    const bool srcRight = SourceOrdi == olt_Right;
    const TGraphLegendFormatRec& f = srcRight ? Props.zRLegendFormat : Props.zLLegendFormat;
    const TBodeTypes b = srcRight ? Props.zRBodeType : Props.zLBodeType;
    const TAxisTypes a = srcRight ? Props.zRAxisType : Props.zLAxisType;
    if (TargetOrdi == olt_Right) {
        aTargetGraph.Set_LegendFormat(gar_zRAxis, f);
        aTargetGraph.Set_zRBodeType(b);
        aTargetGraph.Set_zRAxisType(a);
    } else {
        aTargetGraph.Set_LegendFormat(gar_zLAxis, f);
        aTargetGraph.Set_zLBodeType(b);
        aTargetGraph.Set_zLAxisType(a);
    }
}

void WriteClipCurveGraphProps(TWStreamer& S, const TClipCurveGraphPropsRec& Props)
{
    // The fields are stored without names, so their order and types must stay in step with
    // ReadClipCurveGraphProps.
    S.WriteBoolean(Props.HasValuesL);
    S.WriteBoolean(Props.HasValuesR);
    S.WriteType(Props.zLLegendFormat.DeciUnits.U);
    S.WriteType(Props.zRLegendFormat.DeciUnits.U);
    S.WriteString(Props.zLLegendFormat.LegendStr);
    S.WriteString(Props.zRLegendFormat.LegendStr);
    S.WriteType(Props.zLBodeType);
    S.WriteType(Props.zRBodeType);
}

void ReadClipCurveGraphProps(TWStreamer& S, TClipCurveGraphPropsRec& Props)
{
    S.ReadBoolean(Props.HasValuesL);
    S.ReadBoolean(Props.HasValuesR);
    S.ReadEnum(Props.zLLegendFormat.DeciUnits.U, UnitTypeCount);
    S.ReadEnum(Props.zRLegendFormat.DeciUnits.U, UnitTypeCount);
    S.ReadString(Props.zLLegendFormat.LegendStr);
    S.ReadString(Props.zRLegendFormat.LegendStr);
    S.ReadEnum(Props.zLBodeType, BodeTypeCount);
    S.ReadEnum(Props.zRBodeType, BodeTypeCount);
}

void WriteClipCurveGraphPropsExt(TWStreamer& S, const TClipCurveGraphPropsRec& Props)
{
    // These fields have a block of their own after the basic ones; Read_CopyInfo reads it only if
    // the enclosing block has version 2 or higher. A change here needs the same change in
    // ReadClipCurveGraphPropsExt.
    S.WriteBegin(1);
    S.WriteInt(Props.zLLegendFormat.DeciUnits.D);
    S.WriteInt(Props.zRLegendFormat.DeciUnits.D);
    S.WriteType(Props.zLAxisType);
    S.WriteType(Props.zRAxisType);
    S.WriteEnd();
}

void ReadClipCurveGraphPropsExt(TWStreamer& S, TClipCurveGraphPropsRec& Props)
{
    S.ReadBegin(1);
    S.ReadInt(Props.zLLegendFormat.DeciUnits.D);
    S.ReadInt(Props.zRLegendFormat.DeciUnits.D);
    S.ReadEnum(Props.zLAxisType, AxisTypeCount);
    S.ReadEnum(Props.zRAxisType, AxisTypeCount);
    S.ReadEnd();
}

void RenumberPastedCurves(TWGraph_Curves& aGraph, bool aIsCopy, int32_t aColorIndex,
                          const std::vector<TCurveDataGraph*>& aList)
{
    // Both start numbers are fetched once, as PasteClipCurves adds the curves to the graph only
    // afterwards; the loop counts on by itself. With n = 5 and s = 8, three curves get the name
    // numbers 5, 6, 7 and the sorting indices 8, 9, 10.
    const int32_t n = aGraph.GetNextCurveIndex();
    const int32_t s = aGraph.GetNextSortingIndex(false);
    for (size_t i = 0; i < aList.size(); ++i) {
        TCurveDataGraph* c = aList[i];
        if (aIsCopy) c->Set_IsCopy();
        // A negative index, such as the -1 PasteClipCurves starts with, leaves each curve its
        // colour; otherwise all of them get the same one.
        if (aColorIndex >= 0) c->Set_ColorIndex(aColorIndex);
        c->Set_DefaultNameStr(n + int32_t(i));
        c->SortingIndex = s + int32_t(i);
    }
}
