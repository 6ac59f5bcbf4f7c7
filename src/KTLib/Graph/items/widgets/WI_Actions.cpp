/*
 * Carries out the menu and shortcut commands for graphs, curve legend lists and text editors on
 * whichever of these widgets holds the focus. A triggered action is not run at once: the list
 * queues the call, so that an attached menu can first record itself as the component whose tag
 * narrows a command to markers or annotations. The queued call looks up the target again, asks the
 * action whether it handles it, refreshes its enabled state and then executes it. The execute
 * methods rely on that order and mostly use the target without testing it. Opening an attached
 * menu runs the same checks just to enable or grey its entries.
 */
#include "WI_Actions.h"

#include "WI_CtrlsWidgets.h"
#include "WI_ResStr.h"
#include "XG_Curves_Legends.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Contour.h"
#include "XG_Graph_Curves.h"
#include "XG_Graph_Marker.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "W_Utils.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The key under which PopupMenuAt leaves the global point on a menu and MenuPopupPoint finds it
// again.
const char* const PopupPointProperty = "PopupPoint";

// Nil for a nil widget, for a widget of another kind and for a graph widget without a graph. The
// cast helpers below build on this, so they can be called with a nil target.
TWGraph_Base* GraphOfWindow(QWidget* T)
{
    auto* w = dynamic_cast<TWGraph_BaseWidget*>(T);
    return w ? w->Get_Graph() : nullptr;
}
TWGraph_Marker* MarkerGraphOf(QWidget* T) { return dynamic_cast<TWGraph_Marker*>(GraphOfWindow(T)); }
TWGraph_Curves* CurveGraphOf(QWidget* T) { return dynamic_cast<TWGraph_Curves*>(GraphOfWindow(T)); }
TWGraph_Contour* ContourGraphOf(QWidget* T) { return dynamic_cast<TWGraph_Contour*>(GraphOfWindow(T)); }
TWGListbox* LegendListOf(QWidget* T) { return dynamic_cast<TWGListbox*>(T); }
/// The curve graph of a legend list (nil for other targets or an unlinked list).
TWGraph_Curves* LegendGraphOf(QWidget* T)
{
    TWGListbox* l = LegendListOf(T);
    return l ? l->Get_Graph() : nullptr;
}
bool IsGraphTarget(QWidget* T) { return GraphOfWindow(T) != nullptr; }
// True even for a list that is not linked to a graph. Target() therefore stops at such a list, and
// the actions then refuse it because LegendGraphOf gives nil.
bool IsLegendTarget(QWidget* T) { return LegendListOf(T) != nullptr; }
/// Single-line and multi-line edits (TKTEdit is a line edit).
bool IsEditTarget(QWidget* T) { return qobject_cast<QLineEdit*>(T) || qobject_cast<QPlainTextEdit*>(T); }
// QTextEdit and QPlainTextEdit are unrelated below their common scroll area base, so no widget is
// both an edit target and a rich editor.
QTextEdit* RichEditOf(QWidget* T) { return qobject_cast<QTextEdit*>(T); }

/// The rich editor that hosts a graph (nil for none).
QTextEdit* HostingRichEdit(TWGraph_Base* g)
{
    if (!g) return nullptr;
    // The static_cast checks nothing, so the stored pointer has to be that of a QObject; the
    // qobject_cast then tests the kind and passes nil on.
    return qobject_cast<QTextEdit*>(static_cast<QObject*>(g->Get_PointerToHostingRichView()));
}

