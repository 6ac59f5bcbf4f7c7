/*
 * Shows the modal dialog that asks for the size and file format of a saved picture. FChoice holds
 * the state: radio clicks write into it, and the factor field is enabled or disabled from it. The
 * typed factor stays in its edit field until Get_Param reads it. SaveAsPictureDialog runs the
 * whole sequence of filling the form, executing it and reading it back, and it changes the
 * caller's record only after OK.
 */
#include "KP_SaveAsPicture_Form.h"

#include "Draw_ResStr.h"
#include "Platform/WinMessages.h"
#include "WI_CtrlsWidgets.h"
#include "W_Strings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TForm_SaveAsPicture::TForm_SaveAsPicture(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    setWindowTitle(ResStr(DrawStr::SSaveAsPictureCaption));

    Radio_Spec = new QGroupBox(ResStr(DrawStr::SSaveAsPictureSizeWay), this);
    Radio_Spec->setObjectName(QStringLiteral("Radio_Spec"));
    Radio_SizeScreen = new QRadioButton(ResStr(DrawStr::SSaveAsPictureSizeScreen), Radio_Spec);
    Radio_SizeUser = new QRadioButton(ResStr(DrawStr::SSaveAsPictureSizeUser), Radio_Spec);
    FSizeWayGroup = new QButtonGroup(this);
    // The enum values serve as button ids, so a clicked id can go straight to FChoice and an index
    // from FChoice finds its button again.
    FSizeWayGroup->addButton(Radio_SizeScreen, sapr_Screen);
    FSizeWayGroup->addButton(Radio_SizeUser, sapr_User);

    Label_Factor = new QLabel(ResStr(DrawStr::SSaveAsPictureFactor), Radio_Spec);
    NEd_Factor = new TKTNEdit(Radio_Spec);
    NEd_Factor->setObjectName(QStringLiteral("NEd_Factor"));
    NEd_Factor->SetAA_IsInteger(true);
    NEd_Factor->Set_Range(TKPSaveAsPictureChoice::MinFactor, TKPSaveAsPictureChoice::MaxFactor);
    NEd_Factor->SetAA_SpinLinStep(1);
    NEd_Factor->Set_CaptionLabel(Label_Factor);
    NEd_Factor->setFixedWidth(72);
    NEd_Factor->setAlignment(Qt::AlignRight);

    auto* factorRow = new QHBoxLayout;
    factorRow->setContentsMargins(22, 0, 0, 0); // under the text of "As specified"
    factorRow->addWidget(Label_Factor);
    factorRow->addWidget(NEd_Factor);
    factorRow->addStretch(1);
    auto* sizeWay = new QVBoxLayout(Radio_Spec);
    sizeWay->addWidget(Radio_SizeScreen);
    sizeWay->addWidget(Radio_SizeUser);
    sizeWay->addLayout(factorRow);
    sizeWay->addStretch(1);

    Radio_Format = new QGroupBox(ResStr(DrawStr::SSaveAsPictureFormat), this);
    Radio_Format->setObjectName(QStringLiteral("Radio_Format"));
    Radio_Format_JPG = new QRadioButton(ResStr(DrawStr::SSaveAsPictureJPG), Radio_Format);
    Radio_Format_PNG = new QRadioButton(ResStr(DrawStr::SSaveAsPicturePNG), Radio_Format);
    Radio_Format_BMP = new QRadioButton(ResStr(DrawStr::SSaveAsPictureBMP), Radio_Format);
    FFormatGroup = new QButtonGroup(this);
    FFormatGroup->addButton(Radio_Format_JPG, sapf_JPG);
    FFormatGroup->addButton(Radio_Format_PNG, sapf_PNG);
    FFormatGroup->addButton(Radio_Format_BMP, sapf_BMP);
    auto* format = new QVBoxLayout(Radio_Format);
    format->addWidget(Radio_Format_JPG);
    format->addWidget(Radio_Format_PNG);
    format->addWidget(Radio_Format_BMP);
    format->addStretch(1);

    DialogButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help,
                                         this);
    // Only the texts change; the buttons keep their roles, so the box still emits accepted,
    // rejected and helpRequested for them.
    DialogButtons->button(QDialogButtonBox::Ok)->setText(ResStr(DrawStr::SSaveAsPictureSave));
    DialogButtons->button(QDialogButtonBox::Cancel)->setText(ResStr(DrawStr::SSaveAsPictureCancel));
    DialogButtons->button(QDialogButtonBox::Help)->setText(ResStr(DrawStr::SSaveAsPictureHelp));

    auto* groups = new QHBoxLayout;
    groups->addWidget(Radio_Spec, 3);
    groups->addWidget(Radio_Format, 2);
    auto* main = new QVBoxLayout(this);
    main->addLayout(groups, 1);
    main->addSpacing(6);
    main->addWidget(DialogButtons);
    // The dialog stays at the size its contents ask for and cannot be resized by the user.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // idClicked comes from user clicks and not from setChecked, which is why Set_Param has to call
    // Update_Controls itself.
    connect(FSizeWayGroup, &QButtonGroup::idClicked, this, [this](int id) {
        FChoice.Set_SizeWayIndex(id);
        Update_Controls();
    });
    connect(FFormatGroup, &QButtonGroup::idClicked, this, [this](int id) {
        FChoice.Set_FormatIndex(id);
        Update_Controls();
    });
    // OK does not lead directly to accept, so that an invalid factor can keep the dialog open.
    connect(DialogButtons, &QDialogButtonBox::accepted, this, [this] { DialogButtons_ClickOk(); });
    connect(DialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(DialogButtons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });

    // Gives both groups a checked button and the field a number, even before a caller sets its own
    // values.
    TKPSaveAsPicRec defaults;
    InitSaveAsPicRec(defaults);
    Set_Param(defaults);
}

