/*
 * Builds the export-settings dialog and moves a TKPExportSpeakerRec through it.
 * Execute_SpeakerExportDialog fills the controls with Set_Param, runs the dialog and reads them
 * back with Get_Param only after OK. The form keeps the incoming record in FParam, which supplies
 * shift and turn whenever their edits are disabled. The checked format decides through
 * Update_Controls whether those edits are enabled, and that state steers both the check on OK and
 * the reading back.
 */
#include "KP_Speaker_Export_Form.h"

#include "AppWidgets_ResStr.h"
#include "KP_Common.h"
#include "Platform/WinMessages.h"
#include "WI_CtrlsWidgets.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace {

constexpr int32_t SpeakerExportHelpContext = 5170;
constexpr double SpeakerExportMaxShift = 10000;
constexpr double SpeakerExportMaxRot = 360;

// The range is symmetric around zero: the shift edits take -10000 to 10000 with two decimals and a
// step of 0.1, the turn edit -360 to 360 with one decimal and a step of 1. The parent owns the
// edit.
TKTNEdit* NewSpeakerExportEdit(QWidget* aParent, const char* aName, double aMax, int32_t aDecimals, double aStep)
{
    auto* e = new TKTNEdit(aParent);
    e->setObjectName(QLatin1String(aName));
    e->Set_Range(-aMax, aMax);
    e->SetAA_Decimals(aDecimals);
    e->SetAA_SpinLinStep(aStep);
    e->SetAA_BlankAsZero(true);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(96);
    return e;
}

/// The number of the edit, or aDefault while it is disabled or does not read.
double SpeakerExportNumber(TKTNEdit* aEdit, double aDefault)
{
    // isEnabled is also false when an enclosing group box is disabled, so disabling Group_Shift or
    // Group_Rot is enough to make its edits yield aDefault. A failed read returns aDefault itself,
    // whatever GetNumber left in v.
    double v = aDefault;
    if (!aEdit->isEnabled() || !aEdit->GetNumber(v, true)) return aDefault;
    return v;
}

} // namespace

bool SpeakerExportFormatMoves(TKPSpeakerExportTypes aFormat) { return aFormat == sep_TPVX || aFormat == sep_Pos; }

