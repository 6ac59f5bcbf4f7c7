// The system factory and the stored alternatives brought back: every kind
// from its kind number and prototype ID, the unknown product, the wrong
// product class and the unknown kind; an alternative restored equal to the
// system it froze, also twice in a row, and the reason when it cannot be;
// muting, the ignored mute and the polarity of every kind in one table.

#include "KP_Systems_Factory.h"

#include "DrawTestSystem.h"
#include "StreamTestUtils.h"
#include "SystemMuteChecks.h"
#include "SystemsTestUtils.h"

#include "KP_Database.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_Systems_AltBase.h"
#include "Platform/MsgBox.h"
#include "W_Utils.h"

#include <gtest/gtest.h>

#include <set>

namespace {

/// Every kind with a product of the catalogue.
struct TFactoryCase
{
    TKPSystemTypes Kind;
    const char* ID;
};
constexpr TFactoryCase FactoryCases[] = {
    {kps_LynArray, "LynK12"},
    {kps_SingleSpeaker, "P12"},
    {kps_LynHorizArray, "LynK6_Horiz"},
    {kps_LynSubArray, "LynK12_Subs_Flown"},
    {kps_WedgeArray, "M12W"},
    {kps_LynSubHorizArray, "LynK12_SubsHoriz"},
    {kps_WxmArray, "WxmArray_Wxm1"},
    {kps_CombiArray, "Combi_HPG_Stacked"},
    {kps_KdArray, "KdArray_KD84"},
    {kps_QRTCluster, "QRT_Cluster_Flown"},
    {kps_QRTClusterSubs, "QRT_ClusterSubs_Flown"},
    {kps_QRTClusterSubs, "QRT_ClusterSubs_Stacked"},
    {kps_CardioSub, "CardioSub_S118"},
};

QByteArray SystemImage(TKPSystemBase& aSystem)
{
    auto S = TWStreamer::Create_Memory();
    aSystem.StreamWriter(*S, false);
    return BytesOf(*S);
}

std::unique_ptr<TKPSystemLynArray_Classic> FactoryArray(const char* aName)
{
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12"));
    sys->Increment_ArraySpeakers(kpa_Main, 3, -1);
    sys->Get_ArraySpeaker(2)->Set_RigAngleIndex(4);
    sys->Set_NameStr(QString::fromLatin1(aName));
    sys->Setup(false);
    return sys;
}

} // namespace

TEST(KP_Systems_Factory, EveryKindFromItsNumberAndProduct)
{
    std::set<TKPSystemTypes> kinds;
    for (const TFactoryCase& c : FactoryCases) kinds.insert(c.Kind);
    EXPECT_EQ(kinds.size(), size_t(KPSystemTypeCount)) << "a kind the catalogue cannot build";
    for (const TFactoryCase& c : FactoryCases) {
        HeadlessMsgBox::Clear();
        auto sys = NewSystemOfKind(c.Kind, QString::fromLatin1(c.ID), Catalogue());
        ASSERT_NE(sys, nullptr) << c.ID;
        EXPECT_EQ(sys->Get_SystemType(), c.Kind) << c.ID;
        EXPECT_EQ(sys->Get_ProtoTypeIDStr(), QString::fromLatin1(c.ID));
        if (auto* array = dynamic_cast<TKPSystemLynArrayBase*>(sys.get())) {
            EXPECT_EQ(array->Get_NumSpeakers(), 0) << "nothing built: " << c.ID;
        }
        EXPECT_TRUE(HeadlessMsgBox::Log().empty()) << c.ID;
    }
}

