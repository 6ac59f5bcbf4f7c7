/*
 * Exercises the helpers that fill, select, read and draw the combo lists for unit types, curve
 * components, axis types, logarithmic steps and level types. The first three tests work on plain
 * TKTComboItems objects without a window: a setup call fills the list from a bit mask or flags, a
 * select call moves the item index, and a value call reads the code back. Expected lists are
 * written out in full, so a changed order fails as surely as a missing entry. The last test checks
 * item colours as numbers and then once as pixels.
 */
#include "WI_Ctrls_Combo.h"

#include "Platform/SysColors.h"

#include "ChoiceTestUtils.h"
#include "TestApp.h"
#include "XG_Utils.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {


// Sets bit t for each listed type. The cast to 64 bits comes before the shift, because a plain int
// 1 could not be shifted to positions above 31.
uint64_t Bits(std::initializer_list<TUnitTypes> l)
{
    uint64_t s = 0;
    for (TUnitTypes t : l) s |= uint64_t(1) << t;
    return s;
}

} // namespace

TEST(WI_Ctrls_Combo, UnitTypesComeSortedAfterTheNumberFormats)
{
    TKTComboItems a, b;
    // One call fills both boxes. The texts are checked on one and the codes on the other, so a box
    // that was skipped would show up.
    SetupUnitTypeCombos({&a, &b}, Bits({ut_Distance, ut_Area}));
    EXPECT_EQ(ChoiceTexts(a), (QStringList{"Area\tm2", "Distance\tm"}));
    EXPECT_EQ(ChoiceCodes(b), (std::vector<int32_t>{ut_Area, ut_Distance}));

    // A mask of 0 stands for no restriction: all UnitTypeCount entries are expected, not an empty
    // list.
    TKTComboItems all;
    SetupUnitTypeCombos({&all}, 0);
    ASSERT_EQ(all.Count(), UnitTypeCount);
    EXPECT_EQ(all.Text(0), QStringLiteral("SCI  (1.6e-6, 1.6e-3, 1.6, 1.6e3, 1.6e6,..)"));
    EXPECT_EQ(all.Object(1), ut_Eng);
    // Starts at 3, so the first pair compared is items 2 and 3. The entries at 0 to 2 are the
    // number formats, which keep their own order ahead of the sorted quantities.
    for (int32_t i = 3; i < all.Count(); ++i)
        EXPECT_LE(all.Text(i - 1).compare(all.Text(i), Qt::CaseInsensitive), 0) << i;
    EXPECT_EQ(all.DropDownCount, 8); // the unit types keep the box's rows

    // selecting a value that is not offered leaves the selection; reading an empty list gives SCI
    SelectUnitTypeCombo(ut_Area, a);
    SelectUnitTypeCombo(ut_Frequency, a);
    EXPECT_EQ(UnitTypeComboValue(a), ut_Area);
    EXPECT_EQ(FillLegendFromUnitTypeCombo(a), QStringLiteral("Area"));
    EXPECT_EQ(UnitTypeComboValue(TKTComboItems()), ut_SCI);
}

TEST(WI_Ctrls_Combo, CurveComponentsFollowTheFlags)
{
    struct TCase
    {
        const char* Name;
        bool ScalarOnly, WithoutMag;
        std::vector<int32_t> Values;
    };
    const TCase cases[] = {
        {"all", false, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"scalar only", true, false, {btReal, btAmpl, btMag, btLevel}},
        {"without magnitude", false, true, {btReal, btAmpl, btLevel, btImag, btPhase, btComplex, btAmplPhase, btLevelPhase}},
    };
    for (const TCase& c : cases) {
        TKTComboItems combo;
        SetupBodeTypeCombo(c.ScalarOnly, combo, c.WithoutMag);
        EXPECT_EQ(ChoiceCodes(combo), c.Values) << c.Name;
        // The drop-down grows with the list but has at least 8 rows: 10 items give 10 rows, 4
        // items still give 8.
        EXPECT_EQ(combo.DropDownCount, std::max<int32_t>(8, combo.Count())) << c.Name;
    }
    TKTComboItems combo;
    SetupBodeTypeCombo(false, combo, true);
    // The list was set up without magnitude, so the matching flag on the select call turns
    // btMagPhase into the amplitude entry instead of missing it.
    SelectBodeTypeCombo(false, btMagPhase, combo, true);
    EXPECT_EQ(combo.Text(combo.Get_ItemIndex()), QStringLiteral("Amplitude + Phase"));
    // The scalar flag reduces a combined component to its scalar part, here btLevelPhase to
    // btLevel, even though this list also holds the combined entries.
    SelectBodeTypeCombo(true, btLevelPhase, combo, false);
    EXPECT_EQ(BodeTypeComboValue(combo), btLevel);

    TKTComboItems contour;
    SetupContourBodeTypeCombo(contour, true);
    EXPECT_EQ(ChoiceCodes(contour), (std::vector<int32_t>{btReal, btAmpl, btLevel, btImag, btPhase}));
    SelectContourBodeTypeCombo(btComplex, contour, false); // not offered: the first item
    EXPECT_EQ(BodeTypeComboValue(contour), btReal);
}

