/*
 * Provides two dialogs around plain value records. The scale dialog edits shift, angle and factor;
 * each Apply checks the edits and posts the dialog to the main window, and Get_Param turns the
 * edits into a scale record with blanks replaced by neutral values. The export dialog runs modally
 * through RunExportVenueDialog, which starts it with the last accepted choice and stores the new
 * one only when it is accepted.
 */
#include "KP_VenueScale_Form.h"

#include "KP_Common.h"
#include "KP_FormPlaces.h"
#include "Platform/WinMessages.h"
#include "VenueWidgets_ResStr.h"
#include "W_Math0.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int32_t HelpVenueScale = 5140;
constexpr int32_t HelpExportVenue = 6120;
// Lives as long as the program, so the export dialog reopens with the previous choice although a
// new form is made each time.
TKPExportVenueChoice LastExportChoice;

// aStep is the amount one spin step changes the value: 1 for the angle, 0.1 for the shifts and the
// factor.
TKTNEdit* ScaleNumEdit(QWidget* aParent, const char* aName, double aMin, double aMax, int aDeci, double aStep)
{
    auto* e = new TKTNEdit(aParent);
    e->setObjectName(QString::fromLatin1(aName));
    TWNPropRec p;
    p.MM = {aMin, aMax};
    p.Deci = aDeci;
    p.BlankAsZero = true;
    p.SpinLinStep = aStep;
    e->Set_NumProp(p);
    return e;
}

// Blank text is answered before the edit is asked, and unreadable text gives 0 too. For the
// factor, Get_Param turns that 0 into 1.
double ScaleReadEdit(TKTNEdit* aEdit)
{
    if (aEdit->text().trimmed().isEmpty()) return 0;
    double v = 0;
    return aEdit->GetNumber(v, true) ? v : 0;
}

} // namespace

// The other methods address the edits by index: 0 to 2 are the shifts in X, Y and Z, 3 the angle
// and 4 the factor. A new edit must not disturb this order.
TForm_VenueScale::TForm_VenueScale(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    using namespace VenueWidgetsStr;
    setObjectName(QStringLiteral("Form_VenueScale"));
    setWindowTitle(ResStr(SScaleCaption));
    Set_HelpContext(HelpVenueScale);
    auto* main = new QVBoxLayout(this);
    auto* gShift = new QGroupBox(ResStr(SScaleShift), this);
    auto* ls = new QGridLayout(gShift);
    const char* names[3] = {"NEd_X", "NEd_Y", "NEd_Z"};
    for (int i = 0; i < 3; ++i) {
        FNEd[i] = ScaleNumEdit(gShift, names[i], -10000, 10000, 2, 0.1);
        auto* l = new QLabel(ResStr(SScaleShiftCaptions[i]), gShift);
        FNEd[i]->Set_CaptionLabel(l);
        ls->addWidget(l, i, 0);
        ls->addWidget(FNEd[i], i, 1);
    }
    FLabel_Units = new QLabel(gShift);
    ls->addWidget(FLabel_Units, 0, 2);
    main->addWidget(gShift);
    auto* gRot = new QGroupBox(ResStr(SScaleRotate), this);
    auto* lr = new QGridLayout(gRot);
    FNEd[3] = ScaleNumEdit(gRot, "NEd_Rot", -360, 360, 1, 1);
    auto* lRot = new QLabel(ResStr(SScaleAngle), gRot);
    FNEd[3]->Set_CaptionLabel(lRot);
    lr->addWidget(lRot, 0, 0);
    lr->addWidget(FNEd[3], 0, 1);
    lr->addWidget(new QLabel(QStringLiteral("deg"), gRot), 0, 2);
    main->addWidget(gRot);
    auto* gScale = new QGroupBox(ResStr(SScaleScaling), this);
    auto* lf = new QGridLayout(gScale);
    FNEd[4] = ScaleNumEdit(gScale, "NEd_Scale", -1e15, 1e15, 3, 0.1);
    auto* lFac = new QLabel(ResStr(SScaleFactor), gScale);
    FNEd[4]->Set_CaptionLabel(lFac);
    lf->addWidget(lFac, 0, 0);
    lf->addWidget(FNEd[4], 0, 1);
    main->addWidget(gScale);
    FLabel_Error = new QLabel(this);
    FLabel_Error->setObjectName(QStringLiteral("Label_Error"));
    FLabel_Error->setStyleSheet(QStringLiteral("color: #c00000"));
    FLabel_Error->setWordWrap(true);
    main->addWidget(FLabel_Error);
    // The label is created after the edits so that it sits below the groups, hence this separate
    // pass to connect it.
    for (TKTNEdit* e : FNEd) e->Set_ErrMsgPanel(FLabel_Error);

    auto* buttons = new QDialogButtonBox(this);
    // Apply and reset roles trigger neither accepted nor rejected, so both buttons need their own
    // click handlers and leave the dialog open.
    FButton_Apply = buttons->addButton(ResStr(SScaleApply), QDialogButtonBox::ApplyRole);
    FButton_Apply->setDefault(true);
    FButton_Reset = buttons->addButton(ResStr(SScaleReset), QDialogButtonBox::ResetRole);
    buttons->addButton(ResStr(SPlaneClose), QDialogButtonBox::RejectRole);
    buttons->addButton(QDialogButtonBox::Help);
    main->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
    // Blank edits skip the check because they have a meaning: no shift, no rotation, factor 1. The
    // first edit that fails ends the handler before anything is posted.
    connect(FButton_Apply, &QPushButton::clicked, this, [this] {
        for (TKTNEdit* e : FNEd)
            if (!e->text().trimmed().isEmpty() && !e->CanClose(false)) return;
        FLabel_Error->clear();
        // The pointer travels as a QObject*, so the receiver must cast wParam back to exactly that
        // type before going to the dialog class. The message is posted, not sent, so the dialog
        // must still exist when it is handled.
        if (QObject* mainWindow = MainWindowObject())
            PostMessage(mainWindow, KPMsg_VenueScaleForm, reinterpret_cast<WPARAM>(static_cast<QObject*>(this)), 0);
    });
    // Changes only the edits; the venue keeps its scale until Apply. The result reads as shift 0,
    // angle 0 and factor 1.
    connect(FButton_Reset, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 4; ++i) FNEd[i]->clear();
        FNEd[4]->setText(QStringLiteral("1.0"));
    });
}

