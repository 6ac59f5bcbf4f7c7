/*
 * Paints one row of the prototype list into a painter supplied by the caller and builds the
 * developer hint for a row. A row has three columns: series picture or series text, name, product
 * picture. Main_ListBox_Prototypes_DrawItem works out the column edges and passes them to the two
 * local helpers, which place pictures and break text. The developer flag is shared state: it
 * lengthens the names from Get_ItemName and decides whether there is a hint at all. Painting
 * changes neither the list nor the picture lists.
 */
#include "KP_MainForm_Images.h"

#include "App_ResStr.h"
#include "KP_Prototype_Items.h"
#include "KP_Utils.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Silver draws the line between series; sky blue fills a selected row while the list lacks the
// keyboard focus.
const QColor KPImagesSilver(192, 192, 192);
const QColor KPImagesSkyBlue(166, 202, 240);

/// A picture of the list, vertically centred at x, on the list's own colour.
void KPImagesDrawPicture(QPainter& aCanvas, const TKPImageList& aList, int32_t aIndex, int32_t x,
                         const QRect& aInner, const QColor& aListColor)
{
    // An index of -1 means no picture, so the row's background stays as it is.
    if (aIndex < 0 || aIndex >= aList.Count()) return;
    const QImage& image = aList.Get(aIndex);
    const QRect target(x, aInner.top() + (aInner.height() - image.height()) / 2, image.width(), image.height());
    // Filled first so that transparent parts of the picture show the list's colour, not the
    // selection's.
    aCanvas.fillRect(target, aListColor);
    aCanvas.drawImage(target.topLeft(), image);
}

/// Text from x at the top of the inner rectangle up to aRight (the next
/// column): broken between words onto as many lines as the item holds, the
/// last one shortened with an ellipsis where the text goes on.
void KPImagesDrawText(QPainter& aCanvas, int32_t x, int32_t aRight, const QRect& aInner, const QString& aText)
{
    const QFontMetrics fm = aCanvas.fontMetrics();
    const int32_t width = std::max(0, aRight - x);
    // An inner height of 40 with a line spacing of 16 gives 2 lines. The inner max avoids a
    // division by zero, the outer one keeps one line in a very low row.
    const int32_t maxLines = std::max(1, aInner.height() / std::max(1, fm.lineSpacing()));
    QStringList lines;
    QString rest = aText.trimmed();
    // Stops one line early, because the last line takes all remaining text and is shortened there.
    while (!rest.isEmpty() && int32_t(lines.size()) < maxLines - 1) {
        // the longest run of whole words that fits; a single word too long stays whole
        const QStringList words = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line = words.first();
        // Starting at 1 makes each pass consume at least one word, so the loop ends even when no
        // word fits the width.
        int32_t used = 1;
        while (used < words.size() && fm.horizontalAdvance(line + QLatin1Char(' ') + words[used]) <= width)
            line += QLatin1Char(' ') + words[used++];
        // Leaves the rest untouched for the line added after the loop; adding it here too would
        // draw it twice.
        if (used == words.size() && fm.horizontalAdvance(line) <= width) break;   // the rest fits on one line
        lines << line;
        rest = words.mid(used).join(QLatin1Char(' '));
    }
    if (!rest.isEmpty()) lines << fm.elidedText(rest, Qt::ElideRight, width);
    // Shortened again here because a single overlong word was stored whole above.
    for (int32_t i = 0; i < int32_t(lines.size()); ++i)
        aCanvas.drawText(QRect(x, aInner.top() + i * fm.lineSpacing(), width, fm.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, fm.elidedText(lines[i], Qt::ElideRight, width));
}

} // namespace

TDataModule_MainForm_Images::TDataModule_MainForm_Images() : FIsDev(IsDevEnvironmentRunning()) {}

QString TDataModule_MainForm_Images::Get_ItemName(const TKPProtoSpeaker& aSpeaker) const
{
    QString name = aSpeaker.Get_NameStr();
    if (FIsDev) {
        if (aSpeaker.Get_NumBallonData() > 0)
            name += Format(ResStr(AppStr::SProtoNameBallons), {aSpeaker.Get_NumBallonData()});
        if (aSpeaker.HasCaseData()) name += ResStr(AppStr::SProtoNameCaseData);
    }
    return name;
}

