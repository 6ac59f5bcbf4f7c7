/*
 * Fills three combo boxes through setup and select helpers that work on the list behind Items(),
 * not on the box itself. The checks go both ways: what a helper selects shows in the box, and an
 * index set on the box is read back from the list. Screenshots record the form and an open popup.
 */
#include "WI_Ctrls_ComboWidgets.h"

#include "Screenshot.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFormLayout>

TEST(WI_Ctrls_ComboWidgets, TheBoxShowsTheListAndReportsTheChoice)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    QDialog form;
    form.setWindowTitle(QStringLiteral("Curve display"));
    auto* layout = new QFormLayout(&form);
    auto* bode = new TKTCustomComboBox(&form);
    bode->Set_DrawItem(DrawBodeTypeComboItem);
    SetupBodeTypeCombo(false, bode->Items(), false);
    SelectBodeTypeCombo(false, btPhase, bode->Items(), false);
    auto* levels = new TKTCustomComboBox(&form);
    levels->Set_DrawItem(DrawLevelTypeComboItem);
    SetupLevelTypeCombo(levels->Items(), true);
    SelectLevelTypeCombo(dbl_Sound_Pressure, levels->Items());
    auto* units = new TKTCustomComboBox(&form);
    units->Set_DrawItem(DrawUnitTypeComboItem);
    SetupUnitTypeCombos({&units->Items()}, 0);
    SelectUnitTypeCombo(ut_Frequency, units->Items());
    units->setMinimumWidth(300);
    levels->setMinimumWidth(360);
    layout->addRow(QStringLiteral("Component"), bode);
    layout->addRow(QStringLiteral("Level"), levels);
    layout->addRow(QStringLiteral("Quantity"), units);
    form.show();
    QCoreApplication::processEvents();

    EXPECT_EQ(bode->count(), 10);
    EXPECT_EQ(bode->currentText(), QStringLiteral("Phase"));
    EXPECT_EQ(bode->maxVisibleItems(), 10);
    // Name and formula are one string parted by a tab, so itemText gives both, however the draw
    // function lays them out.
    EXPECT_EQ(levels->itemText(4), QStringLiteral("Intensity at r=1m\t10log[P/(4pi*1m2*1pW/m2)]"));
    Screenshot(&form, QStringLiteral("combos"));

    // a choice of the user reaches the list
    bode->setCurrentIndex(3);
    EXPECT_EQ(BodeTypeComboValue(bode->Items()), btLevel);
    // a new list shows at once
    SetupBodeTypeCombo(true, bode->Items(), false);
    // Refilling drops the old choice along with the ten entries, so the index is -1 until a select
    // helper runs again.
    EXPECT_EQ(bode->count(), 4);
    EXPECT_EQ(bode->currentIndex(), -1);
    SelectBodeTypeCombo(false, btMag, bode->Items(), false);
    EXPECT_EQ(bode->currentText(), QStringLiteral("Amplitude log"));

    levels->showPopup();
    QCoreApplication::processEvents();
    // The popup is a window apart from the form, so it is reached through its view.
    Screenshot(levels->view()->window(), QStringLiteral("combo_level_popup"));
    levels->hidePopup();
}
