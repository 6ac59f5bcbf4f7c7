#include "KP_ZoneDialogs_Form.h"

#include "KP_ZoneDialogs_ResStr.h"
#include "W_Strings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int32_t HelpZoneDialogs = 5131;

/// OK, Cancel and Help below a dialog's controls.
QDialogButtonBox* OkCancelHelp(QDialog& aDialog)
{
    auto* box = new QDialogButtonBox(&aDialog);
    box->addButton(QDialogButtonBox::Ok);
    box->addButton(QDialogButtonBox::Cancel);
    QPushButton* help = box->addButton(QDialogButtonBox::Help);
    QObject::connect(box, &QDialogButtonBox::accepted, &aDialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &aDialog, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, &aDialog, [] { ShowPrgHelp(4); });
    return box;
}

} // namespace

TForm_EditGroups::TForm_EditGroups(QWidget* aOwner, const TKPGroupSpeakersList& aZones)
    : TForm_HelpBase(aOwner), FZones(aZones)
{
    setObjectName(QStringLiteral("Form_EditGroups"));
    setWindowTitle(ResStr(ZoneDialogsStr::SEditGroupsCaption));
    Set_HelpContext(HelpZoneDialogs);
    auto* layout = new QGridLayout(this);
    auto* label = new QLabel(ResStr(ZoneDialogsStr::SEditGroupsZone), this);
    FCombo = new QComboBox(this);
    FCombo->setObjectName(QStringLiteral("ComboBox_Groups"));
    FCombo->setMinimumWidth(200);
    label->setBuddy(FCombo);
    FZones.Fill_GroupStrs(FStrs);
    FCombo->addItems(FStrs.Strs);
    FCombo->setCurrentIndex(-1);
    layout->addWidget(label, 0, 0);
    layout->addWidget(FCombo, 0, 1);
    layout->addWidget(OkCancelHelp(*this), 1, 0, 1, 2);
}

void TForm_EditGroups::Set_Param(int64_t aZoneID) { FCombo->setCurrentIndex(FZones.GroupComboIndexOf(aZoneID, FStrs)); }

int64_t TForm_EditGroups::Get_Param() const { return FZones.GroupIDOfComboIndex(FCombo->currentIndex(), FStrs); }
