// Colour maps: parsing, the colour table, built-in and file maps, the stream
// block and the chooser's items.

#include "XG_ContourColors.h"

#include "TestApp.h"
#include "ScreenshotImage.h"

#include "W_Stream.h"

#include "Platform/Exception.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns the text of the Exception that f throws, or an empty string if f returns normally, so
// expecting an empty text means expecting no error. An exception of another type is not caught and
// fails the test.
QString Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// Returns a copy because the list owns the maps and is destroyed on return. Index 3 is the gray
// map, as the first test below confirms.
TContourColor Gray()
{
    TContourColorList l;
    Add_BuildInContourColors(l);
    return TContourColor(l[3].get());
}

} // namespace

TEST(XG_ContourColors, BuiltInMapsAndTheGrayTable)
{
    TContourColorList l;
    Add_BuildInContourColors(l);
    // An ASSERT, since the lines below index up to l[3] and must not run on a shorter list.
    ASSERT_EQ(l.size(), 4u);
    const char* names[] = {"Rainbow (build-in)", "Nordpol (build-in)", "Corla (build-in)", "Gray (build-in)"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(l[i]->Get_MapName(), QString::fromUtf8(names[i]));
        EXPECT_TRUE(l[i]->Get_IsInternal());
        EXPECT_EQ(l[i]->Get_NumColors(), 10);
    }
    const TColorVector& g = l[3]->Get_Colors();
    ASSERT_EQ(g.size(), 10u);
    EXPECT_EQ(g[0], 0u);
    // Red sits in the lowest byte, green in the next and blue in the third, so 255 in all three
    // gives 16777215. The ten colours are spaced evenly from t = 0 to t = 1, in ninths, which puts
    // black first and white last.
    EXPECT_EQ(g[9], 16777215u);
    EXPECT_EQ(g[1], 28u + 256u * 28u + 65536u * 28u); // floor(255 / 9)
    // Corla differs from Nordpol only in the first blue value
    EXPECT_NE(l[1]->Get_Colors()[0], l[2]->Get_Colors()[0]);
    EXPECT_EQ(l[1]->Get_Colors()[9], l[2]->Get_Colors()[9]);

    // copies are not internal, by either way of copying
    TContourColor copy(l[0].get());
    EXPECT_FALSE(copy.Get_IsInternal());
    TContourColor assigned;
    assigned.Assign(l[0].get());
    EXPECT_FALSE(assigned.Get_IsInternal());
    EXPECT_EQ(assigned.Get_Colors(), l[0]->Get_Colors());
    // Being internal is not a property of the colours: a rainbow created directly has the same
    // table as the built-in one, yet only the map added by Add_BuildInContourColors is marked.
    EXPECT_FALSE(TContourColor::Create_Rainbow()->Get_IsInternal());
    EXPECT_EQ(TContourColor::Create_Rainbow()->Get_Colors(), l[0]->Get_Colors());
}

TEST(XG_ContourColors, ChannelTexts)
{
    const QString n = QStringLiteral("Map");
    const TContourColor blanks(n, QStringLiteral("0 0 1 1"), QString(), QString());
    // Blanks, commas and semicolons separate alike, and the numbers are paired in the order they
    // come. The last text shows that the points are then sorted by abscissa.
    for (const char* t : {"0 0, 1 1", "0;0;1;1", "  0 0 ; 1 1  ", "1 1, 0 0"}) {
        SCOPED_TRACE(t);
        const TContourColor c(n, QString::fromUtf8(t), QString(), QString());
        EXPECT_EQ(c.Get_Channel(0), blanks.Get_Channel(0));
    }
    EXPECT_EQ(blanks.Get_Channel(0), (TContourColorPoints{{0, 0}, {1, 1}}));

    struct TBad
    {
        const char* Name;
        const char* R;
        const char* G;
        const char* Expected;
    };
    // When red repeats an abscissa and green has an odd count, the repeat is what gets reported.
    // 1e999 exceeds the range of a double, and "1-2" is not a number; both count as formatting
    // errors.
    const TBad bad[] = {
        {"three numbers", "0 0 1", "", "Contour color map: Paires of values expected in Map"},
        {"repeated abscissa", "0 0, 0 1", "", "Contour color map: Non-unique abscissa values (0) in Map"},
        {"repeat wins over pairs", "0.5 0, 0.5 1", "0 0 1", "Contour color map: Non-unique abscissa values (0.5) in Map"},
        {"number too large", "0 0, 1 1e999", "", "Contour color map: Formatting error of numerical value in Map"},
        {"two signs", "0 0, 1-2 1", "", "Contour color map: Formatting error of numerical value in Map"},
    };
    for (const TBad& b : bad) {
        SCOPED_TRACE(b.Name);
        // A map with one known point, so the check after the failed parse can tell old contents
        // from a partly replaced channel.
        TContourColor c(n, QStringLiteral("0 0.5"), QString(), QString());
        EXPECT_EQ(Message([&] { c.Parse_Channels(n, QString::fromUtf8(b.R), QString::fromUtf8(b.G), QString()); }),
                  QString::fromUtf8(b.Expected));
        EXPECT_EQ(c.Get_Channel(0), (TContourColorPoints{{0, 0.5}})); // unchanged
    }
}