bool EditHasSelection(QWidget* T)
{
    if (auto* e = qobject_cast<QLineEdit*>(T)) return e->selectedText().size() > 0;
    if (auto* m = qobject_cast<QPlainTextEdit*>(T)) return m->textCursor().hasSelection();
    return false;
}
bool EditReadOnly(QWidget* T)
{
    if (auto* e = qobject_cast<QLineEdit*>(T)) return e->isReadOnly();
    if (auto* m = qobject_cast<QPlainTextEdit*>(T)) return m->isReadOnly();
    return false;
}
// Calls the member that fits the kind of edit and does nothing for any other widget. Both members
// must be non-const and without arguments.
void EditCommand(QWidget* T, void (QLineEdit::*aLine)(), void (QPlainTextEdit::*aMemo)())
{
    if (auto* e = qobject_cast<QLineEdit*>(T)) (e->*aLine)();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(T)) (m->*aMemo)();
}
void PlainDeselect(QPlainTextEdit* m)
{
    // textCursor() hands out a copy, so the cleared selection shows only after the cursor is set
    // back. The caret stays where it was.
    QTextCursor c = m->textCursor();
    c.clearSelection();
    m->setTextCursor(c);
}
void RichDeselect(QTextEdit* r)
{
    QTextCursor c = r->textCursor();
    c.clearSelection();
    r->setTextCursor(c);
}
bool ClipboardHasText()
{
    // The clipboard may have no data object at all, hence the nil test before asking for text.
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    return d && d->hasText();
}

/// One of the three members of a command family of the marker graph.
void ByTag(int aTag, TWGraph_Marker& g, void (TWGraph_Marker::*aMarkers)(), void (TWGraph_Marker::*aAnnots)(),
           void (TWGraph_Marker::*aItems)())
{
    // Any tag but the two named ones means both kinds together, so a component without a tag of
    // its own acts on markers and annotations alike.
    if (aTag == ActionTagMarkers) (g.*aMarkers)();
    else if (aTag == ActionTagAnnots) (g.*aAnnots)();
    else (g.*aItems)();
}

} // namespace

// ================================================================ popup point

void PopupMenuAt(QMenu* aMenu, QPoint aGlobalPos)
{
    if (!aMenu) return;
    // Set before popup(), so handlers of aboutToShow can already read the point. It stays on the
    // menu after closing, until the next popup overwrites it.
    aMenu->setProperty(PopupPointProperty, aGlobalPos);
    aMenu->popup(aGlobalPos);
}

// False, with aPoint untouched, when the object is not a menu or its topmost menu was not opened
// by PopupMenuAt.
bool MenuPopupPoint(const QObject* aMenu, QPoint& aPoint)
{
    // a submenu's point is that of the popup menu above it
    const QObject* top = nullptr;
    // Climbs while the parents are menus. For an entry in submenu B of menu A, whose parent is a
    // plain widget, the loop visits B and A and stops, leaving A as top.
    for (const QObject* o = aMenu; o && qobject_cast<const QMenu*>(o); o = o->parent()) top = o;
    if (!top) return false;
    const QVariant v = top->property(PopupPointProperty);
    if (!v.isValid()) return false;
    aPoint = v.toPoint();
    return true;
}

// ================================================================ the base

TWAction::TWAction(QObject* aOwner) : QAction(aOwner) {}

// The least that every target must meet. Most overrides call it first, which also rejects the nil
// target that arises when nothing suitable has the focus.
bool TWAction::HandlesTarget(QWidget* Target) { return Target != nullptr; }

// The default for actions that need no selection: a visible target is enough. Overrides replace
// this test and do not look at visibility.
void TWAction::UpdateTarget(QWidget* Target) { setEnabled(Target && Target->isVisible()); }

// The tag of the menu an action was chosen from; 0 without a component, as for a shortcut, or when
// the component has no such property. Meaningful only while Execute runs the action, since the
// component is set just for that time.
int TWAction::ComponentTag() const
{
    if (!FActionComponent) return 0;
    const QVariant v = FActionComponent->property("Tag");
    return v.isValid() ? v.toInt() : 0;
}

// Gives the graph itself or the one linked to a legend list, so an action can treat both targets
// alike. It never returns nil: a target with neither raises an exception, so callers have to check
// HandlesTarget first.
TWGraph_Base* TWAction::GetGraph(QWidget* Target)
{
    if (TWGraph_Base* g = GraphOfWindow(Target)) return g;
    if (IsLegendTarget(Target))
        if (TWGraph_Curves* g = LegendGraphOf(Target)) return g;
    throw EKTSystem(272);
}

bool TWAction::IsReadOnlyTarget(QWidget* Target)
{
    // A graph has no read-only state of its own here: it takes that of the rich editor hosting it,
    // and one outside an editor counts as writable. Legend lists fall through to false.
    if (TWGraph_Base* g = GraphOfWindow(Target)) {
        QTextEdit* host = HostingRichEdit(g);
        return host && host->isReadOnly();
    }
    if (IsEditTarget(Target)) return EditReadOnly(Target);
    if (QTextEdit* r = RichEditOf(Target)) return r->isReadOnly();
    return false;
}

