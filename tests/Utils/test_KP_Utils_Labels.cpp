/*
 * Checks the texts, choice lists, colours, names and graph defaults that KP_Utils supplies to the
 * user interface, largely by comparing exact strings and values. The choice tests follow one path:
 * a Fill call loads a TChoiceItems, a Select call moves its index, and a ComboValue call reads the
 * enumerator back. UnitType and IsWhiteOnBlack are program-wide variables, so they are changed
 * under a TGlobalGuard that puts the old value back. The document tests run in a fixture whose
 * hooks stand in for the opening of URLs and the PDF-reader notice, and those hooks must be
 * removed before the fixture goes away.
 */
#include "KP_Utils.h"

#include "Platform/ChoiceItems.h"
#include "Platform/Clipboard.h"
#include "Platform/Exception.h"
#include "Platform/MsgBox.h"
#include "Platform/Shell.h"
#include "Platform/SysColors.h"
#include "XG_GraphStyles.h"

#include "ChoiceTestUtils.h"
#include "GlobalGuard.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

TEST(KP_Utils_Labels, StateTextsAndAudienceNames)
{
    // Mute outranks phase inversion: with both flags set the text says nothing about the phase.
    EXPECT_EQ(MuteStateStr(true, true), QStringLiteral("Mute"));
    EXPECT_EQ(MuteStateStr(false, true), QStringLiteral("Activated (phase inverted)"));
    EXPECT_EQ(MuteStateStr(false, false), QStringLiteral("Activated"));
    EXPECT_EQ(XOverStr(true, true), QStringLiteral("active x-over"));
    EXPECT_EQ(XOverStr(true, false), QStringLiteral("passive x-over"));
    EXPECT_TRUE(XOverStr(false, true).isEmpty());
    EXPECT_EQ(AudienceTypeStr(kpa_Surface), QStringLiteral("Surface"));
    EXPECT_EQ(AudienceTypeFromStr(QStringLiteral("STANDING")), kpa_Standing);
    EXPECT_EQ(AudienceTypeFromStr(QStringLiteral("no audience")), kpa_NoAudience);
    // An unknown word gives kpa_NoAudience instead of an error, so a caller cannot tell it from a
    // real "no audience".
    EXPECT_EQ(AudienceTypeFromStr(QStringLiteral("Balcony")), kpa_NoAudience);
    // Round trip over the whole range of ordinals. An enumerator added after kpa_Surface is not
    // covered until this bound moves.
    for (int t = kpa_NoAudience; t <= int(kpa_Surface); ++t)
        EXPECT_EQ(AudienceTypeFromStr(AudienceTypeStr(static_cast<TKPAudienceTypes>(t))), t);
}

TEST(KP_Utils_Labels, UnitsLabelText)
{
    const TGlobalGuard unit(UnitType, kpu_Meter);
    EXPECT_EQ(UnitsLabelStr(true), QStringLiteral("Units: Meter"));
    // A plain assignment is enough here, because the guard above restores the value it saved at
    // construction, whatever is set in between.
    UnitType = kpu_Feet;
    EXPECT_EQ(UnitsLabelStr(false), QStringLiteral("Feet"));
}

TEST(KP_Utils_Labels, NamesOfNewItems)
{
    struct Case
    {
        const char* base;
        // The count matters only when the base holds no number: "Stage left" with 1 gives number
        // 2, while "Array 9" with 3 gives 10, not 4.
        int32_t count;
        const char* venue;
        // The prototype name replaces a base that has no usable words in front of its number: "7"
        // becomes "Speaker 8". It also replaces a base without a number, so "Stage left" becomes
        // "Speaker 2".
        const char* system;   // prototype "Speaker"
    } cases[] = {
        {"Balcony 3", 0, "Balcony 4", "Balcony 4"},
        {"7", 2, "V 8", "Speaker 8"},
        {"", 5, "V6", "Speaker 6"},
        {"Array 9", 3, "Array 10", "Array 10"},
        {"Stage left", 1, "V2", "Speaker 2"},
        {"  Floor  12", 0, "Floor 13", "Floor 13"},
        {"Line 3a", 0, "Line 4", "Line 4a"},   // the last number counts; a system keeps what follows it
        {"Array 1 left", 0, "Array 2", "Array 2 left"},
        {"Zone 2147483647", 0, "Zone 2147483648", "Zone 2147483648"},   // never wraps
    };
    for (const Case& c : cases) {
        // The rows share the same two checks, so the trace is what names the failing base.
        SCOPED_TRACE(c.base);
        EXPECT_EQ(NewVenueItemName(QString::fromLatin1(c.base), c.count), QString::fromLatin1(c.venue));
        EXPECT_EQ(NewSystemName(QString::fromLatin1(c.base), QStringLiteral("Speaker"), c.count),
                  QString::fromLatin1(c.system));
    }
    // A null name is treated like the empty one in the table: prototype plus count + 1, here 3 + 1
    // = 4.
    EXPECT_EQ(NewSystemName(QString(), QStringLiteral("Speaker"), 3), QStringLiteral("Speaker 4"));
}

