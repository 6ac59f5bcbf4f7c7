// The side view's microphones as the dialog state stores them: a damaged
// point count is refused before a point is read. The allocations of the
// read are watched on the test's thread.

#include "KP_LynSPPoints_Panel.h"

#include "W_Stream.h"

#include "AllocationWatch.h"
#include "StreamTestUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

/// The points' block as the panel writes it, with aCount for its count and
/// what aPoints writes after it.
std::unique_ptr<TWStreamer> PointsBlock(int32_t aCount, const std::function<void(TWStreamer&)>& aPoints)
{
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(3);
    S->WriteType(hwsp_Oct3Bars);
    S->WriteInt(aCount);
    aPoints(*S);
    S->WriteID(0);   // no mean curve
    S->WriteEnd();
    S->Reset();
    return S;
}

} // namespace

TEST(LynSPPointsPanel, ADamagedPointCountIsRefusedBeforeAPointIsRead)
{
    // two sound points
    const auto points = [](TWStreamer& S) {
        for (int32_t i = 0; i < 2; ++i) {
            S.WriteType(spp_Point);
            S.WriteBegin(1);
            S.WriteZahl(10.0 + i);
            S.WriteZahl(1.5);
            S.WriteBoolean(true);
            S.WriteID(0);
            S.WriteEnd();
        }
    };
    auto bytes = TWStreamer::Create_Memory();
    points(*bytes);
    {
        auto S = PointsBlock(2, points);
        const TLynSPPointsPanel::TStoredPoints stored = TLynSPPointsPanel::StreamReader_Points(*S);
        EXPECT_EQ(stored.Display, hwsp_Oct3Bars);
        ASSERT_EQ(stored.Points.size(), 2u);
        EXPECT_EQ(stored.Points[1].Pos.x, 11);
    }
    // counts the block's bytes hold at one a byte, and one point more than it holds
    for (const int32_t count : {int32_t(bytes->Size()), 3}) {
        SCOPED_TRACE(count);
        auto S = PointsBlock(count, points);
        {
            const TAllocationWatch watch;
            EXPECT_TRUE(RaisesBroken([&] { TLynSPPointsPanel::StreamReader_Points(*S); }));
        }
        // nothing was kept of a point
        EXPECT_LT(LargestAllocation, sizeof(TLynSPPoint)) << "largest allocation";
        EXPECT_LT(AllocatedBytes, sizeof(TLynSPPoint)) << "all allocations of the read";
    }
}
