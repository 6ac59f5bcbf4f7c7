/*
 * Checks the basic graph records: the stored sizes and numbers of enumerations and sets, the
 * initialisers, and the records that own buffers. For curve points the caller sets N and IsVector
 * first and then has the array allocated; contour maps and user parameters take their sizes as
 * arguments. Copies of these owning records get data of their own, except for a curve array marked
 * as shared, which its holders use together. The style merges and graph drawing records build on
 * the same types.
 */
#include "XG_Utils.h"
#include "Platform/SysUtils.h"
#include "XG_ResStr.h"

#include "Platform/Stream.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

TEST(XG_Utils, StoredFormsOfEnumerationsAndSets)
{
    // Checked while compiling, so a changed underlying type stops the build instead of failing a
    // test run.
    static_assert(sizeof(TGraphTypes) == 4 && sizeof(TProcWinTypes) == 4);
    static_assert(sizeof(TGraphSet) == 1 && sizeof(TGraphAxisSet) == 1 && sizeof(TGraphDefRangeSet) == 1);
    static_assert(sizeof(TGraphDoExtPaintSet) == 2 && sizeof(TGraphPropertySet) == 2);
    // These numbers pin the order of the enumerations. A member inserted before one of them would
    // shift it and give values already stored another meaning.
    EXPECT_EQ(gt_Ballon, 3u);
    EXPECT_EQ(gis_Shifting, 15u);
    EXPECT_EQ(dxp_Projection, 10u);
    EXPECT_EQ(max_Full_FixedDecades, 12u);
    EXPECT_EQ(cst_bardn, 11u);
    EXPECT_EQ(ggl_BallonLatArc, 10u);
    EXPECT_EQ(grt_zRAxisAuto, 12u);
    // A set stores member n as bit n: dxp_Projection is 10 and gives 0x400, dxp_Annots is 0 and
    // gives 1, together 0x401.
    EXPECT_EQ((TGraphDoExtPaintSet{dxp_Annots, dxp_Projection}.ToWord()), 0x401);
}

TEST(XG_Utils, ConstantsAndNameTables)
{
    EXPECT_TRUE(GraphAxesAll.Contains(gar_zAxis));
    EXPECT_FALSE(GraphAxesAll.Contains(gar_Phase));
    EXPECT_FALSE(GraphAxesValues.Contains(gar_xAxis));
    EXPECT_FALSE(AxisTypesValueAmpl.Contains(dat_lon));
    EXPECT_TRUE(AxisTypesValue.Contains(dat_rne));
    EXPECT_TRUE(AxisTypesAbscissa.Contains(dat_lib));
    EXPECT_FALSE(AxisTypesAbscissa.Contains(dat_liz));
    EXPECT_TRUE(AxisTypesContourY.Contains(dat_Date));
    EXPECT_FALSE(AxisTypesContourY.Contains(dat_oct));
    EXPECT_TRUE(StepLogTypesOctave.Contains(gsl_oct24));
    EXPECT_FALSE(StepLogTypesDecade.Contains(gsl_None));

    EXPECT_EQ(CurveParamTypeNames[cpy_Drv], QStringLiteral("Drv"));
    EXPECT_TRUE(CurveSourceTypeNames[gst_InDifferent].isEmpty());
    EXPECT_EQ(CurveSourceTypeNames[gst_Interfaced], QStringLiteral("Interfaced"));
    EXPECT_TRUE(StepLogTypeNames[gsl_None].isEmpty());
    EXPECT_EQ(StepLogTypeNames[gsl_Dec0125], QStringLiteral("1, 2, 5, ..."));
    EXPECT_EQ(StepLogTypeNames[gsl_oct12], QStringLiteral("Octave 1/12"));
    EXPECT_EQ(GraphDefaultFontName, QStringLiteral("Verdana"));
    EXPECT_EQ(crGraphCreateMarker, 1006);
}

TEST(XG_Utils, CurveDefaults)
{
    const TCurveDefaultsRec d = DefaultCurveDefaults();
    EXPECT_EQ(d.CurveNameStub, QStringLiteral("G"));
    EXPECT_EQ(d.CurveSelDrawType, csd_Bold);
    EXPECT_EQ(d.CurveSelDrawLimit, 0);
    EXPECT_EQ(d.LegendsDrawLimit, 32);
}

