// The main window's private messages as the command object handles them:
// the verification answers, stale objects taken as nil, the open dialogs
// that apply by message, a prototype dropped on the 3D view, dropped files,
// and every changing message arriving while a map runs on its thread.

#include "ExeTestUtils.h"
#include "TestFiles.h"

#include "KP_Groups.h"
#include "KP_ItemMove.h"
#include "KP_Prototype_Base.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemWall.h"
#include "Platform/WinMessages.h"

#include <QTemporaryDir>

namespace {

class TTestPlaneDialog : public TKPVenuePlaneDialog
{
public:
    // The plane the dialog claims to edit. It is not owned, and a test may leave it pointing to a
    // plane that has been removed, to see that such a plane is not applied to.
    TKPVenueItemBase* Item = nullptr;
    int32_t Applied = 0;
    TKPVenueItemBase* SwitchedTo = nullptr;
    TKPVenueItemBase* Get_VenueItem() const override { return Item; }
    void Get_Param() override { ++Applied; }
    bool HasRangeFinder() const override { return false; }
    void Set_Param(TKPVenueItemBase& aItem, bool aIsNew, const TList&) override
    {
        // A switch is expected only for a plane just created through the dialog, so a call with
        // aIsNew false fails the test that caused it.
        EXPECT_TRUE(aIsNew);
        SwitchedTo = &aItem;
    }
};

class TTestScaleDialog : public TKPVenueScaleDialog
{
public:
    // Get_Param is const in the base class, so the counter has to be mutable to grow inside it.
    mutable int32_t Asked = 0;
    TKPDataScaleRec Get_Param() const override
    {
        ++Asked;
        TKPDataScaleRec r;
        // The record is initialised as a whole and then differs in one value, so a venue scale
        // factor of 2 shows that this record was taken over.
        InitDataScaleRec(r);
        r.ScaleFactor = 2;
        return r;
    }
};

class KP_ExeMessages : public TExeTestBase
{
protected:
    /// Handles the message; its result.
    intptr_t Send(uint32_t aMsg, uintptr_t aW, intptr_t aL, bool* aHandled = nullptr)
    {
        // The event goes straight into OnWndProc without being posted, so the message has been
        // dealt with and its result is set when Send returns. The result also holds its value when
        // the message was not handled, which is why aHandled is reported separately.
        TWinMessageEvent ev(aMsg, aW, aL);
        const bool handled = Exe->OnWndProc(ev);
        if (aHandled != nullptr) *aHandled = handled;
        return ev.Result();
    }
    static intptr_t L(const void* aObject) { return reinterpret_cast<intptr_t>(aObject); }
    /// A system that was in the project and is freed now.
    intptr_t StaleSystem()
    {
        TKPSystemBase* gone = Add("Sim_PPoint", {9, 9, 1});
        // The address is turned into a number while the system still exists. After the removal it
        // may be compared but not dereferenced. Tests add their own objects before they call this,
        // because a later allocation could get the same address and the number would then name a
        // live system.
        const intptr_t l = L(gone);
        Doc->Remove_System(gone, true);
        return l;
    }
};

} // namespace

TEST_F(KP_ExeMessages, VerificationsAnswerOneOnlyForTheProjectsOwnObjects)
{
    TKPSystemBase* sys = Add("Sim_PPoint", {0, 0, 1});
    TKPVenueItemBase* plane = AddFloor();
    TKPVenueItemGroup* group = Doc->Get_Venue().Add_NewVenueItem_Group();
    TKPGroupSpeakers* zone = Doc->Get_SpeakerGroups().AddNew(grp_Speakers);
    const intptr_t stale = StaleSystem();
    struct TCase
    {
        const char* Name;
        uint32_t Msg;
        intptr_t Object;
        intptr_t Answer;
    };
    // Each verification message is tried with an object of its own kind and with a live object of
    // another kind, so that merely being an object of the project is not enough for a 1. Freed and
    // nil references are tried for systems. A venue group counts as a venue item, just as a plane
    // does.
    for (const TCase& c : {TCase{"system", KPMsg_VerifySystem, L(sys), 1},
                           TCase{"freed system", KPMsg_VerifySystem, stale, 0},
                           TCase{"plane as system", KPMsg_VerifySystem, L(plane), 0},
                           TCase{"nil system", KPMsg_VerifySystem, 0, 0},
                           TCase{"zone", KPMsg_VerifyGroup, L(zone), 1},
                           TCase{"system as zone", KPMsg_VerifyGroup, L(sys), 0},
                           TCase{"plane", KPMsg_VerifyVenueItem, L(plane), 1},
                           TCase{"venue group", KPMsg_VerifyVenueItem, L(group), 1},
                           TCase{"system as plane", KPMsg_VerifyVenueItem, L(sys), 0}}) {
        // Starts as false so that the true can only come from the call. An answer of 0 still has
        // to be reported as handled: it is a "no", not a message passed on.
        bool handled = false;
        EXPECT_EQ(Send(c.Msg, 0, c.Object, &handled), c.Answer) << c.Name;
        EXPECT_TRUE(handled) << c.Name;
    }
    // the main window's own messages are left to it
    bool handled = true;
    // Here the flag starts as true, so the false has to come from OnWndProc. KPMsg_StoreView is a
    // message the command object posts itself, as the tests below show, yet receiving it is not
    // its business.
    Send(0x8001, 0, 0, &handled);
    EXPECT_FALSE(handled);
    Send(KPMsg_StoreView, 0, 1, &handled);
    EXPECT_FALSE(handled);
}

