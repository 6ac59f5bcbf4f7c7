#pragma once

// The base of the system editor windows: the frame with the bottom tabs
// "GPS", "Speaker" and "Mechanics", the "GPS" tab itself (position,
// rotations, electronics with the delay coupling, name, info, zone, colour,
// product picture), OK, Cancel and Help, the checks before OK, and the
// hand-over of a system in (Set_Param) and back (Get_Param).
//
// The window never edits the live system: a derived window makes a
// working system of its kind, Set_Param copies the live one into it, the
// pages edit the copy, and only Get_Param (after OK) copies it back.

#include "KP_Common.h"
#include "KP_DialogServices.h"
#include "KP_Utils.h"
#include "HW_Utils.h"
#include "W_ProcsWidgets.h"

#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QImage;
class QPainter;
class TChoiceItems;
struct TIntRect;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TKPGroupSpeakersList;
class TKPSystemBase;
class TKPVenue;
class TKTNEdit;
class TList;
class TWStreamer;
struct TKPGroupStrs;

/// An editor window; it is also the print interface of its system: the
/// report job of the system's kind draws its pages through it, on a window
/// made by Create_SystemPrintWindow, and each kind overrides what its job
/// uses (the defaults draw and add nothing).
class TForm_SpeakerBase : public TForm_HelpBase, public TKPPrintSystemForm
{
public:
    TForm_SpeakerBase(QWidget* aOwner, bool aIsForPrinter);
    ~TForm_SpeakerBase() override;

    /// Copies the live system into the working system and fills the window;
    /// aSystems (nil when printing) is the project's, for the coincidence check.
    virtual void Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups,
                           TKPVenue* aVenue, const QString& aFilePath_MechPics);
    /// After OK: the window's values into the working system, its dialog
    /// state into the system's stream, then the working system into aSystem.
    virtual void Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups);
    /// The checks of OK: the "GPS" edits, then the coincidence with another system.
    virtual bool CanClose_Edits();

    TKPSystemBase& Get_System() const override { return *FSystem; }
    /// The window exists only to render printouts: it is laid out at
    /// 1200 x 1000 when shown and never appears on the screen.
    bool Get_IsForPrinter() const { return FIsForPrinter; }
    QTabWidget* Get_Pages() const { return FPages; }
    /// The memory of the editor windows' place and tab for the run.
    static void Reset_Placement();
    /// Shows a vertical angle and, unless aSkipHeight, a height on the
    /// "GPS" tab without marking the position modified (OK takes them).
    void Set_VerticalAngle(double aAngle, double aHeight, bool aSkipHeight);
    /// The product picture of the "GPS" tab again (after a new configuration).
    void Reload_ProductPicture() { Load_ProductPicture(); }
    /// The window edits a system just placed, which Cancel throws away (the
    /// question before a change is thrown away names it).
    void Set_IsNewSystem(bool aValue) { FIsNewSystem = aValue; }
    /// Anything changed since the window was shown: the working system, a
    /// field or choice of any page (also one that only OK takes over), the
    /// pages' own state (the microphones, the plots' settings), or an edit
    /// waiting for its timer.
    bool Has_Changes();
    /// A page wrote a new vertical angle into the working system (the site
    /// or bumper angle of its grid): "Vert angle" shows it, so that OK keeps it.
    void VerticalAngle_Changed();
    /// Cancel (Escape, the close box): with a change, asks before it is thrown away.
    void reject() override;

protected:
    virtual void DialogStreamReader(TWStreamer& S);
    virtual void DialogStreamWriter(TWStreamer& S);
    /// What of the pages' own state counts as a change when it differs from
    /// the state shown: the dialog state; a window whose dialog state is
    /// only its preview's camera writes nothing (looking is no change).
    virtual void ChangeStateWriter(TWStreamer& S) { DialogStreamWriter(S); }
    /// The position edits into the working system.
    virtual void Setup_GPS(bool aFlag);
    virtual void Stop_Calculations() {}
    virtual void Reset_GPSModified_Position() { FGPSModified_Position = false; }
    virtual void Reset_GPSModified_Electronics() { FGPSModified_Electronics = false; }
    virtual void Set_GPSModified_Electronics(bool aValue) { FGPSModified_Electronics = aValue; }
    virtual void Set_GPSModified_Position(bool aValue) { FGPSModified_Position = aValue; }
    /// The electronics edits into the working system.
    void Apply_Electronics();
    /// A tab became the current one.
    virtual void PageControl_Change(int aIndex);
    /// Puts a page on the "Speaker" (1) or "Mechanics" (2) tab.
    void Set_PageWidget(int aTab, QWidget* aPage);

    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    /// A "GPS" field left holding what it cannot take is told at once.
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

    std::unique_ptr<TKPSystemBase> FSystem;
    const TList* FSystems = nullptr;
    TKPVenue* FVenue = nullptr;
    bool FIsInternal = false;
    bool FIsForPrinter = false;
    bool FGPSModified_Position = false;
    bool FGPSModified_Electronics = false;
    TKPUnitTypes FUnitType = kpu_Meter;

private:
    void Build_GPS(QWidget* aPage);
    bool Check_GPS();
    void Load_ProductPicture();
    void NEd_OnChangeEx_Electronics(TKTNEdit* aSender);
    void Update_DelayEnabling();
    TKPDelaySpecTypes DelaySpecOfRadio() const;
    /// Both delay fields show aElectronics (its two delays made to agree).
    void Show_Delay(TKPElectronicsRec aElectronics);
    /// What the working system holds for a "GPS" field.
    double HeldNumber(const TKTNEdit* aEdit) const;
    /// Whether a "GPS" field holds a number it takes (the attenuation: not
    /// below zero, which a project cannot keep); else the field's refusal is
    /// shown and it shows the system's value again.
    bool Take_GPSField(TKTNEdit* aEdit, double& aValue);
    /// What the window holds: the working system's block, the pages' own
    /// state and every field and choice of the window.
    QByteArray Edit_Image();

    QTabWidget* FPages = nullptr;
    TKTNEdit *NEd_x = nullptr, *NEd_y = nullptr, *NEd_z = nullptr, *NEd_a = nullptr, *NEd_b = nullptr;
    TKTNEdit *NEd_Gain = nullptr, *NEd_DelayTime = nullptr, *NEd_DelayDistance = nullptr;
    QRadioButton *Radio_DelayTime = nullptr, *Radio_DelayDistance = nullptr;
    QCheckBox *Check_Mute = nullptr, *Check_Invert = nullptr, *Check_ActiveXover = nullptr;
    QLineEdit *Ed_Name = nullptr, *Ed_Info = nullptr;
    QComboBox* Combo_Group = nullptr;
    QPushButton* Combo_Color = nullptr;
    QLabel* Image_Speaker = nullptr;
    QLabel* Label_Units = nullptr;
    QLabel* Label_DelayDistanceUnit = nullptr;
    QPushButton* Button_OK = nullptr;
    uint32_t FColor = 0;
    std::unique_ptr<TKPGroupStrs> FGroupStrs;
    TKPGroupSpeakersList* FGroups = nullptr;
    bool FIsNewSystem = false;
    QByteArray FShownImage;   ///< Edit_Image when the window was shown

protected:
    /// The product picture shown on the "GPS" tab (null when none).
    QImage Get_ProductPicture() const;
};
