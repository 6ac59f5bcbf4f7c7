#pragma once

// The "Mechanics" page of the classic line-array editors: for a flown array
// with a rigging family the family's calculator runs on the editor's working
// system and the page shows its cluster list, its working-load list, the
// rig-angle sequence, the settings grid with the results written into it and
// the picture of the configuration, and lights the tab (green, red, grey,
// orange); a flown array without a family gets a neutral view, a stacked
// array its cautions.

#include "KP_LynMech_Grid.h"

#include "HW_Mech_Pictures.h"
#include "W_ProcsWidgets.h"

#include <QStringList>
#include <QWidget>

class QIcon;
class QImage;
class QLabel;
class QListWidget;
class QShowEvent;
class QTabWidget;
class QTableWidget;
class TChoiceItems;
class TForm_Edit;
class TKPSystemBase;
class TWStreamer;

class TForm_LynMech : public TForm_HelpBaseT<QWidget>
{
public:
    explicit TForm_LynMech(QWidget* aOwner);

    void Set_Param(TKPSystemBase* aSystem, const QString& aFilePath_MechPics);
    /// The grid back into the system's settings.
    virtual void Get_Param();
    virtual void Setup_Mech();
    /// A position edit waits: no calculation until it is applied.
    void PositionHasChanged();
    bool CanClose_Edits() { return true; }
    void DialogStreamWriter(TWStreamer& S);
    void DialogStreamReader(TWStreamer& S);
    /// The report of the page: the first and the second result list with the
    /// shade of each line as its object, one "caption<TAB>value" line per
    /// settings row, the rig-angle lines and the configuration picture (left
    /// as it is when the page shows none). A nil argument is skipped.
    void Print_Mech(TChoiceItems* aStringList1, TChoiceItems* aStringList2, QStringList* aStringList_Settings,
                    QStringList* aStringList_RigAngles, QImage* aPicture) const;

    /// The tab whose image the page sets (the calculation's traffic light).
    void Set_TabSheet(QTabWidget* aPages, int aIndex);
    int32_t Get_TabImage() const { return FTabImage; }

    QTableWidget* Get_Grid_MechSet() const { return Grid_MechSet; }
    QListWidget* Get_Listbox_Mech1() const { return Listbox_Mech1; }
    QListWidget* Get_Listbox_Mech2() const { return Listbox_Mech2; }
    QListWidget* Get_Listbox_RigAngles() const { return Listbox_RigAngles; }
    const TLynMechGrid& Get_Grid() const { return FGrid; }

    /// A click on the "//SETTINGS" heading: with the "OutputMechDebug" switch
    /// on, the calculators' debug file in the "Edit Data" viewer (not
    /// modal); true when it is shown. Nothing without the switch or the file.
    bool Show_DebugFile();
    TForm_Edit* Get_Form_Edit() const { return FForm_Edit; }

    /// The grid's editing, as the cell editors call it.
    virtual bool Grid_CanEdit(int32_t aRow) const;
    virtual TLynMechEditor Grid_Editor(int32_t aRow) const;
    virtual void Grid_ComboChange(int32_t aRow, const QString& aText);
    /// A typed or spun value: true when it is taken.
    bool Grid_ValidateCell(int32_t aRow, const QString& aText);
    /// The cell editor being opened comes from a click on the value: its list drops down.
    bool Get_ClickEdit() const { return FClickEdit; }

protected:
    void showEvent(QShowEvent* e) override;
    void Set_TabImage(int32_t aIndex);
    /// The second list scrolled to the reasons of its light (the red and
    /// orange lines), once the list is laid out.
    void Post_ShowReasons();
    void Show_Grid();
    void Show_Lists(const TChoiceItems& a1, const TChoiceItems& a2, const TChoiceItems& a3);
    void Show_Picture();
    void Show_NoCalc();
    void Show_Stacked();
    void CalcLynMech();
    /// A copy of the settings whose mix type is up to date.
    TLynClassicMechRec EditSettings() const;
    void Post_Recalc();

    TKPSystemBase* FLynSystem = nullptr;
    QString FFilePath_MechPics;
    bool FIsInternal = false;
    bool FRecalcPosted = false;
    bool FClickEdit = false;   ///< the cell editor opens on a click: its list drops down
    TLynMechGrid FGrid;
    THWMechPictureCtrl FPicture;
    QTabWidget* FPages = nullptr;
    int FTabIndex = -1;
    int32_t FTabImage = 2;

    QWidget *Panel_Mech_Left = nullptr, *Panel_Mech_Mid = nullptr, *Panel_Mech_Right = nullptr;
    QListWidget *Listbox_Mech1 = nullptr, *Listbox_Settings = nullptr, *Listbox_RigAngles = nullptr;
    QListWidget* Listbox_Mech2 = nullptr;
    QTableWidget* Grid_MechSet = nullptr;
    QWidget* Panel_MechRightPics = nullptr;
    QLabel* Image_Mech = nullptr;
    QLabel* Label_MechPicInfo = nullptr;
    TForm_Edit* FForm_Edit = nullptr;   ///< made on first use, owned by the page
};

/// The light of a mechanics tab: a small coloured disc, green, red, grey or
/// orange for images 0 ... 3 (grey for any other).
QIcon MechTrafficLight(int32_t aIndex);
