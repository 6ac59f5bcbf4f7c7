// The property inspector without a window, on systems of the shipped
// catalogue: what a selection shows (shared values, ambiguous editors, the
// delay edit by whether the delay is given as time or distance, and by
// unit), what a typed value does to every selected system, and the entries
// it refuses.

#include "AppTestUtils.h"
#include "GlobalGuard.h"
#include "SpeakerTestUtils.h"
#include "WaitUntil.h"

#include "App_ResStr.h"
#include "KP_Common.h"
#include "KP_DrawGL.h"
#include "KP_Groups.h"
#include "KP_InspectorSpeaker.h"
#include "KP_Prototype_Base.h"
#include "KP_System_Base.h"
#include "KP_Venue.h"
#include "Platform/Thread.h"
#include "W_Physics.h"
#include "W_Strings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the inspector through its plain editor record E. Show fills E from the selected systems,
// Type changes one editor and applies it to the document, and the tests then compare E, the
// systems and the posts recorded by Services.
class KP_Inspector : public ::testing::Test
{
protected:
    void SetUp() override { Doc = NewTestDocument(&Services); }

    // Returns nullptr when the system could not be added. Most tests use the result without
    // checking and so rely on the product being in the catalogue. A new system is selected unless
    // aSelect is false, so several calls build up a multiple selection.
    TKPSystemBase* Add(const char* aProduct, const char* aName, const T3Vector& aAt, bool aSelect = true)
    {
        TKPSystemBase* sys = SpeakerTestAdd(*Doc, aProduct, aName, aAt);
        if (sys != nullptr) sys->Set_IsSelected(aSelect);
        return sys;
    }
    // Reads the whole electronics record and writes it back with three fields changed, so
    // attenuation, mute and the rest keep their values. The time is in seconds, the distance in
    // the length unit currently set.
    static void SetDelay(TKPSystemBase& aSys, TKPDelaySpecTypes aType, double aTime, double aDistance)
    {
        TKPElectronicsRec e = aSys.Get_Electronics();
        e.DelaySpecType = aType;
        e.DelayTime = aTime;
        e.DelayDistance = aDistance;
        aSys.Set_Electronics(e);
    }
    // E is not linked to the document: after a change made directly on a system or on the
    // selection it shows the old state until this is called again.
    void Show()
    {
        TList sel;
        Doc->Get_SelSystems(&sel, false);
        Inspector_ShowSelection(sel, Doc->Get_SpeakerGroups(), E);
    }
    /// Types into an edit as the user does (the yellow state goes) and applies it.
    TKPInspApplyResults Type(TKPInspParamTypes aParam, const char* aText)
    {
        // The ambiguous mark has to be cleared along with the new text. An editor that is still
        // marked is passed over with iar_Nothing, and a test of typed values for several systems
        // would apply nothing.
        TKPInspEdit* e = E.EditOf(aParam);
        e->Text = QString::fromUtf8(aText);
        e->Ambiguous = false;
        return Inspector_ApplyParam(*Doc, aParam, E, Error);
    }

    // Puts the global unit back after each test, because the test of the unit systems ends with
    // feet set and later tests count on the former unit.
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
    // Declared before Doc and so destroyed after it, since the document holds a pointer to these
    // services.
    TTestWindowServices Services;
    std::unique_ptr<TKPMain> Doc;
    TKPInspectorEditors E;
    QString Error;
};

} // namespace

// ---------------------------------------------------------------- what a selection shows

TEST_F(KP_Inspector, OneSystemShowsItsValuesAndItsProductsLimits)
{
    // The blanks around the name are there to be trimmed: the editor is expected to show "Front
    // fill".
    TKPSystemBase* sys = Add("P12", "  Front fill ", {1.5, -2, 3.25});
    // 0.0125 s is shown as 12.5, because the edit for a delay given as time works in milliseconds.
    SetDelay(*sys, dsp_Time, 0.0125, 0);
    Show();

    EXPECT_EQ(E.Label_Prototype.Text, sys->Get_Prototype_Base()->Get_NameStr());
    EXPECT_EQ(E.Ed_Name.Text, QStringLiteral("Front fill"));
    EXPECT_EQ(E.NEd_x.Text, QStringLiteral("1.5"));
    EXPECT_EQ(E.NEd_z.Text, QStringLiteral("3.25"));
    EXPECT_EQ(E.NEd_Delay.Text, QStringLiteral("12.5"));
    EXPECT_EQ(E.NEd_Delay.Caption, QStringLiteral("Delay as time"));
    EXPECT_EQ(E.NEd_Delay.UnitText, QStringLiteral("ms"));
    const TElectronicSettingsRec elec = sys->Get_Prototype_Base()->Get_ElecSettings();
    EXPECT_EQ(E.NEd_Att.Prop.MM.min, elec.Attenuation.min);
    // The product's limit is kept in seconds and the edit's range in milliseconds, hence the
    // factor of 1000. The attenuation above needs no conversion.
    EXPECT_EQ(E.NEd_Delay.Prop.MM.max, elec.DelayTime.max * 1000);
    EXPECT_TRUE(E.Check_ActiveXover.Enabled) << "the product offers active and passive";
    EXPECT_TRUE(E.Button_Edit_Speaker_Enabled);
    EXPECT_TRUE(E.Label_Msg.isEmpty());
}