TEST(XG_ContourColors, ColoursOfValues)
{
    // red ramps from 0.2 to 0.8; an empty channel is 0 throughout
    TContourColor c(QStringLiteral("Ramp"), QStringLiteral("0.2 0, 0.8 1"), QString(), QStringLiteral("0 0.5"));
    int32_t r, g, b;
    // 1 in the range 0 to 10 is t = 0.1, still before the first red point at 0.2, so red holds
    // that point's 0. Blue has a single point and is 0.5 everywhere; 127.5 is cut to 127.
    EXPECT_EQ(c.Get_Color({0, 10}, 1, r, g, b), 0u + 65536u * 127u); // before the first abscissa; 0.5 gives 127
    EXPECT_EQ(g, 0);
    c.Get_Color({0, 10}, 5, r, g, b);
    // t = 0.5 lies halfway between 0.2 and 0.8, so red is 0.5, again cut to 127.
    EXPECT_EQ(r, 127);
    EXPECT_EQ(c.Get_Color({0, 10}, 9), 255u + 65536u * 127u); // beyond the last
    EXPECT_EQ(c.Get_Color({0, 10}, 100), 255u + 65536u * 127u); // limited to 1
    EXPECT_EQ(c.Get_Color({0, 10}, -5), 65536u * 127u);

    // a range of no width always takes t = 0
    const TContourColor gray = Gray();
    // Scaling into a range of no width would divide by zero, so the value is not looked at. A
    // value that is not a number ends at the start colour as well.
    EXPECT_EQ(gray.Get_Color({5, 5}, 5), 0u);
    EXPECT_EQ(gray.Get_Color({0, 0}, 7), 0u);
    EXPECT_EQ(gray.Get_Color({0, 1}, std::nan("")), 0u);

    // table sizes: one colour is the start colour; -n rebuilds, 0 empties
    TContourColor t = Gray();
    t.Set_NumColors(1);
    EXPECT_EQ(t.Get_Colors(), TColorVector{0u});
    t.Set_NumColors(-3);
    // Three colours sit at t = 0, 0.5 and 1. Multiplying by 0x010101 repeats the 127 in all three
    // channels.
    EXPECT_EQ(t.Get_Colors(), (TColorVector{0u, 127u * 0x010101u, 0xFFFFFFu}));
    t.Set_NumColors(0);
    EXPECT_TRUE(t.Get_Colors().empty());
}

