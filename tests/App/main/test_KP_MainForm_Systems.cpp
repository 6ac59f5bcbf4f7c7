// The system editors with the whole program behind them: a system of every
// kind placed in the default project is taken by OK at once (its proposed
// place is free), a system has one editor at a time and is not deleted under
// it, and the Speakers menu follows a QRT cluster or a combination selected
// in Speaker Positions.

#include "MainFormTestUtils.h"

#include "ModalWindow.h"

#include "KP_AppWindowServices.h"
#include "KP_Database.h"
#include "KP_Exe.h"
#include "KP_Frame_Main.h"
#include "KP_Prototype_Base.h"
#include "KP_RigAngles_Form.h"
#include "KP_SpeakerBase_Form.h"
#include "KP_System_Base.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_System_LynArray_QRT.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_SpeakerPositions_Form.h"

#include <QFont>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

namespace {

class KP_Systems : public TMainFormTest
{
protected:
    TKPPrototype* Product(const char* aID) const
    {
        return Doc().Get_Database().Get_ProtoType(QString::fromLatin1(aID));
    }
    /// The editors on the screen.
    static QList<TForm_SpeakerBase*> OpenEditors()
    {
        QList<TForm_SpeakerBase*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TForm_SpeakerBase*>(w); f != nullptr && f->isVisible()) open << f;
        return open;
    }
    /// Places a system of the product as "Add" does, with OK pressed as
    /// soon as its editor shows; the texts of the boxes OK showed.
    QStringList AddWithOK(const char* aID)
    {
        TKPPrototype* p = Product(aID);
        EXPECT_NE(p, nullptr) << aID;
        if (p == nullptr) return {};
        HeadlessMsgBox::Clear();
        // "Add" is offered while a product is selected in the list
        if (Form().Get_SelPrototypeFromListbox() == nullptr) Form().Frame().ListBox_Prototypes()->setCurrentRow(0);
        bool modal = false;
        WhenModalShows(
            [&modal](QWidget*) {
                const QList<TForm_SpeakerBase*> open = OpenEditors();
                if (open.size() != 1) return false;
                // the editor is modal, also with a 3D preview on its page
                modal = QApplication::activeModalWidget() == open[0];
                open[0]->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
                MainFormProcess(2);
                if (open[0]->isVisible()) open[0]->reject();
                return true;
            },
            [] { return QApplication::topLevelWidgets().isEmpty() ? nullptr : QApplication::topLevelWidgets().front(); });
        Program->Exe().Execute_Speakers_Add(p);
        MainFormProcess(5);
        EXPECT_TRUE(modal) << aID;
        return MessageTexts();
    }
    TForm_SpeakerPositions& Positions() const { return Program->Windows().SpeakerPositions(); }
    int RowOf(const TKPSystemBase* aSystem) const
    {
        for (int32_t i = 0; i < Doc().Get_NumSystems(); ++i)
            if (Doc().Get_System(i) == aSystem) return i;
        return -1;
    }
};

} // namespace

TEST_F(KP_Systems, ASystemOfEveryKindPlacedInTheDefaultProjectIsTakenByOKAtOnce)
{
    Start();
    // every kind in turn, some twice, some where the default project's
    // systems stand (the cardioid group at the origin, the arrays flown at 8.5 m)
    const char* const products[] = {
        "LynK6_Stacked",  "LynK6_Stacked",         "LynK10",          "P12",
        "LynK6_Horiz",    "LynK12_Subs_Flown",     "M12W",            "QRT_Cluster_Flown",
        "QRT_ClusterSubs_Flown", "QRT_ClusterSubs_Stacked", "LynK12_SubsHoriz", "KdArray_KD84",
        "WxmArray_Wxm1",  "Combi_HPG_Flown",       "Combi_HPG_Flown", "Combi_VortaPlus_Stacked",
        "CardioSub_S118", "CardioSub_G20",
    };
    // Speaker Positions open meanwhile, its table in a larger font (the
    // window's buttons keep their size)
    Act(am_Speakers_PosForm)->trigger();
    MainFormProcess(5);
    QTableWidget* grid = Positions().Grid();
    QFont larger = grid->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.3);
    grid->setFont(larger);
    MainFormProcess(2);
    int32_t count = Doc().Get_NumSystems();
    for (const char* id : products) {
        SCOPED_TRACE(id);
        const QStringList said = AddWithOK(id);
        EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(Doc().Get_NumSystems(), ++count);
        const TKPSystemBase* added = Doc().Get_System(count - 1);
        EXPECT_EQ(added->Get_ProtoType_IDStr(), QString::fromLatin1(id));
        for (int32_t i = 0; i + 1 < count; ++i)
            EXPECT_FALSE(Doc().Get_System(i)->Get_Position().P.x == added->Get_Position().P.x &&
                         Doc().Get_System(i)->Get_Position().P.y == added->Get_Position().P.y &&
                         Doc().Get_System(i)->Get_Position().P.z == added->Get_Position().P.z)
                << "on " << Doc().Get_System(i)->Get_NameStr().toStdString();
        // a new horizontal sub array: a row of five
        if (const auto* row = dynamic_cast<const TKPSystemLynArraySubs_Horiz*>(added)) {
            EXPECT_EQ(row->Get_NumSpeakers(), 5);
        }
    }
    // it shows every name whole beside the first column fitted to the
    // longest label ("16-XQ18 horizontal sub array"), and stays on the screen
    EXPECT_GT(grid->columnWidth(0), 150);
    const auto namesWhole = [&] {
        EXPECT_GE(grid->columnWidth(1), static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(1));
        EXPECT_LE(Positions().frameGeometry().width(), Positions().screen()->availableGeometry().width());
    };
    namesWhole();
    // and so when it opens again at its narrowest
    Positions().close();
    Positions().resize(Positions().minimumSizeHint().width(), Positions().height());
    Act(am_Speakers_PosForm)->trigger();
    MainFormProcess(5);
    namesWhole();
}

