// Closing an editor window without OK, for every kind and every page: Escape,
// Cancel and the close box go at once when nothing changed, and ask before
// a change is thrown away, whether it was written into the working system
// at once (microphones, grids) or is only in the page's fields until OK
// (the horizontal array, the wedge, the cardio sub, the coverage page).

#include "KP_CardioSubMain_Form.h"
#include "KP_CombiMain_Form.h"
#include "KP_LynArrayMain_Form.h"
#include "KP_LynMech_Form.h"
#include "KP_LynQRTMain_Form.h"
#include "KP_LynQRTSubsMain_Form.h"
#include "KP_SpeakerBase_Form.h"
#include "KP_SpeakerEditors.h"

#include "Editors_ResStr.h"
#include "KP_Groups.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_System_CardioSubs.h"
#include "KP_System_CombiArray.h"
#include "KP_System_KdArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynArray_Horiz.h"
#include "KP_System_LynArraySubs_Classic.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_System_WedgeCluster.h"
#include "KP_System_WxmArray.h"
#include "KP_Venue.h"
#include "Platform/MsgBox.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"

#include "DrawTestSystem.h"
#include "EditorTestSystems.h"
#include "MechGridClicks.h"
#include "SystemBytes.h"
#include "TestApp.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// a namespace of its own: the test units are compiled together
namespace closing_test {

using namespace editor_systems;

/// A page's change, made as the designer makes it.
using TChange = std::function<void(TForm_SpeakerBase&)>;

QWidget* Page(TForm_SpeakerBase& f, int aTab) { return f.Get_Pages()->widget(aTab); }

/// Chooses the entry aText (or, without one, the next entry) of the page's
/// drop-down list named aName.
TChange Choose(const char* aName, const char* aText = nullptr)
{
    return [aName, aText](TForm_SpeakerBase& f) {
        auto* c = Page(f, 1)->findChild<QComboBox*>(QLatin1String(aName));
        ASSERT_NE(c, nullptr) << aName;
        const int i = aText != nullptr ? c->findText(QLatin1String(aText), Qt::MatchContains) : (c->currentIndex() + 1) % c->count();
        ASSERT_GE(i, 0) << aText;
        ASSERT_NE(i, c->currentIndex());
        c->setCurrentIndex(i);
    };
}

/// Types aText into the page's numeric field named aName.
TChange Type(int aTab, const char* aName, const char* aText)
{
    return [aTab, aName, aText](TForm_SpeakerBase& f) {
        auto* e = Page(f, aTab)->findChild<TKTNEdit*>(QLatin1String(aName));
        ASSERT_NE(e, nullptr) << aName;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QLatin1String(aText));
    };
}

/// Clicks the first radio button of the group named aName that is not checked.
TChange ClickOtherRadio(const char* aName)
{
    return [aName](TForm_SpeakerBase& f) {
        auto* g = Page(f, 1)->findChild<QWidget*>(QLatin1String(aName));
        ASSERT_NE(g, nullptr) << aName;
        for (QRadioButton* b : g->findChildren<QRadioButton*>())
            if (!b->isChecked() && b->isEnabled() && b->isVisible()) {
                b->click();
                return;
            }
        FAIL() << "no other choice in " << aName;
    };
}

/// Two microphones put into the side view of the line-array page.
void TwoMicrophones(TForm_SpeakerBase& f)
{
    auto* page = static_cast<TForm_LynArrayMain&>(f).Get_Acou();
    page->Create_NewPoint({20, 1.5});
    page->Create_NewPoint({30, 1.5});
}

/// "Bass left + right" as the QRT cluster's arrangement.
void BassLeftAndRight(TForm_SpeakerBase& f)
{
    static_cast<TForm_LynQRTMain&>(f).Get_Acou()->Get_Radio_ClusterArrangement()->button(1)->click();
}

/// The wind chosen on the Mechanics tab: the settings grid's "Wind type" row.
void WindFromFront(TForm_SpeakerBase& f)
{
    auto* grid = Page(f, 2)->findChild<QTableWidget*>(QStringLiteral("Grid_MechSet"));
    ASSERT_NE(grid, nullptr);
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) != nullptr && grid->item(r, 0)->text() == QStringLiteral("Wind type")) row = r;
    ASSERT_GE(row, 0);
    QComboBox* c = ClickMechValue(grid, row);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(ClickDroppedEntry(c, QStringLiteral("From front 72 km/h B8")));
}

enum TClosing { cl_Escape, cl_Cancel, cl_CloseBox };
const char* const ClosingNames[] = {"Escape", "Cancel", "close box"};

void Close(TForm_SpeakerBase& f, TClosing aHow)
{
    switch (aHow) {
    case cl_Escape: QTest::keyClick(&f, Qt::Key_Escape); break;
    case cl_Cancel: f.findChild<QPushButton*>(QStringLiteral("Button_Cancel"))->click(); break;
    case cl_CloseBox: f.close(); break;
    }
    QApplication::processEvents();
}

struct TClosingFixture : TEditorTestBase
{
    TClosingFixture() { Answer = mrNo; }

