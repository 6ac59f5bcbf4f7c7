#pragma once

// The editor window of a horizontal sub array: on the "Speaker" tab the
// row's units, rows, radiation, anchor, size, grouping, beam width and
// steering with what they give (length, spacing, gap), the delay of every
// unit, and a map of its own: a private copy of the venue seen from above,
// on which the master map thread computes this one system's direct sound
// (broadband or one band from 31.5 Hz to 125 Hz), with progress, stop and
// clear. It shares the program's "a map is computed" flag with the venue's
// maps; closing the window while its map runs stops it and waits for the
// thread before the window goes.

#include "KP_LynAcouBase_Form.h"
#include "KP_SpeakerBase_Form.h"

#include "KP_LynSubsHoriz_Page.h"
#include "KP_Setups.h"
#include "W_ProcsWidgets.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class QVBoxLayout;
class TForm_DrawGL;
class TKPProtoLynArray;
class TKPSystemLynArraySubs_Horiz;
class TKPThread_VenueContours;
class TKPVenueContourRunner;
class TKTNEdit;

class TForm_LynSubsHorizAcou : public TForm_LynAcouBase
{
public:
    explicit TForm_LynSubsHorizAcou(QWidget* aParent);
    ~TForm_LynSubsHorizAcou() override;

    /// The system to edit and a copy of aVenue to compute on (its audience
    /// planes as plain surfaces).
    void Set_Param(TKPSystemLynArraySubs_Horiz* aSystem, TKPVenue* aVenue);
    /// A pending edit applied, the map settings read from the controls.
    void Get_Param();
    /// The resolution must be valid (its edit shows why not).
    bool CanClose_Edits();
    void Electronics_Changed() override { Update_XOverLabel(); }
    void Position_Changed() override;
    void DialogStreamWriter(TWStreamer& S);
    void DialogStreamReader(TWStreamer& S);
    QStringList Print_Delays() const;

    // ------------------------------------------------------------ the map
    void Execute_StartCalc();
    void Execute_StopCalc();
    void Execute_ClearContour();
    /// The window closes: a running map of this page is stopped and waited
    /// for (its callbacks served meanwhile, no message shown); a map of
    /// another window is left alone.
    void Execute_VenueContour_Kill();
    /// This page's map is being computed.
    bool Get_Running() const { return FRunning; }
    bool Get_ContourOK() const { return FContourOK; }
    const TKPContourParamHorizSubsRec& Get_ContourParams() const { return FContourParams; }
    TKPVenue& Get_Venue() const { return *FVenue; }
    /// The last map run of the page, ended or running; null once the page has let it go.
    const TKPThread_VenueContours* Get_Thread() const;

    TKTNEdit* Get_NEd(const char* aName) const;
    QComboBox* Get_Combo(const char* aName) const;
    QPushButton* Get_Button_StartCalc() const { return Button_StartCalc; }
    QPushButton* Get_Button_StopCalc() const { return Button_StopCalc; }
    QPushButton* Get_Button_ClearContour() const { return Button_ClearContour; }
    QLabel* Get_Label_ContourOK() const { return Label_ContourOK; }
    QLabel* Get_Label_Resolution_Default() const { return Label_Resolution_Default; }
    QLabel* Get_Label_Err() const { return Panel_Err; }
    QLabel* Get_Label_Info(int aIndex) const { return FInfo[aIndex]; }
    QTableWidget* Get_Grid_Delays() const { return Grid_Delays; }
    TForm_DrawGL* Get_DrawGL() const { return FForm_DrawGL; }

protected:
    bool Apply_Edit(TKTNEdit* aSender, bool aFinal) override;

private:
    // ------------------------------------------------------------ the page's parts
    /// " CLUSTER DESIGN": the unit rows, the size rows, what they give and
    /// the error line.
    QGroupBox* Make_SettingsGroup(QWidget* aParent);
    /// The units, rows, radiation, anchor and setup into aGrid from aRow
    /// on; the next free row.
    int Add_UnitRows(QGridLayout* aGrid, int aRow);
    /// The size, the grouping and the beam into aGrid from aRow on; the next free row.
    int Add_SizeRows(QGridLayout* aGrid, int aRow);
    QGroupBox* Make_DelaysGroup(QWidget* aParent);
    QGroupBox* Make_TopViewGroup(QWidget* aParent);
    /// The map's band, resolution, maximum and range.
    QGridLayout* Make_MapSettings(QWidget* aParent);
    /// The calculation's buttons, and its progress and state on the line below.
    void Add_CalcBar(QWidget* aParent, QVBoxLayout* aColumn);
    /// The buttons, the typed values and the lists into the system and the map.
    void Connect_Controls();

