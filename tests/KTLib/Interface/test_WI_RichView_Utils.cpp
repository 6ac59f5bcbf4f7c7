/*
 * Exercises the rich text helpers in three areas. Style and setup records are written to a memory
 * stream and read back, some from blocks built by hand. Curve links, text runs whose anchor is
 * CDID= and a curve number, are inserted, renumbered, removed and drawn as legends by an installed
 * drawer. Documents are turned into bytes and back with their pictures, and pictures are inserted
 * through scripted file dialogs. The tests that use Qt documents or painting first make sure of a
 * QGuiApplication. The legend drawer is shared state, so the test that sets it also clears it.
 */
#include "WI_RichView_Utils.h"
#include "WI_RichText_Form.h"

#include "FilerTestHost.h"
#include "_KT_Procs.h"
#include "Platform/Exception.h"
#include "W_IniFiles.h"
#include "XG_CurveDataBase.h"
#include "XG_Graph_Base.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// Gives a reader at the start of what s holds, wherever the writing left s. The caller owns it;
// used as *Rewound(*s) in a call, the temporary lives until that call has returned.
std::unique_ptr<TWStreamer> Rewound(TWStreamer& s)
{
    auto r = TWStreamer::Create_MemoryReadOnly(s);
    r->Reset();
    return r;
}

/// The tags of the runs of a document, in order ("" for untagged text).
QStringList Tags(const QTextDocument& d)
{
    // One entry per run of equal format; an empty block adds none. Untagged text adds an empty
    // string, so callers filter for CDID before they compare.
    QStringList l;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            l << (f.isAnchor() ? f.anchorHref() : QString());
        }
    return l;
}

// A graph with just what the link functions ask for: whether it shows legends and which curve an
// ID names. The map does not own its curves, so they must outlive the drawing calls.
class TLegendGraph : public TWGraph_Base
{
public:
    bool Legends = true;
    std::map<int64_t, TCurveDataBase*> Curves;
    bool HasLegends(bool) override { return Legends; }
    TCurveDataBase* Get_CurveOnID(int64_t anID) override
    {
        const auto it = Curves.find(anID);
        return it == Curves.end() ? nullptr : it->second;
    }
};

} // namespace

TEST(WI_RichView_Utils, AParagraphStyleReadsBackFieldByField)
{
    // The defaults are checked first; the values set next differ from them, so a field lost on the
    // way would show up as its default in q.
    TEditorParaParamClass p;
    EXPECT_EQ(p.FParaName, QStringLiteral("Normal"));
    EXPECT_EQ(p.FFont.Name, QStringLiteral("Verdana"));
    EXPECT_EQ(p.FLineSpacing, 100);
    p.FParaName = QStringLiteral("Caption");
    p.FHorizAlign = epa_Center;
    p.FUnits = mu_Inch;
    p.FIndentLeft = 1.5;
    p.FIndentRight = 0.25;
    p.FIndentFirst = -0.5;
    p.FSpaceBefore = 3;
    p.FSpaceAfter = 7;
    p.FLineSpacing = 150;
    p.FFont = {QStringLiteral("Arial"), 12, {gfsBold, gfsStrikeOut}, 0x0000FF, 0x00FF00};
    p.FNextParaName = QStringLiteral("Body");
    p.FKeyShortCut = QStringLiteral("Ctrl+1");
    auto s = TWStreamer::Create_Memory();
    p.StreamWriter(*s);
    TEditorParaParamClass q;
    q.StreamReader(*Rewound(*s));
    EXPECT_EQ(q.FParaName, p.FParaName);
    EXPECT_EQ(q.FHorizAlign, epa_Center);
    EXPECT_EQ(q.FUnits, mu_Inch);
    EXPECT_EQ(q.FIndentLeft, 1.5);
    EXPECT_EQ(q.FIndentRight, 0.25);
    EXPECT_EQ(q.FIndentFirst, -0.5);
    EXPECT_EQ(q.FSpaceBefore, 3);
    EXPECT_EQ(q.FSpaceAfter, 7);
    EXPECT_EQ(q.FLineSpacing, 150);
    EXPECT_EQ(q.FFont.Name, QStringLiteral("Arial"));
    EXPECT_EQ(q.FFont.Size, 12);
    EXPECT_EQ(q.FFont.StyleSet, (TFontStyleSet{gfsBold, gfsStrikeOut}));
    EXPECT_EQ(q.FFont.Color, 0x0000FFu);
    EXPECT_EQ(q.FFont.BkColor, 0x00FF00u);
    EXPECT_EQ(q.FNextParaName, QStringLiteral("Body"));
    EXPECT_EQ(q.FKeyShortCut, QStringLiteral("Ctrl+1"));
}

