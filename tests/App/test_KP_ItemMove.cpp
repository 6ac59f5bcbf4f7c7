// The move dialogs without their windows: Apply and Undo post their message
// to the main window, and a stand-in for the command layer answers it the
// way the program does (the mover from wParam, Get_Param for every selected
// item): moves from the snapshot, turns about the origin or the centre, the
// coincidence check, the undo record of Close, the inputs remembered for the
// program run; venue planes of every kind; and the editors of "Edit Venue
// Items as".

#include "GlobalGuard.h"
#include "SpeakerTestUtils.h"
#include "TestApp.h"
#include "TestChecks.h"

#include "KP_ItemMove.h"
#include "KP_UndoList.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemWall.h"
#include "KP_Vertices.h"
#include "W_Math2.h"
#include "Platform/WinMessages.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <vector>

namespace {

/// The main window as the move dialogs see it: records every message and
/// runs the command layer's loop over the mover's selection.
class TMoveTestMainWindow : public QObject
{
public:
    // One received message and what came of it. It is recorded even when its mover is gone, in
    // which case Moved stays 0.
    struct TMsg
    {
        uint32_t Msg;
        LPARAM LParam;
        int32_t Moved;   ///< items the loop got back
    };
    std::vector<TMsg> Messages;

    // Takes only window messages wrapped in an event and leaves all others to QObject. The movers
    // post to this object, so this runs from the event loop and not inside Apply or Undo.
    bool event(QEvent* e) override
    {
        TWinMessageEvent* m = WinMessageOf(e);
        if (m == nullptr) return QObject::event(e);
        int32_t moved = 0;
        const bool undo = m->LParam() == 1;
        if (m->Msg() == KPMsg_SpeakerMove) {
            if (TKPSpeakerMove* mover = TKPSpeakerMove::FromMessage(m->WParam())) {
                int32_t n = 0;
                // The number of items is known only after the first call, which writes it to n.
                // The loop therefore runs once in any case: with three systems, i = 0 sets n to 3
                // and the calls for 1 and 2 follow, while an empty selection leaves n at 0 and
                // ends it.
                for (int32_t i = 0; i == 0 || i < n; ++i) {
                    // Reset on each turn, so that an item is counted only if this very call
                    // returned one.
                    TKPSystemBase* s = nullptr;
                    // The call does the work itself: it moves item i, or puts it back when undo is
                    // set, and returns it so that the caller can refresh what belongs to it.
                    mover->Get_Param(s, undo, i, n);
                    if (s != nullptr) ++moved;
                }
            }
        } else if (m->Msg() == KPMsg_VenuePlaneMove) {
            // FromMessage gives nullptr for an address that is no longer a live venue mover, so
            // the address is not used before this check.
            if (TKPVenuePlaneMove* mover = TKPVenuePlaneMove::FromMessage(m->WParam())) {
                int32_t n = 0;
                for (int32_t i = 0; i == 0 || i < n; ++i) {
                    TKPVenueItemBase* v = nullptr;
                    mover->Get_Param(v, undo, i, n);
                    if (v != nullptr) ++moved;
                }
            }
        }
        Messages.push_back({m->Msg(), m->LParam(), moved});
        return true;
    }
};

// Apply and Undo only post their message. Nothing has moved until the event loop has run, so a
// test has to call this before it looks at the positions.
void Deliver() { QCoreApplication::processEvents(); }

// Starts from a fresh record each time. The inputs remembered from an earlier mover of the same
// run can thus not slip into a test.
TKPSpeakerMoveInputs MoveBy(const T3Vector& aOffset, double aAngle = 0)
{
    TKPSpeakerMoveInputs in;
    in.Offset = aOffset;
    in.Angle = aAngle;
    return in;
}

class KP_ItemMove : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp();
        // The undo lists are global. They are emptied before and after each test, so that record
        // counts start from 0 and nothing is left for others.
        Clear_UndoLists();
        Doc = NewTestDocument(&Services);
    }
    void TearDown() override { Clear_UndoLists(); }

    TKPSystemBase* Add(const char* aName, const T3Vector& aAt, double aB = 0)
    {
        TKPSystemBase* s = SpeakerTestAdd(*Doc, "LynK12", aName, aAt);
        // SpeakerTestAdd takes only the place, so the angle is added by reading the position
        // record back, changing b and writing it again.
        TKPPosRec pos = s->Get_Position();
        pos.A.b = aB;
        s->Set_Position(pos);
        return s;
    }

    // Declared before Doc and so destroyed after it, because the document is given a pointer to
    // it.
    TTestWindowServices Services;
    std::unique_ptr<TKPMain> Doc;
    TMoveTestMainWindow Main;
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
};

} // namespace