TEST_F(KP_ExeMessages, AStaleSystemFromThe3DViewIsTakenAsNil)
{
    TKPSystemBase* live = Add("Sim_PPoint", {0, 0, 1});
    const intptr_t stale = StaleSystem();
    // The reference is looked up among the project's systems and replaced by nil before the main
    // window's reaction is called, so the reaction gets nullptr rather than a dangling pointer.
    Send(KPMsg_GLDrawSpeakerChanged, pfc_Selection, stale);
    ASSERT_EQ(MainForm.ReactionSystems.size(), 1u);
    EXPECT_EQ(MainForm.ReactionSystems[0], nullptr);
    // A changed selection posts StoreView with 0 in lParam, while the changed rotation further
    // down posts it with 1.
    EXPECT_EQ(PostsOf(KPMsg_StoreView), (std::vector<std::pair<uintptr_t, intptr_t>>{{0, 0}}));
    // the selection message still carries the reference; the inspector reads the selection
    EXPECT_EQ(PostsOf(KPMsg_ShowSelection), (std::vector<std::pair<uintptr_t, intptr_t>>{{0, stale}}));
    EXPECT_EQ(Windows.Count("SpeakerPositions_Set_Selection"), 1);
    // The stale reference is sent on as the posted message would carry it. The inspector still has
    // to be refreshed once.
    Send(KPMsg_ShowSelection, 0, stale);
    EXPECT_EQ(MainForm.Count("Inspector_ShowSelection"), 1);

    // a move with a stale system: every system set up and every row rewritten
    Send(KPMsg_GLDrawSpeakerChanged, pfc_Position, stale);
    // Without a known system there is no single row to rewrite, so the call for all rows is
    // expected and the one for a single row is not.
    EXPECT_EQ(Windows.Count("SpeakerPositions_Update_Systems"), 1);
    EXPECT_EQ(Windows.Count("SpeakerPositions_Update_System"), 0);
    // With a live system the cheaper path is taken: one row is updated and the reaction gets the
    // system itself.
    Send(KPMsg_GLDrawSpeakerChanged, pfc_Rotation, L(live));
    EXPECT_EQ(Windows.Count("SpeakerPositions_Update_System"), 1);
    EXPECT_EQ(MainForm.ReactionSystems.back(), live);
    EXPECT_EQ(PostsOf(KPMsg_StoreView).back(), (std::pair<uintptr_t, intptr_t>{0, 1}));

    // the same from the speaker-positions window and for the refresh of rows
    Send(KPMsg_PosFormSpeakerChanged, pfc_Name, stale);
    EXPECT_EQ(MainForm.ReactionSystems.back(), nullptr);
    Send(KPMsg_SystemEdited, pfc_Edit, stale);
    // The counts run through the whole test. One of these two calls came from the stale position
    // change above, so the sends since then have added exactly one.
    EXPECT_EQ(Windows.Count("SpeakerPositions_Update_Systems"), 2);
    EXPECT_EQ(Windows.Count("SpeakerGroups_Set_Groups"), 1);
}

