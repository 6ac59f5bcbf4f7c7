/*
 * Keeps a combo box and its TKTComboItems list showing the same entries and the same choice. A
 * change of the list runs Mirror, which brings the box up to date, while a choice made in the box
 * goes back through currentIndexChanged into the list. With a draw routine set, the delegate uses
 * it for the open list and paintEvent for the closed box.
 */
#include "WI_Ctrls_ComboWidgets.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

/// Draws the open list's items with the box's draw routine.
class TKTComboDelegate : public QStyledItemDelegate
{
public:
    explicit TKTComboDelegate(TKTCustomComboBox* aBox) : QStyledItemDelegate(aBox), FBox(aBox) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!FBox->Get_DrawItem() || index.row() >= FBox->Items().Count()) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const TComboItemDrawState state{FBox->isEnabled(), (option.state & QStyle::State_Selected) != 0};
        FBox->Get_DrawItem()(FBox->Items(), index.row(), *p, option.rect, state);
    }

private:
    TKTCustomComboBox* FBox;
};

} // namespace

TKTCustomComboBox::TKTCustomComboBox(QWidget* owner) : QComboBox(owner)
{
    setItemDelegate(new TKTComboDelegate(this));
    FItems.OnChange = [this] { Mirror(); };
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        // Refilling the box in Mirror moves its current index; without this test those passing
        // values would overwrite the list's ItemIndex before Mirror reads it.
        if (FMirroring) return;
        FItems.Set_ItemIndex(i < FItems.Count() ? i : -1);
    });
}

void TKTCustomComboBox::Mirror()
{
    FMirroring = true;
    bool same = count() == FItems.Count();
    for (int32_t i = 0; same && i < FItems.Count(); ++i) same = itemText(i) == FItems.Text(i);
    if (!same) {
        clear();
        for (int32_t i = 0; i < FItems.Count(); ++i) addItem(FItems.Text(i), FItems.Object(i));
    }
    setMaxVisibleItems(std::max(1, FItems.DropDownCount));
    setCurrentIndex(FItems.Get_ItemIndex());
    FMirroring = false;
    update();
}

void TKTCustomComboBox::paintEvent(QPaintEvent* e)
{
    if (!FDraw) {
        QComboBox::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // With text and icon blanked the style draws just the frame and arrow, so the item isn't
    // painted twice.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const int i = currentIndex();
    if (i < 0 || i >= FItems.Count()) return;
    const QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    FDraw(FItems, i, p, r, TComboItemDrawState{isEnabled(), false});
}