TEST_F(KP_ItemMove, ApplyMovesFromTheSnapshotAndUndoPutsItBack)
{
    TKPSystemBase* s = Add("Left", {5, 2, 7}, 10);
    TList sel;
    sel.Add(s);
    TKPSpeakerMove mover;
    // The snapshot is taken here. Every later Apply starts from it and Undo returns to it, so the
    // system must have its final place and angle by now.
    mover.Set_Param(s, sel, Doc->Get_Systems());
    TKPSpeakerMoveInputs in = MoveBy({1, 0, 0});
    in.NameStr = QStringLiteral("  Left hang ");
    mover.Set_Inputs(in);
    QString message;
    // The same inputs are applied twice: each time x is worked out from the stored 5, giving 6 and
    // again 6.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(mover.Apply(&Main, message));
        Deliver();
    }
    ASSERT_EQ(Main.Messages.size(), 2u);
    for (const auto& m : Main.Messages) {
        // The number is written out, so a changed value of the message constant makes the test
        // fail even though sender and receiver would still agree.
        EXPECT_EQ(m.Msg, 0x8026u);
        EXPECT_EQ(m.LParam, 0);
        EXPECT_EQ(m.Moved, 1);
    }
    EXPECT_DOUBLE_EQ(s->Get_Position().P.x, 6) << "1 unit from the snapshot, not 2";
    EXPECT_EQ(s->Get_NameStr(), QStringLiteral("Left hang")) << "one selected system takes the name";
    EXPECT_TRUE(mover.Get_HasChanged());

    // Posts the same message with 1 in lParam. The receiver hands this on as aUndo and the stored
    // position is written back.
    mover.Undo(&Main);
    Deliver();
    ASSERT_EQ(Main.Messages.size(), 3u);
    EXPECT_EQ(Main.Messages[2].LParam, 1);
    const TKPPosRec back = s->Get_Position();
    EXPECT_DOUBLE_EQ(back.P.x, 5);
    EXPECT_DOUBLE_EQ(back.P.y, 2);
    EXPECT_DOUBLE_EQ(back.P.z, 7);
    EXPECT_DOUBLE_EQ(back.A.b, 10);
    // After the undo the mover counts as unchanged again.
    EXPECT_FALSE(mover.Get_HasChanged());
}

