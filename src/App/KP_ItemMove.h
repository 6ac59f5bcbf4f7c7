#pragma once

// What the move dialogs do without their windows. "Moving Speaker" and
// "Moving Venue Plane" take a snapshot of the selected items when they open;
// every Apply moves the items from that snapshot by the dialog's values (it
// never adds to the Apply before), and "Undo move" puts the snapshot back.
// The dialogs move nothing themselves: Apply and Undo post a message to the
// main window (0x8026 for systems, 0x801E for venue planes; wParam the mover
// below, lParam 0 to apply and 1 to undo), and the command layer calls the
// mover's Get_Param once per selected item. Also the placing rules the move
// and the duplicate dialogs share (shift and turn of points, plane vertices
// and plane parameters in world coordinates) and the editor choice of
// "Edit Venue Items as".

#include "KP_Utils.h"
#include "Platform/List.h"
#include "Platform/WinMessages.h"
#include "W_Procs.h"

#include <QString>

#include <cstdint>
#include <functional>

class QObject;
class TKPItemCoord;
class TKPSystemBase;
class TKPVenueItemBase;
class TKPVertices;

/// The messages the move dialogs post to the main window: wParam the mover
/// (TKPSpeakerMove / TKPVenuePlaneMove::FromMessage check it), lParam 0 to
/// apply, 1 to put the snapshot back.
inline constexpr uint32_t KPMsg_VenuePlaneMove = 0x801E;
inline constexpr uint32_t KPMsg_SpeakerMove = 0x8026;

// ---------------------------------------------------------------- placing rules

/// p shifted by aOffset and turned by aAngle degrees about the vertical axis.
/// Without a centre the shift comes first and the turn is about the origin:
/// Rz (p + d). About aCentre the turn comes first: Rz (p - c) + c + d. No turn
/// for an angle of 0.
T3Vector ShiftTurnPoint(const T3Vector& p, const T3Vector& aOffset, double aAngle, const T3Vector* aCentre);
/// Every point of the vertex set mapped in world coordinates; the data scale,
/// the edge flags and the simulation points stay.
void MapVerticesWorld(TKPVertices& aVertices, const std::function<T3Vector(const T3Vector&)>& aMap);
/// The world points of the vertex set.
T3VectorVector WorldVertices(const TKPVertices& aVertices);
/// The Cartesian position of a quad's parameters, and a Cartesian position
/// stored back in the parameters' own coordinate system.
T3Vector QuadParamsPos(const TKPVenueQuadParamsRec& aParams);
void Set_QuadParamsPos(TKPVenueQuadParamsRec& aParams, const T3Vector& aCartesian);
/// The four corners the world parameters give (identity data scale).
T3VectorVector QuadParamsCorners(const TKPVenueQuadParamsRec& aParams);
T3VectorVector WallParamsCorners(const TKPVenueWallParamsRec& aParams);

// ---------------------------------------------------------------- "Moving Speaker"

/// The values the speaker dialog hands over on Apply.
struct TKPSpeakerMoveInputs
{
    T3Vector Offset;                 ///< dX, dY, dZ in the current length unit
    double Angle = 0;                ///< turn about the vertical axis, degrees
    bool RotateSpeakerAngle = false; ///< the horizontal angle turns too
    bool RotAboutCenter = false;     ///< about the selection's mean position (several systems only)
    QString NameStr;                 ///< the name edit's text (used with one selected system)
    /// The edits' texts as typed (dX, dY, dZ, angle), remembered for the program run.
    QString Texts[4];
};

class TKPSpeakerMove : public TObject
{
public:
    TKPSpeakerMove();
    ~TKPSpeakerMove() override;
    TKPSpeakerMove(const TKPSpeakerMove&) = delete;
    TKPSpeakerMove& operator=(const TKPSpeakerMove&) = delete;

    /// The mover a move message carries, while it exists; nil otherwise.
    static TKPSpeakerMove* FromMessage(WPARAM aWParam);

