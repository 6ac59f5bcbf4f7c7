/*
 * Checks that a layout style keeps a separate legend format for the pairs of graph type and axis
 * that have one, and returns a cleared record for the other pairs. A different number of decimals
 * is stored through the setter for each pair, then read back through the getter and compared with
 * the field it should have reached.
 */
#include "XG_GraphStyles.h"

#include <gtest/gtest.h>

TEST(XG_GraphStyles, LegendFormatsHaveOneSlotPerGraphTypeAndAxis)
{
    TGraphStyle_Layout style;
    // every slot gets its own number of decimals
    int32_t d = 1;
    for (int t = gt_Cartesian; t <= int(gt_Ballon); ++t)
        for (int a = gar_xAxis; a <= int(gar_Mesh); ++a) {
            TGraphLegendFormatRec f;
            f.DeciUnits.D = d++;
            style.Set_LegendFormat(static_cast<TGraphTypes>(t), static_cast<TGraphAxisTypes>(a), f);
        }
    struct Slot
    {
        TGraphTypes type;
        TGraphAxisTypes axis;
        const TGraphLegendFormatRec* field;
    } slots[] = {
        {gt_Cartesian, gar_xAxis, &style.FLegends.Cartesian.xAxis},
        {gt_Cartesian, gar_zLAxis, &style.FLegends.Cartesian.zLAxis},
        {gt_Cartesian, gar_zRAxis, &style.FLegends.Cartesian.zRAxis},
        {gt_Polar, gar_xAxis, &style.FLegends.Polar.xAxis},
        {gt_Polar, gar_zLAxis, &style.FLegends.Polar.zLAxis},
        {gt_Polar, gar_zRAxis, &style.FLegends.Polar.zRAxis},
        {gt_Contour, gar_xAxis, &style.FLegends.Contour.xAxis},
        {gt_Contour, gar_yAxis, &style.FLegends.Contour.yAxis},
        {gt_Contour, gar_zAxis, &style.FLegends.Contour.zAxis},
        {gt_Ballon, gar_xAxis, &style.FLegends.Ballon.xAxis},
        {gt_Ballon, gar_yAxis, &style.FLegends.Ballon.yAxis},
        {gt_Ballon, gar_zAxis, &style.FLegends.Ballon.zAxis},
    };
    int slotCount = 0;
    for (int t = gt_Cartesian; t <= int(gt_Ballon); ++t)
        for (int a = gar_xAxis; a <= int(gar_Mesh); ++a) {
            const auto type = static_cast<TGraphTypes>(t);
            const auto axis = static_cast<TGraphAxisTypes>(a);
            TGraphLegendFormatRec got;
            // Old text in the target shows that the getter clears the record for a pair without a
            // slot.
            got.LegendStr = QStringLiteral("stale");
            style.Get_LegendFormat(type, axis, got);
            const Slot* slot = nullptr;
            for (const Slot& s : slots)
                if (s.type == type && s.axis == axis) slot = &s;
            // The trace number shows the pair: 23 stands for type 2 and axis 3.
            SCOPED_TRACE(t * 10 + a);
            if (slot) {
                ++slotCount;
                EXPECT_EQ(got.DeciUnits.D, slot->field->DeciUnits.D);
                // The counter starts at 1 and there are 8 axis kinds per type, so type 1 with axis
                // 0 got 1 + 8 + 0 = 9.
                EXPECT_EQ(got.DeciUnits.D, 1 + t * 8 + a);   // what was stored for exactly this pair
            } else {
                EXPECT_EQ(got.DeciUnits.D, 0);   // others: the cleared record
                EXPECT_TRUE(got.LegendStr.isEmpty());
            }
        }
    // Four graph types with three axes each.
    EXPECT_EQ(slotCount, 12);
}
