// The graph actions on the control with the focus: their captions and
// shortcuts, which targets they take and when they are enabled, the menu
// tags that restrict a command to markers or annotations, and curves copied
// from a legend list by the Copy action and pasted by the Paste action into
// another graph window through the "Paste Curves" dialog.

#include "WI_Actions.h"

#include "XG_Annot_Item.h"
#include "XG_Curves_Clip_Paste.h"
#include "XG_Curves_Clip_Paste_Form.h"

#include "CurveLegendTestLink.h"
#include "LegendTestWindows.h"
#include "Screenshot.h"
#include "WaitUntil.h"

#include "W_Utils.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

/// Makes the widget's window the active one and gives the widget the focus.
void FocusForActions(QWidget* aWidget)
{
    QWidget* top = aWidget->window();
    top->show();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    // Keyboard focus is granted only inside the active window, so the window is shown and
    // activated before the widget asks for it.
    aWidget->setFocus(Qt::OtherFocusReason);
    // The focus may arrive through later events, so they are processed until it does. A failed
    // ASSERT here returns from this helper only; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == aWidget; },
                          [] { QApplication::processEvents(); }));
}

/// Presses OK in the paste dialog once it is open, after aCheck.
void AcceptPasteFormWhenOpen(std::function<void(TForm_PasteCurves&)> aCheck)
{
    // The zero timer fires on the next turn of an event loop, which is the dialog's own loop when
    // the caller opens it right afterwards. So this has to be called before the command that opens
    // the dialog. It looks once and does not try again. aCheck is copied into the callback because
    // the callback runs after this function has returned.
    QTimer::singleShot(0, [aCheck] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TForm_PasteCurves*>(w); f && f->isVisible()) {
                aCheck(*f);
                return f->DialogButtons->button(QDialogButtonBox::Ok)->click();
            }
        ADD_FAILURE() << "no paste dialog";
    });
}

// Finds an action by its class, so a test does not depend on positions in the list. The first
// match in list order wins, and a class derived from A matches too; nullptr if there is none.
template <class A>
A* ActionOf(const TWActionList& aList)
{
    for (TWAction* a : aList.Actions())
        if (auto* x = dynamic_cast<A*>(a)) return x;
    return nullptr;
}

TEST(GraphActions, CaptionsAndShortcutsInTheirOrder)
{
    EnsureTestApp<QApplication>();
    QWidget host;
    TWActionList list(&host);
    list.CreateGraphActions();
    // The rows stand in the order in which the actions are created, because the loop below
    // compares them by index. An empty shortcut means that the action must have none.
    const struct
    {
        const char* Caption;
        const char* Shortcut;
    } expected[] = {{"&Range...", "Ctrl+R"},
                    {"&Annotation...", "Ctrl+Shift+A"},
                    {"&Marker...", "Ctrl+M"},
                    {"&Marker/Annot edit...", ""},
                    {"&Process window...", "Ctrl+W"},
                    {"&Assign to other axis", ""},
                    {"&Scaling...", "Shift+F3"},
                    {"&Delete", "Ctrl+Del"},
                    {"&Paste", "Ctrl+V"},
                    {"&Copy", "Ctrl+C"},
                    {"&Cut", "Ctrl+X"},
                    {"&Duplicate", "Ctrl+D"},
                    {"&Select all", "Ctrl+A"},
                    {"&Show/hide", "Ctrl+H"},
                    {"&Deselect", "Ctrl+F5"},
                    {"Edit &legends...", "Ctrl+F2"},
                    {"&Colors...", ""},
                    {"&Layout...", "Ctrl+Shift+F2"}, // Ctrl+F2 stays with the legends
                    {"&Properties...", "F3"}};
    // This must stop the test when it fails: the loop below indexes the actions by the table's
    // length and would read past the end of a shorter list.
    ASSERT_EQ(list.Actions().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].Caption);
        EXPECT_EQ(list.Actions()[i]->text(), QString::fromUtf8(expected[i].Caption));
        // The portable form spells shortcuts the same way on every platform and in every language,
        // so they can be compared with fixed strings.
        EXPECT_EQ(list.Actions()[i]->shortcut().toString(QKeySequence::PortableText),
                  QString::fromLatin1(expected[i].Shortcut));
    }
    EXPECT_EQ(ActionOf<TWActionLayout>(list)->statusTip(), QStringLiteral("Set layout of graph"));
}

