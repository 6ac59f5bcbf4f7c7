/*
 * Draws the parts of a printed report: fitted and wrapped text, the block of a system's settings,
 * curve legends and a scaled graph picture. The title and the settings block write through
 * PrintTextFitted, which stops at the nearer of the caller's edge and the painter's clip, so the
 * clip has to be set before they draw. Draw_ReportBlocks hands back in R.Bottom the height where
 * the next part can start, and PrintGraphPicture takes such a height as aTop and places its
 * picture through FitPrintRect.
 */
#include "KP_Print_Utils.h"

#include "Editors_ResStr.h"
#include "KP_Common.h"
#include "KP_Prototype_Base.h"
#include "KP_System_Base.h"
#include "KP_Utils.h"
#include "Platform/SysUtils.h"
#include "W_Strings.h"
#include "XG_CurveDataGraph.h"
#include "XG_Graph_Curves.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

int32_t PrintRightEdge(const QPainter& aCanvas)
{
    // An empty clip counts as no edge, just like a missing one. The edge is rounded down, so a
    // clip ending at 500.7 gives 500.
    if (!aCanvas.hasClipping()) return std::numeric_limits<int32_t>::max();
    const QRectF clip = aCanvas.clipBoundingRect();
    return clip.isEmpty() ? std::numeric_limits<int32_t>::max() : int32_t(std::floor(clip.right()));
}

