/*
 * Stores the paragraph, font and page settings of a rich-text editor, handles links from a text to
 * the curves of a graph, and inserts pictures. The writer and reader of a record form a pair
 * around one versioned block and have to treat the same fields in the same order. A curve link is
 * a run of text whose anchor reference holds the curve's id; it is made by CurveLinkTag() and
 * recognised by IsCurveLinkTag(). Legends are painted by one function shared by the whole program,
 * which has to be set beforehand; until then links stay text.
 */
#include "WI_RichView_Utils.h"

#include "Platform/Exception.h"
#include "Platform/IniFile.h"
#include "Platform/Stream.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_IniFiles.h"
#include "W_ProcsForms.h"
#include "W_Stream_Utils.h"
#include "WI_Dialogs.h"
#include "WI_ResStr.h"
#include "W_Strings.h"
#include "WI_RichText_Form.h"
#include "XG_Filer.h"
#include "XG_Graph_Base.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QUrl>

#include <vector>

namespace {

// The static is built at the first call, so a drawer can be set from any source file without
// regard to the order in which global objects are initialised.
TCurveLegendDrawer& legendDrawer()
{
    static TCurveLegendDrawer drawer;
    return drawer;
}

/// A character format without a tag.
QTextCharFormat Untagged(QTextCharFormat f)
{
    // All three properties go: with the anchor flag alone removed, the reference would stay in the
    // format, and two runs that look alike would still differ.
    f.clearProperty(QTextFormat::IsAnchor);
    f.clearProperty(QTextFormat::AnchorHref);
    f.clearProperty(QTextFormat::AnchorName);
    return f;
}

QTextCharFormat Tagged(QTextCharFormat f, const QString& aTag)
{
    f.setAnchor(true);
    f.setAnchorHref(aTag);
    return f;
}

QString FragmentTag(const QTextCharFormat& f)
{
    return f.isAnchor() ? f.anchorHref() : QString();
}

/// A stretch of the text and the format it is given.
struct TFormatChange
{
    int Start, Length;
    QTextCharFormat Format;
};

/// The curve a link of the graph stands for, or null.
TCurveDataBase* LinkedCurve(TWGraph_Base* aGraph, const QString& aTag, bool& aIsLink)
{
    int64_t id = -1;
    // A null result has several causes, and aIsLink tells them apart: false means the tag is no
    // curve link, true means a link whose curve cannot be found, be it for a missing graph, an
    // unusable id or an unknown one.
    aIsLink = IsCurveLinkTag(aTag, id);
    if (!aIsLink || !aGraph || id < 0) return nullptr;
    return aGraph->Get_CurveOnID(id);
}

} // namespace

// ---------------------------------------------------------------- records

void TEditorParaParamClass::Init()
{
    FParaName = ResStr(WIStr::SParaNormal);
    FHorizAlign = epa_Left;
    FUnits = GlobalMarginUnit;
    FIndentLeft = FIndentRight = FIndentFirst = 0;
    FSpaceBefore = FSpaceAfter = 0;
    FLineSpacing = 100;
    FFont = TEditorFontRec();
    FFont.Name = ResStr(WIStr::SParaFont);
    FFont.Size = 10;
    FFont.StyleSet = {};
    FFont.Color = SystemColor(SysColorWindowText);
    FFont.BkColor = clNone;
    FNextParaName.clear();
    FKeyShortCut.clear();
}

void TEditorParaParamClass::StreamWriter(TWStreamer& S) const
{
    // The order of the calls below is the stored layout; StreamReader() has to follow it field by
    // field.
    S.WriteBegin(1);
    S.WriteString(FParaName);
    S.WriteType(FHorizAlign);
    S.WriteType(FUnits);
    S.WriteZahl(FIndentLeft);
    S.WriteZahl(FIndentRight);
    S.WriteZahl(FIndentFirst);
    S.WriteInt(FSpaceBefore);
    S.WriteInt(FSpaceAfter);
    S.WriteInt(FLineSpacing);
    WriteEditorFontRec(FFont, S);
    S.WriteString(FNextParaName);
    S.WriteString(FKeyShortCut);
    S.WriteEnd();
}

