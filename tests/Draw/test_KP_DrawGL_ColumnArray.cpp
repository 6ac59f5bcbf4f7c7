// Column arrays: the Kd configurations (order, upside down, stacked, the
// KD84 on the sub, balloon factors, boundary-element data) and the Wxm
// configurations (side by side, stacked).
#include "KP_DrawGL_ColumnArray.h"
#include "KP_BallonData.h"
#include "KP_Common.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_WxmArray.h"
#include "Platform/Exception.h"
#include "W_Math2.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "TestChecks.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Builds Kd and Wxm columns from catalogue products and checks the order of the cabinets, where
// they stand and what they radiate. The helper first gives the test system its product, then
// fetches the draw element through that system and sets it up, because an element without a
// product has nothing to build. The cabinet list starts at the mounting end, so the tests follow
// the column from the host's position outwards, cabinet by cabinet. Later tests compare
// directivity and boundary-element data with what the product itself returns. The calling test
// keeps the system in scope for as long as it uses the returned reference.
TKPDrawGL_KdArray& Kd(TTestSystem& aSys, TKPKdArrayConfigTypes aConfig, TKPVertTypes aMounting, bool aUpsideDown,
                      TKPKdArrayRadTypes aRad = kdr_KD84B)
{
    aSys.KdArray = CatalogueProduct<TKPProtoKdArray>("KdArray_KD84");
    auto& arr = Element<TKPDrawGL_KdArray>(aSys);
    arr.Setup(aConfig, aRad, aRad, aMounting, aUpsideDown);
    return arr;
}

// Turns the cabinet list into one string that a table row can hold. Names are separated by a
// blank, "(ud)" goes before "*", and a column without cabinets gives an empty string.
std::string Order(const TKPDrawGL_KdArray& aArr)
{
    std::string s;
    for (int i = 0; i < aArr.Get_NumDrawSpeakers(); ++i) {
        const TKPDrawGL_KdArray_Speaker* c = aArr.Get_KdSpeaker(i);
        if (!s.empty()) s += ' ';
        s += c->Get_Prototype()->Get_ShortNameStr().toStdString();
        if (c->Get_SpeakerUpsideDown()) s += "(ud)";
        if (c->Get_HasRadPoint()) s += '*';
    }
    return s;
}

} // namespace

