#pragma once

// The speaker-positions window of the main window lists every system with
// its position, angles, electronics and zone. A selection made in it
// selects the systems of the project and is reported to the main window; a
// double click asks for the system's editor. Every system it lists is
// checked against the document before it touches it, so a system the
// project has let go of is dropped, never read.
//
// The window floats above the main window and hides when closed. GUI thread only.

#include "KP_ToolWindow_Base.h"
#include "KP_Utils.h"
#include "Platform/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class TKPDragObj_System;
class TKPGroupSpeakersList;
class TKPMain;
class TKPSystemBase;
class TList;

/// "Speaker Positions": every system of the project on one row (number,
/// name, position, angles, attenuation, delay as time or distance, mute,
/// zone), edited in place; the buttons renumber, edit, delete, export, mute
/// all or none and switch the delay input; rows are reordered by their
/// first column while "&Moving in list" is checked; Ctrl+Shift on the first
/// column drags the selected systems out, products dropped in are added.
/// While a map runs nothing here changes a system.
class TForm_SpeakerPositions : public TKPToolWindow
{
public:
    TForm_SpeakerPositions(QWidget* aOwner, TKPMain& aMain);
    ~TForm_SpeakerPositions() override;

    void Setup_Groups(TKPGroupSpeakersList& aZones) { FZones = &aZones; }
    /// One row per system, in list order.
    void Set_Systems(const TList& aSystems);
    void Add_System(TKPSystemBase& aSystem);
    /// Rewrites the system's row; a system without one gets it.
    void Update_System(TKPSystemBase& aSystem);
    void Update_Systems();
    void Set_Selection();
    void Remove_NonExistingSystems();
    /// Lets go of those of aItems it shows, before the document frees them.
    void Remove_Items(const TList& aItems);
    void NewProject();
    /// The column headings name the length unit.
    void Update_Headings();
    /// Rewrites the attenuation, delay and mute cells as the systems store them.
    void ElectronicsChanged();
    void Update_Names();
    void Update_Groups();
    /// The systems of the selected rows, in row order.
    void Get_SelSystems(TList& aList) const;

    QTableWidget* Grid() const { return FGrid; }
    TKPGroupSpeakersList* Zones() const { return FZones; }
    TKPSystemBase* SystemOfRow(int32_t aRow) const;

    // ------------------------------------------------------------ what the controls do
    /// Switches the delay input (0 time, 1 distance): every system's
    /// electronics take the new type, the setting keeps it.
    void Set_DelayInput(TKPDelaySpecTypes aType);
    TKPDelaySpecTypes Get_DelayInput() const { return FDelayInput; }
    void MuteAll(bool aMute);
    void Renumber();
    /// "Zone...": the zone chooser for the selected systems.
    void ChooseZone();
    /// Moves a row to another place (only while "&Moving in list" is
    /// checked); the project's order follows. False when refused.
    bool Move_Row(int32_t aFrom, int32_t aTo);
    /// Applies a typed text to a cell as leaving its editor does; false when
    /// the check refused it (its message shown).
    bool Apply_CellText(int32_t aRow, int32_t aColumn, const QString& aText);
    /// The cell's check of a typed text: empty when accepted.
    QString Check_CellText(int32_t aRow, int32_t aColumn, const QString& aText) const;
    /// A spin step of a cell's editor reached the value.
    void Apply_CellSpin(int32_t aRow, int32_t aColumn, double aValue);
    /// The zone entry chosen for a row (0 the blank).
    void Apply_ZoneIndex(int32_t aRow, int32_t aIndex);
    bool CellEditable(int32_t aRow, int32_t aColumn) const;
    /// A cell's editor is open.
    bool IsEditing() const;
    /// A double click on a cell.
    void Cell_DoubleClick(int32_t aRow, int32_t aColumn);
    /// A drop of a product or of systems on the table.
    bool DropSource(TObject* aSource);
    /// Begins the drag of the selected systems out of the table.
    void Start_SystemDrag();
    TKPDragObj_System* DragObj_System() const { return FDragObj_System.get(); }
    QWidget* Control(const char* aName) const;
    /// Shows "Speaker Zones" (a double click on the zone column).
    std::function<void()> OnShowZones;
    /// "Export...": the speaker-list export of the program.
    std::function<void()> OnExport;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void Write_Row(int32_t aRow, bool aWithIndex);
    void Write_RowColors(int32_t aRow);
    void Grid_SelectionChanged();
    void Grid_ItemChanged(QTableWidgetItem* aItem);
    void Build_Controls();
    void Set_MovingInList(bool aOn);
    void EndEdit();
    void PostChanged(TKPParamChangeTypes aKind, const TKPSystemBase* aSystem);

    TKPMain& FMain;
    TKPGroupSpeakersList* FZones = nullptr;
    std::vector<TKPSystemBase*> FSystems;   ///< the rows' systems
    bool FIsInternal = false;
    bool FMovingInList = false;
    int32_t FMoveFrom = -1;
    TKPDelaySpecTypes FDelayInput = dsp_Time;
    QTableWidget* FGrid = nullptr;
    /// The grid's viewport, kept so that the filter tells its events apart
    /// without calling into the grid.
    QObject* FGridViewport = nullptr;
    std::unique_ptr<TKPDragObj_System> FDragObj_System;
    QRadioButton* FRadio_Time = nullptr;
    QRadioButton* FRadio_Distance = nullptr;
    QCheckBox* FCheck_Moving = nullptr;
};
