/*
 * Builds the input controls from which the move and duplicate dialogs are put together. The
 * numeric edits of the shift and turn block all come from DialogNumberEdit, and TKPShiftTurnFields
 * keeps pointers to them so that their texts can be cleared, saved and restored. The row helpers
 * append to the layout they are given, so the order of calls is the order from left to right.
 * Widgets get aOwner as their Qt parent, which deletes them.
 */
#include "KP_MoveFields.h"

#include "KP_SpeakerDuplicate_ResStr.h"
#include "KP_Utils.h"
#include "WI_CtrlsWidgets.h"
#include "WI_Ctrls_ComboWidgets.h"
#include "W_Strings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

TKTNEdit* DialogNumberEdit(QWidget* aOwner, double aMin, double aMax, int32_t aDecimals, double aStep,
                           bool aBlankAsZero)
{
    auto* e = new TKTNEdit(aOwner);
    e->Set_Range(aMin, aMax);
    e->SetAA_Decimals(aDecimals);
    e->SetAA_SpinLinStep(aStep);
    e->SetAA_BlankAsZero(aBlankAsZero);
    e->setMinimumWidth(100);
    return e;
}

// Must run before Clear, Get_Texts or Set_Texts, which use the pointers set here without a null
// check.
void TKPShiftTurnFields::Build(QWidget* aOwner, QGridLayout* aGrid, const QString& aRotateCaption)
{
    aGrid->addWidget(new QLabel(ResStr(DupStr::SShiftBy), aOwner), 0, 0, 1, 3);
    const char* axes[3] = {DupStr::SdX, DupStr::SdY, DupStr::SdZ};
    for (int32_t a = 0; a < 3; ++a) {
        Offset[a] = DialogNumberEdit(aOwner, -10000, 10000, 2, 0.1, true);
        auto* label = new QLabel(ResStr(axes[a]), aOwner);
        // With a buddy, a shortcut marked by & in the label's text moves the focus to the edit.
        label->setBuddy(Offset[a]);
        aGrid->addWidget(label, a + 1, 0);
        aGrid->addWidget(Offset[a], a + 1, 1);
        // The unit is read once, at this point; the label is not kept, so a later change of unit
        // does not reach it.
        aGrid->addWidget(new QLabel(LengthUnitName(false), aOwner), a + 1, 2);
    }
    aGrid->addWidget(new QLabel(aRotateCaption, aOwner), 0, 3, 1, 3);
    Angle = DialogNumberEdit(aOwner, -360, 360, 1, 1, true);
    auto* angleLabel = new QLabel(ResStr(DupStr::SAngle), aOwner);
    angleLabel->setBuddy(Angle);
    aGrid->addWidget(angleLabel, 1, 3);
    aGrid->addWidget(Angle, 1, 4);
    aGrid->addWidget(new QLabel(ResStr(DupStr::SDegree), aOwner), 1, 5);
    aGrid->setColumnMinimumWidth(2, 40);
}

void TKPShiftTurnFields::Clear()
{
    // The edits were built with aBlankAsZero, so after clearing they show nothing yet count as 0.
    for (TKTNEdit* e : {Offset[0], Offset[1], Offset[2], Angle}) e->clear();
}

// Slots 0 to 2 hold the shifts and slot 3 the angle; Set_Texts relies on the same order. Texts
// rather than numbers are passed, so a blank field comes back blank and not as 0.
void TKPShiftTurnFields::Get_Texts(QString (&aTexts)[4]) const
{
    for (int32_t a = 0; a < 3; ++a) aTexts[a] = Offset[a]->text();
    aTexts[3] = Angle->text();
}

void TKPShiftTurnFields::Set_Texts(const QString (&aTexts)[4])
{
    for (int32_t a = 0; a < 3; ++a) Offset[a]->setText(aTexts[a]);
    Angle->setText(aTexts[3]);
}

TKTCustomComboBox* NewAudienceCombo(QWidget* aOwner)
{
    auto* combo = new TKTCustomComboBox(aOwner);
    combo->Set_DrawItem([](const TKTComboItems& aItems, int32_t aIndex, QPainter& aCanvas, const QRect& aRect,
                           TComboItemDrawState aState) {
        DrawAudienceTypeComboItem(aItems, aState.Enabled, aIndex, aCanvas, aRect, aState.Selected);
    });
    combo->setMinimumWidth(140);
    return combo;
}

void FillAudienceCombo(TKTCustomComboBox& aCombo, bool aIsWall, TKPAudienceTypes aType)
{
    const TSmallSet<TKPAudienceTypes> walls{kpa_NoAudience, kpa_Disabled, kpa_Surface};
    // A plane that is not a wall passes an empty set instead of a list of types.
    FillAudienceTypeCombo(aCombo.Items(), aIsWall ? walls : TSmallSet<TKPAudienceTypes>());
    // Selection works on the combo's items, so they must be filled first.
    SelectAudienceTypeCombo(aType, aCombo.Items());
}

TKTEdit* AddNameEdit(QWidget* aOwner, QHBoxLayout* aRow, int aMinWidth)
{
    auto* edit = new TKTEdit(aOwner);
    edit->setMinimumWidth(aMinWidth);
    auto* label = new QLabel(ResStr(DupStr::SName), aOwner);
    label->setBuddy(edit);
    aRow->addWidget(label);
    // The stretch factor of 1 gives the edit the row's spare width; the widgets added by the other
    // helpers have none.
    aRow->addWidget(edit, 1);
    return edit;
}

// The label starts without text; the caller sets it through the returned pointer.
QLabel* AddProductLabel(QWidget* aOwner, QHBoxLayout* aRow)
{
    auto* label = new QLabel(aOwner);
    aRow->addSpacing(8);
    aRow->addWidget(label);
    return label;
}

TKTCustomComboBox* AddAudienceChoice(QWidget* aOwner, QHBoxLayout* aRow)
{
    TKTCustomComboBox* combo = NewAudienceCombo(aOwner);
    auto* label = new QLabel(ResStr(DupStr::SAudience), aOwner);
    label->setBuddy(combo);
    aRow->addSpacing(8);
    aRow->addWidget(label);
    aRow->addWidget(combo);
    return combo;
}
