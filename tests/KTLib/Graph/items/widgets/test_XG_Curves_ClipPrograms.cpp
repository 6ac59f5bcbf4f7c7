// Curves on the clipboard between two running programs on one display: the
// other program (curve_clip_helper) copies or cuts two of its curves, this
// one pastes them. Both arrive as copies, with their legends, colours and
// order, and the next curve numbers of the graph they land in.

#include "XG_Curves_Clip_Paste.h"
#include "XG_Graph_Curves.h"

#include "TestApp.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

/// The other program, from its start until it said it holds the clipboard.
struct TOtherProgram
{
    explicit TOtherProgram(const QString& aMode)
    {
        Process.start(QStringLiteral(CURVE_CLIP_HELPER), {aMode});
        Started = Process.waitForStarted(-1);
        QByteArray said;
        while (Started && !said.contains("ready\n") && Process.waitForReadyRead(-1)) said += Process.readAll();
        Ready = said.contains("ready\n");
    }
    ~TOtherProgram()
    {
        Process.closeWriteChannel(); // it lets the clipboard go and ends
        Process.waitForFinished(-1);
    }
    QProcess Process;
    bool Started = false, Ready = false;
};

TEST(CurveClipboardBetweenPrograms, CopiesAndCutsArriveMarkedAsCopies)
{
    EnsureTestApp<QApplication>();
    InitializeGraphUtils();
    SetPasteCurvesDialog({}); // pastes unasked
    for (const char* mode : {"copy", "cut"}) {
        SCOPED_TRACE(mode);
        TOtherProgram other(QString::fromUtf8(mode));
        ASSERT_TRUE(other.Ready) << other.Process.errorString().toStdString();
        EXPECT_FALSE(QGuiApplication::clipboard()->ownsClipboard());

        TWGraph_Curves target;
        TCurveDataGraph* own = target.AddLeftCurve(2, false, QStringLiteral("Own"), false);
        own->Point_Add(100, 1, 0);
        own->Point_Add(200, 2, 0);
        own->Check_Curve();
        int32_t pasted = 0;
        ASSERT_TRUE(PasteClipCurves(target, false, nullptr, gar_DontCare, &pasted));
        EXPECT_EQ(pasted, 2);

        std::vector<TCurveDataBase*> all;
        target.Get_AllCurves(all, false);
        ASSERT_EQ(all.size(), 3u);
        struct
        {
            const char* legend;
            int32_t color;
            const char* name;
            int32_t sorting;
        } want[] = {{"Main left", 2, "C2", 2}, {"Main right", 5, "C3", 3}};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(want[i].legend);
            auto* c = static_cast<TCurveDataGraph*>(all[size_t(i) + 1]);
            EXPECT_EQ(c->Get_LegendStr(), QString::fromUtf8(want[i].legend));
            EXPECT_EQ(c->Get_ColorIndex(), want[i].color);
            EXPECT_EQ(c->Get_Curvename(), QString::fromUtf8(want[i].name));
            EXPECT_EQ(c->SortingIndex, want[i].sorting);
            EXPECT_TRUE(c->Get_IsCopy()); // made by another program, a cut too
            EXPECT_EQ(c->Get_NumPoints(), 3);
        }
    }
}

} // namespace