TEST_F(KP_Inspector, SeveralSystemsShareWhatIsEqualAndMarkTheRest)
{
    // Both systems agree in product, position and colour and differ in name and mute, so each
    // editor below has a clear reason to show a value or to be marked.
    TKPSystemBase* a = Add("P12", "Left", {2, 1, 4});
    TKPSystemBase* b = Add("P12", "Right", {2, 1, 4});
    a->Set_Color(0x0000FF);
    b->Set_Color(0x0000FF);
    TKPElectronicsRec e = b->Get_Electronics();
    e.Mute = true;
    b->Set_Electronics(e);
    Show();

    EXPECT_TRUE(E.Ed_Name.Ambiguous);
    EXPECT_TRUE(E.Ed_Name.Text.isEmpty());
    EXPECT_FALSE(E.NEd_x.Ambiguous);
    EXPECT_EQ(E.NEd_x.Text, QStringLiteral("2"));
    EXPECT_EQ(E.NEd_z.Text, QStringLiteral("4"));
    EXPECT_EQ(InspectorColorOf(E.Combo_Color), 0x0000FFu);
    // One system is muted and the other is not, which gives the grey state. AllowGrayed is set
    // only for such a mixed box; the box for the active crossover, where both agree, stays a plain
    // two-state box.
    EXPECT_EQ(E.Check_Mute.State, Qt::PartiallyChecked);
    EXPECT_TRUE(E.Check_Mute.AllowGrayed);
    EXPECT_EQ(E.Check_ActiveXover.State, Qt::Unchecked);
    EXPECT_FALSE(E.Check_ActiveXover.AllowGrayed);
    EXPECT_EQ(E.Label_Prototype.Text, a->Get_Prototype_Base()->Get_NameStr());
    EXPECT_FALSE(E.Button_Edit_Speaker_Enabled) << "the editor opens for one system only";
    EXPECT_EQ(E.Label_Msg, QString::fromUtf8("Multiple selection. Yellow fields indicate an ambiguous state. \r\n"
                                             "Values entered here will be assigned to all parameters."));
}

TEST_F(KP_Inspector, DifferentProductsColoursAndZonesShowNoValue)
{
    TKPGroupSpeakers* zone = Doc->Get_SpeakerGroups().AddNew(grp_Speakers);
    TKPSystemBase* a = Add("P12", "A", {1, 1, 1});
    Add("Sim_PPoint", "B", {3, 1, 1});
    const TELIDObj id(zone->Get_ID(), 0);
    // Only the first system is put into the zone. The second belongs to none, which counts as a
    // difference too.
    a->Set_GroupID(&id, false);
    a->Set_Color(0x00FF00);
    Show();

    EXPECT_EQ(E.Label_Prototype.Text, QStringLiteral("(different)"));
    EXPECT_EQ(InspectorColorOf(E.Combo_Color), clNone);
    // An index of -1 means that no entry is chosen. It must not be 0, because entry 0 is the blank
    // one and stands for "no zone", which would be a value.
    EXPECT_EQ(E.Combo_Group.Items.Get_ItemIndex(), -1);
    EXPECT_EQ(E.Combo_Group.Items.Count(), 2) << "the blank entry and the zone stay to choose from";
    EXPECT_TRUE(Is_InspectorParamAmbiguous(spm_Color, E));
    EXPECT_TRUE(Is_InspectorParamAmbiguous(spm_GroupID, E));
}

