#pragma once

// The choices the graph dialogs offer among the library's enumerations: the
// quantity of a value (TUnitTypes), the curve component (TBodeTypes), the
// axis mapping (TAxisTypes), the logarithmic grid step (TGraphStepLogTypes)
// and the level definition (TdBLevelTypes). For each family a routine fills
// the item list of a combo box, one selects an item by value, one reads the
// value of the selected item and one draws an item. Every item carries its
// enumeration value as its object; nothing relies on an item's position.
// The combo box that shows such a list is TKTCustomComboBox
// (InterfaceWidgets: WI_Ctrls_ComboWidgets).

#include "Platform/ChoiceItems.h"
#include "W_Utils.h"

#include <QRect>

#include <cstdint>
#include <initializer_list>

class QPainter;
enum TGraphStepLogTypes : uint32_t; // XG_Utils.h

/// The item list of one of the library's combo boxes, with the two
/// properties the families set on the box.
class TKTComboItems : public TChoiceItems
{
public:
    /// Rows the open list shows.
    int32_t DropDownCount = 8;
    /// A mark of the family (1: the level types are shown against a reference).
    int32_t Tag = 0;
};

/// How an item is drawn: the combo box is enabled, the item is the selected one.
struct TComboItemDrawState
{
    bool Enabled = true;
    bool Selected = false;
};

// ---------------------------------------------------------------- unit types

/// Fills the combos with the quantities of the 64-bit set (bit n for
/// TUnitTypes n; an empty set: all): first the two number formats, then the
/// quantities sorted by name, each "name<Tab>symbol".
void SetupUnitTypeCombos(std::initializer_list<TKTComboItems*> aCombos, uint64_t aSet);
/// Selects the first item of the value; without one the selection stays.
void SelectUnitTypeCombo(TUnitTypes aType, TKTComboItems& aCombo);
TUnitTypes UnitTypeComboValue(const TKTComboItems& aCombo);
/// The name of the selected quantity, for the legend edit beside the combo.
QString FillLegendFromUnitTypeCombo(const TKTComboItems& aCombo);
/// The quantities drawn in the normal text colour (the others in dark grey).
bool IsCommonUnitType(TUnitTypes aType);
void DrawUnitTypeComboItem(const TKTComboItems& aCombo, int32_t aIndex, QPainter& aCanvas, const QRect& aRect,
                           TComboItemDrawState aState);

// ---------------------------------------------------------------- curve components

/// The ten components in their order; scalar only: real, amplitude,
/// amplitude log and level; without magnitude: no "Amplitude log" items.
void SetupBodeTypeCombo(bool aScalarOnly, TKTComboItems& aCombo, bool aWithoutMag);
/// Reduces the type to its first component when asked, maps the magnitude
/// types to the amplitude types when the magnitude is hidden, and selects.
void SelectBodeTypeCombo(bool aToScalar, TBodeTypes aType, TKTComboItems& aCombo, bool aMagHidden);
TBodeTypes BodeTypeComboValue(const TKTComboItems& aCombo);
/// The single-valued components real to phase, without "Amplitude log" when asked.
void SetupContourBodeTypeCombo(TKTComboItems& aCombo, bool aWithoutMag);
void SelectContourBodeTypeCombo(TBodeTypes aType, TKTComboItems& aCombo, bool aMagHidden);
void DrawBodeTypeComboItem(const TKTComboItems& aCombo, int32_t aIndex, QPainter& aCanvas, const QRect& aRect,
                           TComboItemDrawState aState);

// ---------------------------------------------------------------- axis types

/// The axis types of the bit set (bit n for TAxisTypes n; an empty set:
/// values 0 to 10) in the order of the dialogs.
void SetupAxisTypeCombo(uint32_t aSet, TKTComboItems& aCombo);
void SelectAxisTypeCombo(TAxisTypes aType, TKTComboItems& aCombo);
TAxisTypes AxisTypeComboValue(const TKTComboItems& aCombo);
void DrawAxisTypeComboItem(const TKTComboItems& aCombo, int32_t aIndex, QPainter& aCanvas, const QRect& aRect,
                           TComboItemDrawState aState);

// ---------------------------------------------------------------- logarithmic grid steps

/// The steps 1 to 8 of the bit set (bit n for TGraphStepLogTypes n).
void SetupStepLogTypeCombo(uint32_t aSet, TKTComboItems& aCombo);
void SelectStepLogTypeCombo(TGraphStepLogTypes aType, TKTComboItems& aCombo);
TGraphStepLogTypes StepLogTypeComboValue(const TKTComboItems& aCombo);
void DrawStepLogTypeComboItem(const TKTComboItems& aCombo, int32_t aIndex, QPainter& aCanvas, const QRect& aRect,
                              TComboItemDrawState aState);

// ---------------------------------------------------------------- level types

/// The eight level types, the intensity moved to the fifth place; with
/// reference the combo is marked (Tag 1) and draws the formulas against a
/// reference.
void SetupLevelTypeCombo(TKTComboItems& aCombo, bool aWithRef);
void SelectLevelTypeCombo(TdBLevelTypes aType, TKTComboItems& aCombo);
TdBLevelTypes LevelTypeComboValue(const TKTComboItems& aCombo);
void DrawLevelTypeComboItem(const TKTComboItems& aCombo, int32_t aIndex, QPainter& aCanvas, const QRect& aRect,
                            TComboItemDrawState aState);

/// The text colour of an item of each family (colour values 0x00BBGGRR,
/// system colours by number).
uint32_t UnitTypeItemColor(TUnitTypes aType, TComboItemDrawState aState);
uint32_t BodeTypeItemColor(TBodeTypes aType, TComboItemDrawState aState);
uint32_t AxisTypeItemColor(TAxisTypes aType, TComboItemDrawState aState);
uint32_t StepLogTypeItemColor(TGraphStepLogTypes aType, TComboItemDrawState aState);
uint32_t LevelTypeItemColor(TdBLevelTypes aType, TComboItemDrawState aState);