TEST_F(KP_ItemMove, TurnsAboutTheOriginAfterTheShiftAndAboutTheCentreBefore)
{
    // one system at (1, 0, 0), angle 90 with the speaker-angle box
    TKPSystemBase* one = Add("One", {1, 0, 0}, 20);
    TList sel;
    sel.Add(one);
    TKPSpeakerMove mover;
    mover.Set_Param(one, sel, Doc->Get_Systems());
    TKPSpeakerMoveInputs in = MoveBy({}, 90);
    // With the box set, the speaker's own angle turns along with its place, so 20 becomes 110.
    // Without it the angle stays at 20 although the place turns.
    in.RotateSpeakerAngle = true;
    mover.Set_Inputs(in);
    // NewPosition only works out where a system would go, so several inputs can be tried in a row
    // without moving anything.
    TKPPosRec p = mover.NewPosition(*one);
    ExpectNear(p.P, T3Vector(0, 1, 0), 1e-12);
    EXPECT_DOUBLE_EQ(p.A.b, 110);
    in.RotateSpeakerAngle = false;
    in.Offset = {1, 0, 0};   // shifted to (2, 0, 0) first, then turned
    mover.Set_Inputs(in);
    p = mover.NewPosition(*one);
    // The order matters: shifting first gives (2, 0, 0) and then (0, 2, 0), while turning first
    // would give (0, 1, 0) and then (1, 1, 0).
    ExpectNear(p.P, T3Vector(0, 2, 0), 1e-12);
    EXPECT_DOUBLE_EQ(p.A.b, 20);

    // three systems with angle 180: about their centre they swap around their
    // mean position (the shift after the turn); about the origin they swing round it
    TKPSystemBase* a = Add("A", {10, 0, 1});
    TKPSystemBase* b = Add("B", {14, 0, 1});
    TKPSystemBase* c = Add("C", {12, 3, 1});
    TList three;
    for (TKPSystemBase* s : {a, b, c}) three.Add(s);
    TKPSpeakerMove group;
    group.Set_Param(a, three, Doc->Get_Systems());
    // The mean of the three places: (10 + 14 + 12) / 3 = 12 and (0 + 0 + 3) / 3 = 1.
    ExpectNear(group.Get_CenterPoint(), T3Vector(12, 1, 1), 1e-12);
    in = MoveBy({0, 0, 2}, 180);
    in.RotAboutCenter = true;
    group.Set_Inputs(in);
    // The first system lies (-2, -1) from the centre. Turned by 180 it lies (2, 1) from it, which
    // is (14, 2), and the shift then lifts z from 1 to 3.
    ExpectNear(group.NewPosition(*a).P, T3Vector(14, 2, 3), 1e-12);
    ExpectNear(group.NewPosition(*b).P, T3Vector(10, 2, 3), 1e-12);
    ExpectNear(group.NewPosition(*c).P, T3Vector(12, -1, 3), 1e-12);
    in.RotAboutCenter = false;
    group.Set_Inputs(in);
    // About the origin the sign of x and y simply changes, so the system swings from (10, 0) to
    // (-10, 0) and the group does not stay in its place.
    ExpectNear(group.NewPosition(*a).P, T3Vector(-10, 0, 3), 1e-12);

    QString message;
    ASSERT_TRUE(group.Apply(&Main, message));
    Deliver();
    ASSERT_EQ(Main.Messages.size(), 1u);
    // The system named "One" is in the project but not in the selection handed to the mover, so
    // three items are moved and not four.
    EXPECT_EQ(Main.Messages[0].Moved, 3) << "Get_Param once per selected system";
    ExpectNear(c->Get_Position().P, T3Vector(-12, -3, 3), 1e-12);
    EXPECT_EQ(a->Get_NameStr(), QStringLiteral("A")) << "names stay with several systems";
}

TEST_F(KP_ItemMove, OneSystemIsNotMovedOntoAnother)
{
    TKPSystemBase* left = Add("Left", {0, 0, 5});
    TKPSystemBase* right = Add("Right", {0, 6, 5});
    TList sel;
    sel.Add(left);
    TKPSpeakerMove mover;
    mover.Set_Param(left, sel, Doc->Get_Systems());
    // The shift of 6 takes the left system from y = 0 exactly to the place of the right one.
    mover.Set_Inputs(MoveBy({0, 6, 0}));
    QString message;
    EXPECT_FALSE(mover.Apply(&Main, message));
    EXPECT_EQ(message, QStringLiteral("The new speaker would coincide with another system (Right)\r\n"
                                      "Please check offset parameters."));
    // The event loop runs before the check, so that a message posted in spite of the refusal would
    // have arrived.
    Deliver();
    EXPECT_TRUE(Main.Messages.empty()) << "nothing posted";
    EXPECT_FALSE(mover.Get_HasChanged());

    mover.Set_Inputs(MoveBy({}));   // standing still is no coincidence with itself
    EXPECT_TRUE(mover.Check_NewPlace().isEmpty());

    // The first mover keeps the selection it was given, so a new one is set up for the two
    // systems. With the shift of 6 the left system takes the place that the right one leaves for y
    // = 12.
    sel.Add(right);   // with two systems no place is checked
    TKPSpeakerMove both;
    both.Set_Param(left, sel, Doc->Get_Systems());
    both.Set_Inputs(MoveBy({0, 6, 0}));
    EXPECT_TRUE(both.Apply(&Main, message));
}

