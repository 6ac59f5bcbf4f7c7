#pragma once

// The property inspector of the side panel: the editable values of one
// loudspeaker system (TKPInspectorSpeaker), the editors that show them
// (TKPInspectorEditors: what each control of the panel holds, so that every
// routine here runs without a window), how several selected systems are
// compared so that differing values show an ambiguous state, and how one
// edited value is read, checked and written into every selected system.
//
// The panel mirrors TKPInspectorEditors into its controls after each of
// these routines and reads the user's entries back before them.

#include "KP_Groups.h"
#include "KP_Utils.h"
#include "Platform/ChoiceItems.h"
#include "Platform/Object.h"
#include "W_Set.h"
#include "W_Utils.h"

#include <QString>

#include <cstdint>

class TKPMain;
class TKPPrototype;
class TKPSystemBase;
class TList;

/// The inspector's parameters (ordinals 0 to 15).
enum TKPInspParamTypes : uint32_t {
    spm_None, spm_Prototype, spm_NameStr, spm_InfoStr, spm_Color, spm_PosX, spm_PosY, spm_PosZ, spm_PosA,
    spm_PosB, spm_ElecAtt, spm_Delay, spm_DelaySpec, spm_Mute, spm_XOver, spm_GroupID
};
using TKPInspParamSet = TSmallSet16<TKPInspParamTypes>;

// ================================================================ editors

/// A label of the inspector.
struct TKPInspLabel
{
    QString Text;
    bool Enabled = true;
    bool Marked = false;   ///< stands for differing values
};

/// A text or numeric edit with its caption and unit labels.
struct TKPInspEdit
{
    QString Text;
    bool Ambiguous = false;   ///< stands for differing values (yellow) until the user types
    bool Enabled = true;
    QString Caption;
    QString UnitText;
    TWNPropRec Prop;          ///< numeric edits: quantity, limits, decimals, spin step
};

/// A check box that can show the grey third state.
struct TKPInspCheck
{
    Qt::CheckState State = Qt::Unchecked;
    bool AllowGrayed = false;
    bool Enabled = true;
    bool Marked = false;
};

/// A drop-down list: the zone picker (item object: the index into
/// TKPInspectorEditors::GroupStrs) or the colour picker (item object: the
/// colour).
struct TKPInspChoice
{
    TChoiceItems Items;
    bool Enabled = true;
    bool Marked = false;   ///< stands for differing values; a choice of the user clears it
};

/// The editors of the inspector page, with the captions, limits, decimals
/// and spin steps the page gives them.
struct TKPInspectorEditors
{
    TKPInspectorEditors();

    TKPInspLabel Label_Prototype;
    TKPInspLabel Label_Units1;   ///< "Units: " and the length unit, beside the position edits
    TKPInspEdit Ed_Name, Ed_Info;
    TKPInspEdit NEd_x, NEd_y, NEd_z, NEd_a, NEd_b, NEd_Att, NEd_Delay;
    TKPInspChoice Combo_Group, Combo_Color;
    TKPGroupStrs GroupStrs;      ///< the zones behind the entries of Combo_Group
    TKPInspCheck Check_Mute, Check_ActiveXover;
    bool Button_Edit_Speaker_Enabled = true;
    QString Label_Msg;           ///< the message line below the editors

    /// The edit of a parameter; nil for those shown otherwise.
    TKPInspEdit* EditOf(TKPInspParamTypes aParam);
    const TKPInspEdit* EditOf(TKPInspParamTypes aParam) const;
};

/// The colours the colour picker offers, in order (0x00BBGGRR), and their names.
int32_t InspectorColorCount();
uint32_t InspectorColor(int32_t aIndex);
QString InspectorColorName(int32_t aIndex);
/// Fills the colour picker with the offered colours; nothing selected.
void Fill_InspectorColors(TKPInspChoice& aCombo);
/// Selects the colour's entry, appending an entry for a colour the picker
/// does not offer; clNone selects nothing.
void Select_InspectorColor(uint32_t aColor, TKPInspChoice& aCombo);
/// The selected colour; clNone when nothing is selected.
uint32_t InspectorColorOf(const TKPInspChoice& aCombo);

// ================================================================ one system's values

