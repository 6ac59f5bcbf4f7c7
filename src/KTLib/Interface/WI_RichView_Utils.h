#pragma once

// What ties rich text to the graphs: the persistent style records of the
// annotation editor (paragraph style, font, graph setup, background, print
// setup) with their block-stream forms; curve links, pieces of text that
// stand for a curve of a graph and are drawn as that curve's legend line;
// inserting a picture from a file; the characters of the symbol selector
// (the library's own storage form of a document is WI_RichText_Form).
//
// The rich text is a QTextDocument. A curve link is a run of text whose
// character format is an anchor with the href "CDID=<curve ID>" (the tag of
// the link), so that it survives copying and the storage form.

#include "W_Stream.h"
#include "W_Utils.h"
#include "XG_Utils.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>

class QPainter;
class QTextCursor;
class QTextDocument;
class TCurveDataBase;
class TWGraph_Base;

// ---------------------------------------------------------------- records

/// Paragraph alignment (the stored ordinals of the editor).
enum TEditorParaAlignTypes : uint32_t { epa_Left, epa_Right, epa_Center, epa_Justify };

enum TEditorHeaderOptionTypes : uint32_t {
    dho_DocTitle, dho_CompanyName, dho_HeaderLine, dho_Date, dho_Address, dho_PageNumber, dho_FooterLine
};
using TEditorHeaderOptionSet = TSmallSet<TEditorHeaderOptionTypes>;
constexpr int32_t EditorHeaderOptionCount = 7;

struct TEditorGraphSetupRec
{
    TMarginUnitTypes Units = mu_Millimeter;
    QString StyleName;
};

struct TEditorBkgroundRec
{
    uint32_t Color = 0xFFFFFF;
};

struct TEditorPrintSetupRec
{
    TMarginUnitTypes Units = mu_Millimeter;
    double Margin_Left = 0, Margin_Right = 0, Margin_Top = 0, Margin_Bottom = 0;
    TEditorHeaderOptionSet HeaderOptions;
    TEditorFontRec FontHeader;
    TEditorFontRec FontFooter;
    QString PrinterName;
    int32_t PaperSize = 0;
    int32_t Orientation = 0;
    QString CompanyName, Address1, Address2;
    TGraphDoExtPaintSet GraphPrintItems;
};

/// A paragraph style of the annotation editor.
class TEditorParaParamClass
{
public:
    TEditorParaParamClass() { Init(); }
    /// "Normal", left aligned, the program's margin unit, no indents or
    /// spaces, single line spacing, Verdana 10 in the window-text colour.
    void Init();

    void StreamWriter(TWStreamer& S) const;
    void StreamReader(TWStreamer& S);
    /// The three-way merge of a style manager: every field that still
    /// equals the old base takes the new base's value, so the user's own
    /// changes survive a change of the base style. The name, the unit and
    /// the shortcut are never merged.
    void Assign_Compare(const TEditorParaParamClass& aNewBase, const TEditorParaParamClass& aOldBase,
                        bool aForStyleManager);

    QString FParaName;
    TEditorParaAlignTypes FHorizAlign = epa_Left;
    TMarginUnitTypes FUnits = mu_Millimeter;
    double FIndentLeft = 0, FIndentRight = 0, FIndentFirst = 0;
    int32_t FSpaceBefore = 0, FSpaceAfter = 0;
    int32_t FLineSpacing = 100; ///< percent
    TEditorFontRec FFont;
    QString FNextParaName;
    QString FKeyShortCut;
};

void CopyEditorFontRec(const TEditorFontRec& aSource, TEditorFontRec& aTarget);
/// The three-way merge for the five font fields (the name compared
/// ignoring case, then exactly).
void AssignCompareEditorFontRec(const TEditorFontRec& aNewBase, const TEditorFontRec& aOldBase,
                                TEditorFontRec& aTarget);