TEST_F(KP_Systems, ASystemHasOneEditorAndIsNotDeletedUnderIt)
{
    Start();
    ASSERT_TRUE(AddWithOK("Combi_HPG_Flown").isEmpty());
    TKPSystemBase* combi = Doc().Get_System(Doc().Get_NumSystems() - 1);
    const int32_t count = Doc().Get_NumSystems();
    Act(am_Speakers_PosForm)->trigger();
    MainFormProcess(5);
    QTableWidget* grid = Positions().Grid();
    const int row = RowOf(combi);
    ASSERT_GE(row, 0);
    grid->clearSelection();
    grid->selectRow(row);
    MainFormProcess(3);
    ASSERT_TRUE(combi->Get_IsSelected());
    // a double click, and a second one before the editor has shown
    int editors = -1;
    bool modal = false;
    WhenModalShows(
        [&, this](QWidget*) {
            QList<TForm_SpeakerBase*> open = OpenEditors();
            if (open.isEmpty()) return false;
            modal = QApplication::activeModalWidget() == open[0];
            MainFormProcess(5);   // the second request arrives
            editors = int(OpenEditors().size());
            // Delete (Ctrl+Del of Speaker Positions) while the editor is open
            Program->Exe().Execute_Edit_Delete({it_System});
            MainFormProcess(2);
            EXPECT_TRUE(Doc().VerifySystem(combi)) << "deleted under its editor";
            open[0]->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
            return true;
        },
        [] { return QApplication::topLevelWidgets().isEmpty() ? nullptr : QApplication::topLevelWidgets().front(); });
    Q_EMIT grid->cellDoubleClicked(row, 0);
    Q_EMIT grid->cellDoubleClicked(row, 0);
    MainFormProcess(10);
    EXPECT_TRUE(modal);
    EXPECT_EQ(editors, 1);
    EXPECT_TRUE(OpenEditors().isEmpty());
    EXPECT_TRUE(Doc().VerifySystem(combi));
    EXPECT_EQ(Doc().Get_NumSystems(), count);
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
    // once the editor is closed the system can go
    Program->Exe().Execute_Edit_Delete({it_System});
    MainFormProcess(2);
    EXPECT_EQ(Doc().Get_NumSystems(), count - 1);
}

TEST_F(KP_Systems, TheSpeakersMenuFollowsAClusterOrACombinationSelectedInSpeakerPositions)
{
    Start();
    ASSERT_TRUE(AddWithOK("QRT_Cluster_Flown").isEmpty());
    auto* cluster = dynamic_cast<TKPSystemLynCluster_QRT*>(Doc().Get_System(Doc().Get_NumSystems() - 1));
    ASSERT_NE(cluster, nullptr);
    ASSERT_TRUE(AddWithOK("Combi_HPG_Flown").isEmpty());
    TKPSystemBase* combi = Doc().Get_System(Doc().Get_NumSystems() - 1);
    ASSERT_TRUE(SelectProduct(QStringLiteral("P12")));
    Act(am_Speakers_PosForm)->trigger();
    MainFormProcess(5);
    QTableWidget* grid = Positions().Grid();
    for (TKPSystemBase* s : {static_cast<TKPSystemBase*>(cluster), combi}) {
        SCOPED_TRACE(s->Get_NameStr().toStdString());
        grid->clearSelection();
        grid->selectRow(RowOf(s));
        MainFormProcess(3);
        Actions().Update_All();
        EXPECT_TRUE(s->Get_IsSelected());
        EXPECT_TRUE(Act(am_Speakers_Replace)->isEnabled());
        EXPECT_TRUE(Act(am_Speakers_Mute)->isEnabled());
        EXPECT_TRUE(Act(am_Speakers_RigAngles)->isEnabled());
    }
    // F11 on the cluster lists its main column
    grid->clearSelection();
    grid->selectRow(RowOf(cluster));
    MainFormProcess(3);
    QStringList lines;
    WhenModalShows(
        [&lines](QWidget* w) {
            auto* list = dynamic_cast<TForm_RigAngles*>(w);
            if (list == nullptr) return false;
            lines = list->Get_Memo()->toPlainText().split(QLatin1Char('\n'));
            list->reject();
            return true;
        },
        QApplication::activeModalWidget);
    Act(am_Speakers_RigAngles)->trigger();
    MainFormProcess(5);
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[3], QStringLiteral("Cluster-Name: ") + cluster->Get_NameStr());
    EXPECT_EQ(lines.filter(QStringLiteral("Bumper")).size(), 1);
    EXPECT_EQ(lines.size() - 6, cluster->Get_MainArray()->Get_NumSpeakers() - 1) << lines.join(QLatin1Char('|')).toStdString();
}
