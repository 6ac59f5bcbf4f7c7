// The speaker positions table without a window: the change kind of each
// column, which cells take input, the checks of typed values against the
// product's ranges and the writing of values into a system.

#include "AppTestUtils.h"
#include "GlobalGuard.h"
#include "SpeakerTestUtils.h"
#include "TestApp.h"

#include "KP_Groups.h"
#include "KP_Prototype_Base.h"
#include "KP_SpeakerPosGrid.h"
#include "KP_System_Base.h"
#include "KP_Common.h"
#include "Platform/SysUtils.h"
#include "W_Strings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Calls the cell functions of the table directly on one speaker system. SetUp builds a document
// for each test and adds a P12 system to it; the tests pass that system with a column number and
// read the outcome from the return value or from the system itself. Checking and writing are
// separate steps: PosCellCheck takes text and answers with an error string, while
// PosCellApplyValue takes a number and answers whether it was applied.
class KP_SpeakerPosGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QCoreApplication>();
        Doc = NewTestDocument(nullptr);
        Sys = SpeakerTestAdd(*Doc, "P12", "Left", {5, -6, 3});
        // A fatal failure in SetUp keeps the test body from running, so the tests use Sys and its
        // prototype without checks of their own.
        ASSERT_NE(Sys, nullptr);
        ASSERT_NE(Sys->Get_Prototype_Base(), nullptr);
    }
    // Declared before Doc, so the guard is built before SetUp runs and destroyed after the
    // document.
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
    std::unique_ptr<TKPMain> Doc;
    TKPSystemBase* Sys = nullptr;
};

} // namespace

TEST_F(KP_SpeakerPosGrid, EachColumnReportsItsKindOfChange)
{
    // The place in the array is the column number: 2 to 4 are positions, 5 and 6 rotations, 7 to
    // 10 electronics. The loop below counts to 12 and has to follow the array's length.
    const TKPParamChangeTypes kinds[] = {pfc_None,        pfc_Name,        pfc_Position,    pfc_Position,
                                         pfc_Position,    pfc_Rotation,    pfc_Rotation,    pfc_Electronics,
                                         pfc_Electronics, pfc_Electronics, pfc_Electronics, pfc_SpeakerInGroup};
    for (int32_t c = 0; c < 12; ++c) EXPECT_EQ(PosColumnChangeType(c), kinds[c]) << c;
    EXPECT_EQ(PosColumnChangeType(12), pfc_None);
    EXPECT_EQ(PosColumnChangeType(-1), pfc_None);
}

TEST_F(KP_SpeakerPosGrid, TypedValuesAreCheckedAgainstTheProductsRangesInclusively)
{
    const TElectronicSettingsRec elec = Sys->Get_Prototype_Base()->Get_ElecSettings();
    const TMinMaxRec vert = Sys->Get_Prototype_Base()->Get_MaxAngle_Vert();
    const QString attRange = Format(QStringLiteral("Attenuation out of range (%g ... %g) dB"),
                                    {elec.Attenuation.min, elec.Attenuation.max});
    // Delay limits are kept in seconds but typed and reported in milliseconds, so a limit of 0.5
    // reads as 500.
    const QString delayRange = Format(QStringLiteral("Delay-Time out of range (%g ... %g ms)"),
                                      {elec.DelayTime.min * 1000, elec.DelayTime.max * 1000});
    struct TCase
    {
        const char* Name;
        int32_t Column;
        QString Text;
        QString Error;   ///< empty: accepted
    };
    // A position has no range but still has to parse, as "abc" in Y shows; the name column is not
    // parsed, so the same text passes there.
    const TCase cases[] = {
        {"negative distance", pgc_DelayDistance, QStringLiteral("-1"), QStringLiteral("Delay-Distance should be >= 0")},
        {"zero distance", pgc_DelayDistance, QStringLiteral("0"), QString()},
        {"attenuation at its minimum", pgc_Attenuation, QString::number(elec.Attenuation.min), QString()},
        {"attenuation at its maximum", pgc_Attenuation, QString::number(elec.Attenuation.max), QString()},
        {"attenuation above", pgc_Attenuation, QString::number(elec.Attenuation.max + 1), attRange},
        {"delay at its maximum", pgc_DelayTime, QString::number(elec.DelayTime.max * 1000), QString()},
        {"delay above", pgc_DelayTime, QString::number(elec.DelayTime.max * 1000 + 1), delayRange},
        {"delay below", pgc_DelayTime, QString::number(elec.DelayTime.min * 1000 - 1), delayRange},
        {"vertical angle above", pgc_VertAngle, QString::number(vert.max + 1),
         QStringLiteral("Vertical angle out of range (") + AngleToStr(vert.min) + QStringLiteral("...") +
             AngleToStr(vert.max) + QStringLiteral(")")},
        {"position has no range", pgc_X, QStringLiteral("-123456"), QString()},
        {"no number", pgc_Y, QStringLiteral("abc"), QStringLiteral("'abc' is not a valid floating point value")},
        {"names are not numbers", pgc_Name, QStringLiteral("abc"), QString()},
    };
    // A null QString equals an empty one, so an accepted value may come back as either.
    for (const TCase& c : cases) EXPECT_EQ(PosCellCheck(*Sys, c.Column, c.Text), c.Error) << c.Name;
}

