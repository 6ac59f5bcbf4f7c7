/*
 * Builds the program's small modal dialogs in code and runs them through the Execute_ functions.
 * Those that return a choice put the form on the stack, run it, and read its answer only after it
 * was accepted. The deletion forms keep that answer in FItemType, set by the clicked button just
 * before it accepts. The air-absorption form holds two temperature edits that update each other
 * under the guard of FIsInternal, and its result is read from the Celsius one. The About box fills
 * its labels once, while it is constructed.
 */
#include "KP_SmallDialogs_Form.h"

#include "KP_Filer.h"
#include "KP_SmallDialogs.h"
#include "KP_SmallDialogs_ResStr.h"
#include "Platform/WinMessages.h"
#include "WI_CtrlsWidgets.h"
#include "W_OpenGLGL.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

/// A text of the table with its "\r" line breaks as a label shows them.
QString SmallDlgText(const char* aText)
{
    QString s = ResStr(aText);
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// The cast yields null when there is no main window object or it is not a widget; the dialog then
// opens without a parent.
QWidget* SmallDlgOwner() { return qobject_cast<QWidget*>(MainWindowObject()); }

/// OK, Cancel and (with a help context) Help in a button row.
QDialogButtonBox* SmallDlgButtons(QDialog* aDialog, bool aHelp, QPushButton** aOk)
{
    auto* buttons = new QDialogButtonBox(aDialog);
    QPushButton* ok = buttons->addButton(ResStr(SmallDlgStr::SOk), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(ResStr(SmallDlgStr::SCancel), QDialogButtonBox::RejectRole);
    if (aHelp) {
        QPushButton* help = buttons->addButton(ResStr(SmallDlgStr::SHelp), QDialogButtonBox::HelpRole);
        QObject::connect(help, &QPushButton::clicked, [] { ShowPrgHelp(4); });
    }
    // Only rejection is wired here. The caller connects accepted itself, which lets it check the
    // values before the dialog closes.
    QObject::connect(buttons, &QDialogButtonBox::rejected, aDialog, &QDialog::reject);
    // Callers that do not need the OK button may pass null.
    if (aOk != nullptr) *aOk = ok;
    return buttons;
}

} // namespace

// ================================================================ deleting

TForm_Deleting::TForm_Deleting(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(SmallDlgStr::SDeletingCaption));
    Set_HelpContext(3110);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(SmallDlgText(SmallDlgStr::SDeletingText), this);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    // The order is the result code: the index of a caption becomes FItemType, so "Venue items" at
    // index 1 returns 1. Reordering the captions changes what callers receive.
    const char* captions[3] = {SmallDlgStr::SDeletingSpeakers, SmallDlgStr::SDeletingVenueItems,
                               SmallDlgStr::SDeletingVenueGroups};
    for (int32_t i = 0; i < 3; ++i) {
        FButtons[i] = new QPushButton(ResStr(captions[i]), this);
        // The index is captured by value, since the loop variable no longer exists when a button
        // is clicked.
        connect(FButtons[i], &QPushButton::clicked, this, [this, i] {
            FItemType = i;
            accept();
        });
        row->addWidget(FButtons[i]);
    }
    auto* cancel = new QPushButton(ResStr(SmallDlgStr::SCancelAmp), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    // Enter therefore picks code 0, the speakers.
    FButtons[0]->setDefault(true);
    layout->addLayout(row);
}

TForm_Deleting_VenueGroups::TForm_Deleting_VenueGroups(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(SmallDlgStr::SDeletingGroupsCaption));
    Set_HelpContext(3111);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(SmallDlgText(SmallDlgStr::SDeletingGroupsText), this));
    auto* row = new QHBoxLayout;
    FHeadersOnly = new QPushButton(ResStr(SmallDlgStr::SDeletingHeadersOnly), this);
    FHeadersAndItems = new QPushButton(ResStr(SmallDlgStr::SDeletingHeadersAndItems), this);
    auto* cancel = new QPushButton(ResStr(SmallDlgStr::SCancelAmp), this);
    connect(FHeadersOnly, &QPushButton::clicked, this, [this] {
        // The codes do not follow the button order, and neither is 0, because
        // Execute_DeletingGroupsDialog returns 0 for Cancel.
        FItemType = 2;
        accept();
    });
    connect(FHeadersAndItems, &QPushButton::clicked, this, [this] {
        FItemType = 1;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    FHeadersOnly->setDefault(true);
    row->addWidget(FHeadersOnly);
    row->addWidget(FHeadersAndItems);
    row->addWidget(cancel);
    layout->addLayout(row);
}

bool Execute_DeletingDialog(int32_t& aItemType)
{
    TForm_Deleting form(SmallDlgOwner());
    // Cancel needs its own return value here, as 0 is a real choice (speakers). aItemType keeps
    // the caller's value in that case.
    if (form.exec() != QDialog::Accepted) return false;
    aItemType = form.Get_Param();
    return true;
}

int32_t Execute_DeletingGroupsDialog()
{
    TForm_Deleting_VenueGroups form(SmallDlgOwner());
    return form.exec() == QDialog::Accepted ? form.Get_Param() : 0;
}

// ================================================================ units

bool Execute_UnitsDialog(bool& aDoConvert)
{
    TForm_Units form(SmallDlgOwner());
    if (form.exec() != QDialog::Accepted) return false;
    aDoConvert = form.DoConvert();
    return true;
}

// ================================================================ air absorption

TForm_AirAbs::TForm_AirAbs(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(SmallDlgStr::SAirAbsCaption));
    Set_HelpContext(3500);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto makeEdit = [this](double aMin, double aMax, int32_t aDecimals) {
        auto* e = new TKTNEdit(this);
        e->Set_Range(aMin, aMax);
        e->SetAA_Decimals(aDecimals);
        e->SetAA_BlankAsZero(false);
        e->setMinimumWidth(110);
        return e;
    };
    // The Celsius limits convert to -148 and 212 °F, inside the Fahrenheit range, so a Celsius
    // value within its limits has a counterpart that fits. The reverse does not hold: 250 °F is
    // about 121.1 °C, beyond the Celsius limit.
    NEd_TC = makeEdit(-100, 100, 3);
    NEd_TF = makeEdit(-250, 250, 3);
    NEd_Hr = makeEdit(0, 100, 1);
    auto* tempLabel = new QLabel(ResStr(SmallDlgStr::SAirAbsTemperature), this);
    // The buddy is what makes the ampersand in the label a shortcut, here to the Celsius edit.
    tempLabel->setBuddy(NEd_TC);
    grid->addWidget(tempLabel, 0, 0);
    grid->addWidget(NEd_TC, 0, 1);
    grid->addWidget(new QLabel(ResStr(SmallDlgStr::SAirAbsCelsius), this), 0, 2);
    grid->addWidget(NEd_TF, 1, 1);
    grid->addWidget(new QLabel(ResStr(SmallDlgStr::SAirAbsFahrenheit), this), 1, 2);
    auto* hrLabel = new QLabel(ResStr(SmallDlgStr::SAirAbsHumidity), this);
    hrLabel->setBuddy(NEd_Hr);
    grid->addWidget(hrLabel, 2, 0);
    grid->addWidget(NEd_Hr, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 2, 2);
    layout->addLayout(grid);
    FIgnore = new QCheckBox(ResStr(SmallDlgStr::SAirAbsIgnore), this);
    layout->addWidget(FIgnore);
    auto* row = new QHBoxLayout;
    FReset = new QPushButton(ResStr(SmallDlgStr::SAirAbsReset), this);
    FReset->setToolTip(ResStr(SmallDlgStr::SAirAbsResetHint));
    FIni = new QPushButton(ResStr(SmallDlgStr::SAirAbsIni), this);
    FIni->setToolTip(ResStr(SmallDlgStr::SAirAbsIniHint));
    row->addWidget(FReset);
    row->addWidget(FIni);
    row->addStretch();
    layout->addLayout(row);
    QDialogButtonBox* buttons = SmallDlgButtons(this, true, &FOk);
    layout->addWidget(buttons);

    // Each callback uses both edits, so they are set once both exist. The last argument gives the
    // unit of the edit that was typed in.
    NEd_TC->AA_OnChangeEx = [this](void*, bool) { NEdit_T_OnChangeEx(NEd_TC, NEd_TF, true); };
    NEd_TF->AA_OnChangeEx = [this](void*, bool) { NEdit_T_OnChangeEx(NEd_TF, NEd_TC, false); };
    connect(FReset, &QPushButton::clicked, this, [this] { Button_Reset_Click(); });
    connect(FIni, &QPushButton::clicked, this, [this] { Button_Ini_Click(); });
    // With a value that does not read, the dialog stays open and nothing is returned.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (ValuesValid()) accept();
    });
}