// A graph embedded in a rich editor also counts as selected when the editor's text cursor has a
// selection, even if none of its own items is selected.
bool TWAction::HasGraphSelection(QWidget* Target)
{
    TWGraph_Marker* g = MarkerGraphOf(Target);
    if (!g) return false;
    if (g->HasSelectedItems()) return true;
    QTextEdit* host = HostingRichEdit(g);
    return host && host->textCursor().hasSelection();
}

bool TWAction::HasSelection(QWidget* Target)
{
    if (HasGraphSelection(Target)) return true;
    // The count can be compared with zero only for a linked list; an unlinked one falls through to
    // false.
    if (TWGraph_Curves* g = LegendGraphOf(Target)) return g->NumSelectedCurves() > 0;
    if (IsEditTarget(Target)) return EditHasSelection(Target);
    if (QTextEdit* r = RichEditOf(Target)) return r->textCursor().hasSelection();
    return false;
}

// ================================================================ the actions

TWActionRange::TWActionRange(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionRange));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
}
bool TWActionRange::HandlesTarget(QWidget* T)
{
    return TWAction::HandlesTarget(T) && (IsGraphTarget(T) || LegendGraphOf(T));
}
// Through GetGraph the command reaches the same graph from its window and from its legend list.
void TWActionRange::ExecuteTarget(QWidget* T) { GetGraph(T)->Execute_Range(gar_DontCare); }

TWActionNewAnnot::TWActionNewAnnot(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionNewAnnot));
    setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
}
bool TWActionNewAnnot::HandlesTarget(QWidget* T) { return TWAction::HandlesTarget(T) && MarkerGraphOf(T); }
// The graph is used without a nil test: Execute comes here only after HandlesTarget has found a
// marker graph. The other marker actions rely on the same order.
void TWActionNewAnnot::ExecuteTarget(QWidget* T) { MarkerGraphOf(T)->Execute_Annot_New(nullptr); }

TWActionNewMarker::TWActionNewMarker(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionNewMarker));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
}
bool TWActionNewMarker::HandlesTarget(QWidget* T) { return TWAction::HandlesTarget(T) && MarkerGraphOf(T); }
void TWActionNewMarker::ExecuteTarget(QWidget* T) { MarkerGraphOf(T)->Execute_Marker_New(); }

TWActionEditMarker::TWActionEditMarker(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionEditMarker));
}
bool TWActionEditMarker::HandlesTarget(QWidget* T) { return TWAction::HandlesTarget(T) && MarkerGraphOf(T); }
void TWActionEditMarker::UpdateTarget(QWidget* T)
{
    TWGraph_Marker* g = MarkerGraphOf(T);
    // Exactly one marker or at least one annotation. Two markers alone leave the action disabled;
    // two markers and one annotation enable it, and the annotation is edited.
    setEnabled(g && (g->NumSelectedMarkers() == 1 || g->NumSelectedAnnots() > 0));
}
void TWActionEditMarker::ExecuteTarget(QWidget* T)
{
    TWGraph_Marker* g = MarkerGraphOf(T);
    // A single selected marker takes precedence: with one marker and three annotations selected,
    // the marker dialog is asked for.
    if (g->NumSelectedMarkers() == 1) g->Execute_Marker_Edit(nullptr);
    else if (g->NumSelectedAnnots() > 0) g->Execute_Annots_Edit(nullptr);
}

TWActionProcWin::TWActionProcWin(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionProcWin));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
}
bool TWActionProcWin::HandlesTarget(QWidget* T)
{
    TWGraph_Marker* g = MarkerGraphOf(T);
    // The window switch is tested here and not in UpdateTarget, so a graph with its processing
    // window switched off is no target at all and the entry is greyed.
    return TWAction::HandlesTarget(T) && g && g->Get_ProcWinEnabled();
}
void TWActionProcWin::ExecuteTarget(QWidget* T) { MarkerGraphOf(T)->Execute_ProcWin(); }