TEST(KdArray, ConfigurationsReadFromTheTopDown)
{
    struct Case
    {
        const char* Name;
        TKPKdArrayConfigTypes Config;
        TKPVertTypes Mounting;
        bool UpsideDown;
        const char* Order;   ///< list order; * marks the radiation cabinet
    };
    // The first two rows are the same column read from opposite ends. Turning the flown column
    // upside down reverses the sequence and inverts the flag of each cabinet, while the star stays
    // with the middle one.
    const Case cases[] = {
        {"flown", kdc_2KD84_KD84L, kdm_Top, false, "KD84(ud) KD84* KD84L"},
        {"stacked", kdc_2KD84_KD84L, kdm_Bottom, false, "KD84L KD84* KD84(ud)"},
        {"flown upside down", kdc_2KD84_KD84L, kdm_Top, true, "KD84L(ud) KD84(ud)* KD84"},
        {"on the sub, stacked", kdc_KD84_KDS, kdm_Bottom, false, "KDS KD84*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestSystem sys;
        sys.Pos.P = {0, 0, 6};
        const TKPDrawGL_KdArray& arr = Kd(sys, c.Config, c.Mounting, c.UpsideDown);
        EXPECT_EQ(Order(arr), c.Order);
        const TKPDrawSpeakerBase& first = *arr.Get_TopSpeaker();
        // The cabinet on the sub is shifted against it, so their points do not meet and the chain
        // checks below would fail. The shift is measured in a test of its own.
        if (c.Config == kdc_KD84_KDS) continue;
        // A flown column hangs from the host's position by its first top point, a stacked one
        // stands on it with its first bottom point. For a stacked column Get_TopSpeaker therefore
        // yields the cabinet at the position, which is the lowest.
        ExpectNear(c.Mounting == kdm_Top ? first.Get_TopPoint() : first.Get_BottomPoint(), sys.Pos.P, 1e-12);
        for (int i = 0; i + 1 < arr.Get_NumDrawSpeakers(); ++i) {
            const TKPDrawSpeakerBase& a = *arr.Get_DrawSpeaker(i);
            const TKPDrawSpeakerBase& b = *arr.Get_DrawSpeaker(i + 1);
            // Neighbours share one point without a gap. Going down a flown column the bottom of
            // one is the top of the next, going up a stacked one it is the other way round.
            ExpectNear(c.Mounting == kdm_Top ? a.Get_BottomPoint() : a.Get_TopPoint(),
                       c.Mounting == kdm_Top ? b.Get_TopPoint() : b.Get_BottomPoint(), 1e-12);
        }
        // the radiation point: the front top edge, the bottom one when upside down
        const TKPDrawGL_KdArray_Speaker& r = *arr.Get_RadPointSpeaker();
        ExpectNear(arr.Get_RadPoint(),
                   r.Get_SpeakerUpsideDown() ? r.Get_BottomPoint() : r.Get_TopPoint(), 1e-12);
        TRayRec ray;
        arr.Get_LaserRay(ray);
        // The laser starts at the host's position, whichever cabinet carries the radiation point.
        ExpectNear(ray.P, sys.Pos.P);
    }
}

TEST(KdArray, KD84OnTheSubIsOffsetInMetresInEitherUnit)
{
    for (TKPUnitTypes unit : {kpu_Meter, kpu_Feet}) {
        SCOPED_TRACE(unit == kpu_Meter ? "metres" : "feet");
        // The unit has to be switched before the columns are set up, so that their geometry and
        // the LengthFromSI values below use the same one.
        const TGlobalGuard units(UnitType, unit);
        TTestSystem alone, onSub;
        const TKPDrawGL_KdArray& a = Kd(alone, kdc_KD84, kdm_Bottom, false);
        const TKPDrawGL_KdArray& b = Kd(onSub, kdc_KD84_KDS, kdm_Bottom, false);
        const TKPDrawGL_KdArray_Speaker* sub = b.Get_SubSpeaker();
        ASSERT_NE(sub, nullptr);
        ASSERT_EQ(b.Get_KdSpeaker(0), sub);   // the sub stands at the bottom
        const T3Vector top = sub->Get_TopPoint();
        // The lone column's corner plus the top of the sub is where the corner would be if the
        // cabinet stood exactly on that point; the difference is the pure offset. This needs the
        // lone column's host to be at the origin.
        const T3Vector d = Sub3Vector(b.Get_KdSpeaker(1)->Get_Vertex(ver_FrontBottomLeft),
                                      Add3Vector(a.Get_TopSpeaker()->Get_Vertex(ver_FrontBottomLeft), top));
        // In feet the expected offset is about -0.197 and -0.164, the same 6 cm and 5 cm as in
        // metres.
        ExpectNear(d, T3Vector{LengthFromSI(-0.06), 0, LengthFromSI(-0.05)}, 1e-12);
        // a worker asks the sub's directivity and never an unconfigured one
        EXPECT_GT(b.Get_Directivity_Sub(60, {10, 0, 1}), 0);
        // Without a sub the directivity is the neutral factor 1, but asking for the sub's
        // radiation point raises an assertion, so a caller must know that there is a sub first.
        EXPECT_EQ(a.Get_Directivity_Sub(60, {10, 0, 1}), 1);
        EXPECT_THROW(a.Get_RadPoint_Sub(), EAssertionFailed);
    }
}

TEST(KdArray, DirectivityFactorsAndFlips)
{
    TTestSystem sys;
    sys.Pos.P = {0, 0, 4};
    const TKPDrawGL_KdArray& up = Kd(sys, kdc_2KD84, kdm_Top, false);
    const TKPProtoKdArray& proto = *sys.KdArray;
    const T3Vector p0 = up.Get_RadPoint();
    const T3Vector p1{12, 3, 1};
    // The balloon is that of the single cabinet, although the column under test has two. The
    // column's value is this balloon read twice, once for each flip.
    const int32_t b = KdArrayConfig_CabinetIndex(kdc_KD84, kdr_KD84B);
    const auto factor = [&](bool aFlip) {
        return proto.Get_Ballon(b)->Get_Directivity(1000, PointToSpeakerPolar(up.Get_RadAxes(aFlip), p0, p1, false),
                                                    false, kpprd_Left);
    };
    ASSERT_NE(proto.Get_Ballon(b), nullptr);
    EXPECT_NEAR(up.Get_Directivity(1000, p0, p1), factor(true) * factor(false), 1e-12);
    const TTriRec flipped = up.Get_RadAxes(true), plain = up.Get_RadAxes(false);
    ExpectNear(flipped.P1, plain.P1, 1e-12);
    // The flip reverses the second axis only in sign and leaves the first alone, so the two
    // factors see the target mirrored.
    ExpectNear(flipped.P2, Scale3Vector(plain.P2, -1), 1e-12);
    // at the radiation point itself, and for a column without product: no exception
    EXPECT_NO_THROW(up.Get_Directivity(1000, p0, p0));
    TTestSystem none;
    auto& empty = Element<TKPDrawGL_KdArray>(none);
    EXPECT_EQ(empty.Get_Directivity(1000, p0, p1), 1);
    EXPECT_THROW(empty.Get_RadPoint(), EAssertionFailed);
    // a host that is no Kd system
    TKPSimBaseItem plainItem(it_System);
    TKPDrawGL_KdArray wrong(&plainItem);
    // The host's type is checked in the set-up, not in the constructor. After the refused set-up
    // the element still answers the neutral 1.
    EXPECT_THROW(wrong.Setup(kdc_KD84, kdr_None, kdr_None, kdm_Top, false), EInvalidCast);
    EXPECT_EQ(wrong.Get_Directivity(1000, p0, p1), 1);
}

TEST(KdArray, BoundaryElementDataSetByVariant)
{
    struct Case
    {
        TKPKdArrayRadTypes Rad;
        int32_t Set;
    };
    for (const Case& c : {Case{kdr_None, 0}, Case{kdr_KD84N, 1}, Case{kdr_KD84B, 2}}) {
        TTestSystem sys;
        sys.Pos.P = {1, 2, 3};
        const TKPDrawGL_KdArray& arr = Kd(sys, kdc_KD84_KD84L, kdm_Top, false, c.Rad);
        const TKPDrawGL_KdArray_Speaker& s = *arr.Get_KdSpeaker(0);
        EXPECT_EQ(s.Get_NFBDataSet(), c.Set);
        TNFBObj* nfb = nullptr;
        TKPPosRec pos;
        // Starts at a value that neither cabinet returns, so the checks prove that the call has
        // written it.
        int32_t lid = 9;
        s.Get_NFB(nfb, pos, lid);
        EXPECT_EQ(nfb, s.Get_Prototype()->Get_NFB(c.Set));
        // The comparison above would also hold for two null pointers.
        EXPECT_NE(nfb, nullptr);
        EXPECT_EQ(lid, 1);
        ExpectNear(pos.P, s.Get_RadPointBase());
        arr.Get_KdSpeaker(1)->Get_NFB(nfb, pos, lid);
        EXPECT_EQ(lid, -1);
    }
}

TEST(WxmArray, SideBySideAndStacked)
{
    TTestSystem sys;
    sys.WxmArray = CatalogueProduct<TKPProtoWxmArray>("WxmArray_Wxm1");
    sys.Pos.P = {0, 0, 5};
    auto& arr = Element<TKPDrawGL_WxmArray>(sys);
    arr.Setup(wxmc_24sbs, art_Normal, kdm_Top, 1.2, nullptr, nullptr);
    ASSERT_EQ(arr.Get_NumDrawSpeakers(), 2);
    // The spacing of 1.2 is split evenly about the host's position: 1.2 / 2 = 0.6 to either side,
    // the first cabinet on the positive y side.
    EXPECT_NEAR(arr.Get_DrawSpeaker(0)->Get_TopPoint().y, 0.6, 1e-12);
    EXPECT_NEAR(arr.Get_DrawSpeaker(1)->Get_TopPoint().y, -0.6, 1e-12);
    EXPECT_NEAR(arr.Get_DrawSpeaker(1)->Get_TopPoint().z, 5, 1e-12);
    EXPECT_TRUE(arr.Get_DrawSpeaker(0)->DrawOnlyFirst());
    // only the first cabinet is drawn in the side view
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter lives in its own block so that painting has ended before the pixels are
        // read.
        QPainter p(&img);
        arr.Draw_SideView(p, {-1, 1}, {3, 6}, {50, 33}, {0, 0, 100, 100});
    }
    // Each comparison adds 0 or 1. The image was filled with white, so a silver pixel can only
    // come from the drawing.
    int silver = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) silver += img.pixel(x, y) == qRgb(0xC0, 0xC0, 0xC0);
    EXPECT_GT(silver, 0);

    // Setting up the same element again replaces the former cabinets: the count is 2, not 4.
    arr.Setup(wxmc_1624sta, art_Normal, kdm_Top, 0, nullptr, nullptr);
    ASSERT_EQ(arr.Get_NumDrawSpeakers(), 2);
    EXPECT_EQ(arr.Get_DrawSpeaker(0)->Get_Prototype()->FSpeakerTypeParam, 24);
    ExpectNear(arr.Get_DrawSpeaker(0)->Get_TopPoint(), sys.Pos.P, 1e-12);
    ExpectNear(arr.Get_DrawSpeaker(0)->Get_BottomPoint(), arr.Get_DrawSpeaker(1)->Get_TopPoint(), 1e-12);
    EXPECT_FALSE(arr.Get_DrawSpeaker(0)->DrawOnlyFirst());
    // Stacked, the list starts from the floor, so the 16 cabinet now comes first and stands on the
    // position.
    arr.Setup(wxmc_1624sta, art_Normal, kdm_Bottom, 0, nullptr, nullptr);
    EXPECT_EQ(arr.Get_DrawSpeaker(0)->Get_Prototype()->FSpeakerTypeParam, 16);
    ExpectNear(arr.Get_DrawSpeaker(0)->Get_BottomPoint(), sys.Pos.P, 1e-12);
    ExpectNear(arr.Get_DrawSpeaker(0)->Get_TopPoint(), arr.Get_DrawSpeaker(1)->Get_BottomPoint(), 1e-12);
}
