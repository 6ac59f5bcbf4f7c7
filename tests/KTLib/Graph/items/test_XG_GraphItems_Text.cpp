// The graph items that carry rich text: annotation parameters and
// annotations, the text styles and their factory, the RTF writer and the
// graph-item clipboard image with its hardening.

#include "XG_Annot_Item.h"
#include "XG_Annot_Param.h"
#include "XG_GraphItems_Clipboard.h"
#include "XG_GraphStyles_Text.h"
#include "XG_Marker_Items.h"

#include "ItemTestGraph.h"
#include "Platform/Clipboard.h"
#include "W_Stream.h"
#include "WI_RichText_RTF.h"
#include "WI_RichText_Form.h"
#include "WI_RichView_Utils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TWStreamer> Written(const TAnnotParamClass& p)
{
    auto S = TWStreamer::Create_Memory();
    p.StreamWriter(*S);
    S->Reset();
    return S;
}

QByteArray Image(const std::function<void(TWStreamer&)>& body, const QString& fmt = GraphItemsClipFormatStr)
{
    auto S = TWStreamer::Create_Memory();
    S->WriteString(fmt);
    S->WriteBegin(1);
    body(*S);
    S->WriteEnd();
    return QByteArray(S->Memory(), qsizetype(S->Size()));
}

} // namespace

TEST(AnnotParams, StreamRules)
{
    TAnnotParamClass p(QStringLiteral("plain"));
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Bold"), bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    c.insertText(QStringLiteral(" italic "), italic);
    InsertCurveLink(c, 77, QString());
    p.RichView_SetRTF(doc);
    p.FRelSize = {1.5, 0.5};

    // our document bytes come back with their runs and links
    TAnnotParamClass q;
    q.StreamReader(*Written(p));
    QTextDocument back;
    q.RichView_GetRTF(back);
    bool sawBold = false, sawItalic = false, sawLink = false;
    ForEachTextFragment(back, [&](const QTextFragment& f) {
        if (f.text() == QStringLiteral("Bold") && f.charFormat().fontWeight() >= QFont::Bold) sawBold = true;
        if (f.text().contains(QStringLiteral("italic")) && f.charFormat().fontItalic()) sawItalic = true;
        int64_t id = 0;
        if (f.charFormat().isAnchor() && IsCurveLinkTag(f.charFormat().anchorHref(), id) && id == 77) sawLink = true;
    });
    EXPECT_TRUE(sawBold);
    EXPECT_TRUE(sawItalic);
    EXPECT_TRUE(sawLink);

    // another editor's format string drops the rich text: the plain text shows
    QByteArray bytes(Written(p)->Memory(), qsizetype(Written(p)->Size()));
    const QByteArray tag(AnnotEditorFormatStr);
    const qsizetype at = bytes.indexOf(tag);
    ASSERT_GE(at, 0);
    bytes[at] = 'X';
    TMemoryStream m;
    m.LoadFromBytes(bytes);
    auto S = TWStreamer::Create_Memory(&m);
    S->Reset();
    TAnnotParamClass r;
    r.StreamReader(*S);
    EXPECT_TRUE(r.FTextRVFStream.isEmpty());
    QTextDocument plain;
    r.RichView_GetRTF(plain);
    EXPECT_EQ(plain.toPlainText(), p.FText);

    struct Case
    {
        double Stored, Read;
    };
    for (const Case& k : {Case{3.5, 2.0}, Case{-1, 0}, Case{0.3, 0.3}}) {
        TAnnotParamClass s;
        s.FRelSize = {k.Stored, k.Stored};
        TAnnotParamClass t;
        t.StreamReader(*Written(s));
        EXPECT_DOUBLE_EQ(t.FRelSize.W, k.Read);
    }
    TAnnotParamClass one{QString()};
    EXPECT_EQ(one.FText, QStringLiteral("1"));
}

TEST(AnnotItem, StretchSnapAndStaircase)
{
    TItemTestGraph g(gt_Cartesian, {10, 20, 309, 219});
    TGraphAnnot a(&g, QStringLiteral("note"));
    a.Set_OuterRect({100, 50, 199, 99});
    a.Set_Selected(true);
    // right-edge handle dragged to 3 pixels wide: the minimum 4 x 5 from the old left
    ASSERT_TRUE(a.CheckForClick({197, 72}));
    EXPECT_EQ(a.Get_SelHandle(), grh_RightCenter);
    a.SetClickOffset({197, 72}, true);
    a.Move_Annot({102, 72});
    EXPECT_EQ(a.Get_OuterRect().Left, 100);
    EXPECT_EQ(a.Get_OuterRect().Right - a.Get_OuterRect().Left, 20);

    // moves snap toward zero to multiples of 4
    a.Set_OuterRect({100, 50, 199, 99});
    a.CheckForClick({150, 75});
    a.SetClickOffset({150, 75}, true);
    a.Move_Annot({157, 82});
    EXPECT_EQ(a.Get_OuterRect().Left, 104);
    EXPECT_EQ(a.Get_OuterRect().Top, 56);

    struct Case
    {
        int32_t N, X;
    };
    for (const Case& c : {Case{3, 40}, Case{29, 20}}) {
        TGraphAnnot n(&g, QString());
        n.ResizeAnnot();
        n.Offset_Annot(c.N);
        EXPECT_EQ(n.Get_OuterRect().Left, c.X) << c.N;
    }
}

TEST(AnnotItem, PaintsOntoAPicture)
{
    TItemTestGraph g;
    TGraphAnnot a(&g, QStringLiteral("Level"));
    a.AnnotParam().FBkGroundType = gab_Individual;
    a.AnnotParam().FBkColor = 0x00FFFF; // yellow
    a.Set_OuterRect({60, 40, 159, 89});
    a.Update_Annot();
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    a.Draw_External(p);
    p.end();
    EXPECT_EQ(img.pixelColor(150, 80), QColor(Qt::yellow));
    EXPECT_EQ(img.pixelColor(30, 30), QColor(Qt::white));
}

