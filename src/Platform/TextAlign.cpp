#include "Platform/TextAlign.h"

#include <QFontMetrics>
#include <QPainter>

void TextOutWithAlign(QPainter& aCanvas, int x, int y, uint32_t aFlags, const QString& aText)
{
    const QFontMetrics fm(aCanvas.font(), aCanvas.device());
    int left = x;
    if ((aFlags & TA_CENTER) == TA_CENTER)
        left = x - fm.horizontalAdvance(aText) / 2;
    else if ((aFlags & TA_RIGHT) != 0)
        left = x - fm.horizontalAdvance(aText);
    int baseline = y + fm.ascent();
    if ((aFlags & TA_BASELINE) == TA_BASELINE)
        baseline = y;
    else if ((aFlags & TA_BOTTOM) != 0)
        baseline = y - fm.descent();
    aCanvas.drawText(left, baseline, aText);
}
