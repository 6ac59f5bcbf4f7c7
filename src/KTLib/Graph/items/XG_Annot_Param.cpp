/*
 * Holds the text, font, colour, frame and size settings of an annotation and moves them between
 * streams, other parameter sets and a QTextDocument. The text is kept twice, as rich text bytes
 * and as plain text, and the plain form takes over when there are no bytes. RichView_GetRTF fills
 * a document, RichView_FormatText then applies font and alignment to it, and RichView_SetRTF
 * stores it back. StreamWriter and StreamReader also serve as the copy mechanism behind Assign.
 */
#include "XG_Annot_Param.h"

#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "W_Stream.h"
#include "W_Stream_Utils.h"
#include "WI_RichText_Form.h"
#include "XG_Graph_Base.h"
#include "XG_Style_Utils.h"

#include <QFont>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {



} // namespace

// Clearing the rich text bytes makes RichView_GetRTF use FText, so the default text really
// appears. FStylename is left as it is.
void TAnnotParamClass::Init(const QString& aDefaultText)
{
    FText = aDefaultText.isEmpty() ? QStringLiteral("1") : aDefaultText;
    FTextRVFStream.clear();
    FTextHAlign = gha_Left;
    FTextVAlign = gva_Top;
    FTextSize = 100;
    FTextIndivFont = false;
    FTextFontName.clear();
    FBkColor = 0xFFFFFF;
    FBkGroundType = gab_AsGraph;
    FFrameColorType = gab_AsGraph;
    FFrameStyleType = rst_Rectangle;
    FFrameColor = 0;
    FFrameWidth = 1;
    FRelSize = {0.16, 0.16};
}

// A transparent background also yields the graph's colour when there is a graph, so callers have a
// colour to contrast with even where nothing is filled.
uint32_t TAnnotParamClass::Get_BkGroundColor(const TWGraph_Base* Graph) const
{
    if (Graph && FBkGroundType != gab_Individual) return Graph->Get_BkGroundColor(gbk_GraphRect).C;
    return FBkColor == clNone ? 0xFFFFFF : FBkColor;
}

void TAnnotParamClass::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(5);
    S.WriteString(FText);
    WriteFontStyleSet(TFontStyleSet{}, S);
    S.WriteType(FTextHAlign);
    S.WriteType(FTextVAlign);
    S.WriteDummyBytes(1);
    S.WriteInt(FTextSize);
    S.WriteBoolean(FTextIndivFont);
    S.WriteString(FTextFontName);
    S.WriteDummyBytes(4);
    S.WriteBoolean(true);
    S.WriteColor(FBkColor);
    // The background and frame kinds are written twice, as booleans here and as enums near the
    // end; StreamReader uses the booleans only for older block versions.
    S.WriteBoolean(FBkGroundType == gab_Transparent);
    S.WriteBoolean(FBkGroundType == gab_AsGraph);
    S.WriteBoolean(FFrameColorType != gab_Transparent);
    S.WriteColor(FFrameColor);
    S.WriteInt(FFrameWidth);
    S.WriteZahl(FRelSize.W);
    S.WriteZahl(FRelSize.H);
    S.WriteString(QString::fromLatin1(AnnotEditorFormatStr));
    S.WriteBegin(1);
    S.WriteInt(int32_t(FTextRVFStream.size()));
    if (!FTextRVFStream.isEmpty()) S.WriteBytes(FTextRVFStream.constData(), FTextRVFStream.size());
    S.WriteEnd();
    S.WriteType(FBkGroundType);
    S.WriteType(FFrameColorType);
    S.WriteType(FFrameStyleType);
    S.WriteString(FStylename);
    S.WriteEnd();
}

