/*
 * Builds the plane dialogs on one shared frame: the frame owns the name, audience, colour and
 * position controls, the range check and the buttons, and each kind adds its own edits and copies
 * its parameter record to and from them. Set_Param stores the plane and fills the controls, ending
 * in the kind's Show_Params. The buttons do not write to the plane: they run Valid and hand the
 * dialog to the main window with Request. The values go into the plane in Get_Param, which calls
 * the kind's Write_Params and then the plane's Setup. A kind's constructor adds its groups first
 * and calls Build after them, because groups take their grid cells in the order they are added.
 */
#include "KP_VenuePlane_Params_Form.h"

#include "KP_ColorEdit.h"
#include "KP_Common.h"
#include "KP_FormPlaces.h"
#include "KP_PlaneSketch.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemSphere.h"
#include "KP_VenueItemWall.h"
#include "Platform/SysUtils.h"
#include "VenueWidgets_ResStr.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// The smallest size of a plane, in the display unit: the tolerance at which
/// two vertices are one.
constexpr double MinPlaneSize = 0.001;
/// The facet step of a sphere: finer is clamped by the mesh, coarser than a
/// quarter turn leaves no sphere.
constexpr double MinSphereStep = 0.5, MaxSphereStep = 90;

/// The audience types a wall or a sphere offers, in their order.
constexpr TKPAudienceTypes FewAudiences[] = {kpa_NoAudience, kpa_Surface, kpa_Disabled};