    std::unique_ptr<TForm_SpeakerBase> Open(TKPSystemBase& aSystem, bool aIsNew)
    {
        Systems.Clear();
        Systems.Add(&aSystem);
        auto f = Create_SystemEditorWindow(nullptr, aSystem, false);
        EXPECT_NE(f, nullptr);
        if (f == nullptr) return f;
        f->Set_IsNewSystem(aIsNew);
        f->Set_Param(aSystem, &Systems, &Zones, &Venue, QString());
        f->show();
        QApplication::processEvents();
        return f;
    }
};

TEST_F(TClosingFixture, EveryWayOutAsksAfterAChangeOfEveryPageAndNotWithoutOne)
{
    struct TKind
    {
        const char* Name;
        std::function<std::unique_ptr<TKPSystemBase>()> Make;
        TChange Speaker;
        TChange Mechanics;   ///< none: the tab holds nothing to change (or is hidden)
    };
    const TKind kinds[] = {
        {"K10 flown array", [] { return FlownArray("LynK10", 6); }, TwoMicrophones, WindFromFront},
        {"CV215 single speaker", SingleSpeaker, ClickOtherRadio("Radio_Coverage"), nullptr},
        {"K6B flown horizontally", HorizontalArray, Choose("Combo_HorizAngles", "30"), nullptr},
        {"K6B flown horizontally, quantity", HorizontalArray, Type(1, "NEd_NumSpeaker", "5"), nullptr},
        {"XQ18 sub array", SubArray, Choose("Combo_SteeringGroupType"), WindFromFront},
        {"M12W wedge", Wedge, Type(1, "NEd_NumSpeaker", "4"), nullptr},
        {"QRT cluster", [] { return QRTCluster(); }, BassLeftAndRight, WindFromFront},
        {"QRT sub cluster", QRTSubsCluster, Choose("Combo_ClusterSubsType"), WindFromFront},
        {"XQ18 horizontal sub array", HorizSubArray, Choose("Combo_SPLMax", "120"), nullptr},
        {"Kd array", KdArray, Choose("Combo_MountingPoint"), nullptr},
        {"Wxm array", WxmArray, Choose("Combo_MountingPoint"), nullptr},
        {"HP/G combination", [] { return Combination("Combi_HPG_Flown"); }, Choose("Combo_Setups_HF"), nullptr},
        {"VP combination", [] { return Combination("Combi_VortaPlus_Flown"); }, ClickOtherRadio("Radio_CovVert"),
         nullptr},
        {"S118 cardioid group", CardioSub, Choose("Combo_CardioType", "Cardio SBS R+L"), nullptr},
    };
    for (const TKind& k : kinds) {
        SCOPED_TRACE(k.Name);
        auto live = k.Make();
        const QByteArray before = SystemBytes(*live);
        // nothing changed, every tab looked at: each way out goes at once
        for (const TClosing how : {cl_Escape, cl_Cancel, cl_CloseBox}) {
            SCOPED_TRACE(ClosingNames[how]);
            auto f = Open(*live, false);
            for (int t : {1, 2, 0})
                if (f->Get_Pages()->isTabVisible(t)) {
                    f->Get_Pages()->setCurrentIndex(t);
                    QApplication::processEvents();
                }
            Boxes.clear();
            Close(*f, how);
            EXPECT_TRUE(Boxes.empty()) << Boxes.front().Text.toStdString();
            EXPECT_FALSE(f->isVisible());
        }
        // a change of each page: each way out asks; "No" keeps the window and
        // the change, "Yes" throws it away
        const std::pair<const char*, TChange> pages[] = {
            {"GPS", Type(0, "NEd_x", "3")}, {"Speaker", k.Speaker}, {"Mechanics", k.Mechanics}};
        for (const auto& [page, change] : pages) {
            if (!change) continue;
            SCOPED_TRACE(page);
            for (const bool isNew : {false, true}) {
                if (isNew && std::string(page) != "Speaker") continue;   // the question of a new system, once a kind
                auto f = Open(*live, isNew);
                f->Get_Pages()->setCurrentIndex(std::string(page) == "GPS" ? 0 : std::string(page) == "Speaker" ? 1 : 2);
                QApplication::processEvents();
                change(*f);
                QApplication::processEvents();
                const QString question = ResStr(isNew ? EditorStr::SDiscardNewSystem : EditorStr::SDiscardChanges);
                Answer = mrNo;
                for (const TClosing how : {cl_Escape, cl_Cancel, cl_CloseBox}) {
                    SCOPED_TRACE(ClosingNames[how]);
                    Boxes.clear();
                    Close(*f, how);
                    ASSERT_EQ(Boxes.size(), 1u);
                    EXPECT_EQ(Boxes[0].Text, question);
                    EXPECT_TRUE(f->isVisible());
                }
                Answer = mrYes;
                Boxes.clear();
                Close(*f, cl_Cancel);
                EXPECT_EQ(Boxes.size(), 1u);
                EXPECT_FALSE(f->isVisible());
                EXPECT_EQ(f->result(), QDialog::Rejected);
            }
        }
        EXPECT_EQ(SystemBytes(*live), before) << "nothing reached the system";
    }
}

} // namespace closing_test
