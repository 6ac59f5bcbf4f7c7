/*
 * Prints the report of a line array in up to three sections: side view, adjustments and mechanics.
 * Set_Range stores the choice, Get_PageCount counts it, and Draw_Page turns a page number back
 * into a section and draws it. The print window supplies plots, lists and pictures; virtual
 * methods let derived reports change the quantity block, the adjustments and the mechanics page.
 * Many positions build on rectangles filled by earlier steps, so the drawing order inside a page
 * matters. The QRT report replaces only the quantity block.
 */
#include "KP_SpeakerLyn_PrintJob.h"

#include "Print_ResStr.h"

#include "HW_Utils.h"
#include "KP_DialogServices.h"
#include "KP_Print_Utils.h"
#include "KP_System_Base.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_Utils.h"
#include "Platform/ChoiceItems.h"
#include "Platform/SysUtils.h"
#include "W_ProcsCanvas.h"
#include "W_Strings.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>

#include <vector>

namespace {

/// The painter's font made aPoints smaller (at least 1 point).
void ShrinkFont(QPainter& aCanvas, int32_t aPoints)
{
    // Keeps the size valid: 10 points less 2 gives 8, but 2 points less 3 stops at 1.
    QFont f = aCanvas.font();
    f.setPointSizeF(std::max(1.0, f.pointSizeF() - aPoints));
    aCanvas.setFont(f);
}

/// The label of an array part's cabinets: their short name and the part.
QString SpeakerOfPartText(const QString& aName, uint32_t aPart)
{
    return StripLabelStr(Format(ResStr(PrintStr::SSpeakerOfPart), {aName, ResStr(ArraySpeakerTypeStrs[aPart])}));
}

/// The page is wider than high (the printer in landscape orientation).
bool IsLandscape(const QPainter& aCanvas)
{
    // A painter without a device counts as portrait.
    const QPaintDevice* d = aCanvas.device();
    return d != nullptr && d->width() > d->height();
}

/// One text of the settings column: where it stands and on which line (from 0).
struct TSettingsText
{
    int32_t X = 0, Line = 0;
    QString Text;
};

/// The settings lines ("label<TAB>value") laid out from x to aRight. The
/// values stand in one column, at aTabColumns average characters or further
/// right past the longest label and a gap of two; a value too long for the
/// room goes on in the next line at the same column (broken between words; a
/// word too long is cut with an ellipsis).
std::vector<TSettingsText> SettingsTexts(const QFontMetrics& fm, int32_t x, int32_t aRight, int32_t aTabColumns,
                                         const QStringList& aLines, int32_t& aLineCount)
{
    const int32_t avg = std::max(1, fm.averageCharWidth());
    const int32_t room = std::max(0, aRight - x);
    int32_t label = 0;
    // Only lines with a tab are measured, so a long line without a value does not push the value
    // column to the right.
    for (const QString& l : aLines)
        if (l.contains(QLatin1Char('\t'))) label = std::max(label, fm.horizontalAdvance(l.section(QLatin1Char('\t'), 0, 0)));
    // a label never takes more than three fifths of the column
    const int32_t offset = std::min(std::max(aTabColumns * avg, label + 2 * avg), room * 3 / 5);
    // With characters 10 wide, 12 tab columns and a room of 600, a longest label of 150 puts the
    // values at 170, being more than 120. A label of 400 would ask for 420 and is held at 360.
    const int32_t valueX = x + offset, valueRoom = std::max(0, aRight - valueX);
    const auto fitted = [&fm](const QString& aText, int32_t aWidth) { return fm.elidedText(aText, Qt::ElideRight, aWidth); };
    std::vector<TSettingsText> texts;
    int32_t line = 0;
    for (const QString& l : aLines) {
        const qsizetype tab = l.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            // A line without a value may use the whole room before it is cut.
            texts.push_back({x, line++, fitted(l, room)});
            continue;
        }
        // The line number is not raised here, because the value's first part stands beside its
        // label. The label is cut one average character short of the value column, so the two
        // never touch.
        texts.push_back({x, line, fitted(l.left(tab), offset - avg)});
        const QString value = l.mid(tab + 1);
        if (fm.horizontalAdvance(value) <= valueRoom) {
            texts.push_back({valueX, line++, value});
            continue;
        }
        for (const QString& part : PrintWrappedLines(fm, value, valueRoom)) texts.push_back({valueX, line++, part});
    }
    aLineCount = line;
    return texts;
}

