/*
 * Checks what the graph library sets up for the whole process: clipboard format numbers, custom
 * screen cursors and the defaults for copying a graph as a picture. InitializeGraphUtils may run
 * again without changing a format number, and the cursor test calls it before reading the slots.
 * The picture defaults depend on GlobalMarginUnit, so the last test switches that global before
 * initialising a record.
 */
#include "XG_Utils.h"

#include "Platform/Clipboard.h"
#include "Platform/CursorTable.h"
#include "W_ProcsCanvas.h"

#include "GlobalGuard.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QPixmap>

namespace {

TEST(XG_StartUp, ClipboardFormatsAreRegisteredAtLoad)
{
    // Read before this test calls InitializeGraphUtils, so the numbers must not depend on that
    // call.
    ASSERT_NE(ClipFormatCurves, 0u);
    ASSERT_NE(ClipFormatGraphItems, 0u);
    EXPECT_NE(ClipFormatCurves, ClipFormatGraphItems);
    EXPECT_EQ(ClipboardFormatName(ClipFormatCurves), QStringLiteral("KTLib Curves"));
    EXPECT_EQ(ClipboardFormatName(ClipFormatGraphItems), QStringLiteral("KTLib Graph Items"));
    const uint32_t curves = ClipFormatCurves;
    InitializeGraphUtils();
    EXPECT_EQ(ClipFormatCurves, curves); // the same number on every registration
}

TEST(XG_StartUp, SevenGraphCursorsInTheirSlots)
{
    // Qt needs an application object before pixmaps can be built, so this precedes the cursor
    // set-up.
    EnsureTestApp();
    InitializeGraphUtils();
    // Counts through consecutive integers, so the cursor constants must stay without gaps between
    // these two.
    for (int slot = crGraphMove; slot <= crGraphCreateMarker; ++slot) {
        ASSERT_TRUE(HasScreenCursor(slot)) << slot;
        const QCursor c = ScreenCursor(slot);
        EXPECT_EQ(c.shape(), Qt::BitmapCursor) << slot;
        const QPixmap pm = c.pixmap();
        EXPECT_EQ(pm.size(), QSize(32, 32)) << slot;
        // a shape of its own: some pixels opaque, the ground transparent
        const QImage img = pm.toImage();
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << slot;
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) opaque += qAlpha(img.pixel(x, y)) > 0;
        // Of 32 x 32 = 1024 pixels more than 40 must be painted; a blank picture fails here.
        EXPECT_GT(opaque, 40) << slot;
    }
    EXPECT_EQ(ScreenCursor(crGraphMove).hotSpot(), QPoint(15, 15));
    EXPECT_EQ(ScreenCursor(crGraphDragCurves).hotSpot(), QPoint(1, 2));
    EXPECT_FALSE(HasScreenCursor(999));
    EXPECT_EQ(ScreenCursor(999).shape(), Qt::ArrowCursor);
    // the pictures differ from one another
    EXPECT_NE(ScreenCursor(crGraphMoveLR).pixmap().toImage(), ScreenCursor(crGraphMoveUD).pixmap().toImage());
}

TEST(XG_StartUp, CopyPicDefaults)
{
    TGraphCopyPicRec r;
    // Starts from another type so that gt_Cartesian below proves the field is written.
    r.GraphType = gt_Polar;
    InitCopyPicRec(r);
    EXPECT_EQ(r.Units, GlobalMarginUnit);
    EXPECT_EQ(r.GraphWidth, 100);
    EXPECT_EQ(r.GraphHeight, 100);
    EXPECT_EQ(r.DoItems, TGraphDoExtPaintSet{dxp_ShowHeader});
    EXPECT_EQ(r.CopyFormat, cpf_JPG);
    EXPECT_EQ(r.Bmp_PixelFormat, bpf_Device);
    EXPECT_EQ(r.GraphType, gt_Cartesian);
}

TEST(XG_StartUp, CopyPicDefaultSizeIsHundredMillimetresInTheGlobalUnit)
{
    const struct
    {
        const char* Name;
        TMarginUnitTypes Unit;
        double Expected;
    } cases[] = {
        {"millimetres", mu_Millimeter, 100},
        {"inches", mu_Inch, 100 / 25.4},
        {"pixels", mu_Pixel, double(MarginUnitsToPixels(mu_Millimeter, 100))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Must exist before InitCopyPicRec, which reads the global; 100 mm become 100 / 25.4,
        // about 3.937 inches.
        TGlobalGuard<TMarginUnitTypes> unit(GlobalMarginUnit, c.Unit);
        TGraphCopyPicRec r;
        InitCopyPicRec(r);
        EXPECT_EQ(r.Units, c.Unit);
        EXPECT_NEAR(r.GraphWidth, c.Expected, 1e-9);
        EXPECT_NEAR(r.GraphHeight, c.Expected, 1e-9);
    }
}

} // namespace
