/*
 * Shows the speaker lines held in FItems as a flat QListView with one row per line. The widget
 * owns the lines, while its model and delegate only refer to them, so a rebuild reaches the view
 * through the OnChange callback, which resets the model and drops the stored hint. Selection is
 * read and set by row number, with -1 standing for no row. A left press stores the hint for the
 * row under the mouse, and a later tooltip event shows it.
 */
#include "KP_PrototypeListBox.h"

#include "KP_MainForm_Images.h"

#include <QAbstractListModel>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

/// The lines of the list as rows.
class TKPPrototypeListModel : public QAbstractListModel
{
public:
    TKPPrototypeListModel(const TKPSpeakerListItems& aItems, QObject* aParent)
        : QAbstractListModel(aParent), FItems(aItems)
    {
    }
    // A valid parent asks for the children of a row; answering 0 keeps the list flat.
    int rowCount(const QModelIndex& aParent) const override { return aParent.isValid() ? 0 : FItems.Count(); }
    QVariant data(const QModelIndex& aIndex, int aRole) const override
    {
        // FItems changes before Reset tells the view, so a row number from the view can briefly
        // lie past the end.
        if (!aIndex.isValid() || aIndex.row() >= FItems.Count()) return {};
        // The replacement works on a copy, so the tabs in the stored line stay; "\tA\tB" is
        // returned as "A B".
        if (aRole == Qt::DisplayRole || aRole == Qt::AccessibleTextRole)
            return QString(FItems.Get(aIndex.row()).Text).replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed();
        return {};
    }
    void Reset()
    {
        // The lines have already changed when this runs, so nothing stands between the two calls.
        // The reset also makes the view forget its selection and current row.
        beginResetModel();
        endResetModel();
    }

private:
    const TKPSpeakerListItems& FItems;
};

/// Each item painted by the image module.
class TKPPrototypeListDelegate : public QStyledItemDelegate
{
public:
    TKPPrototypeListDelegate(const TDataModule_MainForm_Images& aImages, TKPPrototypeListBox& aList)
        : QStyledItemDelegate(&aList), FImages(aImages), FList(aList)
    {
    }
    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        TKPListItemDrawState state;
        state.Selected = (aOption.state & QStyle::State_Selected) != 0;
        state.ListFocused = FList.hasFocus();
        state.ListEnabled = FList.isEnabled();
        state.ListColor = FList.palette().color(QPalette::Base);
        // Taken from the Active group, so the colour stays the same when the window loses focus;
        // ListFocused carries the focus separately.
        state.SelectionColor = FList.palette().color(QPalette::Active, QPalette::Highlight);
        aPainter->setFont(aOption.font);
        FImages.Main_ListBox_Prototypes_DrawItem(FList.Get_Items(), aIndex.row(), *aPainter, aOption.rect, state);
    }
    QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex&) const override
    {
        return {aOption.rect.width(), TDataModule_MainForm_Images::ItemHeight};
    }

private:
    const TDataModule_MainForm_Images& FImages;
    TKPPrototypeListBox& FList;
};

} // namespace

TKPPrototypeListBox::TKPPrototypeListBox(const TDataModule_MainForm_Images& aImages, QWidget* aParent)
    : QListView(aParent), FImages(aImages)
{
    auto* model = new TKPPrototypeListModel(FItems, this);
    FModel = model;
    setModel(model);
    setItemDelegate(new TKPPrototypeListDelegate(aImages, *this));
    // Lets the view measure one row for all, which holds because sizeHint gives every row
    // ItemHeight.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Connected last, because Items_Changed needs FModel to be set.
    FItems.OnChange = [this] { Items_Changed(); };
}

TKPPrototypeListBox::~TKPPrototypeListBox()
{
    // The callback captures this, so it is detached before the members are destroyed.
    FItems.OnChange = nullptr;
}

void TKPPrototypeListBox::Items_Changed()
{
    static_cast<TKPPrototypeListModel*>(FModel)->Reset();
    FHintStr.clear();
}

int32_t TKPPrototypeListBox::Get_ItemIndex() const
{
    const QModelIndexList sel = selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void TKPPrototypeListBox::Set_ItemIndex(int32_t aIndex)
{
    // Selection and current index are separate states in Qt, so both are cleared. The -1 that
    // ItemAtPos gives for empty space ends here.
    if (aIndex < 0 || aIndex >= FItems.Count()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentIndex(FModel->index(aIndex, 0));
}

TKPProtoSpeaker* TKPPrototypeListBox::Get_SelPrototype() const
{
    const int32_t i = Get_ItemIndex();
    return i < 0 ? nullptr : FItems.Get(i).Object;
}

int32_t TKPPrototypeListBox::ItemAtPos(const QPoint& aPos) const
{
    const QModelIndex index = indexAt(aPos);
    return index.isValid() ? index.row() : -1;
}

void TKPPrototypeListBox::mousePressEvent(QMouseEvent* e)
{
    const int32_t item = ItemAtPos(e->position().toPoint());
    if (e->button() == Qt::RightButton) {
        Set_ItemIndex(item);
        setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    if (e->button() == Qt::LeftButton) {
        QString hint;
        if (FImages.Main_ListBox_Prototypes_GetHint(FItems, item, hint)) FHintStr = hint;
    }
    QListView::mousePressEvent(e);
}

bool TKPPrototypeListBox::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        if (FHintStr.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), QString(FHintStr).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
        // Returning true ends the event here, so the base class does not look for a tooltip of its
        // own.
        return true;
    }
    return QListView::viewportEvent(e);
}

void TKPPrototypeListBox::changeEvent(QEvent* e)
{
    // the items' text colour follows the enabled state
    if (e->type() == QEvent::EnabledChange) viewport()->update();
    QListView::changeEvent(e);
}
