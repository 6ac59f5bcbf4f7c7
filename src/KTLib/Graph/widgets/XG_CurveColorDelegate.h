#pragma once

// A colour entry of the graph dialogs' colour lists: the graph's curve
// colour of the entry's index (Qt::UserRole) in a rectangle 2 pixels
// inside the item, with the colour's symbol when symbols are shown. Entries
// without an index (-1) are drawn as plain text.

#include <QStyledItemDelegate>

#include <functional>

class TWGraph_Base;

class TCurveColorDelegate : public QStyledItemDelegate
{
public:
    /// aGraph gives the graph whose colour table is shown (nil: plain
    /// entries), aWithSymbols whether symbols are drawn.
    TCurveColorDelegate(QObject* aParent, std::function<TWGraph_Base*()> aGraph, std::function<bool()> aWithSymbols);

    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& index) const override;

private:
    std::function<TWGraph_Base*()> FGraph;
    std::function<bool()> FWithSymbols;
};
