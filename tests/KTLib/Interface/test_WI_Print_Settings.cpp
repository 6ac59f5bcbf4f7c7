/*
 * Checks how printer settings move between three forms: the numeric paper and orientation codes of
 * a record, a Qt page layout, and a section of an ini file. Codes are turned into pages and back,
 * first alone and then through a whole layout, and the record is written to disk and read again. A
 * last table checks the rectangle in which a picture measured in screen pixels is printed.
 */
#include "WI_Print_Settings.h"

#include "Platform/IniFile.h"

#include "TempSettingsEnv.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(WI_Print_Settings, CodesGiveTheirPageSizesAndOnlyTheThreeNamedOnesALabel)
{
    struct Case
    {
        const char* Name;
        int32_t Code;
        QPageSize::PageSizeId Size;
        const char* Label;
    } cases[] = {
        {"letter", 1, QPageSize::Letter, "Letter 8.5 x 11 in "},
        {"legal", 5, QPageSize::Legal, ""},
        {"a3", 8, QPageSize::A3, "A3 (297 x 420 mm)"},
        {"a4", 9, QPageSize::A4, "A4 (210 x 297 mm)"},
        {"a5", 11, QPageSize::A5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QPageSize size = PaperSizeToPageSize(c.Code);
        ASSERT_TRUE(size.isValid());
        EXPECT_EQ(size.id(), c.Size);
        EXPECT_EQ(PageSizeToPaperSize(size), c.Code);
        // Legal and a5 have a page size but an empty label, so an empty label alone does not mark
        // a code as unknown.
        EXPECT_EQ(PaperSizeLabel(c.Code), QString::fromUtf8(c.Label));
    }
    for (int32_t none : {0, -3, 100000}) {
        EXPECT_FALSE(PaperSizeToPageSize(none).isValid()) << none;
        EXPECT_TRUE(PaperSizeLabel(none).isEmpty()) << none;
    }
    // a size of the user's has the code of one, which names no page when read
    EXPECT_EQ(PageSizeToPaperSize(QPageSize(QSizeF(123, 45), QPageSize::Millimeter)), 256);
    EXPECT_FALSE(PaperSizeToPageSize(256).isValid());
    // An invalid size gives 0, kept apart from the 256 of a valid size without a code of its own.
    EXPECT_EQ(PageSizeToPaperSize(QPageSize()), 0);
}

TEST(WI_Print_Settings, OrientationCodes)
{
    EXPECT_EQ(OrientationLabel(1), QStringLiteral("Orientation: Portrait"));
    EXPECT_EQ(OrientationLabel(2), QStringLiteral("Orientation: Landscape"));
    EXPECT_TRUE(OrientationLabel(0).isEmpty());
    EXPECT_TRUE(OrientationLabel(3).isEmpty());
    EXPECT_EQ(OrientationCodeToPage(2), QPageLayout::Landscape);
    EXPECT_EQ(OrientationCodeToPage(1), QPageLayout::Portrait);
    // An unknown code falls back to portrait here, while OrientationLabel gives no text for one.
    EXPECT_EQ(OrientationCodeToPage(7), QPageLayout::Portrait);
    EXPECT_EQ(PageOrientationToCode(QPageLayout::Landscape), 2);
    EXPECT_EQ(PageOrientationToCode(QPageLayout::Portrait), 1);
}

TEST(WI_Print_Settings, LayoutTakesTheSettingsAndGivesThemBack)
{
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);
    const QPageLayout letter = PrinterSettingsPageLayout(a4, {QString(), 1, 2});
    EXPECT_EQ(letter.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(letter.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(letter.margins(), a4.margins());
    // The layout carries no printer name, so the name must stay while the two codes change from 0.
    TPrinterSettingsRec back{QStringLiteral("kept"), 0, 0};
    PageLayoutToPrinterSettings(letter, back);
    EXPECT_EQ(back, (TPrinterSettingsRec{QStringLiteral("kept"), 1, 2}));

    // a code that names no page keeps the page; an invalid layout starts as A4
    EXPECT_EQ(PrinterSettingsPageLayout(letter, {QString(), 4711, 1}).pageSize().id(), QPageSize::Letter);
    const QPageLayout fresh = PrinterSettingsPageLayout(QPageLayout(), {QString(), 4711, 1});
    ASSERT_TRUE(fresh.isValid());
    EXPECT_EQ(fresh.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(fresh.orientation(), QPageLayout::Portrait);
}

TEST(WI_Print_Settings, IniSectionWithDefaults)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("p.ini"),
                                   "[printer settings]\npagesize=5\nOrientation=x\n");
    {
        // The file has lower-case names and no printer name. Page size 5 is found all the same,
        // the missing name gives an empty string, and the orientation x, which is no number, gives
        // 1.
        TIniFile ini(path);
        EXPECT_EQ(ReadPrinterSettings(ini), (TPrinterSettingsRec{QString(), 5, 1}));
        WritePrinterSettings(ini, {QStringLiteral("Office Laser"), 1, 2});
    }
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Printer Settings"), QStringLiteral("PrinterName"), {}),
              QStringLiteral("Office Laser"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Printer Settings"), QStringLiteral("PageSize"), 0), 1);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Printer Settings"), QStringLiteral("Orientation"), 0), 2);
}