TEST(XG_ContourColors, Block)
{
    TContourColor a(QStringLiteral("Warm"), QStringLiteral("0 0.2, 1 1"), QStringLiteral("0.5 0.1"), QString());
    // A size other than the default of 10, to show that it is not carried by the block: the
    // reading map ends with 10 colours. That is why a is set back to 10 before the two tables are
    // compared.
    a.Set_NumColors(33);
    auto S = TWStreamer::Create_Memory();
    a.StreamWriter(*S);
    S->Reset();
    TContourColor b;
    b.StreamReader(*S);
    // The reader must consume the block completely, or whatever follows it in a stream would be
    // read from the wrong place.
    EXPECT_TRUE(S->Eof());
    EXPECT_EQ(b.Get_MapName(), QStringLiteral("Warm"));
    EXPECT_EQ(b.Get_Channel(0), a.Get_Channel(0));
    EXPECT_EQ(b.Get_Channel(2).size(), 0u);
    EXPECT_EQ(b.Get_NumColors(), 10);
    a.Set_NumColors(10);
    EXPECT_EQ(b.Get_Colors(), a.Get_Colors());

    // hand-made blocks: version 1 has no name; stored breakpoints are sorted
    // and checked; broken counts change nothing
    struct TCase
    {
        const char* Name;
        int32_t Version;
        std::vector<double> Red; // pairs
        // The count of pairs is kept apart from the data so that it can disagree with it, as in
        // the cases with 1000000 and -1.
        int32_t RedCount;        // as stored
        const char* Error;       // empty: reads
    };
    const TCase cases[] = {
        {"version 1", 1, {0, 0, 1, 1}, 2, ""},
        {"unsorted", 2, {1, 1, 0, 0}, 2, ""},
        {"repeated abscissa", 2, {0, 0, 0, 1}, 2, "Contour color map: Non-unique abscissa values (0) in Old"},
        {"count beyond the block", 2, {0, 0}, 1000000, "File reading error due to a broken data-stream.\r\nPlease contact us."},
        {"negative count", 2, {}, -1, "File reading error due to a broken data-stream.\r\nPlease contact us."},
        {"value not finite", 2, {0, std::nan("")}, 1, "File reading error due to a broken data-stream.\r\nPlease contact us."},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        auto W = TWStreamer::Create_Memory();
        // The order of writes is the block's layout: version, name from version 2 on, one dummy
        // byte, then for each channel its count followed by its pairs. Green and blue are left
        // empty here.
        W->WriteBegin(k.Version);
        if (k.Version >= 2) W->WriteString(QStringLiteral("Old"));
        W->WriteDummyBytes(1);
        W->WriteInt(k.RedCount);
        for (double v : k.Red) W->WriteZahl(v);
        W->WriteInt(0);
        W->WriteInt(0);
        W->WriteEnd();
        W->Reset();
        TContourColor c(QStringLiteral("Before"), QStringLiteral("0 0.5"), QString(), QString());
        const QString msg = Message([&] { c.StreamReader(*W); });
        EXPECT_EQ(msg, QString::fromUtf8(k.Error));
        if (msg.isEmpty()) {
            // A version 1 block has no name, and reading it clears the previous one instead of
            // keeping "Before".
            EXPECT_EQ(c.Get_MapName(), k.Version >= 2 ? QStringLiteral("Old") : QString());
            EXPECT_EQ(c.Get_Channel(0), (TContourColorPoints{{0, 0}, {1, 1}}));
        } else {
            // The name in the block comes before the channels, and an error message can already
            // quote it, but the map takes over neither until everything has proved valid.
            EXPECT_EQ(c.Get_MapName(), QStringLiteral("Before"));
            EXPECT_EQ(c.Get_Channel(0), (TContourColorPoints{{0, 0.5}}));
        }
    }
}

TEST(XG_ContourColors, MapsFile)
{
    TContourColorList l;
    // An empty name and a missing file are reported by the return value without an exception, and
    // the error list may be left out.
    EXPECT_FALSE(Load_ContourColorsFile(QString(), l));
    EXPECT_FALSE(Load_ContourColorsFile(QStringLiteral("/nonexistent/CCC.ccc"), l));
    EXPECT_TRUE(l.empty());

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("CCC.ccc"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Sunset]\nR=0 1, 1 1\nG=0 0; 1 0.5\nB=0 0.2 1 0\n"
            "[Odd]\nR=0 0 1\n"
            "[Red only]\nR=0 1\n"
            "[Twice]\nG=0 0, 0 1\n");
    // Closing writes out what QFile still buffers; the loader opens the file by name and could
    // otherwise find it incomplete.
    f.close();
    QStringList errors;
    ASSERT_TRUE(Load_ContourColorsFile(name, l, &errors));
    // the bad sections are skipped, the rest read
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]->Get_MapName(), QStringLiteral("Sunset"));
    EXPECT_EQ(l[0]->Get_Channel(1), (TContourColorPoints{{0, 0}, {1, 0.5}}));
    EXPECT_FALSE(l[0]->Get_IsInternal());
    EXPECT_EQ(l[1]->Get_MapName(), QStringLiteral("Red only"));
    EXPECT_EQ(l[1]->Get_Colors()[5], 255u); // missing keys are channels of 0
    // One message for each skipped section, in file order and ending with the section's name.
    EXPECT_EQ(errors, (QStringList{QStringLiteral("Contour color map: Paires of values expected in Odd"),
                                   QStringLiteral("Contour color map: Non-unique abscissa values (0) in Twice")}));
}