/// Writes the settings lines from (x, y) on, one each aLineHeight, and
/// returns the number of lines used. The type is made up to one point smaller
/// when that breaks fewer values; the canvas font is kept.
int32_t DrawSettingsColumn(QPainter& aCanvas, int32_t x, int32_t y, int32_t aRight, int32_t aLineHeight,
                           int32_t aTabColumns, const QStringList& aLines)
{
    const QFont font = aCanvas.font();
    QFont best = font;
    int32_t bestLines = 0;
    // This first run only counts the lines at full size, as the mark the smaller sizes have to
    // beat.
    SettingsTexts(QFontMetrics(font, aCanvas.device()), x, aRight, aTabColumns, aLines, bestLines);
    // Tries half a point and one point less, never going below 1 point. Only a lower count wins:
    // with 14 lines at 10 points and 12 at both 9.5 and 9, the type becomes 9.5.
    for (double shrink = 0.5; shrink <= 1.0 && font.pointSizeF() - shrink >= 1.0; shrink += 0.5) {
        QFont f = font;
        f.setPointSizeF(font.pointSizeF() - shrink);
        int32_t n = 0;
        SettingsTexts(QFontMetrics(f, aCanvas.device()), x, aRight, aTabColumns, aLines, n);
        if (n < bestLines) {
            best = f;
            bestLines = n;
        }
    }
    aCanvas.setFont(best);
    int32_t lines = 0;
    // The layout is computed once more, now with the chosen font on the canvas, and the same call
    // sets the line count returned below. Rows keep the caller's line height even when the type is
    // smaller.
    for (const TSettingsText& t : SettingsTexts(aCanvas.fontMetrics(), x, aRight, aTabColumns, aLines, lines))
        CanvasTabbedTextOut(aCanvas, t.X, y + t.Line * aLineHeight, aTabColumns, t.Text);
    aCanvas.setFont(font);
    return lines;
}

} // namespace

TKPSystemLynPrintJob::TKPSystemLynPrintJob(TKPPrintSystemForm& aForm) : TKPSystemPrintJob(aForm.Get_System()), FForm(aForm)
{
}

void TKPSystemLynPrintJob::Set_Range(bool aSideView, bool aAdjustments, bool aMech)
{
    FDoSideView = aSideView;
    FDoAdjustments = aAdjustments;
    // A report without a mechanics section drops the wish here, so the page count and the choice
    // of sections need no check of their own.
    FDoMech = aMech && HasMechSection();
}

// Each chosen section is one page, so side view and mechanics make 2 and no choice makes 0.
int32_t TKPSystemLynPrintJob::Get_PageCount() const { return int32_t(FDoSideView) + FDoAdjustments + FDoMech; }

TKPSystemLynPrintJob::TSections TKPSystemLynPrintJob::SectionOfPage(int32_t aPage) const
{
    // Counts only the chosen sections, in printing order. With the side view off and the other two
    // on, page 1 is the adjustments and page 2 the mechanics.
    int32_t n = 0;
    const std::pair<bool, TSections> order[] = {{FDoSideView, sec_SideView}, {FDoAdjustments, sec_Adjustments},
                                                {FDoMech, sec_Mech}};
    for (const auto& [chosen, section] : order)
        if (chosen && ++n == aPage) return section;
    // Reached when the number matches no chosen section, such as page 0 or one past the last.
    return sec_SideView;
}

void TKPSystemLynPrintJob::Draw_Page(QPainter& aCanvas, int32_t aPage, const TIntRect& R)
{
    Draw_Title(aCanvas, R);
    switch (SectionOfPage(aPage)) {
    case sec_SideView: Draw_SideViewPage(aCanvas, R); break;
    case sec_Adjustments: Draw_AdjustmentsPage(aCanvas, R); break;
    case sec_Mech: Draw_MechanicsPage(aCanvas, R); break;
    }
    aCanvas.setFont(FFont);
}

// ================================================================ side view

