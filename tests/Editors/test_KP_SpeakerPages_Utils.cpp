// The choices of the simple editor pages: the angle a horizontal array
// shows, the rotation controls per axial-rotation kind, the horn pictures
// and the cardioid arrangements, and what a 3D preview's step takes.

#include "KP_SpeakerPages_Utils.h"

#include "HW_Utils.h"
#include "Platform/ChoiceItems.h"
#include "Platform/Exception.h"
#include "Platform/List.h"
#include "W_Physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

// Checks the small decisions behind the simple editor pages, apart from any window. Most are
// lookups from a type or value to an index, a text or a set of enabled controls, checked against
// tables of cases. The last test covers RunPreviewStep, which runs a callable and decides whether
// an exception ends there or travels on to the caller.
TEST(SpeakerPagesUtils, AHorizontalArrayShowsTheFirstAllowedAngleNotBelowItsOwn)
{
    const TZahlVector ascending{0, 5, 10, 15};
    const TZahlVector unordered{10, 2, 30};
    struct TCase
    {
        const TZahlVector* Angles;
        double Angle;
        int32_t Index;
    };
    const TZahlVector none;
    // The search takes the first entry in list order that is not below the angle, not the nearest
    // one. In {10, 2, 30}, 3 stops at 10 (index 0) and 12 at 30 (index 2). An angle above all
    // entries, such as 15.5, and an empty list both fall back to index 0.
    for (const TCase c : {TCase{&ascending, 7, 2}, TCase{&ascending, 5, 1}, TCase{&ascending, -3, 0},
                          TCase{&ascending, 15.5, 0}, TCase{&unordered, 3, 0}, TCase{&unordered, 12, 2},
                          TCase{&none, 4, 0}}) {
        EXPECT_EQ(HorizAngleIndexOf(*c.Angles, c.Angle), c.Index) << c.Angle;
    }
}

TEST(SpeakerPagesUtils, TheRotationKindEnablesItsButtonsAndNamesItself)
{
    struct TCase
    {
        TKPAxialRotationTypes Type;
        bool Edit, UpUpside, LeftRight;
        const char* Info;
    };
    // Only the continuous kind allows a typed angle. The inverse kind has the up and upside
    // buttons without left and right, so the two button pairs need separate flags.
    for (const TCase c : {TCase{axr_None, false, false, false, "No axial rotation available"},
                          TCase{axr_Cross, false, true, true, "Axial rotation available only for left, right, upside"},
                          TCase{axr_Continuous, true, true, true, "Axial rotation available from -180 ... +180 deg"},
                          TCase{axr_Inverse, false, true, false, "Axial rotation available only for upside"}}) {
        const TAxialRotationControls r = AxialRotationControls(c.Type);
        EXPECT_EQ(r.Edit, c.Edit) << c.Info;
        EXPECT_EQ(r.UpUpside, c.UpUpside) << c.Info;
        EXPECT_EQ(r.LeftRight, c.LeftRight) << c.Info;
        EXPECT_EQ(AxialRotationInfoStr(c.Type), QString::fromLatin1(c.Info));
    }
}

TEST(SpeakerPagesUtils, HornPicturesArrangementsAndTheWedgeLimit)
{
    EXPECT_EQ(AsymHornPictureIndex(ash_NarrowTop), 0);
    // The symmetric horn shares picture 0 with the narrow-top one; the other three follow as left,
    // bottom, right.
    EXPECT_EQ(AsymHornPictureIndex(ash_Sym), 0);
    EXPECT_EQ(AsymHornPictureIndex(ash_NarrowLeft), 1);
    EXPECT_EQ(AsymHornPictureIndex(ash_NarrowBottom), 2);
    EXPECT_EQ(AsymHornPictureIndex(ash_NarrowRight), 3);
    TChoiceItems c;
    FillCardioTypeCombo(c);
    ASSERT_EQ(c.Count(), 4);
    EXPECT_EQ(c.Text(3), QStringLiteral("Cardio SBS R+L"));
    // Each entry carries its arrangement's value beside the text, so the choice can be read
    // without parsing the caption.
    EXPECT_EQ(c.Object(3), int32_t(cst_Cardio3));
    EXPECT_EQ(c.Text(2), QStringLiteral("Cardio SBS L"));
    EXPECT_EQ(WedgeMaxStr(7), QStringLiteral("(max 7)"));
}

TEST(SpeakerPagesUtils, APreviewStepTakesWhatAPreviewRaisesAndPassesProgrammingErrors)
{
    bool ran = false;
    // True means the step ran to its end; the flag set inside shows that it was really called.
    EXPECT_TRUE(RunPreviewStep([&] { ran = true; }));
    EXPECT_TRUE(ran);
    struct TCase
    {
        const char* Name;
        std::function<void()> Step;
        bool Taken;   ///< the step fails and the page goes on; else the error passes on
    };
    // What data, numbers or memory can cause is taken; what points to a mistake in the code passes
    // on: bad indexes, broken assumptions, wrong casts. std::out_of_range derives from
    // std::logic_error and goes the same way, while std::bad_alloc does not belong to that branch
    // and is taken.
    const TCase cases[] = {
        {"a runtime error of the library", [] { throw Exception(QStringLiteral("no cabinet data")); }, true},
        {"an internal error code", [] { throw EKTSystem(1008); }, true},
        {"a value outside an acoustic formula", [] { throw EPhysicsValue(QStringLiteral("temperature")); }, true},
        {"an integer overflow", [] { throw EIntOverflow(); }, true},
        {"a division by zero", [] { throw EZeroDivide(); }, true},
        {"memory running out", [] { throw std::bad_alloc(); }, true},
        {"an index outside a list", [] { throw EListError(7); }, false},
        {"an index outside a range", [] { throw ERangeError(); }, false},
        {"a broken assumption", [] { throw EAssertionFailed(QStringLiteral("KP_Page"), 12); }, false},
        {"a wrong cast", [] { throw EInvalidCast(); }, false},
        {"a standard logic error", [] { throw std::logic_error("page on another kind of system"); }, false},
        {"a standard index error", [] { throw std::out_of_range("index"); }, false},
    };
    for (const TCase& c : cases) {
        // All cases share the two checks below, so a failure could not be told apart without the
        // case's name.
        SCOPED_TRACE(c.Name);
        // A taken error still shows in the result: false tells the caller that the step did not
        // finish.
        if (c.Taken) EXPECT_FALSE(RunPreviewStep(c.Step));
        else EXPECT_ANY_THROW(RunPreviewStep(c.Step));
    }
}