TEST_F(KP_ExeMessages, AnOpenMoveDialogMovesTheProjectsSystems)
{
    TKPSystemBase* a = Add("Sim_PPoint", {0, 0, 1});
    TKPSystemBase* b = Add("Sim_PPoint", {0, 3, 1});
    TList selected, all;
    selected.Add(a);
    selected.Add(b);
    Doc->Get_AllSystems(all);
    // Keeps the address of the mover beyond the block below, so that it can be sent once more
    // after the mover is destroyed.
    WPARAM closed = 0;
    {
        TKPSpeakerMove mover;
        // The mover takes its snapshot of the positions here, so the systems must already stand
        // where an undo should bring them back to.
        mover.Set_Param(a, selected, all);
        TKPSpeakerMoveInputs inputs;
        inputs.Offset = {1, 0, 0};
        mover.Set_Inputs(inputs);
        // The message carries the address of the TObject base, which need not equal the address of
        // the derived object. The static_cast therefore has to come before the conversion to a
        // number.
        closed = reinterpret_cast<WPARAM>(static_cast<TObject*>(&mover));
        // An lParam of 0 applies the move and 1 takes it back. With an offset of 1 in x, the
        // systems at (0, 0, 1) and (0, 3, 1) go to (1, 0, 1) and (1, 3, 1).
        Send(KPMsg_SpeakerMove, closed, 0);
        EXPECT_EQ(a->Get_Position().P, T3Vector(1, 0, 1));
        EXPECT_EQ(b->Get_Position().P, T3Vector(1, 3, 1));
        EXPECT_TRUE(a->Get_IsSelected() && b->Get_IsSelected());
        EXPECT_EQ(Windows.Count("SpeakerPositions_Update_System"), 2);
        EXPECT_TRUE(HasPost(KPMsg_StoreView, 0, 1));
        Send(KPMsg_SpeakerMove, closed, 1);   // undo position
        EXPECT_EQ(a->Get_Position().P, T3Vector(0, 0, 1));
        EXPECT_EQ(b->Get_Position().P, T3Vector(0, 3, 1));
    }
    // a dialog closed meanwhile does nothing: its mover is gone
    const auto posts = Windows.Posts.size();
    // The number now names a destroyed object, so it must be recognised as such without being
    // followed. Had the move run again, the first system would stand at x = 1 and new posts would
    // have been recorded.
    Send(KPMsg_SpeakerMove, closed, 0);
    EXPECT_EQ(Windows.Posts.size(), posts);
    EXPECT_EQ(a->Get_Position().P, T3Vector(0, 0, 1));
}

TEST_F(KP_ExeMessages, PlaneDialogsApplyOnlyToPlanesOfTheProject)
{
    TKPVenueItemBase* floor = AddFloor();
    TTestPlaneDialog dialog;
    dialog.Item = floor;
    Windows.LivePlaneDialog = &dialog;
    // The messages below carry the same number in wParam, which is how they name the dialog they
    // come from.
    Windows.LiveDialogHandle = 0x77;
    Send(KPMsg_VenuePlaneQuad, 0x77, 0);
    EXPECT_EQ(dialog.Applied, 1);
    EXPECT_EQ(Windows.Count("VenuePlanes_Update_VenueItems"), 1);

    // New in the polygon dialog: a polygon modelled on the floor, the dialog on it
    Send(KPMsg_VenuePlanePoly, 0x77, L(floor));
    ASSERT_EQ(Doc->Get_Venue().Get_VenueItems().Count(), 2);
    // The floor keeps index 0 and the new polygon is appended, so it is found at index 1.
    TKPVenueItemBase* added = Doc->Get_Venue().Get_VenueItems().Get(1);
    EXPECT_EQ(added->Get_VenueItemType(), vit_Polygon);
    EXPECT_EQ(dialog.SwitchedTo, added);
    EXPECT_EQ(Windows.Count("VenuePlanes_Add_VenueItem"), 1);

    // a plane gone meanwhile takes nothing
    TKPVenueItemBase* gone = Doc->Get_Venue().Add_NewVenueItem_Wall(nullptr, 0, true);
    Doc->Get_Venue().Remove_VenueItem(gone);
    dialog.Item = gone;
    // The message and the dialog are the same as in the first send, so only the plane held by the
    // dialog can be the reason that Applied stays at 1.
    Send(KPMsg_VenuePlaneQuad, 0x77, 0);
    EXPECT_EQ(dialog.Applied, 1);

    TTestScaleDialog scale;
    Windows.LiveScaleDialog = &scale;
    Send(KPMsg_VenueScale, 0x77, 0);
    EXPECT_EQ(scale.Asked, 1);
    EXPECT_EQ(Doc->Get_Venue().Get_DataScale().ScaleFactor, 2);
}