// The object name is what Button() later searches for, so it must be unique within the dialog.
// Auto-default is switched off because Qt otherwise lets whichever button has the focus take the
// Enter key away from Apply.
QPushButton* ParamButton(const char* aText, const char* aName, QWidget* aParent)
{
    auto* b = new QPushButton(ResStr(aText), aParent);
    b->setObjectName(QString::fromLatin1(aName));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Sets up all that the kinds have in common and leaves the area for their groups empty. The flags
// select the long or short audience list, show or hide colour and opacity, and add the New button.
TForm_VenuePlane_Params::TForm_VenuePlane_Params(QWidget* aOwner, const char* aCaption, uint32_t aMsg,
                                                 bool aAllAudiences, bool aColor, bool aNew)
    : TForm_VenuePlaneBase(aOwner), FMsg(aMsg), FAllAudiences(aAllAudiences), FColor(aColor)
{
    setWindowTitle(ResStr(aCaption));
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    FEdit_Name = new QLineEdit(this);
    FEdit_Name->setObjectName(QStringLiteral("Edit_Name"));
    FEdit_Name->setMinimumWidth(180);
    auto* lName = new QLabel(ResStr(VenueWidgetsStr::SPlaneName), this);
    lName->setBuddy(FEdit_Name);
    FCombo_Audience = new QComboBox(this);
    FCombo_Audience->setObjectName(QStringLiteral("Combo_Audience"));
    // The index means different things in the two lists: in the long one it is the enum value
    // itself, in the short one the position in FewAudiences. AudienceOfIndex and IndexOfAudience
    // rely on this, so captions must stay in enum order.
    if (aAllAudiences)
        for (const char* s : AudienceTypeCaptions) FCombo_Audience->addItem(ResStr(s));
    else
        for (TKPAudienceTypes t : FewAudiences) FCombo_Audience->addItem(ResStr(AudienceTypeCaptions[t]));
    auto* lAud = new QLabel(ResStr(VenueWidgetsStr::SPlaneMapping), this);
    lAud->setBuddy(FCombo_Audience);
    top->addWidget(lName);
    top->addWidget(FEdit_Name, 1);
    top->addWidget(lAud);
    top->addWidget(FCombo_Audience);
    FEdit_Alpha = new QLineEdit(QStringLiteral("100"), this);
    FEdit_Alpha->setObjectName(QStringLiteral("Edit_Alpha"));
    FEdit_Alpha->setMaximumWidth(60);
    FLabel_Alpha = new QLabel(ResStr(VenueWidgetsStr::SPlaneOpacity), this);
    FLabel_Alpha->setBuddy(FEdit_Alpha);
    FColorEdit = new TKPColorEdit(this);
    FLabel_Color = new QLabel(ResStr(VenueWidgetsStr::SPlaneColor), this);
    FLabel_Color->setBuddy(FColorEdit);
    top->addWidget(FLabel_Color);
    top->addWidget(FColorEdit);
    top->addWidget(FLabel_Alpha);
    top->addWidget(FEdit_Alpha);
    // The four controls are created for a kind without colour too, because Set_Param fills them
    // unconditionally. Apply_ColorRule returns early for such a kind, so what is hidden here stays
    // hidden.
    if (!aColor)
        for (QWidget* w : std::initializer_list<QWidget*>{FEdit_Alpha, FLabel_Alpha, FColorEdit, FLabel_Color})
            w->hide();
    main->addLayout(top);
    FKindArea = new QWidget(this);
    FKindGrid = new QGridLayout(FKindArea);
    FKindGrid->setContentsMargins(0, 0, 0, 0);
    main->addWidget(FKindArea);
    // Must exist before a kind's constructor runs, since AddEdit gives this label to each edit as
    // the place for its error text.
    FLabel_Error = new QLabel(this);
    FLabel_Error->setObjectName(QStringLiteral("Label_Error"));
    FLabel_Error->setStyleSheet(QStringLiteral("color: #c00000"));
    FLabel_Error->setWordWrap(true);
    main->addWidget(FLabel_Error);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ParamButton(VenueWidgetsStr::SPlaneHelp, "Button_Help", this));
    auto* apply = ParamButton(VenueWidgetsStr::SPlaneApply, "Button_Apply", this);
    // Enter in an edit therefore applies the values and leaves the dialog open.
    apply->setDefault(true);
    buttons->addWidget(apply);
    buttons->addWidget(ParamButton(VenueWidgetsStr::SPlaneOK, "Button_OK", this));
    if (aNew) buttons->addWidget(ParamButton(VenueWidgetsStr::SPlaneNew, "Button_New", this));
    FButton_Close = ParamButton(VenueWidgetsStr::SPlaneClose, "Button_Close", this);
    buttons->addWidget(FButton_Close);
    main->addLayout(buttons);

    connect(Button("Button_Help"), &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
    // An invalid edit stops the request and leaves the dialog as it is. The close button loses the
    // caption that Set_Param gives it for a new plane, because after Apply there is no longer an
    // unapplied new plane to give up.
    connect(apply, &QPushButton::clicked, this, [this] {
        if (!Valid()) return;
        if (FButton_UpdateXYZ) FButton_UpdateXYZ->setEnabled(false);
        FButton_Close->setText(ResStr(VenueWidgetsStr::SPlaneClose));
        Request(FMsg, nullptr, false);
        FIsNew = false;
    });
    // Passes aSend as true where Apply passes false, and closes only after Request has returned.
    connect(Button("Button_OK"), &QPushButton::clicked, this, [this] {
        if (!Valid()) return;
        Request(FMsg, nullptr, true);
        accept();
    });
    // The edited plane goes along as the model for the new one. The dialog stays open, so it can
    // be given the next plane through Set_Param.
    if (aNew)
        connect(Button("Button_New"), &QPushButton::clicked, this, [this] {
            if (!Valid()) return;
            if (FButton_UpdateXYZ) FButton_UpdateXYZ->setEnabled(false);
            Request(FMsg, FVenueItem, false);
        });
    connect(FButton_Close, &QPushButton::clicked, this, [this] { reject(); });
    // Connected after the list was filled, so adding the items above does not run the colour rule
    // on a half-built dialog.
    connect(FCombo_Audience, &QComboBox::currentIndexChanged, this, [this] { Apply_ColorRule(); });
    // The finished signal comes for accept and reject alike. The object name is read when the
    // signal arrives, by which time the kind's constructor has set it; during this constructor it
    // is still empty.
    connect(this, &QDialog::finished, this, [this] { RememberFormPlace(objectName(), *this); });
}

// Adds the position group, so a kind calls it after its own groups. With an empty aAnchors no
// origin list and no update button are made; both pointers then stay null, which is why the other
// methods test FButton_UpdateXYZ before using it.
void TForm_VenuePlane_Params::Build(const std::vector<const char*>& aAnchors)
{
    auto* g = AddGroup(VenueWidgetsStr::SPlanePosition);
    auto* grid = static_cast<QGridLayout*>(g->layout());
    const char* names[3] = {"NEd_Pos_X", "NEd_Pos_Y", "NEd_Pos_Z"};
    const char* captions[3] = {"X", "Y", "Z"};
    // The negative minimum keeps the coordinates out of the size check in Valid, so 0 is an
    // acceptable position.
    for (int i = 0; i < 3; ++i)
        FNEd_Pos[i] = AddEdit(grid, i, captions[i], names[i], -1e15, 1e15, 3, false, ut_Distance);
    if (!aAnchors.empty()) {
        FCombo_Anchor = new QComboBox(g);
        FCombo_Anchor->setObjectName(QStringLiteral("Combo_Anchor"));
        for (const char* s : aAnchors) FCombo_Anchor->addItem(ResStr(s));
        auto* l = new QLabel(ResStr(VenueWidgetsStr::SPlaneOrigin), g);
        l->setBuddy(FCombo_Anchor);
        grid->addWidget(l, 3, 0);
        grid->addWidget(FCombo_Anchor, 3, 1);
        FButton_UpdateXYZ = ParamButton(VenueWidgetsStr::SPlaneUpdateXYZ, "Button_UpdateXYZ", g);
        grid->addWidget(FButton_UpdateXYZ, 3, 2);
        // The activated signal comes from a choice by the user and not from setCurrentIndex, so
        // loading a plane does not enable the button. Choosing another origin leaves the
        // coordinates alone until the button is pressed; without it, Write_Params stores the new
        // origin together with the old coordinates.
        connect(FCombo_Anchor, &QComboBox::activated, this, [this] { FButton_UpdateXYZ->setEnabled(true); });
        connect(FButton_UpdateXYZ, &QPushButton::clicked, this, [this] { Show_Pos(AnchorPoint()); });
    }
    grid->addWidget(new QLabel(ResStr(VenueWidgetsStr::SPlaneCoordinatesIn) + LengthUnitName(false), g), 4, 0, 1, 3);
}

// Fills the kind area row by row, two groups wide, using the number of items already there. Items
// 0 to 3 land in cells (0,0), (0,1), (1,0) and (1,1), so a kind with size, orientation and
// position groups has (1,1) left for its sketch. The grid layout made here is what callers get
// back by casting layout().
QGroupBox* TForm_VenuePlane_Params::AddGroup(const char* aCaption)
{
    auto* g = new QGroupBox(ResStr(aCaption), FKindArea);
    new QGridLayout(g);
    FKindGrid->addWidget(g, FKindGrid->count() / 2, FKindGrid->count() % 2);
    return g;
}

// Lays out one row of caption, edit and unit. The widgets are parented to the group that owns the
// grid, so aGrid must already be installed on a widget. A degree edit is labelled "deg", any other
// unit shows the current length unit.
TKTNEdit* TForm_VenuePlane_Params::AddEdit(QGridLayout* aGrid, int aRow, const char* aCaption, const char* aName,
                                           double aMin, double aMax, int aDeci, bool aBlankZero, TUnitTypes aUnit)
{
    auto* e = new TKTNEdit(aGrid->parentWidget());
    e->setObjectName(QString::fromLatin1(aName));
    TWNPropRec p;
    p.MM = {aMin, aMax};
    p.Deci = aDeci;
    p.BlankAsZero = aBlankZero;
    p.SpinLinStep = 1;
    e->Set_NumProp(p);
    auto* l = new QLabel(ResStr(aCaption), aGrid->parentWidget());
    l->setBuddy(e);
    e->Set_CaptionLabel(l);
    e->Set_ErrMsgPanel(FLabel_Error);
    aGrid->addWidget(l, aRow, 0);
    aGrid->addWidget(e, aRow, 1);
    aGrid->addWidget(new QLabel(aUnit == ut_Degree ? QStringLiteral("deg") : LengthUnitName(false),
                                aGrid->parentWidget()),
                     aRow, 2);
    // Being in this list is what makes Valid check the edit; one created without AddEdit would be
    // applied unchecked.
    FEdits.push_back(e);
    return e;
}

// Searches the whole dialog, nested groups included, and returns null when the button was not
// made, such as "Button_New" on a wall.
QPushButton* TForm_VenuePlane_Params::Button(const char* aName) const
{
    return findChild<QPushButton*>(QString::fromLatin1(aName));
}

// Text that gives no number reads as 0, indistinguishable from a typed 0. The result is therefore
// only meaningful for an edit that Valid has accepted.
double TForm_VenuePlane_Params::Read(TKTNEdit* aEdit) const
{
    double v = 0;
    return aEdit->GetNumber(v, true) ? v : 0;
}

T3Vector TForm_VenuePlane_Params::Read_Pos() const
{
    return {Read(FNEd_Pos[0]), Read(FNEd_Pos[1]), Read(FNEd_Pos[2])};
}

void TForm_VenuePlane_Params::Show_Pos(const T3Vector& aPos)
{
    FNEd_Pos[0]->SetNumber(aPos.x);
    FNEd_Pos[1]->SetNumber(aPos.y);
    FNEd_Pos[2]->SetNumber(aPos.z);
}

// Stops at the first edit that fails, so one error is shown at a time. Disabled edits are skipped
// because their values are not used: the back width of a quadrangle with equal widths may hold
// anything. The error text is cleared only when all have passed.
bool TForm_VenuePlane_Params::Valid()
{
    for (TKTNEdit* e : FEdits) {
        if (!e->isEnabled()) continue;
        if (!e->CanClose(false)) return false;
        // an empty size reads as 0, and a plane of size 0 is none
        const TWNPropRec& p = e->NumProp();
        // Applies to edits with a positive minimum, that is sizes and the sphere's step. An empty
        // length reads as 0, which is below 0.001, and is refused; an empty back width is let
        // through because it is FZeroAllowed.
        if (p.MM.min > 0 && e != FZeroAllowed && Read(e) < p.MM.min) {
            e->HandleError(if_OverflowMin, RangeToStr(p.MM, p.Deci, p.UnitType, true, false), false);
            return false;
        }
    }
    FLabel_Error->clear();
    return true;
}

// A combo without a selection has index -1, which becomes the first entry in both lists. The upper
// clamp of 2 is the last index of FewAudiences and must follow if that array grows.
TKPAudienceTypes TForm_VenuePlane_Params::AudienceOfIndex(int aIndex) const
{
    if (FAllAudiences) return static_cast<TKPAudienceTypes>(std::max(0, aIndex));
    return FewAudiences[std::clamp(aIndex, 0, 2)];
}

// The inverse of AudienceOfIndex for types the list offers. For the short list the fallback to
// index 0 shows kpa_NoAudience, and that is then also what Get_Param stores.
int TForm_VenuePlane_Params::IndexOfAudience(TKPAudienceTypes aType) const
{
    if (FAllAudiences) return static_cast<int>(aType);
    for (int i = 0; i < 3; ++i)
        if (FewAudiences[i] == aType) return i;
    return 0;   // a type the kind does not offer: the first it does
}

// Colour and opacity belong to planes without an audience mapping. The controls are disabled as
// well as hidden because Get_Param tests isEnabled: isVisible would also be false whenever the
// dialog itself is not on screen.
void TForm_VenuePlane_Params::Apply_ColorRule()
{
    if (!FColor) return;
    const bool noAudience = AudienceOfIndex(FCombo_Audience->currentIndex()) == kpa_NoAudience;
    for (QWidget* w : std::initializer_list<QWidget*>{FEdit_Alpha, FLabel_Alpha, FColorEdit, FLabel_Color}) {
        w->setEnabled(noAudience);
        w->setVisible(noAudience);
    }
}

// The base call comes first because Show_Params takes the plane from FVenueItem. It can be called
// again while the dialog is open, and then replaces the values shown.
void TForm_VenuePlane_Params::Set_Param(TKPVenueItemBase& aItem, bool aIsNew,
                                        const std::vector<TKPVenueItemBase*>& aAllItems)
{
    TForm_VenuePlaneBase::Set_Param(aItem, aIsNew, aAllItems);
    // a New keeps the editor where the user has it
    if (!isVisible()) RestoreFormPlace(objectName(), *this);
    FButton_Close->setText(ResStr(aIsNew ? VenueWidgetsStr::SPlaneEsc : VenueWidgetsStr::SPlaneClose));
    FEdit_Name->setText(aItem.Get_NameStr());
    FCombo_Audience->setCurrentIndex(IndexOfAudience(aItem.Get_AudienceType()));
    FEdit_Alpha->setText(aItem.Get_AlphaAsString());
    FColorEdit->Set_Color(aItem.Get_VenuePicCtrl().HasSolidColor, aItem.Get_SolidColor());
    Show_Params();
    // Called directly because the combo's signal comes only when the index changes; a plane of the
    // same type as the one before would otherwise not get the rule applied.
    Apply_ColorRule();
    // The coordinates just shown already belong to the stored origin, so there is nothing to
    // convert until the user picks another.
    if (FButton_UpdateXYZ) FButton_UpdateXYZ->setEnabled(false);
}

// Does nothing before Set_Param has supplied a plane. It does not check the edits itself but
// relies on the Valid call made by the buttons. Setup comes last so that it works on the complete
// set of new values.
void TForm_VenuePlane_Params::Get_Param()
{
    if (!FVenueItem) return;
    FVenueItem->Set_NameStr(FEdit_Name->text().trimmed());
    FVenueItem->Set_AudienceType(AudienceOfIndex(FCombo_Audience->currentIndex()));
    // With another audience type the plane keeps its stored colour and opacity, so they are back
    // when the user returns to no audience.
    if (FColor && FColorEdit->isEnabled()) {
        FVenueItem->Set_SolidColor(FColorEdit->HasColor(), FColorEdit->Color());
        FVenueItem->Set_AlphaAsString(FEdit_Alpha->text());
        FColorEdit->Store_CustomColors();
    }
    Write_Params();
    FVenueItem->Setup(false);
}

// ================================================================ quadrangle

TForm_VenuePlane_Quad::TForm_VenuePlane_Quad(QWidget* aOwner)
    : TForm_VenuePlane_Params(aOwner, VenueWidgetsStr::SQuadCaption, KPMsg_VenuePlaneQuadForm, true, true, true)
{
    using namespace VenueWidgetsStr;
    // The name is also the key under which the window place is remembered and restored.
    setObjectName(QStringLiteral("Form_VenuePlane_Quad"));
    auto* size = AddGroup(SQuadSize);
    auto* gs = static_cast<QGridLayout*>(size->layout());
    FW1 = AddEdit(gs, 0, SQuadW1, "NEd_W1", MinPlaneSize, 1e15, 3, false, ut_Distance);
    FW2 = AddEdit(gs, 1, SQuadW2, "NEd_W2", MinPlaneSize, 1e15, 3, true, ut_Distance);
    FD = AddEdit(gs, 2, SQuadLength, "NEd_D", MinPlaneSize, 1e15, 3, false, ut_Distance);
    FZeroAllowed = FW2;   // an empty back width: the plane narrows to a point
    FCheck_IsAnIso = new QCheckBox(ResStr(SQuadIsAnIso), size);
    FCheck_IsAnIso->setObjectName(QStringLiteral("Check_IsAnIso"));
    gs->addWidget(FCheck_IsAnIso, 3, 0, 1, 3);
    auto* orient = AddGroup(SQuadOrientation);
    auto* go = static_cast<QGridLayout*>(orient->layout());
    FdH = AddEdit(go, 0, SQuadSlope, "NEd_dH", -1e15, 1e15, 3, false, ut_Distance);
    FRot = AddEdit(go, 1, SQuadRotation, "NEd_Rot", -1e15, 1e15, 2, false, ut_Degree);
    FCombo_RotMode = new QComboBox(orient);
    FCombo_RotMode->setObjectName(QStringLiteral("Combo_RotMode"));
    for (const char* s : SQuadRotModes) FCombo_RotMode->addItem(ResStr(s));
    auto* lMode = new QLabel(ResStr(SQuadRotMode), orient);
    lMode->setBuddy(FCombo_RotMode);
    go->addWidget(lMode, 2, 0);
    go->addWidget(FCombo_RotMode, 2, 1);
    // Size and orientation already hold the top row, so the position group goes to (1,0) and the
    // sketch can be put at (1,1).
    Build({std::begin(SQuadAnchors), std::end(SQuadAnchors)});
    FKindGrid->addWidget(new TKPPlaneSketch(TKPPlaneSketch::pk_Quad, this), 1, 1, Qt::AlignCenter);
    connect(FCheck_IsAnIso, &QCheckBox::toggled, this, [this](bool aOn) { FW2->setEnabled(aOn); });
}

// Throws when the plane is not a quadrangle, since the dialog has no meaningful values for another
// kind. Both combos use the enum value as index, so their captions must keep the enum's order.
void TForm_VenuePlane_Quad::Show_Params()
{
    auto* quad = dynamic_cast<TKPVenueItemQuad*>(FVenueItem);
    if (!quad) throw EKTSystem(1);
    const TKPVenueQuadParamsRec p = quad->Get_QuadParams();
    FW1->SetNumber(p.W1);
    if (p.IsAnIso)
        FW2->SetNumber(p.W2);
    else
        FW2->clear();
    FD->SetNumber(p.D);
    FdH->SetNumber(p.dH);
    FRot->SetNumber(p.Rot);
    Show_Pos(p.Pos);
    Combo_Anchor()->setCurrentIndex(static_cast<int>(p.Pos_AnchorType));
    FCombo_RotMode->setCurrentIndex(static_cast<int>(p.RotModeType));
    FCheck_IsAnIso->setChecked(p.IsAnIso);
    // Needed besides the toggled handler: a box that was already unchecked sends no signal, and
    // the back width would stay enabled.
    FW2->setEnabled(p.IsAnIso);
}

void TForm_VenuePlane_Quad::Write_Params()
{
    auto* quad = dynamic_cast<TKPVenueItemQuad*>(FVenueItem);
    if (!quad) throw EKTSystem(1);
    // Starts from the stored record so that any field without a control here keeps its value.
    TKPVenueQuadParamsRec p = quad->Get_QuadParams();
    p.IsAnIso = FCheck_IsAnIso->isChecked();
    p.Pos_AnchorType = static_cast<TKPVenueAnchorTypes>(Combo_Anchor()->currentIndex());
    p.RotModeType = static_cast<TKPVenueRotModeTypes>(FCombo_RotMode->currentIndex());
    p.Pos = Read_Pos();
    p.W1 = Read(FW1);
    // With the box unchecked the back width follows the front: W1 of 10 gives W2 of 10 whatever
    // the edit holds. With it checked and the edit empty, W2 becomes 0.
    p.W2 = p.IsAnIso ? Read(FW2) : p.W1;
    p.D = Read(FD);
    p.dH = Read(FdH);
    p.Rot = Read(FRot);
    quad->Set_QuadParams(p);
}

// Takes the corners from the stored plane, so sizes or angles typed but not yet applied do not
// affect the coordinates shown.
T3Vector TForm_VenuePlane_Quad::AnchorPoint() const
{
    return QuadAnchorPoint(FVenueItem->Get_Quad(), static_cast<TKPVenueAnchorTypes>(Combo_Anchor()->currentIndex()));
}

// ================================================================ wall

TForm_VenuePlane_Wall::TForm_VenuePlane_Wall(QWidget* aOwner)
    : TForm_VenuePlane_Params(aOwner, VenueWidgetsStr::SWallCaption, KPMsg_VenuePlaneWallForm, false, true, false)
{
    using namespace VenueWidgetsStr;
    // A wall has the short audience list, colour controls and no New button. FZeroAllowed stays
    // null, so neither width nor height may be left empty.
    setObjectName(QStringLiteral("Form_VenuePlane_Wall"));
    auto* size = AddGroup(SQuadSize);
    auto* gs = static_cast<QGridLayout*>(size->layout());
    FW = AddEdit(gs, 0, SWallW, "NEd_W", MinPlaneSize, 1e15, 3, true, ut_Distance);
    FH = AddEdit(gs, 1, SWallH, "NEd_H", MinPlaneSize, 1e15, 3, true, ut_Distance);
    auto* orient = AddGroup(SWallOrientation);
    FRot = AddEdit(static_cast<QGridLayout*>(orient->layout()), 0, SWallRotation, "NEd_Rot", -1e15, 1e15, 2, false,
                   ut_Degree);
    Build({std::begin(SWallAnchors), std::end(SWallAnchors)});
    FKindGrid->addWidget(new TKPPlaneSketch(TKPPlaneSketch::pk_Wall, this), 1, 1, Qt::AlignCenter);
}

void TForm_VenuePlane_Wall::Show_Params()
{
    auto* wall = dynamic_cast<TKPVenueItemWall*>(FVenueItem);
    if (!wall) throw EKTSystem(1);
    const TKPVenueWallParamsRec p = wall->Get_WallParams();
    FW->SetNumber(p.W);
    FH->SetNumber(p.H);
    FRot->SetNumber(p.Rot);
    Show_Pos(p.Pos);
    Combo_Anchor()->setCurrentIndex(static_cast<int>(p.Pos_AnchorType));
}

// Like the quadrangle, edits a copy of the stored record and sets it back in one call, so the wall
// is not changed field by field.
void TForm_VenuePlane_Wall::Write_Params()
{
    auto* wall = dynamic_cast<TKPVenueItemWall*>(FVenueItem);
    if (!wall) throw EKTSystem(1);
    TKPVenueWallParamsRec p = wall->Get_WallParams();
    p.W = Read(FW);
    p.H = Read(FH);
    p.Rot = Read(FRot);
    p.Pos = Read_Pos();
    p.Pos_AnchorType = static_cast<TKPVenueAnchorWallTypes>(Combo_Anchor()->currentIndex());
    wall->Set_WallParams(p);
}

// Works from the stored parameters, not from the edits, and passes a freshly initialised scale
// record.
T3Vector TForm_VenuePlane_Wall::AnchorPoint() const
{
    auto* wall = dynamic_cast<TKPVenueItemWall*>(FVenueItem);
    if (!wall) throw EKTSystem(1);
    // the stored wall as the editor shows it: in a mirrored venue its base
    // is the lower edge, where the data's top edge went
    TKPDataScaleRec none;
    InitDataScaleRec(none);
    return WallAnchorPoint(WallParamsToCorners(wall->Get_WallParams(), none),
                           static_cast<TKPVenueAnchorWallTypes>(Combo_Anchor()->currentIndex()));
}

// ================================================================ sphere

TForm_VenuePlane_Sphere::TForm_VenuePlane_Sphere(QWidget* aOwner)
    : TForm_VenuePlane_Params(aOwner, VenueWidgetsStr::SSphereCaption, KPMsg_VenuePlaneSphereForm, false, false,
                              true)
{
    using namespace VenueWidgetsStr;
    // A sphere passes no anchors, so Combo_Anchor() is null here and must not be used by this
    // kind. Its two groups, size and position, stand side by side in the top row.
    setObjectName(QStringLiteral("Form_VenuePlane_Sphere"));
    Button("Button_Help")->hide();
    auto* size = AddGroup(SQuadSize);
    auto* gs = static_cast<QGridLayout*>(size->layout());
    FR = AddEdit(gs, 0, SSphereR, "NEd_R", MinPlaneSize, 1e15, 3, false, ut_Distance);
    // A step of 90 degrees goes round in 4 facets, the smallest step of 0.5 in 720.
    FDelta = AddEdit(gs, 1, SSphereDelta, "NEd_Delta", MinSphereStep, MaxSphereStep, 3, false, ut_Degree);
    Build({});
}

void TForm_VenuePlane_Sphere::Show_Params()
{
    auto* sphere = dynamic_cast<TKPVenueItemSphere*>(FVenueItem);
    if (!sphere) throw EKTSystem(1);
    const TKPVenueSphereParamsRec p = sphere->Get_SphereParams();
    FR->SetNumber(p.R);
    FDelta->SetNumber(p.Delta);
    Show_Pos(p.Pos);
}

// Radius, step and position go into a copy of the stored record, which is set back once all three
// are read.
void TForm_VenuePlane_Sphere::Write_Params()
{
    auto* sphere = dynamic_cast<TKPVenueItemSphere*>(FVenueItem);
    if (!sphere) throw EKTSystem(1);
    TKPVenueSphereParamsRec p = sphere->Get_SphereParams();
    p.R = Read(FR);
    p.Delta = Read(FDelta);
    p.Pos = Read_Pos();
    sphere->Set_SphereParams(p);
}
