// The owning curve list: shared abscissa, ownership, copies, the list block
// with older and damaged blocks, texts and the readers over all curves.

#include "CurveFreeCounter.h"
#include "CurvePointsTestUtils.h"
#include "Platform/Stream.h"
#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Filer.h"

#include "AllocationWatch.h"
#include "StreamTestUtils.h"
#include "TestChecks.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>
#include <memory>

namespace {

/// A curve with its own abscissa 0, 1, ... and the values given.
TCurveDataGraph* AddOwnCurve(TCurveDataListBase& L, std::initializer_list<double> values, double y = 0)
{
    // The list owns the new curve; the returned pointer is only for use while the list keeps it.
    // The capacity is exactly the number of values given.
    TCurveDataGraph* c = L.Add_Curve(static_cast<int32_t>(values.size()), false, QString());
    int i = 0;
    for (double v : values) c->Point_Add(i++, v, 0);
    c->Set_yAxisOrgValue(y);
    // The check comes after the last point, so the curve is ready for reading when it is handed
    // back.
    c->Check_Curve();
    return c;
}

/// n curves on a shared abscissa of m points: x = i, value of curve k = 10 k + i.
void FillShared(TCurveDataListBase& L, int n, int m)
{
    // The record takes the number of points before the number of curves, the reverse of this
    // helper's own parameters.
    L.Create_SharedCurves(MakeCreateSharedCurveRecDomain(m, n, dom_Freq, dbl_Sound_Pressure, false, ut_Frequency,
                                                         ut_Pressure));
    for (int k = 0; k < n; ++k) {
        TCurveDataGraph* c = L.Get_Curve(k);
        // All curves write their abscissa into the same shared array. This works because each of
        // them gives the same x for the same index.
        for (int i = 0; i < m; ++i) c->Point_Add(i, 10.0 * k + i, 0);
    }
    L.Check_Curves();
}

/// A list block of the current version: its shared abscissa, the curve count,
/// what aCurves writes after it, then the block's last fields. Block ends are
/// stream positions: the curves are written in place, never copied in.
std::unique_ptr<TWStreamer> ListBlock(const TCurvePointsRec& aShared, int32_t aCount,
                                      const std::function<void(TWStreamer&)>& aCurves = nullptr)
{
    auto T = TWStreamer::Create_Memory();
    // The order and type of these calls is the layout the reader expects for version 7. Nothing in
    // the stream names a field, so a change here shifts everything behind it.
    T->WriteBegin(7);
    T->WriteID(1);
    T->WriteID(2);
    for (int i = 0; i < 4; ++i) T->WriteString(QString());
    T->WriteDateTime(0);
    T->WriteType(ut_SCI);
    WriteCurvePointsRec(*T, aShared);
    T->WriteZahl(0);
    T->WriteZahl(1);
    T->WriteBoolean(false);
    // The count is written as given and not compared with what aCurves writes. That lets a test
    // announce more curves than the block holds.
    T->WriteInt(aCount);
    if (aCurves) aCurves(*T);
    T->WriteString(QString());
    T->WriteZahl(0);
    // WriteEnd closes the block that WriteBegin opened, so it must follow the last field. The
    // reset then leaves the stream ready to be read from the start.
    T->WriteEnd();
    T->Reset();
    return T;
}

TEST(XG_CurveDataListBase, EmptyListAnswersNeutrally)
{
    TCurveDataListGraph L(nullptr);
    // The range starts with values other than zero, so the comparisons show that a failed query
    // clears it and does not just leave it alone. It is set again before the second query for the
    // same reason.
    TMinMaxRec r{1, 2};
    EXPECT_FALSE(L.ValidData(false));
    EXPECT_FALSE(L.ValidData(true));
    EXPECT_FALSE(L.HasValues(false));
    EXPECT_EQ(L.Get_NumAbscPoints(), 0);
    EXPECT_EQ(L.Get_xUnit(), ut_SCI);
    EXPECT_EQ(L.Get_Domain(), dom_Other);
    EXPECT_FALSE(L.Get_xRange_Show(dat_lin, r));
    EXPECT_EQ(r, (TMinMaxRec{0, 0}));
    r = TMinMaxRec{1, 2};
    EXPECT_FALSE(L.Get_Extrema(btAmpl, false, r));
    EXPECT_EQ(r, (TMinMaxRec{0, 0}));
    EXPECT_FALSE(L.IsXAxisLinear());
    // With no curves both statements hold at once, as there is no curve to contradict either. Code
    // that needs real vector curves has to check the number of curves too.
    EXPECT_TRUE(L.AreAllScalar());
    EXPECT_TRUE(L.AreAllVector());
    EXPECT_EQ(L.Get_DataProps().LevelRef, 0);
    EXPECT_EQ(L.Get_FirstCurve(), nullptr);
    EXPECT_EQ(L.Get_LastCurve(), nullptr);
    // Operations that need a curve or a shared abscissa raise an error instead of answering
    // neutrally, each with its own code.
    EXPECT_EQ(SystemCode([&] { L.Get_CurveScaling(); }), 1766);
    EXPECT_EQ(SystemCode([&] { L.ResetCurveScaling(); }), 1779);
    EXPECT_EQ(SystemCode([&] { L.Add_SharedCurve(); }), 393);
    // An index out of range throws, unlike Get_FirstCurve and Get_LastCurve, which answer nullptr
    // for an empty list.
    EXPECT_THROW(L.Get_Curve(0), EListError);
    const TCreateSharedCurveRec p = L.Get_CreateSharedCurveRec();
    EXPECT_EQ(p.NumAbscPoints, 0);
    EXPECT_EQ(p.NumCurves, 0);
}

TEST(XG_CurveDataListBase, SharedAbscissaCurves)
{
    TCurveDataListGraph L(nullptr);
    L.Create_SharedCurves(MakeCreateSharedCurveRecDomain(10, 3, dom_Freq, dbl_Sound_Pressure, true, ut_Frequency,
                                                         ut_Pressure));
    EXPECT_TRUE(L.HasSharedxAxis());
    EXPECT_EQ(L.Get_NumAbscPoints_Allocated(), 10);
    ASSERT_EQ(L.Get_NumCurves(), 3);
    for (int k = 0; k < 3; ++k) {
        const TCurveDataGraph* c = L.Get_Curve(k);
        EXPECT_EQ(c->Get_yAxisOrgValue(), k);
        EXPECT_TRUE(c->IsSameSharedAbsc(L.Get_SharedxAxis()));
        // N is the allocated size. It is 10 for each curve although no point has been added yet.
        EXPECT_EQ(c->Get_ValuesRec().N, 10);
        EXPECT_TRUE(c->Get_IsVector());
        EXPECT_EQ(c->xUnits, ut_Frequency);
    }
    EXPECT_EQ(L.NumVectorCurves(), 3);
    // Once the list has a shared abscissa, it refuses to create a curve with an abscissa of its
    // own.
    EXPECT_EQ(SystemCode([&] { L.Add_Curve(5, false, QString()); }), 370);

    // a further curve gets its index as y value (0, 1, 2, then 3)
    TCurveDataGraph* c = L.Add_SharedCurve();
    EXPECT_EQ(L.Get_NumCurves(), 4);
    EXPECT_EQ(c->Get_yAxisOrgValue(), 3);
    EXPECT_TRUE(c->IsSameSharedAbsc(L.Get_SharedxAxis()));
    // Add_SharedCurve takes no arguments, so the vector form, the data properties and the units
    // have to come from what the list already holds.
    EXPECT_TRUE(c->Get_IsVector());
    EXPECT_EQ(c->Get_DataProps().LevelType, dbl_Sound_Pressure);
    EXPECT_EQ(c->ValUnits, ut_Pressure);

    const TCreateSharedCurveRec p = L.Get_CreateSharedCurveRec();
    // The record describes the list as it is now, with the curve added later: 4, not the 3 it was
    // created with.
    EXPECT_EQ(p.NumCurves, 4);
    EXPECT_TRUE(p.IsVector);
    EXPECT_EQ(p.DataProps.Domain, dom_Freq);
}

TEST(XG_CurveDataListBase, AddingCurvesRespectsTheSharedAbscissa)
{
    TCurveDataListGraph shared(nullptr);
    FillShared(shared, 2, 4);
    // The curve is held by a unique_ptr because a refused Add_Curve must not take ownership. After
    // the error the caller still has it, and it is used again below.
    auto own = std::make_unique<TCurveDataGraph>(nullptr, 4, false, QString());
    EXPECT_EQ(SystemCode([&] { shared.Add_Curve(own.get()); }), 359);
    EXPECT_EQ(shared.Get_NumCurves(), 2);
    EXPECT_FALSE(shared.Has_Curve(own.get()));

    // a curve on another list's shared abscissa does not go into a plain list either
    TCurveDataListGraph plain(nullptr);
    auto foreign = std::make_unique<TCurveDataGraph>(nullptr, shared.Get_SharedxAxis(), false);
    EXPECT_EQ(SystemCode([&] { plain.Add_Curve(foreign.get()); }), 359);

    // a plain curve goes in once, however often it is given
    FreeCounter fc;
    fc.Watch(own.get());
    // Ownership passes with this first call, while own still holds the same address. The second
    // call adds nothing, but its release() gives up the caller's claim, so that the curve is not
    // freed twice.
    plain.Add_Curve(own.get());
    plain.Add_Curve(own.release());
    EXPECT_EQ(plain.Get_NumCurves(), 1);
    plain.Clear();
    // One release for one curve: the double offer has left neither a second entry nor a second
    // deletion.
    EXPECT_EQ(fc.count, 1);
}

TEST(XG_CurveDataListBase, ReallocatedAbscissaIsFollowedByEveryCurve)
{
    TCurveDataListGraph L(nullptr);
    FillShared(L, 3, 10);
    L.Extend_SharedxAxis(1000); // large enough to move the array
    for (int k = 0; k < 3; ++k) {
        const TCurveDataGraph* c = L.Get_Curve(k);
        EXPECT_TRUE(c->IsSameSharedAbsc(L.Get_SharedxAxis()));
        // The extension is added to what is there, 10 + 1000 = 1010. The value arrays have to grow
        // with the abscissa, while the number of points in use stays 10.
        EXPECT_EQ(c->Get_xAxisRec().N, 1010);
        EXPECT_EQ(c->Get_ValuesRec().N, 1010);
        EXPECT_EQ(c->Get_NumPoints(), 10);
        EXPECT_EQ(c->Get_Value_Org(9).x, 10.0 * k + 9);
    }
    EXPECT_EQ(L.Get_SharedxAxis().R()[9], 9);
    // The added part of the abscissa is zero, checked at its last entry, 1009.
    EXPECT_EQ(L.Get_SharedxAxis().R()[1009], 0);

    // new curves on a renewed abscissa: the curves already there follow it
    L.Create_SharedCurves(MakeCreateSharedCurveRecDomain(5000, 1, dom_Freq, dbl_Peak, false, ut_SCI, ut_SCI));
    ASSERT_EQ(L.Get_NumCurves(), 4);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(L.Get_Curve(k)->IsSameSharedAbsc(L.Get_SharedxAxis())) << k;

    // fitted to the points in use
    L.Reset_Add(6, false);
    L.Points_Add_Zero();
    L.Adjust_Curves();
    EXPECT_EQ(L.Get_NumAbscPoints_Allocated(), 6);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(L.Get_Curve(k)->IsSameSharedAbsc(L.Get_SharedxAxis()));
        EXPECT_EQ(L.Get_Curve(k)->Get_NumPoints(), 6);
    }
}