TWActionSwapAxis::TWActionSwapAxis(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionSwapAxis));
}
// Works from the legend list only; with the focus on the graph itself the action is disabled.
bool TWActionSwapAxis::HandlesTarget(QWidget* T) { return TWAction::HandlesTarget(T) && LegendGraphOf(T); }
void TWActionSwapAxis::UpdateTarget(QWidget* T)
{
    TWGraph_Curves* g = LegendGraphOf(T);
    setEnabled(g && g->CanCurvesSwapAxis());
}
void TWActionSwapAxis::ExecuteTarget(QWidget* T) { LegendGraphOf(T)->Execute_CurvesSwapAxis(); }

TWActionScale::TWActionScale(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionScale));
    setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
}
bool TWActionScale::HandlesTarget(QWidget* T)
{
    // A contour graph is scaled from its own window, a curve graph only from its legend list,
    // where the selection tells which curves are meant.
    return (TWAction::HandlesTarget(T) && LegendGraphOf(T)) || ContourGraphOf(T);
}
// A contour graph needs no selection, while a legend list needs at least one selected curve.
void TWActionScale::UpdateTarget(QWidget* T) { setEnabled(ContourGraphOf(T) || HasSelection(T)); }
void TWActionScale::ExecuteTarget(QWidget* T)
{
    if (TWGraph_Contour* c = ContourGraphOf(T)) c->Execute_CurvesScaling();
    else LegendGraphOf(T)->Execute_CurvesScaling();
}

TWActionDelete::TWActionDelete(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionDelete));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
}
bool TWActionDelete::HandlesTarget(QWidget* T)
{
    return TWAction::HandlesTarget(T) && (IsGraphTarget(T) || LegendGraphOf(T) || IsEditTarget(T) || RichEditOf(T));
}
void TWActionDelete::UpdateTarget(QWidget* T)
{
    // Editors are enabled even without a selection, in which case executing changes nothing;
    // graphs and legend lists need one. A read-only target, or a graph in a read-only editor,
    // disables the action.
    setEnabled(!IsReadOnlyTarget(T) && (IsEditTarget(T) || RichEditOf(T) || HasSelection(T)));
}
void TWActionDelete::ExecuteTarget(QWidget* T)
{
    if (TWGraph_Marker* g = MarkerGraphOf(T)) {
        // The graph's own items go first. Only when none is selected is the selected text of the
        // hosting editor removed, in the same order as HasGraphSelection looks.
        if (g->HasSelectedItems())
            ByTag(ComponentTag(), *g, &TWGraph_Marker::Execute_Markers_Delete, &TWGraph_Marker::Execute_Annots_Delete,
                  &TWGraph_Marker::Execute_GraphItems_Delete);
        else if (QTextEdit* host = HostingRichEdit(g))
            host->textCursor().removeSelectedText();
    } else if (TWGraph_Curves* c = LegendGraphOf(T)) {
        c->Execute_CurvesDelete();
    } else if (auto* e = qobject_cast<QLineEdit*>(T)) {
        // Without a selection del() would remove the character to the right of the caret, so it is
        // called only when text is selected.
        if (e->hasSelectedText()) e->del();
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(T)) {
        // Working on the copy of the cursor suffices here: the removal changes the document, which
        // the copy shares with the editor. An empty selection removes nothing.
        m->textCursor().removeSelectedText();
    } else if (QTextEdit* r = RichEditOf(T)) {
        r->textCursor().removeSelectedText();
    }
}