TEST(GraphActions, GraphOfTheTargetsAndOfNoOtherTarget)
{
    // This window comes first because its construction creates the application, which the line
    // edit below needs.
    TLegendTestWindow<TWGListbox> t;
    QLineEdit edit;
    EXPECT_EQ(TWAction::GetGraph(t.GraphWin), t.Graph);
    EXPECT_EQ(TWAction::GetGraph(t.Legend), t.Graph);
    // The casts give both entries one type for the list. A null target has to end in the same
    // system error as a widget that has no graph.
    for (QWidget* other : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(nullptr)}) {
        try {
            TWAction::GetGraph(other);
            // Reached only when GetGraph returns normally; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const EKTSystem& e) {
            EXPECT_EQ(e.Code(), 272);
        }
    }
}

TEST(GraphActions, EnabledStatesOnEditsAndTheLegendList)
{
    TLegendTestWindow<TWGListbox> t;
    TCurveDataGraph* a = t.Curve(QStringLiteral("Main array"), 90);
    t.Update();
    t.Show();
    TWActionList list(&t.Window);
    list.CreateGraphActions();
    auto* del = ActionOf<TWActionDelete>(list);
    auto* copy = ActionOf<TWActionCopy>(list);
    auto* props = ActionOf<TWActionProperties>(list);
    QLineEdit edit(QStringLiteral("12.5"));
    QTextEdit rich;
    edit.show(), rich.show();
    const struct
    {
        const char* Name;
        QWidget* Target;
        bool ReadOnly;
        bool Delete;
    } cases[] = {{"read-only edit", &edit, true, false},
                 {"edit", &edit, false, true},
                 {"read-only rich editor", &rich, true, false},
                 {"rich editor", &rich, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both editors get the flag, but a case looks only at its own target. Delete must follow
        // the read-only state: for example, the line edit turns from disabled in the first case to
        // enabled in the second.
        edit.setReadOnly(c.ReadOnly), rich.setReadOnly(c.ReadOnly);
        ASSERT_TRUE(del->HandlesTarget(c.Target));
        del->UpdateTarget(c.Target);
        EXPECT_EQ(del->isEnabled(), c.Delete);
    }
    // Copy is tried on a writable edit whose text is present both times, so the selection alone
    // makes the difference between the two checks.
    edit.setReadOnly(false);
    edit.deselect();
    copy->UpdateTarget(&edit);
    EXPECT_FALSE(copy->isEnabled());
    edit.selectAll();
    copy->UpdateTarget(&edit);
    EXPECT_TRUE(copy->isEnabled());
    // on the legend list the curve selection decides
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "a curve selected" : "none selected");
        t.Legend->Set_CurveSelected(a, selected);
        // UpdateTarget has to be called again after the selection changes, since the enabled state
        // is read from the action and not from the list.
        for (TWAction* x : std::initializer_list<TWAction*>{del, copy, props}) {
            ASSERT_TRUE(x->HandlesTarget(t.Legend));
            x->UpdateTarget(t.Legend);
            EXPECT_EQ(x->isEnabled(), selected) << x->text().toStdString();
        }
    }
    EXPECT_FALSE(ActionOf<TWActionSwapAxis>(list)->HandlesTarget(t.GraphWin));
    EXPECT_FALSE(ActionOf<TWActionRange>(list)->HandlesTarget(&edit));
}