TEST(WI_RichView_Utils, ChangesOfTheUserSurviveAChangeOfTheBaseStyle)
{
    // All three start with the same defaults, so each difference is one set below. A field of mine
    // that still equals oldBase takes the value of newBase, one that differs stays: line spacing
    // goes from 100 to 120, while the user's size 9 stays although newBase has 14. Where both
    // changed the spacing before, to 8 and to 4, the user's 4 wins.
    TEditorParaParamClass oldBase, newBase, mine;
    newBase.FLineSpacing = 120;
    newBase.FFont.Size = 14;
    newBase.FFont.Name = QStringLiteral("Arial");
    mine.FFont.Size = 9;        // the user's own size
    mine.FSpaceBefore = 4;      // and spacing
    newBase.FSpaceBefore = 8;
    mine.Assign_Compare(newBase, oldBase, true);
    EXPECT_EQ(mine.FLineSpacing, 120);
    EXPECT_EQ(mine.FFont.Name, QStringLiteral("Arial"));
    EXPECT_EQ(mine.FFont.Size, 9);
    EXPECT_EQ(mine.FSpaceBefore, 4);
}

TEST(WI_RichView_Utils, TheSetupRecordsHaveTheirBlocks)
{
    TEditorPrintSetupRec r;
    r.Units = mu_Inch;
    r.Margin_Left = 1;
    r.Margin_Bottom = 2.5;
    r.HeaderOptions = {dho_Date, dho_FooterLine};
    r.FontFooter.Name = QStringLiteral("Courier");
    r.PrinterName = QStringLiteral("Office");
    r.Orientation = 1;
    r.PaperSize = 9;
    r.CompanyName = QStringLiteral("Sound Co");
    r.Address2 = QStringLiteral("Main Street");
    r.GraphPrintItems = {dxp_Annots, dxp_DrawLegends};
    auto s = TWStreamer::Create_Memory();
    WriteEditorPrintSetupRec(r, *s);
    TEditorPrintSetupRec q;
    ReadEditorPrintSetupRec(*Rewound(*s), q);
    EXPECT_EQ(q.Units, mu_Inch);
    EXPECT_EQ(q.Margin_Bottom, 2.5);
    EXPECT_EQ(q.HeaderOptions, r.HeaderOptions);
    EXPECT_EQ(q.FontFooter.Name, QStringLiteral("Courier"));
    EXPECT_EQ(q.Orientation, 1);
    EXPECT_EQ(q.PaperSize, 9);
    EXPECT_EQ(q.Address2, QStringLiteral("Main Street"));
    EXPECT_EQ(q.GraphPrintItems, r.GraphPrintItems);

    // a block of version 1 has no print items: the record keeps its own
    auto v1 = TWStreamer::Create_Memory();
    // Built by hand in the order the reader expects: units, four margins, header options, two
    // fonts, a string, two integers and three strings. The block ends there, without print items.
    v1->WriteBegin(1);
    v1->WriteType(mu_Millimeter);
    for (int i = 0; i < 4; ++i) v1->WriteZahl(10);
    WriteEditorHeaderOptions({dho_DocTitle}, *v1);
    WriteEditorFontRec(TEditorFontRec(), *v1);
    WriteEditorFontRec(TEditorFontRec(), *v1);
    v1->WriteString(QString());
    v1->WriteInt(0);
    v1->WriteInt(0);
    for (int i = 0; i < 3; ++i) v1->WriteString(QString());
    v1->WriteEnd();
    TEditorPrintSetupRec old;
    old.GraphPrintItems = {dxp_Marker};
    ReadEditorPrintSetupRec(*Rewound(*v1), old);
    EXPECT_EQ(old.GraphPrintItems, TGraphDoExtPaintSet{dxp_Marker});
    EXPECT_EQ(old.Margin_Left, 10);

    // header options of another count are skipped and give the empty set
    auto h = TWStreamer::Create_Memory();
    // The inner block claims nine options. The 4711 behind it, still within the outer block, shows
    // that the reader has passed over the whole inner block and stands at the next value.
    h->WriteBegin(1);
    h->WriteBegin(1);
    h->WriteInt(9);
    for (int i = 0; i < 9; ++i) h->WriteBoolean(true);
    h->WriteEnd();
    h->WriteInt(4711);
    h->WriteEnd();
    auto hr = Rewound(*h);
    hr->ReadBegin(1);
    TEditorHeaderOptionSet set{dho_Date};
    ReadEditorHeaderOptions(*hr, set);
    EXPECT_TRUE(set.IsEmpty());
    int32_t after = 0;
    hr->ReadInt(after, 1);
    hr->ReadEnd();
    EXPECT_EQ(after, 4711);

    TEditorGraphSetupRec g{mu_Pixel, QStringLiteral("Report")};
    auto gs = TWStreamer::Create_Memory();
    WriteEditorGraphSetupRec(g, *gs);
    // Pins the exact size of the block, 82 bytes in all, so a field added or widened shows up here
    // even if writer and reader still agree.
    EXPECT_EQ(gs->Size(), 16 + 4 + 52 + 4 + 6);
    TEditorGraphSetupRec gb;
    ReadEditorGraphSetupRec(*Rewound(*gs), gb);
    EXPECT_EQ(gb.Units, mu_Pixel);
    EXPECT_EQ(gb.StyleName, QStringLiteral("Report"));
}