class TKPInspectorSpeaker : public TObject
{
public:
    /// Fills the record from the system; the zone is its first one (0: none).
    void Assign_FromSystem(const TKPSystemBase& aSystem);
    /// Adds to aDiff the parameters in which aOther differs from this record.
    void Add_DiffSet(const TKPInspectorSpeaker& aOther, TKPInspParamSet& aDiff) const;
    /// Limits, captions, units and enabling of the editors for this record.
    void Setup_Editors(TKPInspectorEditors& E) const;
    /// Shows all values (one selected system).
    void Show_Values(const TKPGroupSpeakersList& aZones, TKPInspectorEditors& E) const;
    /// Shows the values of the editors that stand for no differing values.
    void Show_ValuesAmbiguous(const TKPGroupSpeakersList& aZones, TKPInspectorEditors& E) const;
    /// Reads and checks the entry of one parameter into this record. False,
    /// with the error text, for an invalid entry.
    bool Read_InspectorParam(TKPInspParamTypes aParam, const TKPGroupSpeakersList& aZones, TKPInspectorEditors& E,
                             QString& aErrorStr);
    /// Writes that one parameter of this record into the system.
    void Apply_ToSystem(TKPInspParamTypes aParam, TKPSystemBase& aSystem);
    /// Shows the value of an edit's parameter unless the edit is ambiguous
    /// (the delay in milliseconds or in the length unit, blank while the
    /// selection mixes the two).
    void Show_EditValue(TKPInspParamTypes aParam, TKPInspectorEditors& E) const;

    TKPPrototype* FProtoType = nullptr;   ///< not owned
    QString FNameStr;
    QString FInfoStr;
    uint32_t FColor = clNone;
    TKPPosRec FPosition;                 ///< x, y, z in the length unit; angles in degrees
    TKPElectronicsRec FElectronics;
    bool FFixedVerticalAngle = false;
    bool FDelaySpecDiff = false;         ///< the selected systems mix time and distance delays
    int64_t FGroupID = 0;                ///< the zone; 0 for none

private:
    void Show(const TKPGroupSpeakersList& aZones, TKPInspectorEditors& E, bool aWithMarks) const;
};

// ================================================================ editor routines

/// Marks the editors of the differing parameters.
void Set_InspectorAmbiguous(TKPInspParamSet aDiff, TKPInspectorEditors& E);
/// An editor still stands for differing values.
bool Has_InspectorAmbiguous(const TKPInspectorEditors& E);
/// The editor of that parameter still stands for differing values (the user
/// has not changed it yet); also true for a parameter without an editor.
bool Is_InspectorParamAmbiguous(TKPInspParamTypes aParam, const TKPInspectorEditors& E);
/// Empties the inspector.
void Reset_InspectorEditors(TKPInspectorEditors& E);
/// Enables or disables all editors and the "Edit Speaker..." button.
void Enable_InspectorEditors(bool aFlag, TKPInspectorEditors& E);

// ================================================================ the sequences of the panel

/// Shows one system: the inspector emptied, then its values.
void Inspector_ShowSystem(const TKPSystemBase& aSystem, const TKPGroupSpeakersList& aZones,
                          TKPInspectorEditors& E);
/// Shows the selected systems (TKPSystemBase): none disables the editors,
/// one shows its values, several show what they share and mark the rest,
/// with the message line when anything is ambiguous.
void Inspector_ShowSelection(const TList& aSelSystems, const TKPGroupSpeakersList& aZones,
                             TKPInspectorEditors& E);

/// Refills the zone picker from the zones, keeping the zone the user chose
/// (none while the picker stands for differing zones).
void Inspector_UpdateGroups(const TKPGroupSpeakersList& aZones, TKPInspectorEditors& E);

enum TKPInspApplyResults : uint32_t {
    iar_Nothing,   ///< no editor, still ambiguous, or no system selected
    iar_Applied,
    iar_Invalid,   ///< the entry was refused; the error text tells why
    iar_Refused    ///< a map calculation reads the systems
};

/// An edited parameter into every selected system: the entry read into the
/// record of the first selected system and checked, the project's maps
/// cleared, then for each selected system in list order the parameter
/// written, the system rebuilt, selected and its coverage recomputed; the
/// equipment list updated, and the main window told that a system (the one
/// when only one changed) and the project changed. The edited editor then
/// shows the value as stored and no longer stands for differing values.
/// Nothing changes while a map is calculated: the editors then show the
/// systems' values again.
TKPInspApplyResults Inspector_ApplyParam(TKPMain& aMain, TKPInspParamTypes aParam, TKPInspectorEditors& E,
                                         QString& aErrorStr);

/// The message after the inspector's values were applied: lParam the
/// changed system when only one changed, else 0.
inline constexpr uint32_t KPMsg_InspectorApplied = 0x8035;