TEST_F(KP_ExeMessages, APrototypeDroppedOnThe3DViewStandsWhereItWasDropped)
{
    TKPPrototype* proto = Product("P12");
    // The height of 30 must not survive: x and y come from the drop, z from the initial position
    // the project gives this product. The expected place is therefore (7, -2, initial.P.z).
    proto->Set_DropPosition({7, -2, 30});
    TKPPosRec initial;
    // Asked before the drop, while the project still holds no system, which is the state the drop
    // starts from.
    Doc->Get_InitialPosition(*proto, initial);
    Send(KPMsg_PrototypeDropped, 1, L(proto));
    ASSERT_EQ(Doc->Get_NumSystems(), 1);
    TKPSystemBase* sys = Doc->Get_System(0);
    EXPECT_EQ(sys->Get_Position().P, T3Vector(7, -2, initial.P.z));
    EXPECT_TRUE(sys->Get_IsSelected());
    EXPECT_EQ(Windows.Count("Execute_SystemEditor"), 0);
    EXPECT_EQ(Windows.Count("SpeakerPositions_Add_System"), 1);
    EXPECT_TRUE(HasPost(KPMsg_StoreView, 0, 1));

    // anything else in the parameter is no prototype
    Send(KPMsg_PrototypeDropped, 1, L(sys));
    EXPECT_EQ(Doc->Get_NumSystems(), 1);
    // dropped on the positions grid it is added through its editor
    MainForm.SelPrototype = proto;
    // The wParam of 0 stands for the grid and 1 for the 3D view. The editor is called, but this
    // test leaves Windows.EditorAnswer untouched, and the number of systems stays at 1.
    Send(KPMsg_PrototypeDropped, 0, L(proto));
    EXPECT_EQ(Windows.Count("Execute_SystemEditor"), 1);
    EXPECT_EQ(Doc->Get_NumSystems(), 1);
}

TEST_F(KP_ExeMessages, OneDroppedProjectFileOpensTwoDoNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The files have to exist on disk, since a missing one is not counted. Their content is a
    // single letter, so the choice rests on name and existence alone.
    const QString a = WriteText(dir, QStringLiteral("a.orva3"), QStringLiteral("x"));
    const QString b = WriteText(dir, QStringLiteral("b.orva3"), QStringLiteral("x"));
    const QString text = WriteText(dir, QStringLiteral("notes.txt"), QStringLiteral("x"));
    Exe->Execute_DropFiles({a, b}, false);
    EXPECT_TRUE(MainForm.Opened.isEmpty());
    Exe->Execute_DropFiles({text}, false);
    Exe->Execute_DropFiles({dir.filePath(QStringLiteral("missing.orva3"))}, false);
    EXPECT_TRUE(MainForm.Opened.isEmpty());
    // a missing file does not count
    Exe->Execute_DropFiles({a, dir.filePath(QStringLiteral("missing.orva3"))}, false);
    EXPECT_EQ(MainForm.Opened, QStringList{a});
}