TEST_F(KP_ItemMove, CloseKeepsTheSnapshotForUndoOnlyAfterAMove)
{
    TKPSystemBase* s = Add("Left", {5, 2, 7});
    TList sel;
    sel.Add(s);
    // The list belongs to the program and not to the mover, so the record is still there after the
    // mover of the block below is destroyed.
    TKPUndoList* undo = Get_UndoList(1);
    {
        TKPSpeakerMove mover;
        mover.Set_Param(s, sel, Doc->Get_Systems());
        // Closed without any Apply: there is nothing to take back and no record may be made.
        mover.Close();
        EXPECT_EQ(undo->Get_RecordCount(), 0) << "nothing applied";
        QString message;
        // This Apply does post its message and is carried out, but with an offset and angle of 0
        // it leaves the system where it was. A record for it would be an undo step without effect.
        mover.Set_Inputs(MoveBy({0, 0, 0}, 0));
        mover.Apply(&Main, message);
        Deliver();
        mover.Close();
        EXPECT_EQ(undo->Get_RecordCount(), 0) << "an Apply that moves nothing";
        mover.Set_Inputs(MoveBy({3, 0, 0}));
        mover.Apply(&Main, message);
        Deliver();
        // The only Close that follows a real move, from x = 5 to x = 8, so exactly one record is
        // expected in the end.
        mover.Close();
    }
    ASSERT_EQ(undo->Get_RecordCount(), 1);
    EXPECT_EQ(undo->NextUndoType(), undo_Pos);
    TList systems;
    systems.Add(s);
    EXPECT_DOUBLE_EQ(s->Get_Position().P.x, 8);
    // The record holds the place from the mover's snapshot, not the one before the last Apply.
    ASSERT_TRUE(undo->UndoToRestorePositions(systems));
    EXPECT_DOUBLE_EQ(s->Get_Position().P.x, 5) << "the position of the moment the dialog opened";

    // a message of a mover that has gone is dropped
    auto gone = std::make_unique<TKPSpeakerMove>();
    // The address is kept as a number before the object is freed, as a message still waiting in
    // the queue would carry it.
    const WPARAM w = reinterpret_cast<WPARAM>(static_cast<TObject*>(gone.get()));
    EXPECT_EQ(TKPSpeakerMove::FromMessage(w), gone.get());
    // The lookup checks the kind of the mover as well as whether it still exists, so a message
    // with the wrong mover is dropped too.
    EXPECT_EQ(TKPVenuePlaneMove::FromMessage(w), nullptr) << "not a venue mover";
    gone.reset();
    EXPECT_EQ(TKPSpeakerMove::FromMessage(w), nullptr);
}

