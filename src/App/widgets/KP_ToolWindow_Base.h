#pragma once

// What the tool windows of the main window share ("Speaker Positions",
// "Speaker Zones", "Venue Planes"): the window base, the post of a message
// to the main window, the dropping of list entries the project has let go
// of, the item view that ends an edit as leaving its editor does, and the
// row a tree's delegate is given.
//
// The windows float above the main window and hide when closed. GUI thread only.

#include "Platform/WinMessages.h"
#include "W_ProcsWidgets.h"

#include <QApplication>
#include <QPointer>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <vector>

/// A tool window of the main window: above its owner, hidden when closed,
/// F1 shows its help topic.
class TKPToolWindow : public TForm_HelpBaseT<QWidget>
{
public:
    TKPToolWindow(QWidget* aOwner, const QString& aCaption, int32_t aHelpContext);
    /// Shows the window (first time beside the owner's client area, at the
    /// top left of the place anchor when one is set, or centred on the owner
    /// when asked) and raises it.
    void Show_Window();
    /// The control whose top left corner the window first opens at (the
    /// main window's desktop below its tool bar); nil: the owner's corner.
    void Set_PlaceAnchor(QWidget* aAnchor) { FPlaceAnchor = aAnchor; }
    /// The window first opens centred on its owner.
    void Set_PlaceCentred() { FPlaceCentred = true; }

private:
    bool FPlaced = false;
    bool FPlaceCentred = false;
    QPointer<QWidget> FPlaceAnchor;
};

void PostToMain(uint32_t aMsg, WPARAM aWParam, const void* aItem);

/// Drops the entries the predicate no longer accepts; true when one went.
template <class T, class Pred>
bool DropEntries(std::vector<T*>& aList, Pred aKeep)
{
    const auto end = std::remove_if(aList.begin(), aList.end(), [&](T* p) { return !aKeep(p); });
    const bool dropped = end != aList.end();
    aList.erase(end, aList.end());
    return dropped;
}

/// An item view (the positions table, the zones and planes trees), able to
/// end an edit as leaving its editor does.
template <class TView>
class TKPEndEditView : public TView
{
public:
    using TView::TView;
    bool Editing() const { return this->state() == QAbstractItemView::EditingState; }
    void EndEdit()
    {
        if (this->state() != QAbstractItemView::EditingState) return;
        QWidget* editor = QApplication::focusWidget();
        while (editor && editor->parentWidget() != this->viewport()) editor = editor->parentWidget();
        if (!editor) return;
        this->commitData(editor);
        this->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
};

/// The row of a tree's model index, as the tree's delegates see it; nil for
/// an invalid index.
inline QTreeWidgetItem* TreeRowOfIndex(const QModelIndex& aIndex)
{
    return aIndex.isValid() ? static_cast<QTreeWidgetItem*>(aIndex.internalPointer()) : nullptr;
}

/// The zones and planes trees, able to end an edit as leaving its editor does.
class TKPZoneTree : public TKPEndEditView<QTreeWidget>
{
public:
    using TKPEndEditView<QTreeWidget>::TKPEndEditView;
};