TWActionPaste::TWActionPaste(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionPaste));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
}
bool TWActionPaste::HandlesTarget(QWidget* T)
{
    return TWAction::HandlesTarget(T) && (IsGraphTarget(T) || LegendGraphOf(T) || IsEditTarget(T) || RichEditOf(T));
}
void TWActionPaste::UpdateTarget(QWidget* T)
{
    // For graphs and legend lists the clipboard is not examined, so paste stays offered whatever
    // it holds. Editors are enabled only when it holds something they can take.
    bool can = IsGraphTarget(T) || LegendGraphOf(T);
    if (IsEditTarget(T)) can = ClipboardHasText();
    else if (QTextEdit* r = RichEditOf(T)) can = r->canPaste();
    setEnabled(!IsReadOnlyTarget(T) && can);
}
void TWActionPaste::ExecuteTarget(QWidget* T)
{
    if (IsGraphTarget(T) || LegendGraphOf(T)) {
        // Only a menu carrying the paste-here tag asks for a place; a shortcut has no component
        // and pastes without one.
        const bool wantsHere = ActionComponent() && ComponentTag() == ActionTagPasteHere;
        QPoint at;
        // The point is the global one at which the topmost menu was opened. Without such a point a
        // null QPoint is passed on, while wantsHere keeps its value.
        if (!wantsHere || !MenuPopupPoint(ActionComponent(), at)) at = QPoint();
        GetGraph(T)->Execute_Paste(wantsHere, at);
    } else if (QTextEdit* r = RichEditOf(T)) {
        r->paste();
    } else {
        EditCommand(T, &QLineEdit::paste, &QPlainTextEdit::paste);
    }
}

TWActionCopy::TWActionCopy(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionCopy));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
}
bool TWActionCopy::HandlesTarget(QWidget* T)
{
    return TWAction::HandlesTarget(T) && (IsGraphTarget(T) || LegendGraphOf(T) || IsEditTarget(T) || RichEditOf(T));
}
void TWActionCopy::UpdateTarget(QWidget* T) { setEnabled(HasSelection(T)); }
void TWActionCopy::ExecuteTarget(QWidget* T) { CopyCut(T, false); }
// Shared by copy and cut, which differ only in the flag. Enabling is left to each action, so this
// method itself does not check for read-only targets.
void TWActionCopy::CopyCut(QWidget* T, bool aWithCut)
{
    if (TWGraph_Marker* g = MarkerGraphOf(T)) {
        // The choice is spelled out because ByTag takes only members without arguments, and these
        // need the cut flag.
        const int tag = ComponentTag();
        if (tag == ActionTagMarkers) g->Execute_Marker_CopyCut(aWithCut);
        else if (tag == ActionTagAnnots) g->Execute_Annots_CopyCut(aWithCut);
        else g->Execute_GraphItems_CopyCut(aWithCut);
    } else if (TWGraph_Curves* c = LegendGraphOf(T)) {
        c->Execute_CurvesCopyCut(aWithCut);
    } else if (QTextEdit* r = RichEditOf(T)) {
        aWithCut ? r->cut() : r->copy();
    } else if (aWithCut) {
        EditCommand(T, &QLineEdit::cut, &QPlainTextEdit::cut);
    } else if (auto* e = qobject_cast<QLineEdit*>(T)) {
        // QLineEdit::copy is a const member and so does not fit the pointer type of EditCommand;
        // copying is therefore called directly for both kinds of edit.
        e->copy();
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(T)) {
        m->copy();
    }
}

TWActionCut::TWActionCut(QObject* aOwner) : TWActionCopy(aOwner)
{
    setText(ResStr(WIStr::SActionCut));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
}
// Handled targets are those of copy; cutting also requires that the target may be changed.
void TWActionCut::UpdateTarget(QWidget* T) { setEnabled(!IsReadOnlyTarget(T) && HasSelection(T)); }
void TWActionCut::ExecuteTarget(QWidget* T) { CopyCut(T, true); }

TWActionDuplicate::TWActionDuplicate(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionDuplicate));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
}
bool TWActionDuplicate::HandlesTarget(QWidget* T)
{
    return TWAction::HandlesTarget(T) && (IsGraphTarget(T) || LegendGraphOf(T));
}
void TWActionDuplicate::UpdateTarget(QWidget* T) { setEnabled(!IsReadOnlyTarget(T) && HasSelection(T)); }
void TWActionDuplicate::ExecuteTarget(QWidget* T)
{
    // The graph's own items or, from a legend list, its selected curves. Other graph kinds pass
    // HandlesTarget but never have a selection, so UpdateTarget keeps them from getting here.
    if (TWGraph_Marker* g = MarkerGraphOf(T))
        ByTag(ComponentTag(), *g, &TWGraph_Marker::Execute_Markers_Duplicate,
              &TWGraph_Marker::Execute_Annots_Duplicate, &TWGraph_Marker::Execute_GraphItems_Duplicate);
    else if (TWGraph_Curves* c = LegendGraphOf(T))
        c->Execute_CurvesDuplicate();
}