TEST_F(KP_ExeMessages, WhileAMapRunsEveryChangingMessageChangesNothing)
{
    TKPSystemBase* a = Add("Sim_PPoint", {0, -3, 2});
    TKPSystemBase* b = Add("Sim_PPoint", {0, 3, 2});
    TKPVenueItemBase* floor = AddFloor();
    TKPVenueItemBase* quad = Doc->Get_Venue().Add_NewVenueItem_Quad(nullptr, 0, true);
    quad->Set_AudienceType(kpa_NoAudience);
    // A system and a plane are selected so that the delete messages and the selection's edits
    // would have something to act on if they got through.
    a->Set_IsSelected(true);
    quad->Set_IsSelected(true);
    MainForm.SelPrototype = Product("P12");
    Product("P12")->Set_DropPosition({3, 3, 0});
    // An editor opened by mistake would be accepted at once, so its change would show up in the
    // fingerprint instead of being cancelled unnoticed.
    Windows.EditorAnswer = true;
    TList selected, all, planes, allPlanes;
    selected.Add(a);
    selected.Add(b);
    Doc->Get_AllSystems(all);
    planes.Add(floor);
    Doc->Get_Venue().Get_AllVenueItems(allPlanes);
    TKPSpeakerMove move;
    move.Set_Param(a, selected, all);
    TKPSpeakerMoveInputs moveBy;
    moveBy.Offset = {1, 0, 0};
    // Both movers are alive and hold a real offset of 1. A refusal can therefore not be explained
    // by a stale mover or by a move that goes nowhere.
    move.Set_Inputs(moveBy);
    TKPVenuePlaneMove moveVenue;
    moveVenue.Set_Param(floor, planes, allPlanes);
    TKPVenuePlaneMoveInputs moveVenueBy;
    moveVenueBy.Offset = {1, 0, 0};
    moveVenue.Set_Inputs(moveVenueBy);
    const WPARAM moveW = reinterpret_cast<WPARAM>(static_cast<TObject*>(&move));
    const WPARAM moveVenueW = reinterpret_cast<WPARAM>(static_cast<TObject*>(&moveVenue));
    TTestPlaneDialog plane;
    plane.Item = quad;
    TTestScaleDialog scale;
    Windows.LivePlaneDialog = &plane;
    Windows.LiveScaleDialog = &scale;
    Windows.LiveDialogHandle = 0x55;
    NumSubThreads = 2;

    StartMap();
    // Taken after the start, so that whatever starting the map itself does to the state is part of
    // the reference.
    const QByteArray before = Fingerprint();
    struct TMsg
    {
        uint32_t Msg;
        uintptr_t W;
        intptr_t L;
    };
    // The parameters are chosen to be valid ones: live objects, the handle of the open dialog and
    // existing movers. Messages that branch on wParam or lParam come several times, such as the
    // move with 0 for apply and 1 for undo.
    const std::vector<TMsg> messages{
        {KPMsg_GLDrawSpeakerChanged, pfc_Position, L(a)}, {KPMsg_GLDrawSpeakerChanged, pfc_Rotation, 0},
        {KPMsg_GLDrawSpeakerChanged, pfc_Electronics, L(a)}, {KPMsg_GLDrawVenueChanged, pfc_Position, L(floor)},
        {KPMsg_GLDrawDblClick, 1, L(a)}, {KPMsg_GLDrawDblClick, 0, L(a)}, {KPMsg_GLDrawDblClick, 2, L(quad)},
        {KPMsg_DeleteKey, 0, 0}, {KPMsg_PrototypeDropped, 1, L(Product("P12"))},
        {KPMsg_PrototypeDropped, 0, L(Product("P12"))}, {KPMsg_PosFormSpeakerChanged, pfc_Position, L(a)},
        {KPMsg_PosFormSpeakerChanged, pfc_Electronics, 0}, {KPMsg_PosFormDelete, 0, 0},
        {KPMsg_EditRequest, 1, L(a)}, {KPMsg_VenueScale, 0x55, 0}, {KPMsg_VenuePlanePoly, 0x55, L(quad)},
        {KPMsg_VenuePlaneQuad, 0x55, 0}, {KPMsg_VenuePlaneWall, 0x55, 0}, {KPMsg_VenuePlaneSphere, 0x55, 0},
        {KPMsg_VenuePlaneMove, moveVenueW, 0}, {KPMsg_ConvertVenueItem, 0, L(quad)}, {KPMsg_VenueFormChanged, 3, L(quad)},
        {KPMsg_VenueFormChanged, 5, L(quad)}, {KPMsg_VenueFormChanged, 9, L(quad)},
        {KPMsg_VenueFormChanged, 10, L(quad)}, {KPMsg_VenueFormDelete, 0, 0}, {KPMsg_VenueFormAdd, 0, vit_Quad},
        {KPMsg_SpeakerMove, moveW, 0}, {KPMsg_SpeakerMove, moveW, 1}, {KPMsg_AddSelectedPrototype, 0, 0},
        {KPMsg_GroupFormChanged, pfc_Electronics, L(a)}, {KPMsg_ContourDialog, 0, 0},
    };
    for (const TMsg& m : messages) {
        // The check is only worth something while the map runs. If the map ended early, the
        // remaining messages would be free to change the project, so the test stops here instead
        // of reporting false failures.
        ASSERT_TRUE(IsCalculating.load()) << std::hex << m.Msg;
        Send(m.Msg, m.W, m.L);
        // Compared after every single message, so a failure names the message in hex together with
        // its wParam.
        EXPECT_EQ(Fingerprint(), before) << std::hex << m.Msg << " " << m.W;
        // Takes the calls the worker thread has waiting for this thread and returns without
        // waiting for more. Otherwise the worker would stay blocked on them.
        TThread::CheckSynchronize(0);   // the map goes on meanwhile
    }
    // Neither counter can be negative, so a sum of 0 shows that both are 0.
    EXPECT_EQ(plane.Applied + scale.Asked, 0);
    EXPECT_EQ(plane.SwitchedTo, nullptr);
    EXPECT_EQ(Windows.Count("Execute_SystemEditor") + Windows.Count("ShowVenuePlaneDialog") +
                  Windows.Count("ShowVenuePictureDialog"),
              0);
    EXPECT_TRUE(Dialogs.Calls.isEmpty()) << Dialogs.Calls.join(u' ').toStdString();
    EXPECT_EQ(MainForm.Count("LevelLegend_Clear"), 0);
    FinishMap();
    EXPECT_EQ(Windows.ReadyCalls, 1);
    // Compared once more after the end: the refused messages must not have been kept back and
    // carried out when the map was ready.
    EXPECT_EQ(Fingerprint(), before);
}