TEST(GraphActions, CopyFromAMarkerMenuCopiesOnlyMarkers)
{
    const struct
    {
        const char* Name;
        int Tag;
        int Markers, Annots;
    } cases[] = {{"marker menu", ActionTagMarkers, 1, 0},
                 {"annotation menu", ActionTagAnnots, 0, 1},
                 {"any other menu", 0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new window for each case keeps the markers and annotations of the previous case out of
        // the counts.
        TLegendTestWindow<TWGListbox> t;
        t.Curve(QStringLiteral("Main array"), 90);
        t.Update();
        // One marker and one annotation are both selected, so that whatever is missing after the
        // copy was left out because of the menu's tag.
        t.Graph->Add_Marker(mt_Line, {300, 0}, nullptr)->Set_Selected(true);
        t.Graph->AnnotList().AddNew(t.Graph, QStringLiteral("FOH"))->Set_Selected(true);
        TWActionList list(&t.Window);
        list.CreateGraphActions();
        FocusForActions(t.GraphWin);
        QMenu menu;
        // The command finds out which kind of menu it came from through this dynamic property; 0
        // restricts nothing, so both items are copied.
        menu.setProperty("Tag", c.Tag);
        EXPECT_TRUE(list.Execute(ActionOf<TWActionCopy>(list), &menu));
        // An empty graph shows what the clipboard holds: after the marker menu the paste must give
        // one marker and no annotation, after the annotation menu the reverse.
        TWGraph_Curves target;
        target.Paste_GraphItems(false, QPoint());
        EXPECT_EQ(target.MarkerList().Count(), c.Markers);
        EXPECT_EQ(target.AnnotList().Count(), c.Annots);
    }
}

TEST(GraphActions, PopupPointOfASubmenuIsThatOfItsPopupMenu)
{
    EnsureTestApp<QApplication>();
    QMenu top;
    auto* sub = new QMenu(&top);
    QPoint p;
    // Before any popup there is no point to report, and the function says so by its result.
    EXPECT_FALSE(MenuPopupPoint(sub, p));
    PopupMenuAt(&top, QPoint(300, 200));
    top.hide();
    // The submenu was never popped up itself, so the point comes from its parent menu, and it is
    // still known after that menu is hidden.
    ASSERT_TRUE(MenuPopupPoint(sub, p));
    EXPECT_EQ(p, QPoint(300, 200));
}

TEST(GraphActions, CurvesCopiedFromTheListArePastedIntoTheOtherWindow)
{
    TLegendTestWindow<TWGListbox> src;
    TLegendTestWindow<TWGTreeview> dst;
    SetPasteCurvesDialog([](TWGraph_Curves& g, int32_t n, int32_t& color, TOrdiLocTypes& ordi) {
        return ShowPasteCurvesForm(g, n, g.GetNextColorIndex(), color, ordi);
    });
    // The dialog hook outlives the test unless it is cleared. A destructor does this even when an
    // ASSERT leaves the test early.
    struct TResetDialog
    {
        ~TResetDialog() { SetPasteCurvesDialog({}); }
    } reset;
    TCurveDataGraph* a = src.Curve(QStringLiteral("Main L, 30 m"), 92);
    TCurveDataGraph* b = src.Curve(QStringLiteral("Main R, 30 m"), 88);
    src.Curve(QStringLiteral("Subwoofer, 30 m"), 80);
    // Two distinct colour indices, 2 and 5, so that the check after the paste can tell whether the
    // curves kept their colours and their order.
    a->Set_ColorIndex(2), b->Set_ColorIndex(5);
    src.Update();
    src.Window.move(0, 0);
    dst.Window.move(0, 420);
    src.Show();
    dst.Show();
    TWActionList srcActions(&src.Window), dstActions(&dst.Window);
    srcActions.CreateGraphActions();
    dstActions.CreateGraphActions();

    FocusForActions(src.Legend);
    EXPECT_FALSE(srcActions.Execute(ActionOf<TWActionCopy>(srcActions), nullptr)) << "nothing selected";
    src.Legend->Set_CurveSelected(a, true);
    src.Legend->Set_CurveSelected(b, true);
    ASSERT_TRUE(srcActions.Execute(ActionOf<TWActionCopy>(srcActions), nullptr));
    Screenshot(&src.Window, QStringLiteral("legend_list_copy"));

    FocusForActions(dst.GraphWin);
    // Set from inside the dialog callback and checked after Execute, to prove that the paste went
    // through the dialog.
    bool seen = false;
    AcceptPasteFormWhenOpen([&](TForm_PasteCurves& f) {
        seen = true;
        // A failure here leaves only this lambda; the helper still presses OK afterwards, so the
        // dialog does not stay open and block the test.
        ASSERT_EQ(f.ListBox_Color->count(), 1);
        EXPECT_EQ(f.ListBox_Color->item(0)->text(), QStringLiteral("   Pasting multiple curves..."));
    });
    ASSERT_TRUE(dstActions.Execute(ActionOf<TWActionPaste>(dstActions), nullptr));
    EXPECT_TRUE(seen);
    // The third source curve was not selected and must not appear here.
    EXPECT_EQ(dst.Legends(), QStringList({QStringLiteral("Main L, 30 m"), QStringLiteral("Main R, 30 m")}));
    std::vector<int32_t> colours;
    for (int i = 0; i < 2; ++i) {
        TCurveDataGraph* c = LegendCurveOf(dst.Legend->model()->index(i, 0));
        colours.push_back(c->Get_ColorIndex());
        EXPECT_TRUE(c->Get_IsCopy());
    }
    EXPECT_EQ(colours, std::vector<int32_t>({2, 5}));
    // Copying takes nothing away: the source list still has its three curves.
    EXPECT_EQ(src.Legend->NumLegends(false), 3);
    Screenshot(&dst.Window, QStringLiteral("legend_tree_paste"));
}

} // namespace
