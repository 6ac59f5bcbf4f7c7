#pragma once

// The equipment list of a project: every cabinet, bumper, rigging accessory
// and other product of every system with its quantity, lines of equal
// caption merged. The side panel shows it (its list box hooks
// Set_OnChange and paints each line with Listbox_DrawItem), the clipboard
// takes it as text and the printed report takes its lines.

#include "W_Procs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;
class QRect;
class TKPEquipmentItem;

class TKPEquipmentRecords : public TObject
{
public:
    TKPEquipmentRecords();
    ~TKPEquipmentRecords() override;

    /// No line.
    void Clear();
    /// Rebuilds the lines from the systems (TKPSystemBase) in list order:
    /// every system's equipment lines, lines of exactly equal caption merged
    /// (letter case counts) with their quantities summed, in merge order.
    void Update_EquipmentList(const TList& aSystems);
    /// Number of lines.
    int32_t Count() const { return static_cast<int32_t>(FOrder.size()); }
    /// The line at a place of the shown order: by caption, letter case aside.
    const TKPEquipmentItem& Get_Line(int32_t aIndex) const;
    /// Paints the line of the shown order into the rectangle: its caption,
    /// a leader of dots and its quantity at the right edge. Nothing without lines.
    void Listbox_DrawItem(QPainter& aPainter, int32_t aIndex, const QRect& aRect) const;
    /// The list as text: "Equipment List for "<file name>"", a blank line,
    /// then "caption: quantity" in the shown order, lines divided by CR LF.
    /// Empty without lines.
    QString Get_ClipboardText(const QString& aFilename) const;
    /// Puts Get_ClipboardText on the clipboard as plain text; without lines
    /// the clipboard stays as it is. False when the clipboard cannot be had.
    bool CopyToClipboard(const QString& aFilename) const;
    /// Appends "Equipment List", a blank line and "caption: quantity" in the shown order.
    void Get_Printing_Lines(QStringList& aLines) const;
    /// Called after every rebuild and clearing, for the list box to refill.
    void Set_OnChange(std::function<void()> aOnChange) { FOnChange = std::move(aOnChange); }

private:
    void Changed() const;
    QStringList QuantityLines() const;

    TObjListOf<TKPEquipmentItem> FItems;   ///< the merged lines, in merge order
    std::vector<int32_t> FOrder;           ///< FItems indexes in the shown order
    std::function<void()> FOnChange;
};