TEST(XG_Utils, FourPointViewsShareTheFourNumbers)
{
    T4Point p;
    // The four numbers are read as a centre (10, 20), a radius 30 and a polar type 2, which is
    // dpt_SemiLo. The last two can equally be taken as a second point (30, 2).
    p.Set_R(MakeRect(10, 20, 30, 2));
    EXPECT_EQ(p.P, QPoint(10, 20));
    EXPECT_EQ(p.R0, 30);
    EXPECT_EQ(p.PolarType, dpt_SemiLo);
    EXPECT_EQ(p.Get_P1(), QPoint(30, 2));
    EXPECT_EQ(p.Get_R(), MakeRect(10, 20, 30, 2));
}

TEST(XG_Utils, ScalingInitialisers)
{
    TCurveScaleRec s;
    s.Props = MakeDataProp(dom_Freq, dbl_Sound_Pressure, 2e-5);
    // Each part is moved away from its neutral value first, otherwise a reset that skipped one
    // would go unnoticed.
    s.Amplification = 3;
    s.Phase.HasPhase = true;
    s.Phase.t = 0.1;
    s.ScaleValue.Ampl = 7;
    s.ScaleXAxis.Stretch = 9;
    ResetCurveScaling(s);
    EXPECT_EQ(s.Props, MakeDataProp(dom_Freq, dbl_Sound_Pressure, 2e-5)); // kept
    EXPECT_EQ(s.Amplification, 1.0);
    EXPECT_FALSE(s.Phase.HasPhase);
    EXPECT_EQ(s.Phase.t, 0);
    EXPECT_EQ(s.ScaleValue.Ampl, 1.0);
    EXPECT_EQ(s.ScaleXAxis.Stretch, 1.0);

    // Unlike the reset above, this one also returns Props to their defaults.
    InitCurveScaleRec(s);
    EXPECT_EQ(s.Props, ResetDataProp());
    EXPECT_EQ(s.Amplification, 1.0);

    const TCreateSharedCurveRec c = MakeCreateSharedCurveRecDomain(100, 3, dom_Time, dbl_Rms, true, ut_Time, ut_Voltage);
    // The call passes no third property value; the 1.0 is filled in by the function.
    EXPECT_EQ(c.DataProps, MakeDataProp(dom_Time, dbl_Rms, 1.0));
    EXPECT_EQ(c.NumAbscPoints, 100);
    EXPECT_TRUE(c.IsVector);
    EXPECT_EQ(c.ValUnits, ut_Voltage);
}

TEST(XG_Utils, ExtParamDefaults)
{
    TCurveExtParamRec e;
    // Driving returns a reference into the record, so this leaves a stale 5 that the initialiser
    // has to clear.
    e.Driving() = 5;
    InitCurveExtParam(e);
    EXPECT_EQ(e.CoordType, gcs_Spherical);
    EXPECT_EQ(e.CoordFront, T3Vector(1, 90, 0));
    EXPECT_EQ(e.CoordTop, T3Vector(1, 0, 0));
    // The current position starts out as the front direction and is kept in Params, whose x2 entry
    // is therefore the 90 in the middle.
    EXPECT_EQ(e.Get_Coord(), T3Vector(1, 90, 0));
    EXPECT_EQ(e.Params[cpy_x2], 90);
    EXPECT_EQ(e.Driving(), 0);
    EXPECT_EQ(e.AsYAxis, cpy_x3);
    // Dates count in days, so 1.0 / 24 allows an hour between the two readings of the clock.
    EXPECT_NEAR(e.Date(), NowDateTime(), 1.0 / 24);   // the date is now
}

TEST(XG_Utils, SmallInitialisers)
{
    TGridLineColorRec g;
    g.C = 5;
    InitGridLineColor(g);
    EXPECT_EQ(g.Penwidth, 1);
    EXPECT_EQ(g.C, 0u);

    // One rectangle is handed to the members of the layout as their common starting value.
    const TGraphRectRec r = InitGraphRectRec(MakeRect(1, 2, 3, 4));
    EXPECT_EQ(r.LevelLeg, MakeRect(1, 2, 3, 4));
    EXPECT_EQ(r.Graph, MakeRect(1, 2, 3, 4));

    const TGraphLegendFormatRec l = InitLegendFormat(ut_Level);
    EXPECT_EQ(l.DeciUnits.D, 3);
    EXPECT_EQ(l.DeciUnits.U, ut_Level);

    TGraphRangeRec rr;
    rr.Step.Lin = 4;
    rr.IsoGrid.Mode = ism_max;
    rr.Pol.R0 = 3;
    InitGraphRangeRec(rr);
    EXPECT_EQ(rr.Step.Lin, 0);
    EXPECT_EQ(rr.IsoGrid.Mode, ism_off);
    EXPECT_EQ(rr.Pol.R0, 0);
}