TEST(WI_RichView_Utils, CurveLinksAreTaggedRemappedAndEnded)
{
    ASSERT_TRUE(EnsureTestApp<QGuiApplication>());
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Curves:"));
    InsertCurveLink(c, 5, QStringLiteral("front"));
    InsertCurveLink(c, 9, QString());
    // A link is a space, five underscores and a space. A name is followed by a line break; an
    // empty name adds nothing.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Curves: _____ front\n _____ "));
    EXPECT_EQ(Tags(doc).filter(QStringLiteral("CDID")), (QStringList{"CDID=5", "CDID=9"}));

    int64_t id = 0;
    EXPECT_TRUE(IsCurveLinkTag(QStringLiteral("cdid=12"), id));
    EXPECT_EQ(id, 12);
    // The prefix alone makes it a link. A number that cannot be read gives -1, so a true result
    // does not yet mean a usable ID.
    EXPECT_TRUE(IsCurveLinkTag(QStringLiteral("CDID=x"), id));
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(IsCurveLinkTag(QStringLiteral("https://x.org"), id));

    // Curve 5 becomes 12, and 9, which is not in the map, loses its tag. Both count, hence 2, and
    // the text stays the same.
    EXPECT_EQ(RemapCurveLinkTags({{5, 12}}, doc), 2);
    EXPECT_EQ(Tags(doc).filter(QStringLiteral("CDID")), QStringList{QStringLiteral("CDID=12")});
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Curves: _____ front\n _____ "));

    // at the end of a link typing goes on outside it
    QTextCursor end(&doc);
    // The word with its colon takes 7 characters and the leading space makes 8; five underscores
    // more put the cursor at 13.
    end.setPosition(8 + 5); // behind the first placeholder
    RemoveCurveLinks(end);
    end.insertText(QStringLiteral("x"));
    // One space has come in ahead of the x, between link and typed text. Nothing was selected, so
    // the link itself keeps its tag.
    EXPECT_TRUE(doc.toPlainText().startsWith(QStringLiteral("Curves: _____ x front")));
    EXPECT_EQ(Tags(doc).filter(QStringLiteral("CDID")), QStringList{QStringLiteral("CDID=12")});
    // a selection loses every tag
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    RemoveCurveLinks(all);
    EXPECT_TRUE(Tags(doc).filter(QStringLiteral("CDID")).isEmpty());
}

