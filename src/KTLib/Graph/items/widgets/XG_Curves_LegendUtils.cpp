/*
 * Carries curves from a graph into legend entries, and the user's gestures on those entries back
 * to the graph. An entry holds its curve as a plain address under LegendCurveRole; the delegate
 * reads it back through LegendCurveOf and leaves the drawing to the graph's DrawLegend. For an
 * item hint the text is built first, then SizeFor measures it and Show places it with that size.
 */
#include "XG_Curves_LegendUtils.h"

#include "XG_CurveDataGraph.h"
#include "XG_CurveDragObj.h"
#include "XG_Graph_Curves.h"

#include "W_ProcsCanvas.h"

#include "Platform/DragObject.h"
#include "Platform/SysColors.h"

#include <QApplication>
#include <QDrag>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

void SortLegendCurves(std::vector<TCurveDataGraph*>& aCurves)
{
    if (aCurves.size() < 2) {
        for (size_t i = 0; i < aCurves.size(); ++i) aCurves[i]->SortingIndex = int32_t(i) + 1;
        return;
    }
    std::stable_sort(aCurves.begin(), aCurves.end(),
                     [](const TCurveDataGraph* a, const TCurveDataGraph* b) { return a->SortingIndex < b->SortingIndex; });
    // Negative indexes sort to the front, so p walks only over copies. For 1, 2 and a copy with -1
    // the sorted order is -1, 1, 2; the copy goes behind its source and renumbering gives source
    // 1, copy 2, other 3.
    size_t p = 0;
    while (p < aCurves.size() && aCurves[p]->SortingIndex < 0) {
        const int32_t source = -aCurves[p]->SortingIndex;
        const auto it = std::find_if(aCurves.begin(), aCurves.end(),
                                     [source](const TCurveDataGraph* c) { return c->SortingIndex == source; });
        if (it == aCurves.end()) {
            // A copy without a listed source keeps its place at the front and is stepped over;
            // otherwise the loop would not end.
            ++p;
            continue;
        }
        // removed at p and put in at the source's place: right behind it
        const size_t j = size_t(it - aCurves.begin());
        TCurveDataGraph* copy = aCurves[p];
        // The source lies behind p, so erasing shifts it from j to j - 1 and position j is then
        // just after it. p stays put because the next curve has moved into it.
        aCurves.erase(aCurves.begin() + std::ptrdiff_t(p));
        aCurves.insert(aCurves.begin() + std::ptrdiff_t(j), copy);
        // The positive index ends the copy's part in the loop. A later copy of the same source
        // finds the source first and lands between it and this copy.
        copy->SortingIndex = source;
    }
    for (size_t i = 0; i < aCurves.size(); ++i) aCurves[i]->SortingIndex = int32_t(i) + 1;
}

std::vector<TCurveDataGraph*> GraphLegendCurves(TWGraph_Curves& aGraph)
{
    std::vector<TCurveDataGraph*> r;
    for (TCurveDataListGraph* l : {aGraph.Get_zLCurveDataList(), aGraph.Get_zRCurveDataList()})
        for (int32_t i = 0; l && i < l->Get_NumCurves(); ++i) r.push_back(l->Get_Curve(i));
    return r;
}

void PostToGraph(TWGraph_Curves* aGraph, uint32_t aMsg)
{
    if (!aGraph) return;
    // With a message target the message waits until the caller is back in the event loop; without
    // one HandleMessage has run before this returns.
    if (TGraphWindowLink* w = aGraph->Get_Window(); w && w->Get_MessageTarget()) {
        PostMessage(w->Get_MessageTarget(), aMsg, 0, 0);
        return;
    }
    TWinMessageEvent m(aMsg, 0, 0);
    aGraph->HandleMessage(m);
}

TCurveDataGraph* LegendCurveOf(const QModelIndex& aIndex)
{
    // An entry whose role is unset or was set to 0 also gives nil, so callers must test the result
    // even for a valid index.
    return aIndex.isValid() ? reinterpret_cast<TCurveDataGraph*>(aIndex.data(LegendCurveRole).value<quintptr>())
                            : nullptr;
}

