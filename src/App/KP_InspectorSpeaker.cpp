/*
 * Moves the values of the selected systems into a set of plain editor records and carries one
 * edited value back to them. To show, the editors are reset and enabled, TKPInspectorSpeaker takes
 * the first system's values and collects the differences to the others, and limits and marks are
 * set before the values are written. To apply, the value is read and checked first, then written
 * to each selected system, and the windows are told by posted messages. Editors whose systems
 * differ stay blank or grayed, and that state keeps them from being applied.
 */
#include "KP_InspectorSpeaker.h"

#include "App_ResStr.h"
#include "KP_DrawGL.h"
#include "KP_Main.h"
#include "KP_Prototype_Base.h"
#include "KP_System_Base.h"
#include "KP_WindowServices.h"
#include "Platform/List.h"
#include "W_Strings.h"
#include "WI_Ctrls.h"

#include <array>
#include <iterator>

namespace {

/// The colours of the picker: the sixteen standard colours, then money
/// green, sky blue, cream and medium grey (0x00BBGGRR).
constexpr std::array<uint32_t, 20> InspColors = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000,
                                                 0x800080, 0x808000, 0x808080, 0xC0C0C0, 0x0000FF,
                                                 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00,
                                                 0xFFFFFF, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0};
// Names and colours are matched by index only, so adding a colour without its name stops the build
// here.
static_assert(std::size(AppStr::SInspColorNames) == InspColors.size());

// Limits are symmetric about zero: a limit of 360 allows -360 to 360. The rest comes from the
// default number properties.
TWNPropRec InspNumProp(double aLimit, int32_t aDecimals, double aSpinStep)
{
    TWNPropRec p = DefaultNumProp();
    p.MM = {-aLimit, aLimit};
    p.Deci = aDecimals;
    p.SpinLinStep = aSpinStep;
    return p;
}

void InspSetup(TKPInspEdit& e, const char* aCaption, const char* aUnit, const TWNPropRec& aProp)
{
    e.Caption = ResStr(aCaption);
    e.UnitText = aUnit != nullptr ? ResStr(aUnit) : QString();
    e.Prop = aProp;
}

/// Shows a number unless the edit stands for differing values (as the
/// numeric edit does).
void InspSetNumber(TKPInspEdit& e, double aValue)
{
    if (!e.Ambiguous) e.Text = NumberToEditText(aValue, e.Prop, false);
}

/// Reads a numeric edit as the numeric edit reads itself: false, with the
/// edit's error text, for an entry that is no number or lies outside the limits.
bool InspGetNumber(const TKPInspEdit& e, double& aValue, QString& aErrorStr)
{
    // Parsed into a local, so aValue keeps its old content when the entry is refused. The
    // permitted range is added to the error text only when the number lies outside it; for other
    // errors it stays empty.
    double v = 0;
    const TInputFieldTypes r = InterpretRealNumber(e.Text, e.Prop, v);
    if (r == if_Value) {
        aValue = v;
        return true;
    }
    const QString info = r == if_OverflowMin || r == if_OverflowMax
                             ? RangeToStr(e.Prop.MM, e.Prop.Deci, e.Prop.UnitType, true, false)
                             : QString();
    aErrorStr = EditErrorText(r, info);
    return false;
}

// A mark outweighs the value: the box is grayed whatever aChecked says. AllowGrayed then also
// serves Has_InspectorAmbiguous as the sign that the systems differ.
void InspSetCheck(TKPInspCheck& c, bool aChecked, bool aMarked)
{
    c.AllowGrayed = aMarked;
    c.State = aMarked ? Qt::PartiallyChecked : (aChecked ? Qt::Checked : Qt::Unchecked);
}

/// The zone picker: a blank entry, then every zone; the zone of the ID
/// selected (nothing when the ID finds no zone).
void InspFillGroups(const TKPGroupSpeakersList& aZones, int64_t aID, bool aSelect, TKPInspectorEditors& E)
{
    // GroupStrs and the picker are filled together and keep the same order, because a chosen index
    // is later turned back into a zone ID through GroupStrs.
    aZones.Fill_GroupStrs(E.GroupStrs);
    TChoiceItems& items = E.Combo_Group.Items;
    TChoiceUpdateGuard guard(items);
    items.Clear();
    for (int32_t i = 0; i < E.GroupStrs.Count(); ++i) items.AddObject(E.GroupStrs.Strs.at(i), i);
    items.Set_ItemIndex(aSelect ? aZones.GroupComboIndexOf(aID, E.GroupStrs) : -1);
}