TEST(WI_RichView_Utils, ALinkIsDrawnAsTheLegendOfItsCurveOnceThereIsADrawer)
{
    ASSERT_TRUE(EnsureTestApp<QGuiApplication>());
    TLegendGraph graph;
    TCurveDataBase curve(0, false);
    graph.Curves[7] = &curve;
    QImage img(60, 20, QImage::Format_RGB32);
    QPainter p(&img);
    QRect pic;
    const QRect item(0, 0, 60, 20);
    EXPECT_EQ(DrawCurveLinkItem(&graph, QStringLiteral("CDID=7"), p, item, false, pic), cld_AsText); // no drawer yet
    QRect drawnAt;
    SetCurveLegendDrawer([&](TWGraph_Base&, TCurveDataBase& c, QPainter&, const QRect& r, bool) {
        EXPECT_EQ(&c, &curve);
        drawnAt = r;
    });
    EXPECT_EQ(DrawCurveLinkItem(&graph, QStringLiteral("CDID=7"), p, item, false, pic), cld_Drawn);
    // The drawer's rectangle is not the item's, and pic comes back as 60 x 10; that size appears
    // again in the RTF header below as picw60 and pich10.
    EXPECT_EQ(drawnAt, QRect(0, 4, 60, 18));
    EXPECT_EQ(pic, QRect(0, 0, 60, 10));
    // A link whose curve is unknown is dropped, while a tag that is no curve link is left to be
    // drawn as text.
    EXPECT_EQ(DrawCurveLinkItem(&graph, QStringLiteral("CDID=8"), p, item, false, pic), cld_Dropped);
    EXPECT_EQ(DrawCurveLinkItem(&graph, QStringLiteral("other"), p, item, false, pic), cld_AsText);
    QByteArray rtf;
    EXPECT_TRUE(SaveCurveLinkItemToRTF(&graph, QStringLiteral("CDID=7"), pic, rtf));
    EXPECT_TRUE(rtf.startsWith("{\\pict\\pngblip\\picw60\\pich10"));
    EXPECT_TRUE(rtf.endsWith('}'));
    graph.Legends = false;
    EXPECT_EQ(DrawCurveLinkItem(&graph, QStringLiteral("CDID=7"), p, item, false, pic), cld_AsText);
    // The drawer refers to curve and drawnAt, locals of this test. Left installed, it would hold
    // references to dead objects.
    SetCurveLegendDrawer({});
}

TEST(WI_RichView_Utils, TheStorageFormKeepsTextLinksAndPictures)
{
    ASSERT_TRUE(EnsureTestApp<QGuiApplication>());
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Main hall "), bold);
    InsertCurveLink(c, 3, QString());
    QImage pic(8, 4, QImage::Format_RGB32);
    pic.fill(Qt::red);
    // The text refers to the picture by name, so the image is registered under that name for
    // RichTextToBytes to find and store.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("red.png")), pic);
    c.insertImage(QStringLiteral("red.png"));
    const QByteArray bytes = RichTextToBytes(doc);

    QTextDocument back;
    ASSERT_TRUE(RichTextFromBytes(back, bytes, QStringLiteral("plain")));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    EXPECT_EQ(Tags(back).filter(QStringLiteral("CDID")), QStringList{QStringLiteral("CDID=3")});
    EXPECT_TRUE(back.begin().begin().fragment().charFormat().font().bold());
    const QImage img = back.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("red.png"))).value<QImage>();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(1, 1), QColor(Qt::red).rgb());

    struct TCase
    {
        const char* Name;
        QByteArray Bytes;
    };
    // Bytes that are no complete stored document give false and the fallback text. Half of a valid
    // one is rejected too, not read as a shorter document.
    const TCase older[] = {{"empty", {}},
                           {"another editor's bytes", QByteArray("RVF\x01\x02 binary data of another editor")},
                           {"cut short", bytes.left(bytes.size() / 2)}};
    for (const TCase& o : older) {
        QTextDocument d;
        EXPECT_FALSE(RichTextFromBytes(d, o.Bytes, QStringLiteral("Fallback text"))) << o.Name;
        EXPECT_EQ(d.toPlainText(), QStringLiteral("Fallback text")) << o.Name;
    }
}