TEST(XG_CurveDataListBase, ResetAddRenewsEveryCurve)
{
    TCurveDataListGraph plain(nullptr);
    AddOwnCurve(plain, {1, 2, 3});
    AddOwnCurve(plain, {4, 5});
    // The two curves start with 3 and 2 points and as scalars. Afterwards both have room for 7,
    // hold no points and are vector curves, whatever they were before.
    plain.Reset_Add(7, true);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(plain.Get_Curve(k)->Get_NumPoints(), 0);
        EXPECT_EQ(plain.Get_Curve(k)->Get_NumPoints_Allocated(), 7);
        EXPECT_TRUE(plain.Get_Curve(k)->Get_IsVector());
    }
    TCurveDataListGraph shared(nullptr);
    FillShared(shared, 2, 4);
    // With a shared abscissa the array is renewed as well, so each curve has to be attached to the
    // new one; a curve left on the old array would fail the first check in the loop.
    shared.Reset_Add(9, true);
    EXPECT_EQ(shared.Get_NumAbscPoints_Allocated(), 9);
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(shared.Get_Curve(k)->IsSameSharedAbsc(shared.Get_SharedxAxis()));
        EXPECT_EQ(shared.Get_Curve(k)->Get_NumPoints(), 0);
        EXPECT_EQ(shared.Get_Curve(k)->Get_ValuesRec().N, 9);
    }
}