TForm_Speaker_Export::TForm_Speaker_Export(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    setWindowTitle(ResStr(AppWidgetsStr::SSpeakerExportCaption));
    Set_HelpContext(SpeakerExportHelpContext);

    // format
    Radio_Format = new QGroupBox(ResStr(AppWidgetsStr::SSpeakerExportFormat), this);
    Radio_Format->setObjectName(QStringLiteral("Radio_Format"));
    Radio_Format_Ovs = new QRadioButton(ResStr(AppWidgetsStr::SSpeakerExportOvs), Radio_Format);
    Radio_Format_Ots = new QRadioButton(ResStr(AppWidgetsStr::SSpeakerExportOts), Radio_Format);
    Radio_Format_Txt = new QRadioButton(ResStr(AppWidgetsStr::SSpeakerExportTxt), Radio_Format);
    FFormatGroup = new QButtonGroup(this);
    // The enum value is the button's id: Set_Param finds the button by it and Get_Param casts the
    // checked id back. A format up to sep_Pos without a button here would make button() return
    // null in Set_Param.
    FFormatGroup->addButton(Radio_Format_Ovs, sep_KP1);
    FFormatGroup->addButton(Radio_Format_Ots, sep_TPVX);
    FFormatGroup->addButton(Radio_Format_Txt, sep_Pos);
    auto* format = new QVBoxLayout(Radio_Format);
    format->addWidget(Radio_Format_Ovs);
    format->addWidget(Radio_Format_Ots);
    format->addWidget(Radio_Format_Txt);

    // shift
    Group_Shift = new QGroupBox(ResStr(AppWidgetsStr::SSpeakerExportShift), this);
    Group_Shift->setObjectName(QStringLiteral("Group_Shift"));
    NEd_X = NewSpeakerExportEdit(Group_Shift, "NEd_X", SpeakerExportMaxShift, 2, 0.1);
    NEd_Y = NewSpeakerExportEdit(Group_Shift, "NEd_Y", SpeakerExportMaxShift, 2, 0.1);
    NEd_Z = NewSpeakerExportEdit(Group_Shift, "NEd_Z", SpeakerExportMaxShift, 2, 0.1);
    auto* shift = new QGridLayout(Group_Shift);
    const std::array<std::pair<const char*, TKTNEdit*>, 3> rows{
        {{AppWidgetsStr::SSpeakerExportDX, NEd_X}, {AppWidgetsStr::SSpeakerExportDY, NEd_Y},
         {AppWidgetsStr::SSpeakerExportDZ, NEd_Z}}};
    std::array<QLabel*, 3> units{};
    for (int r = 0; r < 3; ++r) {
        auto* caption = new QLabel(ResStr(rows[r].first), Group_Shift);
        rows[r].second->Set_CaptionLabel(caption);
        // The unit label stays empty here; Set_Param writes the length unit, so it is refreshed
        // whenever settings are loaded.
        units[r] = new QLabel(Group_Shift);
        shift->addWidget(caption, r, 0);
        shift->addWidget(rows[r].second, r, 1);
        shift->addWidget(units[r], r, 2);
    }
    Label_UnitX = units[0];
    Label_UnitY = units[1];
    Label_UnitZ = units[2];
    auto* frame = new QLabel(ResStr(AppWidgetsStr::SSpeakerExportFrame), Group_Shift);
    shift->addWidget(frame, 3, 0, 1, 3);
    shift->setColumnStretch(2, 1);

    // turn
    Group_Rot = new QGroupBox(ResStr(AppWidgetsStr::SSpeakerExportRotate), this);
    Group_Rot->setObjectName(QStringLiteral("Group_Rot"));
    NEd_Rot = NewSpeakerExportEdit(Group_Rot, "NEd_Rot", SpeakerExportMaxRot, 1, 1);
    auto* rotCaption = new QLabel(ResStr(AppWidgetsStr::SSpeakerExportB), Group_Rot);
    NEd_Rot->Set_CaptionLabel(rotCaption);
    auto* rotUnit = new QLabel(ResStr(AppWidgetsStr::SSpeakerExportDeg), Group_Rot);
    auto* rot = new QHBoxLayout(Group_Rot);
    rot->addWidget(rotCaption);
    rot->addWidget(NEd_Rot);
    rot->addWidget(rotUnit);
    rot->addStretch(1);

    // output and selection
    Radio_Output = new QGroupBox(ResStr(AppWidgetsStr::SSpeakerExportOutput), this);
    Radio_Output->setObjectName(QStringLiteral("Radio_Output"));
    Radio_Output_File = new QRadioButton(ResStr(AppWidgetsStr::SSpeakerExportToFile), Radio_Output);
    Radio_Output_Clipboard = new QRadioButton(ResStr(AppWidgetsStr::SSpeakerExportToClipboard), Radio_Output);
    FOutputGroup = new QButtonGroup(this);
    FOutputGroup->addButton(Radio_Output_File, dst_File);
    FOutputGroup->addButton(Radio_Output_Clipboard, dst_Clipboard);
    auto* output = new QVBoxLayout(Radio_Output);
    output->addWidget(Radio_Output_File);
    output->addWidget(Radio_Output_Clipboard);

    Check_OnlySelected = new QCheckBox(ResStr(AppWidgetsStr::SSpeakerExportOnlySelected), this);
    Check_OnlySelected->setObjectName(QStringLiteral("Check_OnlySelected"));
    Check_InclMuted = new QCheckBox(ResStr(AppWidgetsStr::SSpeakerExportInclMuted), this);
    Check_InclMuted->setObjectName(QStringLiteral("Check_InclMuted"));

    DialogButtons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);

    auto* left = new QVBoxLayout;
    left->addWidget(Radio_Format);
    left->addWidget(Radio_Output);
    left->addWidget(Check_OnlySelected);
    left->addWidget(Check_InclMuted);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(Group_Shift);
    right->addWidget(Group_Rot);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(columns, 1);
    main->addSpacing(6);
    main->addWidget(DialogButtons);
    // Holds the dialog at its layout's size hint, so the user cannot resize it and it adapts when
    // a text such as the unit changes length.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // idClicked fires on a click but not on setChecked, which is why Set_Param calls
    // Update_Controls itself.
    connect(FFormatGroup, &QButtonGroup::idClicked, this, [this](int) { Update_Controls(); });
    connect(DialogButtons, &QDialogButtonBox::accepted, this, [this] { DialogButtons_ClickOk(); });
    connect(DialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(DialogButtons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });

    // Loads a default record so that a format and an output are checked and the edits' enabled
    // state fits them before the caller sets its own values. It has to follow the creation of the
    // controls, since it writes to them.
    Set_Param(TKPExportSpeakerRec(), false);
}