TEST_F(KP_Inspector, MixedDelaySpecificationsDisableTheDelayEdit)
{
    // One delay is given as a time and the other as a distance, so there is no common unit in
    // which a typed number could be read. The edit is therefore disabled and emptied, while the
    // other edits stay usable.
    SetDelay(*Add("P12", "A", {1, 1, 1}), dsp_Time, 0.01, 0);
    SetDelay(*Add("P12", "B", {3, 1, 1}), dsp_Distance, 0, 2);
    Show();
    EXPECT_FALSE(E.NEd_Delay.Enabled);
    EXPECT_EQ(E.NEd_Delay.Caption, QStringLiteral("Delay"));
    EXPECT_TRUE(E.NEd_Delay.UnitText.isEmpty());
    EXPECT_TRUE(E.NEd_Delay.Text.isEmpty());
    EXPECT_TRUE(E.NEd_x.Enabled);
}

TEST_F(KP_Inspector, NoSelectionDisablesAndEmptiesTheInspector)
{
    Add("P12", "A", {1, 1, 1});
    // Fills the editors first, so that the empty texts further down prove they were cleared and
    // not merely never filled.
    Show();
    // Added without being selected: a system in the project alone must not bring the inspector to
    // life.
    Add("P12", "B", {3, 1, 1}, false);
    Doc->UnSelectAll();
    Show();
    EXPECT_FALSE(E.NEd_x.Enabled);
    EXPECT_FALSE(E.Check_Mute.Enabled);
    EXPECT_FALSE(E.Button_Edit_Speaker_Enabled);
    EXPECT_TRUE(E.NEd_x.Text.isEmpty());
    EXPECT_TRUE(E.Label_Prototype.Text.isEmpty());
    // The empty position text would be an invalid entry with a selection. With nothing selected
    // the answer has to be iar_Nothing instead.
    EXPECT_EQ(Inspector_ApplyParam(*Doc, spm_PosX, E, Error), iar_Nothing);
}

TEST_F(KP_Inspector, AFixedVerticalAngleCannotBeEdited)
{
    TKPSystemBase* sys = Add("QRT_ClusterSubs_Flown", "Subs", {0, 0, 6});
    ASSERT_NE(sys, nullptr);
    // The precondition of the test: if the product had no fixed vertical angle, the disabled edit
    // below would mean nothing. The horizontal angle in NEd_b stays free.
    ASSERT_TRUE(sys->Get_FixedVerticalAngle());
    Show();
    EXPECT_FALSE(E.NEd_a.Enabled);
    EXPECT_TRUE(E.NEd_b.Enabled);
}