TEST(XG_CurveDataListBase, CheckCurvesSortsTheSharedAbscissaWithAllValues)
{
    TCurveDataListGraph L(nullptr);
    L.Create_SharedCurves(MakeCreateSharedCurveRecDomain(5, 2, dom_Freq, dbl_Peak, false, ut_SCI, ut_SCI));
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 5; ++i) L.Get_Curve(k)->Point_Add(50 - 10 * i, 100.0 * k + (50 - 10 * i), 0);
    // The points went in with falling abscissas, 50 down to 10. Each value contains its own
    // abscissa, 100 k + x, so a value that did not move along with it is noticed.
    EXPECT_TRUE(L.Check_Curves());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(L.Get_SharedxAxis().R()[i], 10 + 10 * i);
        // For curve 1 the point at index 0 must read 110 after sorting. Sorting the shared array
        // without the values, or with those of one curve only, would leave 150 there for the
        // other.
        for (int k = 0; k < 2; ++k) EXPECT_EQ(L.Get_Curve(k)->Get_Value_Org(i).x, 100.0 * k + 10 + 10 * i);
    }
    TMinMaxRec r{};
    EXPECT_TRUE(L.Get_xRange_Show(dat_lin, r));
    EXPECT_EQ(r, (TMinMaxRec{10, 50}));
}