TEST(TextStyles, FactoryAndAssign)
{
    try {
        CreateGraphStyle(5, QString(), nullptr);
        FAIL();
    } catch (const EKTSystem& e) {
        EXPECT_EQ(e.Code(), 84);
    }
    auto ed = CreateGraphStyle(gst_Editor, QStringLiteral("E"), nullptr);
    auto* e = static_cast<TGraphStyle_Editor*>(ed.get());
    EXPECT_EQ(e->FSetupPrint.FontHeader.Size, 8);
    auto copy = CreateGraphStyle(gst_Annot, QStringLiteral("Copy"), nullptr);
    TGraphStyle_Annot src(QStringLiteral("Src"));
    src.FAnnot.FFrameWidth = 4;
    copy->Assign(src, true);
    EXPECT_EQ(copy->Get_Stylename(), QStringLiteral("Copy"));
    EXPECT_EQ(static_cast<TGraphStyle_Annot*>(copy.get())->FAnnot.FFrameWidth, 4);
}

TEST(RichTextRTF, RunsAndEscapes)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("a{b}\\ \u00e9"), bold);
    const QByteArray rtf = RichTextToRTF(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.endsWith("}"));
    EXPECT_TRUE(rtf.contains("\\b "));
    EXPECT_TRUE(rtf.contains("a\\{b\\}\\\\ \\u233?"));
}

TEST(GraphItemsClipboard, ImageRoundTripAndHardening)
{
    TItemTestGraph g(gt_Contour);
    TGraphItemsClipboardList out(&g);
    TGraphMarkerLevelLegend level(&g);
    level.Set_Absc({12, 0});
    TGraphMarkerProjection proj(&g);
    TGraphMarkerCross cross(&g);
    out.Add(&level);
    out.Add(&proj);
    out.Add(&cross);
    const QByteArray image = out.WriteImage();
    out.Clear();

    TGraphItemsClipboardList in(&g);
    ASSERT_TRUE(in.ReadImage(image));
    ASSERT_EQ(in.Count(), 3);
    EXPECT_EQ(static_cast<TGraphMarkerLine*>(in.Item(0))->Get_MarkerType(), mt_Line);
    EXPECT_EQ(static_cast<TGraphMarkerLine*>(in.Item(0))->Get_Absc().x, 12);
    EXPECT_EQ(static_cast<TGraphMarkerLine*>(in.Item(1))->Get_MarkerType(), mt_Line);
    EXPECT_EQ(static_cast<TGraphMarkerLine*>(in.Item(2))->Get_MarkerType(), mt_Cross);
    in.FreeAllItems();

    // case of the format string does not matter; unknown kinds are skipped
    const QByteArray skipping = Image(
        [](TWStreamer& S) {
            S.WriteInt(3);
            S.WriteBegin(1);
            S.WriteInt(7); // another program's item type
            S.WriteZahl(1);
            S.WriteEnd();
            S.WriteBegin(1);
            S.WriteInt(gi_Annotation);
            S.WriteInt(9); // an annotation kind of a newer program
            S.WriteZahl(2);
            S.WriteEnd();
            S.WriteBegin(1);
            S.WriteInt(gi_Marker);
            S.WriteInt(mt_Line);
            S.WriteBegin(1);
            S.WriteZahl(5);
            S.WriteZahl(0);
            S.WriteEnd();
            S.WriteEnd();
        },
        QStringLiteral("ktteam graph items 000 1.000"));
    ASSERT_TRUE(in.ReadImage(skipping));
    ASSERT_EQ(in.Count(), 1);
    EXPECT_EQ(static_cast<TGraphMarkerLine*>(in.Item(0))->Get_Absc().x, 5);
    in.FreeAllItems();

    struct Bad
    {
        const char* Name;
        QByteArray Bytes;
    };
    const Bad bad[] = {
        {"foreign format", Image([](TWStreamer& S) { S.WriteInt(0); }, QStringLiteral("ORVA Speaker 000 1.000"))},
        {"negative count", Image([](TWStreamer& S) { S.WriteInt(-1); })},
        {"count beyond the bytes", Image([](TWStreamer& S) { S.WriteInt(1 << 30); })},
        {"cut short", image.left(image.size() - 9)},
        {"empty", QByteArray()},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.Name);
        try {
            in.ReadImage(b.Bytes);
            FAIL();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Incompatible copy/paste operation"));
        }
        EXPECT_EQ(in.Count(), 0);
    }
}

TEST(GraphItemsClipboard, ThreeFormatsInOneWrite)
{
    TItemTestGraph g;
    TGraphItemsClipboardList list(&g);
    TGraphMarkerLine m(&g);
    m.Set_Absc({250, 0});
    list.Add(&m);
    list.WriteToClipboard();
    list.Clear();
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(md);
    const QString rtfMime = ClipboardFormatMime(RegisterClipboardFormat(QStringLiteral("Rich Text Format")));
    EXPECT_TRUE(md->hasFormat(rtfMime));
    EXPECT_TRUE(md->data(rtfMime).isEmpty());
    EXPECT_EQ(md->text(), m.GetAsText() + QLatin1Char('\n'));
    TGraphItemsClipboardList in(&g);
    ASSERT_TRUE(in.ReadFromClipboard());
    EXPECT_EQ(static_cast<TGraphMarkerLine*>(in.Item(0))->Get_Absc().x, 250);
    in.FreeAllItems();
}