void TEditorParaParamClass::StreamReader(TWStreamer& S)
{
    S.ReadBegin(1);
    S.ReadString(FParaName, 1);
    // The bound is the last enumerator plus one. A value added behind epa_Justify needs a new
    // bound here, or it can be written but lies outside the range given to the reader.
    S.ReadEnum(FHorizAlign, static_cast<uint32_t>(epa_Justify) + 1, 1);
    S.ReadEnum(FUnits, static_cast<uint32_t>(mu_Pixel) + 1, 1);
    S.ReadZahl(FIndentLeft, 1);
    S.ReadZahl(FIndentRight, 1);
    S.ReadZahl(FIndentFirst, 1);
    S.ReadInt(FSpaceBefore, 1);
    S.ReadInt(FSpaceAfter, 1);
    S.ReadInt(FLineSpacing, 1);
    // The nested record opens a block of its own and its reader takes no version argument, so the
    // version is tested in front of the call.
    if (S.InVersionWindow(1, 0)) ReadEditorFontRec(S, FFont);
    S.ReadString(FNextParaName, 1);
    S.ReadString(FKeyShortCut, 1);
    S.ReadEnd();
}

void TEditorParaParamClass::Assign_Compare(const TEditorParaParamClass& aNewBase,
                                           const TEditorParaParamClass& aOldBase, bool /*aForStyleManager*/)
{
    // A field that still equals the old base follows the new one, a field that differs is kept.
    // With a line spacing of 100 in the old base and 120 in the new, 100 becomes 120 and 150
    // stays. A value set on purpose to the old base's cannot be told apart and follows too.
    // Paragraph name, units and shortcut are not merged.
    auto merge = [](auto& field, const auto& newBase, const auto& oldBase) {
        if (field == oldBase) field = newBase;
    };
    merge(FHorizAlign, aNewBase.FHorizAlign, aOldBase.FHorizAlign);
    merge(FIndentLeft, aNewBase.FIndentLeft, aOldBase.FIndentLeft);
    merge(FIndentRight, aNewBase.FIndentRight, aOldBase.FIndentRight);
    merge(FIndentFirst, aNewBase.FIndentFirst, aOldBase.FIndentFirst);
    merge(FSpaceBefore, aNewBase.FSpaceBefore, aOldBase.FSpaceBefore);
    merge(FSpaceAfter, aNewBase.FSpaceAfter, aOldBase.FSpaceAfter);
    merge(FLineSpacing, aNewBase.FLineSpacing, aOldBase.FLineSpacing);
    merge(FNextParaName, aNewBase.FNextParaName, aOldBase.FNextParaName);
    AssignCompareEditorFontRec(aNewBase.FFont, aOldBase.FFont, FFont);
}

void CopyEditorFontRec(const TEditorFontRec& aSource, TEditorFontRec& aTarget) { aTarget = aSource; }

void AssignCompareEditorFontRec(const TEditorFontRec& aNewBase, const TEditorFontRec& aOldBase,
                                TEditorFontRec& aTarget)
{
    if (aTarget.Name.compare(aOldBase.Name, Qt::CaseInsensitive) == 0 && aTarget.Name == aOldBase.Name)
        aTarget.Name = aNewBase.Name;
    if (aTarget.Size == aOldBase.Size) aTarget.Size = aNewBase.Size;
    // The style set is compared as a whole: one style that differs from the old base keeps the
    // entire set from following the new one.
    if (aTarget.StyleSet == aOldBase.StyleSet) aTarget.StyleSet = aNewBase.StyleSet;
    if (aTarget.Color == aOldBase.Color) aTarget.Color = aNewBase.Color;
    if (aTarget.BkColor == aOldBase.BkColor) aTarget.BkColor = aNewBase.BkColor;
}

void WriteEditorFontRec(const TEditorFontRec& R, TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteString(R.Name);
    S.WriteInt(R.Size);
    WriteFontStyleSet(R.StyleSet, S);
    S.WriteColor(R.Color);
    S.WriteColor(R.BkColor);
    S.WriteEnd();
}

