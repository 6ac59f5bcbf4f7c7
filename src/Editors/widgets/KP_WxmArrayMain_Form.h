#pragma once

// The editor of a Wxm column array: the tabbed picker "Tesmar Wxm
// Configurations" (it opens on the tab of the last accepted choice), the
// "Speaker" page (configuration, radiation, mounting, one or two setups
// lists, the side view with its level) and the cautions on "Mechanics".

#include "KP_ColumnSideView_Form.h"
#include "KP_SpeakerPages_Form.h"

#include "HW_Utils.h"
#include "KP_Setups.h"
#include "W_ProcsWidgets.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TForm_WxmMech;
class TKPProtoWxmArray;
class TKPSystemWxmArray;

/// The picture of a configuration: one or two columns, side by side or stacked.
QPixmap WxmConfigPicture(TKPWxmArrayConfigTypes aConfig, const QSize& aSize);

class TForm_WxmArrayItem : public TForm_HelpBase
{
public:
    explicit TForm_WxmArrayItem(QWidget* aOwner);
    /// The choice; remembers the active tab for the next opening.
    void Get_Param(TKPWxmArrayConfigTypes& aType) const;
    QTabWidget* Get_Tabs() const { return FTabs; }
    /// The "..." button of group aGroup ("Group_8", "Group2_1624sta", ...).
    QPushButton* Get_Button(const QString& aGroup) const;
    /// The remembered tab, back to the first for a new run.
    static void Reset_RememberedTab();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void Choose(TKPWxmArrayConfigTypes aConfig);

    TKPWxmArrayConfigTypes FConfigType = wxmc_8;
    QTabWidget* FTabs = nullptr;
};

bool Select_WxmArrayConfig(QWidget* aOwner, TKPWxmArrayConfigTypes& aType);
/// The picker the page opens; tests put their own in its place (empty: the window).
using TWxmConfigPickerFunc = std::function<bool(QWidget*, TKPWxmArrayConfigTypes&)>;
void SetWxmConfigPicker(TWxmConfigPickerFunc aFunc);

class TForm_WxmAcou : public TForm_ColumnArrayAcouBase
{
public:
    explicit TForm_WxmAcou(QWidget* aOwner);

    void Set_Param(TKPSystemWxmArray* aSystem, TKPVenue* aVenue);
    void Get_Param() {}
    bool CanClose_Edits() { return true; }
    void Electronics_Changed() { Update_Calculation(false, false); }
    void Position_Changed() { Update_Calculation(true, false); }
    void Execute_Config() override;

    /// After every change of the working system.
    std::function<void()> OnSystemChanged;

    QLabel* Get_Label_Speaker() const { return Label_Speaker; }
    QLabel* Get_Label_RadHint() const { return Label_RadHint; }
    QComboBox* Get_Combo_RadType() const { return Combo_RadType; }
    QComboBox* Get_Combo_MountingPoint() const { return Combo_MountingPoint; }
    QComboBox* Get_Combo_Setups(int aList) const { return aList == 1 ? Combo_Setups1 : Combo_Setups2; }
    QLabel* Get_Label_Setups(int aList) const { return aList == 1 ? Label_Setups1 : Label_Setups2; }
    QPushButton* Get_Button_Config() const { return Button_Config; }
    /// How often the side view was calculated (for the tests of what recalculates).
    int32_t Get_CalculationCount() const { return FCalculations; }

private:
    void Show_Config();
    void Show_Setups();
    void Update_Calculation(bool aSetup, bool aNotify);
    void Setup_Changed(int aList);

    TKPSystemWxmArray* FArraySystem = nullptr;
    TKPVenue* FVenue = nullptr;
    bool FIsInternal = false;
    int32_t FCalculations = 0;
    TKPSetupListItems FSetups1, FSetups2;
    QLabel* Label_Speaker = nullptr;
    QPushButton* Button_Config = nullptr;
    QComboBox* Combo_RadType = nullptr;
    QLabel* Label_RadHint = nullptr;
    QComboBox* Combo_MountingPoint = nullptr;
    QComboBox *Combo_Setups1 = nullptr, *Combo_Setups2 = nullptr;
    QLabel *Label_Setups1 = nullptr, *Label_Setups2 = nullptr;
};

class TForm_WxmArrayMain : public TForm_SpeakerPagesBase<TForm_WxmAcou, TForm_WxmMech>
{
public:
    TForm_WxmArrayMain(QWidget* aOwner, TKPProtoWxmArray* aProtoType, bool aIsForPrinter);

    void Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups, TKPVenue* aVenue,
                   const QString& aFilePath_MechPics) override;
    void Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups) override;

protected:
    void DialogStreamReader(TWStreamer& S) override;
    void DialogStreamWriter(TWStreamer& S) override;
};