class KP_Utils_Documents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The message box log is shared by the whole program, so entries from an earlier test
        // would spoil the checks for an empty log.
        HeadlessMsgBox::Clear();
        SetOpenUrlHook([this](const QUrl& u) {
            FOpened << u.toLocalFile();
            // Read through the captured pointer at the time of the call, so a test can change the
            // outcome after the hook is installed.
            return FOpenWorks;
        });
        SetPdfReaderNoticeHook([this] { ++FNotices; });
    }
    void TearDown() override
    {
        // Both hooks capture this fixture object, which is destroyed after the test. Left in
        // place, they would point to a dead object.
        SetOpenUrlHook({});
        SetPdfReaderNoticeHook({});
        HeadlessMsgBox::Clear();
    }
    QStringList FOpened;
    bool FOpenWorks = true;
    int FNotices = 0;
};

TEST_F(KP_Utils_Documents, OpenDocumentFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("manual.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();

    // what cannot be opened is raised for the command to tell
    const auto reason = [](const QString& aFile) {
        // Turns the outcome into a string: the message of the exception, or a null string if none
        // was thrown, which then fails the comparison with the expected text.
        try {
            OpenDocumentFile(aFile);
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(reason(QString()), QStringLiteral("There is currently no documentation for this item."));
    EXPECT_TRUE(FOpened.isEmpty());
    // The name is never created on disk, so this is the case of a known document whose file is
    // absent. The message ends with the full path.
    const QString missing = dir.filePath(QStringLiteral("later.pdf"));
    EXPECT_EQ(reason(missing), QStringLiteral("Documentation file will be available soon:\r\n") + missing);
    EXPECT_TRUE(FOpened.isEmpty());
    // Both failures reach the caller as exceptions alone; the function itself shows no message
    // box.
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());

    OpenDocumentFile(pdf);
    EXPECT_EQ(FOpened, QStringList{pdf});
    EXPECT_EQ(FNotices, 0);
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());

    FOpenWorks = false;   // no program for the document: the PDF-reader notice
    OpenDocumentFile(pdf);
    EXPECT_EQ(FNotices, 1);
}

TEST(KP_Utils_Labels, RadiationTypeChoices)
{
    TChoiceItems c;
    FillRadiationTypeCombo(TKPRadiationSet{}, c);
    EXPECT_EQ(ChoiceTexts(c), QStringList{QStringLiteral("Omni")});
    // The set is written with kprad_CardioRight first, yet the list comes out in its own order.
    // The refill also drops the earlier "Omni" item.
    FillRadiationTypeCombo(TKPRadiationSet{kprad_CardioRight, kprad_Cardio}, c);
    EXPECT_EQ(ChoiceTexts(c), (QStringList{QStringLiteral("Cardio"), QStringLiteral("Cardio-Right")}));
    // kprad_Omni is the answer for no selection even though this list does not offer it.
    EXPECT_EQ(RadiationTypeComboValue(c), kprad_Omni);   // nothing selected
    SelectRadiationTypeCombo(kprad_CardioRight, c);
    EXPECT_EQ(c.Get_ItemIndex(), 1);
    EXPECT_EQ(RadiationTypeComboValue(c), kprad_CardioRight);
    SelectRadiationTypeCombo(kprad_CardioAlt, c);   // not offered: the first item
    EXPECT_EQ(RadiationTypeComboValue(c), kprad_Cardio);
    // With an empty list there is no first item to fall back on, so the index stays at -1 and the
    // value is kprad_Omni again.
    c.Clear();
    SelectRadiationTypeCombo(kprad_Cardio, c);
    EXPECT_EQ(c.Get_ItemIndex(), -1);
    EXPECT_EQ(RadiationTypeComboValue(c), kprad_Omni);
}

TEST(KP_Utils_Labels, AudienceTypeChoices)
{
    TChoiceItems c;
    // An empty set means no restriction: all five types are offered. "Surface" comes second
    // although kpa_Surface is the last enumerator, so an item's index must not be taken for its
    // type.
    FillAudienceTypeCombo(c, {});
    EXPECT_EQ(ChoiceTexts(c), (QStringList{QStringLiteral("No audience (good for picture)"), QStringLiteral("Surface (SPL)"),
                                     QStringLiteral("Seated (SPL)"), QStringLiteral("Standing (SPL)"),
                                     QStringLiteral("Disabled")}));
    EXPECT_EQ(AudienceTypeComboValue(c), kpa_Seated);
    FillAudienceTypeCombo(c, {kpa_Seated, kpa_Surface});
    EXPECT_EQ(ChoiceTexts(c), (QStringList{QStringLiteral("Surface (SPL)"), QStringLiteral("Seated (SPL)")}));
    // The type travels with the item as its object, which keeps the value right when a shorter
    // list shifts the indexes.
    EXPECT_EQ(c.Object(0), kpa_Surface);
    SelectAudienceTypeCombo(kpa_Seated, c);
    EXPECT_EQ(AudienceTypeComboValue(c), kpa_Seated);
    // kpa_Disabled is not in this list, so the selection falls to the first item, kpa_Surface.
    SelectAudienceTypeCombo(kpa_Disabled, c);
    EXPECT_EQ(AudienceTypeComboValue(c), kpa_Surface);
}

TEST(KP_Utils_Labels, KdCoverageChoices)
{
    TChoiceItems c;
    FillKdHFCoverageCombo(TKPKdArrayRadSet{kdr_None, kdr_KD84B, kdr_KD84N}, c);
    EXPECT_EQ(ChoiceTexts(c), (QStringList{QStringLiteral(" - "), QStringLiteral("Broad"), QStringLiteral("Narrow")}));
    // Without a Select call the value is kdr_KD84B, not the kdr_None of the first item.
    EXPECT_EQ(KdHFCoverageComboValue(c), kdr_KD84B);
    SelectKdHFCoverageCombo(kdr_KD84N, c);
    EXPECT_EQ(KdHFCoverageComboValue(c), kdr_KD84N);
    FillKdHFCoverageCombo(TKPKdArrayRadSet{kdr_KD84N}, c);
    EXPECT_EQ(ChoiceTexts(c), QStringList{QStringLiteral("Narrow")});
    SelectKdHFCoverageCombo(kdr_None, c);
    EXPECT_EQ(KdHFCoverageComboValue(c), kdr_KD84N);
}

TEST(KP_Utils_Labels, AudienceItemColoursAndDrawing)
{
    // Red sits in the lowest byte of these colour numbers, so 0x000080 is a dark red and not a
    // dark blue.
    constexpr uint32_t maroon = 0x000080, green = 0x008000, gray = 0x808080;
    EXPECT_EQ(AudienceTypeComboItemColor(kpa_Seated, true, false), maroon);
    EXPECT_EQ(AudienceTypeComboItemColor(kpa_Standing, true, false), maroon);
    EXPECT_EQ(AudienceTypeComboItemColor(kpa_Surface, true, false), maroon);
    EXPECT_EQ(AudienceTypeComboItemColor(kpa_NoAudience, true, false), green);
    EXPECT_EQ(AudienceTypeComboItemColor(kpa_Disabled, true, false), gray);
    // A false second argument outranks the third: the result is gray although the third is true.
    // The third replaces the type's colour only when the second is true.
    EXPECT_EQ(AudienceTypeComboItemColor(kpa_Seated, false, true), gray);
    EXPECT_EQ(AudienceTypeComboItemColor(kpa_Seated, true, true), SystemColor(14));

    // Qt needs an application object before text can be drawn, so the test stops here if there is
    // none.
    ASSERT_TRUE(EnsureTestApp());
    TChoiceItems c;
    FillAudienceTypeCombo(c, {});
    QImage img(200, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont font = p.font();
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    DrawAudienceTypeComboItem(c, true, 0, p, QRect(0, 0, 200, 20), false);   // "No audience ...", green
    // This call must leave the first drawing alone. If it cleared the rectangle, no ink would
    // remain and the count below would fail.
    DrawAudienceTypeComboItem(c, true, 99, p, QRect(0, 0, 200, 20), false);  // outside: nothing
    p.end();
    const QRgb background = ColorToQColor(SystemColor(5)).rgb();
    // firstX starts beyond the image width of 200, so the first inked pixel is sure to lower it.
    int inked = 0, firstX = 1000;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor px(img.pixel(x, y));
            // Whatever differs from SystemColor(5) counts as ink, so the item has to fill its
            // rectangle with that colour as well as draw its text.
            if (px.rgb() == background) continue;
            ++inked;
            firstX = std::min(firstX, x);
            EXPECT_GE(px.green(), px.red()) << x << "," << y;   // green text, nothing reddish
        }
    EXPECT_GT(inked, 20);
    // The text keeps a left margin of at least 5 pixels.
    EXPECT_GE(firstX, 5);
}

TEST(KP_Utils_Labels, ListColoursFollowTheStoredScheme)
{
    // The stored scheme uses fixed colours, black and a light gray. With the flag off, both
    // functions follow the system colours instead.
    const TGlobalGuard scheme(IsWhiteOnBlack, true);
    EXPECT_EQ(BackgroundColor(), 0u);
    EXPECT_EQ(TextColor(), RGBToColor(204, 204, 204));
    IsWhiteOnBlack = false;
    EXPECT_EQ(BackgroundColor(), SystemColor(5));
    EXPECT_EQ(TextColor(), SystemColor(8));
}

TEST(KP_Utils_Labels, EmbeddedGraphLayout)
{
    TGraphStyle_Layout style;
    // Starts from non-zero styles, so that clearing the contour entry and leaving the Cartesian
    // one can both be seen.
    style.FGrid.GridStyles[gt_Contour] = static_cast<TGridStyleTypes>(3);
    style.FGrid.GridStyles[gt_Cartesian] = static_cast<TGridStyleTypes>(2);
    TGraphLegendFormatRec f;
    f.LegendStr = QStringLiteral("Level");
    f.DeciUnits = {5, ut_Level};
    style.Set_LegendFormat(gt_Contour, gar_zAxis, f);
    InitGraphLayoutStyle(style, gt_Contour);

    EXPECT_EQ(style.FGrid.GridStyles[gt_Contour], 0u);
    EXPECT_EQ(style.FGrid.GridStyles[gt_Cartesian], 2u);   // other graph types untouched
    EXPECT_TRUE(style.FGrid.HorizLegendCentered);
    for (TGraphAxisTypes a : {gar_xAxis, gar_yAxis, gar_zAxis}) {
        TGraphLegendFormatRec g;
        style.Get_LegendFormat(gt_Contour, a, g);
        EXPECT_EQ(g.DeciUnits.D, 2);
        EXPECT_EQ(g.DeciUnits.U, ut_SCI);
    }
    TGraphLegendFormatRec z;
    style.Get_LegendFormat(gt_Contour, gar_zAxis, z);
    EXPECT_EQ(z.LegendStr, QStringLiteral("Level"));   // only the number format changes
    TGraphLegendFormatRec cart;
    style.Get_LegendFormat(gt_Cartesian, gar_xAxis, cart);
    // Only gt_Contour was initialised, so the Cartesian format still has its default 0 and not 2.
    EXPECT_EQ(cart.DeciUnits.D, 0);
    // From here on the checks pin the fixed layout numbers; a deliberate change to
    // InitGraphLayoutStyle has to be repeated here.
    EXPECT_EQ(style.FRangeLevel.FixeddB, 30);
    EXPECT_EQ(style.FSpacing.Units, mu_Pixel);
    EXPECT_EQ(style.FSpacing.NumLegLeft, 40);
    EXPECT_EQ(style.FSpacing.NumLegRight, 20);
    EXPECT_EQ(style.FSpacing.ContourLevelLegendWidth, 45);
    EXPECT_EQ(style.FCurves.LineWidth, 3);
    EXPECT_EQ(style.FFont.Size, 8);
    EXPECT_FALSE(style.FFont.SizeGraphDyn);
    EXPECT_FALSE(style.FFont.SizeLegendDyn);

    TGraphStyle_Layout cartesian;
    InitGraphLayoutStyle(cartesian, gt_Cartesian);
    for (TGraphAxisTypes a : {gar_xAxis, gar_zLAxis}) {
        TGraphLegendFormatRec g;
        cartesian.Get_LegendFormat(gt_Cartesian, a, g);
        EXPECT_EQ(g.DeciUnits.D, 2);
    }
    TGraphLegendFormatRec right;
    cartesian.Get_LegendFormat(gt_Cartesian, gar_zRAxis, right);
    EXPECT_EQ(right.DeciUnits.D, 0);   // the right value axis is not among the four
}

TEST(KP_Utils_Labels, SpeakerClipboardFormatIsRegisteredAtStart)
{
    // Nothing in this test registers the format, so a non-zero number shows that it happened
    // earlier.
    EXPECT_NE(SpeakerClipboardFormat, 0u);
    EXPECT_EQ(ClipboardFormatName(SpeakerClipboardFormat), QStringLiteral("VxSpeaker_Items"));
    // Format names ignore case, and registering a known name again returns the number it already
    // has.
    EXPECT_EQ(RegisterClipboardFormat(QStringLiteral("vxspeaker_items")), SpeakerClipboardFormat);
}
