// The "Annotation" editor and its "Curve legends" picker, opened through the
// graph's annotation command and driven as a user drives them: several
// annotations with differing settings ("Ambiguous" kept by Apply, same
// width), the stored size kept when another setting changes, a frame shape
// that lays the graph out again, the text page with its styles, curve links
// and symbols, and the curve-legend command offered only where curves have
// legends.

#include "XG_Annot_Ctrls.h"
#include "XG_Annot_Curves_Form.h"
#include "XG_Annot_Form.h"

#include "LegendTestWindows.h"
#include "XG_Annot_Item.h"
#include "XG_Graph_Contour.h"
#include "XG_Graph_Marker.h"
#include "WI_RichText_Form.h"
#include "WI_RichView_Utils.h"

#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QToolBar>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Passed to WhenModalShows as the function that finds the widget to drive.
QWidget* AnnotActiveModal() { return QApplication::activeModalWidget(); }

// Arms a driver for the next visible dialog of type F and returns at once, so it has to be called
// before the command that opens the dialog. Nothing here closes the dialog, so aDrive must end by
// pressing a button that does. Nor does anything here fail if the dialog never shows; a test that
// depends on this keeps a flag of its own.
template <class F>
void WhenAnnotFormShows(std::function<void(F&)> aDrive)
{
    WhenModalShows(
        [aDrive](QWidget* w) {
            auto* f = dynamic_cast<F*>(w);
            // Another modal widget, or the form before it is visible, is not accepted; false
            // leaves aDrive uncalled.
            if (f == nullptr || !f->isVisible()) return false;
            aDrive(*f);
            return true;
        },
        AnnotActiveModal);
}

void AnnotPress(QDialogButtonBox* aBox, QDialogButtonBox::StandardButton aButton) { aBox->button(aButton)->click(); }

/// A choice of a colour box as the user makes it.
void AnnotChooseColor(TAnnotColorBox* aBox, const QString& aName)
{
    // findText gives -1 for a name that is not in the list, and the ASSERT then stops before that
    // index is used.
    const int i = aBox->findText(aName);
    ASSERT_GE(i, 0) << aName.toStdString();
    aBox->setCurrentIndex(i);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
    // sent by hand for the code that listens to user choices.
    Q_EMIT aBox->activated(i);
}

void AnnotClickAction(QToolBar* aBar, QAction* aAction)
{
    // Clicking the button instead of triggering the action also proves that the action is on this
    // toolbar: widgetForAction gives null for one that is not.
    auto* b = qobject_cast<QToolButton*>(aBar->widgetForAction(aAction));
    ASSERT_NE(b, nullptr);
    b->click();
}

/// The tags of the curve links of a document, in order.
QStringList AnnotLinkTags(const QTextDocument& aDocument)
{
    // There is one entry per text fragment, and ordinary hyperlinks are skipped because their
    // address is not a curve link tag. A link whose text has several formats would be listed once
    // for each fragment.
    QStringList r;
    ForEachTextFragment(aDocument, [&](const QTextFragment& f) {
        int64_t id = -1;
        if (f.charFormat().isAnchor() && IsCurveLinkTag(f.charFormat().anchorHref(), id)) r << f.charFormat().anchorHref();
    });
    return r;
}

/// A curve graph with a legend list, three curves and the annotation editor installed.
struct TAnnotTestWindow : TLegendTestWindow<TWGListbox>
{
    TAnnotTestWindow()
    {
        Curve(QStringLiteral("Main left"), 96);
        Curve(QStringLiteral("Main right"), 92);
        Curve(QStringLiteral("Sub"), 88);
        Update();
        Show();
        InstallAnnotDialogs();
        // Hooked up last, so that layouts caused by adding the curves and showing the window are
        // not counted.
        Graph->FOnLayoutChanged = [this](void*) { ++LayoutChanges; };
    }
    // The editor hook is shared by all graphs and would otherwise stay installed for the tests
    // that follow.
    ~TAnnotTestWindow() { GraphMarkerDialogs().EditAnnots = {}; }

