// "Venue Plane as Polygon" driven as a user drives it: the vertex commands
// and the checks before applying, and vertices captured from a laser
// rangefinder that the test plays on a pseudo-terminal: the editor opens the
// slave side, the test reads the requests from the master and writes the
// device's sentences into it.
#include "KP_RangeFinder.h"
#include "KP_RangeFinderPort.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenuePlane_Form.h"

#include "GlobalGuard.h"
#include "Platform/MsgBox.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "ModalWindow.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QSerialPortInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <memory>

namespace {

/// The device's side of a pseudo-terminal.
class TPlayedDevice
{
public:
    TPlayedDevice()
    {
        char name[256] = {};
        if (openpty(&FMaster, &FSlave, name, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(FMaster, &t);
        cfmakeraw(&t);
        tcsetattr(FMaster, TCSANOW, &t);
        FName = QString::fromLocal8Bit(name);
    }
    ~TPlayedDevice()
    {
        if (FMaster >= 0) close(FMaster);
        if (FSlave >= 0) close(FSlave);
    }
    const QString& SlaveName() const { return FName; }
    void Send(const QByteArray& aText) const { EXPECT_EQ(write(FMaster, aText.constData(), aText.size()), aText.size()); }
    /// What the program wrote, once aSize characters arrived (or after a second).
    QByteArray Read(int aSize) const
    {
        QByteArray got;
        for (int i = 0; i < 100 && got.size() < aSize; ++i) {
            pollfd p{FMaster, POLLIN, 0};
            if (poll(&p, 1, 10) > 0) {
                char buf[256];
                const ssize_t n = read(FMaster, buf, sizeof buf);
                if (n > 0) got.append(buf, n);
            }
            QApplication::processEvents();
        }
        return got;
    }

private:
    int FMaster = -1, FSlave = -1;
    QString FName;
};

QString Sentence(double aAzimuth, double aInclination, double aSlope)
{
    const QString body = QStringLiteral("$PLTIT,HV,1.00,M,%1,D,%2,D,%3,M").arg(aAzimuth).arg(aInclination).arg(aSlope);
    return body + QStringLiteral("*") + QStringLiteral("%1").arg(RangeFinderChecksum(body), 2, 16, QLatin1Char('0')).toUpper();
}

class VenuePlanePolygonForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureTestApp<QApplication>());
        HeadlessMsgBox::Clear();
        Poly = std::make_unique<TKPVenueItemPoly>(T3VectorVector{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, kpa_Seated, 0,
                                                  QStringLiteral("Balcony"), false);
        Other = std::make_unique<TKPVenueItemPoly>(T3VectorVector{{20, 0, 0}, {30, 0, 0}, {30, 10, 0}}, kpa_Seated,
                                                   0, QStringLiteral("Stalls"), false);
        Form = std::make_unique<TForm_VenuePlane_Polygon>(nullptr);
        Form->Set_Param(*Poly, true, {Poly.get(), Other.get()});
        Form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        Form.reset();
        TKPRangeFinderPort::Free();
        HeadlessMsgBox::Clear();
    }
    void Click(const char* aName)
    {
        QPushButton* b = Form->Button(aName);
        ASSERT_NE(b, nullptr) << aName;
        b->click();
        QApplication::processEvents();
    }
    QString Cell(int aRow, int aColumn) const
    {
        const QTableWidgetItem* i = Form->Grid()->item(aRow, aColumn);
        return i ? i->text() : QString();
    }

    std::unique_ptr<TKPVenueItemPoly> Poly, Other;
    std::unique_ptr<TForm_VenuePlane_Polygon> Form;
};

} // namespace