TEST_F(KP_SpeakerPosGrid, ValuesGoIntoTheSystemAndDelaysStayInStep)
{
    EXPECT_TRUE(PosCellApplyValue(*Sys, pgc_Z, 7.5, true));
    EXPECT_DOUBLE_EQ(Sys->Get_Position().P.z, 7.5);
    EXPECT_FALSE(PosCellApplyValue(*Sys, pgc_Z, 7.5, true)) << "the value it has changes nothing";
    EXPECT_TRUE(PosCellApplyValue(*Sys, pgc_Z, 7.5, false)) << "a spin step is applied as it is";

    EXPECT_TRUE(PosCellApplyValue(*Sys, pgc_HorAngle, 30, true));
    EXPECT_DOUBLE_EQ(Sys->Get_Position().A.b, 30);

    ASSERT_TRUE(PosCellApplyValue(*Sys, pgc_DelayTime, 10, true));
    // This is a copy, so it has to be taken after the write to show the new delay.
    const TKPElectronicsRec e = Sys->Get_Electronics();
    EXPECT_DOUBLE_EQ(e.DelayTime, 0.01);
    EXPECT_DOUBLE_EQ(e.DelayDistance, DelayTimeDistance(0, 0.01));
    EXPECT_EQ(PosCellText(*Sys, 0, pgc_DelayTime, dsp_Time, nullptr), QStringLiteral("10"));
    EXPECT_EQ(PosCellText(*Sys, 0, pgc_DelayDistance, dsp_Distance, nullptr),
              ZahlToStrDigits(DelayTimeDistance(0, 0.01), 2, false));
    // Rows count from 0, so row 4 is numbered 5.
    EXPECT_EQ(PosCellText(*Sys, 4, pgc_Index, dsp_Time, nullptr), QStringLiteral("5-") + Sys->Get_ProtypeName_Short());
}

TEST_F(KP_SpeakerPosGrid, OnlyTheInputDelayIsEditableAndNothingWhileAMapRuns)
{
    EXPECT_FALSE(PosCellEditable(*Sys, pgc_Index, dsp_Time));
    // The last argument selects the delay that takes input; the column of the other delay refuses
    // typing.
    EXPECT_TRUE(PosCellEditable(*Sys, pgc_DelayTime, dsp_Time));
    EXPECT_FALSE(PosCellEditable(*Sys, pgc_DelayDistance, dsp_Time));
    EXPECT_TRUE(PosCellEditable(*Sys, pgc_DelayDistance, dsp_Distance));
    EXPECT_FALSE(PosCellEditable(*Sys, pgc_DelayTime, dsp_Distance));
    EXPECT_EQ(PosGridOtherDelayColumn(dsp_Time), pgc_DelayDistance);
    {
        // The flag is global. EXPECT does not leave the test on failure, so the reset below is
        // reached and later tests do not find it still set.
        IsCalculating = true;
        for (int32_t c = 0; c < 12; ++c) EXPECT_FALSE(PosCellEditable(*Sys, c, dsp_Time)) << c;
        IsCalculating = false;
    }
    EXPECT_TRUE(PosCellEditable(*Sys, pgc_Name, dsp_Time));
}