TWActionSelectAll::TWActionSelectAll(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionSelectAll));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
}
bool TWActionSelectAll::HandlesTarget(QWidget* T)
{
    return TWAction::HandlesTarget(T) && (IsGraphTarget(T) || LegendGraphOf(T) || IsEditTarget(T) || RichEditOf(T));
}
void TWActionSelectAll::UpdateTarget(QWidget* T)
{
    // Hidden items do not count: with all markers hidden and no annotations there is nothing to
    // select.
    if (TWGraph_Marker* g = MarkerGraphOf(T)) return setEnabled(g->HasVisibleGraphItems());
    // No curve needs to be selected yet, so a count of 0 enables the action; only a negative count
    // disables it.
    if (TWGraph_Curves* c = LegendGraphOf(T)) return setEnabled(c->NumSelectedCurves() >= 0);
    setEnabled(IsEditTarget(T) || RichEditOf(T));
}
void TWActionSelectAll::ExecuteTarget(QWidget* T)
{
    if (TWGraph_Marker* g = MarkerGraphOf(T))
        ByTag(ComponentTag(), *g, &TWGraph_Marker::Execute_Markers_SelAll, &TWGraph_Marker::Execute_Annots_SelAll,
              &TWGraph_Marker::Execute_GraphItems_SelAll);
    else if (TWGraph_Curves* c = LegendGraphOf(T))
        c->Execute_CurvesSelectAll();
    else if (QTextEdit* r = RichEditOf(T))
        r->selectAll();
    else
        EditCommand(T, &QLineEdit::selectAll, &QPlainTextEdit::selectAll);
}

TWActionShowHide::TWActionShowHide(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionShowHide));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
}
bool TWActionShowHide::HandlesTarget(QWidget* T)
{
    return TWAction::HandlesTarget(T) && (IsGraphTarget(T) || LegendGraphOf(T));
}
void TWActionShowHide::UpdateTarget(QWidget* T)
{
    // Asks for existing items, not for a selection. Hidden items report none selected, so a
    // selection test would leave no way to show them again.
    if (TWGraph_Marker* g = MarkerGraphOf(T)) return setEnabled(g->HasGraphItems());
    setEnabled(HasSelection(T));
}
void TWActionShowHide::ExecuteTarget(QWidget* T)
{
    if (TWGraph_Marker* g = MarkerGraphOf(T))
        ByTag(ComponentTag(), *g, &TWGraph_Marker::Execute_Markers_ShowHide, &TWGraph_Marker::Execute_Annots_ShowHide,
              &TWGraph_Marker::Execute_GraphItems_ShowHide);
    else if (TWGraph_Curves* c = LegendGraphOf(T))
        c->Execute_CurvesShowHide(nullptr);
}

TWActionDeselect::TWActionDeselect(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionDeselect));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
}
bool TWActionDeselect::HandlesTarget(QWidget* T)
{
    return TWAction::HandlesTarget(T) && (IsGraphTarget(T) || LegendGraphOf(T) || IsEditTarget(T) || RichEditOf(T));
}
void TWActionDeselect::UpdateTarget(QWidget* T) { setEnabled(HasSelection(T)); }
void TWActionDeselect::ExecuteTarget(QWidget* T)
{
    // The false passed to these members lets the graph repaint, so the change shows at once.
    if (TWGraph_Marker* g = MarkerGraphOf(T)) {
        const int tag = ComponentTag();
        if (tag == ActionTagMarkers) g->Execute_Markers_UnSelAll(false);
        else if (tag == ActionTagAnnots) g->Execute_Annots_UnSelAll(false);
        else g->Execute_GraphItems_UnSelAll(false);
    } else if (TWGraph_Curves* c = LegendGraphOf(T)) {
        c->Execute_CurvesUnSelectAll();
    } else if (auto* e = qobject_cast<QLineEdit*>(T)) {
        e->deselect();
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(T)) {
        PlainDeselect(m);
    } else if (QTextEdit* r = RichEditOf(T)) {
        RichDeselect(r);
    }
}