    void Show_Param();
    void Update_View(bool aSetup, bool aRebuildGrid);
    void Fill_DelayGrid();
    void Update_InfoLabels();
    void Update_XOverLabel();
    void Update_DefaultResolution();
    double DefaultResolution() const;
    void Read_ContourSettings();
    void Show_ContourSettings();
    void Mark_NeedsCalculation(bool aModified);
    void Mark_ContourOK();
    void Enable_CalcControls(bool aRunning);
    void Show_Progress(int32_t aStage, int32_t aPercent);
    void Calc_Ended();
    bool ResolutionValid(bool aShowError);

    TKPSystemLynArraySubs_Horiz* FSystem = nullptr;
    std::unique_ptr<TKPVenue> FOwnVenue;   ///< the copy FVenue points to
    TKPContourParamHorizSubsRec FContourParams;
    std::unique_ptr<TKPVenueContourRunner> FRunner;
    bool FRunning = false;
    bool FClosing = false;
    bool FContourOK = false;
    bool FModified = false;
    bool FOldWhiteOnBlack = false;
    double FOldMeshAlpha = 1;
    TKPSetupListItems FSetupItems;

    QWidget* Panel_Settings = nullptr;
    TKTNEdit *NEd_NumSpeakers = nullptr, *NEd_NumRows = nullptr, *NEd_ArraySize = nullptr;
    TKTNEdit *NEd_BeamWidth = nullptr, *NEd_SteeringAngle = nullptr, *NEd_Resolution = nullptr;
    QComboBox *Combo_SpeakerRadType = nullptr, *Combo_IndividualCardioType = nullptr, *Combo_PosAnchor = nullptr;
    QComboBox *Combo_Setups = nullptr, *Combo_SizeInputType = nullptr, *Combo_SteeringGroupType = nullptr;
    QComboBox* Combo_SteeringMode = nullptr;   ///< "Contour curved" or "Contour flat", hidden
    QComboBox *Combo_FrequType = nullptr, *Combo_SPLMax = nullptr, *Combo_SPLRange = nullptr;
    QLabel *Label_Radiation = nullptr, *Label_Xover = nullptr, *Label_SizeUnit = nullptr;
    QLabel* FInfo[3] = {};
    QLabel* Panel_Err = nullptr;
    QTableWidget* Grid_Delays = nullptr;
    TForm_DrawGL* FForm_DrawGL = nullptr;
    QLabel* Label_Resolution_Default = nullptr;
    QPushButton *Button_StartCalc = nullptr, *Button_StopCalc = nullptr, *Button_ClearContour = nullptr;
    QProgressBar* ProgressStatus = nullptr;
    QLabel *Label_Calc_Stage = nullptr, *Label_ContourOK = nullptr;
};

class TForm_SpeakerLynSubsHorizMain : public TForm_SpeakerBase
{
public:
    TForm_SpeakerLynSubsHorizMain(QWidget* aOwner, TKPProtoLynArray* aProtoType, bool aIsForPrinter);

    void Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups, TKPVenue* aVenue,
                   const QString& aFilePath_MechPics) override;
    void Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups) override;
    bool CanClose_Edits() override;
    TForm_LynSubsHorizAcou* Get_Acou() const { return FAcou; }

protected:
    void PageControl_Change(int aIndex) override;
    void Stop_Calculations() override;
    void Reset_GPSModified_Electronics() override;
    void Reset_GPSModified_Position() override;
    void DialogStreamReader(TWStreamer& S) override;
    void DialogStreamWriter(TWStreamer& S) override;
    /// The map's settings are the page's fields; the top view's camera and
    /// a map computed are no change.
    void ChangeStateWriter(TWStreamer&) override {}

private:
    TForm_LynSubsHorizAcou* FAcou = nullptr;

public:
    // ------------------------------------------------------------ printing
    void Print_Delays(QStringList& aStringList) const override;
    /// The page's view of the venue with its map, legend and panels.
    bool Print_DrawVenue(QImage& aBitmap) override;
    bool Print_HasRadiationType() const override;
    bool Print_HasIndivCardio() const override;
};

