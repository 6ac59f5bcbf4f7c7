/*
 * Builds and runs one modal dialog in two variants: with a mode choice before an import, or with
 * the overlay hint for a further move. The two Show functions at the end create the dialog, pick
 * the variant before exec and, after Ok, read the answers back through Get_Param. accept checks
 * the number fields while the dialog is still open, so the silent reading afterwards meets texts
 * that have already been parsed once.
 */
#include "KP_SpeakerImport_Form.h"

#include "KP_SpeakerImport_ResStr.h"
#include "WI_CtrlsWidgets.h"
#include "W_Strings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int32_t HelpSpeakerImport = 5140;
} // namespace

TForm_SpeakerImport::TForm_SpeakerImport(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    setObjectName(QStringLiteral("Form_SpeakerImport"));
    setWindowTitle(ResStr(SpeakerImportStr::SCaption));
    Set_HelpContext(HelpSpeakerImport);
    auto* layout = new QVBoxLayout(this);

    FModeGroup = new QGroupBox(ResStr(SpeakerImportStr::SMode), this);
    FModeGroup->setObjectName(QStringLiteral("RadioGroup_Mode"));
    auto* modes = new QHBoxLayout(FModeGroup);
    const char* modeTexts[2] = {SpeakerImportStr::SCreateNew, SpeakerImportStr::SAddToExisting};
    for (int32_t i = 0; i < 2; ++i) {
        FModes[i] = new QRadioButton(ResStr(modeTexts[i]), FModeGroup);
        modes->addWidget(FModes[i]);
    }
    // The two radio buttons share the group box as parent, so Qt makes them exclusive; checking
    // one here means that Get_Param finds a choice from the start.
    FModes[0]->setChecked(true);
    layout->addWidget(FModeGroup);

    FHint = new QLabel(ResStr(SpeakerImportStr::SOverlayHint), this);
    FHint->setObjectName(QStringLiteral("Label_Overlay"));
    FHint->setWordWrap(true);
    layout->addWidget(FHint);

    auto* moving = new QGroupBox(ResStr(SpeakerImportStr::SMoving), this);
    auto* grid = new QGridLayout(moving);
    FFields.Build(moving, grid, ResStr(SpeakerImportStr::SRotate));
    layout->addWidget(moving);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FOk = new QPushButton(ResStr(SpeakerImportStr::SOk), this);
    FOk->setObjectName(QStringLiteral("Button_Ok"));
    FOk->setDefault(true);
    auto* cancel = new QPushButton(ResStr(SpeakerImportStr::SCancel), this);
    cancel->setObjectName(QStringLiteral("Button_Cancel"));
    auto* help = new QPushButton(ResStr(SpeakerImportStr::SHelp), this);
    buttons->addWidget(FOk);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
}

void TForm_SpeakerImport::Set_Param(int32_t aMode)
{
    // Values other than 1 select "Create new", which also keeps the index inside the array of two.
    FModes[aMode == 1 ? 1 : 0]->setChecked(true);
    FHint->hide();
}

void TForm_SpeakerImport::Set_ParamMove()
{
    // The mode buttons are hidden, not removed, so the shorter Get_Param without a mode is the one
    // to use for this variant.
    FModeGroup->hide();
    FHint->show();
}

void TForm_SpeakerImport::Get_Param(int32_t& aMode, T3Vector& aOffset, double& aAngle) const
{
    aMode = FModes[1]->isChecked() ? 1 : 0;
    Get_Param(aOffset, aAngle);
}

void TForm_SpeakerImport::Get_Param(T3Vector& aOffset, double& aAngle) const
{
    // The number fields are read silently: a text that gives no number counts as 0 for that axis
    // or for the angle, and no message appears.
    aOffset = T3Vector();
    aAngle = 0;
    double v[3] = {0, 0, 0};
    for (int32_t a = 0; a < 3; ++a)
        if (!FFields.Offset[a]->GetNumber(v[a], true)) v[a] = 0;
    aOffset = {v[0], v[1], v[2]};
    if (!FFields.Angle->GetNumber(aAngle, true)) aAngle = 0;
}

void TForm_SpeakerImport::accept()
{
    // each edit shows its own error and keeps the dialog open
    double v = 0;
    // Stops at the first field that fails, so the user sees one error at a time; the base accept,
    // which closes the dialog, is reached after four good fields.
    for (TKTNEdit* e : {FFields.Offset[0], FFields.Offset[1], FFields.Offset[2], FFields.Angle})
        if (!e->GetNumber(v, false)) return;
    TForm_HelpBase::accept();
}

bool ShowSpeakerImportDialog(QWidget* aOwner, int32_t& aMode, T3Vector& aOffset, double& aAngle)
{
    TForm_SpeakerImport dialog(aOwner);
    dialog.Set_Param(aMode);
    // Shift and turn are cleared before the dialog runs, so Cancel leaves them at zero, while
    // aMode keeps the caller's value.
    aOffset = T3Vector();
    aAngle = 0;
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.Get_Param(aMode, aOffset, aAngle);
    return true;
}

bool ShowSpeakerMoveDialog(QWidget* aOwner, T3Vector& aOffset, double& aAngle)
{
    TForm_SpeakerImport dialog(aOwner);
    dialog.Set_ParamMove();
    aOffset = T3Vector();
    aAngle = 0;
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.Get_Param(aOffset, aAngle);
    return true;
}