    /// Stores the lists (not owned), takes the snapshot of the selected
    /// systems and their mean position; aSystem is the system the command
    /// started from (moved when fewer than two are selected).
    void Set_Param(TKPSystemBase* aSystem, const TList& aSystemsSel, const TList& aSystemsAll);
    /// Moves selected system aIndex from its snapshot by the inputs of the
    /// last Apply (with fewer than two selected, the one system; aNumSel 1),
    /// or puts it back with aIsUndo; aSystem is the system moved, nil when
    /// there is none (aNumSel 0 then). Remembers the inputs for the program run.
    void Get_Param(TKPSystemBase*& aSystem, bool aIsUndo, int32_t aIndex, int32_t& aNumSel);

    /// The inputs of the next Apply.
    void Set_Inputs(const TKPSpeakerMoveInputs& aInputs) { FInputs = aInputs; }
    const TKPSpeakerMoveInputs& Get_Inputs() const { return FInputs; }
    /// Where the system would stand after an Apply with the current inputs
    /// (from its snapshot); the snapshot itself for a system not in it.
    TKPPosRec NewPosition(const TKPSystemBase& aSystem) const;
    /// With exactly one selected system: the text of the coincidence message
    /// when another system stands where it would go; empty otherwise.
    QString Check_NewPlace() const;
    /// Posts the move (apply) to aTarget unless the place check fails; false
    /// with the message to show then. An Apply that moves something marks the
    /// dialog changed.
    bool Apply(QObject* aTarget, QString& aMessage);
    /// Posts the undo to aTarget and clears the changed mark.
    void Undo(QObject* aTarget);
    /// When an Apply moved something: the snapshot as a position record on
    /// the systems' undo list (the dialog's Close).
    void Close();

    int32_t Get_NumSelected() const { return FSystemsSel.Count(); }
    bool Get_NameEnabled() const { return FSystemsSel.Count() == 1; }
    bool Get_AboutCenterVisible() const { return FSystemsSel.Count() > 1; }
    bool Get_HasChanged() const { return FHasChanged; }
    const T3Vector& Get_CenterPoint() const { return FCenterPoint; }
    /// The first selected system, or the one the command started from.
    TKPSystemBase* Get_System() const { return FSystem; }
    const TList& Get_SystemsSel() const { return FSystemsSel; }

    /// What the dialog shows on opening: the texts and the speaker-angle box
    /// of the last use in this program run (empty and unchecked at start).
    static void Get_Remembered(QString (&aTexts)[4], bool& aSpeakerAngle);

private:
    void Move(TKPSystemBase& aSystem, bool aIsUndo, bool aMoveOne);
    const TKPItemCoord* Snapshot(const TKPSystemBase& aSystem) const;

    TList FSystemsAll, FSystemsSel;
    TKPSystemBase* FSystem = nullptr;
    TObjListOf<TKPItemCoord> FItemCoords;   ///< the snapshot of each selected system
    T3Vector FCenterPoint;
    bool FHasChanged = false;
    TKPSpeakerMoveInputs FInputs;
};

// ---------------------------------------------------------------- "Moving Venue Plane"

/// The values the venue dialog hands over on Apply.
struct TKPVenuePlaneMoveInputs
{
    T3Vector Offset;
    double Angle = 0;            ///< turn about the vertical axis, degrees
    bool RotAboutCenter = false; ///< about the selection's mean position (several planes only)
    /// "Horiz" of the individual rotation: a quad's or wall's rotation, or a
    /// polygon's turn about its own centre. Each plane turns by its change
    /// from the value shown on opening.
    double Rotz = 0;
    double Rotx = 0, Roty = 0;   ///< "Vert x", "Vert y": one polygon only
    bool Invert = false;         ///< "Invert normal": polygons
    QString NameStr;             ///< used with one selected plane
    TKPAudienceTypes Audience = kpa_NoAudience;
    QString Texts[4];            ///< dX, dY, dZ, angle as typed
};

class TKPVenuePlaneMove : public TObject
{
public:
    TKPVenuePlaneMove();
    ~TKPVenuePlaneMove() override;
    TKPVenuePlaneMove(const TKPVenuePlaneMove&) = delete;
    TKPVenuePlaneMove& operator=(const TKPVenuePlaneMove&) = delete;

    static TKPVenuePlaneMove* FromMessage(WPARAM aWParam);