TEST(XG_CurveDataListBase, AssignMakesAnIndependentDeepCopy)
{
    TCurveDataListGraph src(nullptr);
    FillShared(src, 3, 4);
    src.Set_NameStr(QStringLiteral("src"));
    TCurveDataListGraph dst(nullptr);
    // The target gets an identity of its own first. Assign takes over content such as the name but
    // must leave ID, reference ID and link text alone.
    dst.FRefID = 77;
    dst.FLinkIDStr = QStringLiteral("link");
    const int64_t id = dst.Get_ID();
    // A curve already in the target has to go: the count after Assign is 3 and not 4.
    AddOwnCurve(dst, {1});
    dst.Assign(src);
    EXPECT_EQ(dst.Get_ID(), id);
    EXPECT_EQ(dst.FRefID, 77);
    EXPECT_EQ(dst.FLinkIDStr, QStringLiteral("link"));
    EXPECT_EQ(dst.Get_NameStr(), QStringLiteral("src"));
    ASSERT_EQ(dst.Get_NumCurves(), 3);
    ASSERT_TRUE(dst.HasSharedxAxis());
    // The copy must have an array of its own. With a common one, clearing or sorting the source
    // would change the copy.
    EXPECT_NE(dst.Get_SharedxAxis().R(), src.Get_SharedxAxis().R());
    for (int k = 0; k < 3; ++k) {
        const TCurveDataGraph* c = dst.Get_Curve(k);
        EXPECT_TRUE(c->IsSameSharedAbsc(dst.Get_SharedxAxis()));
        EXPECT_NE(c, src.Get_Curve(k));
        EXPECT_EQ(c->Get_Value_Org(3).x, 10.0 * k + 3);
        EXPECT_EQ(c->Get_xAxisValue(3), 3);
    }
    // the copy lives on after its source
    src.Clear();
    EXPECT_EQ(dst.Get_Curve(2)->Get_xAxisValue(3), 3);
    // Assigning a list to itself must keep its curves. An Assign that empties the target before it
    // reads the source would lose them here.
    dst.Assign(dst);
    EXPECT_EQ(dst.Get_NumCurves(), 3);
}