TEST_F(VenuePlanePolygonForm, VertexCommandsAndTheChecksBeforeApplying)
{
    EXPECT_EQ(Form->windowTitle(), "Venue Plane as Polygon");
    EXPECT_EQ(Form->Button("Button_Close")->text(), "Esc") << "a new plane";
    ASSERT_EQ(Form->Grid()->rowCount(), 3);
    EXPECT_EQ(Cell(2, 0), "P3");

    // Insert before the second row puts the middle of the first edge there
    Form->Grid()->selectRow(1);
    Click("Button_Insert");
    ASSERT_EQ(Form->Grid()->rowCount(), 4);
    EXPECT_EQ(Cell(1, 1), "5");
    EXPECT_EQ(Cell(1, 2), "0");
    EXPECT_EQ(Cell(3, 0), "P4");
    Form->Grid()->selectRow(1);
    Click("Button_Delete");
    ASSERT_EQ(Form->Grid()->rowCount(), 3);
    Click("Button_Undo");
    ASSERT_EQ(Form->Grid()->rowCount(), 4) << "the four rows before the delete";
    EXPECT_EQ(Cell(1, 1), "5");
    Form->Grid()->selectRow(1);
    Click("Button_Delete");

    // a cell is edited with a spin box in the display unit
    Form->activateWindow();
    Form->Grid()->editItem(Form->Grid()->item(0, 3));
    QApplication::processEvents();
    auto* spin = Form->Grid()->findChild<QDoubleSpinBox*>(QStringLiteral("CellEditor"));
    ASSERT_NE(spin, nullptr);
    EXPECT_DOUBLE_EQ(spin->singleStep(), 0.5);
    spin->setValue(2.25);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(spin, &enter);
    QApplication::processEvents();
    EXPECT_EQ(Cell(0, 3), "2.25");

    // two vertices at one place are refused with the message
    Form->Grid()->item(2, 1)->setText(QStringLiteral("10.0004"));
    Form->Grid()->item(2, 2)->setText(QStringLiteral("0"));
    Click("Button_Apply");
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, "Non-unique vertices. Please check vertex coodinates.");
    EXPECT_TRUE(Form->Get_IsNew()) << "nothing applied";

    // on another plane
    HeadlessMsgBox::Clear();
    const char* at[3][2] = {{"20", "0"}, {"30", "0"}, {"30", "10"}};
    for (int r = 0; r < 3; ++r) {
        Form->Grid()->item(r, 1)->setText(QString::fromLatin1(at[r][0]));
        Form->Grid()->item(r, 2)->setText(QString::fromLatin1(at[r][1]));
        Form->Grid()->item(r, 3)->setText(QStringLiteral("0"));
    }
    Click("Button_OK");
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text,
              "The new venue-item would coincide with another item (Stalls)\r\nPlease check offset parameters.");
    EXPECT_TRUE(Form->isVisible()) << "stays open";

    // an incomplete row leaves two vertices: refused, with a message
    HeadlessMsgBox::Clear();
    Form->Grid()->item(0, 1)->setText(QStringLiteral("0"));
    Form->Grid()->item(1, 3)->setText(QString());
    Click("Button_Apply");
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_TRUE(HeadlessMsgBox::Log()[0].Text.contains(QStringLiteral("at least 3 vertices")));

    // closed with Esc before any Apply: still new, so the plane is dropped
    Click("Button_Close");
    EXPECT_EQ(Form->result(), QDialog::Rejected);
    EXPECT_TRUE(Form->Get_IsNew());
    T3VectorVector kept;
    Poly->Get_Vertices(kept);
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].x, 0);
}

