// What every system's report says, read back from its pages: each kind's
// report drawn through its own print window onto a paint device that keeps
// the texts and where they stand, held against the system it describes.
// The systems of the table differ in every field the pages show (no two
// values alike), so a field printed in another's place or left out shows.

#include "KP_Print_JobFactory.h"
#include "KP_System_PrintJob.h"

#include "KP_DialogServices.h"
#include "KP_Groups.h"
#include "KP_SpeakerBase_Form.h"
#include "KP_SpeakerEditors.h"
#include "KP_System_Base.h"
#include "KP_System_LynArraySubs_Classic.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_Systems_Factory.h"
#include "KP_Venue.h"

#include "DrawTestSystem.h"
#include "TestApp.h"
#include "TextRecorder.h"

#include <QApplication>

#include <functional>
#include <iostream>
#include <memory>

#include <gtest/gtest.h>

namespace {

/// A text right of a label on a page (from 1) of the report; without a
/// label, a whole line (its texts joined with " | ").
struct TPageText
{
    // Counts from 1: the check loop reads pages[Page - 1] after asserting that Page is no more
    // than the number of pages, so 0 must not be used.
    int32_t Page;
    // Null picks the other check: Value must then equal one whole line of the page, as LineTexts
    // gives it, rather than the text right of a label.
    const char* Label;
    const char* Value;
};

struct TReportCase
{
    const char* Name;
    TKPSystemTypes Kind;
    const char* ID;
    // Runs on the newly made system before its position and electronics are set and before Setup,
    // so the counts and angles given here are in place when Setup is called.
    std::function<void(TKPSystemBase&)> Build;
    /// x, y, z, vertical and horizontal angle, attenuation, delay (ms), delay distance
    std::array<double, 8> Pos;
    // May be empty; the case then checks just the position block of the first page.
    std::vector<TPageText> Texts;
};

/// The pages of the report of aSystem, each as the texts written on it.
std::vector<std::unique_ptr<TTextRecorder>> ReportPages(TKPSystemBase& aSystem)
{
    // Both are handed to the window by address, so they are declared before it and outlive it. The
    // job comes after the window for the same reason: it is destroyed first, while the form it was
    // made from still exists.
    TKPGroupSpeakersList zones;
    TKPVenue venue;
    auto window = Create_SystemPrintWindow(aSystem, &zones, &venue, QString());
    auto* form = dynamic_cast<TKPPrintSystemForm*>(window.get());
    std::vector<std::unique_ptr<TTextRecorder>> pages;
    // An empty result stands for failure here and below. The caller asserts that there are pages,
    // so a window of another type or a missing job fails the test instead of passing unchecked.
    if (form == nullptr) return pages;
    auto job = Create_SystemPrintJob(*form);
    if (job == nullptr) return pages;
    job->Set_Range(true, true, true);
    // One size serves both the recorder and DrawPage, so the page is laid out for the device it is
    // drawn on.
    const QSize size(827, 1169);
    for (int32_t p = 1; p <= job->Get_PageCount(); ++p) {
        pages.push_back(std::make_unique<TTextRecorder>(size.width(), size.height()));
        // Lives for one turn of the loop: its destructor ends the painting on this recorder before
        // the next page begins and before the texts are read.
        QPainter painter(pages.back().get());
        job->DrawPage(painter, p, p, size, 100);
    }
    return pages;
}

// Prints the lines in the form a TPageText without a label is compared with, so a printed line can
// be used as a Value when a case is added.
void Dump(const std::vector<std::unique_ptr<TTextRecorder>>& aPages)
{
    for (size_t p = 0; p < aPages.size(); ++p) {
        std::cout << "-- page " << p + 1 << "\n";
        for (const QString& l : aPages[p]->LineTexts()) std::cout << l.toStdString() << "\n";
    }
}

} // namespace