void PrintTextFitted(QPainter& aCanvas, int32_t x, int32_t y, int32_t aRight, const QString& aText)
{
    const QFontMetrics fm = aCanvas.fontMetrics();
    // The room runs from x to the nearer edge and is 0 when x already lies past it; the drawing
    // rectangle still gets a width of at least 1.
    const int32_t room = std::max<int32_t>(0, std::min(aRight, PrintRightEdge(aCanvas)) - x);
    const QString text = fm.horizontalAdvance(aText) <= room ? aText : fm.elidedText(aText, Qt::ElideRight, room);
    if (text.isEmpty()) return;
    aCanvas.drawText(QRect(x, y, std::max(room, 1), fm.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     text);
}

// Fills lines greedily: a word joins the line while the joined text fits, otherwise the line is
// closed and the word opens the next one. Line breaks and runs of blanks in aText count as one
// blank. At a width of 50, words of 20 and 25 with a blank of 4 share a line, being 49 wide.
QStringList PrintWrappedLines(const QFontMetrics& fm, const QString& aText, int32_t aWidth)
{
    const int32_t width = std::max(aWidth, 0);
    QStringList lines;
    QString line;
    for (const QString& word : aText.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The first word of a line is taken unmeasured, since breaking before it would only yield
        // an empty line; if it is too wide, it is shortened when its line is added to the list.
        if (line.isEmpty() || fm.horizontalAdvance(longer) <= width) {
            line = longer;
            continue;
        }
        lines << fm.elidedText(line, Qt::ElideRight, width);
        line = word;
    }
    // Runs even when there was no word at all, so the list has at least one entry and
    // Draw_ReportBlocks moves down for every value it prints.
    lines << (fm.horizontalAdvance(line) <= width ? line : fm.elidedText(line, Qt::ElideRight, width));
    return lines;
}

QString StripLabelStr(const QString& aText)
{
    QString s = aText;
    s.replace(QLatin1Char('&'), QLatin1Char(' '));
    s.replace(QLatin1Char(':'), QLatin1Char(' '));
    const qsizetype p = s.indexOf(QStringLiteral("//"));
    if (p >= 0) s.remove(p, 2);
    return s.trimmed();
}

QString SystemReportTitleStr(const TKPSystemBase& aSystem)
{
    // A system without a prototype gets an empty product name. Only the product name is cleaned;
    // the system's own name is printed as it is.
    const TKPPrototype* proto = aSystem.Get_Prototype_Base();
    const QString product = StripLabelStr(proto != nullptr ? proto->Get_NameStr() : QString());
    return Format(ResStr(ReportStr::STitle), {product, aSystem.Get_NameStr()});
}

void DrawSystemReportTitle(const TKPSystemBase& aSystem, QPainter& aCanvas, int32_t x, int32_t y)
{
    PrintTextFitted(aCanvas, x, y, PrintRightEdge(aCanvas), SystemReportTitleStr(aSystem));
}

namespace {

/// A label of the report blocks, shortened where it would reach aRight.
void ReportBlockText(QPainter& aCanvas, int32_t x, int32_t y, int32_t aRight, const QString& aText)
{
    PrintTextFitted(aCanvas, x, y, aRight, StripLabelStr(aText));
}

} // namespace

void Draw_ReportBlocks(const TKPSystemBase& aSystem, QPainter& aCanvas, int32_t aLineHeight, TIntRect& R)
{
    const int32_t LH = aLineHeight;
    // The columns are counted from 0, not from R.Left, so with equal margins the third one starts
    // in the middle of the page. R.Left = 100 and R.Right = 900 give q = 250 and columns at 100,
    // 250, 500 and 750.
    const int32_t q = (R.Left + R.Right) / 4;
    const int32_t x1 = R.Left, v1 = q, x2 = 2 * q, v2 = 3 * q;
    const TKPPosRec pos = aSystem.Get_Position();

    // a label stops short of its value's column, a value at the page's edge
    const int32_t gap = aCanvas.fontMetrics().averageCharWidth();
    const int32_t right = std::min(R.Right, PrintRightEdge(aCanvas));
    int32_t y1 = R.Top;
    using namespace ReportStr;
    ReportBlockText(aCanvas, x1, y1, x2 - gap, ResStr(SPosition));
    const std::pair<const char*, QString> left[] = {
        {SDepthXPos, LengthToStr(pos.P.x, true)}, {SHorizYPos, LengthToStr(pos.P.y, true)},
        {SHeightZPos, LengthToStr(pos.P.z, true)}, {SVertAngle, AngleToStr(pos.A.a)},
        {SHorizAngle, AngleToStr(pos.A.b)}};
    for (const auto& [label, value] : left) {
        y1 += LH;
        ReportBlockText(aCanvas, x1, y1, v1 - gap, ResStr(label));
        ReportBlockText(aCanvas, v1, y1, x2 - gap, value);
    }

    const TKPElectronicsRec e = aSystem.Get_Electronics();
    int32_t y2 = R.Top;
    // Prints one entry of the right half and moves y2 below it. An entry without a value is a
    // heading, whose label may run to the right edge; otherwise the label stops before the value
    // column and y2 grows by one line height per wrapped line of the value.
    auto line = [&](const QString& aLabel, const QString& aValue) {
        ReportBlockText(aCanvas, x2, y2, aValue.isEmpty() ? right : v2 - gap, aLabel);
        if (aValue.isEmpty()) {
            y2 += LH;
            return;
        }
        for (const QString& part : PrintWrappedLines(aCanvas.fontMetrics(), StripLabelStr(aValue), right - v2)) {
            PrintTextFitted(aCanvas, v2, y2, right, part);
            y2 += LH;
        }
    };
    line(ResStr(SElectronics), QString());
    line(ResStr(SAttenuation), LevelToStr(e.Attenuation, true));
    line(ResStr(SDelayTime), DelayToStr(e.DelayTime, true));
    line(ResStr(SDelayDistance), LengthToStr(e.DelayDistance, true));
    line(ResStr(SStatus), MuteStateStr(e.Mute, e.Invert));
    y2 += LH;
    line(ResStr(SSetups), QString());
    QStringList setups;
    aSystem.Get_SetupsForPrinting(setups);
    for (const QString& entry : setups) {
        QString label, value;
        // An entry without "=" is printed whole as a label; its value is cleared so that line()
        // treats it as a heading.
        if (!SplitAtSeparator(entry, QStringLiteral("="), false, label, value)) {
            label = entry;
            value.clear();
        }
        line(label.trimmed(), value.trimmed());
    }
    // y2 already stands below the last right-hand line, while y1 is still the top of the last
    // left-hand one. With no setups and no wrapped value y2 is R.Top + 7 * LH, which makes
    // R.Bottom R.Top + 9 * LH.
    R.Bottom = std::max(y1, y2) + 2 * LH;
}

TIntRect FitPrintRect(const TIntRect& R, int32_t aTop, double aRatio)
{
    const int32_t width = R.Right - R.Left;
    int32_t h = R.Bottom - aTop;
    // The full height is tried first and given up only if the width does not suffice. With 1000 of
    // width, 800 of height and a ratio of 2, w would be 1600, so the picture becomes 1000 by 500;
    // with a ratio of 0.5 it is 400 by 800 and starts 300 from the left. If aTop lies below
    // R.Bottom, the sides come out reversed, which PrintGraphPicture rejects.
    int32_t w = int32_t(std::lround(h * aRatio));
    if (w > width && aRatio > 0) {
        w = width;
        h = int32_t(std::lround(width / aRatio));
    }
    TIntRect r;
    r.Left = R.Left + (width - w) / 2;
    r.Top = aTop;
    r.Right = r.Left + w;
    r.Bottom = aTop + h;
    return r;
}

bool SetPrintTextShade(QPainter& aCanvas, int32_t aShade)
{
    const int32_t s = std::abs(aShade);
    QFont f = aCanvas.font();
    // The styles are reset each time because the font is the painter's current one, and the bold
    // of a preceding shaded line would otherwise carry over.
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    QColor text = Qt::black, back = Qt::white;
    if (s == 3) {
        text = QColor(0xC0, 0xC0, 0xC0);
    } else if (s == 50 || s == 100) {
        back = s == 50 ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black);
        text = Qt::white;
        f.setBold(true);
    }
    aCanvas.setFont(f);
    aCanvas.setPen(text);
    // Sets the background brush but fills nothing.
    aCanvas.setBackground(back);
    return s == 100;
}