TEST(XG_CurveDataListBase, StreamRoundTrip)
{
    TCurveDataListGraph L(nullptr);
    FillShared(L, 3, 4);
    L.FRefID = 4242;
    L.FLinkIDStr = QStringLiteral("ext-1");
    L.Set_LegendStr(QStringLiteral("legend"));
    L.Set_HistoryStr(QStringLiteral("made"));
    L.Set_NameStr(QStringLiteral("name"));
    L.Set_OrgInfoStr(QStringLiteral("line 1\r\nline 2"));
    L.Set_MergeAngle(7.5);
    // Only shift and stretch are set; HasScale is left alone and is still expected to be on after
    // reading.
    TCurveScaleAxisRec ys;
    ys.Shift = 5;
    ys.Stretch = 2;
    L.Set_YParams(ut_Degree, ys, true);

    auto S = TWStreamer::Create_Memory();
    L.StreamWriter(*S);
    S->Reset();
    TCurveDataListGraph R(nullptr);
    // Reading has two steps: StreamReader fills the list, AfterLoad is called once the whole read
    // is done. The true asks for the stored identity as well.
    R.StreamReader(*S, true);
    R.AfterLoad();

    EXPECT_EQ(R.Get_ID(), L.Get_ID());
    EXPECT_EQ(R.FRefID, 4242);
    EXPECT_EQ(R.FLinkIDStr, QStringLiteral("ext-1"));
    EXPECT_EQ(R.Get_LegendStr(), QStringLiteral("legend"));
    EXPECT_EQ(R.Get_HistoryStr(), QStringLiteral("made"));
    EXPECT_EQ(R.Get_NameStr(), QStringLiteral("name"));
    EXPECT_EQ(R.Get_OrgInfoStr(), QStringLiteral("line 1\r\nline 2"));
    EXPECT_EQ(R.Get_OrgDate(), L.Get_OrgDate());
    EXPECT_EQ(R.Get_MergeAngle(), 7.5);
    EXPECT_EQ(R.Get_yUnit(), ut_Degree);
    EXPECT_EQ(R.Get_yScaling().Shift, 5);
    EXPECT_EQ(R.Get_yScaling().Stretch, 2);
    EXPECT_TRUE(R.Get_yScaling().HasScale);
    EXPECT_TRUE(R.Get_IsPeriodic());
    ASSERT_EQ(R.Get_NumCurves(), 3);
    EXPECT_EQ(R.Get_NumAbscPoints_Allocated(), 4);
    for (int k = 0; k < 3; ++k) {
        // The qualified name picks the base class's Get_Curve, whatever the derived list offers
        // under the same name.
        const TCurveDataGraph* c = R.TCurveDataListBase::Get_Curve(k);
        EXPECT_TRUE(c->IsSameSharedAbsc(R.Get_SharedxAxis()));
        EXPECT_EQ(c->Get_ID(), L.TCurveDataListBase::Get_Curve(k)->Get_ID());
        EXPECT_EQ(c->Get_yAxisOrgValue(), k);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(c->Get_xAxisValue(i), i);
            EXPECT_EQ(c->Get_Value_Org(i).x, 10.0 * k + i);
        }
    }
    // a list that holds curves refuses to read
    S->Reset();
    // R still has its three curves from the first read. Reading does not append or replace; the
    // caller has to clear the list first.
    EXPECT_EQ(SystemCode([&] { R.StreamReader(*S, true); }), 224);
    // without IDs the identity stays
    S->Reset();
    TCurveDataListGraph N(nullptr);
    const int64_t id = N.Get_ID();
    // The stream holds the reference ID 4242 and the link text "ext-1". With false neither is
    // taken over, and N keeps the ID it was created with.
    N.StreamReader(*S, false);
    EXPECT_EQ(N.Get_ID(), id);
    EXPECT_EQ(N.FRefID, 0);
    EXPECT_TRUE(N.FLinkIDStr.isEmpty());
}

TEST(XG_CurveDataListBase, FirstVersionBlockHasNoOrigin)
{
    auto S = TWStreamer::Create_Memory();
    // Version 1 is written by hand, field by field. Compared with the current layout in ListBlock
    // it has three texts instead of four and neither date nor unit, so the reader must go by the
    // version to stay in step.
    S->WriteBegin(1);
    S->WriteID(11);
    S->WriteID(12);
    S->WriteString(QStringLiteral("leg"));
    S->WriteString(QString());
    S->WriteString(QStringLiteral("old"));
    TCurvePointsRec none;
    WriteCurvePointsRec(*S, none);
    S->WriteDummyBytes(16);
    S->WriteDummyBytes(8);
    S->WriteZahl(0);
    S->WriteZahl(1);
    S->WriteBoolean(false);
    S->WriteInt(0);
    S->WriteEnd();
    S->Reset();
    TCurveDataListGraph L(nullptr);
    // The text is set before reading to show that the reader clears what an old block does not
    // carry, so that nothing of the previous content survives.
    L.Set_OrgInfoStr(QStringLiteral("before"));
    L.StreamReader(*S, true);
    EXPECT_EQ(L.Get_ID(), 11);
    EXPECT_EQ(L.Get_NameStr(), QStringLiteral("old"));
    EXPECT_TRUE(L.Get_OrgInfoStr().isEmpty());
    // With no stored date the list takes today's date, and for the missing y unit it takes ut_SCI.
    EXPECT_EQ(L.Get_OrgDate(), QDateToDateTime(QDate::currentDate()));
    EXPECT_EQ(L.Get_yUnit(), ut_SCI);
}

TEST(XG_CurveDataListBase, DamagedBlocksLeaveTheListEmpty)
{
    TCurveDataListGraph L(nullptr);
    FillShared(L, 3, 50);
    auto S = TWStreamer::Create_Memory();
    L.StreamWriter(*S);
    const int64_t size = S->Size();

    // cut short inside the second curve
    for (int64_t cut : {size / 2, size - 10}) {
        auto T = TWStreamer::Create_Memory();
        T->WriteBytes(S->Memory(), cut);
        T->Reset();
        TCurveDataListGraph R(nullptr);
        // Any exception will do, as the kind depends on the field in which the data ends. What
        // counts is the state afterwards: curves read before the error and the shared abscissa
        // must be gone again.
        EXPECT_ANY_THROW(R.StreamReader(*T, true)) << cut;
        EXPECT_EQ(R.Get_NumCurves(), 0);
        EXPECT_FALSE(R.HasSharedxAxis());
    }

    // an absurd curve count is refused before anything is created
    auto T = ListBlock(TCurvePointsRec{}, 2000000000);
    TCurveDataListGraph R(nullptr);
    EXPECT_THROW(R.StreamReader(*T, true), EStreamError);
    EXPECT_EQ(R.Get_NumCurves(), 0);
}