TKPSystemBase* InspSystemAt(const TList& aList, int32_t i) { return aList.Get<TKPSystemBase>(i); }

/// The parameters shown in edits.
constexpr std::array<TKPInspParamTypes, 9> InspEditParams = {spm_NameStr, spm_InfoStr, spm_PosX, spm_PosY, spm_PosZ,
                                                             spm_PosA,    spm_PosB,    spm_ElecAtt, spm_Delay};

} // namespace

// ================================================================ editors

TKPInspectorEditors::TKPInspectorEditors()
{
    // The limits set here are starting values. Setup_Editors replaces those of the first angle,
    // the attenuation and the delay to suit the system shown; the positions and the second angle
    // keep theirs.
    InspSetup(Ed_Name, AppStr::SInspName, nullptr, DefaultNumProp());
    InspSetup(Ed_Info, AppStr::SInspInfo, nullptr, DefaultNumProp());
    const TWNPropRec pos = InspNumProp(1e15, 4, 0.1);
    InspSetup(NEd_x, AppStr::SInspPosX, nullptr, pos);
    InspSetup(NEd_y, AppStr::SInspPosY, nullptr, pos);
    InspSetup(NEd_z, AppStr::SInspPosZ, nullptr, pos);
    const TWNPropRec angle = InspNumProp(360, 2, 1);
    InspSetup(NEd_a, AppStr::SInspAngleA, AppStr::SInspDeg, angle);
    InspSetup(NEd_b, AppStr::SInspAngleB, AppStr::SInspDeg, angle);
    InspSetup(NEd_Att, AppStr::SInspAttenuation, AppStr::SInspDB, InspNumProp(200, 3, 0.1));
    InspSetup(NEd_Delay, AppStr::SInspDelay, nullptr, InspNumProp(1e15, 2, 0.1));
    // Filled once: resetting the editors clears only the chosen colour, not the list.
    Fill_InspectorColors(Combo_Color);
}

TKPInspEdit* TKPInspectorEditors::EditOf(TKPInspParamTypes aParam)
{
    // Forwards to the const version so that the mapping exists once. Taking the const away is
    // allowed because this object itself is not const.
    return const_cast<TKPInspEdit*>(static_cast<const TKPInspectorEditors*>(this)->EditOf(aParam));
}

const TKPInspEdit* TKPInspectorEditors::EditOf(TKPInspParamTypes aParam) const
{
    switch (aParam) {
    case spm_NameStr: return &Ed_Name;
    case spm_InfoStr: return &Ed_Info;
    case spm_PosX: return &NEd_x;
    case spm_PosY: return &NEd_y;
    case spm_PosZ: return &NEd_z;
    case spm_PosA: return &NEd_a;
    case spm_PosB: return &NEd_b;
    case spm_ElecAtt: return &NEd_Att;
    case spm_Delay: return &NEd_Delay;
    // Null marks a parameter without an edit, such as a colour or a check box. Show_EditValue and
    // Is_InspectorParamAmbiguous rely on it.
    default: return nullptr;
    }
}

int32_t InspectorColorCount() { return static_cast<int32_t>(InspColors.size()); }

// at() throws for an index outside the table, including a negative one, which turns into a huge
// size_t. InspectorColorName wraps around instead.
uint32_t InspectorColor(int32_t aIndex) { return InspColors.at(static_cast<size_t>(aIndex)); }

QString InspectorColorName(int32_t aIndex)
{
    return ResStr(AppStr::SInspColorNames[static_cast<size_t>(aIndex) % InspColors.size()]);
}