void PrintCurveLegends(const TIntRect& R, int32_t aLineHeight, QPainter& aCanvas, TWGraph_Curves& aGraph)
{
    // Keeps the division by the line height below from dividing by zero.
    if (aLineHeight <= 0) return;
    std::vector<TCurveDataBase*> all;
    aGraph.Get_AllCurves(all, false);
    std::vector<TCurveDataGraph*> curves;
    for (TCurveDataBase* c : all)
        if (auto* g = dynamic_cast<TCurveDataGraph*>(c)) curves.push_back(g);
    if (curves.empty()) return;
    // a rectangle lower than one line still gets one row: one entry per column
    const int32_t rows = std::max<int32_t>((R.Bottom - R.Top) / aLineHeight, 1);
    // Rounded up, so that a started column counts: 7 curves in 3 rows take 3 columns.
    const int32_t columns = std::max<int32_t>((int32_t(curves.size()) + rows - 1) / rows, 1);
    const int32_t width = (R.Right - R.Left) / columns;
    int32_t x = R.Left, y = R.Top;
    for (TCurveDataGraph* c : curves) {
        aCanvas.save();
        aGraph.DrawLegend(c, aCanvas, MakeRect(x, y, x + width - 10, y + aLineHeight), true, false, true);
        aCanvas.restore();
        y += aLineHeight;
        if (y > R.Bottom) {
            y = R.Top;
            x += width;
        }
    }
}

TIntRect PrintGraphPicture(TWGraph_Base& aGraph, TGraphDoExtPaintSet aDoItems, const TIntRect& R, int32_t aTop,
                           QPainter& aCanvas, const std::function<void(QPainter&)>& aOverlay)
{
    const QRect P = aGraph.Get_PictureRect(aDoItems);
    // Also protects the ratio and the scale factors below, which divide by the width and height of
    // P.
    if (P.width() <= 0 || P.height() <= 0) return {};
    QPicture picture;
    aGraph.Picture_Metafile(picture, aDoItems, TGraphCtrlExtPaintSet{cxp_Printer, cxp_Metafile});
    const TIntRect T = FitPrintRect(R, aTop, double(P.width()) / P.height());
    if (T.Right <= T.Left || T.Bottom <= T.Top) return {};
    aCanvas.save();
    aCanvas.translate(T.Left, T.Top);
    // From here one unit is one graph pixel: a picture of 800 by 400 placed in 1000 by 500 is
    // scaled by 1.25. The move to the corner of T comes first, so that it is not scaled itself.
    aCanvas.scale(double(T.Right - T.Left) / P.width(), double(T.Bottom - T.Top) / P.height());
    {
        // a picture plays scaled from its own resolution to the device's;
        // here it is already placed in the device's units
        aCanvas.save();
        const QPaintDevice* device = aCanvas.device();
        // Cancels the scaling that playing applies: for a picture of 96 dpi on a device of 600 dpi
        // the factor is 0.16 against 6.25. The inner save and restore keep this factor away from
        // the overlay.
        if (device != nullptr && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
            aCanvas.scale(double(picture.logicalDpiX()) / device->logicalDpiX(),
                          double(picture.logicalDpiY()) / device->logicalDpiY());
        aCanvas.drawPicture(0, 0, picture);
        aCanvas.restore();
    }
    if (aOverlay) {
        // the overlay draws in the graph's pixels, whose picture starts at P's corner
        aCanvas.translate(-P.left(), -P.top());
        // P is in graph pixels, so the clip can be set only after the shift above. It replaces the
        // page's clip until the final restore.
        aCanvas.setClipRect(P);
        aOverlay(aCanvas);
    }
    aCanvas.restore();
    return T;
}