TEST(KP_Systems_Factory, RefusedKindsAndProducts)
{
    HeadlessMsgBox::Clear();
    // an unknown product: told each time, a single speaker of the simulation point
    {
        TKPSystemNotices notices;
        for (int i = 0; i < 2; ++i) {
            auto sys = NewSystemOfKind(kps_LynArray, QStringLiteral("NoSuchProduct"), Catalogue());
            EXPECT_EQ(sys->Get_SystemType(), kps_SingleSpeaker);
            EXPECT_EQ(sys->Get_ProtoTypeIDStr(), QStringLiteral("Sim_PPoint"));
        }
        EXPECT_EQ(notices.Texts(), QStringList(2, QStringLiteral("This system is not supported in this version.")));
        EXPECT_TRUE(HeadlessMsgBox::Log().empty()) << "collected for the caller, not shown";
    }
    // without a collector the notice goes to the function the windows install
    QStringList shown;
    TKPSystemNotices::SetHandler([&](const QString& aText) { shown << aText; });
    NewSystemOfKind(kps_LynArray, QStringLiteral("NoSuchProduct"), Catalogue());
    TKPSystemNotices::SetHandler({});
    EXPECT_EQ(shown, QStringList{QStringLiteral("This system is not supported in this version.")});
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());

    // without the simulation point the load fails with the same text
    TKPDataBase empty;
    try {
        NewSystemOfKind(kps_SingleSpeaker, QStringLiteral("P12"), empty);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("This system is not supported in this version."));
    }
    // a product of another class than the kind needs, and a kind beyond the table
    EXPECT_THROW(NewSystemOfKind(kps_LynArray, QStringLiteral("P12"), Catalogue()), EInvalidCast);
    try {
        NewSystemOfKind(12, QStringLiteral("P12"), Catalogue());
        ADD_FAILURE() << "no error";
    } catch (const EKTSystem& e) {
        EXPECT_EQ(e.Code(), 106);
    }
}

TEST(KP_Systems_Factory, AlternativeComesBackEqual)
{
    auto old = FactoryArray("Main L");
    const QByteArray image = SystemImage(*old);
    TKPSystemsAltBase alts;
    alts.Add_System(old.get());
    TKPSystemAlt* alt = alts.GetFirstSystemAlt();
    ASSERT_NE(alt, nullptr);
    EXPECT_EQ(alt->Get_ListLegend(), QStringLiteral("Main L  [") + old->Get_Prototype_Base()->Get_NameStr() + "]");
    // changes after freezing do not reach the alternative
    old->Set_NameStr(QStringLiteral("changed"));
    // restored twice in the same run: the image is read from its start each time
    for (int i = 0; i < 2; ++i) {
        QString reason;
        auto back = alt->Create_System(Catalogue(), &reason);
        ASSERT_NE(back, nullptr) << reason.toStdString();
        EXPECT_EQ(back->Get_SystemType(), kps_LynArray);
        EXPECT_EQ(back->Get_NameStr(), QStringLiteral("Main L"));
        ASSERT_NE(dynamic_cast<TKPSystemLynArray_Classic*>(back.get()), nullptr);
        EXPECT_EQ(static_cast<TKPSystemLynArray_Classic&>(*back).Get_NumSpeakers(), 3);
        EXPECT_EQ(SystemImage(*back), image) << "restore " << i;
    }
    // legends newest first; an empty name keeps the two blanks and the brackets
    auto unnamed = FactoryArray("");
    alts.Add_System(unnamed.get());
    std::vector<TKPSystemAltLine> lines;
    alts.SystemsAltToStrings(lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].Legend.startsWith(QStringLiteral("  [")));
    EXPECT_EQ(lines[1].Alt, alt);
}