void TKPSystemLynPrintJob::Draw_SideViewPage(QPainter& aCanvas, const TIntRect& R)
{
    const int32_t LH = FLineHeight;
    // Has to run before the rectangles are set, as they build on FRPos.
    Draw_Blocks(aCanvas, R);
    const int32_t mid = (R.Left + R.Right) / 2;
    const bool points = FForm.ShowSPPoints();
    // The legends take the last five lines of the page. They share the width only when the window
    // also shows the point plot; otherwise the first legend has all of it.
    FRSPLeg = R;
    FRSPLeg.Top = R.Bottom - 5 * LH;
    FRSPPLeg = FRSPLeg;
    FRSPPLeg.Left = mid;
    if (points) FRSPLeg.Right = mid;
    // In landscape the side view stands in the right half beside the blocks. In portrait it gets
    // the upper half of the space between blocks and legends: from 1000 to 2600 it ends at 1800,
    // where the plots begin.
    if (IsLandscape(aCanvas))
        FR_SideView = MakeRect(mid, R.Top, R.Right, FRPos.Bottom + 2 * LH);
    else
        FR_SideView = MakeRect(R.Left, FRPos.Bottom, R.Right, (FRSPLeg.Top + FRPos.Bottom) / 2);
    FR_SPGraph = MakeRect(R.Left, FR_SideView.Bottom, points ? mid : R.Right, FRSPLeg.Top);
    FR_SPPGraph = MakeRect(mid, FR_SideView.Bottom, R.Right, FRSPLeg.Top);

    PrintTextOut(aCanvas, FR_SideView.Left, FR_SideView.Top, ResStr(PrintStr::SSideView));
    FForm.Print_SideView(FR_SideView, FR_SideView.Top + LH, aCanvas);
    // The window draws with the same painter, so font and pen are set again before the next
    // captions.
    aCanvas.setFont(FFont);
    aCanvas.setPen(Qt::black);

    PrintTextOut(aCanvas, FR_SPGraph.Left, FR_SPGraph.Top, StripLabelStr(PressurePlotCaption(AirAbs)));
    PrintTextOut(aCanvas, FR_SPGraph.Left, FR_SPGraph.Top + LH, ResStr(PrintStr::SAnalysis) + FForm.SPTypeStr());
    // The plot starts two lines down, below the caption and the analysis line.
    FForm.Print_SideViewSP(FR_SPGraph, FRSPLeg, FR_SPGraph.Top + 2 * LH, LH, aCanvas);
    aCanvas.setFont(FFont);
    aCanvas.setPen(Qt::black);
    if (points) FForm.Print_SideViewSPPoint(FR_SPPGraph, FRSPPLeg, FR_SPPGraph.Top + 2 * LH, LH, aCanvas);
}

// ================================================================ adjustments

void TKPSystemLynPrintJob::Draw_AdjustmentsPage(QPainter& aCanvas, const TIntRect& R)
{
    // Comes first because it sets FRNumSpeaker.Bottom, where the list of rig angles starts. Being
    // virtual, it also moves the list for a QRT cluster.
    Draw_SpeakerQuantity(aCanvas, R);
    QStringList lines;
    FForm.Print_RigAngles(lines);
    Draw_List(aCanvas, R, FRNumSpeaker.Bottom, ResStr(PrintStr::SRigAngles), lines, RigAngleTabs(), FRRigAngles);
}

void TKPSystemLynPrintJob::Draw_SpeakerQuantity(QPainter& aCanvas, const TIntRect& R)
{
    const int32_t LH = FLineHeight;
    const int32_t q = (R.Left + R.Right) / 4;
    FRNumSpeaker = R;
    FRNumSpeaker.Top = FRTop.Bottom;
    int32_t y = FRNumSpeaker.Top;
    PrintTextOut(aCanvas, R.Left, y, ResStr(PrintStr::SSpeakerQuantity));
    for (uint32_t part = kpa_Main; part <= kpa_Sub; ++part) {
        QString name;
        int32_t count = 0;
        // A part the system does not know or has no cabinets of takes up no line.
        if (!FSystem.Get_ArraySpeakerInfos(static_cast<TLynArraySpeakerTypes>(part), true, name, count) || count <= 0)
            continue;
        y += LH;
        PrintTextOut(aCanvas, R.Left, y, SpeakerOfPartText(name, part));
        PrintTextOut(aCanvas, q, y, QString::number(count));
    }
    y += 2 * LH; // one empty line
    FRNumSpeaker.Bottom = y;
}

