#pragma once

// The rigging settings grid of the QRT clusters' "Mechanics" page, without
// the control: nine rows whose captions and choices follow the cluster's
// kind (a cluster with full-range cabinets, one of K28 down cabinets only,
// one of R118 subs only), the texts written from the cluster's settings and
// read back into them (each change normalised by the rigging rules), and
// the result row a calculation fills. The same grid model as the line
// arrays' page.

#include "KP_LynMech_Grid.h"

#include "HW_Mech_QRT_Data.h"

class TKPSystemLynClusterBase_QRT;

/// What decides the grid's layout and choices.
struct TQRTGridKind
{
    int32_t NumArrays = 1;
    bool DownOnly = false;
    bool SubOnly = false;
    bool HasMech = true;
};
TQRTGridKind QRTGridKindOf(const TKPSystemLynClusterBase_QRT& aSystem);

inline constexpr int32_t QRTGridRowCount = 9;
/// The row that shows a calculation's result.
inline constexpr int32_t QRTGridResultRow = 5;

/// Nine rows, their captions and colours.
void SetupQRTMechSettingsGrid(TLynMechGrid& aGrid, const TQRTGridKind& aKind, const TLynQRTMechRec& aRec);
/// The value column from the settings.
void FillQRTMechSettingsGrid(TLynMechGrid& aGrid, const TQRTGridKind& aKind, const TLynQRTMechRec& aRec);
/// Every row of the kind back into the settings, normalised.
void ReadQRTMechSettingsGrid(const TLynMechGrid& aGrid, const TQRTGridKind& aKind, TLynQRTMechRec& aRec);
/// Only the changed row into the settings, normalised.
void ApplyQRTGridComboChange(const TLynMechGrid& aGrid, int32_t aRow, const TQRTGridKind& aKind,
                             TLynQRTMechRec& aRec);
/// Only column 1 of a cluster with rigging support, never while a map is calculated.
bool QRTGridCanEdit(int32_t aRow, int32_t aColumn, const TQRTGridKind& aKind, const TLynQRTMechRec& aRec);
TLynMechEditor QRTGridEditorChoices(int32_t aRow, const TQRTGridKind& aKind, const TLynQRTMechRec& aRec);

void BlankQRTGridRow(TLynMechGrid& aGrid);
/// The light-weight bumper's position or the Flexa bumper's rigging point
/// in the result row; false when the settings use neither.
bool ShowQRTRigPointPosition(TLynMechGrid& aGrid, const TLynQRTMechRec& aRec, double aFlexaPosition,
                             int32_t aLWBPosition);
/// The light bumper's hole in the result row; false in other bumper modes.
bool ShowQRTBumperHoleRow(TLynMechGrid& aGrid, int32_t aBumperMode, const THWLBumpK28HoleRec& aHole);