void TDataModule_MainForm_Images::Main_ListBox_Prototypes_DrawItem(const TKPSpeakerListItems& aList,
                                                                   int32_t aIndex, QPainter& aCanvas,
                                                                   const QRect& aRect,
                                                                   const TKPPrototypeItemState& aState) const
{
    if (aList.Count() == 0 || aIndex < 0 || aIndex >= aList.Count()) return;
    const TKPSpeakerListLine& line = aList.Get(aIndex);
    const TKPProtoSpeaker* speaker = line.Object;
    if (speaker == nullptr) return;

    // The early returns stand before this save, so it is always paired with the restore at the
    // end.
    aCanvas.save();
    aCanvas.setClipRect(aRect);
    QColor background;
    if (!aState.Selected) background = ColorToQColor(BackgroundColor());
    else if (!aState.ListFocused) background = KPImagesSkyBlue;
    else background = aState.SelectionColor;
    aCanvas.fillRect(aRect, background);
    aCanvas.setPen(QPen(KPImagesSilver, 1));

    // A row of ItemHeight 42 leaves 40 inside, the height of the pictures.
    const QRect inner = aRect.adjusted(1, 1, -1, -1);
    const int32_t nameLeft = inner.left() + ImageList_SpeakerSeries.Width() + 5;
    // a name ends before the product picture, a series name before the names
    const int32_t pictureLeft = inner.left() + PrototypePictureLeft;
    // With the row's left edge at 0 and a series width of 130, names run from 136 to 247 before a
    // picture at 251. Without one they reach the inner edge; the + 1 is there because
    // QRect::right() is the last pixel inside.
    const int32_t nameRight = speaker->FImageListIndex >= 0 ? pictureLeft - 4 : inner.right() + 1;
    const QString name = Get_ItemName(*speaker);
    const QColor textColor =
        ColorToQColor(aState.ListEnabled ? TextColor() : SystemColor(SysColorGrayText));

    if (speaker->FIsBeginOfSeries) {
        // Must come before the text pen is set, as it uses the silver one.
        if (aIndex > 0) aCanvas.drawLine(aRect.left(), aRect.top(), aRect.right(), aRect.top());
        const int32_t seriesPicture = speaker->FSeries != nullptr ? speaker->FSeries->FImageListIndex : -1;
        aCanvas.setPen(textColor);
        if (seriesPicture >= 0) {
            KPImagesDrawPicture(aCanvas, ImageList_SpeakerSeries, seriesPicture, inner.left(), inner, aState.ListColor);
            KPImagesDrawText(aCanvas, nameLeft, nameRight, inner, name);
        } else {
            // Text before the tab goes into the series column, the remainder into the name column.
            // Without a tab everything lands in the series column and the name stays empty.
            const qsizetype tab = line.Text.indexOf(QLatin1Char('\t'));
            const QString before = tab < 0 ? line.Text : line.Text.left(tab);
            const QString after = tab < 0 ? QString() : line.Text.mid(tab + 1);
            KPImagesDrawText(aCanvas, inner.left() + 2, nameLeft - 4, inner, before);
            KPImagesDrawText(aCanvas, nameLeft, nameRight, inner, after);
        }
    } else {
        aCanvas.setPen(textColor);
        KPImagesDrawText(aCanvas, nameLeft, nameRight, inner, name);
    }
    if (speaker->FImageListIndex >= 0)
        KPImagesDrawPicture(aCanvas, ImageList_Prototypes, speaker->FImageListIndex, pictureLeft, inner,
                            aState.ListColor);
    aCanvas.restore();
}

bool TDataModule_MainForm_Images::Main_ListBox_Prototypes_GetHint(const TKPSpeakerListItems& aList,
                                                                  int32_t aIndexAtMouse, QString& aHint) const
{
    if (!FIsDev || aIndexAtMouse < 0 || aIndexAtMouse >= aList.Count()) return false;
    const TKPSpeakerListLine& line = aList.Get(aIndexAtMouse);
    if (line.Object == nullptr) return false;
    const T3DimRec dim = line.Object->GetCabinetDim(false);
    double offsetX = line.Object->GetCabinetOffsetX(false);
    // Tiny offsets of either sign count as none: -0.00003 becomes 0.
    if (std::fabs(offsetX) < 1e-4) offsetX = 0;
    aHint = Format(ResStr(AppStr::SProtoListHint), {line.Text, dim.W, dim.H, dim.D, offsetX,
                                                   line.Object->Get_ReverseMountingDistance(false)});
    return true;
}