void TKPSystemLynPrintJob::Draw_List(QPainter& aCanvas, const TIntRect& R, int32_t aTop, const QString& aHeading,
                                     const QStringList& aLines, int32_t aTabs, TIntRect& aArea)
{
    int32_t LH = FLineHeight;
    aArea = R;
    aArea.Top = aTop;
    PrintTextOut(aCanvas, R.Left, aTop, aHeading);
    int32_t y = aTop + LH;
    // The number of rows left below the heading, or 0 when there is no line height to divide by.
    const int32_t room = LH > 0 ? (R.Bottom - y) / LH : 0;
    if (aLines.size() - 2 >= room) ShrinkFont(aCanvas, 2);
    // every column on the page: the type narrows as far as the widest line needs
    FitTabbedLines(aCanvas, aTabs, aLines, R.Right - R.Left);
    // Rows close up only if the font was really changed; the height used is kept in
    // FListLineHeight.
    if (aCanvas.font() != FFont) LH = GetLineHeight(aCanvas, 30);
    FListLineHeight = LH;
    for (const QString& line : aLines) {
        CanvasTabbedTextOut(aCanvas, R.Left, y, aTabs, line);
        y += LH;
    }
    aCanvas.setFont(FFont);
    // The area reaches one normal line below the last row, whatever the size of the list's type.
    aArea.Bottom = y + FLineHeight;
}

// ================================================================ mechanics

void TKPSystemLynPrintJob::Draw_MechanicsPage(QPainter& aCanvas, const TIntRect& R)
{
    TChoiceItems list1, list2;
    QStringList settings, rigAngles;
    QImage picture;
    // The rig angles are requested only by reports that print them; otherwise the window gets a
    // null pointer.
    FForm.Print_Mech(&list1, &list2, &settings, MechRigAngles() ? &rigAngles : nullptr, &picture);
    // The reduction has to precede the measurements: line height, letter width and the font
    // restored later all come from the smaller type.
    ShrinkFont(aCanvas, MechFontReduction());
    const int32_t L = GetLineHeight(aCanvas, 30);
    const int32_t W = aCanvas.fontMetrics().horizontalAdvance(QLatin1Char('W'));
    const int32_t mid = (R.Left + R.Right) / 2;
    const QFont small = aCanvas.font();
    // Ends a run of shaded lines, so that neither shade nor opaque background carries over into
    // plain text.
    auto resetShade = [&] {
        SetPrintTextShade(aCanvas, 0);
        aCanvas.setBackgroundMode(Qt::TransparentMode);
        aCanvas.setFont(small);
    };
    auto shadedLine = [&](int32_t x, int32_t y, const QString& aText, int32_t aShade) {
        const bool alarm = SetPrintTextShade(aCanvas, aShade);
        // Shades of 50 in either sign and alarms get a filled background behind the text; the rest
        // let the paper show through.
        aCanvas.setBackgroundMode(std::abs(aShade) == 50 || alarm ? Qt::OpaqueMode : Qt::TransparentMode);
        // the values stand 57 characters in; in the right column that is
        // past the page's edge, there they stand 24 characters in
        const int32_t tabs = x + 57 * aCanvas.fontMetrics().averageCharWidth() < R.Right ? 57 : 24;
        // With the right edge at 2000 and characters 20 wide, a line at 100 reaches 1240 and keeps
        // 57; one at 1200 would reach 2340 and gets 24.
        CanvasTabbedTextOut(aCanvas, x, y, tabs, StripLabelStr(aText));
        return alarm;
    };

    // the left column: both result lists
    FMechAlarm = false;
    int32_t y = FRTop.Bottom;
    // Each entry's object value is its shade. The second list goes on directly below the first,
    // since y is not reset.
    for (int32_t i = 0; i < list1.Count(); ++i, y += L) shadedLine(R.Left, y, list1.Text(i), list1.Object(i));
    // Only alarms of the second list set the flag, which later decides on the repeated lines, the
    // rig angles and the picture.
    for (int32_t i = 0; i < list2.Count(); ++i, y += L)
        if (shadedLine(R.Left, y, list2.Text(i), list2.Object(i))) FMechAlarm = true;
    resetShade();

    // the right column: the settings, then the alarms again or the rig angles
    const int32_t x = mid + 10 * W;
    // The right column starts level with the left one and keeps its own position.
    int32_t y2 = FRTop.Bottom;
    PrintTextOut(aCanvas, x, y2, ResStr(PrintStr::SSettings));
    y2 += L;
    // The helper returns lines, not entries, so wrapped values also push the following text down.
    y2 += DrawSettingsColumn(aCanvas, x, y2, R.Right, L, 12, settings) * L;
    FMechRigAngleLines = 0;
    if (FMechAlarm) {
        y2 += 3 * L;
        for (int32_t i = 0; i < list2.Count(); ++i) {
            // Repeats just the entries whose object is 100 in either sign.
            if (std::abs(list2.Object(i)) != 100) continue;
            shadedLine(x, y2, list2.Text(i), list2.Object(i));
            y2 += L;
        }
        resetShade();
    } else if (MechRigAngles()) {
        y2 += 2 * L;
        QStringList lines;
        for (const QString& s : rigAngles) lines << StripLabelStr(s);
        // Fitting may narrow the font for the whole group, which is why the small font is set
        // again after the loop.
        FitTabbedLines(aCanvas, 12, lines, R.Right - x);
        for (const QString& s : lines) {
            CanvasTabbedTextOut(aCanvas, x, y2, 12, s);
            y2 += L;
            ++FMechRigAngleLines;
        }
        aCanvas.setFont(small);
    }

    // the picture below
    FRMechPicture = {};
    // The picture gets only the space left under the right column. An alarm suppresses it unless
    // the report allows both, and FRMechPicture then stays empty.
    if (!picture.isNull() && (!FMechAlarm || MechPictureWithAlarm()) && y2 < R.Bottom) {
        FRMechPicture = FitRectAspect(MakeRect(x, y2, R.Right, R.Bottom), MakeRect(0, 0, picture.width(), picture.height()), false);
        CanvasStretchDIB(aCanvas, FRMechPicture, picture);
    }
    aCanvas.setFont(FFont);
}

