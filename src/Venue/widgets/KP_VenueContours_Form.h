#pragma once

// "Venue Contours": the parameters of the coverage map (analysis, test
// signal, bands or broad band, level range, mesh resolution, shadowing) and
// its start and stop, with the transparency of the map shown changed live.
// The window keeps what the user chose until the next project; the document
// behind it is reached through TKPVenueContoursHost. It floats above the main
// window and hides when closed. GUI thread only.

#include "KP_Utils.h"
#include "KP_VenueContours_Params.h"
#include "W_ProcsWidgets.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QSlider;
class TKTNEdit;

/// What the window needs of the project document.
class TKPVenueContoursHost
{
public:
    virtual ~TKPVenueContoursHost() = default;
    virtual const TKPContourParamRec& ContourParam() const = 0;
    virtual bool HasVenue() const = 0;
    /// Whether the venue shows a computed map.
    virtual bool HasContourValues() const = 0;
    /// False, with the reason shown, when a mesh of this edge length (0:
    /// automatic) cannot be made.
    virtual bool CheckMeshSize(double aEdgeLength) const = 0;
    /// The edge length typed for the project (0: none).
    virtual double TypedEdgeLength() const = 0;
    virtual void Set_TypedEdgeLength(double aEdgeLength) = 0;
    virtual void Start(const TKPContourParamRec& aParam) = 0;
    virtual void Stop() = 0;
    virtual void TransparencyChange(double aAlpha) = 0;
};

class TForm_VenueContours : public TForm_HelpBaseT<QWidget>
{
public:
    TForm_VenueContours(QWidget* aOwner, TKPVenueContoursHost& aHost);

    /// A new or loaded project: the next Set_Param fills from the project.
    void Clear();
    /// The default edge length (display unit); the first time after Clear
    /// also fills every control from the project.
    void Set_Param(double aDefaultEdgeLength);
    /// After loading: the edge length typed for the project, or its map's.
    void Take_ProjectEdgeLength();
    /// Starts a map from the window's values.
    void Start_Calculation();
    void Action_Update();
    void ProcessingStopped();
    void Show_Status();
    void Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits);
    /// Shows the window (first time at the place anchor) and raises it.
    void Show_Window();
    void Set_PlaceAnchor(QWidget* aAnchor) { FPlaceAnchor = aAnchor; }

    /// The resolution typed, else the default.
    double Get_EdgeLength() const;
    /// The window's choices as they stand.
    TKPVenueContoursChoice Get_Choice() const;

    QButtonGroup* Radio_Analysis() const { return FRadio_Analysis; }
    QComboBox* ComboBox_TestSignal() const { return FComboBox_TestSignal; }
    QButtonGroup* Radio_DirectSoundType() const { return FRadio_DirectSoundType; }
    QComboBox* Combo_OctBands() const { return FCombo_OctBands; }
    QComboBox* Combo_FrequBandIntType() const { return FCombo_FrequBandIntType; }
    QComboBox* Combo_BroadBandType() const { return FCombo_BroadBandType; }
    QComboBox* Combo_BroadbandOcts() const { return FCombo_BroadbandOcts; }
    QComboBox* Combo_SPLMax() const { return FCombo_SPLMax; }
    QComboBox* Combo_SPLStep() const { return FCombo_SPLStep; }
    QComboBox* Combo_AmplStep() const { return FCombo_AmplStep; }
    TKTNEdit* NEd_Resolution() const { return FNEd_Resolution; }
    TKTNEdit* NEd_EdgeLength() const { return FNEd_Resolution; }
    TKTNEdit* NEd_Headroom() const { return FNEd_Headroom; }
    QLabel* Label_Resolution_Default() const { return FLabel_Resolution_Default; }
    QCheckBox* Check_Shadowing() const { return FCheck_Shadowing; }
    QSlider* TrackBar_Transparency() const { return FTrackBar_Transparency; }
    QPushButton* Button_Start() const { return FButton_Start; }
    QPushButton* Button_Stop() const { return FButton_Stop; }
    QLabel* Label_Status() const { return FLabel_Status; }
    QLabel* Label_Error() const { return FLabel_Error; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    /// The window as a list of its parts: the analysis, frequency and range
    /// groups, the status line and the buttons; then the lists' first fill
    /// and the wiring.
    void Build();
    QGroupBox* Build_AnalysisGroup();
    QGroupBox* Build_FrequencyGroup();
    QGroupBox* Build_RangeGroup();
    /// The resolution with its default and the range's note (rows 0 and 1).
    void Add_ResolutionRows(QGroupBox* aGroup, QGridLayout* aGrid);
    /// The maximum, the steps and the headroom (rows 2 and 3).
    void Add_LevelRows(QGroupBox* aGroup, QGridLayout* aGrid);
    QLayout* Build_Buttons();
    void Fill_Lists();
    void Wire_Controls();
    void Fill(const TKPVenueContoursChoice& aChoice);
    void Apply_Enabling();
    void Show_Default();
    void Show_EdgeLength(double aEdgeLength);
    void Button_Start_Click();

    TKPVenueContoursHost& FHost;
    double FDefaultEdgeLength = 0;
    double FProjectEdgeLength = 0;
    bool FIsInternal = false;
    bool FParamsHaveBeenSet = false;
    bool FPlaced = false;
    QPointer<QWidget> FPlaceAnchor;

    QButtonGroup* FRadio_Analysis = nullptr;
    QComboBox* FComboBox_TestSignal = nullptr;
    QButtonGroup* FRadio_DirectSoundType = nullptr;
    QComboBox* FCombo_OctBands = nullptr;
    QComboBox* FCombo_FrequBandIntType = nullptr;
    QComboBox* FCombo_BroadBandType = nullptr;
    QComboBox* FCombo_BroadbandOcts = nullptr;
    QComboBox* FCombo_SPLMax = nullptr;
    QComboBox* FCombo_SPLStep = nullptr;
    QComboBox* FCombo_AmplStep = nullptr;
    TKTNEdit* FNEd_Resolution = nullptr;
    TKTNEdit* FNEd_Headroom = nullptr;
    QLabel* FLabel_Resolution_Default = nullptr;
    QCheckBox* FCheck_Shadowing = nullptr;
    QSlider* FTrackBar_Transparency = nullptr;
    QPushButton* FButton_Start = nullptr;
    QPushButton* FButton_Stop = nullptr;
    QPushButton* FButton_Close = nullptr;
    QPushButton* FButton_Help = nullptr;
    QLabel* FLabel_Status = nullptr;
    QLabel* FLabel_Error = nullptr;
};