TEST(KP_Systems_Factory, AlternativeThatCannotComeBackSaysWhy)
{
    auto old = FactoryArray("Main R");
    const QByteArray image = BytesOf(TKPSystemAlt(old.get()).Get_Streamer());
    // a stored alternative of product aID with the image aImage
    const auto stored = [](const char* aID, const QByteArray& aImage) {
        auto S = TWStreamer::Create_Memory();
        S->WriteBegin(1);
        S->WriteType(kps_LynArray);
        S->WriteString(QStringLiteral("Main R"));
        S->WriteString(QString::fromLatin1(aID));
        S->WriteString(QStringLiteral("K12"));
        S->WriteStreamer(*StreamerOf(aImage));
        S->WriteEnd();
        S->Reset();
        auto alt = std::make_unique<TKPSystemAlt>(nullptr);
        alt->StreamReader(*S);
        return alt;
    };
    ASSERT_NE(stored("LynK12", image)->Create_System(Catalogue()), nullptr);

    // damaged data
    auto damaged = stored("LynK12", image.left(20));
    QString reason;
    EXPECT_EQ(damaged->Create_System(Catalogue(), &reason), nullptr);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(damaged->Create_System(Catalogue()), nullptr) << "no reason asked: still nil";

    // the product is gone: no stand-in simulation point reading a line array's image
    HeadlessMsgBox::Clear();
    reason.clear();
    EXPECT_EQ(stored("GoneProduct", image)->Create_System(Catalogue(), &reason), nullptr);
    EXPECT_EQ(reason, QStringLiteral("This system is not supported in this version."));
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
}

// Every kind built with its defaults and given an alternative is written,
// recreated through the factory from its kind and product, read back, and
// written again to the same bytes; its alternative comes back too.
TEST(KP_Systems_Factory, EveryKindWithAnAlternativeSavesAndReopensEqual)
{
    for (const TFactoryCase& c : FactoryCases) {
        const QString id = QString::fromLatin1(c.ID);
        auto earlier = NewSystemOfKind(c.Kind, id, Catalogue());
        earlier->Build_Default(QStringLiteral("earlier"), nullptr, nullptr);
        auto sys = NewSystemOfKind(c.Kind, id, Catalogue());
        sys->Build_Default(QStringLiteral("now"), nullptr, nullptr);
        sys->Assign_Properties(*earlier);
        const QByteArray image = SystemImage(*sys);

        auto back = NewSystemOfKind(sys->Get_SystemType(), sys->Get_ProtoTypeIDStr(), Catalogue());
        auto S = StreamerOf(image);
        back->StreamReader(*S);
        back->AfterLoadProject();
        EXPECT_TRUE(S->Eof()) << c.ID;
        EXPECT_EQ(SystemImage(*back), image) << c.ID;
        ASSERT_TRUE(back->HasAltSystem()) << c.ID;
        auto restored = back->Get_SystemsAltBase().GetFirstSystemAlt()->Create_System(Catalogue());
        ASSERT_NE(restored, nullptr) << c.ID;
        EXPECT_EQ(restored->Get_NameStr(), QStringLiteral("earlier")) << c.ID;
        EXPECT_EQ(SystemImage(*restored), SystemImage(*earlier)) << c.ID;
    }
}

TEST(KP_Systems_Factory, EveryKindMutesIgnoresTheMuteAndInverts)
{
    // each kind as the program places it: its default build, standing at the
    // origin; heard where it sounds from one of a few listeners in front
    const T3Vector listeners[] = {{12, 0, 1.2}, {0, 12, 1.2}, {-12, 0, 1.2}, {0, -12, 1.2}};
    for (const TFactoryCase& c : FactoryCases) {
        SCOPED_TRACE(c.ID);
        auto sys = NewSystemOfKind(c.Kind, QString::fromLatin1(c.ID), Catalogue());
        ASSERT_NE(sys, nullptr);
        sys->Build_Default(QStringLiteral("S"), nullptr, nullptr);
        sys->Setup(false);
        T3Vector at{};
        Complex p{};
        bool sounds = false;
        for (const T3Vector& l : listeners) {
            p = SystemPressureAt(*sys, 1000, l, false, sp_SPL, &sounds);
            at = l;
            if (sounds && PressureMagnitude(p) > 0) break;
        }
        ASSERT_TRUE(sounds);
        ASSERT_GT(PressureMagnitude(p), 0);
        ExpectMutesIgnoresTheMuteAndInverts(*sys, 1000, at);
    }
}
