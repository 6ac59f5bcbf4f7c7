// "Venue Contours" driven as a user drives it, over a document double: the
// controls filled from the project's map parameters, what Start hands on,
// the refusals of the resolution field, the enabling of the analyses, the
// signal warning and the live transparency.
#include "KP_VenueContours_Form.h"


#include "Platform/MsgBox.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "WI_CtrlsWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <memory>
#include <vector>

namespace {

// Stands in for the document and records what the form hands over. It accepts every mesh size and
// reports a venue as present, so a start that does not arrive here was refused by the form itself.
class TFakeContoursHost : public TKPVenueContoursHost
{
public:
    // Handed out by reference, so a test can change the project's parameters behind the form's
    // back after it was built.
    TKPContourParamRec Param;
    double Typed = 0;
    std::vector<TKPContourParamRec> Started;
    std::vector<double> Alphas;
    int Stops = 0;

    const TKPContourParamRec& ContourParam() const override { return Param; }
    bool HasVenue() const override { return true; }
    bool HasContourValues() const override { return !Started.empty(); }
    bool CheckMeshSize(double) const override { return true; }
    double TypedEdgeLength() const override { return Typed; }
    void Set_TypedEdgeLength(double aEdgeLength) override { Typed = aEdgeLength; }
    void Start(const TKPContourParamRec& aParam) override
    {
        Started.push_back(aParam);
        // Nothing is computed here and the global flag stays set, so a test has to call Stopped()
        // before it can start again.
        IsCalculating = true;   // as the document's start does
    }
    void Stop() override { ++Stops; }
    void TransparencyChange(double aAlpha) override { Alphas.push_back(aAlpha); }
};

class VenueContoursForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureTestApp<QApplication>());
        HeadlessMsgBox::Clear();
        // The project's values are set before the form is built, because its controls keep their
        // choices when Param changes later. 130 Hz and an Alpha of 0.1 are chosen so that both
        // have to be adjusted: to the 160 Hz band and to a transparency of 80.
        Host.Param.Frequ = 130;
        Host.Param.Alpha = 0.1;
        Host.Param.DirectSoundSPLStepType = cdsss_2;
        Form = std::make_unique<TForm_VenueContours>(nullptr, Host);
        // Hands over the default resolution, which appears only in the label "Default: 1.5 m"; the
        // input field stays empty. The window must also be shown, since isVisible() is false for
        // the children of a hidden one.
        Form->Set_Param(1.5);
        Form->Show_Window();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The flag is global, so a test that ends during a map would otherwise leave the next one
        // with a calculation apparently running.
        IsCalculating = false;
        Form.reset();
        HeadlessMsgBox::Clear();
    }
    /// The map ends.
    void Stopped()
    {
        IsCalculating = false;
        Form->ProcessingStopped();
    }
    // Handles the pending events after the click, so that the checks that follow see the finished
    // state of the form.
    void Click(QAbstractButton* b)
    {
        b->click();
        QApplication::processEvents();
    }

    // Host is declared before Form because the form is given a reference to it: members are
    // destroyed in reverse order, so the host outlives the form.
    TFakeContoursHost Host;
    std::unique_ptr<TForm_VenueContours> Form;
};

} // namespace

TEST_F(VenueContoursForm, FilledFromTheProjectAndStartedWithTheChoices)
{
    QComboBox* bands = Form->Combo_OctBands();
    ASSERT_EQ(bands->count(), 28);
    EXPECT_EQ(bands->itemText(0), "31.5 Hz");
    EXPECT_EQ(bands->itemText(27), "16 kHz");
    EXPECT_EQ(bands->currentText(), "160 Hz");
    EXPECT_EQ(Form->TrackBar_Transparency()->value(), 80);
    EXPECT_EQ(Form->Label_Resolution_Default()->text(), "Default: 1.5 m");
    EXPECT_TRUE(Form->NEd_Resolution()->text().isEmpty());
    EXPECT_TRUE(Form->Button_Start()->isEnabled());
    EXPECT_FALSE(Form->Button_Stop()->isEnabled());
    Screenshot(Form.get(), QStringLiteral("venue_contours"));

    // an empty resolution is automatic
    Form->Combo_SPLMax()->setCurrentIndex(2);
    Click(Form->Check_Shadowing());
    Click(Form->Button_Start());
    ASSERT_EQ(Host.Started.size(), 1u);
    EXPECT_EQ(Host.Started[0].EdgeLength, 0);
    // Start returns the adjusted values rather than the project's: the slider at 80 gives an Alpha
    // of 0.2 instead of 0.1, and the selected band gives 160 instead of 130.
    EXPECT_DOUBLE_EQ(Host.Started[0].Alpha, 0.2);
    EXPECT_DOUBLE_EQ(Host.Started[0].Frequ, 160);
    EXPECT_EQ(Host.Started[0].DirectSoundSPLMaxType, cdssm_130);
    EXPECT_TRUE(Host.Started[0].Shadowing);
    EXPECT_FALSE(Form->Button_Start()->isEnabled()) << "until the map ends";
    // Needed before the next start, since click() does nothing on a disabled button and the
    // refusal below would then prove nothing.
    Stopped();
    EXPECT_TRUE(Form->Button_Start()->isEnabled());
    EXPECT_EQ(Form->Label_Status()->text(), "The map is shown in the 3D view.");

    // the range of the resolution
    Form->NEd_Resolution()->setText(QStringLiteral("0.05"));
    Click(Form->Button_Start());
    EXPECT_EQ(Host.Started.size(), 1u) << "below 0.1 is refused";
    EXPECT_TRUE(Form->Label_Error()->text().contains(QStringLiteral("out of range")))
        << Form->Label_Error()->text().toStdString();
    Screenshot(Form.get(), QStringLiteral("venue_contours_refused"));
    // A very coarse resolution is accepted: the form does not refuse it, and CheckMeshSize of the
    // fake agrees to every size.
    Form->NEd_Resolution()->setText(QStringLiteral("100000"));
    Click(Form->Button_Start());
    ASSERT_EQ(Host.Started.size(), 2u);
    EXPECT_EQ(Host.Started[1].EdgeLength, 100000);
    EXPECT_EQ(Host.Typed, 100000) << "kept with the project";

    // a second showing keeps the choices
    Host.Param.Frequ = 1000;
    // Only the default resolution is renewed by a second call; the band stays at 160 Hz although
    // the project now says 1000.
    Form->Set_Param(2);
    EXPECT_EQ(bands->currentText(), "160 Hz");
    EXPECT_EQ(Form->Label_Resolution_Default()->text(), "Default: 2 m");
}