TEST_F(KP_ItemMove, TheInputsOfTheLastUseComeBackInTheSameRun)
{
    TKPSystemBase* s = Add("Left", {5, 2, 7});
    TList sel;
    sel.Add(s);
    {
        TKPSpeakerMove mover;
        mover.Set_Param(s, sel, Doc->Get_Systems());
        TKPSpeakerMoveInputs in = MoveBy({1.5, 0, 0}, 15);
        // Texts holds the fields as they were typed. The shift in x is the first and the angle the
        // last of the four; the other two stay empty here and have to come back empty.
        in.Texts[0] = QStringLiteral("1.5");
        in.Texts[3] = QStringLiteral("15");
        in.RotateSpeakerAngle = true;
        mover.Set_Inputs(in);
        TKPSystemBase* moved = nullptr;
        int32_t n = 0;
        // Called directly, without Apply and a message. The mover is then destroyed at the end of
        // the block, so what is read below cannot come from it.
        mover.Get_Param(moved, false, 0, n);
        EXPECT_EQ(moved, s);
        EXPECT_EQ(n, 1);
    }
    QString texts[4];
    bool speakerAngle = false;
    // A static call: the inputs are kept for the class and not in a mover.
    TKPSpeakerMove::Get_Remembered(texts, speakerAngle);
    EXPECT_EQ(texts[0], QStringLiteral("1.5"));
    EXPECT_TRUE(texts[1].isEmpty());
    EXPECT_EQ(texts[3], QStringLiteral("15"));
    EXPECT_TRUE(speakerAngle);
    // A new mover starts with the remembered inputs before anything has been set on it.
    TKPSpeakerMove next;
    EXPECT_EQ(next.Get_Inputs().Texts[0], QStringLiteral("1.5"));
    EXPECT_TRUE(next.Get_Inputs().RotateSpeakerAngle);

    // nothing to move: no item and no count
    TKPSpeakerMove empty;
    empty.Set_Param(nullptr, TList(), Doc->Get_Systems());
    // Both variables start with wrong values, a live system and 7, so the nil and the 0 have to be
    // written by Get_Param.
    TKPSystemBase* none = s;
    int32_t n = 7;
    empty.Get_Param(none, false, 0, n);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(n, 0);
}

// ---------------------------------------------------------------- venue planes

namespace {

// Works without a document: the planes stand in a list of their own, which is handed to the mover
// as the set of all planes.
class KP_VenuePlaneMove : public ::testing::Test
{
protected:
    void SetUp() override { EnsureTestApp(); }

    TKPVenueItemQuad* AddQuad(const char* aName, const T3Vector& aPos, double aRot)
    {
        TKPVenueQuadParamsRec p;
        // The record is filled with defaults first. The two equal widths of 4 and the depth of 6
        // then give a rectangle, and only place and rotation differ between the tests.
        InitQuadParamsRec(p, false);
        p.W1 = p.W2 = 4;
        p.D = 6;
        p.Pos = aPos;
        p.Rot = aRot;
        return Add(std::make_unique<TKPVenueItemQuad>(p, kpa_Seated, 1, QString::fromLatin1(aName)));
    }
    TKPVenueItemWall* AddWall(const char* aName, const T3Vector& aPos, double aRot)
    {
        auto w = std::make_unique<TKPVenueItemWall>(aPos, kpa_NoAudience, 1, QString::fromLatin1(aName));
        // The record is read back from the new wall so that the place given to the constructor is
        // kept when size and rotation are written.
        TKPVenueWallParamsRec p = w->Get_WallParams();
        p.W = 8;
        p.H = 3;
        p.Rot = aRot;
        w->Set_WallParams(p);
        // The size and rotation were changed after the wall was constructed, so it is set up again
        // with them.
        w->Setup(false);
        return Add(std::move(w));
    }
    TKPVenueItemPoly* AddPoly(const char* aName, const T3VectorVector& aVertices)
    {
        return Add(std::make_unique<TKPVenueItemPoly>(aVertices, kpa_Standing, 1, QString::fromLatin1(aName), false));
    }
    template <class T>
    T* Add(std::unique_ptr<T> aItem)
    {
        // The pointer has to be taken first, as the unique_ptr is empty after the move. The list
        // owns the plane from then on and the caller only refers to it.
        T* p = aItem.get();
        Items.Add(std::move(aItem));
        return p;
    }
    static T3VectorVector Vertices(const TKPVenueItemBase& aItem)
    {
        T3VectorVector v;
        aItem.Get_Vertices(v);
        return v;
    }
    /// Applies the inputs and runs the command layer's loop.
    bool ApplyTo(TKPVenuePlaneMove& aMover, const TKPVenuePlaneMoveInputs& aIn, QString* aMessage = nullptr)
    {
        aMover.Set_Inputs(aIn);
        QString message;
        const bool posted = aMover.Apply(&Main, message);
        if (aMessage) *aMessage = message;
        // Runs even when Apply has refused, so that a message posted by mistake would be recorded.
        Deliver();
        return posted;
    }