// A failed ASSERT leaves the whole test, so the cases after it do not run; a failed EXPECT is
// noted and the remaining comparisons go on.
TEST(ReportTexts, EveryReportSaysTheNumbersOfItsSystem)
{
    // Qt widgets need a QApplication, so it has to exist before the first print window is created.
    EnsureTestApp<QApplication>();
    TForm_SpeakerBase::Reset_Placement();
    const TReportCase cases[] = {
        {"line array: its quantity per role, the sub line and the mechanics' loads", kps_LynArray, "LynK12",
         [](TKPSystemBase& s) {
             // A cast to a reference throws std::bad_cast if the system is of another class, so a
             // row whose Kind does not fit its Build fails instead of leaving the system unfilled.
             auto& a = dynamic_cast<TKPSystemLynArray_Classic&>(s);
             // The 7 and 3 come back on pages 2 and 3. The expected loads hang together: 297.68 +
             // 158.32 = 456 kg on the two rigging points, and a safety factor of 4.4 against the
             // required 4 gives 4 / 4.4 = 91 %. Changing a count here means working out the loads
             // again.
             a.Increment_ArraySpeakers(kpa_Main, 7, -1);
             a.Increment_ArraySpeakers(kpa_Bass, 3, 0);
         },
         {1.25, -2.5, 9.75, -3.5, 12, -4.5, 12.5, 4.25},
         {{2, "K12 (Main)", "7"}, {2, "XQ18 (Bass)", "3"}, {3, "K12 (Main) Qty", "7"}, {3, "XQ18 (Bass) Qty", "3"},
          {3, "Bumper angle", "-3.5 deg"}, {3, "Cluster weight (M)", "456 kg"},
          {3, "Weight on front rigging point (M2)", "297.68 kg"}, {3, "Weight on rear rigging point (M1)", "158.32 kg"},
          {3, "Bumper rigging point R", "91 %"}, {3, "Cabinet front connection S2v", "20 %"},
          {3, "Cabinet front connection S2h", "10 %"}, {3, "% allowed working load (safety factor 4)", "91"},
          {3, "Safety factor for 100% allowed working load", "4.4"}}},
        {"QRT cluster: left - main - right per role", kps_QRTCluster, "QRT_Cluster_Flown",
         [](TKPSystemBase& s) {
             auto& c = dynamic_cast<TKPSystemLynCluster_QRT&>(s);
             // The counts added here are the middle numbers of the expected rows: 5, 2 and 3. The
             // Qty entries of page 3 repeat them, also for the bass, whose row has 8 on the left.
             c.Increment_ArraySpeakers(kpa_Main, 5, -1);
             c.Increment_ArraySpeakers(kpa_Down, 2, -1);
             c.Increment_ArraySpeakers(kpa_Bass, 3, 0);
             // Shows up in the Main row as "Main array + left side array".
             c.Set_ClusterHangSet(TQRTClusterHangSet{qrth_Main, qrth_Left});
         },
         {2.75, 3.5, 11.25, -5.5, -8, -6.5, 7.25, 2.5},
         {{2, nullptr, "K46 (Main) | 0 - 5 - 0 | Main array + left side array"}, {2, nullptr, "K28 (Down) | 0 - 2 - 0"},
          {2, nullptr, "V112 (Bass) | 8 - 3 - 0"}, {3, "K46 (Main) Qty", "5"}, {3, "K28 (Down) Qty", "2"},
          {3, "V112 (Bass) Qty", "3"}, {3, "Compression device", "116 %"}, {3, "Rigging point height", "12.27 m"}}},
        {"QRT sub cluster: its quantity and delays", kps_QRTClusterSubs, "QRT_ClusterSubs_Flown",
         [](TKPSystemBase& s) {
             auto& c = dynamic_cast<TKPSystemLynClusterSubs_QRT&>(s);
             c.Set_NumSpeakers(4);
             // The steering makes the expected delays fall by 0.53 ms from one speaker to the
             // next: 1.59, 1.06, 0.53.
             c.Set_SteeringAngle(15);
         },
         {-1.5, 4.75, 8.5, 0, 21, -2.5, 3.75, 1.25},
         {{2, "Quantity of speakers", "4"}, {2, "Steering angle", "15 deg"}, {2, nullptr, "1 | 1.59"},
          {2, nullptr, "2 | 1.06"}, {2, nullptr, "3 | 0.53"}, {3, "R118 (Sub) Qty", "4"}}},
        {"sub array: quantity, steering and delays", kps_LynSubArray, "LynK12_Subs_Flown",
         [](TKPSystemBase& s) {
             auto& a = dynamic_cast<TKPSystemLynArraySubs_Classic&>(s);
             a.Set_NumSpeakersPerRow(6);
             // Six subs in groups of two make three groups, and both subs of a group share a
             // delay. A step is just over 1.045 ms, shown as 1.05; the first group is two steps
             // away, and doubling before rounding gives 2.09, not 2.10.
             a.Set_SteeringGroupType(hwsg_By2);
             a.Set_SteeringAngle(20);
         },
         {3.25, -4.25, 10.5, -2, 33, -7.5, 9.5, 3.75},
         {{2, "Quantity of speakers", "6"}, {2, "Steering group", "Grouped by 2"}, {2, "Steering angle", "20 deg"},
          // two subs of 0.525 m a group: 1.05 m * sin 20 deg / c = 1.05 ms a group
          {2, nullptr, "1 | 2.09 | FR"}, {2, nullptr, "2 | 2.09 | FR"}, {2, nullptr, "3 | 1.05 | FR"},
          {2, nullptr, "4 | 1.05 | FR"}}},
        {"horizontal sub array: centre to centre apart from side to side", kps_LynSubHorizArray, "LynK12_SubsHoriz",
         [](TKPSystemBase&) {},
         {6.5, 1.75, 0.5, -1.5, 45, -1.5, 2.25, 0.75},
         {{2, "Quantity of speakers", "5"}, {2, "Array length", "10 m"}, {2, "Center to center", "2.5 m"},
          {2, "Side to side", "1.8 m"}, {2, "Beam width", "60 deg"},
          // on an arc of 10 m radius (half the 60 degrees over half the length)
          {2, nullptr, "1 | 3.9 | Omni"}, {2, nullptr, "2 | 0.92 | Omni"}, {2, nullptr, "4 | 0.92 | Omni"},
          {2, nullptr, "5 | 3.9 | Omni"}}},
        {"single speaker", kps_SingleSpeaker, "S118", [](TKPSystemBase&) {}, {4.5, -6.25, 2.75, -12.5, 18, -3.5, 5.5, 1.5},
         {}},
        {"wedge", kps_WedgeArray, "M12W", [](TKPSystemBase&) {}, {0.75, 1.25, 0.25, 37, -152, -0.5, 0.75, 0.25}, {}},
        {"horizontal line array", kps_LynHorizArray, "LynK6_Horiz", [](TKPSystemBase&) {},
         {8.25, -0.75, 5.25, -7.5, 27, -9.5, 14.25, 4.75}, {}},
        {"Kd column", kps_KdArray, "KdArray_KD84", [](TKPSystemBase&) {}, {9.5, 2.25, 3.25, -4.5, -36, -8.5, 6.75, 2.25},
         {}},
        {"combination", kps_CombiArray, "Combi_eTqeNJ_Flown", [](TKPSystemBase&) {},
         {5.75, -3.75, 6.25, -9, 54, -5.5, 10.25, 3.25}, {}},
    };
    for (const TReportCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto sys = NewSystemOfKind(c.Kind, QString::fromLatin1(c.ID), Catalogue());
        ASSERT_NE(sys, nullptr);
        c.Build(*sys);
        // Position and electronics are read, changed and written back, so the fields the table
        // does not name keep the system's own values.
        TKPPosRec pos = sys->Get_Position();
        pos.P = {c.Pos[0], c.Pos[1], c.Pos[2]};
        pos.A.a = c.Pos[3];
        pos.A.b = c.Pos[4];
        sys->Set_Position(pos);
        TKPElectronicsRec e = sys->Get_Electronics();
        e.Attenuation = c.Pos[5];
        // The table holds milliseconds and the record seconds: 12.5 becomes 0.0125, and the report
        // is expected to show "12.5 ms" again.
        e.DelayTime = c.Pos[6] / 1000;
        e.DelayDistance = c.Pos[7];
        sys->Set_Electronics(e);
        // Comes after all the changes and before the report is drawn, so that the pages describe
        // the finished system.
        sys->Setup(false);
        const auto pages = ReportPages(*sys);
        ASSERT_FALSE(pages.empty());
        // Stands before the comparisons, so the texts of a failing case are printed too.
        if (qEnvironmentVariableIsSet("SP_DUMP_REPORTS")) Dump(pages);
        const TTextRecorder& first = *pages.front();
        // the position block: the vertical angle of this table is the
        // system's unless the kind hangs level
        const auto num = [](double x, const char* aUnit) { return QString::number(x) + QLatin1Char(' ') + QLatin1String(aUnit); };
        // The sub cluster's row also has 0 as its vertical angle; a new row of that kind with
        // another angle would still expect "0 deg".
        const double vert = c.Kind == kps_QRTClusterSubs ? 0 : c.Pos[3];
        // The attenuation is expected with its sign turned: -4.5 in the system reads "4.5 dB" on
        // the page. The other values keep their sign.
        const std::pair<const char*, QString> block[] = {
            {"Depth x-pos", num(c.Pos[0], "m")},  {"Horiz y-pos", num(c.Pos[1], "m")},
            {"Height z-pos", num(c.Pos[2], "m")}, {"Vert angle", num(vert, "deg")},
            {"Horiz angle", num(c.Pos[4], "deg")}, {"Attenuation", num(-c.Pos[5], "dB")},
            {"Delay-Time", num(c.Pos[6], "ms")},  {"Delay-Distance", num(c.Pos[7], "m")}};
        for (const auto& [label, value] : block)
            EXPECT_EQ(first.RightOf(QString::fromLatin1(label)), value) << label;
        for (const TPageText& t : c.Texts) {
            // Has to be an ASSERT, because the next line would index past the end if the report
            // had fewer pages.
            ASSERT_LE(size_t(t.Page), pages.size()) << t.Value;
            const TTextRecorder& page = *pages[size_t(t.Page - 1)];
            if (t.Label == nullptr)
                EXPECT_TRUE(page.LineTexts().contains(QString::fromUtf8(t.Value))) << t.Value;
            else
                EXPECT_EQ(page.RightOf(QString::fromUtf8(t.Label)), QString::fromUtf8(t.Value)) << t.Label;
        }
    }
}