TEST(XG_CurveDataListBase, ACurveThatDoesNotFitTheStoredAbscissaIsRefused)
{
    // a curve on a shared abscissa of 50 points, in a list block whose shared
    // abscissa has its 50 points, then in one whose abscissa has 3
    TCurveDataListGraph big(nullptr);
    FillShared(big, 1, 50);
    // The curve writes itself straight into the block under construction, at its final position.
    const auto curve = [&](TWStreamer& S) { big.Get_Curve(0)->StreamWriter(S); };
    {
        // First the matching case: the same curve block with 50 abscissa points is accepted. This
        // shows that the error below comes from the abscissa and not from a badly built block.
        auto T = ListBlock(big.Get_SharedxAxis(), 1, curve);
        TCurveDataListGraph R(nullptr);
        R.StreamReader(*T, true);
        EXPECT_EQ(R.Get_NumCurves(), 1);
    }
    // The curve was stored with 50 points and now meets an abscissa of 3. Accepting it would let
    // index 49 read far past the end of the array.
    auto T = ListBlock(RealPoints({1, 2, 3}), 1, curve);
    TCurveDataListGraph R(nullptr);
    EXPECT_TRUE(RaisesBroken([&] { R.StreamReader(*T, true); }));
    EXPECT_EQ(R.Get_NumCurves(), 0);
}

TEST(XG_CurveDataListBase, ACurveCountIsCheckedAgainstTheLeastACurveTakes)
{
    // three sound curves under a count of one curve a byte: room for that
    // many at one byte each, not at the least a stored curve takes
    TCurveDataListGraph src(nullptr);
    for (int k = 0; k < 3; ++k) AddOwnCurve(src, {1, 2, 3}, k);
    const auto curves = [&](TWStreamer& S) {
        for (int k = 0; k < 3; ++k) src.Get_Curve(k)->StreamWriter(S);
    };
    // The curves are written once on their own just to measure how many bytes they take; this size
    // then serves as the count.
    auto C = TWStreamer::Create_Memory();
    curves(*C);
    const auto bytes = int32_t(C->Size());
    {
        // the same block with its count whole
        auto T = ListBlock(TCurvePointsRec{}, 3, curves);
        TCurveDataListGraph R(nullptr);
        R.StreamReader(*T, true);
        EXPECT_EQ(R.Get_NumCurves(), 3);
    }
    // A check that only asks for one byte per curve would accept this count, since exactly that
    // many bytes follow. Only a check against the real least size of a stored curve refuses it.
    auto T = ListBlock(TCurvePointsRec{}, bytes, curves);
    TCurveDataListGraph R(nullptr);
    {
        // The watch lives in a block of its own around the read, so building the stream and the
        // list before it does not count.
        const TAllocationWatch watch;
        EXPECT_TRUE(RaisesBroken([&] { R.StreamReader(*T, true); }));
    }
    EXPECT_EQ(R.Get_NumCurves(), 0);
    // the count was refused before the first curve was made, let alone as
    // many as the bytes hold at one a byte
    EXPECT_LT(LargestAllocation, sizeof(TCurveDataGraph)) << "largest allocation";
    // The sum is bounded too. Many small allocations could stay below the limit for the largest
    // one and still add up.
    EXPECT_LT(AllocatedBytes, sizeof(TCurveDataGraph)) << "all allocations of the read";
}