    /// A new annotation with its parameters changed by aSet.
    TGraphAnnot* Annot(const std::function<void(TAnnotParamClass&)>& aSet)
    {
        // The command returns nothing, so the new annotation is found by its selection, which the
        // command is relied on to set. If several are selected, the last one in list order is
        // taken.
        Graph->Execute_Annot_New(nullptr);
        TGraphAnnot* a = nullptr;
        for (int32_t i = 0; i < Graph->AnnotList().Count(); ++i)
            if (Graph->AnnotList().Get(i)->Get_Selected()) a = Graph->AnnotList().Get(i);
        // Starting from the annotation's current parameters lets aSet change a few of them while
        // the others keep their values.
        TAnnotParamClass P;
        a->Get_Param(P);
        aSet(P);
        a->Set_Param(P);
        return a;
    }
    /// Opens the editor for the selected annotations through the graph's command.
    void Edit(std::function<void(TForm_Annot&)> aDrive)
    {
        // The driver is armed first because the command opens the dialog, and the tests check the
        // results as soon as this method returns.
        WhenAnnotFormShows<TForm_Annot>(std::move(aDrive));
        Graph->Execute_Annots_Edit(nullptr);
    }
    // The editor works on the selected annotations. Those made earlier in a test stay in the
    // graph, so their selection has to be cleared before the wanted ones are set.
    void SelectOnly(std::initializer_list<TGraphAnnot*> aAnnots)
    {
        for (int32_t i = 0; i < Graph->AnnotList().Count(); ++i) Graph->AnnotList().Get(i)->Set_Selected(false);
        for (TGraphAnnot* a : aAnnots) a->Set_Selected(true);
    }

    // Counts the graph's layout notifications; a test may set it back to 0 to count from a certain
    // point.
    int LayoutChanges = 0;
};

} // namespace

TEST(AnnotationEditor, NoAnnotationIsASystemError)
{
    TAnnotTestWindow t;
    // The form is never shown; handing it an empty list of annotations must raise the system error
    // by itself.
    TForm_Annot form(t.Graph);
    EXPECT_EQ(SystemCode([&] { form.Set_Param({}); }), 287);
}