TEST(WI_Ctrls_Combo, AxisStepAndLevelListsKeepTheirOrder)
{
    TKTComboItems axis;
    // Mask 0 gives a default selection here, not everything: dat_liz and dat_Date are absent and
    // appear only when their bits are set, as in the next call.
    SetupAxisTypeCombo(0, axis);
    EXPECT_EQ(ChoiceCodes(axis), (std::vector<int32_t>{dat_lin, dat_lib, dat_lig, dat_log, dat_rat, dat_oct, dat_lon,
                                                  dat_rne, dat_one, dat_Po4, dat_Ro4}));
    SetupAxisTypeCombo((1u << dat_Date) | (1u << dat_liz) | (1u << dat_lin), axis);
    EXPECT_EQ(ChoiceCodes(axis), (std::vector<int32_t>{dat_lin, dat_liz, dat_Date}));
    SelectAxisTypeCombo(dat_Date, axis);
    EXPECT_EQ(AxisTypeComboValue(axis), dat_Date);

    TKTComboItems steps;
    SetupStepLogTypeCombo((1u << gsl_None) | (1u << gsl_oct3) | (1u << gsl_Dec10), steps);
    // gsl_None is requested but gets no entry. Decade steps come before octave steps, whatever the
    // mask holds.
    EXPECT_EQ(ChoiceCodes(steps), (std::vector<int32_t>{gsl_Dec10, gsl_oct3}));
    EXPECT_EQ(StepLogTypeComboValue(steps), gsl_Dec01); // nothing selected

    TKTComboItems levels;
    SetupLevelTypeCombo(levels, true);
    // Code 7 is listed between 3 and 4, so from there on the item index and the code differ. That
    // is why the selection below is expected at index 4.
    EXPECT_EQ(ChoiceCodes(levels), (std::vector<int32_t>{0, 1, 2, 3, 7, 4, 5, 6}));
    EXPECT_EQ(levels.Tag, 1);
    SelectLevelTypeCombo(dbl_Intensity_1m, levels);
    EXPECT_EQ(levels.Get_ItemIndex(), 4);
    SetupLevelTypeCombo(levels, false);
    EXPECT_EQ(levels.Tag, 0);
}

TEST(WI_Ctrls_Combo, ItemsAreDrawnInTheirFamilyColour)
{
    // The first flag is the enabled state and the second the selected state.
    const TComboItemDrawState normal{true, false}, off{false, false}, selected{true, true};
    struct TCase
    {
        const char* Name;
        uint32_t Got, Expected;
    };
    const TCase cases[] = {
        {"common quantity", UnitTypeItemColor(ut_Frequency, normal), SystemColor(8)},
        {"rare quantity", UnitTypeItemColor(ut_Viscosity, normal), RGBToColor(100, 100, 100)},
        {"disabled", UnitTypeItemColor(ut_Frequency, off), RGBToColor(128, 128, 128)},
        {"magnitude", BodeTypeItemColor(btLevel, normal), RGBToColor(128, 0, 0)},
        {"phase", BodeTypeItemColor(btPhase, normal), RGBToColor(0, 0, 128)},
        {"combined", BodeTypeItemColor(btAmplPhase, normal), RGBToColor(0, 128, 0)},
        {"negative log axis", AxisTypeItemColor(dat_lon, normal), RGBToColor(0, 128, 0)},
        {"positive log axis", AxisTypeItemColor(dat_log, normal), RGBToColor(128, 0, 0)},
        {"date axis", AxisTypeItemColor(dat_Date, normal), RGBToColor(128, 128, 0)},
        {"linear axis", AxisTypeItemColor(dat_lin, normal), RGBToColor(0, 0, 128)},
        {"decade step", StepLogTypeItemColor(gsl_Dec0125, normal), RGBToColor(0, 0, 128)},
        {"octave step", StepLogTypeItemColor(gsl_oct12, normal), RGBToColor(128, 0, 0)},
        {"sound pressure", LevelTypeItemColor(dbl_Sound_Pressure, normal), RGBToColor(0, 0, 128)},
        {"impedance 20log", LevelTypeItemColor(dbl_Impedance20, normal), RGBToColor(161, 199, 161)},
        {"selected level", LevelTypeItemColor(dbl_Rms, selected), RGBToColor(255, 255, 255)},
    };
    for (const TCase& c : cases) EXPECT_EQ(c.Got, c.Expected) << c.Name;

    // the drawn text starts inside the item in that colour
    ASSERT_TRUE(EnsureTestApp<QGuiApplication>());
    TKTComboItems bode;
    SetupBodeTypeCombo(false, bode, false);
    QImage img(120, 18, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&img);
        DrawBodeTypeComboItem(bode, btPhase, p, img.rect(), normal);
    }
    bool navy = false, leftMarginClear = true;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            // Any pixel that is not the background colour counts as drawn, and none may lie in the
            // first 5 columns.
            if (c == ColorToQColor(SystemColor(5)).rgb()) continue;
            if (x < 5) leftMarginClear = false;
            // Accepts smoothed glyph edges as well as the pure colour: RGB(0, 0, 128) leads by
            // 128, and an even mix with white, about (127, 127, 191), still leads by 64.
            if (qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 60) navy = true;
        }
    EXPECT_TRUE(navy);
    EXPECT_TRUE(leftMarginClear);
}
