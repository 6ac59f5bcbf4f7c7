/*
 * Lets the user pick one audience type and say whether it goes to all planes or to the selected
 * ones; the planes themselves are changed by the caller. The caller runs Set_Params, then exec,
 * then Get_Params on one dialog object. The button pressed is kept in FSelectionType, while the
 * two ignore boxes live in function statics that outlast the dialog. The two combo helpers are
 * also used by the cell editor of the venue-planes tree.
 */
#include "KP_VenuePlane_Audience_Form.h"

#include "KP_ToolWindows_ResStr.h"
#include "W_Strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int32_t HelpVenueAudience = 6130;

/// The ignore boxes as the last showing left them (both set at start).
bool& RememberedIgnorePictures()
{
    // Returned by reference, so Set_Params reads the value and Get_Params assigns to it through
    // the same function.
    static bool value = true;
    return value;
}

bool& RememberedIgnoreDisabled()
{
    static bool value = true;
    return value;
}

} // namespace

void FillVenueAudienceCombo(QComboBox& aCombo, TKPAudienceTypes aSelected)
{
    // The list order is not the numeric order of the types, so each entry carries its type as data
    // and the index must not be used as one. For a type missing from the list, Qt leaves the first
    // entry current.
    aCombo.clear();
    for (TKPAudienceTypes t : {kpa_NoAudience, kpa_Surface, kpa_Seated, kpa_Standing, kpa_Disabled}) {
        aCombo.addItem(ResStr(AudienceTypeCaptions[t]), static_cast<int>(t));
        if (t == aSelected) aCombo.setCurrentIndex(aCombo.count() - 1);
    }
}

TKPAudienceTypes VenueAudienceComboValue(const QComboBox& aCombo)
{
    return aCombo.currentIndex() < 0 ? kpa_Seated : static_cast<TKPAudienceTypes>(aCombo.currentData().toInt());
}

TForm_VenuePlane_AudienceType::TForm_VenuePlane_AudienceType(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    setObjectName(QStringLiteral("Form_VenuePlane_AudienceType"));
    setWindowTitle(ResStr(ToolWindowsStr::SAudienceCaption));
    Set_HelpContext(HelpVenueAudience);
    auto* layout = new QGridLayout(this);
    auto* label = new QLabel(ResStr(ToolWindowsStr::SAudienceType), this);
    FCombo = new QComboBox(this);
    FCombo->setObjectName(QStringLiteral("Combo_Audience"));
    label->setBuddy(FCombo);
    layout->addWidget(label, 0, 0);
    layout->addWidget(FCombo, 0, 1, 1, 2);
    FToAll = new QPushButton(ResStr(ToolWindowsStr::SAudienceToAll), this);
    FToAll->setObjectName(QStringLiteral("Button_ToAll"));
    auto* allLabel = new QLabel(ResStr(ToolWindowsStr::SAudienceToAllHint), this);
    allLabel->setStyleSheet(QStringLiteral("color: gray"));
    layout->addWidget(FToAll, 1, 0);
    layout->addWidget(allLabel, 1, 1, 1, 2);
    FIgnorePictures = new QCheckBox(ResStr(ToolWindowsStr::SAudienceIgnorePictures), this);
    FIgnoreDisabled = new QCheckBox(ResStr(ToolWindowsStr::SAudienceIgnoreDisabled), this);
    layout->addWidget(FIgnorePictures, 2, 1);
    layout->addWidget(FIgnoreDisabled, 2, 2);
    FToSelected = new QPushButton(ResStr(ToolWindowsStr::SAudienceToSelected), this);
    FToSelected->setObjectName(QStringLiteral("Button_ToSelected"));
    FSelectedLabel = new QLabel(ResStr(ToolWindowsStr::SAudienceToSelectedHint), this);
    FSelectedLabel->setStyleSheet(QStringLiteral("color: gray"));
    layout->addWidget(FToSelected, 3, 0);
    layout->addWidget(FSelectedLabel, 3, 1, 1, 2);
    auto* esc = new QPushButton(ResStr(ToolWindowsStr::SAudienceEsc), this);
    layout->addWidget(esc, 4, 2);
    // Otherwise Return in the dialog could press one of these buttons and assign a type
    // unintentionally.
    for (QPushButton* b : {FToAll, FToSelected, esc}) b->setAutoDefault(false);
    connect(FToAll, &QPushButton::clicked, this, [this] {
        FSelectionType = 1;
        accept();
    });
    connect(FToSelected, &QPushButton::clicked, this, [this] {
        FSelectionType = 2;
        accept();
    });
    connect(esc, &QPushButton::clicked, this, [this] {
        // 0 is also the initial value, so closing the dialog by key or title bar reports the same
        // as this button.
        FSelectionType = 0;
        reject();
    });
}

void TForm_VenuePlane_AudienceType::Set_Params(TKPAudienceTypes aAudienceType, int32_t aSelectedCount)
{
    FillVenueAudienceCombo(*FCombo, aAudienceType);
    FCombo->setFocus();
    FIgnorePictures->setChecked(RememberedIgnorePictures());
    FIgnoreDisabled->setChecked(RememberedIgnoreDisabled());
    // With 0 rows the button is off and its hint empty, with 1 the hint gets its addition, with 2
    // or more it stays plain. The text is changed in place, so call this once for each dialog
    // object.
    if (aSelectedCount <= 0) {
        FToSelected->setEnabled(false);
        FSelectedLabel->clear();
    } else if (aSelectedCount == 1) {
        FSelectedLabel->setText(FSelectedLabel->text() + ResStr(ToolWindowsStr::SAudienceAlsoPictures));
    }
}

void TForm_VenuePlane_AudienceType::Get_Params(TKPAudienceTypes& aAudienceType, int32_t& aSelectionType,
                                               bool& aIgnorePictures, bool& aIgnoreDisabled) const
{
    aAudienceType = VenueAudienceComboValue(*FCombo);
    aSelectionType = FSelectionType;
    aIgnorePictures = FIgnorePictures->isChecked();
    aIgnoreDisabled = FIgnoreDisabled->isChecked();
    // Stored whether the dialog was accepted or cancelled, as this method does not look at the
    // result.
    RememberedIgnorePictures() = aIgnorePictures;
    RememberedIgnoreDisabled() = aIgnoreDisabled;
}
