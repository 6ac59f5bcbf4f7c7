#pragma once

// The companion's main window: the room, stage, aisles, audience and
// coverage angles on the left, the proposed quantities, spacings and
// heights below them, the notes, and the room view on the right. Every
// edit restarts a one-shot timer (200 ms after a spin step, 500 ms after
// typing) whose recalculation runs the design and rebuilds the scene. The
// project-file framework calls its hooks for new, open, save and settings.

#include "Roomcast_DrawGL_Utils.h"
#include "Roomcast_Filer.h"

#include "WI_Main_FilerWidgets.h"

#include <QTimer>

#include <array>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TKTNEdit;

namespace Roomcast {

class TActions_Main;
class TForm_DrawGL;

class TForm_Main : public TForm_MainBase
{
    Q_OBJECT

public:
    /// The fifteen inputs, in the order of the table of inputs.
    enum TInputs {
        in_VenueLength, in_VenueWidth, in_VenueHeight, in_StageWidth, in_StageFloor, in_StageHeight, in_AisleFront,
        in_AisleSide, in_AisleRear, in_FOH_hcov, in_FOH_vcov, in_SR_hcov, in_SR_vcov, in_Top_f2r_cov,
        in_Top_s2s_cov, in_Count
    };
    /// The 21 results.
    enum TResults {
        res_FOHqty, res_FOHstep, res_FOHz, res_SR_FrontQty, res_SR_SideQty, res_SR_RearQty, res_SR_FrontStep,
        res_SR_SideStep, res_SR_RearStep, res_SR_z, res_SR2_FrontQty, res_SR2_SideQty, res_SR2_RearQty,
        res_SR2_FrontStep, res_SR2_SideStep, res_SR2_RearStep, res_SR2_z, res_Top_Qty, res_Top_f2r_step,
        res_Top_s2s_step, res_Top_Height, res_Count
    };
    enum TShowBoxes { show_FOH, show_Surrounds, show_Tops, show_NoFronts, show_Count };

    explicit TForm_Main(QWidget* owner = nullptr);
    ~TForm_Main() override;

    // ------------------------------------------------------------ framework hooks
    void Settings_Read(TIniFile& aIni) override;
    void Settings_Write(TIniFile& aIni) override;
    void NewProject() override;
    void Project_BeforeLoad() override;
    void Project_AfterLoad() override;
    void Project_StreamWriter(TWStreamer& S) override;
    void Project_StreamReader(TWStreamer& S, const TFileVersionRec& aFileVersion) override;
    QString Get_PrincipalVersionStr() override;
    QString Get_PrincipalVersionStrOld() override;
    QString Get_PrincipalVersionStrFormer() override;
    /// The main program's projects carry the former project string too:
    /// they are never read as the companion's, by their extension or, when
    /// renamed, by their project section.
    bool IsForeignProjectFile(const QString& aFileName) override;
    QString Get_DefaultExt() override;
    QString Get_FilterStr(int32_t aKind) override;
    QString Get_DefaultFilename() override;
    bool Enable_New() override { return true; }
    bool Enable_Print() override { return true; }
    bool Enable_Exit() override { return true; }
    void Execute_Print() override;

    // ------------------------------------------------------------ commands
    bool Execute_Options_Units();
    bool Execute_Export_Speakers();
    /// Files dropped on the window: exactly one ".rmn" opens, anything else
    /// is ignored; true when one was opened. What the opening raises is
    /// told in an error box.
    bool Drop_Files(const QStringList& aFileNames);

    // ------------------------------------------------------------ state
    /// The one-shot recalculation (tests fire it at once).
    void Timer_Timer();
    QTimer& Timer() { return FTimer; }
    const TRoomcastDesign& Design() const { return FDesign; }
    TRoomcastExportSpeakerRec& ExportSpeaker() { return FExportSpeaker; }
    const TRoomcastDrawElements& DrawElements() const { return FDrawElements; }
    TForm_DrawGL& Form_DrawGL() { return *FForm_DrawGL; }
    TActions_Main* Actions() const { return FActions; }
    TKTNEdit* Input(TInputs i) const { return FInputs[i]; }
    QLineEdit* Result(TResults i) const { return FResults[i]; }
    QCheckBox* ShowBox(TShowBoxes i) const { return FShowBoxes[i]; }
    QRadioButton* AudienceButton(TRoomcastAudienceTypes t) const { return FAudience[t]; }
    QPlainTextEdit* Memo() const { return FMemo; }
    QLabel* ErrorLine() const { return FErrorLabel; }
    QLabel* UnitLabel() const { return FUnitLabel; }

protected:
    void showEvent(QShowEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool HandleWinMessage(TWinMessageEvent& m) override;
    bool eventFilter(QObject* aObject, QEvent* e) override;

private:
    /// The window as a list of its parts, each made by one builder below;
    /// Wire_Controls connects them once all are made.
    void Build_Window();
    QWidget* Build_TitleBand(QWidget* aParent);
    /// The inputs, results and notes in a scroll area.
    QWidget* Build_InputColumn(QWidget* aParent);
    void Build_ErrorGroup(QWidget* aParent);
    QGroupBox* Build_VenueGroup(QWidget* aParent);
    QGroupBox* Build_CoverageGroup(QWidget* aParent);
    QWidget* Build_ShowBoxes(QWidget* aParent);
    QGroupBox* Build_ResultsGroup(QWidget* aParent);
    QGroupBox* Build_NotesGroup(QWidget* aParent);
    QWidget* Build_RoomView(QWidget* aParent);
    /// Input i of the table of inputs with its caption above it at (aRow, aCol).
    void Add_Input(int i, QWidget* aParent, QGridLayout* aGrid, int aRow, int aCol);
    void Wire_Controls();
    void Show_Inputs();
    void Clear_Results();
    bool Check_Inputs();
    void Read_Inputs();
    void Read_ShowBoxes();
    void Build_DrawElements();
    void Show_Results();
    void Check_Show_Click();
    void NEd_OnChangeEx(bool aBySpin);
    void Start_Timer();
    void SetProjectModified();

    bool FIsInternal = true;
    TRoomcastDesign FDesign;
    TRoomcastExportSpeakerRec FExportSpeaker;
    TRoomcastDrawElements FDrawElements;
    TForm_DrawGL* FForm_DrawGL = nullptr;
    TActions_Main* FActions = nullptr;
    QTimer FTimer;
    std::array<TKTNEdit*, in_Count> FInputs{};
    std::array<QLineEdit*, res_Count> FResults{};
    std::array<QCheckBox*, show_Count> FShowBoxes{};
    std::array<QRadioButton*, 2> FAudience{};
    QPlainTextEdit* FMemo = nullptr;
    QGroupBox* FGroup_Error = nullptr;
    QLabel* FErrorLabel = nullptr;
    QLabel* FUnitLabel = nullptr;
    bool FShownOnce = false;
};

} // namespace Roomcast
