#pragma once

// The small modal dialogs of the program: the two deletion choosers, the
// change of units, the air-absorption parameters and the About box. Each is
// made by the command that needs it and freed after use; all but the
// air-absorption dialog stand centred on the main window.

#include "KP_Common.h"
#include "KP_Utils.h"
#include "KP_Units_Form.h"
#include "W_ProcsWidgets.h"

#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TKTNEdit;

/// "Deleting": which group of a mixed selection goes (0 speakers, 1 venue
/// items, 2 venue groups).
class TForm_Deleting : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_Deleting(QWidget* owner);
    int32_t Get_Param() const { return FItemType; }
    QPushButton* GroupButton(int32_t aItemType) const { return FButtons[aItemType]; }

private:
    int32_t FItemType = 0;
    QPushButton* FButtons[3];
};

/// "Deleting Venue Groups": 2 the headers only, 1 the headers and their items.
class TForm_Deleting_VenueGroups : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_Deleting_VenueGroups(QWidget* owner);
    int32_t Get_Param() const { return FItemType; }
    QPushButton* HeadersOnlyButton() const { return FHeadersOnly; }
    QPushButton* HeadersAndItemsButton() const { return FHeadersAndItems; }

private:
    int32_t FItemType = 0;
    QPushButton* FHeadersOnly;
    QPushButton* FHeadersAndItems;
};

/// True on a group button, with the group chosen.
bool Execute_DeletingDialog(int32_t& aItemType);
/// The mode chosen, 0 on Cancel.
int32_t Execute_DeletingGroupsDialog();

/// "Change of units": metre or feet, and whether the stored distances are
/// converted.
/// Shows "Change of units". True when the unit was changed: the program's
/// unit system is the new one then, aDoConvert tells whether to convert.
bool Execute_UnitsDialog(bool& aDoConvert);

/// "Air Absorption Parameters": temperature in Celsius and Fahrenheit (each
/// typed one updating the other), humidity, the ignore switch, the factory
/// values and storing the values as those of new projects.
class TForm_AirAbs : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_AirAbs(QWidget* owner);
    void Set_Param(const TKPAirAbsRec& aRec);
    TKPAirAbsRec Get_Param() const;

    TKTNEdit* CelsiusEdit() const { return NEd_TC; }
    TKTNEdit* FahrenheitEdit() const { return NEd_TF; }
    TKTNEdit* HumidityEdit() const { return NEd_Hr; }
    QCheckBox* IgnoreBox() const { return FIgnore; }
    QPushButton* ResetButton() const { return FReset; }
    QPushButton* IniButton() const { return FIni; }
    QPushButton* OkButton() const { return FOk; }

private:
    void NEdit_T_OnChangeEx(TKTNEdit* aFrom, TKTNEdit* aTo, bool aFromCelsius);
    void Button_Reset_Click();
    void Button_Ini_Click();
    /// The Celsius and humidity edits read (errors shown by the edits).
    bool ValuesValid() const;

    TKTNEdit* NEd_TC;
    TKTNEdit* NEd_TF;
    TKTNEdit* NEd_Hr;
    QCheckBox* FIgnore;
    QPushButton* FReset;
    QPushButton* FIni;
    QPushButton* FOk;
    bool FIsInternal = false;
};

/// Shows the dialog on the record; true on OK with the new values in it.
bool Execute_AirAbsDialog(TKPAirAbsRec& aRec);

/// "About": the program's version, the system, its memory and the OpenGL
/// versions, and the maker's contact lines.
class TForm_KPAbout : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_KPAbout(QWidget* owner);
    QLabel* VersionLabel() const { return FVersion; }
    QLabel* OSLabel() const { return FOS; }
    QLabel* MemoryLabel() const { return FMemory; }
    QLabel* OpenGLLabel() const { return FOpenGL; }
    QTabWidget* Pages() const { return FPages; }

private:
    QTabWidget* FPages;
    QLabel* FVersion;
    QLabel* FOS;
    QLabel* FMemory;
    QLabel* FOpenGL;
};

void Execute_AboutDialog();