TEST(XG_Utils, CopyContourLevels)
{
    TContourLevelsRec src, dst;
    // The target begins with three levels while the source has none, so leftovers must be removed;
    // the background colour is still copied.
    dst.N = 3;
    dst.Ls = {1, 2, 3};
    dst.Cs = {1, 2, 3};
    src.BkColor = 0x123456;
    CopyContourLevels(src, dst);
    EXPECT_EQ(dst.N, 0);
    EXPECT_TRUE(dst.Ls.empty());
    EXPECT_TRUE(dst.Cs.empty());
    EXPECT_EQ(dst.BkColor, 0x123456u);

    src.N = 2;
    src.Ls = {10, 20};
    src.Cs = {0xFF};  // one colour short: the missing one becomes 0
    // N decides the length of both lists: for two levels the colours are filled up from {0xFF} to
    // {0xFF, 0}.
    CopyContourLevels(src, dst);
    EXPECT_EQ(dst.N, 2);
    EXPECT_EQ(dst.Ls, (TZahlVector{10, 20}));
    EXPECT_EQ(dst.Cs, (TColorVector{0xFF, 0}));

    ClearContourLevels(dst);
    EXPECT_TRUE(dst.Ls.empty());
    InitContourLevels(src);
    EXPECT_EQ(src.N, 0);
    EXPECT_EQ(src.BkColor, 0u);
}

TEST(XG_Utils, ContourMapAllocation)
{
    TContourMapRec m;
    AllocContourMap(3, 4, m);
    ASSERT_FALSE(m.z.empty());
    EXPECT_EQ(m.RowsMem, 3);
    // RowsMem records what was allocated, whereas the rows in use are left for the caller to set.
    EXPECT_EQ(m.Rows, 0); // the caller's
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) m.z[i][j] = i * 10 + j;
    // x and Xp run over the 4 columns, y and Yp over the 3 rows. Writing the last entry of each
    // lets a memory checker find an array that is too short.
    m.x[3] = 1;
    m.y[2] = 2;
    m.Xp[3] = 3;
    m.Yp[2] = 4;
    EXPECT_EQ(m.z[2][3], 23);

    AllocContourMap(2, 0, m); // a row table and the row arrays even without columns
    EXPECT_FALSE(m.z.empty());
    EXPECT_FALSE(m.y.empty());
    EXPECT_FALSE(m.Yp.empty());
    EXPECT_EQ(m.RowsMem, 2);

    // Without rows everything is released, even though five columns are asked for.
    AllocContourMap(0, 5, m);
    EXPECT_TRUE(m.z.empty());
    EXPECT_TRUE(m.x.empty());
    EXPECT_TRUE(m.Yp.empty());
    EXPECT_EQ(m.RowsMem, 0);
    // Negative sizes are treated like zero and do not reach an allocation.
    AllocContourMap(-1, -1, m);
    EXPECT_TRUE(m.z.empty());
}

TEST(XG_Utils, CurveUserParamAndPoints)
{
    TCurveUserParamRec u;
    // The result points at the zeroed bytes inside u, so it is valid only until u is allocated
    // again or destroyed.
    uint8_t* p = AllocCurveUserParam(QStringLiteral("ID"), 16, u);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(u.Size(), 16);
    EXPECT_EQ(u.IDStr, QStringLiteral("ID"));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
    // Size 0 yields a null pointer and drops the old bytes, yet the new ID is still stored.
    EXPECT_EQ(AllocCurveUserParam(QStringLiteral("X"), 0, u), nullptr);
    EXPECT_TRUE(u.Data.empty());
    EXPECT_EQ(u.Size(), 0);
    EXPECT_EQ(u.IDStr, QStringLiteral("X"));

    TCurvePointsRec c;
    c.IsVector = true;
    // N and IsVector have to be set before the call, which takes the size and kind of the array
    // from them.
    c.N = 4;
    ReallocCurvePoints(c);
    ASSERT_NE(c.C(), nullptr);
    c.C()[3] = {1, 2};
    ClearCurvePoints(c);
    // Clearing sets the values to zero but keeps the array; releasing it takes N = 0 and another
    // allocation call.
    EXPECT_EQ(c.C()[3].x, 0);
    EXPECT_EQ(c.C()[3].y, 0);
    c.C()[0] = {5, 6};
    c.N = 8;
    ReallocCurvePoints(c);
    EXPECT_EQ(c.C()[0].y, 6); // kept
    c.N = 0;
    ReallocCurvePoints(c);
    EXPECT_EQ(c.R(), nullptr);
    ClearCurvePoints(c); // no array: nothing happens
}