TEST(WI_Print_Settings, ProgramIniFileStartsWithA4PortraitAndKeepsWhatWasWritten)
{
    TTempSettingsEnv env;
    ASSERT_TRUE(env.IsValid());
    EXPECT_EQ(ReadPrgPrinterSettings(), TPrinterSettingsRec{});
    // Pins the defaults themselves, which the line above leaves open: 9 is A4 and 1 is portrait.
    EXPECT_EQ(TPrinterSettingsRec{}, (TPrinterSettingsRec{QString(), 9, 1}));
    WritePrgPrinterSettings({QStringLiteral("PDF"), 8, 2});
    EXPECT_EQ(ReadPrgPrinterSettings(), (TPrinterSettingsRec{QStringLiteral("PDF"), 8, 2}));
}

TEST(WI_Print_Settings, PictureKeepsItsScreenSizeOnThePageAndShrinksIntoIt)
{
    const QPoint printer600(600, 600), screen96(96, 96);
    // The expected size is pixels times printer dpi over screen dpi, per axis. In the second case
    // that is 400 * 600 / 96 = 2500 and 300 * 300 / 96 = 937.5, rounded to 938; a quarter of the
    // free height of 4062 is cut to 1015. A picture too large for the page is scaled by one factor
    // for both axes: 4960 / 12500 takes 6250 down to 2480. An empty picture or a zero resolution
    // gives an empty rectangle.
    struct Case
    {
        const char* Name;
        QSize Pic, Page;
        QPoint PrinterDPI, ScreenDPI;
        QRect Expected;
    } cases[] = {
        // 400 x 300 px at 600 / 96 dpi: 2500 x 1875, centred, a quarter of the free height down
        {"fits", {400, 300}, {4960, 7016}, printer600, screen96, {(4960 - 2500) / 2, (7016 - 1875) / 4, 2500, 1875}},
        {"own resolution per axis", {400, 300}, {5000, 5000}, {600, 300}, {96, 96}, {1250, 1015, 2500, 938}},
        // 2000 x 1000 px would be 12500 x 6250: the width fills the page
        {"too wide", {2000, 1000}, {4960, 7016}, printer600, screen96, {0, (7016 - 2480) / 4, 4960, 2480}},
        // 400 x 3000 px would be 2500 x 18750: the height fills the page
        {"too high", {400, 3000}, {4960, 7016}, printer600, screen96, {(4960 - 935) / 2, 0, 935, 7016}},
        {"empty picture", {0, 300}, {4960, 7016}, printer600, screen96, {}},
        {"no screen resolution", {400, 300}, {4960, 7016}, printer600, {0, 96}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QRect r = PicturePrintRect(c.Pic, c.Page, c.PrinterDPI, c.ScreenDPI);
        EXPECT_EQ(r, c.Expected);
        if (!r.isEmpty()) {
            EXPECT_TRUE(QRect(QPoint(0, 0), c.Page).contains(r));
        }
    }
}