TEST(XG_CurveDataListBase, LegendHistoryAndNameTexts)
{
    TCurveDataListGraph L(nullptr);
    L.Set_LegendStr(QStringLiteral("a\r\nb"));
    EXPECT_EQ(L.Get_LegendStr(), QStringLiteral("a; b"));
    L.Set_UserLegendStr(QStringLiteral("mine"));
    L.Set_LegendStr(QStringLiteral("automatic"));
    // The user's legend keeps its priority over an automatic one set later.
    EXPECT_EQ(L.Get_LegendStr(), QStringLiteral("mine"));
    EXPECT_EQ(L.Get_UserLegendStr(), QStringLiteral("mine"));

    L.Set_HistoryStr(QStringLiteral("cut"));
    // The same text twice gives two lines: the history records steps and does not drop
    // repetitions.
    L.Set_HistoryStr(QStringLiteral("cut"));
    EXPECT_EQ(L.Get_HistoryStr(), QStringLiteral("cut\r\ncut"));
    L.Set_HistoryStr(QString());
    EXPECT_EQ(L.Get_HistoryStr(), QStringLiteral("cut\r\ncut"));
    // The leading null character replaces the history instead of adding to it, and is not part of
    // the stored text.
    L.Set_HistoryStr(QString(QChar(0)) + QStringLiteral("new"));
    EXPECT_EQ(L.Get_HistoryStr(), QStringLiteral("new"));

    // Blank, comma, dot, colon, semicolon, equals sign and tab each become one underscore, so the
    // length of the name does not change.
    L.Set_NameStr(QStringLiteral("a b,c.d:e;f=g\th"));
    EXPECT_EQ(L.Get_NameStr(), QStringLiteral("a_b_c_d_e_f_g_h"));

    // Clear empties the history and keeps the other texts
    L.Clear();
    EXPECT_TRUE(L.Get_HistoryStr().isEmpty());
    EXPECT_EQ(L.Get_LegendStr(), QStringLiteral("mine"));
}

struct InfoHost : TCurveGraphHost
{
    int64_t Get_GraphID() const override { return 987654321; }
    // The doubled backslashes put a backslash and a letter into the text, not a line break. Both
    // the small and the capital letter are expected to act as separators.
    QString Get_InfoStr() const override { return QStringLiteral("first \\n second \\N third"); }
};