TEST_F(VenuePlanePolygonForm, ThreeVerticesCapturedFromTheRangefinder)
{
    TPlayedDevice device;
    ASSERT_FALSE(device.SlaveName().isEmpty());
    TGlobalGuard<QString> port(ComPort, device.SlaveName());
    EXPECT_EQ(Form->Label_ComPort()->text(), "COM-Port not yet opened.");
    Click("Button_DeleteAll");
    ASSERT_EQ(Form->Grid()->rowCount(), 0);

    Click("Button_Open");
    ASSERT_TRUE(Form->HasRangeFinder()) << Form->Memo_Log()->toPlainText().toStdString();
    EXPECT_EQ(Form->Label_ComPort()->text(), "COM-Port is open: " + device.SlaveName().mid(5)) << "the port's name";
    EXPECT_TRUE(Form->Memo_Log()->toPlainText().contains(QStringLiteral("COM-Port opened")));
    EXPECT_EQ(Form->Button("Button_Open")->text(), "&Close");

    // each poll asks the device to identify itself; its reply marks it active
    Form->Timer_ComPort_Tick();
    EXPECT_EQ(device.Read(14), QByteArray("$PLTIT,RQ,ID\r\n"));
    EXPECT_EQ(Form->Label_RangeFinder()->text(), "Range Finder Device not available");
    device.Send("$ID,TP360B,2.10\r\n");
    ASSERT_TRUE(WaitUntil([&] { return Form->Label_RangeFinder()->text() == "Range Finder Device is active"; },
                          [] { QApplication::processEvents(); }, 5000));

    // three measurements, and one whose checksum is wrong between them
    device.Send((Sentence(0, 0, 10) + QStringLiteral("\r\n")).toLatin1());
    device.Send("$PLTIT,HV,10.01,M,45.0,D,5.0,D,10.05,M*3A\r\n");
    device.Send((Sentence(90, 0, 10) + QStringLiteral("\r\n")).toLatin1().left(20));
    device.Send((Sentence(90, 0, 10) + QStringLiteral("\r\n")).toLatin1().mid(20));
    device.Send((Sentence(45, 30, 8) + QStringLiteral("\r\n")).toLatin1());
    ASSERT_TRUE(WaitUntil([&] { return Form->Grid()->rowCount() == 3; }, [] { QApplication::processEvents(); }, 5000))
        << Form->Memo_Log()->toPlainText().toStdString();
    EXPECT_EQ(Cell(0, 1), "10");
    EXPECT_EQ(Cell(0, 2), "0");
    EXPECT_EQ(Cell(1, 1), "0");
    EXPECT_EQ(Cell(1, 2), "10");
    EXPECT_EQ(Cell(2, 3), "4") << "8 m up at 30 degrees";
    const QString log = Form->Memo_Log()->toPlainText();
    EXPECT_TRUE(log.contains(QString::fromUtf8(" 10.00m    90.0°  180.0°  West"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("checksum mismatch"))) << "the broken sentence is named";
    Screenshot(Form.get(), QStringLiteral("venue_polygon_rangefinder"));

    // applied as the command object applies it
    Form->Get_Param();
    T3VectorVector got;
    Poly->Get_Vertices(got);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[2].y, 8 * std::sin(60 * M_PI / 180) * std::sin(45 * M_PI / 180), 0.01);

    Click("Button_Open");
    EXPECT_FALSE(Form->HasRangeFinder());
    EXPECT_TRUE(Form->Memo_Log()->toPlainText().contains(QStringLiteral("COM-Port closed")));
}

TEST_F(VenuePlanePolygonForm, APortThatIsNotThereIsNamedWithTheReason)
{
    TGlobalGuard<QString> port(ComPort, QString());
    EXPECT_EQ(RangeFinderPortName(), "COM1");
    Click("Button_Open");
    EXPECT_FALSE(Form->HasRangeFinder());
    EXPECT_EQ(Form->Label_ComPort()->text(), "Error on COM-Port (COM1)");
    EXPECT_FALSE(Form->Memo_Log()->toPlainText().trimmed().isEmpty()) << "with the reason";
    Form->Timer_ComPort_Tick();
    EXPECT_EQ(Form->Label_RangeFinder()->text(), "---");
}

TEST_F(VenuePlanePolygonForm, TheSettingsListThePortsPresentAndTestOne)
{
    TGlobalGuard<QString> port(ComPort, QStringLiteral("COM1"));
    QString tested;
    int listed = -1;
    WhenModalShows(
        [&](QWidget* w) {
            if (w->objectName() != QLatin1String("Form_LaserRanger") || !w->isVisible()) return false;
            EXPECT_EQ(w->windowTitle(), "Laser Ranger Settings");
            auto* combo = w->findChild<QComboBox*>(QStringLiteral("Combo_ComPort"));
            listed = combo ? combo->count() : -1;
            w->findChild<QPushButton*>(QStringLiteral("Button_OpenPort"))->click();
            QApplication::processEvents();
            tested = w->findChild<QLabel*>(QStringLiteral("Label_Test"))->text();
            Screenshot(w, QStringLiteral("venue_laser_ranger_settings"));
            static_cast<QDialog*>(w)->reject();
            return true;
        },
        &QApplication::activeModalWidget);
    Click("Button_Settings");
    EXPECT_EQ(listed, static_cast<int>(QSerialPortInfo::availablePorts().size()));
    EXPECT_FALSE(tested.isEmpty()) << "COM1 is not there: the reason shows";
    EXPECT_EQ(Form->Label_ComPort()->text(), "COM-Port is closed (COM1)");
}
