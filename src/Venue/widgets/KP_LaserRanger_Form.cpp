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
        FCombo = new QComboBox(this);
        FCombo->setObjectName(QStringLiteral("Combo_ComPort"));
        FCombo->setMinimumWidth(160);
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
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
        connect(FCombo, &QComboBox::activated, this, [this](int aIndex) {
            FLabel_Test->clear();
            if (aIndex >= 0) TKPRangeFinderPort::Create().Set_Name(FCombo->itemText(aIndex));
        });
        connect(open, &QPushButton::clicked, this, [this] {
            TKPRangeFinderPort& port = TKPRangeFinderPort::Create();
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
        port.Set_OnErrorProc([this](const QString& aText) { FLabel_Test->setText(aText); });
        FCombo->clear();
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) FCombo->addItem(info.portName());
        const int at = FCombo->findText(port.Name());
        if (at >= 0)
            FCombo->setCurrentIndex(at);
        else if (FCombo->count() > 0)
            FCombo->setCurrentIndex(0);
    }

private:
    QComboBox* FCombo = nullptr;
    QLabel* FLabel_Test = nullptr;
};

} // namespace

void RunLaserRangerSettings(QWidget* aOwner)
{
    TForm_LaserRanger_Form form(aOwner);
    form.Set_Param();
    form.exec();
    if (TKPRangeFinderPort* port = TKPRangeFinderPort::Existing()) port->Set_OnErrorProc(nullptr);
}