TEST(AnnotationEditor, SeveralAnnotationsShowAmbiguousAndApplyKeepsEachOwnValue)
{
    TAnnotTestWindow t;
    // The two annotations differ in frame colour, frame width and vertical alignment, and agree in
    // text size and in having an individual frame colour. The first group must show as undecided,
    // the second with its common value. Colours hold red in the lowest byte, so 0x0000FF is red
    // and 0xFF0000 is blue.
    TGraphAnnot* a = t.Annot([](TAnnotParamClass& P) {
        P.FFrameColorType = gab_Individual;
        P.FFrameColor = 0x0000FF; // red
        P.FFrameWidth = 1;
        P.FTextVAlign = gva_Top;
        P.FTextSize = 150;
    });
    // Both sizes differ in width and in height, so the test can tell that "same width" changes the
    // one and not the other.
    a->Set_RelSize({0.3, 0.25});
    TGraphAnnot* b = t.Annot([](TAnnotParamClass& P) {
        P.FFrameColorType = gab_Individual;
        P.FFrameColor = 0xFF0000; // blue
        P.FFrameWidth = 3;
        P.FTextVAlign = gva_Bottom;
        P.FTextSize = 150;
    });
    b->Set_RelSize({0.2, 0.3});
    t.SelectOnly({a, b});
    // Taken before the editor opens, to compare with the text after Apply.
    const QString textA = a->AnnotParam().FText;

    t.Edit([&](TForm_Annot& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Annotation"));
        EXPECT_FALSE(f.PageControl->isTabVisible(0)) << "no text page for several annotations";
        EXPECT_NE(f.PageControl->currentIndex(), 0);
        EXPECT_EQ(f.Label_MultiHint->text(), QStringLiteral("Click Apply to assign new settings"));
        EXPECT_FALSE(f.Group_Sizing->isHidden());
        EXPECT_EQ(f.ColorEdit_Frame->currentText(), QStringLiteral("Ambiguous"));
        EXPECT_TRUE(f.ColorEdit_Frame->isEnabled()) << "both frames have their own colour";
        EXPECT_EQ(f.Radio_FrameColor->ItemIndex(), int32_t(gab_Individual));
        // Differing alignments add a fourth, checked entry at index 3 after the three real ones.
        // The horizontal alignment, which is equal in both, keeps its three.
        ASSERT_EQ(f.Radio_VAlign->Count(), 4);
        EXPECT_EQ(f.Radio_VAlign->ItemIndex(), 3);
        EXPECT_EQ(f.Radio_VAlign->Button(3)->text(), QStringLiteral("Ambiguous"));
        EXPECT_EQ(f.Radio_HAlign->Count(), 3) << "equal alignments stay determinate";
        // -1 lies below any real width and stands for "differs". Once a common width is applied
        // the minimum goes back to 0, as checked further down.
        EXPECT_EQ(f.Spinner_LineWidth->value(), -1);
        EXPECT_EQ(f.Combo_FontMag->currentText(), QStringLiteral("150"));

        // a transparent background for both, the same width, nothing else touched
        f.PageControl->setCurrentIndex(2);
        f.Radio_BkGroundColor->Button(int32_t(gab_Transparent))->click();
        f.Check_SameWidth->click();
        Screenshot(&f, QStringLiteral("annotation_several_box"));
        // With several annotations the OK button works as Apply. The dialog stays open, and the
        // checks that follow read the annotations while it is still showing.
        AnnotPress(f.DialogButtons, QDialogButtonBox::Ok);
        EXPECT_TRUE(f.isVisible()) << "Apply keeps the dialog open";
        EXPECT_EQ(a->AnnotParam().FFrameColor, 0x0000FFu);
        EXPECT_EQ(b->AnnotParam().FFrameColor, 0xFF0000u);
        EXPECT_EQ(a->AnnotParam().FTextVAlign, gva_Top);
        EXPECT_EQ(b->AnnotParam().FTextVAlign, gva_Bottom);
        // The width field was left at -1, so Apply has to skip it; writing one value to both would
        // lose the 1 or the 3.
        EXPECT_EQ(a->AnnotParam().FFrameWidth, 1);
        EXPECT_EQ(b->AnnotParam().FFrameWidth, 3);
        EXPECT_EQ(a->AnnotParam().FBkGroundType, gab_Transparent);
        EXPECT_EQ(b->AnnotParam().FBkGroundType, gab_Transparent);
        EXPECT_EQ(a->AnnotParam().FTextSize, 150);
        // The widths were 0.3 and 0.2; both are 0.2 now, while the heights of 0.25 and 0.3 are not
        // meant to change.
        EXPECT_DOUBLE_EQ(a->Get_RelSize().W, 0.2);
        EXPECT_DOUBLE_EQ(b->Get_RelSize().W, 0.2);
        EXPECT_DOUBLE_EQ(a->Get_RelSize().H, 0.25) << "the height is left alone";
        EXPECT_EQ(a->AnnotParam().FText, textA) << "the text of each annotation stays";
        EXPECT_EQ(f.ColorEdit_Frame->currentText(), QStringLiteral("Ambiguous")) << "still undecided";
        EXPECT_EQ(f.Radio_BkGroundColor->Count(), 3);

        // a real colour and width now: both take them and the ambiguous entries go
        AnnotChooseColor(f.ColorEdit_Frame, QStringLiteral("Green"));
        // Setting a real value replaces the undecided -1, so this time Apply writes the width to
        // both annotations.
        f.Spinner_LineWidth->setValue(2);
        f.Radio_VAlign->Button(int32_t(gva_Center))->click();
        AnnotPress(f.DialogButtons, QDialogButtonBox::Ok);
        EXPECT_EQ(a->AnnotParam().FFrameColor, 0x008000u);
        EXPECT_EQ(b->AnnotParam().FFrameColor, 0x008000u);
        EXPECT_EQ(b->AnnotParam().FFrameWidth, 2);
        EXPECT_EQ(b->AnnotParam().FTextVAlign, gva_Center);
        // -1 from findText means that the entry is gone, since both frames now have the same
        // colour.
        EXPECT_EQ(f.ColorEdit_Frame->findText(QStringLiteral("Ambiguous")), -1);
        EXPECT_EQ(f.Radio_VAlign->Count(), 3);
        EXPECT_EQ(f.Spinner_LineWidth->minimum(), 0);
        // Apply left the dialog open, so it has to be closed here for the edit command to return.
        AnnotPress(f.DialogButtons, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(a->AnnotParam().FFrameColor, 0x008000u) << "Close undoes nothing";
    EXPECT_EQ(t.LayoutChanges, 0) << "no frame shape changed: repainted only";
}

TEST(AnnotationEditor, TheStoredSizeIsShownAndKeptUnlessTheUserChangesIt)
{
    TAnnotTestWindow t;
    struct Case
    {
        const char* Name;
        int32_t Stored;
        const char* Typed; ///< nullptr: only the background changes
        int32_t Expected;
    };
    // 5, 130 and 600 are not entries of the size list, yet they must be shown and survive a change
    // of another setting. Typed text is applied when it is a number, as 250 replaces 100; "abc" on
    // a stored 130 ends as 100.
    const Case cases[] = {
        {"below the list", 5, nullptr, 5},     {"between entries", 130, nullptr, 130},
        {"above the list", 600, nullptr, 600}, {"an entry", 120, nullptr, 120},
        {"typed", 100, "250", 250},            {"typed, no number", 130, "abc", 100},
    };
    for (const Case& c : cases) {
        TGraphAnnot* a = t.Annot([&](TAnnotParamClass& P) {
            P.FTextSize = c.Stored;
            P.FBkGroundType = gab_AsGraph;
        });
        // The annotations of earlier cases are still in the graph; with more than one selected the
        // editor would show its form for several.
        t.SelectOnly({a});
        t.Edit([&](TForm_Annot& f) {
            EXPECT_EQ(f.Combo_FontMag->currentText(), QString::number(c.Stored)) << c.Name;
            EXPECT_TRUE(f.Label_MultiHint->text().isEmpty());
            EXPECT_TRUE(f.Group_Sizing->isHidden());
            f.PageControl->setCurrentIndex(1);
            if (c.Stored == 5) Screenshot(&f, QStringLiteral("annotation_single_format"));
            // The two ways of applying differ: typed text is set and then confirmed with OK, while
            // the click on a background choice changes a single annotation at once, with no button
            // pressed.
            if (c.Typed) {
                f.Combo_FontMag->lineEdit()->setText(QString::fromLatin1(c.Typed));
                AnnotPress(f.DialogButtons, QDialogButtonBox::Ok);
            } else {
                f.PageControl->setCurrentIndex(2);
                f.Radio_BkGroundColor->Button(int32_t(gab_Transparent))->click();
                EXPECT_EQ(a->AnnotParam().FBkGroundType, gab_Transparent) << c.Name << ": applied at once";
            }
            // The field has to agree with what was stored. After "abc" it shows 100 and not the
            // typed text.
            EXPECT_EQ(f.Combo_FontMag->currentText(), QString::number(c.Expected)) << c.Name;
            AnnotPress(f.DialogButtons, QDialogButtonBox::Cancel);
        });
        // Checked again after the dialog has closed, so that closing it must not change the size
        // either.
        EXPECT_EQ(a->AnnotParam().FTextSize, c.Expected) << c.Name;
    }
}

TEST(AnnotationEditor, OneAnnotationAppliesAtOnceAndAShapeLaysTheGraphOut)
{
    TAnnotTestWindow t;
    struct Case
    {
        const char* Name;
        std::function<void(TForm_Annot&)> Change;
        std::function<bool(const TAnnotParamClass&)> Applied;
        // The number of layouts the change may cause: 1 for the frame shape, and 0 for colours,
        // which need only a repaint.
        int LayoutChanges;
    };
    const Case cases[] = {
        {"frame shape", [](TForm_Annot& f) { f.Radio_FrameStyle->Button(int32_t(rst_Rounded))->click(); },
         [](const TAnnotParamClass& P) { return P.FFrameStyleType == rst_Rounded; }, 1},
        {"background", [](TForm_Annot& f) { f.Radio_BkGroundColor->Button(int32_t(gab_Individual))->click(); },
         [](const TAnnotParamClass& P) { return P.FBkGroundType == gab_Individual; }, 0},
        {"frame transparent", [](TForm_Annot& f) { f.Radio_FrameColor->Button(int32_t(gab_Transparent))->click(); },
         [](const TAnnotParamClass& P) { return P.FFrameColorType == gab_Transparent; }, 0},
    };
    for (const Case& c : cases) {
        TGraphAnnot* a = t.Annot([](TAnnotParamClass&) {});
        t.SelectOnly({a});
        // Creating and selecting the annotation may lay the graph out as well; from here on only
        // what the editor does is counted.
        t.LayoutChanges = 0;
        t.Edit([&](TForm_Annot& f) {
            f.PageControl->setCurrentIndex(2);
            c.Change(f);
            // Read while the dialog is open and before any button is pressed, which shows that a
            // single annotation takes the change at once.
            EXPECT_TRUE(c.Applied(a->AnnotParam())) << c.Name;
            EXPECT_EQ(t.LayoutChanges, c.LayoutChanges) << c.Name;
            // A transparent frame is not drawn, so its line width and shape must not be offered.
            if (c.LayoutChanges == 0 && a->AnnotParam().FFrameColorType == gab_Transparent) {
                EXPECT_FALSE(f.Spinner_LineWidth->isEnabled());
                EXPECT_FALSE(f.Radio_FrameStyle->isEnabled());
            }
            if (a->AnnotParam().FBkGroundType == gab_Individual) {
                EXPECT_TRUE(f.ColorEdit_BkGround->isEnabled());
                AnnotChooseColor(f.ColorEdit_BkGround, QStringLiteral("Yellow"));
                // Yellow is red plus green, the two lower bytes: 0x00FFFF.
                EXPECT_EQ(a->AnnotParam().FBkColor, 0x00FFFFu);
                Screenshot(&f, QStringLiteral("annotation_single_box"));
            }
            AnnotPress(f.DialogButtons, QDialogButtonBox::Cancel);
        });
    }
}

TEST(AnnotationEditor, TextPageStylesCurveLinksAndSymbols)
{
    TAnnotTestWindow t;
    TGraphAnnot* a = t.Annot([](TAnnotParamClass& P) {
        P.FBkGroundType = gab_Individual;
        P.FBkColor = 0xE0FFFF; // light yellow
    });
    t.SelectOnly({a});
    std::vector<TCurveDataBase*> curves;
    t.Graph->Get_AllCurves(curves, false);
    // The picker steps below use the curves at index 1 and 2, so the test must not go on with
    // fewer.
    ASSERT_EQ(curves.size(), 3u);

    t.Edit([&](TForm_Annot& f) {
        f.PageControl->setCurrentIndex(0);
        QTextEdit* ed = f.FRichViewEdit;
        // The first annotation of this window starts with the text "1". It is deleted below so
        // that the final text begins with what is typed here.
        EXPECT_EQ(ed->toPlainText(), QStringLiteral("1"));
        EXPECT_EQ(f.Action_RV_InsertCurve->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        EXPECT_TRUE(f.Action_RV_InsertCurve->isEnabled());

        // nothing selected: no cut, copy or delete
        ed->moveCursor(QTextCursor::End);
        EXPECT_FALSE(f.Action_Edit_Cut->isEnabled());
        EXPECT_FALSE(f.Action_Edit_Delete->isEnabled());
        ed->selectAll();
        EXPECT_TRUE(f.Action_Edit_Cut->isEnabled());
        EXPECT_TRUE(f.Action_Edit_Delete->isEnabled());
        f.Action_Edit_Delete->trigger();
        EXPECT_TRUE(ed->toPlainText().isEmpty());

        // bold text, then plain again
        AnnotClickAction(f.ToolBar_Text, f.Action_RV_Bold);
        // insertPlainText uses the format at the cursor, so the button clicked just before decides
        // whether this text is bold.
        ed->insertPlainText(QStringLiteral("SPL "));
        AnnotClickAction(f.ToolBar_Text, f.Action_RV_Bold);
        EXPECT_FALSE(f.Action_RV_Bold->isChecked());
        ed->insertPlainText(QStringLiteral("at 20 m "));

        // a symbol from the drop-down: the Greek small delta the font draws for "d"
        const QChar delta(0x03B4);
        // Armed before the selector is clicked. The drop-down is a popup and not a modal dialog,
        // so it is looked up with activePopupWidget.
        WhenModalShows(
            [&](QWidget* w) {
                auto* menu = qobject_cast<QMenu*>(w);
                if (!menu || !menu->isVisible()) return false;
                QTableWidget* grid = f.CharacterSelector->Grid();
                const QList<QTableWidgetItem*> hit = grid->findItems(QString(delta), Qt::MatchExactly);
                // Without a hit there is nothing to click, so the menu is closed by hand to keep
                // it from staying open.
                if (hit.isEmpty()) {
                    ADD_FAILURE() << "no delta in the symbol grid";
                    menu->close();
                    return true;
                }
                Screenshot(menu, QStringLiteral("annotation_symbols"));
                // visualItemRect gives viewport coordinates, and LegendClick sends its events to
                // the viewport of an item view, so the point fits without conversion.
                const QPoint at = grid->visualItemRect(hit.first()).center();
                LegendClick(grid, at);
                return true;
            },
            [] { return QApplication::activePopupWidget(); });
        f.CharacterSelector->click();
        EXPECT_TRUE(ed->toPlainText().endsWith(delta)) << ed->toPlainText().toStdString();

        // two curve links with their legend texts from the picker
        WhenAnnotFormShows<TForm_AnnotCurves>([&](TForm_AnnotCurves& p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Curve legends"));
            ASSERT_EQ(p.ListBox_Curves->count(), 3);
            EXPECT_TRUE(p.ListBox_Curves->item(0)->isSelected()) << "the first curve is proposed";
            EXPECT_FALSE(p.CheckBox_Text->isChecked());
            // The proposed first curve has to be deselected, or a third link would be inserted.
            p.ListBox_Curves->clearSelection();
            p.ListBox_Curves->item(1)->setSelected(true);
            p.ListBox_Curves->item(2)->setSelected(true);
            p.CheckBox_HaveSymbols->click();
            EXPECT_TRUE(t.Graph->HaveSymbols()) << "the symbols switch goes to the graph at once";
            // Switched on so that the legend texts are inserted with the links; the checks for
            // "Main right" and "Sub" depend on it.
            p.CheckBox_Text->click();
            Screenshot(&p, QStringLiteral("annotation_curve_legends"));
            AnnotPress(p.DialogButtons, QDialogButtonBox::Ok);
        });
        // The picker is driven and closed within this click, so the document can be read on the
        // next line.
        AnnotClickAction(f.ToolBar_Text, f.Action_RV_InsertCurve);
        const QStringList tags = AnnotLinkTags(*ed->document());
        // The links must come in the order of the list, and their tags are built from the curve
        // IDs, not from the legend texts.
        EXPECT_EQ(tags, (QStringList{CurveLinkTag(curves[1]->Get_ID()), CurveLinkTag(curves[2]->Get_ID())}));
        EXPECT_TRUE(ed->toPlainText().contains(QStringLiteral("Main right")));
        EXPECT_TRUE(ed->toPlainText().contains(QStringLiteral("Sub")));
        Screenshot(&f, QStringLiteral("annotation_text"));

        AnnotPress(f.DialogButtons, QDialogButtonBox::Ok);
        AnnotPress(f.DialogButtons, QDialogButtonBox::Cancel);
    });

    const TAnnotParamClass& P = a->AnnotParam();
    // The bold "SPL " and the plain "at 20 m " follow each other; the symbol and the links come
    // after them, so only the start is compared.
    EXPECT_TRUE(P.FText.startsWith(QStringLiteral("SPL at 20 m "))) << P.FText.toStdString();
    EXPECT_EQ(AnnotLinkTags(a->Document()).size(), 2);
    // Text of different format lies in separate fragments, so "SPL" and "20 m" are found in
    // different ones. Both flags start as false, so a text that is missing fails the test as well.
    bool boldSeen = false, plainSeen = false;
    ForEachTextFragment(a->Document(), [&](const QTextFragment& fr) {
        if (fr.text().contains(QStringLiteral("SPL"))) boldSeen = fr.charFormat().fontWeight() >= QFont::Bold;
        if (fr.text().contains(QStringLiteral("20 m"))) plainSeen = fr.charFormat().fontWeight() < QFont::Bold;
    });
    EXPECT_TRUE(boldSeen);
    EXPECT_TRUE(plainSeen);
    EXPECT_FALSE(P.FTextRVFStream.isEmpty()) << "the rich text is stored";
}

TEST(AnnotationEditor, CurveLegendCommandOnlyWhereCurvesShowLegends)
{
    // These graphs are built without the window helper of the other tests, so the application, the
    // graph utilities and the dialogs are set up by hand.
    EnsureTestApp<QApplication>();
    InitializeGraphUtils();
    InstallAnnotDialogs();
    struct Case
    {
        const char* Name;
        std::function<std::unique_ptr<TWGraph_Base>()> Make;
        bool WithLegendList;
        bool Enabled;
    };
    const Case cases[] = {
        {"contour graph", [] { return std::unique_ptr<TWGraph_Base>(std::make_unique<TWGraph_Contour>()); }, false, false},
        {"curve graph without legend list",
         [] { return std::unique_ptr<TWGraph_Base>(std::make_unique<TWGraph_Curves>()); }, false, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TWGraph_Base> owner = c.Make();
        // Taken before the ownership moves to the window. The pointer stays valid because the
        // window keeps the graph alive until the end of this pass.
        auto* g = dynamic_cast<TWGraph_Marker*>(owner.get());
        ASSERT_NE(g, nullptr);
        TWGraph_BaseWidget window(std::move(owner));
        window.resize(520, 360);
        window.show();
        g->Execute_Annot_New(nullptr);
        // The driver would simply never run if no editor opened, and its checks would be skipped
        // without a failure; this flag catches that.
        bool shown = false;
        WhenAnnotFormShows<TForm_Annot>([&](TForm_Annot& f) {
            shown = true;
            EXPECT_EQ(f.Action_RV_InsertCurve->isEnabled(), c.Enabled) << c.Name;
            // Select all serves as the counterpart: it must stay enabled, so a disabled curve
            // command does not come from a text page that is disabled as a whole.
            EXPECT_TRUE(f.Action_Edit_SelectAll->isEnabled()) << c.Name;
            AnnotPress(f.DialogButtons, QDialogButtonBox::Cancel);
        });
        g->Execute_Annots_Edit(nullptr);
        EXPECT_TRUE(shown) << c.Name;
    }
    // No window helper clears the shared editor hook in this test, so it is done here.
    GraphMarkerDialogs().EditAnnots = {};
}

TEST(AnnotationEditor, SymbolPickerOffersTheSymbolFontAsUnicode)
{
    struct Case
    {
        const char* Name;
        char16_t Code;
        char16_t Unicode;
    };
    // Codes of the symbol font and the characters they stand for: the letter D gives capital Delta
    // and w gives small omega, while digits stay as they are. 0 means that there is no character,
    // which is the answer for the empty code 0xF0 and for 31 and 255, just outside the table.
    const Case cases[] = {
        {"digit", u'5', u'5'},        {"capital Delta", u'D', 0x0394}, {"small omega", u'w', 0x03C9},
        {"micro", u'm', 0x03BC},      {"plus-minus", 0xB1, 0x00B1},    {"less or equal", 0xA3, 0x2264},
        {"infinity", 0xA5, 0x221E},   {"degree", 0xB0, 0x00B0},        {"arrow right", 0xAE, 0x2192},
        {"empty code", 0xF0, 0x0000}, {"below the table", 31, 0x0000}, {"above the table", 255, 0x0000},
    };
    for (const Case& c : cases) EXPECT_EQ(SymbolFontCharToUnicode(c.Code).unicode(), c.Unicode) << c.Name;
    // The picker's characters come as one string, so the checks below can look for single
    // characters and count repeated ones.
    const QString offered = SymbolPickerCharacters();
    EXPECT_TRUE(offered.contains(QChar(0x03B1)));
    EXPECT_FALSE(offered.contains(QChar(0))) << "empty codes are left out";
    EXPECT_EQ(offered.count(QChar(0x00AE)), 1) << "the two registered signs of the font are offered once";
    // The integral sign is a character in its own right and must stay, although pieces that only
    // build up tall brackets are left out.
    EXPECT_TRUE(offered.contains(QChar(0x222B))) << "the integral sign";
    EXPECT_FALSE(offered.contains(QChar(0x239B))) << "a piece of a tall parenthesis";
}
