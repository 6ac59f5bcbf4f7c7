#pragma once

// Copying curves to the clipboard: the image under "KTLib Curves", an empty
// rich-text entry and the legends of the copied curves as text. One object
// serves the whole program; it keeps the image until the next copy or until
// another program takes the clipboard over.

#include "XG_Curves_Clip_Base.h"

#include <QMetaObject>
#include <QStringList>

class TWGraph_Base;

class TClipCurvesCopy : public TClipCurvesBase
{
public:
    TClipCurvesCopy();
    ~TClipCurvesCopy() override;

    /// Clears and remembers the source and the cut flag; a source that is
    /// not a curve graph raises EKTSystem 245.
    void Setup_CopyOperation(TWGraph_Base* aSourceGraph, bool aIsCutOperation);
    /// Writes the image of the listed curves and puts it on the clipboard
    /// (the curves stay the source graph's; the list is emptied).
    void WriteToClipboard();
    /// Forgets the source graph and empties the curve list.
    void Reset_CopyOperation();
    /// The clipboard went to another owner: the image is released (not
    /// while this object is itself writing the clipboard).
    void DestroyClipboard();
    /// One legend line per listed curve (none without legends in the source).
    void Get_LegendTexts(QStringList& aLines);
    /// The text of the legend lines: each line ends with CR LF.
    static QString LegendLinesText(const QStringList& aLines);
    /// Puts the image, the rich text and the lines on the clipboard in one
    /// write; false when there is no clipboard.
    bool Put_OnClipboard(const QByteArray& aRichText, const QStringList& aLines);

    TWGraph_Curves* Get_SourceGraph() const { return FSourceGraph; }

private:
    void WatchClipboard();

    TWGraph_Curves* FSourceGraph = nullptr;
    QMetaObject::Connection FClipboardWatch;
};

/// The program's one copy object.
TClipCurvesCopy& ClipCurvesCopy();
