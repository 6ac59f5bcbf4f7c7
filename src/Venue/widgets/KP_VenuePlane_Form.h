#pragma once

// The plane editors of the venue: the base every plane dialog shares (the
// edited plane, whether it was made for the dialog, the list of all planes
// for the coincidence check, the Apply/OK/New requests to the main window)
// and the polygon editor "Venue Plane as Polygon" with its vertex table and
// its laser rangefinder on the serial port: every measurement the device
// sends becomes a new vertex. Modal; GUI thread only.

#include "KP_RangeFinder.h"
#include "KP_VertexTable.h"
#include "W_ProcsWidgets.h"

#include <QPoint>

#include <cstdint>
#include <deque>
#include <vector>

class QComboBox;
class TKPColorEdit;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class TKPVenueItemBase;
class TKPVenueItemPoly;

/// "Laser Ranger Settings": chooses the rangefinder's port among those
/// present and tests it; the choice holds for the running program.
void RunLaserRangerSettings(QWidget* aOwner);

/// The messages the plane dialogs post to the main window (wParam the
/// dialog, lParam 0 to apply or the plane a new one is modelled on).
inline constexpr uint32_t KPMsg_VenuePlanePolyForm = 0x801A;

class TForm_VenuePlaneBase : public TForm_HelpBase
{
public:
    explicit TForm_VenuePlaneBase(QWidget* aOwner);
    /// The plane to edit among all planes; aIsNew when made for the dialog.
    virtual void Set_Param(TKPVenueItemBase& aItem, bool aIsNew, const std::vector<TKPVenueItemBase*>& aAllItems);
    /// Writes the dialog's values into the plane.
    virtual void Get_Param() = 0;
    virtual bool HasRangeFinder() const { return false; }
    bool Get_IsNew() const { return FIsNew; }
    TKPVenueItemBase* Get_VenueItem() const { return FVenueItem; }

protected:
    /// Asks the main window to apply (aModel nil) or to add a plane after aModel.
    void Request(uint32_t aMsg, TKPVenueItemBase* aModel, bool aSend);

    TKPVenueItemBase* FVenueItem = nullptr;
    bool FIsNew = false;
    std::vector<TKPVenueItemBase*> FVenueItems;
};

class TForm_VenuePlane_Polygon : public TForm_VenuePlaneBase
{
public:
    explicit TForm_VenuePlane_Polygon(QWidget* aOwner);
    ~TForm_VenuePlane_Polygon() override;

    void Set_Param(TKPVenueItemBase& aItem, bool aIsNew, const std::vector<TKPVenueItemBase*>& aAllItems) override;
    void Get_Param() override;
    /// True while the rangefinder's port exists and is open.
    bool HasRangeFinder() const override;

    /// The poll of the timer: asks the device to identify itself.
    void Timer_ComPort_Tick();
    /// The characters the port received. They wait for the window's next
    /// turn, which cuts them into sentences; each measurement then appends
    /// its row (and its log line), a few hundred at a turn, so that the
    /// window answers between them however much the device sends.
    void ComPort_RxChar(const QByteArray& aChars);
    /// Received characters or sentences wait to be taken into the table.
    bool Has_Received() const { return FReceivedAt < FReceivedChars.size() || !FReceived.empty(); }
    /// The most sentences taken at one turn of the window.
    static constexpr int32_t SentencesPerTurn = 200;

    const TKPVertexTable& Table() const { return FTable; }
    QTableWidget* Grid() const { return FGrid; }
    QLineEdit* Edit_Name() const { return FEdit_Name; }
    QComboBox* Combo_Audience() const { return FCombo_Audience; }
    QLineEdit* Edit_Alpha() const { return FEdit_Alpha; }
    TKPColorEdit* ColorEdit() const { return FColorEdit; }
    QPlainTextEdit* Memo_Log() const { return FMemo_Log; }
    QLabel* Label_ComPort() const { return FLabel_ComPort; }
    QLabel* Label_RangeFinder() const { return FLabel_RangeFinder; }
    QTimer* Timer_ComPort() const { return FTimer_ComPort; }
    QPushButton* Button(const char* aName) const;

private:
    /// The window as a list of its parts: the plane's fields on top, below
    /// them the rangefinder's column, the vertex table and the commands.
    void Build();
    QLayout* Build_PlaneFields();
    QLayout* Build_RangeFinderColumn();
    QWidget* Build_Grid();
    QLayout* Build_Commands();
    void Wire_VertexCommands();
    void Wire_Controls();
    void Show_Table();
    /// Rows aFirst to the table's last into the grid, the rows before as they are.
    void Show_Rows(int32_t aFirst);
    /// Ends a cell edit (its value goes to the table).
    void End_CellEdit();
    /// Takes the received sentences into the table: all of them, or one
    /// turn's share (then the rest waits for the next turn).
    void Take_Received(bool aAll);
    void Read_Grid();
    std::vector<int32_t> SelectedRows() const;
    void Select_Rows(int32_t aFirst, int32_t aLast);
    bool Validate(T3VectorVector& aPoints);
    void Apply_ColorRule();
    void Install_PortProcs();
    void Show_PortStatus();
    void Set_RangeFinderState(int32_t aState);
    void Log(const QString& aLine);
    void Button_Open_Click();
    void Button_Settings_Click();
    void Button_OK_Click();
    void Button_Apply_Click();

    TKPVertexTable FTable;
    TRangeFinderReceiver FReceiver;
    QByteArray FReceivedChars;   ///< received, from FReceivedAt on not cut yet
    qsizetype FReceivedAt = 0;
    std::deque<TRangeFinderReceiver::TEvent> FReceived;   ///< cut, not taken yet
    int32_t FSet_RangeFinder_State = -2;
    bool FIsInternal = false;

    QLineEdit* FEdit_Name = nullptr;
    QComboBox* FCombo_Audience = nullptr;
    QLabel* FLabel_Alpha = nullptr;
    QLineEdit* FEdit_Alpha = nullptr;
    QLabel* FLabel_Color = nullptr;
    TKPColorEdit* FColorEdit = nullptr;
    QLabel* FLabel_Units = nullptr;
    QLabel* FLabel_ComPort = nullptr;
    QLabel* FLabel_RangeFinder = nullptr;
    QPushButton* FButton_Open = nullptr;
    QPlainTextEdit* FMemo_Log = nullptr;
    QTableWidget* FGrid = nullptr;
    QPushButton* FButton_Close = nullptr;
    QTimer* FTimer_ComPort = nullptr;
    QTimer* FTimer_Received = nullptr;   ///< the next turn's share of FReceived
};
