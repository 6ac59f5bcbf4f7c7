#pragma once

// The editor window of a flown or stacked vertical line array: the "GPS"
// tab of the base, and on the "Speaker" tab the quantities of the array's
// roles (applied by a short timer, so that spinning stays fluid) and the
// rig-angle grid, cabinet by cabinet from the top of the array.

#include "KP_LynAcouBase_Form.h"
#include "KP_LynPages_Form.h"

#include "KP_LynSPPoints_Panel.h"
#include "KP_SideView_SPP.h"
#include "KP_Setups.h"

#include "HW_Rad.h"
#include "W_Procs.h"
#include "W_ProcsWidgets.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QHBoxLayout;
class QComboBox;
class QPushButton;
class QTableWidget;
class TLynSideView_Contour;
class TWGraph_Curves;
class TWGraph_BaseWidget;
class QTimer;
class TKPProtoLynArray;
class TKPSystemLynArray_Classic;
class TKTNEdit;
class TForm_LynMech;
class TGridRowDrag;
class TWGTreeview;
class TChoiceItems;
class QImage;
class QPainter;

class TForm_LynArrayAcou : public TForm_LynAcouBase
{
public:
    explicit TForm_LynArrayAcou(QWidget* aParent);

    void Set_Param(TKPSystemLynArray_Classic* aSystem, TKPVenue* aVenue);
    /// A quantity typed or spun but not applied yet is applied first.
    void Get_Param() { Apply_PendingEdit(); }

    QTableWidget* Get_Grid_RigAngles() const { return Grid_RigAngles; }
    QCheckBox* Get_Check_ShowContour() const { return Check_ShowContour; }
    QCheckBox* Get_Check_FreezeCalc() const { return Check_FreezeCalc; }
    /// The cuts of the venue by the array's vertical coverage.
    void Calc_VerticalIntersections();
    TKTNEdit* Get_NEd_NumSpeaker(TLynArraySpeakerTypes aRole) const;
    /// "HF Position": the side the high-frequency section radiates to, shown
    /// only for cabinets that have one.
    QRadioButton* Get_Radio_UserRadDir(TKPUserRadDirTypes aSide) const;
    /// "active x-over", "passive x-over" or nothing, after the electronics.
    QLabel* Get_Label_Xover() const { return Label_Xover; }
    /// The electronics on the "GPS" tab changed: the label and the predictions follow.
    void Electronics_Changed() override;
    /// The setups of a role (Main, Down or Bass), beside its quantity.
    QComboBox* Get_Combo_Setup(TLynArraySpeakerTypes aRole) const;
    /// A click on option aIndex of the "Hor Cov" radio pair of a grid row:
    /// the directivity device's setting or the cardioid mounting.
    void Grid_HorCovRadioClick(int32_t aRow, int32_t aIndex);
    /// The grid row of cabinet aIndex (cabinets counted from the array's first).
    int32_t RowOfCabinet(int32_t aIndex) const;
    int32_t CabinetOfRow(int32_t aRow) const;
    /// The grid's menu on the selected row: one cabinet of its role added
    /// there ("Insert speaker") or the cabinet removed ("Remove speaker").
    void Grid_InsertSpeaker(bool aInsert);
    /// The selected cabinet one row up ("Move towards bumper") or down,
    /// where the arrangement lets both places move; true when it moved.
    bool Grid_MoveSpeaker(bool aTowardsBumper);
    /// A row dragged by its "#" or "Speakers" cell and dropped on another:
    /// the cabinet moves there where the arrangement lets both places move.
    bool Grid_RowMoved(int32_t aFrom, int32_t aTo);
    /// Why a typed site angle is refused; empty when it is taken.
    QString Check_SiteAngle(const QString& aText) const;
    /// Called after a site angle typed in the grid became the system's vertical angle.
    std::function<void()> OnAngleChanged;

    // ------------------------------------------------------------ sound-pressure points
    /// The points, newest first.
    const std::vector<TLynSPPoint>& Get_SPPoints() const { return FPoints->Get_SPPoints(); }
    TWGraph_Curves* Get_Graph_Spectrum() const { return FPoints->Get_Graph_Spectrum(); }
    TWGraph_BaseWidget* Get_SideViewWindow() const { return FSideViewWindow; }
    /// A new point at aPos (display units), the only one selected, with its spectrum.
    void Create_NewPoint(const T2Vector& aPos) { FPoints->Create_NewPoint(aPos); }
    /// Asks, then deletes the selected points; true when any went.
    bool Execute_SPPointDelete() { return FPoints->Execute_SPPointDelete(); }
    void Execute_SPPointNew() { FPoints->Execute_SPPointNew(); }
    void Execute_SPPointEdit() { FPoints->Execute_SPPointEdit(); }
    /// Every point's spectrum and the mean of them into the spectrum graph.
    void Calc_SP_AllPoints() { FPoints->Calc_SP_AllPoints(); }
    /// The legend trees of the level and the spectrum graph; a point's curve
    /// is selected there exactly when the point is, both ways.
    TWGTreeview* Get_Legend_SP() const { return Legend_SP; }
    TWGTreeview* Get_Legend_SPPoint() const { return FPoints->Get_Legend_SPPoint(); }
    /// The curves of the points take the points' selection.
    void SelSPPointsToCurves() { FPoints->SelSPPointsToCurves(); }
    /// How the spectra are shown ("Curve 1/3 octave", "Bars octave", "Bars 1/3 octave").
    QComboBox* Get_Combo_SPPType() const { return FPoints->Get_Combo_SPPType(); }
    TLynSPPointsTypes Get_SPPointsType() const { return FPoints->Get_SPPointsType(); }
    /// The points of a sub array: spectra from 31.5 to 250 Hz on an axis to 500 Hz.
    void Set_IsForSubBase(bool aValue) { FPoints->Set_IsForSubBase(aValue); }
    /// "Range": the side view's horizontal extent typed; it then stays
    /// through the edits of the array until "Auto range".
    void Execute_RangeForm() { FPoints->Execute_RangeForm(); }
    /// The side view's own extent again.
    void Execute_AutoRange() { FPoints->Execute_AutoRange(); }
    /// Whether the side view keeps a range the user gave it.
    bool Get_UserRange() const { return FPoints->Get_UserRange(); }
    /// Each point selected exactly when its pixel lies in aRect (side-view
    /// pixels); true when the selection changed.
    bool SelectOnFocusRect(const QRect& aRect) { return FPoints->SelectOnFocusRect(aRect); }