QColor LegendBackground(TWGraph_Curves* aGraph, const QColor& aOwnColor)
{
    if (!aGraph) return aOwnColor;
    const TBkGroundColorRec bk = aGraph->Get_BkGroundColor(gbk_LegendList);
    return bk.PaintType == bp_Transparent ? aOwnColor : ColorToQColor(bk.C);
}

int FullLegendWidth(TWGraph_Curves& aGraph, TCurveDataGraph& aCurve, const QFont& aFont)
{
    // The painter needs a device, but one pixel is enough as only the returned position matters.
    // The rectangle is 1048576 wide to leave the legend room in full.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scratch);
    p.setFont(aFont);
    return aGraph.DrawLegend(&aCurve, p, {0, 0, 1 << 20, 19}, true, false, true);
}

QString LegendHintText(const TCurveDataGraph& aCurve, bool aWithProperties)
{
    QString text = aCurve.Get_LegendStr();
    if (!aWithProperties) return text;
    QStringList lines;
    aCurve.Add_DataProperties(lines, TGraphPropertySet());
    return text + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}

// ================================================================ painting

TCurveLegendDelegate::TCurveLegendDelegate(QObject* aParent, std::function<TWGraph_Curves*()> aGraph, int aRowHeight)
    : QStyledItemDelegate(aParent), FGraph(std::move(aGraph)), FRowHeight(aRowHeight)
{
}

QSize TCurveLegendDelegate::sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex&) const
{
    return QSize(FColumnWidth > 0 ? FColumnWidth : aOption.rect.width(), FRowHeight);
}

void TCurveLegendDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption,
                                 const QModelIndex& aIndex) const
{
    QStyleOptionViewItem opt(aOption);
    initStyleOption(&opt, aIndex);
    TWGraph_Curves* g = FGraph ? FGraph() : nullptr;
    const QWidget* view = opt.widget;
    const QColor own = view ? view->palette().color(QPalette::Base) : QColor(Qt::white);
    const QColor back = LegendBackground(g, own);
    aPainter->save();
    // The background covers the whole entry first, so the legend shows a selection only through
    // the flag passed to DrawLegend. An entry without a curve gets no legend.
    aPainter->fillRect(opt.rect, back);
    QRect r = opt.rect;
    if (opt.features.testFlag(QStyleOptionViewItem::HasCheckIndicator)) {
        QStyle* st = view ? view->style() : QApplication::style();
        QStyleOptionViewItem check(opt);
        check.rect = st->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view);
        check.state = check.state & ~QStyle::State_HasFocus;
        switch (opt.checkState) {
        case Qt::Checked: check.state |= QStyle::State_On; break;
        case Qt::PartiallyChecked: check.state |= QStyle::State_NoChange; break;
        default: check.state |= QStyle::State_Off; break;
        }
        st->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, aPainter, view);
        // The legend starts behind the box: with the box's right edge at 17, r begins at 21 and
        // the legend at 23.
        r.setLeft(check.rect.right() + 4);
    }
    TCurveDataGraph* c = LegendCurveOf(aIndex);
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    if (g && c) {
        aPainter->setFont(opt.font);
        aPainter->setBrush(back);
        aPainter->setPen(IsDarkColor(QColorToColor(back)) ? Qt::white : Qt::black);
        g->DrawLegend(c, *aPainter, {r.left() + 2, r.top(), r.right() - 2, r.bottom()}, true, selected, false);
    } else if (FPlainText && c) {
        aPainter->setFont(opt.font);
        aPainter->drawText(r.adjusted(2, 0, -2, 0), int(Qt::AlignLeft | Qt::AlignVCenter),
                           c->FormatGraphLegend(true, true, true));
    }
    if (opt.state.testFlag(QStyle::State_HasFocus) && view && view->hasFocus()) {
        QPen pen(QColor(0, 0, 0, 90));
        pen.setStyle(Qt::DotLine);
        aPainter->setPen(pen);
        aPainter->setBrush(Qt::NoBrush);
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the -1 to
        // stay inside the entry.
        aPainter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
    }
    aPainter->restore();
}

// ================================================================ item hints

TLegendHintWindow::~TLegendHintWindow() { delete FWnd.data(); }