void WriteEditorFontRec(const TEditorFontRec& R, TWStreamer& S);
void ReadEditorFontRec(TWStreamer& S, TEditorFontRec& R);
void WriteEditorGraphSetupRec(const TEditorGraphSetupRec& R, TWStreamer& S);
void ReadEditorGraphSetupRec(TWStreamer& S, TEditorGraphSetupRec& R);
void WriteEditorBkgroundRec(const TEditorBkgroundRec& R, TWStreamer& S);
void ReadEditorBkgroundRec(TWStreamer& S, TEditorBkgroundRec& R);
/// A block of version 1: the count 7 and the seven flags; a stored count
/// other than 7 is skipped and gives the empty set.
void WriteEditorHeaderOptions(TEditorHeaderOptionSet R, TWStreamer& S);
void ReadEditorHeaderOptions(TWStreamer& S, TEditorHeaderOptionSet& R);
/// A block of version 2; GraphPrintItems is read from version 2 on.
void WriteEditorPrintSetupRec(const TEditorPrintSetupRec& R, TWStreamer& S);
void ReadEditorPrintSetupRec(TWStreamer& S, TEditorPrintSetupRec& R);

// ---------------------------------------------------------------- curve links

/// The tag of a link to the curve: "CDID=<ID>".
QString CurveLinkTag(int64_t aCurveID);
/// Whether the tag is a curve link ("CDID" before its first "=", ignoring
/// case); aCurveID is the number behind it, or -1 when that is no number.
bool IsCurveLinkTag(const QString& aTag, int64_t& aCurveID);
/// The tag of the text at the cursor's position (the character before it).
QString TagAtCursor(const QTextCursor& aCursor);

/// Inserts at the cursor a blank, the placeholder "_____" linked to the
/// curve, a blank, and when a text is given that text and a line break.
void InsertCurveLink(QTextCursor& aCursor, int64_t aCurveID, const QString& aText);
/// Without a selection: the cursor writes plain text from now on, and a
/// blank is inserted when it stands in a link, so typing goes on outside
/// it. With a selection: every selected piece becomes plain text without
/// tag, as one undo step.
void RemoveCurveLinks(QTextCursor& aCursor);
/// After a graph was loaded or copied: links to an old ID of the pairs get
/// the new ID; other links lose their tag. Returns the links changed.
int32_t RemapCurveLinkTags(const std::map<int64_t, int64_t>& aOldToNew, QTextDocument& aDocument);

/// Draws a curve's legend line (its line style and name) into a rectangle.
/// The curve graph installs it; until then links are drawn as their text.
using TCurveLegendDrawer =
    std::function<void(TWGraph_Base& aGraph, TCurveDataBase& aCurve, QPainter& aCanvas, const QRect& aRect, bool aSelected)>;
void SetCurveLegendDrawer(TCurveLegendDrawer aDrawer);
bool HasCurveLegendDrawer();

enum TCurveLinkDrawResult : uint32_t {
    cld_AsText,  ///< draw the item as its text
    cld_Drawn,   ///< the legend line was drawn in its place
    cld_Dropped  ///< the curve is gone: the caller removes the tag and draws the text
};
/// Draws the item of the tag in its rectangle when the graph shows legends
/// and has the linked curve: the legend line in the item's place (its top
/// lowered by a tenth of its height plus 2 pixels, its height less 2);
/// aPictureRect then becomes (0, 0, width, half the height).
TCurveLinkDrawResult DrawCurveLinkItem(TWGraph_Base* aGraph, const QString& aTag, QPainter& aCanvas,
                                       const QRect& aItemRect, bool aSelected, QRect& aPictureRect);
/// The RTF picture of a curve link for RTF output: the legend line drawn
/// into a picture of the remembered size, as "{\pict\pngblip ...}". False
/// (nothing written) when the item is no link, the graph shows no legends or
/// no drawer is installed.
bool SaveCurveLinkItemToRTF(TWGraph_Base* aGraph, const QString& aTag, const QRect& aPictureRect, QByteArray& aRTF);

// ---------------------------------------------------------------- pictures and symbols

/// Asks for a picture file (folder and filter entry remembered in the ini
/// section under "RecentPath_Picture" and "LastFilterIndex_Picture") and
/// inserts it at the cursor, named by its file name. A picture that cannot
/// be loaded raises an Exception whose message is the whole text for the
/// user ("Unable to open file ", the name and the reason) and inserts
/// nothing. True when a picture was inserted, false when cancelled.
bool InsertPictureFromFile(const QString& aIniSection, QTextCursor& aCursor);
/// The characters of the symbol selector: codes 32 to 47, 58 to 126 and 161 to 254.
QString GetSymbolCharacters();