TEST(XG_Utils, OwningRecordsCopyTheirDataAndShareOnlyAnAbscissa)
{
    // own values: the copy is a copy, and both free on their own
    TCurvePointsRec own;
    own.N = 3;
    ReallocCurvePoints(own);
    own.R()[1] = 7;
    TCurvePointsRec ownCopy = own;
    ownCopy.R()[1] = 8;
    EXPECT_EQ(own.R()[1], 7);
    // The same check for complex values, this time through assignment to an existing record and
    // with the original changed afterwards.
    TCurvePointsRec cplx;
    cplx.IsVector = true;
    cplx.N = 2;
    ReallocCurvePoints(cplx);
    cplx.C()[1] = {1, 2};
    TCurvePointsRec cplxCopy;
    cplxCopy = cplx;
    cplx.C()[1].y = 3;
    EXPECT_EQ(cplxCopy.C()[1].y, 2);
    // a shared abscissa: copies hold the same array, which lives as long as any holder
    TCurvePointsRec shared;
    {
        // A copy of own with an array of its own, so the sharing below does not touch own.
        TCurvePointsRec owner = own;
        ShareCurvePoints(owner, shared);
        TCurvePointsRec sharedCopy = shared;
        EXPECT_TRUE(sharedCopy.IsShared);
        EXPECT_EQ(sharedCopy.ArrayId(), owner.ArrayId());
        owner.N = 5;
        ReallocCurvePoints(owner); // resized for every holder
        // The resize may move the array, so the pointers are fetched again after it; both records
        // must see the new place.
        EXPECT_EQ(shared.R(), owner.R());
    }
    // The owner has gone out of scope, and the 7 it copied from own is still readable because
    // shared holds the array too.
    EXPECT_EQ(shared.R()[1], 7);
    shared = TCurvePointsRec{}; // each copy frees what it holds, once
    ownCopy = TCurvePointsRec{};

    TContourMapRec map;
    AllocContourMap(2, 3, map);
    map.z[1][2] = 5;
    TContourMapRec mapCopy = map;
    mapCopy.z[1][2] = 6;
    EXPECT_EQ(map.z[1][2], 5);
    // Releases the original, after which the copy must still hold its 6.
    AllocContourMap(0, 0, map);
    EXPECT_EQ(mapCopy.z[1][2], 6);

    TCurveUserParamRec user;
    // Writes straight through the returned pointer; index 3 is the last of the four bytes.
    AllocCurveUserParam(QStringLiteral("ID"), 4, user)[3] = 9;
    TCurveUserParamRec userCopy = user;
    // Emptying the original must leave the four bytes of the copy in place.
    AllocCurveUserParam(QString(), 0, user);
    EXPECT_EQ(userCopy.Size(), 4);
    EXPECT_EQ(userCopy.Data[3], 9);
}

TEST(XG_Utils, UserIconPresenceAndSameness)
{
    TMemoryStream a, b;
    a.LoadFromBytes(QByteArray("ABCD"));
    b.LoadFromBytes(QByteArray("WXYZ"));
    TGraphUserIconsRec r;
    r.Stream1 = &a;
    r.IconFormat1 = uif_Bmp;
    EXPECT_FALSE(HasUserIcon(r, 1)); // data without a name
    r.Name1 = QStringLiteral("pic.bmp");
    EXPECT_TRUE(HasUserIcon(r, 1));
    EXPECT_FALSE(HasUserIcon(r, 2));
    // Number 0 asks whether there is an icon at all, and the first one is enough.
    EXPECT_TRUE(HasUserIcon(r, 0));
    // An icon counts as present when data, a name and a known format come together; here the
    // format alone is missing.
    r.IconFormat1 = uif_Unknown;
    EXPECT_FALSE(HasUserIcon(r, 1));
    r.IconFormat1 = uif_Bmp;

    TGraphUserIconsRec s = r;
    // The record copy still pointed to stream a, so it gets a stream of its own with other bytes
    // of the same length.
    s.Stream1 = &b;
    s.Name1 = QStringLiteral("PIC.BMP");
    EXPECT_TRUE(SameUserIcon(r, s, 1)); // sizes, formats and names agree: pictures are not compared
    // Five bytes against four: the size is what gives the difference away.
    b.LoadFromBytes(QByteArray("WXYZ!"));
    EXPECT_FALSE(SameUserIcon(r, s, 1));
    EXPECT_TRUE(SameUserIcon(r, s, 2)); // neither has a second icon
}

} // namespace