void ReadEditorFontRec(TWStreamer& S, TEditorFontRec& R)
{
    S.ReadBegin(1);
    S.ReadString(R.Name, 1);
    S.ReadInt(R.Size, 1);
    if (S.InVersionWindow(1, 0)) ReadFontStyleSet(S, R.StyleSet);
    S.ReadColor(R.Color, 1);
    S.ReadColor(R.BkColor, 1);
    S.ReadEnd();
}

void WriteEditorGraphSetupRec(const TEditorGraphSetupRec& R, TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteType(R.Units);
    // These 4 and 48 bytes carry no value but hold their place in the layout.
    // ReadEditorGraphSetupRec() skips the same amounts; a change on one side would shift the style
    // name behind them.
    S.WriteDummyBytes(4);
    S.WriteDummyBytes(48);
    S.WriteString(R.StyleName);
    S.WriteEnd();
}

void ReadEditorGraphSetupRec(TWStreamer& S, TEditorGraphSetupRec& R)
{
    S.ReadBegin(1);
    S.ReadEnum(R.Units, static_cast<uint32_t>(mu_Pixel) + 1, 1);
    S.ReadDummyBytes(4, 1);
    S.ReadDummyBytes(48, 1);
    S.ReadString(R.StyleName, 1);
    S.ReadEnd();
}

void WriteEditorBkgroundRec(const TEditorBkgroundRec& R, TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteColor(R.Color);
    S.WriteEnd();
}

void ReadEditorBkgroundRec(TWStreamer& S, TEditorBkgroundRec& R)
{
    S.ReadBegin(1);
    S.ReadColor(R.Color, 1);
    S.ReadEnd();
}

void WriteEditorHeaderOptions(TEditorHeaderOptionSet R, TWStreamer& S)
{
    S.WriteBegin(1);
    // The count goes ahead of the flags so that the reader can tell a list of another length from
    // its own.
    S.WriteInt(EditorHeaderOptionCount);
    // Each option is stored by its position in the enumeration, so reordering the enumerators
    // would give stored flags another meaning.
    for (int32_t i = 0; i < EditorHeaderOptionCount; ++i)
        S.WriteBoolean(R.Contains(static_cast<TEditorHeaderOptionTypes>(i)));
    S.WriteEnd();
}

void ReadEditorHeaderOptions(TWStreamer& S, TEditorHeaderOptionSet& R)
{
    S.ReadBegin(1);
    int32_t n = 0;
    S.ReadInt(n, 1);
    if (S.InVersionWindow(1, 0)) {
        if (n == EditorHeaderOptionCount) {
            // Filled apart and assigned after the loop, so an exception halfway leaves R as it
            // was.
            TEditorHeaderOptionSet set;
            for (int32_t i = 0; i < n; ++i) {
                bool b = false;
                S.ReadBoolean(b, 1);
                if (b) set.Include(static_cast<TEditorHeaderOptionTypes>(i));
            }
            R = set;
        } else {
            // With another count the flags cannot be assigned to options. They are skipped, one
            // byte each, to bring the stream to the end of the list, and the set becomes empty.
            S.CheckReadCount(n, 1);
            S.ReadDummyBytes(n, 1);
            R = {};
        }
    }
    S.ReadEnd();
}

void WriteEditorPrintSetupRec(const TEditorPrintSetupRec& R, TWStreamer& S)
{
    S.WriteBegin(2);
    S.WriteType(R.Units);
    S.WriteZahl(R.Margin_Left);
    S.WriteZahl(R.Margin_Right);
    S.WriteZahl(R.Margin_Top);
    S.WriteZahl(R.Margin_Bottom);
    WriteEditorHeaderOptions(R.HeaderOptions, S);
    WriteEditorFontRec(R.FontHeader, S);
    WriteEditorFontRec(R.FontFooter, S);
    S.WriteString(R.PrinterName);
    S.WriteInt(R.Orientation);
    S.WriteInt(R.PaperSize);
    S.WriteString(R.CompanyName);
    S.WriteString(R.Address1);
    S.WriteString(R.Address2);
    WriteExtPaintSet(S, R.GraphPrintItems);
    S.WriteEnd();
}

