#pragma once

// The companion's report: a picture of the room view with the listings of
// the room, the coverage angles and the layout over it, and the black
// footer band with the program and the file name and the page number.
//
// Every line of the listings stays on the page area, above the footer: a
// listing too long for the page at the job's font is written in a smaller
// one (down to MinPointSize); one that does not fit even then goes on over
// further pages in the job's own font.

#include "Platform/PrintJob.h"

#include <QFont>
#include <QImage>
#include <QStringList>

#include <functional>
#include <vector>

namespace Roomcast {

class TKPVenuePrintJob : public TCustomPrintJob
{
public:
    /// Renders the room view into the picture at its size; false: none.
    using TPictureSource = std::function<bool(QImage& aBitmap)>;
    /// The smallest type the listings are written in before they take a
    /// second page.
    static constexpr double MinPointSize = 7;

    TKPVenuePrintJob(const QStringList& aVenueDim, const QStringList& aSpeaker, const QStringList& aOutput,
                     TPictureSource aPicture);

    const QFont& Get_Font() const { return FFont; }
    void Set_Font(const QFont& aFont) { FFont = aFont; }
    int32_t Get_PageCount() const override { return int32_t(FPageRows.size()); }
    void Update_Pages(const QSize& aPageSize, double aDpi) override;
    void DrawArea(QPainter& aCanvas, int32_t aPage, const QRect& aArea, TPrintAreaKinds aKind) override;
    /// The point size the listings are written in, as laid out last.
    double Get_TextPointSize() const { return FTextPointSize; }
    /// The titles and listing lines of page aPage (from 1), as laid out last.
    QStringList Get_PageLines(int32_t aPage) const;

private:
    struct TReportRow
    {
        QString Text;
        bool Title = false;
    };
    void Build_Rows();
    /// Lays the rows out on pages of aAreaHeight pixels; aLineHeight gives the
    /// line height of a point size.
    void Lay_Out(int32_t aAreaHeight, const std::function<int32_t(double)>& aLineHeight);
    void Draw_ReportPicture(QPainter& aCanvas, const QRect& aArea);
    void Draw_ReportText(QPainter& aCanvas, int32_t aPage, const QRect& aArea);

    QFont FFont;
    int FLineHeight = 0;
    QStringList FVenueDim, FSpeaker, FOutput;
    TPictureSource FPicture;
    std::vector<TReportRow> FRows;
    /// The first row of each page (the first page's is 0).
    std::vector<size_t> FPageRows{0};
    double FTextPointSize = 0;
    bool FLaidOut = false;
};

/// The footer band: black, one line height below the area's top, with
/// aLeft on its left and "- %d -" of the page on its right in white bold.
void Draw_RoomcastPrintFooter(QPainter& aCanvas, const QRect& aArea, const QString& aLeft, int32_t aPage);

} // namespace Roomcast