// The label has no parent, so the destructor deletes it. The QPointer turns nil if it is deleted
// elsewhere, and the next call makes a new one.
void TLegendHintWindow::Ensure(QWidget* aOwner)
{
    if (FWnd) return;
    FWnd = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    FWnd->setForegroundRole(QPalette::ToolTipText);
    FWnd->setBackgroundRole(QPalette::ToolTipBase);
    FWnd->setPalette(QToolTip::palette());
    FWnd->setAutoFillBackground(true);
    FWnd->setMargin(3);
    FWnd->setFrameStyle(QFrame::Box | QFrame::Plain);
    if (aOwner) FWnd->setFont(aOwner->font());
}

// Measures with the label itself, so its font and text are already changed when this returns,
// before Show is called.
QSize TLegendHintWindow::SizeFor(const QString& aText, const QFont& aFont, QWidget* aOwner)
{
    Ensure(aOwner);
    FWnd->setFont(aFont);
    FWnd->setText(aText);
    FWnd->setWordWrap(false);
    QSize s = FWnd->sizeHint();
    if (const QScreen* sc = aOwner ? aOwner->screen() : QGuiApplication::primaryScreen())
        s.setWidth(std::min(s.width(), sc->geometry().width()));
    return s;
}

void TLegendHintWindow::Show(const QString& aText, QPoint aTopLeft, QSize aSize, int aTag)
{
    Ensure(nullptr);
    FTag = aTag;
    if (FWnd->isVisible() && FWnd->pos() == aTopLeft && FWnd->text() == aText) return;
    FWnd->setText(aText);
    FWnd->setGeometry(QRect(aTopLeft, aSize));
    FWnd->show();
}

void TLegendHintWindow::Hide()
{
    // No row has the number -1, so the next mouse move over an entry is not taken for one already
    // shown.
    FTag = -1;
    if (FWnd) FWnd->hide();
}

bool LegendKeyPress(TWGraph_Curves* aGraph, const QKeyEvent* e)
{
    if (!aGraph) return false;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: aGraph->Execute_EditLegends(glt_Curve); return true;
    case Qt::Key_Escape: aGraph->Execute_CurvesUnSelectAll(); return true;
    case Qt::Key_Delete: aGraph->Execute_CurvesDelete(); return true;
    default: return false;
    }
}

void LegendKeyRelease(TWGraph_Curves* aGraph, const QKeyEvent* e)
{
    if (!aGraph) return;
    switch (e->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: aGraph->GraphLegendListSelChanged(); break;
    default: break;
    }
}

void LegendDoubleClick(TWGraph_Curves& aGraph, TCurveDataGraph& aCurve, int aX, int aColumnWidth, const QFont& aFont)
{
    if (aCurve.CurvePaintStyle.Hide) {
        aGraph.Execute_CurvesShowHide(nullptr);
        return;
    }
    // QFontInfo gives pixels also for a font set in points. With 12 pixels the zone is 48: in
    // columns 200 wide, x = 230 is 30 into its column and opens the colours, x = 260 is 60 in and
    // duplicates. The width test prevents a remainder by 0.
    const int sampleZone = 4 * std::abs(QFontInfo(aFont).pixelSize());
    if (aColumnWidth > 0 && aX % aColumnWidth < sampleZone)
        PostToGraph(&aGraph, WM_GraphCurveColors);
    else
        aGraph.Execute_CurvesDuplicate();
}

std::unique_ptr<TCurveDragObj> NewLegendDragObj(QObject* aControl, TWGraph_Curves* aGraph,
                                                const std::vector<TCurveDataGraph*>& aSel)
{
    if (!aGraph || aSel.empty()) return nullptr;
    auto obj = std::make_unique<TCurveDragObj>(aControl, aGraph);
    for (TCurveDataGraph* c : aSel) obj->Add_Curve(c);
    return obj;
}

void ExecLegendDrag(QWidget* aSource, TCurveDragObj& aObj, const std::function<void()>& aEnd)
{
    // The destructor calls aEnd on leaving the function by return or exception. exec blocks until
    // the drag is over, so aObj, which the mime data refers to, has to live until then and must
    // not be used afterwards.
    struct TEndDrag
    {
        const std::function<void()>& End;
        ~TEndDrag() { End(); }
    } endDrag{aEnd};
    auto* drag = new QDrag(aSource);
    drag->setMimeData(new TDragObjectMimeData(&aObj));
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}
