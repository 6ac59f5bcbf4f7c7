#pragma once

// The side panel at the right of the main window: the product list from
// which systems are added (one tab per list type), the project's equipment
// list, and the property inspector, which shows name, info, zone, colour,
// position, angles, attenuation, delay, mute and active crossover of the
// selected systems and writes an edited value into every selected one.
//
// The inspector's routines work on TKPInspectorEditors (App,
// KP_InspectorSpeaker); the panel mirrors that record into its controls and
// reads the user's entries back. What the panel needs of the main window
// and of the command object comes in through the hooks below, which the
// main window fills.

#include "KP_InspectorSpeaker.h"
#include "KP_Utils.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPainter;
class QPushButton;
class QTabBar;
class QTabWidget;
class TKPDragObj_Prototype;
class TKPEquipmentRecords;
class TKPImageList;
class TKPMain;
class TKPPrototype;
class TKPSpeakerListItems;
class TKPSystemBase;
class TKTCustomComboBox;
class TKTCustomEdit;
class TKTEdit;
class TKTNEdit;

/// How an item of the product list is drawn.
struct TKPListItemDrawState
{
    bool Selected = false;
    bool Focused = false;   ///< the list has the focus
    bool Enabled = true;
};

class TFrame_Main : public QWidget
{
    Q_OBJECT

public:
    explicit TFrame_Main(QWidget* owner = nullptr);
    ~TFrame_Main() override;

    /// The document the panel shows and edits; the program's document
    /// (KPMain) unless another is set. The panel paints the document's
    /// equipment list and follows its changes; the document outlives the panel.
    void Set_Document(TKPMain* aMain);
    TKPMain* Get_Document() const;

    // ------------------------------------------------------------ hooks
    /// Draws an item of the product list (the image module); without it the
    /// item's series and product names are drawn as plain text.
    std::function<void(const TKPSpeakerListItems& aItems, int32_t aIndex, QPainter& aCanvas, const QRect& aRect,
                       TKPListItemDrawState aState)>
        OnDrawPrototypeItem;
    /// The hint of the product list after a left click on the item (-1: none);
    /// a null text leaves the hint as it is.
    std::function<QString(const TKPSpeakerListItems& aItems, int32_t aIndex)> OnPrototypeHint;
    /// Whether the selected system can be edited now (the command object's enabling rule).
    std::function<bool()> OnCanEditSpeaker;
    /// Opens the editor of the selected system, as coming from the panel.
    std::function<void()> OnEditSpeaker;
    /// After the inspector changed systems: the map's level legend is cleared
    /// and the 3D view redrawn with its labels.
    std::function<void()> OnClearLevelLegend;
    std::function<void()> OnRedrawWithLabels;
    /// The context menus of the two lists (the action module's).
    void Set_SpeakerListPopup(QMenu* aMenu) { FSpeakerListPopup = aMenu; }
    void Set_EquipmentListPopup(QMenu* aMenu) { FEquipmentListPopup = aMenu; }

    // ------------------------------------------------------------ the panel
    /// Shows the "Systems" page.
    void Show_Setup();
    /// Clear the equipment list and empty the inspector.
    void NewProject();
    void BeforeLoadProject();
    /// Refills the product list.
    void AfterLoadProject();
    /// Colours of the desktop scheme (0x00BBGGRR): background and text.
    void Setup_Colors(uint32_t aDesktopColor, uint32_t aFontColor);
    /// Lets the document fill the image lists of product series and products.
    void Setup_ImageLists(TKPImageList& aSeriesImages, TKPImageList& aPrototypeImages);
    /// Selects the tab of the list type and fills the product list with that type's products.
    void Setup_SpeakerListbox();
    TKPSpeakerListShowTypes Get_SpeakerListShowType() const { return FSpeakerListShowType; }
    /// Setting does not refill the list.
    void Set_SpeakerListShowType(TKPSpeakerListShowTypes aValue) { FSpeakerListShowType = aValue; }
    /// The selected product of the list; nil without one.
    TKPPrototype* Get_SelPrototypeFromListbox() const;
    TKPPrototype* Get_SelPrototypeFromListbox(bool& aListHasFocus) const;
    /// The equipment list has the focus, so that Copy takes it.
    bool Can_Edit_Copy() const;
    /// Copies the equipment list (for the project file named) when it has the focus.
    void Edit_Copy(const QString& aFileName);
    TKPEquipmentRecords& EquipmentRecords() const;

