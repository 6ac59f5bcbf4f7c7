#pragma once

// What the report pages of every system share: the system the job prints
// (borrowed), its own copy of the font it is handed, the line height of
// the page being drawn and the title and report-block areas, and the top
// of each page: the system's title one line below the page's top and its
// position, electronics and setups block below the title area. A job
// whose system kind has no report of its own prints this page alone.

#include "Platform/PrintJob.h"
#include "KP_Utils.h"
#include "W_Utils.h"

#include <QFont>
#include <QSize>
#include <QStringList>

#include <functional>

class QImage;
class TKPSystemBase;

/// Writes a text with its top-left corner at (x, y) in the painter's font,
/// shortened with an ellipsis at the edge of the page area.
void PrintTextOut(QPainter& aCanvas, int32_t x, int32_t y, const QString& aText);
/// The pixel size of a picture rendered for a frame of a page: the frame's
/// shape with aLongSide pixels on its longer side (at least 1 x 1; empty
/// for an empty frame).
QSize PrintPictureSize(const TIntRect& aFrame, int32_t aLongSide);
/// The picture aDraw renders into a white bitmap of the frame's shape
/// (PrintPictureSize), stretched into aFrame in its aspect ratio; where it
/// stands, empty without a picture (no bitmap, or aDraw false). The bitmap
/// lives only while the page is drawn.
TIntRect PrintRenderedPicture(QPainter& aCanvas, const TIntRect& aFrame, int32_t aLongSide,
                              const std::function<bool(QImage&)>& aDraw);
/// The smallest type a list of a report is set in.
inline constexpr double MinListPointSize = 4;
/// The painter's font made smaller, half a point at a time down to
/// MinListPointSize, until every line written with a tab stop every
/// aTabColumns average characters (CanvasTabbedTextOut) is at most aWidth
/// wide: every column of the list stays on the page.
void FitTabbedLines(QPainter& aCanvas, int32_t aTabColumns, const QStringList& aLines, int32_t aWidth);

class TKPSystemPrintJob : public TCustomPrintJob
{
public:
    explicit TKPSystemPrintJob(TKPSystemBase& aSystem);

    TKPSystemBase& Get_System() const { return FSystem; }
    const QFont& Get_Font() const { return FFont; }
    void SetFont(const QFont& aFont) { FFont = aFont; }
    /// The system's report title, the list text of the print window.
    QString Get_SystemLabel() const;
    const TIntRect& Get_RTop() const { return FRTop; }
    const TIntRect& Get_RPos() const { return FRPos; }

    /// The page choices of the array reports (side view, adjustments,
    /// mechanics); a report without sections ignores them.
    virtual void Set_Range(bool /*aSideView*/, bool /*aAdjustments*/, bool /*aMech*/) {}

    void DrawArea(QPainter& aCanvas, int32_t aPage, const QRect& aArea, TPrintAreaKinds aKind) override;

protected:
    /// The page area of page aPage; the base writes the top of page 1.
    virtual void Draw_Page(QPainter& aCanvas, int32_t aPage, const TIntRect& R);
    /// Font, line height and title; FRTop set.
    void Draw_Title(QPainter& aCanvas, const TIntRect& R);
    /// The report blocks below the title area; FRPos set.
    void Draw_Blocks(QPainter& aCanvas, const TIntRect& R);

    TKPSystemBase& FSystem;
    QFont FFont;
    int32_t FLineHeight = 0;
    TIntRect FRTop{}, FRPos{};
};



/// The kind code of the print window's job list for a system kind (2 to 11);
/// -1 for the kinds that print no pages (Wxm column array, cardio sub).
int32_t SystemPrintJobCode(TKPSystemTypes aKind);
/// The job list's text of a kind code (0 to 12) with the system label.
QString PrintJobListText(int32_t aCode, const QString& aSystemLabel);
