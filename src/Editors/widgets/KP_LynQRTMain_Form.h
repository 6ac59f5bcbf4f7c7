#pragma once

// The editor window of a QRT cluster: a main column with a left and a right
// column that repeat it cabinet by cabinet. On the "Speaker" tab the
// arrangement, the quantity and setup of each role, the rig-angle grid
// (bumper angle, rig angles, horizontal coverage and mute of each row) and
// the side view with the level along the venue; on the "Mechanics" tab the
// QRT rigging page.

#include "KP_LynAcouBase_Form.h"
#include "KP_LynPages_Form.h"

#include "HW_Rad.h"
#include "KP_LynSPPoints_Panel.h"
#include "KP_Setups.h"
#include "W_Procs.h"
#include "W_ProcsWidgets.h"

#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTableWidget;
class QTimer;
class TForm_LynQRTMech;
class TGridRowDrag;
class TKPProtoLynCluster;
class TKPSystemLynCluster_QRT;
class TKPSystemLynSpeaker;
class TKTNEdit;
class TLynSideView_Contour;
class TWGraph_Curves;
class TWGraph_BaseWidget;

class TForm_LynQRTAcou : public TForm_LynAcouBase
{
public:
    explicit TForm_LynQRTAcou(QWidget* aParent);

    void Set_Param(TKPSystemLynCluster_QRT* aSystem, TKPVenue* aVenue);
    /// A quantity typed or spun but not applied yet is applied first.
    void Get_Param() { Apply_PendingEdit(); }
    /// The page's dialog state: the side view's block.
    void DialogStreamWriter(TWStreamer& S) { StreamWriter_SideView(S); }
    void DialogStreamReader(TWStreamer& S) { StreamReader_SideView(S, sp_SPL); }
    void Electronics_Changed() override;
    void Position_Changed() override { Update_Array(true, true, false); }
    /// The grid as lines of text, header first; the mute as "true"/"false".
    QStringList Print_RigAngles() const;
    /// Called after an edit that the mechanics page follows.
    std::function<void()> OnArrayChanged;
    /// Called after the bumper angle changed (the "GPS" tab shows it).
    std::function<void()> OnAngleChanged;

    /// The grid row (0 below the header) of main-array cabinet aIndex, and back.
    int32_t RowOfCabinet(int32_t aIndex) const;
    int32_t CabinetOfRow(int32_t aRow) const { return RowOfCabinet(aRow); }
    /// Why a typed bumper angle is refused; empty when it is taken.
    QString Check_BumperAngle(const QString& aText) const;
    void Grid_AngleChosen(int32_t aRow, int32_t aIndex, double aBumperAngle);

    /// The grid's menu: "Insert speaker" and "Remove speaker" of the selected
    /// row's role there; "Move towards bumper" and "Move away from bumper"
    /// of a movable cabinet. False when the row does not allow it.
    bool Execute_InsertSpeaker(int aDelta);
    bool Execute_MoveSpeaker(int aTowardsBumper);
    /// A row dragged by its "#" or a cabinet cell and dropped on another:
    /// the cabinet moves there in every column where the arrangement and
    /// the cluster let both places move; true when it moved.
    bool Grid_RowMoved(int32_t aFrom, int32_t aTo);

    QButtonGroup* Get_Radio_ClusterArrangement() const { return Radio_ClusterArrangement; }
    TKTNEdit* Get_NEd_NumSpeaker(TLynArraySpeakerTypes aRole) const { return FNEd[aRole]; }
    QComboBox* Get_Combo_Setup(TLynArraySpeakerTypes aRole) const { return FCombo_Setup[aRole]; }
    QTableWidget* Get_Grid_RigAngles() const { return Grid_RigAngles; }
    QCheckBox* Get_Check_FreezeCalc() const { return Check_FreezeCalc; }
    TKPSystemLynCluster_QRT* Get_System() const { return FSystem; }

protected:
    bool Apply_Edit(TKTNEdit* aSender, bool aFinal) override;
    void Edit_TimerRanOut() override;

private:
    // ------------------------------------------------------------ the page's parts
    QGroupBox* Make_ArrangementGroup(QWidget* aParent);
    /// "Quantity of speakers": each role's quantity and setup.
    QGroupBox* Make_QuantitiesGroup(QWidget* aParent);
    /// The rig-angle grid with its editors, its menu and its row drag.
    QTableWidget* Make_RigAngleGrid(QWidget* aParent);
    TLynRigAngleDelegate* Make_RigAngleDelegate();
    void Add_GridMenu();

    void Show_Param();
    void Setup_Quantities();
    /// The quantity fields' ranges for the cluster's counts (SetQuantityRanges).
    void Update_QuantityRanges();
    /// The quantities of the fields into the cluster (true when it changed);
    /// aFinal false: the edit timer ran out and an emptied field may still
    /// be typed into.
    bool Apply_Quantities(bool aFinal);
    void Update_Array(bool aSetup, bool aRebuildGrid, bool aNotify);
    void Calc_VerticalIntersections();
    void Fill_RigAngleGrid();
    void Update_RigSteps();
    void Select_Row(int32_t aRow);
    /// The row's main, left and right cabinets (nil where a column does not hang).
    std::array<TKPSystemLynSpeaker*, 3> RowCabinets(int32_t aRow) const;

    TKPSystemLynCluster_QRT* FSystem = nullptr;
    std::array<TKPSetupListItems, 4> FSetupItems;

    QButtonGroup* Radio_ClusterArrangement = nullptr;
    std::array<TKTNEdit*, 4> FNEd{};
    std::array<QLabel*, 4> FLabel{};
    std::array<QComboBox*, 4> FCombo_Setup{};
    QLabel* Label_Xover = nullptr;
    QLabel* Label_AllowUnlimited = nullptr;
    QTableWidget* Grid_RigAngles = nullptr;
    TGridRowDrag* FRowDrag = nullptr;   ///< a child of Grid_RigAngles, which owns it
};

class TForm_LynQRTMain : public TForm_LynPagesBase<TForm_LynQRTAcou, TForm_LynQRTMech>
{
public:
    TForm_LynQRTMain(QWidget* aOwner, TKPProtoLynCluster* aProtoType, bool aIsForPrinter);

    void Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups, TKPVenue* aVenue,
                   const QString& aFilePath_MechPics) override;
    void Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups) override;

    // ------------------------------------------------------------ printing
    void Print_RigAngles(QStringList& aStringList) const override;
    void Print_Mech(TChoiceItems* aStringList1, TChoiceItems* aStringList2, QStringList* aStringList_Settings,
                    QStringList* aStringList_RigAngles, QImage* aPicture) const override;
};