TWActionLegends::TWActionLegends(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionLegends));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
}
bool TWActionLegends::HandlesTarget(QWidget* T)
{
    return (TWAction::HandlesTarget(T) && IsGraphTarget(T)) || LegendGraphOf(T);
}
void TWActionLegends::UpdateTarget(QWidget* T) { setEnabled(IsGraphTarget(T) || LegendGraphOf(T)); }
void TWActionLegends::ExecuteTarget(QWidget* T)
{
    // The target decides which legends are edited: those of the curves from a legend list, the
    // number legends from a graph window.
    if (TWGraph_Curves* c = LegendGraphOf(T)) c->Execute_EditLegends(glt_Curve);
    else GetGraph(T)->Execute_EditLegends(glt_Number);
}

TWActionColors::TWActionColors(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionColors));
}
bool TWActionColors::HandlesTarget(QWidget* T)
{
    return TWAction::HandlesTarget(T) && (CurveGraphOf(T) || LegendGraphOf(T));
}
void TWActionColors::UpdateTarget(QWidget* T)
{
    // From the graph window no selection is needed; from the legend list exactly one curve has to
    // be selected, so that it is clear whose colour is meant.
    if (CurveGraphOf(T)) return setEnabled(true);
    TWGraph_Curves* c = LegendGraphOf(T);
    setEnabled(c && c->NumSelectedCurves() == 1);
}
void TWActionColors::ExecuteTarget(QWidget* T)
{
    // GetGraph covers the graph window and the legend list in one call. The cast is needed because
    // it returns the base type, which has no colour command here.
    if (auto* c = dynamic_cast<TWGraph_Curves*>(GetGraph(T))) c->Execute_CurveColors();
}

TWActionLayout::TWActionLayout(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionLayout));
    setStatusTip(ResStr(WIStr::SActionLayoutHint));
    setToolTip(ResStr(WIStr::SActionLayoutHint));
    // Ctrl+F2 belongs to the legends
    setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2));
}
bool TWActionLayout::HandlesTarget(QWidget* T)
{
    return TWAction::HandlesTarget(T) && (CurveGraphOf(T) || LegendGraphOf(T) || ContourGraphOf(T));
}
// No state beyond a suitable target is needed, so the handling test serves again. This replaces
// the visibility test of the base.
void TWActionLayout::UpdateTarget(QWidget* T) { setEnabled(HandlesTarget(T)); }
void TWActionLayout::ExecuteTarget(QWidget* T) { GetGraph(T)->Execute_Layout(gar_DontCare); }

TWActionProperties::TWActionProperties(QObject* aOwner) : TWAction(aOwner)
{
    setText(ResStr(WIStr::SActionProperties));
    setShortcut(QKeySequence(Qt::Key_F3));
}
bool TWActionProperties::HandlesTarget(QWidget* T)
{
    // Also takes the focus of a TKTEdit, which has a property form of its own. Other line edits
    // are not handled.
    return TWAction::HandlesTarget(T) && (LegendGraphOf(T) || IsGraphTarget(T) || qobject_cast<TKTEdit*>(T));
}
void TWActionProperties::UpdateTarget(QWidget* T)
{
    if (qobject_cast<TKTEdit*>(T) || IsGraphTarget(T)) return setEnabled(true);
    TWGraph_Curves* c = LegendGraphOf(T);
    setEnabled(c && c->NumSelectedCurves() == 1);
}
void TWActionProperties::ExecuteTarget(QWidget* T)
{
    // The pair -1, -1 stands for no given screen point, since the command may come from a
    // shortcut.
    if (auto* e = qobject_cast<TKTEdit*>(T)) e->ShowPropertyForm(QString(), -1, -1);
    else if (TWGraph_Curves* c = LegendGraphOf(T)) c->Execute_CurveProperty();
    else GetGraph(T)->Execute_GraphProperty(-1, -1);
}

// ================================================================ the dispatcher

TWActionList::TWActionList(QWidget* aHost) : QObject(aHost), FHost(aHost) {}