    TObjListOf<TKPVenueItemBase> Items;
    TMoveTestMainWindow Main;
};

// Two by two units with its centre at (1, 1, 0), on which the expected places below are based. The
// order of the corners matters as well, because the tests compare them by index.
const T3VectorVector Square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};

} // namespace

TEST_F(KP_VenuePlaneMove, EveryKindMovesFromItsSnapshotAndComesBackWithItsRotation)
{
    TKPVenueItemQuad* quad = AddQuad("Stalls", {10, 0, 0}, 30);
    TKPVenueItemWall* wall = AddWall("Back wall", {20, 5, 0}, 90);
    TKPVenueItemPoly* poly = AddPoly("Balcony", Square);
    TList sel;
    // The three pointers have different types, so each is cast to the common base for the braced
    // list to have one element type.
    for (TKPVenueItemBase* i : {static_cast<TKPVenueItemBase*>(quad), static_cast<TKPVenueItemBase*>(wall),
                                static_cast<TKPVenueItemBase*>(poly)})
        sel.Add(i);
    TKPVenuePlaneMove mover;
    mover.Set_Param(quad, sel, Items);
    double shown = 0;
    ASSERT_TRUE(mover.Get_HorizRotShown(shown));
    // The field shows one angle although the planes have 30 and 90. The polygon has no such angle
    // and is passed over, which leaves the wall's 90.
    EXPECT_EQ(shown, 90) << "the last quad or wall of the selection";
    // Turning about the planes' own x and y axes is not offered for this mixed selection. The test
    // of a single polygon below expects it to be enabled.
    EXPECT_FALSE(mover.Get_LocalRotXYEnabled());
    TKPVenuePlaneMoveInputs in;
    in.Offset = {1, 0, 0};
    // The field is read as a difference from the angle first shown. Left at 90 it turns nothing,
    // so the quad keeps its 30 instead of taking over the wall's 90.
    in.Rotz = shown;   // the field as it was filled
    // Applied twice from the same snapshot: the quad goes from x = 10 to 11 and not to 12.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(ApplyTo(mover, in));
    ASSERT_EQ(Main.Messages.size(), 2u);
    // Written out as a number, so the test also fixes the value of the message constant.
    EXPECT_EQ(Main.Messages[0].Msg, 0x801Eu);
    EXPECT_EQ(Main.Messages[0].Moved, 3);
    ExpectNear(quad->Get_Position().P, T3Vector(11, 0, 0), 1e-12);
    EXPECT_DOUBLE_EQ(quad->Get_QuadParams().Rot, 30) << "each plane keeps its own rotation";
    ExpectNear(wall->Get_WallParams().Pos, T3Vector(21, 5, 0), 1e-12);
    EXPECT_DOUBLE_EQ(wall->Get_WallParams().Rot, 90);
    ExpectNear(Vertices(*poly)[2], T3Vector(3, 2, 0), 1e-12);

    // a turn of the "Horiz" field by 15 turns every plane by 15, and the
    // turn angle about the origin adds to it
    in.Offset = {};
    in.Angle = 90;
    // The field goes from 90 to 105, a turn of 15. With the turn of 90 about the origin the quad
    // gets 30 + 15 + 90 = 135 and the wall 90 + 15 + 90 = 195.
    in.Rotz = shown + 15;
    ASSERT_TRUE(ApplyTo(mover, in));
    EXPECT_DOUBLE_EQ(quad->Get_QuadParams().Rot, 135);
    // The place follows only the turn about the origin: (10, 0) becomes (0, 10), and the wall's
    // (20, 5) becomes (-5, 20). The earlier shift by 1 is gone, because each Apply starts from the
    // snapshot.
    ExpectNear(quad->Get_Position().P, T3Vector(0, 10, 0), 1e-12);
    EXPECT_DOUBLE_EQ(wall->Get_WallParams().Rot, 195);
    ExpectNear(wall->Get_WallParams().Pos, T3Vector(-5, 20, 0), 1e-12);
    // the polygon: turned by 15 about its own centre, then by 90 about the origin
    const T3Vector centre = MeanOfPoints(Vertices(*poly));
    // The turn by 15 leaves the polygon's centre at (1, 1), and the turn by 90 about the origin
    // then takes it to (-1, 1).
    ExpectNear(centre, T3Vector(-1, 1, 0), 1e-12);

    mover.Undo(&Main);
    Deliver();
    EXPECT_DOUBLE_EQ(quad->Get_QuadParams().Rot, 30);
    ExpectNear(quad->Get_Position().P, T3Vector(10, 0, 0), 1e-12);
    ExpectNear(wall->Get_WallParams().Pos, T3Vector(20, 5, 0), 1e-12);
    EXPECT_DOUBLE_EQ(wall->Get_WallParams().Rot, 90);
    const T3VectorVector back = Vertices(*poly);
    ASSERT_EQ(back.size(), Square.size());
    // A polygon has no stored rotation to go back to, so every corner is compared with the
    // original.
    for (size_t i = 0; i < back.size(); ++i) ExpectNear(back[i], Square[i], 1e-12);
}