    /// Stores the lists, takes the snapshot of the selected planes (polygons:
    /// their vertices; quads and walls: their parameters and corners) and
    /// their mean position.
    void Set_Param(TKPVenueItemBase* aVenueItem, const TList& aVenueItemsSel, const TList& aVenueItemsAll);
    /// As TKPSpeakerMove::Get_Param, for plane aIndex.
    void Get_Param(TKPVenueItemBase*& aVenueItem, bool aIsUndo, int32_t aIndex, int32_t& aNumSel);

    void Set_Inputs(const TKPVenuePlaneMoveInputs& aInputs) { FInputs = aInputs; }
    const TKPVenuePlaneMoveInputs& Get_Inputs() const { return FInputs; }
    /// The world vertices the plane would have after an Apply with the
    /// current inputs; empty for a plane without a snapshot.
    T3VectorVector NewVertices(const TKPVenueItemBase& aItem) const;
    /// With exactly one selected plane: the coincidence message when another
    /// plane has the vertices it would get; empty otherwise.
    QString Check_NewPlace() const;
    bool Apply(QObject* aTarget, QString& aMessage);
    void Undo(QObject* aTarget);

    int32_t Get_NumSelected() const { return FVenueItemsSel.Count(); }
    bool Get_NameEnabled() const { return FVenueItemsSel.Count() == 1; }
    bool Get_AboutCenterVisible() const { return FVenueItemsSel.Count() > 1; }
    /// "Vert x" and "Vert y": exactly one plane, no quad or wall among the selection.
    bool Get_LocalRotXYEnabled() const;
    /// Whether a polygon is among the selection ("Invert normal" acts on polygons).
    bool Get_HasPolygon() const;
    /// A wall is selected alone: its audience choice holds only no audience, disabled and surface.
    bool Get_IsSingleWall() const;
    /// The rotation "Horiz" shows on opening: the last quad's or wall's of
    /// the selection; false (the edit cleared) when there is none.
    bool Get_HorizRotShown(double& aRot) const;
    bool Get_HasChanged() const { return FHasChanged; }
    const T3Vector& Get_CenterPoint() const { return FCenterPoint; }
    TKPVenueItemBase* Get_VenueItem() const { return FVenueItem; }

    static void Get_Remembered(QString (&aTexts)[4]);

private:
    void Move(TKPVenueItemBase& aItem, bool aIsUndo, bool aMoveOne);
    const TKPVertices* SnapshotVertices(int64_t aID) const;
    const TObject* SnapshotParams(int64_t aID) const;
    double RotzChange() const;
    /// The centre of the turn: the selection's mean with the box checked and several planes, else the origin (nil).
    const T3Vector* TurnCentre() const;
    /// A polygon's turn about its own centre: "Vert x", "Vert y" where enabled, and the change of "Horiz".
    T3Vector LocalAngles() const;
    TKPVenueQuadParamsRec MovedQuadParams(const TKPVenueQuadParamsRec& aSnapshot) const;
    TKPVenueWallParamsRec MovedWallParams(const TKPVenueWallParamsRec& aSnapshot) const;

    TList FVenueItemsAll, FVenueItemsSel;
    TKPVenueItemBase* FVenueItem = nullptr;
    TObjListOf<TKPVertices> FOrgVerticesList;   ///< tagged with the plane's ID
    TObjListOf<TObject> FOrgParamList;          ///< TKPVenueQuadParamsClass, TKPVenueWallParamsClass
    T3Vector FCenterPoint;
    bool FHasRotzShown = false;
    double FRotzShown = 0;
    bool FHasChanged = false;
    TKPVenuePlaneMoveInputs FInputs;
};

// ---------------------------------------------------------------- "Edit Venue Items as"

/// The editors "Edit Venue Items as" offers for a plane kind.
struct TKPEditAsChoices
{
    bool Quad = false;      ///< "&Quadrangle...": quadrangles and polygons
    bool Polygon = true;    ///< "&Polygon...": always
    bool Wall = false;      ///< "&Wall...": walls
};
TKPEditAsChoices EditAsChoices(TKPVenueItemTypes aType);