    // ------------------------------------------------------------ the inspector
    // Called by the command object when the selection changed.
    void Inspector_Editors_Reset();
    void Inspector_Editors_Enable(bool aFlag);
    /// Limits, captions and enabling for the record; "Edit Speaker..." only
    /// while fewer than two systems are selected.
    void Inspector_Editors_Enabled(const TKPInspectorSpeaker& aRecord);
    void Inspector_Editors_SetValues(const TKPInspectorSpeaker& aRecord, const TKPGroupSpeakersList& aZones);
    /// Marks the differing parameters; the message line tells of the ambiguous state.
    void Inspector_Editors_SetAmbiguous(TKPInspParamSet aDiff);
    void Inspector_Editors_SetValuesAmbiguous(const TKPInspectorSpeaker& aRecord,
                                              const TKPGroupSpeakersList& aZones);
    void Inspector_Editors_UpdateGroups(const TKPGroupSpeakersList& aZones);
    /// The whole refresh: one system, or the document's selection.
    void Inspector_ShowSystem(const TKPSystemBase& aSystem);
    void Inspector_ShowSelection();
    /// What the inspector's controls hold, as its routines see it.
    const TKPInspectorEditors& Inspector_Editors();

    // ------------------------------------------------------------ controls
    QTabWidget* PageControl() const { return FPageControl; }
    QListWidget* ListBox_Prototypes() const { return FListBox_Prototypes; }
    QTabBar* TabControl_Proto() const { return FTabControl_Proto; }
    QListWidget* ListBox_Equipment() const { return FListBox_Equipment; }
    QLabel* Label_Prototype() const { return FLabel_Prototype; }
    TKTEdit* Ed_Name() const { return FEd_Name; }
    TKTEdit* Ed_Info() const { return FEd_Info; }
    TKTCustomComboBox* Combo_Group() const { return FCombo_Group; }
    TKTCustomComboBox* Combo_Color() const { return FCombo_Color; }
    /// The numeric edit of x, y, z, a, b, attenuation or delay; nil for other parameters.
    TKTNEdit* NumEdit(TKPInspParamTypes aParam) const;
    QLabel* CaptionOf(TKPInspParamTypes aParam) const;
    QLabel* UnitOf(TKPInspParamTypes aParam) const;
    QLabel* Label_Units1() const { return FLabel_Units1; }
    QCheckBox* Check_Mute() const { return FCheck_Mute; }
    QCheckBox* Check_ActiveXover() const { return FCheck_ActiveXover; }
    QPushButton* Button_Edit_Speaker() const { return FButton_Edit_Speaker; }
    QLabel* Label_Msg() const { return FLabel_Msg; }

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    friend class TKPPrototypeListBox;

    QWidget* Create_PrototypesPage();
    QWidget* Create_EquipmentPage();
    QWidget* Create_PropertiesPage();
    void Fill_PrototypeList();
    void Fill_EquipmentList();
    void StartPrototypeDrag();

    /// The editor of a parameter and back.
    QWidget* EditorOf(TKPInspParamTypes aParam) const;
    TKPInspParamTypes ParamOf(const QObject* aSender) const;
    /// The editors record into the controls, and the user's entries back.
    void Editors_ToControls();
    void Editors_FromControls();
    /// An editor reports a change: the parameter into every selected system.
    void Inspector_EditorChanged(QObject* aSender);

    TKPMain* FMain = nullptr;
    std::unique_ptr<TKPSpeakerListItems> FPrototypeItems;
    std::unique_ptr<TKPDragObj_Prototype> FDragObj_Prototype;
    bool FIsInternal = false;
    TKPSpeakerListShowTypes FSpeakerListShowType = slst_Orva1;
    TKPInspectorEditors FEditors;
    QMenu* FSpeakerListPopup = nullptr;
    QMenu* FEquipmentListPopup = nullptr;

    QTabWidget* FPageControl = nullptr;
    QListWidget* FListBox_Prototypes = nullptr;
    QTabBar* FTabControl_Proto = nullptr;
    QWidget* FPanel_Equipment_Top = nullptr;
    QListWidget* FListBox_Equipment = nullptr;
    QGroupBox* FGroups[4] = {};
    QLabel* FLabel_Prototype_H = nullptr;
    QLabel* FLabel_Prototype = nullptr;
    TKTEdit* FEd_Name = nullptr;
    TKTEdit* FEd_Info = nullptr;
    TKTCustomComboBox* FCombo_Group = nullptr;
    TKTCustomComboBox* FCombo_Color = nullptr;
    QLabel* FLabel_Group = nullptr;
    QLabel* FLabel_Color = nullptr;
    TKTNEdit* FNEd[7] = {};   ///< x, y, z, a, b, attenuation, delay
    QLabel* FCaptions[9] = {};   ///< name, info, then the numeric edits
    QLabel* FUnits[7] = {};
    QLabel* FLabel_Units1 = nullptr;
    QCheckBox* FCheck_Mute = nullptr;
    QCheckBox* FCheck_ActiveXover = nullptr;
    QPushButton* FButton_Edit_Speaker = nullptr;
    QLabel* FLabel_Msg = nullptr;
};

/// The program's side panel (the main window's); nil while there is none.
extern TFrame_Main* Frame_Main;