void TAnnotParamClass::StreamReader(TWStreamer& S)
{
    const int32_t v = S.ReadBegin(5);
    S.ReadString(FText);
    TFontStyleSet unused;
    ReadFontStyleSet(S, unused);
    S.ReadEnum(FTextHAlign, 3);
    S.ReadEnum(FTextVAlign, 3);
    S.ReadDummyBytes(1);
    S.ReadInt(FTextSize);
    S.ReadBoolean(FTextIndivFont);
    S.ReadString(FTextFontName);
    S.ReadDummyBytes(4);
    S.ReadDummyBytes(1);
    S.ReadColor(FBkColor);
    bool legacyTransparent = false, legacyAsGraph = false, legacyFrame = false;
    S.ReadBoolean(legacyTransparent);
    S.ReadBoolean(legacyAsGraph);
    S.ReadBoolean(legacyFrame);
    S.ReadColor(FFrameColor);
    S.ReadInt(FFrameWidth);
    S.ReadZahl(FRelSize.W);
    S.ReadZahl(FRelSize.H);
    QString format;
    S.ReadString(format, 2);
    if (S.InVersionWindow(2, 0)) {
        S.ReadBegin(1);
        int32_t n = 0;
        S.ReadInt(n);
        // The count comes straight from the stream, so it is checked before it sizes the buffer.
        S.CheckReadCount(n, 1);
        QByteArray bytes(n, Qt::Uninitialized);
        if (n > 0) S.ReadBytes(bytes.data(), n);
        S.ReadEnd();
        FTextRVFStream = bytes;
    }
    S.ReadEnum(FBkGroundType, 3, 3);
    S.ReadEnum(FFrameColorType, 3, 4);
    S.ReadEnum(FFrameStyleType, 4, 4);
    S.ReadString(FStylename, 5);
    S.ReadEnd();

    auto clamp = [](double x) { return std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 2.0); };
    FRelSize.W = clamp(FRelSize.W);
    FRelSize.H = clamp(FRelSize.H);
    // Bytes marked with another format name are dropped, and the annotation falls back to its
    // plain FText.
    if (v >= 2 && format.compare(QString::fromLatin1(AnnotEditorFormatStr), Qt::CaseInsensitive) != 0)
        FTextRVFStream.clear();
    // Versions 1 and 2 take the background from the booleans, with transparent winning when both
    // are set.
    if (v == 1 || v == 2)
        FBkGroundType = legacyTransparent ? gab_Transparent : legacyAsGraph ? gab_AsGraph : gab_Individual;
    if (v < 4 && legacyFrame) FFrameColorType = gab_Individual;
}

// Copies by writing and reading back, so a field is copied only if both StreamWriter and
// StreamReader handle it. Limits applied on reading hold for copies too: an FRelSize.W of 3
// arrives as 2.
void TAnnotParamClass::Assign(const TAnnotParamClass& Source)
{
    if (&Source == this) return;
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(1);
    Source.StreamWriter(*S);
    S->WriteEnd();
    S->Reset();
    S->ReadBegin(1);
    StreamReader(*S);
    S->ReadEnd();
}

// Covers the style settings only; FText, its rich text bytes, FRelSize and FStylename stay this
// object's own. A new style field needs its own line here.
void TAnnotParamClass::Assign_Compare(const TAnnotParamClass& NewAncestor, const TAnnotParamClass& OldAncestor,
                                      bool ForStyleManager)
{
    (void)ForStyleManager;
    MergeField(NewAncestor.FTextFontName, OldAncestor.FTextFontName, FTextFontName);
    MergeField(NewAncestor.FTextHAlign, OldAncestor.FTextHAlign, FTextHAlign);
    MergeField(NewAncestor.FTextVAlign, OldAncestor.FTextVAlign, FTextVAlign);
    MergeField(NewAncestor.FTextIndivFont, OldAncestor.FTextIndivFont, FTextIndivFont);
    MergeField(NewAncestor.FTextSize, OldAncestor.FTextSize, FTextSize);
    MergeField(NewAncestor.FFrameColorType, OldAncestor.FFrameColorType, FFrameColorType);
    MergeField(NewAncestor.FFrameStyleType, OldAncestor.FFrameStyleType, FFrameStyleType);
    MergeField(NewAncestor.FFrameColor, OldAncestor.FFrameColor, FFrameColor);
    MergeField(NewAncestor.FFrameWidth, OldAncestor.FFrameWidth, FFrameWidth);
    MergeField(NewAncestor.FBkColor, OldAncestor.FBkColor, FBkColor);
    MergeField(NewAncestor.FBkGroundType, OldAncestor.FBkGroundType, FBkGroundType);
}

