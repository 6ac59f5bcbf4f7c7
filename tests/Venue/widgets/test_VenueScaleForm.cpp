// "Scaling Venue" and "Exporting venue" driven as a user drives them.
#include "KP_VenueScale_Form.h"

#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "WI_CtrlsWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

// Fills the form from a record, then types texts into its fields and reads the record back with
// Get_Param, so both directions of the conversion are covered. The cases run on one form, and the
// offset set at the start stays in it until the reset.
TEST(VenueScaleForm, ReadsAsTheVenueTakesIt)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    TForm_VenueScale form(nullptr);
    TKPDataScaleRec scale;
    InitDataScaleRec(scale);
    scale.Offset = {1.5, -2, 0.25};
    scale.Rot.z = 30;
    scale.ScaleFactor = 2;
    form.Set_Param(scale);
    form.show();
    // Lets the pending show and paint events run, so that the picture is taken of a laid-out
    // window.
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), "Scaling Venue");
    EXPECT_EQ(form.NEd_X()->text(), "1.5");
    Screenshot(&form, QStringLiteral("venue_scale"));

    struct Case { const char* angle; const char* factor; double rot, f; };
    // A full turn in either direction reads as 0 while 359 stays 359. An empty factor and one as
    // tiny as 1e-16 both read as 1, so the scaling cannot collapse the venue to a point.
    const Case cases[] = {{"360", "", 0, 1}, {"359", "0.5", 359, 0.5}, {"-360", "1e-16", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        form.NEd_Rot()->setText(QString::fromLatin1(c.angle));
        form.NEd_Scale()->setText(QString::fromLatin1(c.factor));
        const TKPDataScaleRec r = form.Get_Param();
        EXPECT_EQ(r.Rot.z, c.rot);
        EXPECT_EQ(r.ScaleFactor, c.f);
        EXPECT_EQ(r.Amplification, 1) << "the other fields are the identity's";
    }
    // The loop changed only angle and factor, so the offset 1.5, -2, 0.25 is still there for the
    // reset to clear.
    form.Button_Reset()->click();
    const TKPDataScaleRec reset = form.Get_Param();
    EXPECT_EQ(reset.Offset, (T3Vector{0, 0, 0}));
    EXPECT_EQ(reset.Rot.z, 0);
    EXPECT_EQ(reset.ScaleFactor, 1);

    // an angle out of range is named and nothing is applied
    form.NEd_Rot()->setText(QStringLiteral("400"));
    // 400 lies beyond the full turn accepted above, and the form is expected to report it rather
    // than wrap it to 40.
    form.Button_Apply()->click();
    EXPECT_TRUE(form.Label_Error()->text().contains(QStringLiteral("out of range")));
}

// Runs the dialog three times in one process: accept, cancel, accept. The order matters, because
// each run's expectations rest on the choices the earlier ones left behind.
TEST(VenueScaleForm, TheExportRemembersItsChoicesForTheRun)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    auto active = [] { return QApplication::activeModalWidget(); };
    // the first export: DXF, both boxes off, "Include Speakers" shown
    bool firstSeen = false;
    // Set up before RunExportVenueDialog, which does not return until the dialog is closed. The
    // handler returns false until the visible form is there, and true once it has closed it.
    WhenModalShows(
        [&](QWidget* w) {
            auto* form = dynamic_cast<TForm_ExportVenue*>(w);
            if (!form || !form->isVisible()) return false;
            firstSeen = true;
            EXPECT_EQ(form->Radio_Format()->checkedId(), vex_DXFLines);
            EXPECT_FALSE(form->Check_OnlyActive()->isChecked());
            EXPECT_TRUE(form->Check_IncludeSpeakers()->isVisible());
            Screenshot(form, QStringLiteral("venue_export"));
            form->Radio_Format()->button(vex_EaseFace)->click();
            EXPECT_FALSE(form->Check_IncludeSpeakers()->isVisible());
            form->Check_OnlyActive()->setChecked(true);
            form->accept();
            return true;
        },
        active);
    TKPExportVenueChoice c;
    ASSERT_TRUE(RunExportVenueDialog(nullptr, c));
    // Without this flag, a handler that never met the form would leave its expectations unchecked.
    EXPECT_TRUE(firstSeen);
    EXPECT_EQ(c.Format, vex_EaseFace);
    EXPECT_TRUE(c.OnlyActive);

    // the next starts with them; Cancel returns nothing and changes nothing
    WhenModalShows(
        [&](QWidget* w) {
            auto* form = dynamic_cast<TForm_ExportVenue*>(w);
            if (!form || !form->isVisible()) return false;
            EXPECT_EQ(form->Radio_Format()->checkedId(), vex_EaseFace);
            EXPECT_TRUE(form->Check_OnlyActive()->isChecked());
            form->Check_OnlyActive()->setChecked(false);
            form->reject();
            return true;
        },
        active);
    // A fresh record still holds DXF, so a cancelled dialog that wrote out the remembered EaseFace
    // would show.
    TKPExportVenueChoice none;
    EXPECT_FALSE(RunExportVenueDialog(nullptr, none));
    EXPECT_EQ(none.Format, vex_DXFLines) << "outputs untouched";
    WhenModalShows(
        [&](QWidget* w) {
            auto* form = dynamic_cast<TForm_ExportVenue*>(w);
            if (!form || !form->isVisible()) return false;
            EXPECT_TRUE(form->Check_OnlyActive()->isChecked()) << "the cancelled change is not kept";
            form->accept();
            return true;
        },
        active);
    EXPECT_TRUE(RunExportVenueDialog(nullptr, c));
}
