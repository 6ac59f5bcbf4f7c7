/*
 * Paints a list entry as a block in a curve's colour, optionally with its symbol. The model
 * supplies the colour index under Qt::UserRole, and graph and symbol setting are asked for at
 * every paint, so changes appear at the next repaint.
 */
#include "XG_CurveColorDelegate.h"

#include "XG_Graph_Base.h"

#include "Platform/SysColors.h"
#include "W_ProcsCanvas.h"

#include <QPainter>

#include <algorithm>

TCurveColorDelegate::TCurveColorDelegate(QObject* aParent, std::function<TWGraph_Base*()> aGraph,
                                         std::function<bool()> aWithSymbols)
    : QStyledItemDelegate(aParent), FGraph(std::move(aGraph)), FWithSymbols(std::move(aWithSymbols))
{
}

void TCurveColorDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const
{
    TWGraph_Base* graph = FGraph ? FGraph() : nullptr;
    const QVariant colorIndex = index.data(Qt::UserRole);
    // Entries without a usable index, such as -1, and lists without a graph fall back to the
    // ordinary item drawing.
    if (!graph || !colorIndex.isValid() || colorIndex.toInt() < 0) {
        QStyledItemDelegate::paint(p, opt, index);
        return;
    }
    const bool selected = opt.state & QStyle::State_Selected;
    p->fillRect(opt.rect, selected ? opt.palette.highlight() : opt.palette.base());
    const TCurveColorRec c = graph->Get_CurveColor(colorIndex.toInt());
    const QColor col = ColorToQColor(c.C);
    // The two pixels left free on each side let the selection highlight show around the block.
    const QRect r = opt.rect.adjusted(2, 2, -2, -2);
    p->setPen(Qt::NoPen);
    p->setBrush(opt.state & QStyle::State_Enabled ? col : col.lighter(150));
    p->drawRect(r);
    if (FWithSymbols && FWithSymbols()) {
        p->setPen(QPen(ColorToQColor(GetContrastColor(c.C)), 1));
        p->setBrush(Qt::NoBrush);
        DrawCurveSymbol(*p, c.Symbol, r.center(), 5);
    }
}

QSize TCurveColorDelegate::sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& index) const
{
    const QSize s = QStyledItemDelegate::sizeHint(opt, index);
    // Guarantees room for the inset block and its symbol even when the text is empty.
    return {std::max(s.width(), 34), std::max(s.height(), 20)};
}