    /// The page's dialog state: the side view, level and spectrum graphs,
    /// the level quantity and the points. The reader changes nothing
    /// unless the whole block reads.
    void DialogStreamWriter(TWStreamer& S);
    void DialogStreamReader(TWStreamer& S);
    /// The stored point positions from one unit system into another.
    void Convert_Units(TKPUnitTypes aToUnits, TKPUnitTypes aFromUnits) { FPoints->Convert_Units(aToUnits, aFromUnits); }

    // ------------------------------------------------------------ printing
    /// Appends one line per grid row, the header first: "#", "Speakers",
    /// "Angle", "Step" and "Hor Cov" joined by tabs, then a tab and "Mute"
    /// (header), "true" or "false" (cabinet rows) or nothing.
    void Print_RigAngles(QStringList& aStringList) const;

protected:
    bool Apply_Edit(TKTNEdit* aSender, bool aFinal) override;
    /// Also after the calculations thawed: what waited is applied once.
    void Edit_TimerRanOut() override;

private:
    // ------------------------------------------------------------ the page's parts
    /// "Quantity of speakers": each role's quantity and setup, the notes
    /// and the side of the high-frequency section.
    QGroupBox* Make_QuantitiesGroup(QWidget* aParent);
    QHBoxLayout* Make_HFPositionRow(QWidget* aParent);
    /// The rig-angle grid with its editors, its row drag and its menu.
    QTableWidget* Make_RigAngleGrid(QWidget* aParent);
    TLynRigAngleDelegate* Make_RigAngleDelegate();
    void Add_GridMenu();
    /// The level and spectrum graphs share the plot; their legends hold three entries.
    static void Fit_LevelPlot(const TLynLevelPlot& aLevel);

    void Setup_Quantities();
    /// The quantity fields' ranges for the array's counts (SetQuantityRanges).
    void Update_QuantityRanges();
    /// The quantities of the fields into the array; aFinal false: the edit
    /// timer ran out and an emptied field may still be typed into.
    void Apply_Quantities(bool aFinal);
    void Update_Array(bool aSetup, bool aRebuildGrid);
    void Fill_Grid();
    void Grid_AngleChosen(int32_t aRow, int32_t aValue, double aSiteAngle);
    void Grid_HorCovChosen(int32_t aRow, int32_t aIndex);
    void Setup_SetupsCombos();
    void Show_Setups();
    void Combo_Setup_Change(TLynArraySpeakerTypes aRole);
    /// The level curves, the contour and the points after a change that
    /// leaves the array's geometry as it is.
    void Recalc_Acoustics();

    TKPSystemLynArray_Classic* FSystem = nullptr;
    TKTNEdit* NEd_NumSpeaker_Down = nullptr;
    TKTNEdit* NEd_NumSpeaker_Main = nullptr;
    TKTNEdit* NEd_NumSpeaker_Bass = nullptr;
    QLabel *Label_Down = nullptr, *Label_Main = nullptr, *Label_Bass = nullptr;
    QLabel* Label_HFPosition = nullptr;
    QRadioButton *Radio_RadDirLeft = nullptr, *Radio_RadDirRight = nullptr;
    QLabel* Label_Xover = nullptr;
    QLabel* Label_Unlimited = nullptr;
    QComboBox *Combo_Setup_Main = nullptr, *Combo_Setup_Down = nullptr, *Combo_Setup_Bass = nullptr;
    TKPSetupListItems FSetupItems[3];   ///< per role: Main, Down, Bass
    QTableWidget* Grid_RigAngles = nullptr;
    TGridRowDrag* FRowDrag = nullptr;   ///< a child of Grid_RigAngles, which owns it
    TWGTreeview* Legend_SP = nullptr;
};

class TForm_LynArrayMain : public TForm_LynPagesBase<TForm_LynArrayAcou, TForm_LynMech>
{
public:
    TForm_LynArrayMain(QWidget* aOwner, TKPProtoLynArray* aProtoType, bool aIsForPrinter);

    void Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups, TKPVenue* aVenue,
                   const QString& aFilePath_MechPics) override;

    // ------------------------------------------------------------ printing
    // The line-array print job draws its pages through these (and the side
    // view's of TForm_LynPagesBase), on a window made by Create_SystemPrintWindow.
    void Print_RigAngles(QStringList& aStringList) const override;
    /// The Mechanics tab's report (TForm_LynMech::Print_Mech).
    void Print_Mech(TChoiceItems* aStringList1, TChoiceItems* aStringList2, QStringList* aStringList_Settings,
                    QStringList* aStringList_RigAngles, QImage* aPicture) const override;

protected:
    /// The "Speaker" page shows the array again and the mechanics follow,
    /// whatever changed on the other tabs.
    void PageControl_Change(int aIndex) override;
    /// A new position reaches both pages through PageControl_Change.
    void Reset_GPSModified_Position() override { TForm_SpeakerBase::Reset_GPSModified_Position(); }
};