void TForm_SaveAsPicture::Set_Param(const TKPSaveAsPicRec& aParam)
{
    FChoice.Set_Param(aParam);
    // The indexes are read back from FChoice, so the buttons show what it really holds. They must
    // be ids added in the constructor, since button() returns null for an unknown one.
    FSizeWayGroup->button(FChoice.Get_SizeWayIndex())->setChecked(true);
    FFormatGroup->button(FChoice.Get_FormatIndex())->setChecked(true);
    NEd_Factor->SetNumber(FChoice.Get_Factor());
    Update_Controls();
}

void TForm_SaveAsPicture::Get_Param(TKPSaveAsPicRec& aParam) const
{
    int32_t factor = FChoice.Get_Factor();
    // A disabled field is not read, and the factor held by FChoice is used. The same value is set
    // again after a failed read, in case the attempt altered the variable.
    if (NEd_Factor->isEnabled() && !NEd_Factor->GetNumber(factor, true)) factor = FChoice.Get_Factor();
    aParam = FChoice.Get_Param(factor);
}

void TForm_SaveAsPicture::Update_Controls() { NEd_Factor->setEnabled(FChoice.Get_FactorEnabled()); }

bool TForm_SaveAsPicture::Check_Edits()
{
    // A disabled field cannot block OK, because Get_Param does not use its text.
    if (!NEd_Factor->isEnabled() || NEd_Factor->CanClose(true)) return true;
    if (NEd_Factor->isVisible()) NEd_Factor->setFocus();
    NEd_Factor->ShowPropertyForm(QString(), -1, -1);
    return false;
}

void TForm_SaveAsPicture::DialogButtons_ClickOk()
{
    // A refused OK leaves the result at Rejected; accept overwrites it with Accepted when the
    // factor passes.
    setResult(QDialog::Rejected);
    if (Check_Edits()) accept();
}

bool SaveAsPictureDialog(TKPSaveAsPicRec& aParam)
{
    // The main window is preferred as owner, then the active window; if neither exists the dialog
    // opens without a parent.
    QWidget* owner = qobject_cast<QWidget*>(MainWindowObject());
    if (!owner) owner = QApplication::activeWindow();
    TForm_SaveAsPicture form(owner);
    form.Set_Param(aParam);
    // Returning here leaves aParam exactly as the caller passed it.
    if (form.exec() != QDialog::Accepted) return false;
    form.Get_Param(aParam);
    return true;
}