TEST(WI_RichView_Utils, StoredTextNeverLoadsPicturesFromFiles)
{
    ASSERT_TRUE(EnsureTestApp<QGuiApplication>());
    TTempSettingsEnv env;
    QImage pic(4, 4, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    const QString file = env.Path(QStringLiteral("secret.png"));
    ASSERT_TRUE(pic.save(file));
    // stored text that names a file of the disk as its picture, without the picture
    class TNoFiles : public QTextDocument
    {
    protected:
        // Keeps this document from loading the file itself, so that the bytes carry the name
        // without the image.
        QVariant loadResource(int, const QUrl&) override { return {}; }
    } doc;
    doc.setHtml(QStringLiteral("<p>see <img src=\"%1\"> here</p>").arg(file));
    const QByteArray bytes = RichTextToBytes(doc);
    QTextDocument back;
    ASSERT_TRUE(RichTextFromBytes(back, bytes, QString()));
    // The text still loads with a true result. The image is left out together with its placeholder
    // character, which leaves the two spaces side by side.
    EXPECT_EQ(back.toPlainText(), QStringLiteral("see  here"));
}

TEST(WI_RichView_Utils, APictureIsInsertedAndItsFolderRemembered)
{
    ASSERT_TRUE(EnsureTestApp<QGuiApplication>());
    TTempSettingsEnv env;
    TFileDialogAnswers dialogs;
    TMsgBoxLog boxes;
    QImage pic(6, 3, QImage::Format_RGB32);
    pic.fill(Qt::green);
    const QString file = env.Path(QStringLiteral("stage.png"));
    ASSERT_TRUE(pic.save(file));
    QTextDocument doc;
    QTextCursor c(&doc);
    dialogs.Answers = {file};
    // The index the dialog reports is stored for the next time: the first request starts with 0,
    // as nothing is stored yet, and the second with this 3.
    dialogs.FilterIndex = 3; // the PNG entry
    EXPECT_TRUE(InsertPictureFromFile(QStringLiteral("Annotations"), c));
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].FilterIndex, 0);
    EXPECT_TRUE(dialogs.Requests[0].Filter.startsWith(QStringLiteral("All (*.jpg;*.png;*.bmp;*.ico;*.emf;*.wmf)|")));
    EXPECT_EQ(doc.toPlainText(), QString(QChar::ObjectReplacementCharacter));
    EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("stage.png"))).isNull());
    std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
    EXPECT_EQ(ini->ReadInteger(QStringLiteral("Annotations"), QStringLiteral("LastFilterIndex_Picture"), 0), 3);
    EXPECT_EQ(ini->ReadString(QStringLiteral("Annotations"), QStringLiteral("RecentPath_Picture"), QString()),
              QFileInfo(file).absolutePath());

    // the next dialog starts there; a file that is no picture is reported
    const QString broken = env.Path(QStringLiteral("broken.png"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    dialogs.Answers = {broken};
    QString reason;
    try {
        InsertPictureFromFile(QStringLiteral("Annotations"), c);
    } catch (const Exception& E) {
        reason = E.Message();
    }
    EXPECT_EQ(dialogs.Requests[1].InitialDir, QFileInfo(file).absolutePath());
    EXPECT_EQ(dialogs.Requests[1].FilterIndex, 3);
    EXPECT_TRUE(reason.startsWith(QStringLiteral("Unable to open file \r\n") + broken)) << reason.toStdString();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << "raised for the window to show, not shown";
    EXPECT_EQ(doc.toPlainText(), QString(QChar::ObjectReplacementCharacter)) << "nothing inserted";
    EXPECT_FALSE(InsertPictureFromFile(QStringLiteral("Annotations"), c)); // cancelled
}

TEST(WI_RichView_Utils, SymbolsAndGridSnapping)
{
    const QString s = GetSymbolCharacters();
    // Space to slash are 16 characters, colon to tilde 69 and 161 to 254 another 94, which makes
    // 179 with the digits left out.
    EXPECT_EQ(s.size(), 16 + 69 + 94);
    EXPECT_EQ(s.front(), QLatin1Char(' '));
    EXPECT_EQ(s.back(), QChar(254));
    for (QChar ch : s) EXPECT_FALSE(ch.isDigit());

    struct TCase
    {
        int In, Out;
        bool Changed;
    };
    // Values snap toward zero to a multiple of ten, negative ones too: -27 gives -20, not -30, and
    // 9 gives 0. The result tells whether the value moved.
    const TCase cases[] = {{27, 20, true}, {-27, -20, true}, {30, 30, false}, {9, 0, true}};
    for (const TCase& c : cases) {
        int v = c.In;
        EXPECT_EQ(SnapToGrid(v), c.Changed) << c.In;
        EXPECT_EQ(v, c.Out) << c.In;
    }
    int x = 31, y = 40;
    // One moved value is enough for true: 31 goes to 30, while 40 is on the grid already.
    EXPECT_TRUE(SnapToGrid2(x, y));
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
}