TEST(XG_ContourColors, ChooserItems)
{
    TContourColorList buildIn, extra;
    Add_BuildInContourColors(buildIn);
    extra.push_back(std::make_unique<TContourColor>(QStringLiteral("Mine"), QStringLiteral("0 1"), QString(), QString()));
    // The items point at the maps and do not copy them, as the checks on Map show, so this map and
    // both lists must outlive the items.
    const TContourColor selected(buildIn[2].get());
    // Starts with a stale entry to show that filling replaces the list. The nine items are a
    // heading and the selection, a blank line, four built-in maps, and a heading with one map from
    // the file.
    TContourColorItems items{{QStringLiteral("old"), nullptr}};
    Fill_ContourColorItems(&selected, &buildIn, &extra, QStringLiteral("CCC.ccc"), items);
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[0].Text, QStringLiteral("Current selection"));
    EXPECT_EQ(items[0].Map, nullptr);
    EXPECT_EQ(items[1].Map, &selected);
    EXPECT_EQ(items[2].Text, QStringLiteral(" "));
    EXPECT_EQ(items[3].Map, buildIn[0].get());
    EXPECT_EQ(items[7].Text, QStringLiteral("From file: CCC.ccc"));
    EXPECT_EQ(items[8].Text, QStringLiteral("Mine"));
    // Without a selection and built-in maps their headings and the blank line go too, leaving the
    // file heading and "Mine".
    Fill_ContourColorItems(nullptr, nullptr, &extra, QStringLiteral("x"), items);
    EXPECT_EQ(items.size(), 2u);

    // painting: white around, the table's bands, the dot of the selection
    EnsureTestApp();
    QImage img(300, 20, QImage::Format_RGB32);
    // Red occurs in nothing painted here, so a pixel the drawing missed would stand out against
    // the expected black or white.
    img.fill(Qt::red);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter p(&img);
        Draw_ContourColorItem(p, {0, 0, 300, 20}, 1, QStringLiteral("Selected"), buildIn[3].get());
    }
    // The bar starts one "W" of the default font from the left. Measuring it here keeps the probed
    // positions right whatever font the machine has.
    const int barLeft = QFontMetrics(QFont()).horizontalAdvance(QLatin1Char('W'));
    EXPECT_EQ(img.pixel(barLeft / 2, 10), qRgb(0, 0, 0));       // the dot
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 255, 255));            // white left of the bar
    EXPECT_EQ(img.pixel(barLeft + 2, 19), qRgb(0, 0, 0));       // first band black
    EXPECT_EQ(img.pixel(298, 19), qRgb(255, 255, 255));         // last band white
    {
        QPainter p(&img);
        // Drawn over the same image, so the black dot from before must be painted out, not merely
        // left undrawn.
        Draw_ContourColorItem(p, {0, 0, 300, 20}, 0, QStringLiteral("From file: x"), nullptr);
    }
    EXPECT_EQ(img.pixel(barLeft / 2, 10), qRgb(255, 255, 255)); // a header has no dot

    // a look at the chooser's lines
    Fill_ContourColorItems(&selected, &buildIn, &extra, QStringLiteral("CCC.ccc"), items);
    QImage list(300, 20 * static_cast<int>(items.size()), QImage::Format_RGB32);
    {
        QPainter p(&list);
        for (size_t i = 0; i < items.size(); ++i) {
            const int32_t top = 20 * static_cast<int32_t>(i);
            // Item 1 is the selection. Other lines with a map are drawn without text here, and
            // lines without a map show their own heading.
            Draw_ContourColorItem(p, {0, top, 300, top + 20}, i == 1 ? 1u : 0u,
                                  i == 1 ? QStringLiteral("Selected") : (items[i].Map ? QString() : items[i].Text),
                                  items[i].Map);
        }
    }
    ScreenshotImage(list, QStringLiteral("XG_ContourColors_Chooser"));
}