void Fill_InspectorColors(TKPInspChoice& aCombo)
{
    TChoiceUpdateGuard guard(aCombo.Items);
    aCombo.Items.Clear();
    // Each entry carries its colour as the item's number, so a colour is found by value and not by
    // its name or position.
    for (int32_t i = 0; i < InspectorColorCount(); ++i)
        aCombo.Items.AddObject(InspectorColorName(i), static_cast<int32_t>(InspectorColor(i)));
}

void Select_InspectorColor(uint32_t aColor, TKPInspChoice& aCombo)
{
    // clNone stands for "no single colour" and leaves nothing chosen; InspectorColorOf turns that
    // state back into clNone.
    if (aColor == clNone) {
        aCombo.Items.Set_ItemIndex(-1);
        return;
    }
    int32_t i = aCombo.Items.IndexOfObject(static_cast<int32_t>(aColor));
    if (i < 0) {
        // a colour chosen elsewhere (the system editor, an older project): named by its RGB value
        const QString name = QStringLiteral("#%1%2%3")
                                 .arg(aColor & 0xFF, 2, 16, QLatin1Char('0'))
                                 .arg((aColor >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                                 .arg((aColor >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                                 .toUpper();
        i = aCombo.Items.AddObject(name, static_cast<int32_t>(aColor));
    }
    aCombo.Items.Set_ItemIndex(i);
}

uint32_t InspectorColorOf(const TKPInspChoice& aCombo)
{
    const int32_t i = aCombo.Items.Get_ItemIndex();
    return i < 0 ? clNone : static_cast<uint32_t>(aCombo.Items.Object(i));
}

// ================================================================ one system's values

void TKPInspectorSpeaker::Assign_FromSystem(const TKPSystemBase& aSystem)
{
    // Only the pointer is kept, so the prototype must live as long as this record is used.
    // Add_DiffSet compares prototypes by this address.
    FProtoType = aSystem.Get_Prototype_Base();
    FNameStr = aSystem.Get_NameStr().trimmed();
    FInfoStr = aSystem.Get_InfoStr().trimmed();
    FColor = aSystem.Get_Color();
    FPosition = aSystem.Get_Position();
    FElectronics = aSystem.Get_Electronics();
    FFixedVerticalAngle = aSystem.Get_FixedVerticalAngle();
    const TELIDObj* id = aSystem.Get_GroupID();
    // 0 stands for "in no zone", and Apply_ToSystem turns it back into a null ID.
    FGroupID = id != nullptr ? id->ID : 0;
}

// Adds to D and takes nothing out, so it can be called for one system after another. Numbers are
// compared exactly, without a tolerance: a difference too small to show in the editor still
// counts.
void TKPInspectorSpeaker::Add_DiffSet(const TKPInspectorSpeaker& O, TKPInspParamSet& D) const
{
    const TKPElectronicsRec& e = FElectronics;
    const TKPElectronicsRec& o = O.FElectronics;
    if (FProtoType != O.FProtoType) D.Include(spm_Prototype);
    if (FNameStr != O.FNameStr) D.Include(spm_NameStr);
    if (FInfoStr != O.FInfoStr) D.Include(spm_InfoStr);
    if (FColor != O.FColor) D.Include(spm_Color);
    if (FPosition.P.x != O.FPosition.P.x) D.Include(spm_PosX);
    if (FPosition.P.y != O.FPosition.P.y) D.Include(spm_PosY);
    if (FPosition.P.z != O.FPosition.P.z) D.Include(spm_PosZ);
    if (FPosition.A.a != O.FPosition.A.a) D.Include(spm_PosA);
    if (FPosition.A.b != O.FPosition.A.b) D.Include(spm_PosB);
    if (e.Attenuation != o.Attenuation) D.Include(spm_ElecAtt);
    if (e.Mute != o.Mute) D.Include(spm_Mute);
    if (e.IsActiveXOver != o.IsActiveXOver) D.Include(spm_XOver);
    if (e.DelaySpecType != o.DelaySpecType) D.Include(spm_DelaySpec);
    // The delay is compared only in the form this system is specified in. Two distance delays of
    // 3.4 are equal even if their stored times differ by rounding.
    if ((e.DelaySpecType == dsp_Time && e.DelayTime != o.DelayTime) ||
        (e.DelaySpecType == dsp_Distance && e.DelayDistance != o.DelayDistance))
        D.Include(spm_Delay);
    if (FGroupID != O.FGroupID) D.Include(spm_GroupID);
}

// Call it after Enable_InspectorEditors, because it mostly switches editors off and would be
// undone by it, and before the values are shown, because the numbers are formatted with the
// properties set here.
void TKPInspectorSpeaker::Setup_Editors(TKPInspectorEditors& E) const
{
    TElectronicSettingsRec elec;
    // Used for the delay limits when the system has no prototype to supply its own.
    elec.DelayTime = DelayTimeRange_Default;
    if (FProtoType != nullptr) {
        E.NEd_a.Prop.MM = FProtoType->Get_MaxAngle_Vert();
        elec = FProtoType->Get_ElecSettings();
        E.NEd_Att.Prop.MM = elec.Attenuation;
    }
    if (FFixedVerticalAngle) E.NEd_a.Enabled = false;

    TKPInspEdit& d = E.NEd_Delay;
    // With time and distance delays mixed there is no common unit, so the edit is closed and gets
    // the neutral caption.
    d.Enabled = !FDelaySpecDiff;
    if (!d.Enabled) {
        d.Caption = ResStr(AppStr::SInspDelay);
        d.UnitText.clear();
    } else if (FElectronics.DelaySpecType == dsp_Time) {
        // Delay times are stored in seconds and shown in milliseconds, so the limits are scaled as
        // well: a maximum of 0.5 becomes 500.
        d.Prop.MM = {elec.DelayTime.min * 1000, elec.DelayTime.max * 1000};
        d.Caption = ResStr(AppStr::SInspDelayTime);
        d.UnitText = ResStr(AppStr::SInspMs);
    } else {
        // The same time limits turned into distances, so that both forms of the delay allow the
        // same range.
        d.Prop.MM = {DelayTimeDistance(0, elec.DelayTime.min), DelayTimeDistance(0, elec.DelayTime.max)};
        d.Caption = ResStr(AppStr::SInspDelayDistance);
        d.UnitText = UnitsLabelStr(false);
    }

    if (FProtoType == nullptr || !FProtoType->HasActivePassive()) E.Check_ActiveXover.Enabled = false;
    E.Label_Units1.Text = UnitsLabelStr(true);
}

void TKPInspectorSpeaker::Show_EditValue(TKPInspParamTypes aParam, TKPInspectorEditors& E) const
{
    TKPInspEdit* e = E.EditOf(aParam);
    // An ambiguous edit keeps the blank text that Reset_InspectorEditors gave it.
    if (e == nullptr || e->Ambiguous) return;
    switch (aParam) {
    case spm_NameStr: e->Text = FNameStr; break;
    case spm_InfoStr: e->Text = FInfoStr; break;
    case spm_PosX: InspSetNumber(*e, FPosition.P.x); break;
    case spm_PosY: InspSetNumber(*e, FPosition.P.y); break;
    case spm_PosZ: InspSetNumber(*e, FPosition.P.z); break;
    case spm_PosA: InspSetNumber(*e, FPosition.A.a); break;
    case spm_PosB: InspSetNumber(*e, FPosition.A.b); break;
    case spm_ElecAtt: InspSetNumber(*e, FElectronics.Attenuation); break;
    // Reached only for spm_Delay, since parameters without an edit have already returned above.
    default: {
        // a delay without its unit means nothing: the edit stays blank while
        // the selection mixes time and distance delays
        if (FDelaySpecDiff) break;
        TKPElectronicsRec elec = FElectronics;
        // Brings both forms of the delay into agreement in a copy, as this method may not change
        // the record. A stored time of 0.025 is then shown as 25.
        SyncElectronicsDelay(elec);
        InspSetNumber(*e, elec.DelaySpecType == dsp_Time ? elec.DelayTime * 1000 : elec.DelayDistance);
        break;
    }
    }
}

void TKPInspectorSpeaker::Show(const TKPGroupSpeakersList& aZones, TKPInspectorEditors& E, bool aWithMarks) const
{
    // Without aWithMarks the marks of the label, pickers and check boxes are ignored. The edits
    // follow their own Ambiguous flag in either case.
    const auto marked = [aWithMarks](bool aMark) { return aWithMarks && aMark; };
    E.Label_Prototype.Text = marked(E.Label_Prototype.Marked) ? ResStr(AppStr::SInspDifferent)
                             : FProtoType != nullptr         ? FProtoType->Get_NameStr()
                                                             : QString();
    Select_InspectorColor(marked(E.Combo_Color.Marked) ? clNone : FColor, E.Combo_Color);
    InspFillGroups(aZones, FGroupID, !marked(E.Combo_Group.Marked), E);
    for (TKPInspParamTypes p : InspEditParams) Show_EditValue(p, E);
    InspSetCheck(E.Check_Mute, FElectronics.Mute, marked(E.Check_Mute.Marked));
    InspSetCheck(E.Check_ActiveXover, FElectronics.IsActiveXOver, marked(E.Check_ActiveXover.Marked));
}

void TKPInspectorSpeaker::Show_Values(const TKPGroupSpeakersList& aZones, TKPInspectorEditors& E) const
{
    Show(aZones, E, false);
}

void TKPInspectorSpeaker::Show_ValuesAmbiguous(const TKPGroupSpeakersList& aZones, TKPInspectorEditors& E) const
{
    Show(aZones, E, true);
}

bool TKPInspectorSpeaker::Read_InspectorParam(TKPInspParamTypes aParam, const TKPGroupSpeakersList& aZones,
                                              TKPInspectorEditors& E, QString& aErrorStr)
{
    // The error text doubles as the result: an empty one at the end means success. A parameter
    // without a case here therefore succeeds and changes nothing.
    aErrorStr.clear();
    double v = 0;
    switch (aParam) {
    case spm_NameStr:
        FNameStr = E.Ed_Name.Text.trimmed();
        if (FNameStr.isEmpty()) aErrorStr = ResStr(AppStr::SInspMissingName);
        break;
    case spm_InfoStr: FInfoStr = E.Ed_Info.Text.trimmed(); break;
    case spm_Color: FColor = InspectorColorOf(E.Combo_Color); break;
    case spm_PosX:
    case spm_PosY:
    case spm_PosZ:
    case spm_PosA:
    case spm_PosB:
    case spm_ElecAtt:
        // EditOf cannot return null for these six parameters. A refused entry leaves through the
        // break with the error text set and the record unchanged.
        if (!InspGetNumber(*E.EditOf(aParam), v, aErrorStr)) break;
        switch (aParam) {
        case spm_PosX: FPosition.P.x = v; break;
        case spm_PosY: FPosition.P.y = v; break;
        case spm_PosZ: FPosition.P.z = v; break;
        case spm_PosA: FPosition.A.a = v; break;
        case spm_PosB: FPosition.A.b = v; break;
        default: FElectronics.Attenuation = v; break;
        }
        break;
    case spm_Delay:
        if (!InspGetNumber(E.NEd_Delay, v, aErrorStr)) break;
        // The unit comes from the record, so it must have been filled from a system first. An
        // entry of 25 milliseconds is stored as 0.025.
        if (FElectronics.DelaySpecType == dsp_Time)
            FElectronics.DelayTime = v * 0.001;
        else
            FElectronics.DelayDistance = v;
        SyncElectronicsDelay(FElectronics);
        break;
    case spm_Mute:
        FElectronics.Mute = E.Check_Mute.State == Qt::Checked;
        // The user has made a definite choice, so the box no longer offers the grayed state and no
        // longer counts as differing.
        E.Check_Mute.AllowGrayed = false;
        break;
    case spm_XOver:
        FElectronics.IsActiveXOver = E.Check_ActiveXover.State == Qt::Checked;
        E.Check_ActiveXover.AllowGrayed = false;
        break;
    case spm_GroupID:
        FGroupID = aZones.GroupIDOfComboIndex(E.Combo_Group.Items.Get_ItemIndex(), E.GroupStrs);
        break;
    default: break;
    }
    return aErrorStr.isEmpty();
}

// Takes over a single parameter. Position and electronics are read from the system, changed in one
// field and written back whole, so that systems differing elsewhere keep their own values.
void TKPInspectorSpeaker::Apply_ToSystem(TKPInspParamTypes aParam, TKPSystemBase& aSystem)
{
    TKPPosRec pos = aSystem.Get_Position();
    TKPElectronicsRec elec = aSystem.Get_Electronics();
    switch (aParam) {
    case spm_NameStr: aSystem.Set_NameStr(FNameStr.trimmed()); return;
    case spm_InfoStr: aSystem.Set_InfoStr(FInfoStr.trimmed()); return;
    case spm_Color: aSystem.Set_Color(FColor); return;
    case spm_PosX: pos.P.x = FPosition.P.x; break;
    case spm_PosY: pos.P.y = FPosition.P.y; break;
    case spm_PosZ: pos.P.z = FPosition.P.z; break;
    case spm_PosA: pos.A.a = FPosition.A.a; break;
    case spm_PosB: pos.A.b = FPosition.A.b; break;
    case spm_ElecAtt: elec.Attenuation = FElectronics.Attenuation; break;
    case spm_Delay:
        SyncElectronicsDelay(FElectronics);
        // The system's own kind of delay decides which form is taken, not the record's. Both forms
        // in FElectronics must therefore agree, which the call just before ensures.
        if (elec.DelaySpecType == dsp_Time)
            elec.DelayTime = FElectronics.DelayTime;
        else
            elec.DelayDistance = FElectronics.DelayDistance;
        // the other form of the delay follows, so that no stale value is kept
        SyncElectronicsDelay(elec);
        break;
    case spm_Mute: elec.Mute = FElectronics.Mute; break;
    case spm_XOver: elec.IsActiveXOver = FElectronics.IsActiveXOver; break;
    case spm_GroupID:
        if (FGroupID != 0) {
            const TELIDObj id(FGroupID, 0);
            aSystem.Set_GroupID(&id, false);
        } else {
            aSystem.Set_GroupID(nullptr, false);
        }
        return;
    default: return;
    }
    // Relies on the enum keeping the five position parameters together, from spm_PosX to spm_PosB.
    // The other parameters that get this far all belong to the electronics.
    if (aParam >= spm_PosX && aParam <= spm_PosB)
        aSystem.Set_Position(pos);
    else
        aSystem.Set_Electronics(elec);
}

// ================================================================ editor routines

void Set_InspectorAmbiguous(TKPInspParamSet D, TKPInspectorEditors& E)
{
    // Only sets marks and must run before the values are shown, because showing reads them.
    // Ambiguous is switched on here but never off, so the editors have to be reset first.
    E.Label_Prototype.Marked = D.Contains(spm_Prototype);
    E.Combo_Color.Marked = D.Contains(spm_Color);
    E.Combo_Group.Marked = D.Contains(spm_GroupID);
    E.Check_Mute.Marked = D.Contains(spm_Mute);
    E.Check_ActiveXover.Marked = D.Contains(spm_XOver);
    for (TKPInspParamTypes p : InspEditParams)
        if (D.Contains(p)) E.EditOf(p)->Ambiguous = true;
}

// Judges by what the editors show, not by the marks, so it gives a useful answer only after the
// values have been shown.
bool Has_InspectorAmbiguous(const TKPInspectorEditors& E)
{
    if (E.Ed_Name.Ambiguous || E.Ed_Info.Ambiguous) return true;
    if (InspectorColorOf(E.Combo_Color) == clNone) return true;
    for (const TKPInspEdit* e : {&E.NEd_x, &E.NEd_y, &E.NEd_z, &E.NEd_a, &E.NEd_b, &E.NEd_Att, &E.NEd_Delay})
        if (e->Ambiguous) return true;
    return E.Check_Mute.AllowGrayed || E.Check_ActiveXover.AllowGrayed || E.Combo_Group.Items.Get_ItemIndex() < 0;
}

bool Is_InspectorParamAmbiguous(TKPInspParamTypes aParam, const TKPInspectorEditors& E)
{
    if (const TKPInspEdit* e = E.EditOf(aParam)) return e->Ambiguous;
    switch (aParam) {
    case spm_Color: return InspectorColorOf(E.Combo_Color) == clNone;
    case spm_GroupID: return E.Combo_Group.Items.Get_ItemIndex() < 0;
    // Looks at the state, not at AllowGrayed: once the user has ticked a grayed box its state is
    // definite and may be applied, though AllowGrayed is still set until the value is read.
    case spm_Mute: return E.Check_Mute.State == Qt::PartiallyChecked;
    case spm_XOver: return E.Check_ActiveXover.State == Qt::PartiallyChecked;
    default: return true; // no editor: nothing to apply
    }
}

// Empties texts, choices and marks. Limits and Enabled flags are left alone, so each showing
// sequence has to set them afterwards.
void Reset_InspectorEditors(TKPInspectorEditors& E)
{
    E.Label_Prototype.Text.clear();
    E.Label_Prototype.Marked = false;
    E.Label_Units1.Text.clear();
    E.NEd_Delay.UnitText.clear();
    for (TKPInspParamTypes p : InspEditParams) {
        TKPInspEdit* e = E.EditOf(p);
        e->Text.clear();
        e->Ambiguous = false;
    }
    E.Combo_Group.Items.Clear();
    // Cleared along with the picker, because the picker's indexes point into these strings.
    E.GroupStrs.Clear();
    E.Combo_Group.Marked = false;
    E.Combo_Color.Items.Set_ItemIndex(-1);
    E.Combo_Color.Marked = false;
    for (TKPInspCheck* c : {&E.Check_Mute, &E.Check_ActiveXover}) {
        c->State = Qt::Unchecked;
        c->AllowGrayed = false;
        c->Marked = false;
    }
}

void Enable_InspectorEditors(bool aFlag, TKPInspectorEditors& E)
{
    E.Label_Prototype.Enabled = aFlag;
    E.Label_Units1.Enabled = aFlag;
    for (TKPInspParamTypes p : InspEditParams) E.EditOf(p)->Enabled = aFlag;
    E.Combo_Group.Enabled = aFlag;
    E.Combo_Color.Enabled = aFlag;
    E.Check_Mute.Enabled = aFlag;
    E.Check_ActiveXover.Enabled = aFlag;
    E.Button_Edit_Speaker_Enabled = aFlag;
}

// ================================================================ the sequences of the panel

void Inspector_ShowSystem(const TKPSystemBase& aSystem, const TKPGroupSpeakersList& aZones, TKPInspectorEditors& E)
{
    // The order matters: reset, enable, set up, show. Enabling after the setup would reopen
    // editors that this system does not allow.
    Reset_InspectorEditors(E);
    E.Label_Msg.clear();
    Enable_InspectorEditors(true, E);
    TKPInspectorSpeaker R;
    R.Assign_FromSystem(aSystem);
    R.Setup_Editors(E);
    R.Show_Values(aZones, E);
}

void Inspector_ShowSelection(const TList& aSelSystems, const TKPGroupSpeakersList& aZones, TKPInspectorEditors& E)
{
    Reset_InspectorEditors(E);
    E.Label_Msg.clear();
    if (aSelSystems.Count() == 0) {
        Enable_InspectorEditors(false, E);
        return;
    }
    Enable_InspectorEditors(true, E);
    TKPInspectorSpeaker R;
    // The first system supplies the limits and units, and it is the one the others are compared
    // with.
    R.Assign_FromSystem(*InspSystemAt(aSelSystems, 0));
    if (aSelSystems.Count() == 1) {
        R.Setup_Editors(E);
        R.Show_Values(aZones, E);
        return;
    }
    TKPInspParamSet D;
    // Comparing with the first system is enough: if the others all equal it, they equal each
    // other. With x values of 1, 1 and 2, the second comparison puts spm_PosX into the set.
    for (int32_t i = 1; i < aSelSystems.Count(); ++i) {
        TKPInspectorSpeaker O;
        O.Assign_FromSystem(*InspSystemAt(aSelSystems, i));
        R.Add_DiffSet(O, D);
    }
    // Must be known before Setup_Editors, which closes the delay edit by it, and before the values
    // are shown, where it keeps that edit blank.
    R.FDelaySpecDiff = D.Contains(spm_DelaySpec);
    R.Setup_Editors(E);
    E.Button_Edit_Speaker_Enabled = false;   // the editor opens for one system only
    Set_InspectorAmbiguous(D, E);
    R.Show_ValuesAmbiguous(aZones, E);
    // Several systems with the same values give no message, as no editor is then blank or grayed.
    if (Has_InspectorAmbiguous(E)) E.Label_Msg = ResStr(AppStr::SInspMultiSel);
}

void Inspector_UpdateGroups(const TKPGroupSpeakersList& aZones, TKPInspectorEditors& E)
{
    const bool keep = !E.Combo_Group.Marked && E.Combo_Group.Items.Get_ItemIndex() >= 0;
    // Read before refilling: the index belongs to the old strings, and zones added or removed may
    // shift it. The ID survives the change and finds its entry again.
    const int64_t id = keep ? aZones.GroupIDOfComboIndex(E.Combo_Group.Items.Get_ItemIndex(), E.GroupStrs) : 0;
    InspFillGroups(aZones, id, keep, E);
    // the blank entry stays chosen when it was
    if (keep && id == 0) E.Combo_Group.Items.Set_ItemIndex(0);
}

TKPInspApplyResults Inspector_ApplyParam(TKPMain& aMain, TKPInspParamTypes aParam, TKPInspectorEditors& E,
                                         QString& aErrorStr)
{
    aErrorStr.clear();
    // An editor still standing for differing values is not applied, so leaving it untouched cannot
    // level the selected systems.
    if (Is_InspectorParamAmbiguous(aParam, E)) return iar_Nothing;
    TList sel;
    aMain.Get_SelSystems(&sel, false);
    if (sel.Count() == 0) return iar_Nothing;
    const TKPGroupSpeakersList& zones = aMain.Get_SpeakerGroups();
    if (!SystemChangeAllowed()) {
        // the map threads read the systems: the editors go back to what the systems hold
        aErrorStr = ResStr(AppStr::SInspMapRunning);
        Inspector_ShowSelection(sel, zones, E);
        return iar_Refused;
    }

    TKPInspectorSpeaker R;
    // The other fields are needed too: for a delay, the first system's kind tells whether the
    // entry is a time or a distance.
    R.Assign_FromSystem(*InspSystemAt(sel, 0));
    // An invalid entry ends here, before the contours or a system have been changed.
    if (!R.Read_InspectorParam(aParam, zones, E, aErrorStr)) return iar_Invalid;

    aMain.Contours_ResetValues();
    for (int32_t i = 0; i < sel.Count(); ++i) {
        TKPSystemBase& sys = *InspSystemAt(sel, i);
        R.Apply_ToSystem(aParam, sys);
        // The new value must be worked into the system before its coverage is calculated from it.
        sys.Setup(false);
        sys.Set_IsSelected(true);
        aMain.CalcCoverage(sys);
    }
    aMain.EquipmentList_Update();
    if (TKPWindowServices* w = aMain.Get_WindowServices()) {
        // One system is named by its address, several by 0, which makes the receiver refresh all
        // rows. As the message is posted, the receiver verifies the address again when it arrives.
        w->PostToMainWindow(KPMsg_InspectorApplied, 0,
                            sel.Count() == 1 ? reinterpret_cast<intptr_t>(InspSystemAt(sel, 0)) : 0);
        w->PostToMainWindow(DrawGLMsg_ViewChanged, 0, 1);
    }

    // the edited editor shows the value as it is stored now, for all selected systems
    R.Show_EditValue(aParam, E);
    // The selected systems now share this value, so its mark goes. The edits need no case: an
    // ambiguous one would have returned at the start.
    switch (aParam) {
    case spm_Color: E.Combo_Color.Marked = false; break;
    case spm_GroupID: E.Combo_Group.Marked = false; break;
    case spm_Mute: E.Check_Mute.Marked = false; break;
    case spm_XOver: E.Check_ActiveXover.Marked = false; break;
    default: break;
    }
    return iar_Applied;
}