TEST_F(VenueContoursForm, AnalysesEnableTheirControlsAndTheSignalIsChecked)
{
    Click(Form->Radio_Analysis()->button(1));   // time coherency main
    EXPECT_FALSE(Form->NEd_Headroom()->isEnabled());
    EXPECT_FALSE(Form->Combo_SPLMax()->isEnabled());
    EXPECT_FALSE(Form->Combo_OctBands()->isEnabled());
    // The two step lists take turns: the one that does not fit the analysis is hidden, while the
    // other controls without effect are merely disabled.
    EXPECT_TRUE(Form->Combo_AmplStep()->isVisible());
    EXPECT_FALSE(Form->Combo_SPLStep()->isVisible());
    EXPECT_EQ(Form->Combo_AmplStep()->itemText(2), "0.025");
    // Index 2 shows "0.025" and must arrive as cast_025, which ties the order of the list to the
    // values of the type.
    Form->Combo_AmplStep()->setCurrentIndex(2);
    Click(Form->Button_Start());
    ASSERT_EQ(Host.Started.size(), 1u);
    EXPECT_EQ(Host.Started[0].AnalysisType, cat_ArrivalTime_Tops);
    EXPECT_EQ(Host.Started[0].AmplStepType, cast_025);
    EXPECT_EQ(Host.Started[0].DirectSoundSPLStepType, cdsss_2) << "the level step as the project has it";
    Stopped();

    // broad band: the band list is off and the frequency stays
    Click(Form->Radio_Analysis()->button(0));
    Click(Form->Radio_DirectSoundType()->button(1));
    EXPECT_FALSE(Form->Combo_OctBands()->isEnabled());
    EXPECT_TRUE(Form->Combo_BroadBandType()->isEnabled());
    Form->Combo_BroadBandType()->setCurrentIndex(4);
    Form->ComboBox_TestSignal()->setCurrentIndex(1);
    EXPECT_EQ(Form->Combo_BroadBandType()->currentText(), "dB MIF (2-8kHz)");
    EXPECT_EQ(Form->ComboBox_TestSignal()->currentText(), "Pink noise + IEC 268");
    // Emptying the log first makes the count of one stand for the message of this start alone.
    HeadlessMsgBox::Clear();
    Click(Form->Button_Start());
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, "For dB MIF and dB LF signal-type = Pink Noise will be used");
    ASSERT_EQ(Host.Started.size(), 2u) << "the start goes on";
    // The record carries the project's 130, not the 160 of the disabled band list, because broad
    // band leaves the frequency alone.
    EXPECT_DOUBLE_EQ(Host.Started[1].Frequ, 130);
    Stopped();

    // the transparency changes the map shown at once
    Form->TrackBar_Transparency()->setValue(30);
    // The last value is checked, as the slider may report more than once: a transparency of 30
    // gives (100 - 30) / 100 = 0.7.
    ASSERT_FALSE(Host.Alphas.empty());
    EXPECT_DOUBLE_EQ(Host.Alphas.back(), 0.7);

    // Stop with nothing running only re-enables Start
    Click(Form->Button_Stop());
    // The map has ended through Stopped(), so the host must not be asked to stop anything.
    EXPECT_EQ(Host.Stops, 0);
    EXPECT_TRUE(Form->Button_Start()->isEnabled());
}
