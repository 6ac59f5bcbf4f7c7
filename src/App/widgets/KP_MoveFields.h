#pragma once

// The fields the move and duplicate dialogs share: a numeric edit set up
// for a dialog, the "Shift by" block (dX, dY, dZ in the length unit) beside a
// turn angle in degrees, and the audience choice of a venue plane.

#include "KP_Utils.h"

#include <QString>

#include <cstdint>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QWidget;
class TKTCustomComboBox;
class TKTEdit;
class TKTNEdit;

/// A numeric edit from aMin to aMax with the decimals and spin step given;
/// a blank entry reads as 0 when aBlankAsZero.
TKTNEdit* DialogNumberEdit(QWidget* aOwner, double aMin, double aMax, int32_t aDecimals, double aStep,
                           bool aBlankAsZero);

/// The shift edits (-10000 to 10000, 2 decimals, spin 0.1) and the turn
/// angle (-360 to 360 degrees, 1 decimal, spin 1), blank reading as 0.
struct TKPShiftTurnFields
{
    TKTNEdit* Offset[3] = {nullptr, nullptr, nullptr};
    TKTNEdit* Angle = nullptr;

    /// Fills rows 0 to 3 of the grid: "Shift by" with dX, dY, dZ and their
    /// unit in columns 0 to 2; aRotateCaption with "Angle" and "deg" in
    /// columns 3 to 5.
    void Build(QWidget* aOwner, QGridLayout* aGrid, const QString& aRotateCaption);
    /// Empties the four edits ("&Clear").
    void Clear();
    /// The texts as typed, dX, dY, dZ and the angle, and back.
    void Get_Texts(QString (&aTexts)[4]) const;
    void Set_Texts(const QString (&aTexts)[4]);
};

/// The top row of the dialogs: "&Name" with its edit, which stretches;
/// then, after a gap, the product's name or the plane's audience choice.
TKTEdit* AddNameEdit(QWidget* aOwner, QHBoxLayout* aRow, int aMinWidth);
QLabel* AddProductLabel(QWidget* aOwner, QHBoxLayout* aRow);
TKTCustomComboBox* AddAudienceChoice(QWidget* aOwner, QHBoxLayout* aRow);
/// The audience choice of a venue plane, each type drawn in its colour.
TKTCustomComboBox* NewAudienceCombo(QWidget* aOwner);
/// The audience types a plane offers (a wall only no audience, disabled and
/// surface), aType selected.
void FillAudienceCombo(TKTCustomComboBox& aCombo, bool aIsWall, TKPAudienceTypes aType);
