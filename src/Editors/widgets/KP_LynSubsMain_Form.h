#pragma once

// The editor window of a flown or stacked sub array: the "GPS" tab of the
// base; on the "Speaker" tab the radiation type, the steering group and
// angle, the quantity and the setup, the delay of every sub (each sub
// mounted front or back where the product allows it) and the side view
// with the level along it; on the "Mechanics" tab the rigging page of the
// line arrays.

#include "KP_LynAcouBase_Form.h"
#include "KP_LynPages_Form.h"

#include "HW_Rad.h"
#include "KP_LynSPPoints_Panel.h"
#include "KP_LynSubs_Grid.h"
#include "KP_Setups.h"
#include "W_Procs.h"
#include "W_ProcsWidgets.h"

#include <QWidget>

class QComboBox;
class QCheckBox;
class QGridLayout;
class QLabel;
class QTableWidget;
class QTimer;
class TForm_LynMech;
class TKPDrawGL_ArrayBase;
class TKPProtoLynArray;
class TKPSystemLynArraySubs_Classic;
class TKTNEdit;
class TLynSideView_Contour;
class TWGraph_Curves;
class TWGraph_BaseWidget;
struct TKPSetupListItem;

class TForm_LynSubsAcou : public TForm_LynAcouBase
{
public:
    explicit TForm_LynSubsAcou(QWidget* aParent);
    ~TForm_LynSubsAcou() override;

    void Set_Param(TKPSystemLynArraySubs_Classic* aSystem, TKPVenue* aVenue);
    /// A quantity or angle typed or spun but not applied yet is applied first.
    void Get_Param() { Apply_PendingEdit(); }
    void Electronics_Changed() override;
    void Position_Changed() override { Update_Array(false, true, false); }
    /// The delay grid as lines of text, header first.
    QStringList Print_Delays() const;
    /// The page's dialog state: the side view, the graphs and the level quantity.
    void DialogStreamWriter(TWStreamer& S) { StreamWriter_SideView(S); }
    void DialogStreamReader(TWStreamer& S) { StreamReader_SideView(S, sp_dBLF); }
    /// Called after an edit that the mechanics page follows.
    std::function<void()> OnArrayChanged;

    QComboBox* Get_Combo_RadType() const { return Combo_RadType; }
    QComboBox* Get_Combo_SteeringGroupType() const { return Combo_SteeringGroupType; }
    QComboBox* Get_Combo_Setups() const { return Combo_Setups; }
    TKTNEdit* Get_NEd_NumSpeakers() const { return NEd_NumSpeakers; }
    TKTNEdit* Get_NEd_SteeringAngle() const { return NEd_SteeringAngle; }
    QTableWidget* Get_Grid_Delays() const { return Grid_Delays; }
    QLabel* Get_Label_Xover() const { return Label_Xover; }

protected:
    /// What the page shows of the system it edits; a page of another kind of
    /// sub system says through these how that kind is read and edited.
    struct TLynSubsParams
    {
        int32_t FirstChoice = 0;   ///< radiation or cluster type
        int32_t Count = 0, MaxUnits = 0;
        TLynSteeringGroupTypes Group = hwsg_By1;
        double Angle = 0;
        QString SetupID;
    };
    /// The first combo, the setups (FSetupItems) and the steering entries.
    virtual void Fill_Choices();
    virtual TLynSubsParams Read_Params() const;
    virtual void Set_Quantity(int32_t aValue);
    virtual void Set_Angle(double aValue);
    virtual void Set_Group(TLynSteeringGroupTypes aValue);
    virtual void Set_FirstChoice(int32_t aValue);
    virtual void Set_Setup(const QString& aID);
    virtual std::vector<TLynSubsDelayRow> DelayRows() const;
    /// The drawn column whose subs the grid lists and whose coverage cuts the venue.
    virtual TKPDrawGL_ArrayBase* DrawArray() const;

    void Show_Param();
    void Update_Array(bool aSetup, bool aRebuildGrid, bool aNotify);
    void Calc_VerticalIntersections();
    void Fill_DelayGrid();
    bool Apply_Edit(TKTNEdit* aSender, bool aFinal) override;
    void Grid_RadioClick(int32_t aRow, int32_t aIndex);
    void Grid_RowChanged(int32_t aRow);
    void Update_XOverLabel();
    TLynSPTypes SPTypeValue() const;

    TKPSystemLynArraySubs_Classic* FSystem = nullptr;
    TKPSystemBase* FPageSystem = nullptr;   ///< the edited system, whatever its kind
    std::vector<TKPSetupListItem> FSetupItems;

    QComboBox* Combo_RadType = nullptr;
    QLabel* Label_RadType = nullptr;
    QComboBox* Combo_SteeringGroupType = nullptr;
    TKTNEdit* NEd_NumSpeakers = nullptr;
    TKTNEdit* NEd_SteeringAngle = nullptr;
    QComboBox* Combo_Setups = nullptr;
    QLabel* Label_Xover = nullptr;
    QTableWidget* Grid_Delays = nullptr;

private:
    // ------------------------------------------------------------ the page's parts
    /// The radiation type, the steering group and angle, the quantity and the setup.
    QGridLayout* Make_DesignGrid(QWidget* aParent);
    QTableWidget* Make_DelayGrid(QWidget* aParent);
    /// The typed values, the contour box and the lists into the system.
    void Connect_Controls();
};

class TForm_SpeakerLynSubsMain : public TForm_LynPagesBase<TForm_LynSubsAcou, TForm_LynMech>
{
public:
    TForm_SpeakerLynSubsMain(QWidget* aOwner, TKPProtoLynArray* aProtoType, bool aIsForPrinter);

    void Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups, TKPVenue* aVenue,
                   const QString& aFilePath_MechPics) override;

    // ------------------------------------------------------------ printing
    void Print_Delays(QStringList& aStringList) const override;
};