TEST(XG_CurveDataListBase, OriginProperties)
{
    TCurveDataListGraph L(nullptr);
    QStringList lines;
    L.Add_OrgProperties(lines);
    // An assertion rather than an expectation, as the lines below index the list directly and must
    // not run past its end.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Info of origin"));
    EXPECT_EQ(lines[1], QStringLiteral(" "));
    EXPECT_EQ(lines[2], QStringLiteral(" "));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Data stamp = "))) << lines[3].toStdString();
    // The label is 13 characters long, so anything longer means that a date really follows it.
    EXPECT_GT(lines[3].size(), 13);
    EXPECT_EQ(lines[4], QStringLiteral("ID = ") + QString::number(L.Get_ID()));
    // The overload that returns one string ends every line with a line break, the last one
    // included, which is why join alone is not enough.
    EXPECT_EQ(L.Add_OrgProperties(), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    InfoHost host;
    TCurveDataListGraph G(&host);
    G.Set_MergeAngle(12.5);
    G.Set_OrgInfoStr(QStringLiteral("probe A\r\nprobe B"));
    // Add_OrgProperties appends to the list it is given, so the lines of the first call have to be
    // removed.
    lines.clear();
    G.Add_OrgProperties(lines);
    const QStringList tail = lines.mid(4);
    // With a host the graph's ID takes the place of the list's own. The host's info text is split
    // at its separators and each piece is trimmed of the blanks around it.
    EXPECT_EQ(tail, (QStringList{QStringLiteral("ID = 987654321"), QStringLiteral(" "),
                                 QStringLiteral("Balloon merge-angle = ") + ValueToUnitStr(12.5, 3, ut_Degree, false),
                                 QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("probe A"),
                                 QStringLiteral("probe B"), QStringLiteral(" "), QStringLiteral(" "),
                                 QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
}

TEST(XG_CurveDataListBase, OwnershipOfClearAndFlaggedDeletion)
{
    // The counter is declared outside the inner block, so it is still there when the list's
    // destructor frees the remaining curves.
    FreeCounter fc;
    {
        TCurveDataListGraph L(nullptr);
        for (int k = 0; k < 4; ++k) fc.Watch(AddOwnCurve(L, {1, 2}, k));
        // Flagged are indices 1 and 3, the last one included. Deleting index 1 moves the others
        // down, so a loop that ignores this would miss the right curve or pass the end.
        L.Get_Curve(1)->TmpFlag = true;
        L.Get_Curve(3)->TmpFlag = true;
        TCurveDataGraph* keep0 = L.Get_Curve(0);
        TCurveDataGraph* keep2 = L.Get_Curve(2);
        L.Delete_FlaggedCurves_Basic();
        EXPECT_EQ(fc.count, 2);
        ASSERT_EQ(L.Get_NumCurves(), 2);
        // The curves that stay keep their order and their addresses: the former index 2 is now
        // index 1.
        EXPECT_EQ(L.Get_Curve(0), keep0);
        EXPECT_EQ(L.Get_Curve(1), keep2);
    }
    // Two curves went with the flagged deletion and the other two with the list, 4 in all, so none
    // was freed twice or left behind.
    EXPECT_EQ(fc.count, 4);
    EXPECT_EQ(fc.freed.size(), 4u);
}

TEST(XG_CurveDataListBase, FindingCurves)
{
    TCurveDataListGraph L(nullptr);
    TCurveDataGraph* a = AddOwnCurve(L, {1});
    TCurveDataGraph* b = AddOwnCurve(L, {1});
    TCurveDataGraph* c = AddOwnCurve(L, {1});
    // All three curves share one reference ID, so only the occurrence number and the tag can tell
    // them apart.
    a->RefID = b->RefID = c->RefID = 5;
    b->Tags[1] = 9;
    c->Tags[1] = 9;
    b->Set_CurveSourceType(gst_Interfaced);
    b->LinkIDStr = QStringLiteral("Link");
    EXPECT_EQ(L.Get_CurveOnID(b->Get_ID()), b);
    EXPECT_EQ(L.Get_CurveOnID(-1), nullptr);
    // The second argument picks the occurrence, counted from 1, and 0 means the first as well. The
    // tag index -1 switches the tag condition off. Occurrence 4 of three matches gives nullptr.
    EXPECT_EQ(L.Get_CurveOnRefID(5, 0, -1, 0), a);
    EXPECT_EQ(L.Get_CurveOnRefID(5, 1, -1, 0), a);
    EXPECT_EQ(L.Get_CurveOnRefID(5, 3, -1, 0), c);
    EXPECT_EQ(L.Get_CurveOnRefID(5, 4, -1, 0), nullptr);
    // Only matches that also carry the tag are counted: b is the first with tag 9, c the second.
    EXPECT_EQ(L.Get_CurveOnRefID(5, 2, 1, 9), c);
    EXPECT_EQ(L.Get_CurveOnRefID(5, 0, 3, 9), nullptr); // there are three tags only
    EXPECT_EQ(L.Get_CurveOnTag(1, 9), b);
    // A tag index beyond the array gives no match, and must be caught before the tags are read.
    EXPECT_EQ(L.Get_CurveOnTag(7, 9), nullptr);
    EXPECT_EQ(L.Get_CurveOnLinkIDStr(QStringLiteral("LINK")), b);
    EXPECT_EQ(L.Get_CenterCurve(), b);
    TList visible;
    b->Set_HideCurve(true);
    L.Get_AllCurves(visible, true);
    EXPECT_EQ(visible.Count(), 2);
    TList interfaced;
    // The hidden curve b is the only interfaced one. It is found because the last argument, false,
    // does not leave hidden curves out.
    L.Get_AllCurves(interfaced, gst_Interfaced, false);
    EXPECT_EQ(interfaced.Count(), 1);

    L.FLinkIDStr = QStringLiteral("Ext");
    EXPECT_TRUE(L.CompareLinkIDStr(QStringLiteral("ext")));
    // The reset reaches both the curves and the list: b loses source type and link text, and the
    // list no longer answers to its own link text.
    L.Reset_SourceType();
    EXPECT_EQ(b->Get_CurveSourceType(), gst_InDifferent);
    EXPECT_TRUE(b->LinkIDStr.isEmpty());
    EXPECT_FALSE(L.CompareLinkIDStr(QStringLiteral("ext")));
}

TEST(XG_CurveDataListBase, RangesAndExtremaOverTheCurves)
{
    TCurveDataListGraph L(nullptr);
    AddOwnCurve(L, {1, 5, 2});
    // This curve has the most points and the largest values, so it alone sets the x range up to 5
    // and would set the extrema to -100 and 100.
    TCurveDataGraph* h = AddOwnCurve(L, {100, -100, 0, 0, 0, 0});
    AddOwnCurve(L, {-3, 4});
    TMinMaxRec r{};
    EXPECT_TRUE(L.Get_xRange_Show(dat_lin, r));
    EXPECT_EQ(r, (TMinMaxRec{0, 5}));
    h->Set_HideCurve(true);
    EXPECT_TRUE(L.Get_Extrema(btReal, false, r));
    // With h hidden, the smallest value is the -3 of the third curve and the largest the 5 of the
    // first.
    EXPECT_EQ(r, (TMinMaxRec{-3, 5}));
    EXPECT_TRUE(L.ValidData(true));
    // Index 1 is the hidden curve. It holds valid data, but counts as invalid when only visible
    // curves are asked for. Index 3 is past the end and answers false instead of throwing.
    EXPECT_FALSE(L.ValidData(1, true));
    EXPECT_TRUE(L.ValidData(1, false));
    EXPECT_FALSE(L.ValidData(3, false));
    EXPECT_TRUE(L.IsXAxisLinear());
    EXPECT_EQ(L.Get_FirstValidCurve(), L.Get_Curve(0));
}

} // namespace