// The place is stored on destruction rather than on closing. The object name is still valid here
// because the QObject part is destroyed later.
TForm_VenueScale::~TForm_VenueScale()
{
    RememberFormPlace(objectName(), *this);
}

// A visible dialog is not moved, so new values can be shown while the user works with it. Of the
// rotation only the z angle has an edit.
void TForm_VenueScale::Set_Param(const TKPDataScaleRec& aScale)
{
    if (!isVisible()) RestoreFormPlace(objectName(), *this);
    FLabel_Units->setText(LengthUnitName(false));
    FNEd[0]->SetNumber(aScale.Offset.x);
    FNEd[1]->SetNumber(aScale.Offset.y);
    FNEd[2]->SetNumber(aScale.Offset.z);
    FNEd[3]->SetNumber(aScale.Rot.z);
    FNEd[4]->SetNumber(aScale.ScaleFactor);
}

// Builds a fresh record, so rotation about x and y comes from InitDataScaleRec and not from the
// record given to Set_Param.
TKPDataScaleRec TForm_VenueScale::Get_Param() const
{
    TKPDataScaleRec r;
    InitDataScaleRec(r);
    r.Rot.z = ReduceAngle360(ScaleReadEdit(FNEd[3]), 0);
    // Negative zero compares equal to 0, so the assignment replaces it with positive zero.
    if (r.Rot.z == 0) r.Rot.z = 0;   // no -0
    const double f = ScaleReadEdit(FNEd[4]);
    // A factor of 0 would shrink the venue to a point, so a blank or practically zero factor
    // counts as 1. Negative factors pass: -2 stays -2.
    r.ScaleFactor = std::fabs(f) < 1e-15 ? 1 : f;
    r.Offset = {ScaleReadEdit(FNEd[0]), ScaleReadEdit(FNEd[1]), ScaleReadEdit(FNEd[2])};
    return r;
}

// ================================================================ export

TForm_ExportVenue::TForm_ExportVenue(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    using namespace VenueWidgetsStr;
    setObjectName(QStringLiteral("Form_ExportVenue"));
    setWindowTitle(ResStr(SExportCaption));
    Set_HelpContext(HelpExportVenue);
    auto* main = new QVBoxLayout(this);
    auto* gFormat = new QGroupBox(ResStr(SExportFormat), this);
    auto* lf = new QGridLayout(gFormat);
    FRadio_Format = new QButtonGroup(this);
    // The button id is the format's enum value, so the captions must stay in the enum's order.
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(ResStr(SExportFormats[i]), gFormat);
        FRadio_Format->addButton(r, i);
        lf->addWidget(r, 0, i);
    }
    main->addWidget(gFormat);
    FCheck_OnlyActive = new QCheckBox(ResStr(SExportOnlyActive), this);
    FCheck_OnlyActive->setObjectName(QStringLiteral("Check_OnlyActive"));
    FCheck_IncludeSpeakers = new QCheckBox(ResStr(SExportIncludeSpeakers), this);
    FCheck_IncludeSpeakers->setObjectName(QStringLiteral("Check_IncludeSpeakers"));
    main->addWidget(FCheck_OnlyActive);
    main->addWidget(FCheck_IncludeSpeakers);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    main->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
    // idClicked reports clicks by the user and not setChecked, which is why Set_Param sets the
    // visibility of the speaker box itself.
    connect(FRadio_Format, &QButtonGroup::idClicked, this, [this](int aId) {
        if (!FIsInternal) FCheck_IncludeSpeakers->setVisible(aId == vex_DXFLines);
    });
}

void TForm_ExportVenue::Set_Param(const TKPExportVenueChoice& aChoice)
{
    FIsInternal = true;
    // An id without a button gives null, and no radio button is changed.
    if (QAbstractButton* b = FRadio_Format->button(static_cast<int>(aChoice.Format))) b->setChecked(true);
    FCheck_OnlyActive->setChecked(aChoice.OnlyActive);
    FCheck_IncludeSpeakers->setChecked(aChoice.IncludeSpeakers);
    FCheck_IncludeSpeakers->setVisible(aChoice.Format == vex_DXFLines);
    FIsInternal = false;
}

// With no format checked the result is vex_DXFLines. The speaker box is read even while hidden, so
// IncludeSpeakers can be true together with vex_EaseFace.
TKPExportVenueChoice TForm_ExportVenue::Get_Param() const
{
    TKPExportVenueChoice c;
    c.Format = FRadio_Format->checkedId() == vex_EaseFace ? vex_EaseFace : vex_DXFLines;
    c.OnlyActive = FCheck_OnlyActive->isChecked();
    c.IncludeSpeakers = FCheck_IncludeSpeakers->isChecked();
    return c;
}

// aChoice is output only: its incoming value is not read, and on cancel both it and the remembered
// choice stay as they were.
bool RunExportVenueDialog(QWidget* aOwner, TKPExportVenueChoice& aChoice)
{
    TForm_ExportVenue form(aOwner);
    form.Set_Param(LastExportChoice);   // it opens over its owner
    if (form.exec() != QDialog::Accepted) return false;
    aChoice = LastExportChoice = form.Get_Param();
    return true;
}
