#pragma once

// The Mechanics settings grid driven with the mouse, as a user does: a click
// on a value opens its cell editor (a list drops down), a click on an entry
// of the dropped list chooses it.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>

/// Clicks the value cell of aRow (column 1) and lets the editor open; the
/// cell's combo box when it has one (its list dropped), else nil.
inline QComboBox* ClickMechValue(QTableWidget* aGrid, int aRow)
{
    QTableWidgetItem* item = aGrid->item(aRow, 1);
    if (item == nullptr) return nullptr;
    aGrid->scrollToItem(item);
    QTest::mouseClick(aGrid->viewport(), Qt::LeftButton, {}, aGrid->visualItemRect(item).center());
    QApplication::processEvents();
    QApplication::processEvents();
    return aGrid->viewport()->findChild<QComboBox*>();
}

/// Clicks the entry aText in the dropped list of aCombo; false when the list
/// is not open or has no such entry.
inline bool ClickDroppedEntry(QComboBox* aCombo, const QString& aText)
{
    const int i = aCombo->findText(aText);
    QAbstractItemView* list = aCombo->view();
    if (i < 0 || list == nullptr || !list->isVisible()) return false;
    const QModelIndex index = list->model()->index(i, aCombo->modelColumn(), list->rootIndex());
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    QApplication::processEvents();
    QApplication::processEvents();
    return true;
}
