/*
 * Gathers the equipment of a set of systems into one line per caption with the quantities added
 * up, and delivers the result as list rows, clipboard text and printing lines. FItems keeps the
 * lines in the order they were merged and FOrder holds their indices in sorted order, so readers
 * go through Get_Line. Both are rebuilt together before FOnChange is called.
 */
#include "KP_EquipmentList.h"

#include "App_ResStr.h"
#include "KP_SimBaseItem.h"
#include "KP_System_Base.h"
#include "Platform/Clipboard.h"
#include "Platform/SysUtils.h"
#include "W_Strings.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <numeric>

TKPEquipmentRecords::TKPEquipmentRecords() = default;
TKPEquipmentRecords::~TKPEquipmentRecords() = default;

void TKPEquipmentRecords::Changed() const
{
    if (FOnChange) FOnChange();
}

void TKPEquipmentRecords::Clear()
{
    FOrder.clear();
    FItems.Clear();
    Changed();
}

void TKPEquipmentRecords::Update_EquipmentList(const TList& aSystems)
{
    // Cleared along with the items, as its indices mean nothing without them.
    FOrder.clear();
    FItems.Clear();
    TObjListOf<TKPEquipmentItem> collected;
    for (int32_t i = 0; i < aSystems.Count(); ++i) aSystems.Get<TKPSystemBase>(i)->Get_ListOfEquipmentItems(collected);
    for (int32_t i = 0; i < collected.Count(); ++i) {
        const TKPEquipmentItem& line = *collected.Get(i);
        const QString caption = line.Get_CaptionStr();
        bool merged = false;
        for (int32_t j = 0; j < FItems.Count(); ++j)
            if (FItems.Get(j)->Get_CaptionStr() == caption) {
                // Captions must match exactly here: 4 and 2 of the same caption become one line of
                // 6, while captions differing in letter case stay separate lines.
                FItems.Get(j)->FQty += line.FQty;
                merged = true;
            }
        if (!merged) FItems.Add(line.CreateCopy());
    }
    // Only the indices are sorted: items merged as "Sub", "Array", "Cable" give the order 1, 2, 0.
    FOrder.resize(static_cast<size_t>(FItems.Count()));
    std::iota(FOrder.begin(), FOrder.end(), 0);
    // Sorted as a list box sorts: by caption, letter case aside; equal
    // captions of another case keep their merge order.
    std::stable_sort(FOrder.begin(), FOrder.end(), [this](int32_t a, int32_t b) {
        return FItems.Get(a)->Get_CaptionStr().compare(FItems.Get(b)->Get_CaptionStr(), Qt::CaseInsensitive) < 0;
    });
    Changed();
}

const TKPEquipmentItem& TKPEquipmentRecords::Get_Line(int32_t aIndex) const
{
    // aIndex is a row of the sorted list; at() raises an exception for one out of range, negative
    // ones included.
    return *FItems.Get(FOrder.at(static_cast<size_t>(aIndex)));
}

void TKPEquipmentRecords::Listbox_DrawItem(QPainter& aPainter, int32_t aIndex, const QRect& aRect) const
{
    if (Count() == 0 || aIndex < 0 || aIndex >= Count()) return;
    const TKPEquipmentItem& line = Get_Line(aIndex);
    aPainter.save();
    // The caller must have set the painter's brush to the row's background, as it also blanks the
    // dots under the texts.
    aPainter.fillRect(aRect, aPainter.brush());
    const QRect r = aRect.adjusted(4, 2, -4, -2);
    aPainter.setClipRect(r);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    aPainter.drawText(r, flags | Qt::AlignLeft, QString(100, QLatin1Char('.')));
    // Caption and quantity are drawn on the background over the dots.
    const QString caption = QStringLiteral(" %1 ").arg(line.Get_CaptionStr());
    const QString qty = QStringLiteral(" %1 ").arg(line.FQty);
    const QRect captionRect = aPainter.boundingRect(r, flags | Qt::AlignLeft, caption);
    const QRect qtyRect = aPainter.boundingRect(r, flags | Qt::AlignRight, qty);
    // Both areas are filled before either text is drawn, so a long caption isn't partly wiped by
    // the quantity's background.
    aPainter.fillRect(captionRect, aPainter.brush());
    aPainter.fillRect(qtyRect, aPainter.brush());
    aPainter.drawText(r, flags | Qt::AlignLeft, caption);
    aPainter.drawText(r, flags | Qt::AlignRight, qty);
    aPainter.restore();
}

QStringList TKPEquipmentRecords::QuantityLines() const
{
    QStringList lines;
    for (int32_t i = 0; i < Count(); ++i) {
        const TKPEquipmentItem& line = Get_Line(i);
        lines.append(Format(ResStr(AppStr::SEquipmentLineFmt), {line.Get_CaptionStr(), line.FQty}));
    }
    return lines;
}

QString TKPEquipmentRecords::Get_ClipboardText(const QString& aFilename) const
{
    // An empty list gives no text at all, not even the heading.
    if (Count() == 0) return QString();
    QStringList lines{Format(ResStr(AppStr::SEquipmentListFor), {aFilename}), QStringLiteral(" ")};
    lines.append(QuantityLines());
    return lines.join(QStringLiteral("\r\n"));
}

bool TKPEquipmentRecords::CopyToClipboard(const QString& aFilename) const
{
    // Nothing to copy counts as success and leaves the clipboard's content alone.
    if (Count() == 0) return true;
    return ClipboardSetFormats({}, Get_ClipboardText(aFilename));
}

void TKPEquipmentRecords::Get_Printing_Lines(QStringList& aLines) const
{
    // Appends to what aLines already holds; heading and spacer line come even for an empty list,
    // unlike in the clipboard text.
    aLines.append(ResStr(AppStr::SEquipmentList));
    aLines.append(QStringLiteral(" "));
    aLines.append(QuantityLines());
}