void ReadEditorPrintSetupRec(TWStreamer& S, TEditorPrintSetupRec& R)
{
    S.ReadBegin(2);
    S.ReadEnum(R.Units, static_cast<uint32_t>(mu_Pixel) + 1, 1);
    S.ReadZahl(R.Margin_Left, 1);
    S.ReadZahl(R.Margin_Right, 1);
    S.ReadZahl(R.Margin_Top, 1);
    S.ReadZahl(R.Margin_Bottom, 1);
    if (S.InVersionWindow(1, 0)) {
        ReadEditorHeaderOptions(S, R.HeaderOptions);
        ReadEditorFontRec(S, R.FontHeader);
        ReadEditorFontRec(S, R.FontFooter);
    }
    S.ReadString(R.PrinterName, 1);
    S.ReadInt(R.Orientation, 1);
    S.ReadInt(R.PaperSize, 1);
    S.ReadString(R.CompanyName, 1);
    S.ReadString(R.Address1, 1);
    S.ReadString(R.Address2, 1);
    // This field belongs to version 2 of the block, while the others are read as version 1. For a
    // version 1 block it is passed over, and R keeps the value it came with.
    if (S.InVersionWindow(2, 0)) ReadExtPaintSet(S, R.GraphPrintItems);
    S.ReadEnd();
}

// ---------------------------------------------------------------- curve links

QString CurveLinkTag(int64_t aCurveID)
{
    return Format(ResStr(WIStr::SCurveLinkPattern), {ResStr(WIStr::SCurveLinkKey), static_cast<long long>(aCurveID)});
}

bool IsCurveLinkTag(const QString& aTag, int64_t& aCurveID)
{
    // Set first, so each early return leaves -1. "CDID=12" gives true and 12; "CDID" and "CDID=x"
    // give true and -1, a link without a usable id. A negative number is passed on as it is, so
    // callers test for id >= 0 as well as for the result.
    aCurveID = -1;
    if (aTag.isEmpty()) return false;
    const qsizetype eq = aTag.indexOf(QLatin1Char('='));
    const QString key = eq >= 0 ? aTag.left(eq) : aTag;
    if (key.compare(ResStr(WIStr::SCurveLinkKey), Qt::CaseInsensitive) != 0) return false;
    if (eq >= 0) {
        bool ok = false;
        const qlonglong id = aTag.mid(eq + 1).trimmed().toLongLong(&ok);
        if (ok) aCurveID = id;
    }
    return true;
}

// Qt reports the format of the character in front of the cursor, so a cursor right behind a link
// still gives the link's tag.
QString TagAtCursor(const QTextCursor& aCursor) { return FragmentTag(aCursor.charFormat()); }

void InsertCurveLink(QTextCursor& aCursor, int64_t aCurveID, const QString& aText)
{
    // Taken from the cursor but without its tag: with the cursor on a link, the blanks and the
    // text would otherwise become part of that link.
    const QTextCharFormat plain = Untagged(aCursor.charFormat());
    // The edit block makes all insertions one step for undo.
    aCursor.beginEditBlock();
    // The blanks around the placeholder keep links apart. Two neighbours with the same tag and
    // format would otherwise join into one run and count as one link.
    aCursor.insertText(QStringLiteral(" "), plain);
    aCursor.insertText(ResStr(WIStr::SCurveLinkPlaceholder), Tagged(plain, CurveLinkTag(aCurveID)));
    aCursor.insertText(QStringLiteral(" "), plain);
    if (!aText.isEmpty()) {
        aCursor.insertText(aText, plain);
        aCursor.insertBlock();
    }
    aCursor.endEditBlock();
    // Text typed next takes this format and so stays outside the link.
    aCursor.setCharFormat(plain);
}

void RemoveCurveLinks(QTextCursor& aCursor)
{
    if (!aCursor.hasSelection()) {
        int64_t id = -1;
        // Without a selection the link itself stays. A cursor on it gets a blank without a tag,
        // and further typing starts outside the link.
        if (IsCurveLinkTag(TagAtCursor(aCursor), id)) aCursor.insertText(QStringLiteral(" "), QTextCharFormat());
        aCursor.setCharFormat(QTextCharFormat());
        return;
    }
    aCursor.beginEditBlock();
    // Replaces the whole format, not just the tag: font, weight and colour of the selection go as
    // well.
    aCursor.setCharFormat(QTextCharFormat());
    aCursor.endEditBlock();
}

