#pragma once

// The companion's one-page report: a picture of the room view with the
// listings of the room, the coverage angles and the layout over it, and
// the black footer band with the program and the file name and the page
// number.

#include "Platform/PrintJob.h"

#include <QFont>
#include <QImage>
#include <QStringList>

#include <functional>

class TKPVenuePrintJob : public TCustomPrintJob
{
public:
    /// Renders the room view into the picture at its size; false: none.
    using TPictureSource = std::function<bool(QImage& aBitmap)>;

    TKPVenuePrintJob(const QStringList& aVenueDim, const QStringList& aSpeaker, const QStringList& aOutput,
                     TPictureSource aPicture);

    const QFont& Get_Font() const { return FFont; }
    void Set_Font(const QFont& aFont) { FFont = aFont; }
    void DrawArea(QPainter& aCanvas, int32_t aPage, const QRect& aArea, TPrintAreaKinds aKind) override;

private:
    void Draw_ReportPicture(QPainter& aCanvas, const QRect& aArea);
    void Draw_ReportText(QPainter& aCanvas, const QRect& aArea);

    QFont FFont;
    int FLineHeight = 0;
    QStringList FVenueDim, FSpeaker, FOutput;
    TPictureSource FPicture;
};

/// The footer band: black, one line height below the area's top, with
/// aLeft on its left and "- %d -" of the page on its right in white bold.
void Draw_RoomcastPrintFooter(QPainter& aCanvas, const QRect& aArea, const QString& aLeft, int32_t aPage);
