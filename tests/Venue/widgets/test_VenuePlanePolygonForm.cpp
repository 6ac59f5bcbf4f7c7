// "Venue Plane as Polygon" driven as a user drives it: the vertex commands
// and the checks before applying, and vertices captured from a laser
// rangefinder that the test plays on a pseudo-terminal: the editor opens the
// slave side, the test reads the requests from the master and writes the
// device's sentences into it.
#include "KP_RangeFinder.h"
#include "KP_RangeFinderPort.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenuePlane_Form.h"
#include "WI_CtrlsWidgets.h"

#include "GlobalGuard.h"
#include "Platform/MsgBox.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "ModalWindow.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QSerialPortInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

/// The device's side of a pseudo-terminal.
class TPlayedDevice
{
public:
    // Opens a connected pair of terminal ends. The name is stored last, so an empty SlaveName
    // tells the tests that no terminal could be had, and they check that before using the device.
    TPlayedDevice()
    {
        char name[256] = {};
        if (openpty(&FMaster, &FSlave, name, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(FMaster, &t);
        // Raw mode turns off echo, line buffering and the translation of line ends. Without it the
        // terminal could send the device's text back to it or change the closing \r\n.
        cfmakeraw(&t);
        tcsetattr(FMaster, TCSANOW, &t);
        FName = QString::fromLocal8Bit(name);
    }
    // Both descriptors start at -1, so after a failed openpty there is nothing to close.
    ~TPlayedDevice()
    {
        if (FMaster >= 0) close(FMaster);
        if (FSlave >= 0) close(FSlave);
    }
    const QString& SlaveName() const { return FName; }
    // A short write counts as a failure, since the program would otherwise wait for the rest of a
    // sentence that was not sent.
    void Send(const QByteArray& aText) const { EXPECT_EQ(write(FMaster, aText.constData(), aText.size()), aText.size()); }
    /// What the program wrote, once aSize characters arrived (or after a second).
    QByteArray Read(int aSize) const
    {
        QByteArray got;
        // Up to 100 rounds of at most 10 ms each make the second. A timeout returns the shorter
        // text and leaves the verdict to the caller's comparison, and one read may also bring more
        // than was asked for.
        for (int i = 0; i < 100 && got.size() < aSize; ++i) {
            pollfd p{FMaster, POLLIN, 0};
            if (poll(&p, 1, 10) > 0) {
                char buf[256];
                const ssize_t n = read(FMaster, buf, sizeof buf);
                if (n > 0) got.append(buf, n);
            }
            // The program runs in this same thread, so it can only write its request if its events
            // are handled between the polls.
            QApplication::processEvents();
        }
        return got;
    }

private:
    // The slave end is held open for the object's lifetime without being read or written, so that
    // the master does not see a hang-up when the program closes its own handle.
    int FMaster = -1, FSlave = -1;
    QString FName;
};

/// Types the text into the control key by key, as a user does.
void TypeInto(QWidget* aControl, const QString& aText)
{
    for (const QChar c : aText) {
        // The key code is 0 and the character travels as the event's text, which is what a line
        // edit inserts.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(aControl, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(aControl, &release);
    }
}

/// A measurement as the device sends it, with a checksum of its own.
QByteArray Sentence(const char* aAzimuth, const char* aInclination, const char* aSlope, const char* aUnit = "M")
{
    // The horizontal distance stays at 1.00 and the checksum at 4C whatever the other fields say.
    // Rows that come out right therefore show that the program works from the slope distance and
    // does not reject a sentence over its checksum.
    return QByteArray("$PLTIT,HV,1.00,M,") + aAzimuth + ",D," + aInclination + ",D," + aSlope + "," + aUnit + "*4C\r\n";
}

// Gives each test a shown editor on a new triangle, with a second plane known to it for the check
// on coinciding planes. The helpers act through buttons and cells, and handle events afterwards so
// that deferred work is done before the test looks.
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
        // The editor goes first, while the port it may still be using exists. The port is shared
        // between editors, so it has to be freed here or an open one would carry over into the
        // next test.
        Form.reset();
        TKPRangeFinderPort::Free();
        HeadlessMsgBox::Clear();
    }
    void Click(const char* aName)
    {
        QPushButton* b = Form->Button(aName);
        // A fatal check leaves only this helper. The test goes on after a missing button, without
        // the click.
        ASSERT_NE(b, nullptr) << aName;
        b->click();
        QApplication::processEvents();
    }
    /// Types the text into the cell's editor and ends it with Return; the
    /// message shown for it, if any.
    QString EditCell(int aRow, int aColumn, const QString& aText)
    {
        // Emptied first, so that a message found at the end belongs to this entry.
        HeadlessMsgBox::Clear();
        Form->activateWindow();
        QTableWidget* grid = Form->Grid();
        grid->setCurrentCell(aRow, aColumn);
        // The grid creates its editor only when editing begins, so the control is looked up after
        // this call and not before.
        grid->editItem(grid->item(aRow, aColumn));
        QApplication::processEvents();
        auto* edit = grid->findChild<TKTNEdit*>(QStringLiteral("CellEditor"));
        if (!edit) {
            ADD_FAILURE() << "no cell editor";
            return QString();
        }
        EXPECT_DOUBLE_EQ(edit->NumProp().SpinLinStep, 0.5) << "spins by half a metre";
        // Selected so that the typed text replaces the old value instead of being added to it.
        edit->selectAll();
        TypeInto(edit, aText);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        // Several turns let the commit and a message that may follow from it finish before the log
        // is read.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        return HeadlessMsgBox::Log().empty() ? QString() : HeadlessMsgBox::Log().back().Text;
    }
    QString Cell(int aRow, int aColumn) const
    {
        // A cell without an item reads as empty text, so a row that does not exist looks the same
        // as a blank cell.
        const QTableWidgetItem* i = Form->Grid()->item(aRow, aColumn);
        return i ? i->text() : QString();
    }

