#pragma once

// "Moving Speaker" and "Moving Venue Plane": the selected systems or venue
// planes shifted and turned from where they stood when the dialog opened,
// applied and undone through the messages their movers post (KP_ItemMove);
// and "Edit Venue Items as", the choice of the editor for a venue plane.

#include "KP_ItemMove.h"
#include "KP_MoveFields.h"
#include "W_ProcsWidgets.h"

#include <cstdint>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TKTCustomComboBox;
class TKTEdit;
class TKTNEdit;

/// What both move dialogs have: the name, the shift and turn fields, Clear,
/// Apply, Close, "Undo move" and Help, and the target of their messages.
class TForm_ItemMoveBase : public TForm_HelpBase
{
    Q_OBJECT

public:
    /// The messages go to aTarget; nil: to the main window at the moment of posting.
    void Set_MessageTarget(QObject* aTarget) { FTarget = aTarget; }

    TKTEdit* NameEdit() const { return FName; }
    TKTNEdit* OffsetEdit(int32_t aAxis) const { return FFields.Offset[aAxis]; }
    TKTNEdit* AngleEdit() const { return FFields.Angle; }
    QCheckBox* AboutCenterBox() const { return Check_RotAboutCenter; }
    QPushButton* ClearButton() const { return FClear; }
    QPushButton* ApplyButton() const { return FApply; }
    QPushButton* CloseButton() const { return FCloseButton; }
    QPushButton* UndoButton() const { return FUndo; }

protected:
    TForm_ItemMoveBase(QWidget* owner, const QString& aRotateCaption, const QString& aCenterCaption);
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    QObject* Target() const;
    /// The shift and turn edits read (an invalid one shows its error): false
    /// when one does not read.
    bool Read_ShiftTurn(T3Vector& aOffset, double& aAngle, QString (&aTexts)[4]);
    /// A numeric edit whose click or change enables "Undo move".
    void Watch(TKTNEdit* aEdit);
    /// Hands the inputs to the mover and applies them: the coincidence
    /// message when refused, "Undo move" available when posted.
    template <class TMover, class TInputs>
    void ApplyInputs(TMover& aMover, const TInputs& aInputs)
    {
        aMover.Set_Inputs(aInputs);
        QString message;
        if (!aMover.Apply(Target(), message)) {
            ShowRefusal(message);
            return;
        }
        EnableUndo();
    }
    void ShowRefusal(const QString& aMessage);
    void EnableUndo();
    virtual void Button_Apply_Click() = 0;
    virtual void Button_Undo_Click() = 0;

    QHBoxLayout* FTopRow;            ///< name edit and what follows it
    QGridLayout* FGrid;              ///< the shift and turn fields, rows 0 to 3
    QVBoxLayout* FOptions;           ///< the check boxes below the fields
    TKPShiftTurnFields FFields;
    TKTEdit* FName;
    QCheckBox* Check_RotAboutCenter;
    QPushButton* FClear;
    QPushButton* FApply;
    QPushButton* FCloseButton;
    QPushButton* FUndo;
    bool FIsInternal = false;   ///< set while the dialog fills its own fields

private:
    QObject* FTarget = nullptr;
};

/// "Moving Speaker".
class TForm_SpeakerMove : public TForm_ItemMoveBase
{
    Q_OBJECT

public:
    explicit TForm_SpeakerMove(QWidget* owner);

    /// The snapshot of the selected systems; the controls filled, the inputs
    /// of the last use in this program run restored, "Undo move" disabled.
    void Set_Param(TKPSystemBase* aSystem, const TList& aSystemsSel, const TList& aSystemsAll);
    /// The command layer's call per selected system (see TKPSpeakerMove).
    void Get_Param(TKPSystemBase*& aSystem, bool aIsUndo, int32_t aIndex, int32_t& aNumSel)
    {
        FMover.Get_Param(aSystem, aIsUndo, aIndex, aNumSel);
    }
    TKPSpeakerMove& Mover() { return FMover; }

    QLabel* ProductLabel() const { return FProduct; }
    QCheckBox* SpeakerAngleBox() const { return Check_SpeakerAngle; }

protected:
    /// Closing puts the snapshot on the systems' undo list when an Apply moved them.
    void done(int r) override;
    void Button_Apply_Click() override;
    void Button_Undo_Click() override;

private:
    TKPSpeakerMove FMover;
    QLabel* FProduct;
    QCheckBox* Check_SpeakerAngle;
};

/// "Moving Venue Plane".
class TForm_VenuePlane_Move : public TForm_ItemMoveBase
{
    Q_OBJECT

public:
    explicit TForm_VenuePlane_Move(QWidget* owner);
    /// Keeps the window's place for the next opening in this program run.
    ~TForm_VenuePlane_Move() override;

    void Set_Param(TKPVenueItemBase* aVenueItem, const TList& aVenueItemsSel, const TList& aVenueItemsAll);
    void Get_Param(TKPVenueItemBase*& aVenueItem, bool aIsUndo, int32_t aIndex, int32_t& aNumSel)
    {
        FMover.Get_Param(aVenueItem, aIsUndo, aIndex, aNumSel);
    }
    TKPVenuePlaneMove& Mover() { return FMover; }

    TKTCustomComboBox* AudienceCombo() const { return FAudience; }
    TKTNEdit* RotzEdit() const { return NEd_Rotz; }
    TKTNEdit* RotxEdit() const { return NEd_Rotx; }
    TKTNEdit* RotyEdit() const { return NEd_Roty; }
    QCheckBox* InvertBox() const { return Check_Invert; }

protected:
    void Button_Apply_Click() override;
    void Button_Undo_Click() override;

private:
    TKPVenuePlaneMove FMover;
    TKTCustomComboBox* FAudience;
    TKTNEdit* NEd_Rotz;
    TKTNEdit* NEd_Rotx;
    TKTNEdit* NEd_Roty;
    QCheckBox* Check_Invert;
};

/// Shows "Moving Speaker" modally on the main window for the systems (see
/// TForm_SpeakerMove::Set_Param); its messages go to the main window.
void Execute_SpeakerMoveDialog(TKPSystemBase* aSystem, const TList& aSystemsSel, const TList& aSystemsAll);
/// Shows "Moving Venue Plane" modally for the planes.
void Execute_VenuePlaneMoveDialog(TKPVenueItemBase* aVenueItem, const TList& aVenueItemsSel,
                                  const TList& aVenueItemsAll);

/// "Edit Venue Items as": the editor for a plane of the given kind.
class TForm_VenuePlane_EditAs : public TForm_HelpBase
{
    Q_OBJECT

public:
    TForm_VenuePlane_EditAs(QWidget* owner, TKPVenueItemTypes aType);
    TKPVenueItemTypes Get_VenueItemType() const { return FVenueItemType; }
    QPushButton* QuadButton() const { return FQuad; }
    QPushButton* PolygonButton() const { return FPolygon; }
    QPushButton* WallButton() const { return FWall; }
    QPushButton* EscButton() const { return FEsc; }

private:
    TKPVenueItemTypes FVenueItemType = vit_None;
    QPushButton* FQuad;
    QPushButton* FPolygon;
    QPushButton* FWall;
    QPushButton* FEsc;
};

/// Shows "Edit Venue Items as" for a plane kind: the kind chosen, vit_None
/// when cancelled.
TKPVenueItemTypes Execute_EditAsDialog(TKPVenueItemTypes aType);
