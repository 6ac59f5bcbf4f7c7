/*
 * Puts curves of a graph on the clipboard as an image, a rich-text entry and legend lines.
 * Setup_CopyOperation comes first, as it clears the list; the curves are added next, and
 * WriteToClipboard then builds the image and texts and empties the list. FIsInOperation is set
 * during the write, so that the change notice it causes does not release the image.
 */
#include "XG_Curves_Clip_Copy.h"

#include "XG_CurveDataGraph.h"
#include "XG_Graph_Curves.h"

#include "Platform/Clipboard.h"
#include "W_Stream.h"
#include "W_Utils.h"

#include <QClipboard>
#include <QGuiApplication>

TClipCurvesCopy::TClipCurvesCopy() = default;

// The watch's lambda captures this object, so the connection must not outlive it.
TClipCurvesCopy::~TClipCurvesCopy() { QObject::disconnect(FClipboardWatch); }

TClipCurvesCopy& ClipCurvesCopy()
{
    static TClipCurvesCopy copy;
    return copy;
}

void TClipCurvesCopy::Setup_CopyOperation(TWGraph_Base* aSourceGraph, bool aIsCutOperation)
{
    Clear();
    auto* g = dynamic_cast<TWGraph_Curves*>(aSourceGraph);
    if (!g) throw EKTSystem(245);
    FIsCutOperation = aIsCutOperation;
    FSourceGraph = g;
    FSourceApplication = ClipSourceApplicationID();
}

void TClipCurvesCopy::Reset_CopyOperation()
{
    FSourceGraph = nullptr;
    Clear_CDs();
}

void TClipCurvesCopy::DestroyClipboard()
{
    if (!FIsInOperation) Clear();
}

void TClipCurvesCopy::Get_LegendTexts(QStringList& aLines)
{
    aLines.clear();
    if (!FSourceGraph || !FSourceGraph->HasLegends(false)) return;
    // The ordinate flags come from the last CDsToCurveStream, so the image has to be written
    // before the legends are asked for.
    const bool withLoc = FGraphProps.HasValuesL && FGraphProps.HasValuesR;
    for (TCurveDataGraph* c : FCDs)
        aLines << c->FormatGraphLegend(withLoc, FSourceGraph->FShowFormulaNames, FSourceGraph->FShowOnlyLegends);
}

QString TClipCurvesCopy::LegendLinesText(const QStringList& aLines)
{
    QString s;
    for (const QString& l : aLines) s += l + QStringLiteral("\r\n");
    return s;
}

void TClipCurvesCopy::WriteToClipboard()
{
    if (!FSourceGraph) return;
    CDsToCurveStream(*FSourceGraph);
    QStringList lines;
    Get_LegendTexts(lines);
    // Has to follow Get_LegendTexts, which walks the list; the image no longer needs the curves.
    Clear_CDs();
    FCurvesStreamer->Reset();
    Put_OnClipboard(QByteArray(), lines);
}

bool TClipCurvesCopy::Put_OnClipboard(const QByteArray& aRichText, const QStringList& aLines)
{
    const uint32_t rtf = RegisterClipboardFormat(QStringLiteral("Rich Text Format"));
    FIsInOperation = true;
    bool ok = false;
    try {
        // the legends go as the desktop's Unicode text
        ok = ClipboardSetFormats({{ClipFormatCurves, Get_Image()}, {rtf, aRichText}}, LegendLinesText(aLines));
    } catch (...) {
        FIsInOperation = false;
        throw;
    }
    FIsInOperation = false;
    if (ok) WatchClipboard();
    return ok;
}

void TClipCurvesCopy::WatchClipboard()
{
    // One connection serves all later copies. Without this test each copy would add another one,
    // and the destructor could end only the last.
    if (FClipboardWatch) return;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return;
    QClipboard* cb = QGuiApplication::clipboard();
    FClipboardWatch = QObject::connect(cb, &QClipboard::dataChanged, cb, [this, cb] {
        // our own write announces itself too; only a new owner releases the image
        if (!FIsInOperation && !cb->ownsClipboard()) DestroyClipboard();
    });
}