    // Declared before the form, so they are destroyed after it even if TearDown did not reset it.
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
    // Deletes the inserted vertex once more, so that the steps below start from the three original
    // rows.
    Form->Grid()->selectRow(1);
    Click("Button_Delete");

    // a cell is edited with the numeric edit in the display unit
    EXPECT_EQ(EditCell(0, 3, QStringLiteral("2.25")), QString());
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
    // The very corners of Stalls, which SetUp handed to the editor as a second plane.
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
    // With its height blank the second row no longer counts as a vertex, and two are too few for a
    // polygon.
    Form->Grid()->item(1, 3)->setText(QString());
    Click("Button_Apply");
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_TRUE(HeadlessMsgBox::Log()[0].Text.contains(QStringLiteral("at least 3 vertices")));

    // closed with Esc before any Apply: still new, so the plane is dropped
    Click("Button_Close");
    EXPECT_EQ(Form->result(), QDialog::Rejected);
    EXPECT_TRUE(Form->Get_IsNew());
    // The many refused tries must not have reached the plane, so it still has the corners from
    // SetUp.
    T3VectorVector kept;
    Poly->Get_Vertices(kept);
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].x, 0);
}

TEST_F(VenuePlanePolygonForm, OutOfRangeAndDegenerateEntriesAreRefusedWithTheirMessage)
{
    // typed into a cell: refused with the edit's range message, the cell as it was
    struct TCellCase
    {
        const char* Name;
        const char* Typed;
        const char* Message;   ///< part of the message, or nullptr when the value is taken
        const char* Shown;
    };
    // The order matters: all cases use one cell, and each refusal must leave -1e6 from the second
    // case. That case also shows that the limit itself is accepted. The empty Message of the last
    // one asks for some message without fixing its words.
    const TCellCase cells[] = {
        {"a coordinate", "2.5", nullptr, "2.5"},
        {"the table's limit", "-1e6", nullptr, "-1e6"},
        {"1e9", "1e9", "out of range", "-1e6"},
        {"5000000", "5000000", "out of range", "-1e6"},
        {"not a number", "1..2", "", "-1e6"},
    };
    for (const TCellCase& c : cells) {
        SCOPED_TRACE(c.Name);
        const QString message = EditCell(1, 2, QString::fromLatin1(c.Typed));
        // A null Message means the value is taken without complaint, while an empty string still
        // demands a message.
        if (c.Message) {
            EXPECT_FALSE(message.isEmpty());
            EXPECT_TRUE(message.contains(QString::fromLatin1(c.Message))) << message.toStdString();
        } else {
            EXPECT_EQ(message, QString());
        }
        EXPECT_EQ(Cell(1, 2), c.Shown);
    }

    // what the table holds when applied: refused with the message, the plane as it was
    struct TTableCase
    {
        const char* Name;
        const char* Rows[3][3];
        const char* Message;
    };
    // The first table has three different points but all on the x axis, so only an area check can
    // refuse it. In the last, 1e9 is over the limit and the message has to name the vertex, P2.
    const TTableCase tables[] = {
        {"on one line", {{"0", "0", "0"}, {"5", "0", "0"}, {"10", "0", "0"}}, "The polygon has no area. Please check vertex coordinates."},
        {"a point twice", {{"0", "0", "0"}, {"0", "0", "0"}, {"10", "5", "0"}}, "Non-unique vertices. Please check vertex coodinates."},
        {"beyond the table", {{"0", "0", "0"}, {"1e9", "0", "0"}, {"10", "5", "0"}},
         "A coordinate of P2 lies outside the range -1e6 to 1e6."},
    };
    for (const TTableCase& c : tables) {
        SCOPED_TRACE(c.Name);
        HeadlessMsgBox::Clear();
        // Column 0 holds the vertex label, so the coordinates start at column 1. Writing to the
        // items skips the cell editor and its range check, which leaves the refusal to Apply.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) Form->Grid()->item(r, k + 1)->setText(QString::fromLatin1(c.Rows[r][k]));
        Click("Button_Apply");
        ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
        EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, c.Message);
        EXPECT_TRUE(Form->Get_IsNew()) << "nothing applied";
        EXPECT_EQ(Cell(1, 1), c.Rows[1][0]) << "the table as typed";
    }
    T3VectorVector kept;
    Poly->Get_Vertices(kept);
    EXPECT_EQ(kept, (T3VectorVector{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
}

TEST_F(VenuePlanePolygonForm, TheRangefinderTurnsSensibleMeasurementsIntoVerticesAndRefusesTheRest)
{
    TPlayedDevice device;
    ASSERT_FALSE(device.SlaveName().isEmpty());
    // The global setting names the terminal's slave end, so Open connects the editor to the played
    // device.
    TGlobalGuard<QString> port(ComPort, device.SlaveName());
    EXPECT_EQ(Form->Label_ComPort()->text(), "COM-Port not yet opened.");
    // An empty table makes the row numbers below depend on the measurements alone.
    Click("Button_DeleteAll");
    ASSERT_EQ(Form->Grid()->rowCount(), 0);

    Click("Button_Open");
    ASSERT_TRUE(Form->HasRangeFinder()) << Form->Memo_Log()->toPlainText().toStdString();
    // The first five characters are "/dev/", which the label leaves out: "/dev/pts/3" shows as
    // "pts/3".
    EXPECT_EQ(Form->Label_ComPort()->text(), "COM-Port is open: " + device.SlaveName().mid(5)) << "the port's name";
    EXPECT_TRUE(Form->Memo_Log()->toPlainText().contains(QStringLiteral("COM-Port opened")));
    EXPECT_EQ(Form->Button("Button_Open")->text(), "&Close");

    // each poll asks the device to identify itself; its reply marks it active
    Form->Timer_ComPort_Tick();
    // The request is 14 characters long, counting the \r\n, and Read returns as soon as they are
    // there.
    EXPECT_EQ(device.Read(14), QByteArray("$PLTIT,RQ,ID\r\n"));
    // The request alone is not enough: until a reply is read, the device counts as missing.
    EXPECT_EQ(Form->Label_RangeFinder()->text(), "Range Finder Device not available");
    device.Send("$ID,TP360B,2.10\r\n");
    ASSERT_TRUE(WaitUntil([&] { return Form->Label_RangeFinder()->text() == "Range Finder Device is active"; },
                          [] { QApplication::processEvents(); }, 5000));

    // Slope 10.05 at 5 degrees gives 10.05 x cos 5 = 10.01 along the ground and 10.05 x sin 5 =
    // 0.88 up. At azimuth 45 the ground distance splits into 7.08 and 7.08.
    const QByteArray example = "$PLTIT,HV,10.01,M,45.0,D,5.0,D,10.05,M*3A\r\n";
    // Cuts a sentence into single characters, the worst way it can arrive.
    auto bytes = [](const QByteArray& aText) {
        std::vector<QByteArray> pieces;
        for (char c : aText) pieces.emplace_back(1, c);
        return pieces;
    };
    struct TCase
    {
        const char* Name;
        std::vector<QByteArray> Pieces;
        const char* X;   ///< the new row's cells, or nullptr: no row, and the reason logged
        const char* Y;
        const char* Z;
        const char* Logged;
    };
    // x and y are the ground distance times the cosine and sine of the azimuth, with z the slope
    // distance times the sine of the inclination. Other units become metres first: 10 yards are
    // 9.144 m, which at 180 and 30 degrees gives -7.92, 0 and 4.57. The logged angles are 90 minus
    // the inclination and 180 minus the azimuth. Cells drop trailing zeros, so 4.90 reads 4.9.
    const TCase cases[] = {
        {"the manual's example", {example}, "7.08", "7.08", "0.88", " 10.05m    85.0°  135.0°  West"},
        {"the example with another checksum", {QByteArray(example).replace("*3A", "*57")}, "7.08", "7.08", "0.88",
         " 10.05m"},
        {"metres", {Sentence("0", "0", "10")}, "10", "0", "0", " 10.00m    90.0°  180.0°  West"},
        {"feet", {Sentence("90", "0", "10", "F")}, "0", "3.05", "0", "  3.05m"},
        {"yards", {Sentence("180", "30", "10", "Y")}, "-7.92", "0", "4.57", "  9.14m"},
        {"split in two", {Sentence("45", "30", "8").left(20), Sentence("45", "30", "8").mid(20)}, "4.9", "4.9", "4",
         "  8.00m"},
        {"byte by byte", bytes(Sentence("270", "-10", "2")), "0", "-1.97", "-0.35", "  2.00m"},
        {"1e9 m", {Sentence("45", "5", "1e9")}, nullptr, nullptr, nullptr, "a vertex coordinate beyond ±1e6 m"},
        {"-5 m", {Sentence("45", "5", "-5.0")}, nullptr, nullptr, nullptr, "slope distance -5.0 is not above 0"},
        {"0 m", {Sentence("45", "5", "0")}, nullptr, nullptr, nullptr, "slope distance 0 is not above 0"},
        {"1e-320 m", {Sentence("45", "5", "1e-320")}, nullptr, nullptr, nullptr, "below the device's 1 mm"},
        {"1e308 m", {Sentence("45", "5", "1e308")}, nullptr, nullptr, nullptr, "beyond ±1e6 m"},
        {"azimuth 400", {Sentence("400", "5", "10")}, nullptr, nullptr, nullptr, "azimuth 400 outside 0 to 360"},
        {"inclination 95", {Sentence("45", "95", "10")}, nullptr, nullptr, nullptr, "inclination 95 outside"},
        {"nan", {Sentence("45", "5", "nan")}, nullptr, nullptr, nullptr, "unreadable number"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Rows pile up from case to case, so each one is judged by what it adds and not by a
        // total.
        const int rows = Form->Grid()->rowCount();
        const int lines = Form->Memo_Log()->document()->blockCount();
        // Events are handled between the pieces, so the program can see an unfinished sentence and
        // has to keep it until the rest arrives.
        for (const QByteArray& piece : c.Pieces) {
            device.Send(piece);
            QApplication::processEvents();
        }
        // Both outcomes write a log line, so waiting for one works for accepted and dropped
        // sentences alike. Waiting for a row would run into the timeout for the refused ones.
        ASSERT_TRUE(WaitUntil([&] { return Form->Memo_Log()->document()->blockCount() > lines; },
                              [] { QApplication::processEvents(); }, 5000))
            << "one log line for each sentence";
        const QString logged = Form->Memo_Log()->document()->lastBlock().text();
        EXPECT_TRUE(logged.contains(QString::fromUtf8(c.Logged))) << logged.toStdString();
        if (c.X) {
            ASSERT_EQ(Form->Grid()->rowCount(), rows + 1);
            EXPECT_EQ(Cell(rows, 0), QStringLiteral("P%1").arg(rows + 1));
            EXPECT_EQ(Cell(rows, 1), c.X);
            EXPECT_EQ(Cell(rows, 2), c.Y);
            EXPECT_EQ(Cell(rows, 3), c.Z);
        } else {
            EXPECT_EQ(Form->Grid()->rowCount(), rows) << "the table as it was";
            EXPECT_TRUE(logged.startsWith(QStringLiteral("Dropped"))) << logged.toStdString();
        }
    }
    Screenshot(Form.get(), QStringLiteral("venue_polygon_rangefinder"));

    // applied as the command object applies it: the vertices measured, none beyond the table
    Form->Grid()->selectRow(1);
    Click("Button_Delete");   // the example measured twice
    Form->Get_Param();
    T3VectorVector got;
    Poly->Get_Vertices(got);
    ASSERT_EQ(got.size(), 6u);
    // Row 4 is now the split sentence: slope 8, inclination 30, azimuth 45. The 60 is the angle
    // from the vertical, 90 - 30, and the result is about 4.90.
    EXPECT_NEAR(got[4].y, 8 * std::sin(60 * M_PI / 180) * std::sin(45 * M_PI / 180), 0.01);
    // The largest of these sums is about 15, so 30 leaves room for rounding but would catch one of
    // the huge distances slipping through.
    for (const T3Vector& p : got) EXPECT_LT(std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z), 30);

    // another editor opened while the port is open: its button closes the port
    {
        // This editor is given no plane and presses nothing; its constructor alone has to pick up
        // the state of the shared port. Its end must not close the port, since the first editor
        // still does that below.
        TForm_VenuePlane_Polygon second(nullptr);
        EXPECT_TRUE(second.HasRangeFinder());
        EXPECT_EQ(second.Label_ComPort()->text(), "COM-Port is open: " + device.SlaveName().mid(5));
        EXPECT_EQ(second.Button("Button_Open")->text(), "&Close");
    }

    // The one button opens or closes according to the port's state, so the same click that opened
    // it now closes it.
    Click("Button_Open");
    EXPECT_FALSE(Form->HasRangeFinder());
    EXPECT_TRUE(Form->Memo_Log()->toPlainText().contains(QStringLiteral("COM-Port closed")));
}

TEST_F(VenuePlanePolygonForm, APortThatIsNotThereIsNamedWithTheReason)
{
    // With nothing stored, the name falls back to COM1, which the test expects not to open.
    TGlobalGuard<QString> port(ComPort, QString());
    EXPECT_EQ(RangeFinderPortName(), "COM1");
    Click("Button_Open");
    EXPECT_FALSE(Form->HasRangeFinder());
    EXPECT_EQ(Form->Label_ComPort()->text(), "Error on COM-Port (COM1)");
    EXPECT_FALSE(Form->Memo_Log()->toPlainText().trimmed().isEmpty()) << "with the reason";
    // A tick without an open port sends no request. The label shows dashes, which differs from a
    // device that was asked and did not answer.
    Form->Timer_ComPort_Tick();
    EXPECT_EQ(Form->Label_RangeFinder()->text(), "---");
}

TEST_F(VenuePlanePolygonForm, TheSettingsListThePortsPresentAndTakeATypedOne)
{
    TGlobalGuard<QString> port(ComPort, QStringLiteral("COM1"));
    TPlayedDevice device;
    ASSERT_FALSE(device.SlaveName().isEmpty());
    QString tested, typedTested;
    int listed = -1;
    // Has to be set up before the click on Settings, because that click does not return until the
    // dialog is closed. The callback returns false while the dialog is not up yet, and true once
    // it has closed it.
    WhenModalShows(
        [&](QWidget* w) {
            if (w->objectName() != QLatin1String("Form_LaserRanger") || !w->isVisible()) return false;
            EXPECT_EQ(w->windowTitle(), "Laser Ranger Settings");
            auto* combo = w->findChild<QComboBox*>(QStringLiteral("Combo_ComPort"));
            listed = combo ? combo->count() : -1;
            EXPECT_EQ(combo->currentText(), "COM1") << "the port's name, listed or not";
            auto* open = w->findChild<QPushButton*>(QStringLiteral("Button_OpenPort"));
            open->click();
            QApplication::processEvents();
            // Results are copied out, because the dialog's widgets may be gone by the time the
            // checks after the click run.
            tested = w->findChild<QLabel*>(QStringLiteral("Label_Test"))->text();
            Screenshot(w, QStringLiteral("venue_laser_ranger_settings"));
            // a device the system does not list, typed in by its path
            combo->lineEdit()->selectAll();
            TypeInto(combo->lineEdit(), device.SlaveName());
            open->click();
            QApplication::processEvents();
            typedTested = w->findChild<QLabel*>(QStringLiteral("Label_Test"))->text();
            // Left by cancelling, so the setting is not stored, yet the port opened inside the
            // dialog stays open.
            static_cast<QDialog*>(w)->reject();
            return true;
        },
        &QApplication::activeModalWidget);
    Click("Button_Settings");
    // The name COM1 shows in the field without being added to the list, so the count matches the
    // ports the system reports.
    EXPECT_EQ(listed, static_cast<int>(QSerialPortInfo::availablePorts().size()));
    EXPECT_FALSE(tested.isEmpty()) << "COM1 is not there: the reason shows";
    EXPECT_EQ(typedTested, "COM-Port is open: " + device.SlaveName().mid(5));
    EXPECT_TRUE(Form->HasRangeFinder()) << "the typed port holds for the editor";
    EXPECT_EQ(ComPort, "COM1") << "the stored setting stays";
    // one port, one state: the editor shows it open, offers to close it and polls it
    EXPECT_EQ(Form->Label_ComPort()->text(), "COM-Port is open: " + device.SlaveName().mid(5));
    EXPECT_EQ(Form->Button("Button_Open")->text(), "&Close");
    EXPECT_TRUE(Form->Timer_ComPort()->isActive());
    Form->Timer_ComPort_Tick();
    EXPECT_EQ(device.Read(14), QByteArray("$PLTIT,RQ,ID\r\n"));
    // The editor did not open this port itself, so its button must follow the port's state and not
    // a memory of its own clicks.
    Click("Button_Open");
    EXPECT_FALSE(Form->HasRangeFinder()) << "its first press closes the open port";
    EXPECT_EQ(Form->Button("Button_Open")->text(), "&Open");

    // and the other way: the settings close the port the editor opened
    Click("Button_Open");
    ASSERT_TRUE(Form->HasRangeFinder());
    WhenModalShows(
        [&](QWidget* w) {
            if (w->objectName() != QLatin1String("Form_LaserRanger") || !w->isVisible()) return false;
            w->findChild<QPushButton*>(QStringLiteral("Button_ClosePort"))->click();
            QApplication::processEvents();
            static_cast<QDialog*>(w)->reject();
            return true;
        },
        &QApplication::activeModalWidget);
    Click("Button_Settings");
    EXPECT_FALSE(Form->HasRangeFinder());
    EXPECT_EQ(Form->Label_ComPort()->text(), "COM-Port is closed (" + device.SlaveName().mid(5) + ")");
    EXPECT_EQ(Form->Button("Button_Open")->text(), "&Open");
}

TEST_F(VenuePlanePolygonForm, AFloodOfMeasurementsAppendsRowsAndTheWindowAnswersMeanwhile)
{
    Click("Button_DeleteAll");
    // Filled with 1, 2, 3, it serves as a marker: it must stay first while rows are appended and
    // end up last once the order is inverted.
    Click("Button_Add");   // an empty row the device's points follow
    Form->Grid()->item(0, 1)->setText(QStringLiteral("1"));
    Form->Grid()->item(0, 2)->setText(QStringLiteral("2"));
    Form->Grid()->item(0, 3)->setText(QStringLiteral("3"));
    // Kept as a pointer, since a table built anew would hold other items even with the same text
    // in them.
    const QTableWidgetItem* before = Form->Grid()->item(0, 1);

    // 10,000 distinct measurements arrive at once, as a pseudo-terminal or
    // a device gone mad delivers them
    constexpr int Count = 10000;
    QByteArray flood;
    // The slope grows by 1 mm each time, from 1.000 to 10.999, so no two measurements are alike
    // even though the azimuth starts over after 359.
    for (int i = 0; i < Count; ++i)
        flood += Sentence(QByteArray::number(i % 360).constData(), "2.5", QByteArray::number(1 + i * 0.001, 'f', 3).constData());
    // Handed straight to the receiving method, so no port is needed. It only stores the text; the
    // rows are made later, in turns of the event loop.
    Form->ComPort_RxChar(flood);
    EXPECT_EQ(Form->Grid()->rowCount(), 1) << "the rows wait for the window's turn";
    EXPECT_TRUE(Form->Has_Received());

    // a key typed meanwhile is answered at the next turn, not after the flood
    int rowsWhenTyped = -1;
    struct TKeyWatch : QObject
    {
        std::function<void()> OnKey;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Notes the number of rows at the moment the key arrives. Returning false lets the key
            // go on to the edit, where it must still be typed.
            if (e->type() == QEvent::KeyPress && OnKey) OnKey();
            return false;
        }
    } watch;
    watch.OnKey = [&] { rowsWhenTyped = Form->Grid()->rowCount(); };
    Form->Edit_Name()->installEventFilter(&watch);
    Form->Edit_Name()->setFocus();
    // Puts the cursor at the end without a selection, so the x follows "Balcony" and does not
    // replace it.
    Form->Edit_Name()->end(false);
    QApplication::processEvents();   // one turn
    // Posted and not sent, so it waits in the queue with the other events as a real key would. The
    // queue takes ownership of the event, so nobody deletes it here.
    QCoreApplication::postEvent(Form->Edit_Name(), new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    ASSERT_TRUE(WaitUntil([&] { return !Form->Has_Received(); }, [] { QApplication::processEvents(); }, 60000));
    // Starts at -1, so a positive number shows that the key did arrive.
    EXPECT_GT(rowsWhenTyped, 0);
    // The 1 is the marker row. If the flood were worked off in one go, the key would find all
    // 10,001 rows.
    EXPECT_LE(rowsWhenTyped, 1 + 2 * TForm_VenuePlane_Polygon::SentencesPerTurn) << "answered within a turn or two";
    EXPECT_EQ(Form->Edit_Name()->text(), "Balconyx");

    // every measurement its row, appended: the rows there before stay as they were
    ASSERT_EQ(Form->Grid()->rowCount(), 1 + Count);
    EXPECT_EQ(Form->Grid()->item(0, 1), before) << "the table was not built anew";
    EXPECT_EQ(Cell(Count, 0), QStringLiteral("P%1").arg(Count + 1));
    EXPECT_EQ(Form->Grid()->currentRow(), Count) << "the newest row is the one in view";
    // An empty text document already has one block, which the first log line fills, so 10,000
    // lines make 10,000 blocks and not one more.
    EXPECT_EQ(Form->Memo_Log()->document()->blockCount(), Count) << "one log line each, in a log empty before";
    // Undo takes the last measurement away, as it does the last Add
    Click("Button_Undo");
    EXPECT_EQ(Form->Grid()->rowCount(), Count);
    EXPECT_EQ(Cell(0, 1), "1");
    // what arrives is taken before any command reads the table
    Form->ComPort_RxChar(Sentence("90", "0", "4"));
    Click("Button_Invert");
    ASSERT_EQ(Form->Grid()->rowCount(), Count + 1);
    EXPECT_EQ(Cell(0, 2), "4") << "the last measurement, now first";
    EXPECT_EQ(Cell(Count, 1), "1");
}