int32_t RemapCurveLinkTags(const std::map<int64_t, int64_t>& aOldToNew, QTextDocument& aDocument)
{
    // Collected first, because setting a format may split or join the runs being walked through.
    // The positions stay valid while the changes are applied, since the length of the text does
    // not change. One pass over old ids also lets 3 and 8 swap places without being mapped twice.
    std::vector<TFormatChange> changes;
    ForEachTextFragment(aDocument, [&](const QTextFragment& f) {
        int64_t id = -1;
        const QTextCharFormat fmt = f.charFormat();
        if (!IsCurveLinkTag(FragmentTag(fmt), id)) return;
        // With the map 3 to 8, "CDID=3" becomes "CDID=8", while "CDID=5" and a link without an id
        // lose their tag and remain as ordinary text.
        const auto m = id >= 0 ? aOldToNew.find(id) : aOldToNew.end();
        changes.push_back({f.position(), f.length(),
                           m != aOldToNew.end() ? Tagged(fmt, CurveLinkTag(m->second)) : Untagged(fmt)});
    });
    // Leaves before the edit block opens, so a document without links is not touched.
    if (changes.empty()) return 0;
    QTextCursor c(&aDocument);
    c.beginEditBlock();
    for (const TFormatChange& r : changes) {
        c.setPosition(r.Start);
        c.setPosition(r.Start + r.Length, QTextCursor::KeepAnchor);
        c.setCharFormat(r.Format);
    }
    c.endEditBlock();
    // Counts the links that lost their tag along with the renumbered ones.
    return static_cast<int32_t>(changes.size());
}

// An empty function is accepted and turns the drawing off again.
void SetCurveLegendDrawer(TCurveLegendDrawer aDrawer) { legendDrawer() = std::move(aDrawer); }

bool HasCurveLegendDrawer() { return static_cast<bool>(legendDrawer()); }

TCurveLinkDrawResult DrawCurveLinkItem(TWGraph_Base* aGraph, const QString& aTag, QPainter& aCanvas,
                                       const QRect& aItemRect, bool aSelected, QRect& aPictureRect)
{
    if (!aGraph || !aGraph->HasLegends(false)) return cld_AsText;
    bool isLink = false;
    TCurveDataBase* curve = LinkedCurve(aGraph, aTag, isLink);
    if (!isLink) return cld_AsText;
    // Tested before the drawer, so a link to a missing curve is reported as dropped even while no
    // drawer is set.
    if (!curve) return cld_Dropped;
    const TCurveLegendDrawer& drawer = legendDrawer();
    if (!drawer) return cld_AsText;
    // Moves the legend down by a tenth of the height plus 2: an item at top 100 with height 20
    // gives a top of 104 and a height of 18.
    const QRect r(aItemRect.left(), aItemRect.top() + aItemRect.height() / 10 + 2, aItemRect.width(),
                  aItemRect.height() - 2);
    drawer(*aGraph, *curve, aCanvas, r, aSelected);
    // Gives a size, not a place: the origin is 0,0 and the height is halved, so an item of 60 x 20
    // yields 60 x 10.
    aPictureRect = QRect(0, 0, aItemRect.width(), aItemRect.height() / 2);
    return cld_Drawn;
}

