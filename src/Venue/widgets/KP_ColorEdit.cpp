/*
 * Offers solid colours in a combo box whose fixed entries carry no item data, while each colour
 * entry carries its value. That difference is what HasColor, Color and Store_CustomColors go by.
 * Entries 0 and 1 are fixed and the last one opens the colour dialog, so colours are inserted
 * between them. FLastIndex holds the last real selection, to return to when the dialog is
 * cancelled.
 */
#include "KP_ColorEdit.h"

#include "KP_Utils.h"
#include "Platform/SysColors.h"
#include "VenueWidgets_ResStr.h"
#include "W_Strings.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

namespace {

constexpr int MaxCustomColors = 16;

QColor ToQColor(uint32_t c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QIcon Swatch(uint32_t c)
{
    QPixmap pm(16, 12);
    pm.fill(ToQColor(c));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 15, 11);
    return QIcon(pm);
}

} // namespace

TKPColorEdit::TKPColorEdit(QWidget* aParent) : QComboBox(aParent)
{
    setObjectName(QStringLiteral("ColorEdit"));
    addItem(ResStr(VenueWidgetsStr::SColorClear));
    addItem(ResStr(VenueWidgetsStr::SColorDefault));
    // the custom colours as "RRGGBB" tokens
    static const QRegularExpression hex(QStringLiteral("[0-9A-Fa-f]{6}"));
    int n = 0;
    for (auto it = hex.globalMatch(CustomColors); it.hasNext() && n < MaxCustomColors; ++n) {
        // The token has red first: "FF8000" reads as 0xFF8000 and gives red 0xFF, green 0x80 and
        // blue 0x00, which RGBToColor puts into the order the item data uses.
        const uint32_t rgb = it.next().captured(0).toUInt(nullptr, 16);
        Add_Color(RGBToColor(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)));
    }
    addItem(ResStr(VenueWidgetsStr::SColorMore));
    setCurrentIndex(1);
    // The signal comes from a choice by the user and not from setCurrentIndex, so Set_Color can be
    // called from here without coming back into this handler.
    connect(this, &QComboBox::activated, this, [this](int aIndex) {
        if (aIndex != count() - 1) {
            FLastIndex = aIndex;
            return;
        }
        const QColor c = QColorDialog::getColor(HasColor() ? ToQColor(Color()) : QColor(Qt::white), this);
        if (!c.isValid()) {
            setCurrentIndex(FLastIndex);
            return;
        }
        Set_Color(true, RGBToColor(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())));
    });
}

void TKPColorEdit::Add_Color(uint32_t aColor)
{
    // Once the last entry is the one without data, a colour goes in before it; while the
    // constructor is still filling the list, it goes at the end. Earlier indexes don't move, so
    // FLastIndex stays right.
    const int at = count() > 2 && itemData(count() - 1).isNull() && count() > 2 ? count() - 1 : count();
    insertItem(at, Swatch(aColor), QStringLiteral("#%1%2%3")
                                       .arg(GetRValue(aColor), 2, 16, QLatin1Char('0'))
                                       .arg(GetGValue(aColor), 2, 16, QLatin1Char('0'))
                                       .arg(GetBValue(aColor), 2, 16, QLatin1Char('0'))
                                       .toUpper(),
               QVariant::fromValue<uint>(aColor));
}

void TKPColorEdit::Set_Color(bool aHas, uint32_t aColor)
{
    if (!aHas || aColor == clNone) {
        setCurrentIndex(1);
        FLastIndex = 1;
        return;
    }
    int at = findData(QVariant::fromValue<uint>(aColor));
    if (at < 0) {
        Add_Color(aColor);
        at = findData(QVariant::fromValue<uint>(aColor));
    }
    setCurrentIndex(at);
    FLastIndex = at;
}

bool TKPColorEdit::HasColor() const { return currentData().isValid() && !currentData().isNull(); }

uint32_t TKPColorEdit::Color() const { return HasColor() ? currentData().toUInt() : clNone; }

void TKPColorEdit::Store_CustomColors() const
{
    QStringList out;
    for (int i = 2; i < count(); ++i) {
        // Skips the entry that opens the dialog, which has no data.
        if (!itemData(i).isValid()) continue;
        const uint32_t c = itemData(i).toUInt();
        out << QStringLiteral("%1%2%3")
                   .arg(GetRValue(c), 2, 16, QLatin1Char('0'))
                   .arg(GetGValue(c), 2, 16, QLatin1Char('0'))
                   .arg(GetBValue(c), 2, 16, QLatin1Char('0'))
                   .toUpper();
    }
    while (out.size() > MaxCustomColors) out.removeFirst();
    CustomColors = out.join(QLatin1Char(','));
}
