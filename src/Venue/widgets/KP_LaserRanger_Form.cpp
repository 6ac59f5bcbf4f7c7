/*
 * Runs a modal dialog that picks the rangefinder's serial port and tries opening and closing it.
 * Choices go straight to the shared TKPRangeFinderPort, so there is nothing to confirm or undo
 * when the dialog ends. Failures come back through the port's error callback, which writes into
 * the test label. RunLaserRangerSettings calls Set_Param before exec and takes the callback away
 * afterwards.
 */
#include "KP_RangeFinderPort.h"
#include "KP_VenuePlane_Form.h"
#include "Platform/SysUtils.h"
#include "VenueWidgets_ResStr.h"
#include "W_ProcsWidgets.h"
#include "W_Strings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpLaserRanger = 6141;

class TForm_LaserRanger_Form : public TForm_HelpBase
{
public:
    explicit TForm_LaserRanger_Form(QWidget* aOwner) : TForm_HelpBase(aOwner)
    {
        using namespace VenueWidgetsStr;
        setObjectName(QStringLiteral("Form_LaserRanger"));
        setWindowTitle(ResStr(SRangerCaption));
        Set_HelpContext(HelpLaserRanger);
        auto* main = new QVBoxLayout(this);
        main->addWidget(new QLabel(ResStr(SRangerText), this));
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(ResStr(SRangerPort), this));
        // the ports the system lists, or any name or device path typed in
        FCombo = new QComboBox(this);
        FCombo->setObjectName(QStringLiteral("Combo_ComPort"));
        FCombo->setMinimumWidth(160);
        FCombo->setEditable(true);
        // Typed text adds no entry to the list; it reaches the port through Take_TypedName.
        FCombo->setInsertPolicy(QComboBox::NoInsert);
        row->addWidget(FCombo, 1);
        main->addLayout(row);
        auto* test = new QGroupBox(ResStr(SRangerTestGroup), this);
        auto* lt = new QGridLayout(test);
        FLabel_Test = new QLabel(test);
        FLabel_Test->setObjectName(QStringLiteral("Label_Test"));
        FLabel_Test->setWordWrap(true);
        auto* open = new QPushButton(ResStr(SRangerOpen), test);
        open->setObjectName(QStringLiteral("Button_OpenPort"));
        auto* close = new QPushButton(ResStr(SRangerClose), test);
        close->setObjectName(QStringLiteral("Button_ClosePort"));
        lt->addWidget(FLabel_Test, 0, 0, 1, 2);
        lt->addWidget(open, 1, 0);
        lt->addWidget(close, 1, 1);
        main->addWidget(test);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
        main->addWidget(buttons);
        // The Close button has the reject role, so this connection is what ends the dialog.
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
        connect(FCombo, &QComboBox::activated, this, [this](int aIndex) {
            FLabel_Test->clear();
            if (aIndex >= 0) TKPRangeFinderPort::Create().Set_Name(FCombo->itemText(aIndex));
        });
        connect(FCombo->lineEdit(), &QLineEdit::editingFinished, this, [this] { Take_TypedName(); });
        connect(open, &QPushButton::clicked, this, [this] {
            // The click may come while the typed name has not been handed over yet, so it is taken
            // here before opening.
            Take_TypedName();
            TKPRangeFinderPort& port = TKPRangeFinderPort::Create();
            // Cleared before Open, because a failing Open writes its reason into this label during
            // the call; clearing afterwards would wipe it.
            FLabel_Test->clear();
            if (port.Open()) FLabel_Test->setText(Format(ResStr(VenueWidgetsStr::SRangerOpened), {port.Name()}));
        });
        connect(close, &QPushButton::clicked, this, [this] {
            TKPRangeFinderPort::Create().Close();
            FLabel_Test->clear();
        });
    }

    void Set_Param()
    {
        TKPRangeFinderPort& port = TKPRangeFinderPort::Create();
        FLabel_Test->clear();
        // The callback captures this dialog, so it must be gone from the port before the dialog is
        // destroyed.
        port.Set_OnErrorProc([this](const QString& aText) { FLabel_Test->setText(aText); });
        FCombo->clear();
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) FCombo->addItem(info.portName());
        // a name typed earlier, which the system does not list, stays in the field
        const int at = FCombo->findText(port.Name());
        if (at >= 0)
            FCombo->setCurrentIndex(at);
        else
            FCombo->setEditText(port.Name());
    }

private:
    /// The name typed into the field becomes the port's (closing it when it was open).
    void Take_TypedName()
    {
        const QString name = FCombo->currentText().trimmed();
        TKPRangeFinderPort& port = TKPRangeFinderPort::Create();
        // "/dev/ttyUSB0" and "ttyUSB0" name one port
        const QString dev = QStringLiteral("/dev/");
        // The port reports its name without "/dev/", so the prefix is cut before comparing.
        // Without this test, merely leaving the field would go through Set_Name and close an open
        // port. An empty field keeps the present name.
        if (name.isEmpty() || (name.startsWith(dev) ? name.mid(dev.size()) : name) == port.Name()) return;
        FLabel_Test->clear();
        port.Set_Name(name);
    }

    QComboBox* FCombo = nullptr;
    QLabel* FLabel_Test = nullptr;
};

} // namespace

void RunLaserRangerSettings(QWidget* aOwner)
{
    TForm_LaserRanger_Form form(aOwner);
    form.Set_Param();
    form.exec();
    // Runs while the form still exists, so the callback never outlives the label it writes to.
    // Existing is used because clearing a callback is no reason to make a port.
    if (TKPRangeFinderPort* port = TKPRangeFinderPort::Existing()) port->Set_OnErrorProc(nullptr);
}