TEST_F(KP_VenuePlaneMove, OnePolygonTurnsAboutItsOwnCentreAndInvertsItsNormal)
{
    TKPVenueItemPoly* poly = AddPoly("Ramp", Square);
    TList sel;
    sel.Add(poly);
    TKPVenuePlaneMove mover;
    mover.Set_Param(poly, sel, Items);
    double shown = 0;
    EXPECT_FALSE(mover.Get_HorizRotShown(shown)) << "\"Horiz\" is cleared without a quad or wall";
    EXPECT_TRUE(mover.Get_LocalRotXYEnabled());
    EXPECT_TRUE(mover.Get_HasPolygon());
    TKPVenuePlaneMoveInputs in;
    // The centre lies at y = 1 and z = 0. A corner at y = 2 is 1 beyond it and is lifted to z = 1,
    // while one at y = 0 sinks to z = -1; both end at y = 1.
    in.Rotx = 90;   // tilted about the x axis through its centre
    // Inverting the normal reverses the order of the corners, so the former last corner (0, 2) is
    // now the first.
    in.Invert = true;
    in.NameStr = QStringLiteral(" Ramp up ");
    // The polygon was made with kpa_Standing, so the new type has to come from the inputs.
    in.Audience = kpa_Seated;
    ASSERT_TRUE(ApplyTo(mover, in));
    const T3VectorVector v = Vertices(*poly);
    ASSERT_EQ(v.size(), 4u);
    // reversed order: (0, 2), (2, 2), (2, 0), (0, 0), then y about 1 into z
    ExpectNear(v[0], T3Vector(0, 1, 1), 1e-12);
    ExpectNear(v[2], T3Vector(2, 1, -1), 1e-12);
    EXPECT_EQ(poly->Get_NameStr(), QStringLiteral("Ramp up"));
    EXPECT_EQ(poly->Get_AudienceType(), kpa_Seated);
}