void TForm_AirAbs::Set_Param(const TKPAirAbsRec& aRec)
{
    // While the flag is set, NEdit_T_OnChangeEx returns at once, so filling one edit cannot
    // rewrite the other. A T0 of 20 puts 20 in the Celsius edit and 68 in the Fahrenheit edit.
    FIsInternal = true;
    NEd_TC->SetNumber(aRec.T0);
    NEd_TF->SetNumber(CelsiusToFahrenheit(aRec.T0));
    NEd_Hr->SetNumber(aRec.Hr);
    FIgnore->setChecked(aRec.Ignore);
    FIsInternal = false;
}

TKPAirAbsRec TForm_AirAbs::Get_Param() const
{
    double t = 0, hr = 0;
    // The Fahrenheit edit is only a mirror and is not read. The results of both reads are ignored
    // because OK and the initial-values button call ValuesValid first.
    NEd_TC->GetNumber(t, true);
    NEd_Hr->GetNumber(hr, true);
    return AirAbsDialogRecord(t, hr, FIgnore->isChecked());
}

void TForm_AirAbs::NEdit_T_OnChangeEx(TKTNEdit* aFrom, TKTNEdit* aTo, bool aFromCelsius)
{
    // Stops the echo: typing 68 °F writes 20 to the Celsius edit, whose own change would otherwise
    // convert back and overwrite the text being typed.
    if (FIsInternal) return;
    double v = 0;
    // An entry that does not read as a number yet leaves the other temperature as it was.
    if (!aFrom->GetNumber(v, true)) return;
    FIsInternal = true;
    aTo->SetNumber(aFromCelsius ? CelsiusToFahrenheit(v) : FahrenheitToCelsius(v));
    FIsInternal = false;
}

