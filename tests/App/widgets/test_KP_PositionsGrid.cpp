// The speaker positions grid's headers carry the units of the program's
// length unit, and a row greys the delay cell that is not used for input.
#include "KP_PositionsGrid.h"

#include "GlobalGuard.h"
#include "KP_Utils.h"
#include "Platform/SysColors.h"
#include "TestApp.h"
#include "W_ProcsCanvas.h"

#include <QApplication>
#include <QTableWidget>

#include <gtest/gtest.h>

// Sets the global length unit, has the headers written and compares every column's text. Only the
// position and delay distance columns change with the unit.
TEST(PositionsGrid, HeadersCarryTheirUnits)
{
    EnsureTestApp<QApplication>();
    // Created before the loop assigns the global UnitType, so that the guard sees the value from
    // before the test.
    TGlobalGuard<TKPUnitTypes> unitGuard{UnitType};
    const struct
    {
        const char* Name;
        TKPUnitTypes Unit;
        const char* Length;
    } cases[] = {{"metric", kpu_Meter, "Meter"}, {"imperial", kpu_Feet, "Feet"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        UnitType = c.Unit;
        // The grid starts without columns, so the header call has to create them as well.
        QTableWidget grid(3, 0);
        SetPositionsGridHeaders(grid);
        // Must stop the test on a mismatch, because the loop below dereferences the header item of
        // each column.
        ASSERT_EQ(grid.columnCount(), PositionsGridColumns);
        const QString len = QLatin1String(c.Length);
        // The position in this list is the column number. The runs of spaces and the line breaks
        // are part of the expected texts.
        const QStringList want{QStringLiteral("#"),
                               QStringLiteral("Speaker System"),
                               QStringLiteral("Depth   x-position\n(%1)").arg(len),
                               QStringLiteral("Horizontal y-position\n(%1)").arg(len),
                               QStringLiteral("Height   z-position\n(%1)").arg(len),
                               QStringLiteral("Horizontal Angle\n(degree)"),
                               QStringLiteral("Vertical    Angle\n(degree)"),
                               QStringLiteral("Attenuation\n(dB)"),
                               QStringLiteral("Delay Time\n(ms)"),
                               QStringLiteral("Delay Distance\n(%1)").arg(len),
                               QStringLiteral("Mute"),
                               QStringLiteral("Zone")};
        for (int col = 0; col < PositionsGridColumns; ++col)
            EXPECT_EQ(grid.horizontalHeaderItem(col)->text(), want[col]) << col;
    }
}

// Delay is entered either as time (column 8) or as distance (column 9); the one not entered is
// grey. Both types are checked, then the switch between them, then arguments that must have no
// effect.
TEST(PositionsGrid, TheDelayCellNotUsedForInputIsGrey)
{
    EnsureTestApp<QApplication>();
    const QColor grey = ColorToQColor(GreyColor(230));
    const struct
    {
        const char* Name;
        int32_t DelayType;
        bool TimeGrey, DistanceGrey;
    } cases[] = {{"time entered", 0, false, true}, {"distance entered", 1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTableWidget grid(3, PositionsGridColumns);
        // The cell in use must have the grid's own base colour, so that is read from the palette
        // instead of being assumed white.
        const QColor base = grid.palette().base().color();
        ColorPositionsGridRow(grid, c.DelayType, 1);
        // The grid was built without items, so the colouring call has to create those it needs in
        // row 1. Row 0 still has none, as the null check below shows.
        EXPECT_EQ(grid.item(1, 8)->background().color(), c.TimeGrey ? grey : base);
        EXPECT_EQ(grid.item(1, 9)->background().color(), c.DistanceGrey ? grey : base);
        EXPECT_EQ(grid.item(0, 8), nullptr) << "other rows stay";
        // switching the type turns the colours round
        ColorPositionsGridRow(grid, 1 - c.DelayType, 1);
        // 1 - DelayType swaps 0 and 1. The cell that was grey has to get its base colour back, so
        // colouring must write both cells each time.
        EXPECT_EQ(grid.item(1, 8)->background().color(), c.TimeGrey ? base : grey);
    }
    QTableWidget grid(2, PositionsGridColumns);
    // Type 2 is neither time nor distance, and row 5 does not exist in a grid of two rows. Both
    // calls must return without creating an item.
    ColorPositionsGridRow(grid, 2, 0);
    ColorPositionsGridRow(grid, 0, 5);
    EXPECT_EQ(grid.item(0, 8), nullptr) << "another type or a row outside the grid changes nothing";
    EXPECT_EQ(grid.item(0, 9), nullptr);
}