void TForm_Speaker_Export::Set_Param(const TKPExportSpeakerRec& aValue, bool aHasSel)
{
    FParam = aValue;
    // A format beyond sep_Pos has no button, so sep_KP1 stands in for it; looking it up unchanged
    // would give a null button.
    const TKPSpeakerExportTypes format = aValue.FormatType <= sep_Pos ? aValue.FormatType : sep_KP1;
    FFormatGroup->button(format)->setChecked(true);
    FOutputGroup->button(aValue.OutputType == dst_Clipboard ? dst_Clipboard : dst_File)->setChecked(true);
    NEd_X->SetNumber(aValue.Origin.x);
    NEd_Y->SetNumber(aValue.Origin.y);
    NEd_Z->SetNumber(aValue.Origin.z);
    NEd_Rot->SetNumber(aValue.Rot);
    const QString unit = LengthUnitName(false);
    for (QLabel* l : {Label_UnitX, Label_UnitY, Label_UnitZ}) l->setText(unit);
    // Without a selection the check is off: it shows what Get_Param gives.
    Check_OnlySelected->setChecked(aValue.OnlySelected && aHasSel);
    Check_OnlySelected->setEnabled(aHasSel);
    Check_InclMuted->setChecked(aValue.InclMuted);
    Update_Controls();
}

void TForm_Speaker_Export::Get_Param(TKPExportSpeakerRec& aValue) const
{
    // Starting from the stored record means that whatever the controls do not overwrite goes back
    // as it came in.
    aValue = FParam;
    const int format = FFormatGroup->checkedId();
    // checkedId is -1 when no button is checked; the stored format then stays.
    if (format >= 0 && format <= static_cast<int>(sep_Pos))
        aValue.FormatType = static_cast<TKPSpeakerExportTypes>(format);
    aValue.OutputType = FOutputGroup->checkedId() == dst_Clipboard ? dst_Clipboard : dst_File;
    // Each coordinate falls back on its own stored value. With a stored x of 2.5, typing 4 and
    // then choosing sep_KP1 disables the group, and x comes back as 2.5.
    aValue.Origin = {SpeakerExportNumber(NEd_X, FParam.Origin.x), SpeakerExportNumber(NEd_Y, FParam.Origin.y),
                     SpeakerExportNumber(NEd_Z, FParam.Origin.z)};
    aValue.Rot = SpeakerExportNumber(NEd_Rot, FParam.Rot);
    aValue.OnlySelected = Check_OnlySelected->isEnabled() && Check_OnlySelected->isChecked();
    aValue.InclMuted = Check_InclMuted->isChecked();
}

void TForm_Speaker_Export::Update_Controls()
{
    const int format = FFormatGroup->checkedId();
    const bool moves = format >= 0 && SpeakerExportFormatMoves(static_cast<TKPSpeakerExportTypes>(format));
    // The group box passes its state on to the edits inside, so unreadable text left in a disabled
    // group neither blocks OK nor reaches the record.
    Group_Shift->setEnabled(moves);
    Group_Rot->setEnabled(moves);
}

bool TForm_Speaker_Export::Check_Edits()
{
    // Goes through the edits in the order X, Y, Z, turn and stops at the first enabled one whose
    // CanClose refuses, so one OK reports one edit at most.
    for (TKTNEdit* e : {NEd_X, NEd_Y, NEd_Z, NEd_Rot}) {
        if (!e->isEnabled() || e->CanClose(true)) continue;
        if (e->isVisible()) e->setFocus();
        e->ShowPropertyForm(QString(), -1, -1);
        return false;
    }
    return true;
}

void TForm_Speaker_Export::DialogButtons_ClickOk()
{
    // accept() sets the result to Accepted; until the check passes it stays Rejected, and a
    // refused OK leaves the dialog open.
    setResult(QDialog::Rejected);
    if (Check_Edits()) accept();
}

bool Execute_SpeakerExportDialog(TKPExportSpeakerRec& aValue, bool aHasSel)
{
    // The cast gives null both when there is no main window object and when it is not a widget.
    // The active window is tried next; if that is null too, the dialog runs without a parent.
    QWidget* owner = qobject_cast<QWidget*>(MainWindowObject());
    if (!owner) owner = QApplication::activeWindow();
    TForm_Speaker_Export form(owner);
    form.Set_Param(aValue, aHasSel);
    if (form.exec() != QDialog::Accepted) return false;
    form.Get_Param(aValue);
    return true;
}