TEST_F(KP_VenuePlaneMove, APolygonOfAScaledVenueMovesByWorldUnits)
{
    // a venue drawn in centimetres and scaled into metres
    TKPVertices cm;
    cm.Assign(T3VectorVector{{0, 0, 0}, {200, 0, 0}, {200, 200, 0}, {0, 200, 0}});
    TKPDataScaleRec scale;
    InitDataScaleRec(scale);
    scale.ScaleFactor = 0.01;
    // The turn makes the drawn axes differ from those of the world. A shift of 1 added to the
    // drawn coordinates would come out as 0.01 and in another direction.
    scale.Rot.z = 90;
    cm.Set_DataScale(scale);
    TKPVenueItemPoly* poly = Add(std::make_unique<TKPVenueItemPoly>(cm, kpa_Seated, 1, QStringLiteral("Floor")));
    // The vertices are read in world units, so the drawn 200 shows up as a length of 2 and the
    // shift can be compared directly.
    const T3VectorVector before = Vertices(*poly);
    TList sel;
    sel.Add(poly);
    TKPVenuePlaneMove mover;
    mover.Set_Param(poly, sel, Items);
    TKPVenuePlaneMoveInputs in;
    in.Offset = {1, 0, 0};
    ASSERT_TRUE(ApplyTo(mover, in));
    const T3VectorVector after = Vertices(*poly);
    ASSERT_EQ(after.size(), before.size());
    // The tolerance is wider than elsewhere, as the corners pass through the scale and the
    // rotation.
    for (size_t i = 0; i < after.size(); ++i) ExpectNear(after[i], Add3Vector(before[i], {1, 0, 0}), 1e-9);
    // The shift must go into the corners. The scale belongs to the venue as a whole and has to
    // stay exactly as it was.
    EXPECT_EQ(poly->Get_OrgVertices().Get_DataScale().ScaleFactor, 0.01) << "the venue's scale stays";
}

TEST_F(KP_VenuePlaneMove, OnePlaneIsNotMovedOntoAnother)
{
    // The two quads have the same size and rotation and stand 10 apart, so a shift of 10 makes
    // them coincide. The wall at the same position as the first quad is no obstacle to it.
    TKPVenueItemQuad* a = AddQuad("Stalls left", {0, 0, 0}, 0);
    AddQuad("Stalls right", {0, 10, 0}, 0);
    TKPVenueItemWall* wall = AddWall("Side wall", {0, 0, 0}, 0);
    TList sel;
    sel.Add(a);
    TKPVenuePlaneMove mover;
    mover.Set_Param(a, sel, Items);
    TKPVenuePlaneMoveInputs in;
    // Equal to the quad's own rotation, so the field causes no turn and only the shift counts.
    in.Rotz = 0;
    in.Offset = {0, 10, 0};
    QString message;
    EXPECT_FALSE(ApplyTo(mover, in, &message));
    EXPECT_EQ(message, QStringLiteral("The new venue-item would coincide with another item (Stalls right)\r\n"
                                      "Please check offset parameters."));
    EXPECT_TRUE(Main.Messages.empty());
    in.Offset = {};
    // The wall at the same position does not lead to a refusal either.
    EXPECT_TRUE(ApplyTo(mover, in)) << "standing still is no coincidence with itself";

    TList walls;
    walls.Add(wall);
    TKPVenuePlaneMove wallMover;
    wallMover.Set_Param(wall, walls, Items);
    // The selection alone decides this: the quads in the list of all planes play no part.
    EXPECT_TRUE(wallMover.Get_IsSingleWall());
    EXPECT_FALSE(wallMover.Get_HasPolygon());
}

TEST(KP_EditAs, TheEditorsOfEachPlaneKind)
{
    struct Case
    {
        TKPVenueItemTypes type;
        bool quad, polygon, wall;
    };
    // Quads and polygons can be edited as either of the two. A wall can be edited as a wall or a
    // polygon but not as a quad, and the polygon editor is offered for each of the three kinds.
    for (const Case& c : {Case{vit_Quad, true, true, false}, Case{vit_Polygon, true, true, false},
                          Case{vit_Wall, false, true, true}}) {
        SCOPED_TRACE(c.type);
        const TKPEditAsChoices e = EditAsChoices(c.type);
        EXPECT_EQ(e.Quad, c.quad);
        EXPECT_EQ(e.Polygon, c.polygon);
        EXPECT_EQ(e.Wall, c.wall);
    }
}