// ================================================================ QRT cluster

void TKPSystemLynQRTPrintJob::Draw_SpeakerQuantity(QPainter& aCanvas, const TIntRect& R)
{
    const int32_t LH = FLineHeight;
    const int32_t q = (R.Left + R.Right) / 4;
    FRNumSpeaker = R;
    FRNumSpeaker.Top = FRTop.Bottom;
    int32_t y = FRNumSpeaker.Top;
    PrintTextOut(aCanvas, R.Left, y, ResStr(PrintStr::SSpeakerArrayQuantity));
    // With another class of system the heading and the start of the hanging text are still
    // printed.
    auto* cluster = dynamic_cast<TKPSystemLynCluster_QRT*>(&FSystem);
    if (cluster != nullptr) {
        for (uint32_t part = kpa_Main; part <= kpa_Sub; ++part) {
            QString name;
            int32_t nMain = 0, nLeft = 0, nRight = 0;
            // Unlike the plain array's version, a part the cluster reports is printed even when
            // its counts are zero.
            if (!cluster->Get_ArraySpeakerInfos(static_cast<TLynArraySpeakerTypes>(part), name, nMain, nLeft, nRight))
                continue;
            y += LH;
            PrintTextOut(aCanvas, R.Left, y, SpeakerOfPartText(name, part));
            // The counts arrive with the main array first but are passed on from left to right.
            PrintTextOut(aCanvas, q, y, Format(ResStr(PrintStr::SLeftMainRight), {nLeft, nMain, nRight}));
        }
    }
    y += 2 * LH;
    // the right columns: which arrays hang
    QString hang = ResStr(PrintStr::SHangMain);
    if (cluster != nullptr) {
        const TQRTClusterHangSet set = cluster->Get_ClusterHangSet();
        // The text is put together from pieces: a left array alone gives main, left and the side
        // array ending, while no side array gives main and the "only" ending.
        const bool left = set.Contains(qrth_Left), right = set.Contains(qrth_Right);
        if (left) hang += ResStr(PrintStr::SHangLeft);
        if (right) hang += ResStr(PrintStr::SHangRight);
        hang += ResStr(left || right ? PrintStr::SHangSideArray : PrintStr::SHangOnly);
    }
    const int32_t yHang = FRNumSpeaker.Top + LH;
    PrintTextOut(aCanvas, 2 * q, yHang, hang);
    // The hanging text needs its own room. Without any part y is two lines below the top, but the
    // text requires three; with three parts y is at five and decides.
    FRNumSpeaker.Bottom = std::max(y, yHang + 2 * LH);
}
