/*
 * Sets up the look of the positions table: two-line column headers with units, and shading that
 * sets one of a row's two delay cells apart from the other. Columns are addressed by fixed
 * numbers, so the header array, the unit switch and the two delay constants must change together.
 * Neither function follows later changes by itself; call them again after a change of length unit,
 * delay type or palette.
 */
#include "KP_PositionsGrid.h"

#include "AppWidgets_ResStr.h"
#include "KP_Common.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "W_ProcsCanvas.h"
#include "W_Strings.h"

#include <QTableWidget>

#include <array>

namespace {

constexpr int32_t PositionsGridDelayTimeColumn = 8;
constexpr int32_t PositionsGridDelayDistanceColumn = 9;
constexpr int32_t PositionsGridGreyLevel = 230;

const std::array<const char*, PositionsGridColumns> PositionsGridHeaders{
    AppWidgetsStr::SPosGridIndex,    AppWidgetsStr::SPosGridSystem,   AppWidgetsStr::SPosGridX,
    AppWidgetsStr::SPosGridY,        AppWidgetsStr::SPosGridZ,        AppWidgetsStr::SPosGridHoriz,
    AppWidgetsStr::SPosGridVert,     AppWidgetsStr::SPosGridAtt,      AppWidgetsStr::SPosGridDelayTime,
    AppWidgetsStr::SPosGridDelayDist, AppWidgetsStr::SPosGridMute,    AppWidgetsStr::SPosGridZone};

/// The unit of a column's header; empty for the columns without one.
QString PositionsGridUnit(int32_t aColumn)
{
    switch (aColumn) {
    case 2:
    case 3:
    case 4:
    case 9: return LengthUnitName(false);
    case 5:
    case 6: return QStringLiteral("degree");
    case 7: return QStringLiteral("dB");
    case 8: return QStringLiteral("ms");
    default: return QString();
    }
}

// QTableWidget returns null for a cell that was never given an item, so one is created on demand;
// setItem hands its ownership to the table.
QTableWidgetItem& PositionsGridCell(QTableWidget& aGrid, int32_t aRow, int32_t aColumn)
{
    QTableWidgetItem* item = aGrid.item(aRow, aColumn);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        aGrid.setItem(aRow, aColumn, item);
    }
    return *item;
}

} // namespace

void SetPositionsGridHeaders(QTableWidget& aGrid)
{
    // Comes before the labels because Qt applies them only to existing columns. A wider table
    // keeps its extra columns.
    if (aGrid.columnCount() < PositionsGridColumns) aGrid.setColumnCount(PositionsGridColumns);
    QStringList headers;
    // Column 8, for instance, gets its name, a line break and (ms); column 0 has no unit and keeps
    // the bare name.
    for (int32_t c = 0; c < PositionsGridColumns; ++c) {
        const QString unit = PositionsGridUnit(c);
        // The unit goes on a line of its own under the column's name.
        headers << (unit.isEmpty() ? ResStr(PositionsGridHeaders[c])
                                   : Format(QStringLiteral("%s%s(%s)"),
                                            {ResStr(PositionsGridHeaders[c]), QStringLiteral("\n"), unit}));
    }
    aGrid.setHorizontalHeaderLabels(headers);
}

void ColorPositionsGridRow(QTableWidget& aGrid, int32_t aDelayType, int32_t aRow)
{
    // Any other delay type, a row outside the table or a table with fewer than 10 columns leaves
    // everything as it was.
    if ((aDelayType != 0 && aDelayType != 1) || aRow < 0 || aRow >= aGrid.rowCount() ||
        aGrid.columnCount() <= PositionsGridDelayDistanceColumn)
        return;
    const QBrush base = aGrid.palette().base();
    const QBrush grey(ColorToQColor(GreyColor(PositionsGridGreyLevel)));
    const bool time = aDelayType == 0;
    // Both cells are written on each call, so switching the type also removes the earlier grey:
    // type 0 greys the distance, type 1 the time.
    PositionsGridCell(aGrid, aRow, PositionsGridDelayTimeColumn).setBackground(time ? base : grey);
    PositionsGridCell(aGrid, aRow, PositionsGridDelayDistanceColumn).setBackground(time ? grey : base);
}
