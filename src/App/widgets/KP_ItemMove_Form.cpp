/*
 * Runs the dialogs that move speakers and venue planes, and the one that chooses the type a venue
 * item is edited as. The two move dialogs share a base that builds the shift and turn fields, the
 * options and the buttons; each adds its own controls and a mover object that does the work.
 * Set_Param must run before exec: it hands the selection to the mover and fills the controls from
 * the mover's answers. Apply reads the controls into an inputs record for the mover and leaves the
 * dialog open, so that Undo can follow.
 */
#include "KP_ItemMove_Form.h"

#include "KP_ItemMove_ResStr.h"
#include "KP_Prototype_Base.h"
#include "KP_SmallDialogs_ResStr.h"
#include "KP_SpeakerDuplicate_ResStr.h"
#include "KP_System_Base.h"
#include "KP_VenueItemBase.h"
#include "Platform/WinMessages.h"
#include "WI_CtrlsWidgets.h"
#include "WI_Ctrls_ComboWidgets.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

/// Where "Moving Venue Plane" stood when it was last closed in this program run.
QPoint& VenueMoveFormPos()
{
    // Starts at (0, 0), which Set_Param takes as no position stored yet.
    static QPoint p;
    return p;
}

} // namespace

// ================================================================ both move dialogs

TForm_ItemMoveBase::TForm_ItemMoveBase(QWidget* owner, const QString& aRotateCaption, const QString& aCenterCaption)
    : TForm_HelpBase(owner)
{
    // The top row, the grid and the options column are kept in members because the derived
    // constructors, which run after this one, add their own controls to them.
    auto* layout = new QVBoxLayout(this);
    FTopRow = new QHBoxLayout;
    FName = AddNameEdit(this, FTopRow, 220);
    layout->addLayout(FTopRow);

    auto* box = new QGroupBox(this);
    FGrid = new QGridLayout(box);
    FFields.Build(box, FGrid, aRotateCaption);
    FGrid->setColumnMinimumWidth(3, 60);
    layout->addWidget(box);
    for (TKTNEdit* e : {FFields.Offset[0], FFields.Offset[1], FFields.Offset[2], FFields.Angle}) Watch(e);

    auto* optionsRow = new QHBoxLayout;
    FOptions = new QVBoxLayout;
    Check_RotAboutCenter = new QCheckBox(aCenterCaption, this);
    FOptions->addWidget(Check_RotAboutCenter);
    optionsRow->addLayout(FOptions, 1);
    FClear = new QPushButton(ResStr(DupStr::SClear), this);
    optionsRow->addWidget(FClear, 0, Qt::AlignTop);
    layout->addLayout(optionsRow);
    connect(FClear, &QPushButton::clicked, this, [this] { FFields.Clear(); });

    auto* buttons = new QDialogButtonBox(this);
    FApply = buttons->addButton(ResStr(MoveStr::SApply), QDialogButtonBox::ApplyRole);
    FApply->setDefault(true);
    FCloseButton = buttons->addButton(ResStr(SmallDlgStr::SClose), QDialogButtonBox::RejectRole);
    FUndo = buttons->addButton(ResStr(MoveStr::SUndoMove), QDialogButtonBox::ActionRole);
    FUndo->setEnabled(false);
    QPushButton* help = buttons->addButton(ResStr(SmallDlgStr::SHelp), QDialogButtonBox::HelpRole);
    connect(help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
    // Apply has its own connection because a button of ApplyRole doesn't make the box emit
    // accepted; the dialog therefore stays open after it. Only the reject role ends it through the
    // box.
    connect(FApply, &QPushButton::clicked, this, [this] { Button_Apply_Click(); });
    connect(FUndo, &QPushButton::clicked, this, [this] { Button_Undo_Click(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Makes an edit enable "Undo move" in two ways: by a mouse press, seen in the event filter, and by
// a change of its content. Changes made while FIsInternal is set don't count, so filling the
// dialog leaves the button alone.
void TForm_ItemMoveBase::Watch(TKTNEdit* aEdit)
{
    aEdit->installEventFilter(this);
    aEdit->AA_OnChangeEx = [this](void*, bool) {
        if (!FIsInternal) FUndo->setEnabled(true);
    };
}

bool TForm_ItemMoveBase::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // a click into a numeric edit makes "Undo move" available
    if (aEvent->type() == QEvent::MouseButtonPress && qobject_cast<TKTNEdit*>(aWatched) != nullptr)
        FUndo->setEnabled(true);
    return TForm_HelpBase::eventFilter(aWatched, aEvent);
}

void TForm_ItemMoveBase::ShowRefusal(const QString& aMessage) { MsgDlgError(aMessage); }

void TForm_ItemMoveBase::EnableUndo() { FUndo->setEnabled(true); }

// The object passed to the mover's Undo: the one set in FTarget, or else the main window.
QObject* TForm_ItemMoveBase::Target() const { return FTarget != nullptr ? FTarget : MainWindowObject(); }

// Returns false at the first field that yields no number, before aOffset and aTexts are written;
// aAngle may already have been handed to the edit. Both Apply handlers then return without calling
// the mover, so a bad entry moves nothing.
bool TForm_ItemMoveBase::Read_ShiftTurn(T3Vector& aOffset, double& aAngle, QString (&aTexts)[4])
{
    double v[3] = {0, 0, 0};
    for (int32_t a = 0; a < 3; ++a)
        if (!FFields.Offset[a]->GetNumber(v[a], false)) return false;
    if (!FFields.Angle->GetNumber(aAngle, false)) return false;
    aOffset = {v[0], v[1], v[2]};
    FFields.Get_Texts(aTexts);
    return true;
}

// ================================================================ "Moving Speaker"

TForm_SpeakerMove::TForm_SpeakerMove(QWidget* owner)
    : TForm_ItemMoveBase(owner, ResStr(DupStr::SRotate), ResStr(MoveStr::SAboutCenterSpeakers))
{
    setWindowTitle(ResStr(MoveStr::SSpeakerCaption));
    Set_HelpContext(5140);
    FProduct = AddProductLabel(this, FTopRow);
    Check_SpeakerAngle = new QCheckBox(ResStr(DupStr::SSpeakerAngle), this);
    FOptions->insertWidget(0, Check_SpeakerAngle);
}

// The mover gets the selection first, since the name, the product and the visibility of the centre
// option are all asked of it afterwards. FIsInternal covers the whole filling, and Undo is
// disabled at the end, so each call starts with nothing to undo.
void TForm_SpeakerMove::Set_Param(TKPSystemBase* aSystem, const TList& aSystemsSel, const TList& aSystemsAll)
{
    FIsInternal = true;
    FMover.Set_Param(aSystem, aSystemsSel, aSystemsAll);
    const bool single = FMover.Get_NameEnabled();
    TKPSystemBase* system = FMover.Get_System();
    // Name and product belong to one system. When the mover doesn't allow naming, both texts are
    // emptied and the name edit is locked, which keeps one name from seeming to apply to several.
    FName->setEnabled(single);
    FName->setText(single && system != nullptr ? system->Get_NameStr() : QString());
    const TKPPrototype* proto = single && system != nullptr ? system->Get_Prototype_Base() : nullptr;
    FProduct->setText(proto != nullptr ? proto->Get_NameStr() : QString());
    Check_RotAboutCenter->setVisible(FMover.Get_AboutCenterVisible());
    // The shift and turn fields and the speaker angle option come back as the mover class
    // remembered them, not as zeros.
    QString texts[4];
    bool speakerAngle = false;
    TKPSpeakerMove::Get_Remembered(texts, speakerAngle);
    FFields.Set_Texts(texts);
    Check_SpeakerAngle->setChecked(speakerAngle);
    FUndo->setEnabled(false);
    FIsInternal = false;
}

void TForm_SpeakerMove::Button_Apply_Click()
{
    TKPSpeakerMoveInputs in;
    if (!Read_ShiftTurn(in.Offset, in.Angle, in.Texts)) return;
    in.RotateSpeakerAngle = Check_SpeakerAngle->isChecked();
    // A hidden check box can still be ticked, so its state counts only while the user can see it.
    in.RotAboutCenter = Check_RotAboutCenter->isVisible() && Check_RotAboutCenter->isChecked();
    in.NameStr = FName->text();
    ApplyInputs(FMover, in);
}

void TForm_SpeakerMove::Button_Undo_Click() { FMover.Undo(Target()); }

// Close button, Escape and window frame all end in done, which makes it the one place where the
// mover is closed, ahead of the base class finishing the dialog.
void TForm_SpeakerMove::done(int r)
{
    FMover.Close();
    TForm_ItemMoveBase::done(r);
}

// ================================================================ "Moving Venue Plane"

TForm_VenuePlane_Move::TForm_VenuePlane_Move(QWidget* owner)
    : TForm_ItemMoveBase(owner, ResStr(MoveStr::SRotateGlobalOrigin), ResStr(MoveStr::SAboutCenterGroup))
{
    setWindowTitle(ResStr(MoveStr::SVenueCaption));
    Set_HelpContext(6150);
    FAudience = AddAudienceChoice(this, FTopRow);

    // The parent of the angle edit is the group box that holds the grid, so the new controls get
    // the same parent as the shared fields.
    QWidget* box = FFields.Angle->parentWidget();
    FGrid->addWidget(new QLabel(ResStr(MoveStr::SRotateItems), box), 2, 3, 1, 3);
    // Captions and edits are paired by index and run z, x, y; both arrays must keep the same
    // order. Index 0 lands in grid row 3, under the heading in row 2, and index 2 in row 5.
    const char* captions[3] = {MoveStr::SRotz, MoveStr::SRotx, MoveStr::SRoty};
    TKTNEdit** edits[3] = {&NEd_Rotz, &NEd_Rotx, &NEd_Roty};
    for (int32_t i = 0; i < 3; ++i) {
        *edits[i] = DialogNumberEdit(box, -360, 360, 1, 1, true);
        auto* label = new QLabel(ResStr(captions[i]), box);
        label->setBuddy(*edits[i]);
        FGrid->addWidget(label, 3 + i, 3);
        FGrid->addWidget(*edits[i], 3 + i, 4);
        FGrid->addWidget(new QLabel(ResStr(DupStr::SDegree), box), 3 + i, 5);
        Watch(*edits[i]);
    }
    Check_Invert = new QCheckBox(ResStr(MoveStr::SInvert), this);
    FOptions->addWidget(Check_Invert);
    // The clicked signal comes from the user only and not from setChecked, so this needs no
    // FIsInternal test when Set_Param resets the box.
    connect(Check_Invert, &QCheckBox::clicked, this, [this] { FUndo->setEnabled(true); });
}

// The position is stored on destruction, after exec has returned; the next dialog created in this
// run picks it up in Set_Param.
TForm_VenuePlane_Move::~TForm_VenuePlane_Move() { VenueMoveFormPos() = pos(); }

void TForm_VenuePlane_Move::Set_Param(TKPVenueItemBase* aVenueItem, const TList& aVenueItemsSel,
                                      const TList& aVenueItemsAll)
{
    FIsInternal = true;
    FMover.Set_Param(aVenueItem, aVenueItemsSel, aVenueItemsAll);
    const bool single = FMover.Get_NameEnabled();
    TKPVenueItemBase* item = FMover.Get_VenueItem();
    FName->setEnabled(single);
    FName->setText(single && item != nullptr ? item->Get_NameStr() : QString());
    FillAudienceCombo(*FAudience, FMover.Get_IsSingleWall(),
                      single && item != nullptr ? item->Get_AudienceType() : kpa_NoAudience);
    FAudience->setEnabled(single);
    // The mover decides whether there is a horizontal rotation to show; if not, the field stays
    // empty and is not set to 0.
    double rot = 0;
    if (FMover.Get_HorizRotShown(rot))
        NEd_Rotz->SetNumber(rot);
    else
        NEd_Rotz->clear();
    // The x and y rotations are cleared for every selection and enabled or disabled together.
    // Apply relies on that when it tests only NEd_Rotx.
    const bool xy = FMover.Get_LocalRotXYEnabled();
    for (TKTNEdit* e : {NEd_Rotx, NEd_Roty}) {
        e->clear();
        e->setEnabled(xy);
    }
    // Inverting is never carried over from an earlier use, unlike the shift and turn texts, and it
    // is offered only when the selection has a polygon.
    Check_Invert->setChecked(false);
    Check_Invert->setEnabled(FMover.Get_HasPolygon());
    Check_RotAboutCenter->setVisible(FMover.Get_AboutCenterVisible());
    QString texts[4];
    TKPVenuePlaneMove::Get_Remembered(texts);
    FFields.Set_Texts(texts);
    FUndo->setEnabled(false);
    const QPoint at = VenueMoveFormPos();
    // Only a stored position with x above 0 is used; otherwise the window is left to its default
    // placement.
    if (at.x() > 0) move(at);
    FIsInternal = false;
}

// Collects all entries before the mover is called, so a field that can't be read ends the handler
// with nothing applied.
void TForm_VenuePlane_Move::Button_Apply_Click()
{
    TKPVenuePlaneMoveInputs in;
    if (!Read_ShiftTurn(in.Offset, in.Angle, in.Texts)) return;
    if (!NEd_Rotz->GetNumber(in.Rotz, false)) return;
    // Disabled x and y fields are skipped and their inputs keep the record's initial values. When
    // enabled, both must hold a number.
    if (NEd_Rotx->isEnabled() && (!NEd_Rotx->GetNumber(in.Rotx, false) || !NEd_Roty->GetNumber(in.Roty, false)))
        return;
    in.RotAboutCenter = Check_RotAboutCenter->isVisible() && Check_RotAboutCenter->isChecked();
    // As with the centre option, a tick counts only while the box can be used.
    in.Invert = Check_Invert->isEnabled() && Check_Invert->isChecked();
    in.NameStr = FName->text();
    in.Audience = AudienceTypeComboValue(FAudience->Items());
    ApplyInputs(FMover, in);
}

void TForm_VenuePlane_Move::Button_Undo_Click() { FMover.Undo(Target()); }

void Execute_SpeakerMoveDialog(TKPSystemBase* aSystem, const TList& aSystemsSel, const TList& aSystemsAll)
{
    // The form lives on the stack and exec blocks until it closes, so the mover works on the
    // caller's selection only during this call.
    TForm_SpeakerMove form(qobject_cast<QWidget*>(MainWindowObject()));
    form.Set_Param(aSystem, aSystemsSel, aSystemsAll);
    form.exec();
}

void Execute_VenuePlaneMoveDialog(TKPVenueItemBase* aVenueItem, const TList& aVenueItemsSel,
                                  const TList& aVenueItemsAll)
{
    TForm_VenuePlane_Move form(qobject_cast<QWidget*>(MainWindowObject()));
    form.Set_Param(aVenueItem, aVenueItemsSel, aVenueItemsAll);
    form.exec();
}

// ================================================================ "Edit Venue Items as"

TForm_VenuePlane_EditAs::TForm_VenuePlane_EditAs(QWidget* owner, TKPVenueItemTypes aType) : TForm_HelpBase(owner)
{
    // The choices for aType decide which rows appear; all three buttons are created in any case,
    // so their members are valid even when hidden.
    setWindowTitle(ResStr(MoveStr::SEditAsCaption));
    Set_HelpContext(6140);
    const TKPEditAsChoices choices = EditAsChoices(aType);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one row of button and explanation. The row counter advances for hidden rows too, which
    // keeps each choice in a fixed grid row.
    auto addChoice = [&](const char* aCaption, const char* aText, TKPVenueItemTypes aChosen, bool aVisible) {
        auto* button = new QPushButton(ResStr(aCaption), this);
        button->setMinimumWidth(120);
        auto* text = new QLabel(ResStr(aText), this);
        text->setWordWrap(true);
        text->setMinimumWidth(260);
        grid->addWidget(button, row, 0, Qt::AlignTop);
        grid->addWidget(text, row, 1);
        ++row;
        button->setVisible(aVisible);
        text->setVisible(aVisible);
        // aChosen is captured by value because the parameter is gone by the time of the click. The
        // type is stored before accept ends exec, so the caller can read it right after.
        connect(button, &QPushButton::clicked, this, [this, aChosen] {
            FVenueItemType = aChosen;
            accept();
        });
        return button;
    };
    FQuad = addChoice(MoveStr::SEditAsQuad, MoveStr::SEditAsQuadText, vit_Quad, choices.Quad);
    FPolygon = addChoice(MoveStr::SEditAsPolygon, MoveStr::SEditAsPolygonText, vit_Polygon, choices.Polygon);
    FWall = addChoice(MoveStr::SEditAsWall, MoveStr::SEditAsWallText, vit_Wall, choices.Wall);
    layout->addLayout(grid);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    FEsc = new QPushButton(ResStr(MoveStr::SEditAsEsc), this);
    connect(FEsc, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(FEsc);
    layout->addLayout(bottom);
}

// Returns vit_None when the dialog is left by the Esc button or closed, so callers can tell a
// cancelled choice from a chosen type.
TKPVenueItemTypes Execute_EditAsDialog(TKPVenueItemTypes aType)
{
    TForm_VenuePlane_EditAs form(qobject_cast<QWidget*>(MainWindowObject()), aType);
    return form.exec() == QDialog::Accepted ? form.Get_VenueItemType() : vit_None;
}