// To be called once per list: a second set would give the host two actions for each shortcut, and
// Qt triggers neither of two ambiguous ones.
void TWActionList::CreateGraphActions()
{
    for (TWAction* a : std::initializer_list<TWAction*>{
             new TWActionRange(this), new TWActionNewAnnot(this), new TWActionNewMarker(this),
             new TWActionEditMarker(this), new TWActionProcWin(this), new TWActionSwapAxis(this),
             new TWActionScale(this), new TWActionDelete(this), new TWActionPaste(this), new TWActionCopy(this),
             new TWActionCut(this), new TWActionDuplicate(this), new TWActionSelectAll(this),
             new TWActionShowHide(this), new TWActionDeselect(this), new TWActionLegends(this),
             new TWActionColors(this), new TWActionLayout(this), new TWActionProperties(this)})
        Add(a);
}

void TWActionList::Add(TWAction* aAction)
{
    if (!aAction) return;
    // The list becomes the parent and so the owner: the action is deleted with it, whatever parent
    // it had before.
    aAction->setParent(this);
    FActions.push_back(aAction);
    if (FHost) {
        aAction->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only while its action belongs to a widget. With the window context it
        // then fires anywhere in the host's window, and Target() finds the widget meant.
        FHost->addAction(aAction);
    }
    connect(aAction, &QAction::triggered, this, [this, aAction] {
        // a menu reports itself after the action: run once both have spoken
        FPending = aAction;
        // Forgets the menu of an earlier trigger, so that a shortcut does not inherit its tag.
        FMenuComponent = nullptr;
        QMetaObject::invokeMethod(
            this,
            [this, aAction] {
                // If another action was triggered before this call ran, FPending no longer
                // matches, and this action runs without a component rather than with a menu that
                // reported for the other.
                QObject* component = FPending == aAction ? FMenuComponent.data() : nullptr;
                FPending = nullptr;
                FMenuComponent = nullptr;
                Execute(aAction, component);
            },
            Qt::QueuedConnection);
    });
}

// Submenus have to be attached one by one: a menu is noted only for actions it contains directly,
// so an action in an unattached submenu runs without a component.
void TWActionList::Attach(QMenu* aMenu)
{
    if (!aMenu) return;
    connect(aMenu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
    connect(aMenu, &QMenu::triggered, this, [this, aMenu](QAction* a) {
        // Qt reports an action of a submenu from the menus above it as well. The contains test
        // picks the menu that really holds the entry, whose tag then applies, and the first match
        // is kept.
        if (a == FPending && !FMenuComponent && aMenu->actions().contains(a)) FMenuComponent = aMenu;
    });
}

QWidget* TWActionList::Target() const
{
    // Climbs from the focus widget to the nearest suitable ancestor, the innermost winning: with
    // the focus in a graph inside a rich editor, the graph is the target and not the editor. Nil
    // when there is none.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (IsGraphTarget(w) || IsLegendTarget(w) || IsEditTarget(w) || RichEditOf(w)) return w;
    return nullptr;
}

void TWActionList::UpdateActions()
{
    QWidget* t = Target();
    for (TWAction* a : FActions) {
        // HandlesTarget must cope with a nil target, since this loop asks every action even when
        // nothing suitable has the focus.
        if (a->HandlesTarget(t)) a->UpdateTarget(t);
        else a->setEnabled(false);
    }
}

// False when the action was not run: no action, a target it does not handle, or a disabled state.
// True says only that it was started, so it is also returned after a cancel or a reported error.
bool TWActionList::Execute(TWAction* aAction, QObject* aComponent)
{
    QWidget* t = Target();
    if (!aAction || !aAction->HandlesTarget(t)) return false;
    // The call is queued and the selection or focus may have changed since the trigger, so the
    // enabled state is worked out afresh before it is trusted.
    aAction->UpdateTarget(t);
    if (!aAction->isEnabled()) return false;
    aAction->Set_ActionComponent(aComponent);
    // Clears the component on every way out, exceptions included. Otherwise a later run could read
    // the tag of a menu that had nothing to do with it.
    struct TResetComponent
    {
        TWAction& A;
        ~TResetComponent() { A.Set_ActionComponent(nullptr); }
    } reset{*aAction};
    // Handlers are tried in their order, so a cancel is swallowed silently before the general one
    // can turn it into a message box.
    try {
        aAction->ExecuteTarget(t);
    } catch (const EKTAbort&) {
        // the user cancelled
    } catch (const Exception& e) {
        MsgDlgError(e.Message());
    }
    return true;
}