// Changes only what the dialog shows; the record reaches the caller on OK and the stored defaults
// through Button_Ini_Click.
void TForm_AirAbs::Button_Reset_Click() { Set_Param(AirAbs_Default); }

bool TForm_AirAbs::ValuesValid() const
{
    double v = 0;
    // The humidity edit is tried only after the Celsius edit has read, so a failure is met one
    // edit at a time.
    return NEd_TC->GetNumber(v, false) && NEd_Hr->GetNumber(v, false);
}

void TForm_AirAbs::Button_Ini_Click()
{
    if (!ValuesValid() || !MsgDlgConfirm(ResStr(SmallDlgStr::SAirAbsIniAsk))) return;
    // Updates the program-wide record first and then stores that same record. The dialog stays
    // open, and the caller's record still changes only on OK.
    AirAbs = Get_Param();
    WriteAirAbsDefaults(AirAbs);
}

bool Execute_AirAbsDialog(TKPAirAbsRec& aRec)
{
    TForm_AirAbs form(SmallDlgOwner());
    form.Set_Param(aRec);
    if (form.exec() != QDialog::Accepted) return false;
    aRec = form.Get_Param();
    return true;
}

// ================================================================ about

TForm_KPAbout::TForm_KPAbout(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(SmallDlgStr::SAboutCaption));
    Set_HelpContext(3000);
    auto* layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    auto* info = new QWidget(FPages);
    auto* form = new QFormLayout(info);
    // Adds one caption and value row and returns the value label, so the texts can be filled in at
    // the end of the constructor.
    auto addLine = [&](const char* aLabel) {
        auto* value = new QLabel(info);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(ResStr(aLabel), value);
        return value;
    };
    FVersion = addLine(SmallDlgStr::SAboutVersionLabel);
    FOS = addLine(SmallDlgStr::SAboutOSLabel);
    FMemory = addLine(SmallDlgStr::SAboutMemoryLabel);
    FOpenGL = addLine(SmallDlgStr::SAboutOpenGLLabel);
    FPages->addTab(info, ResStr(SmallDlgStr::SAboutInfoPage));
    auto* contact = new QLabel(ResStr(SmallDlgStr::SAboutContact), FPages);
    contact->setMargin(12);
    contact->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FPages->addTab(contact, ResStr(SmallDlgStr::SAboutContactPage));
    layout->addWidget(FPages);
    auto* buttons = new QDialogButtonBox(this);
    // Closing counts as rejection, which is harmless because Execute_AboutDialog ignores the
    // result.
    QPushButton* close = buttons->addButton(ResStr(SmallDlgStr::SClose), QDialogButtonBox::RejectRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Comes before AboutVersionLine, so the version is declared by the time the line naming it is
    // built.
    DeclareProgramVersion();
    FVersion->setText(AboutVersionLine());
    FOS->setText(GetWindowsVersionStr());
    FMemory->setText(GetMemoryStatusStr());
    // The start values are defined, so a number the call does not fill in is passed on as 0.
    int32_t gl1 = 0, gl2 = 0, glu1 = 0, glu2 = 0;
    GLGetVersions(gl1, gl2, glu1, glu2);
    FOpenGL->setText(AboutOpenGLLine(gl1, gl2, glu1, glu2));
}

void Execute_AboutDialog()
{
    TForm_KPAbout form(SmallDlgOwner());
    form.exec();
}