// FTextSize is a percentage of the base size: 120 on a base of 10 gives 12, while 10 gives 1 and
// is raised to 2. The editor uses the style's size, painting the graph's current one.
int32_t TAnnotParamClass::FontSizeFor(const TWGraph_Base* Graph, bool IsForEditor) const
{
    int32_t base = GraphDefaultFontSize;
    if (Graph) base = IsForEditor ? Graph->Get_LayoutStyle().FFont.Size : Graph->Get_FontSize(glg_Numbers);
    const int64_t size = RoundHalfEven(FTextSize * 0.01 * base);
    return int32_t(std::clamp<int64_t>(size, 2, 10000));
}

void TAnnotParamClass::RichView_FormatText(QTextDocument& aDocument, const TWGraph_Base* Graph,
                                           bool IsForEditor) const
{
    QString name;
    if (FTextIndivFont && !FTextFontName.isEmpty()) name = FTextFontName;
    else name = Graph ? Graph->Get_FontName() : GraphDefaultFontName;
    const int32_t size = FontSizeFor(Graph, IsForEditor);
    QFont def = aDocument.defaultFont();
    def.setFamily(name);
    def.setPointSize(size);
    aDocument.setDefaultFont(def);
    const Qt::Alignment al = FTextHAlign == gha_Center ? Qt::AlignHCenter
                             : FTextHAlign == gha_Right ? Qt::AlignRight
                                                        : Qt::AlignLeft;
    // Runs and block positions are gathered before anything is changed, because setting formats
    // can merge or split the fragments being iterated. The positions stay valid since no text is
    // inserted or removed.
    struct TRun
    {
        int Pos, Len;
        QTextCharFormat Format;
    };
    std::vector<TRun> runs;
    std::vector<int> blocks;
    for (QTextBlock b = aDocument.begin(); b.isValid(); b = b.next()) {
        blocks.push_back(b.position());
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Image fragments are left out and so keep their own format.
            if (f.isValid() && !f.charFormat().isImageFormat()) runs.push_back({f.position(), f.length(), f.charFormat()});
        }
    }
    QTextCursor c(&aDocument);
    for (int pos : blocks) {
        c.setPosition(pos);
        QTextBlockFormat bf = c.blockFormat();
        bf.setAlignment(al);
        c.setBlockFormat(bf);
    }
    for (TRun& r : runs) {
        r.Format.setFontPointSize(size);
        const QStringList fam = r.Format.fontFamilies().toStringList();
        const bool symbol =
            !fam.isEmpty() && QFontDatabase::writingSystems(fam.first()).contains(QFontDatabase::Symbol);
        // A symbol font keeps its family, because the same characters would show as different
        // glyphs in a text font. Size is set either way, and other attributes such as bold survive
        // in the copied format.
        if (!symbol) r.Format.setFontFamilies(QStringList{name});
        c.setPosition(r.Pos);
        c.setPosition(r.Pos + r.Len, QTextCursor::KeepAnchor);
        c.setCharFormat(r.Format);
    }
}

// Both forms are replaced together so that the plain text always matches the bytes stored beside
// it.
void TAnnotParamClass::RichView_SetRTF(const QTextDocument& aDocument)
{
    FTextRVFStream = RichTextToBytes(aDocument);
    FText = aDocument.toPlainText();
}

void TAnnotParamClass::RichView_GetRTF(QTextDocument& aDocument) const
{
    aDocument.clear();
    if (FTextRVFStream.isEmpty()) aDocument.setPlainText(FText);
    else RichTextFromBytes(aDocument, FTextRVFStream, FText);
}
