#pragma once

// What describes a graph annotation apart from its place: the text (rich
// and plain), alignment, font, background, frame and size relative to the
// graph. Annotations own one, the annotation style owns one as the template
// of new annotations, the annotation editor edits a copy.
//
// The rich text is kept as the bytes of the library's own document form
// (WI_RichText_Form) behind the editor format string; bytes another editor
// wrote are dropped on reading and the plain text shows instead.

#include "W_Utils.h"
#include "XG_Utils.h"

#include <QByteArray>
#include <QString>

class QTextDocument;
class TWGraph_Base;
class TWStreamer;

/// The editor format string in front of the stored rich text.
inline constexpr const char* AnnotEditorFormatStr = "KTTeam OvlisEditor 000 1.000";

class TAnnotParamClass
{
public:
    explicit TAnnotParamClass(const QString& aDefaultText = QString()) { Init(aDefaultText); }

    /// Every field but the style name to its default; an empty default text
    /// gives "1".
    void Init(const QString& aDefaultText);
    bool IsTransparent() const { return FBkGroundType == gab_Transparent; }
    /// A circular frame keeps the box square.
    bool IsIsometric() const { return FFrameStyleType == rst_Circle; }
    /// The graph's plot background for the as-graph and transparent kinds,
    /// else the own colour (clNone taken as white).
    uint32_t Get_BkGroundColor(const TWGraph_Base* Graph) const;

    /// Block version 5.
    void StreamWriter(TWStreamer& S) const;
    void StreamReader(TWStreamer& S);
    /// A copy through the stream (everything streamed, the rich text too).
    void Assign(const TAnnotParamClass& Source);
    /// Three-way merge of the appearance fields (text, rich text, size and
    /// style name are never merged).
    void Assign_Compare(const TAnnotParamClass& NewAncestor, const TAnnotParamClass& OldAncestor,
                        bool ForStyleManager);

    /// Formats a document for this annotation in a graph: alignment of
    /// every paragraph, font name and size of every run (runs in a symbol
    /// font keep their face).
    void RichView_FormatText(QTextDocument& aDocument, const TWGraph_Base* Graph, bool IsForEditor) const;
    /// The font size in points for the graph (at least 2).
    int32_t FontSizeFor(const TWGraph_Base* Graph, bool IsForEditor) const;
    /// Takes the document: its bytes and its plain text.
    void RichView_SetRTF(const QTextDocument& aDocument);
    /// Puts the text into the document: the stored rich text, or the plain
    /// text as one line when there is none (or it cannot be read).
    void RichView_GetRTF(QTextDocument& aDocument) const;

    QString FStylename;
    QString FText;
    QByteArray FTextRVFStream; ///< the rich text's bytes; empty: plain text only
    THorizAlignTypes FTextHAlign = gha_Left;
    TVertAlignTypes FTextVAlign = gva_Top;
    int32_t FTextSize = 100; ///< percent of the graph's base font size
    bool FTextIndivFont = false;
    QString FTextFontName;
    uint32_t FBkColor = 0xFFFFFF;
    TGraphAnnotColorTypes FBkGroundType = gab_AsGraph;
    TGraphAnnotColorTypes FFrameColorType = gab_AsGraph;
    TRectStyleTypes FFrameStyleType = rst_Rectangle;
    uint32_t FFrameColor = 0;
    int32_t FFrameWidth = 1;
    T2DimRec FRelSize{0.16, 0.16};
};