TEST_F(KP_Inspector, LengthsFollowTheUnitSystem)
{
    struct Case
    {
        const char* name;
        TKPUnitTypes unit;
        const char* units;
        const char* delayUnit;
    };
    const Case cases[] = {{"metres", kpu_Meter, "Units: Meter", "Meter"}, {"feet", kpu_Feet, "Units: Feet", "Feet"}};
    TKPSystemBase* sys = Add("P12", "A", {1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the delay is set, since the 10 is understood in the unit that is
        // current at that time.
        UnitType = c.unit;
        // One system serves both cases. The first case leaves it with a distance of 20, so the 10
        // must be set anew for the second.
        SetDelay(*sys, dsp_Distance, 0, 10);
        Show();
        EXPECT_EQ(E.Label_Units1.Text, QString::fromUtf8(c.units));
        EXPECT_EQ(E.NEd_Delay.Caption, QStringLiteral("Delay as Distance"));
        EXPECT_EQ(E.NEd_Delay.UnitText, QString::fromUtf8(c.delayUnit));
        EXPECT_EQ(E.NEd_Delay.Text, QStringLiteral("10"));
        const double maxTime = sys->Get_Prototype_Base()->Get_ElecSettings().DelayTime.max;
        // The product limits the delay as a time. Multiplied by c_Medium this becomes a length in
        // SI units, which is then converted to the unit of the edit.
        EXPECT_DOUBLE_EQ(E.NEd_Delay.Prop.MM.max, LengthFromSI(maxTime * c_Medium));

        ASSERT_EQ(Type(spm_Delay, "20"), iar_Applied);
        EXPECT_DOUBLE_EQ(sys->GetDelayDistance(), 20);
        // The typed distance is stored in the unit shown, while the time needs SI units. With feet
        // set, 20 feet are first turned into about 6.1 m and then divided by c_Medium.
        EXPECT_DOUBLE_EQ(sys->GetDelayTime(), LengthToSI(20) / c_Medium) << "the time follows the distance";
    }
}

// ---------------------------------------------------------------- what a typed value does

TEST_F(KP_Inspector, AnEntryGoesIntoEverySelectedSystemAndNothingElseChanges)
{
    // One typed entry with the check to run on every system afterwards. The check gets the
    // system's index, from which it works out the values that must have stayed.
    struct Case
    {
        const char* name;
        TKPInspParamTypes param;
        const char* text;
        std::function<void(const TKPSystemBase&, int)> check;
    };
    // The systems stand at (i, 2i, 1 + i), so each has its own y and z. For i = 2 that is (2, 4,
    // 3), and after x is set to 7.5 it must be (7.5, 4, 3): a whole position copied from one
    // system to the others would be noticed.
    const Case cases[] = {
        {"x, heights kept", spm_PosX, "7.5",
         [](const TKPSystemBase& s, int i) {
             EXPECT_DOUBLE_EQ(s.Get_Position().P.x, 7.5);
             EXPECT_DOUBLE_EQ(s.Get_Position().P.z, 1.0 + i);
             EXPECT_DOUBLE_EQ(s.Get_Position().P.y, 2.0 * i);
         }},
        {"horizontal angle", spm_PosB, "-30",
         [](const TKPSystemBase& s, int i) {
             EXPECT_DOUBLE_EQ(s.Get_Position().A.b, -30);
             EXPECT_DOUBLE_EQ(s.Get_Position().P.z, 1.0 + i);
         }},
        {"attenuation", spm_ElecAtt, "-6",
         [](const TKPSystemBase& s, int) { EXPECT_DOUBLE_EQ(s.GetAttenuation(), -6); }},
        {"delay in ms", spm_Delay, "5",
         [](const TKPSystemBase& s, int) {
             // 5 ms are stored as 0.005 s, and the distance has to follow the new time.
             EXPECT_DOUBLE_EQ(s.GetDelayTime(), 0.005);
             EXPECT_DOUBLE_EQ(s.GetDelayDistance(), DelayTimeDistance(0, 0.005));
         }},
        {"name, trimmed", spm_NameStr, "  Delay ring ",
         [](const TKPSystemBase& s, int) { EXPECT_EQ(s.Get_NameStr(), QStringLiteral("Delay ring")); }},
        {"info", spm_InfoStr, "balcony",
         [](const TKPSystemBase& s, int i) {
             EXPECT_EQ(s.Get_InfoStr(), QStringLiteral("balcony"));
             EXPECT_EQ(s.Get_NameStr(), QStringLiteral("S%1").arg(i));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the document for each case, so that the indexes 0 to 2 used below belong to the
        // three systems added here.
        Doc->NewProject();
        for (int i = 0; i < 3; ++i) {
            // The bytes need a variable of their own, because the pointer handed to Add is valid
            // only as long as they live.
            const QByteArray name = QStringLiteral("S%1").arg(i).toUtf8();
            Add("P12", name.constData(), {1.0 * i, 2.0 * i, 1.0 + i});
        }
        Show();
        // Adding systems may have posted messages as well. Only those caused by the entry are to
        // be counted.
        Services.Posts.clear();
        ASSERT_EQ(Type(c.param, c.text), iar_Applied) << Error.toStdString();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Doc->Get_System(i)->Get_IsSelected());
            c.check(*Doc->Get_System(i), i);
        }
        // Two posts in all for three systems: the entry is reported once and not once per system.
        // The first carries 0 because no single system can be named.
        ASSERT_EQ(Services.Posts.size(), 2u);
        EXPECT_EQ(Services.Posts[0], std::make_tuple(KPMsg_InspectorApplied, uintptr_t(0), intptr_t(0)));
        EXPECT_EQ(Services.Posts[1], std::make_tuple(DrawGLMsg_ViewChanged, uintptr_t(0), intptr_t(1)));
    }
}

TEST_F(KP_Inspector, TheDelayEditShowsTheStoredValueAgain)
{
    TKPSystemBase* sys = Add("P12", "A", {1, 1, 1});
    Show();
    ASSERT_EQ(Type(spm_Delay, "5"), iar_Applied);
    EXPECT_DOUBLE_EQ(sys->GetDelayTime(), 0.005);
    EXPECT_EQ(E.NEd_Delay.Text, QStringLiteral("5"));
    Show();
    // The second Show builds the text from the stored 0.005 s and has to arrive at the same "5"
    // that was typed.
    EXPECT_EQ(E.NEd_Delay.Text, QStringLiteral("5"));
    ASSERT_EQ(Services.Posts.size(), 2u);
    // With one system changed, lParam carries that system, unlike the 0 sent for a multiple
    // selection.
    EXPECT_EQ(std::get<2>(Services.Posts[0]), reinterpret_cast<intptr_t>(sys)) << "the one changed system";
}

TEST_F(KP_Inspector, ChoicesAndCheckBoxesGoIntoEverySelectedSystem)
{
    TKPGroupSpeakersList& zones = Doc->Get_SpeakerGroups();
    TKPGroupSpeakers* z1 = zones.AddNew(grp_Speakers);
    TKPGroupSpeakers* z2 = zones.AddNew(grp_Speakers);
    TKPSystemBase* a = Add("P12", "A", {1, 1, 1});
    TKPSystemBase* b = Add("P12", "B", {3, 1, 1});
    const TELIDObj id1(z1->Get_ID(), 0);
    // The two systems start out differently, one in the first zone and muted, the other in no zone
    // and audible, so the shared result below cannot have been there before.
    a->Set_GroupID(&id1, false);
    TKPElectronicsRec e = a->Get_Electronics();
    e.Mute = true;
    a->Set_Electronics(e);
    Show();
    ASSERT_EQ(E.Check_Mute.State, Qt::PartiallyChecked);

    // a click takes the grey box to a state, which every system takes
    E.Check_Mute.State = Qt::Unchecked;
    ASSERT_EQ(Inspector_ApplyParam(*Doc, spm_Mute, E, Error), iar_Applied);
    EXPECT_FALSE(a->Get_IsSystemMute());
    EXPECT_FALSE(b->Get_IsSystemMute());
    // After the entry both systems agree, so the box loses its grey state again.
    EXPECT_FALSE(E.Check_Mute.AllowGrayed);

    // The index in the combo box is not the index in the zone list, as the blank entry comes
    // first. It is looked up by the zone's ID in the strings the inspector filled.
    E.Combo_Group.Items.Set_ItemIndex(zones.GroupComboIndexOf(z2->Get_ID(), E.GroupStrs));
    ASSERT_EQ(Inspector_ApplyParam(*Doc, spm_GroupID, E, Error), iar_Applied);
    for (const TKPSystemBase* s : {a, b}) {
        // Exactly one ID is expected: the new zone replaces the old one and is not added to it.
        // The count also has to hold before Get_GroupID is dereferenced.
        ASSERT_EQ(s->Get_NumGroupIDs(), 1);
        EXPECT_EQ(s->Get_GroupID()->ID, z2->Get_ID());
    }
    // Choosing the blank entry takes the systems out of their zone.
    E.Combo_Group.Items.Set_ItemIndex(0); // the blank entry
    ASSERT_EQ(Inspector_ApplyParam(*Doc, spm_GroupID, E, Error), iar_Applied);
    EXPECT_EQ(a->Get_NumGroupIDs(), 0);
    EXPECT_EQ(b->Get_NumGroupIDs(), 0);

    Select_InspectorColor(0x00FFFF, E.Combo_Color);
    ASSERT_EQ(Inspector_ApplyParam(*Doc, spm_Color, E, Error), iar_Applied);
    EXPECT_EQ(a->Get_Color(), 0x00FFFFu);
    EXPECT_EQ(b->Get_Color(), 0x00FFFFu);
}

// ---------------------------------------------------------------- what is refused

TEST_F(KP_Inspector, RefusedEntriesChangeNoSystem)
{
    struct Case
    {
        const char* name;
        TKPInspParamTypes param;
        const char* text;
        // With nullptr only the presence of some error text is checked, not its wording.
        const char* error;   ///< the start of the error text
    };
    // The name made of blanks is trimmed to nothing and then counts as missing. The attenuation of
    // -150 is a proper number but lies outside the product's range, so it tests the limit and not
    // the parsing.
    const Case cases[] = {
        {"empty name", spm_NameStr, "   ", "Missing name of speaker"},
        {"no number", spm_PosZ, "high", nullptr},
        {"attenuation beyond the product", spm_ElecAtt, "-150", nullptr},
        {"blank position", spm_PosX, "", nullptr},
    };
    TKPSystemBase* a = Add("P12", "A", {1, 2, 3});
    TKPSystemBase* b = Add("P12", "B", {4, 5, 6});
    // The bytes of the whole document serve as the reference, so a change in a system or value not
    // looked at below would show up too.
    const QByteArray before = SectionBytes(*Doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fills the editors anew, since the refused text of the previous case may still stand in
        // them.
        Show();
        Services.Posts.clear();
        // The two systems differ in name and position, but Type clears the ambiguous mark. The
        // entry is therefore judged by its text and answered with iar_Invalid, not passed over
        // with iar_Nothing.
        EXPECT_EQ(Type(c.param, c.text), iar_Invalid);
        EXPECT_FALSE(Error.isEmpty());
        if (c.error != nullptr) {
            EXPECT_EQ(Error, QString::fromUtf8(c.error));
        }
        EXPECT_EQ(SectionBytes(*Doc), before);
        EXPECT_TRUE(Services.Posts.empty());
    }
    EXPECT_EQ(a->Get_NameStr(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(b->Get_Position().P.z, 6);
}

TEST_F(KP_Inspector, AnAmbiguousEditorIsNeverApplied)
{
    Add("P12", "A", {1, 2, 3});
    Add("P12", "B", {4, 5, 6});
    Show();
    // The x values are 1 and 4, so the edit is marked without anything having been typed.
    ASSERT_TRUE(E.NEd_x.Ambiguous);
    const QByteArray before = SectionBytes(*Doc);
    EXPECT_EQ(Inspector_ApplyParam(*Doc, spm_PosX, E, Error), iar_Nothing);
    // Both systems have the same mute state, so the box holds a real value. Applying it writes
    // what is already there, which is why the bytes at the end still match.
    EXPECT_EQ(Inspector_ApplyParam(*Doc, spm_Mute, E, Error), iar_Applied) << "the shared mute state applies";
    E.Check_Mute.State = Qt::PartiallyChecked;
    // A grey box holds no value to assign, so it is skipped like a marked edit.
    EXPECT_EQ(Inspector_ApplyParam(*Doc, spm_Mute, E, Error), iar_Nothing);
    // The product name is only shown and cannot be set through the inspector.
    EXPECT_EQ(Inspector_ApplyParam(*Doc, spm_Prototype, E, Error), iar_Nothing);
    EXPECT_EQ(SectionBytes(*Doc), before);
}

TEST_F(KP_Inspector, NothingChangesWhileAMapIsCalculated)
{
    TKPSystemBase* a = Add("P12", "A", {1, 2, 3});
    TKPSystemBase* b = Add("P12", "B", {4, 5, 6});
    // Gives the map an area to be calculated on.
    Doc->Get_Venue().Add_NewVenueItem_Quad(nullptr, 1, true);
    Show();
    const QByteArray before = SectionBytes(*Doc);

    // a map on its own thread: it waits at its first report for this thread,
    // so the systems stay in its hands until the reports are taken here
    TKPContourParamRec param;
    InitContourParamRec(param);
    Doc->Execute_VenueContour_Start(param);
    ASSERT_TRUE(IsCalculating);
    EXPECT_EQ(Type(spm_PosZ, "9"), iar_Refused);
    EXPECT_EQ(Error, ResStr(AppStr::SInspMapRunning));
    // Type had cleared the mark, so seeing it again shows that the refusal filled the editors from
    // the systems, whose heights are 3 and 6.
    EXPECT_TRUE(E.NEd_z.Ambiguous) << "the editors show the systems again";
    E.Check_Mute.State = Qt::Checked;
    EXPECT_EQ(Inspector_ApplyParam(*Doc, spm_Mute, E, Error), iar_Refused);
    EXPECT_EQ(SectionBytes(*Doc), before);
    // The second function is run while waiting and takes the worker's reports. Without it the
    // worker would wait for this thread, this thread for the worker, and the flag would not fall.
    ASSERT_TRUE(WaitUntil([] { return !IsCalculating; }, [] { TThread::CheckSynchronize(10); }));
    // Takes whatever the worker left waiting before the flag fell.
    TThread::CheckSynchronize(0);
    EXPECT_DOUBLE_EQ(a->Get_Position().P.z, 3);
    EXPECT_FALSE(b->Get_IsSystemMute());
    // The map may post messages of its own, so the list need not be empty. It must only hold no
    // report of an applied entry.
    for (const auto& post : Services.Posts) EXPECT_NE(std::get<0>(post), KPMsg_InspectorApplied);

    // once it has ended, the entry goes in
    EXPECT_EQ(Type(spm_PosZ, "9"), iar_Applied);
    EXPECT_DOUBLE_EQ(a->Get_Position().P.z, 9);
    EXPECT_DOUBLE_EQ(b->Get_Position().P.z, 9);
}