bool SaveCurveLinkItemToRTF(TWGraph_Base* aGraph, const QString& aTag, const QRect& aPictureRect, QByteArray& aRTF)
{
    if (!aGraph || !aGraph->HasLegends(false) || !HasCurveLegendDrawer()) return false;
    bool isLink = false;
    TCurveDataBase* curve = LinkedCurve(aGraph, aTag, isLink);
    // Covers both a tag that is no link and a link without its curve; aRTF is left untouched in
    // either case.
    if (!curve) return false;
    // At least 1, because an image without width or height cannot be painted on. The upper bound
    // limits the memory: 4096 x 4096 pixels of 4 bytes are 64 MiB.
    const int w = std::clamp(aPictureRect.width(), 1, 4096);
    const int h = std::clamp(aPictureRect.height(), 1, 4096);
    QImage pic(w, h, QImage::Format_ARGB32_Premultiplied);
    pic.fill(Qt::transparent);
    {
        // The painter ends with this inner block, so that painting is finished before the image is
        // saved.
        QPainter p(&pic);
        p.setBrush(Qt::NoBrush);
        legendDrawer()(*aGraph, *curve, p, QRect(0, 0, w, h), false);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pic.save(&buffer, "PNG");
    // the goal size in twips at the screen's 96 pixels per inch
    aRTF = Format(QStringLiteral("{\\pict\\pngblip\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\\picscalex%d\\picscaley%d "),
                  {w, h, w * 15, h * 15, 100, 100})
               .toLatin1();
    // RTF carries picture data as hex digits, two for each byte; the blank that ends the header
    // separates them from the last number.
    aRTF += png.toHex();
    aRTF += '}';
    return true;
}

// ---------------------------------------------------------------- pictures and symbols

bool InsertPictureFromFile(const QString& aIniSection, QTextCursor& aCursor)
{
    const QString keyPath = Format(ResStr(WIStr::SKeyPattern), {ResStr(WIStr::SKeyRecentPath), ResStr(WIStr::SKeyPicture)});
    const QString keyIndex =
        Format(ResStr(WIStr::SKeyPattern), {ResStr(WIStr::SKeyLastFilterIndex), ResStr(WIStr::SKeyPicture)});
    TWIFileDialogRequest r;
    r.Save = false;
    r.Filter = ResStr(WIStr::SPictureFilter);
    try {
        std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
        r.InitialDir = ini->ReadString(aIniSection, keyPath, GetMyDocumentsFolder());
        r.FilterIndex = ini->ReadInteger(aIniSection, keyIndex, 0);
    } catch (const Exception&) {
        // Both fields are set again, since the exception may come between the two reads.
        // Unreadable settings cost the remembered folder, not the dialog.
        r.InitialDir = GetMyDocumentsFolder();
        r.FilterIndex = 0;
    }
    if (!ExecuteWIFileDialog(r)) return false;
    QImageReader reader(r.FileName);
    // Turns photos upright by their stored orientation; it has to be set before read().
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    // Thrown before the document or the settings are touched, so a failed file leaves both as they
    // were.
    if (picture.isNull()) throw Exception(UnableToOpenText(r.FileName, reader.errorString()));
    QTextDocument* doc = aCursor.document();
    // the picture is named by its file; another picture of the same name gets a number
    const QString base = QFileInfo(r.FileName).fileName();
    QString name = base;
    // Goes on until a name is free: "plan.png", then "plan.png_2", then "plan.png_3". The number
    // may follow the extension because the name is a key within the document, not a file to open.
    // Without it a second picture of that name would replace the first wherever it is shown.
    for (int i = 2; doc && !doc->resource(QTextDocument::ImageResource, QUrl(name)).isNull(); ++i)
        name = base + QLatin1Char('_') + QString::number(i);
    if (doc) doc->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(picture.width());
    f.setHeight(picture.height());
    aCursor.insertImage(f);
    try {
        std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
        // Written after the insertion, so a cancelled dialog or an unreadable picture does not
        // change the remembered folder.
        ini->WriteString(aIniSection, keyPath, QFileInfo(r.FileName).absolutePath());
        ini->WriteInteger(aIniSection, keyIndex, r.FilterIndex);
        ini->UpdateFile();
    } catch (const Exception&) {
        // the picture is in; only the dialog's next start is lost
    }
    SetProjectModified();
    return true;
}

QString GetSymbolCharacters()
{
    QString s;
    // The three ranges leave out the digits (48 to 57) and the stretch from 127 to 160, which
    // holds control characters and the no-break space. They give 16 + 69 + 94 = 179 characters, in
    // ascending order and starting with the blank.
    for (char16_t c = 32; c <= 47; ++c) s += QChar(c);
    for (char16_t c = 58; c <= 126; ++c) s += QChar(c);
    for (char16_t c = 161; c <= 254; ++c) s += QChar(c);
    return s;
}
