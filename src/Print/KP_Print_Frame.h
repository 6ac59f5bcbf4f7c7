#pragma once

// The frame of every page of a printed project: in the header a black band
// with the project and the date and below it the company and the author;
// in the footer a black band with the maker word, the program title and the
// file name, and the page number counted through the whole document. The
// print window sets up every job of its document through one frame, so a
// page drawn anywhere (the preview, the printer, a test's picture) is the
// whole page.

#include "Platform/PrintJob.h"

#include <QFont>
#include <QString>

#include <cstdint>

class QPainter;
class QRect;
class TKPAnnot;

class TKPPrintFrame
{
public:
    /// The fonts are copies of aBase: Arial 10 bold (white on the bands),
    /// Arial 10 (the header's lines and every system and venue job) and
    /// Courier New 10 (the text jobs).
    explicit TKPPrintFrame(const QFont& aBase);
    TKPPrintFrame(const TKPPrintFrame&) = delete;
    TKPPrintFrame& operator=(const TKPPrintFrame&) = delete;

    /// The project's documentation, borrowed (nil: empty texts).
    void Set_Annot(const TKPAnnot* aAnnot) { FAnnot = aAnnot; }
    /// The project's file name; the folder is dropped.
    void Set_Filename(const QString& aFilename);
    const QString& Get_Filename() const { return FFilename; }

    const QFont& Get_FontInvert() const { return FFontInvert; }
    const QFont& Get_FontNormalProp() const { return FFontNormalProp; }
    const QFont& Get_FontNormalFixed() const { return FFontNormalFixed; }

    /// Gives the job the layout of every job (margins of 20 mm left, 10 mm
    /// right, 15 mm top and 10 mm bottom, a header of 20 mm and a footer of
    /// 15 mm) and draws its header and footer. The frame must outlive the
    /// job's drawing.
    void Setup_PrintJob(TCustomPrintJob& aJob);

    /// The draw event of every job: the header and the footer; the page area
    /// is the job's own.
    void Draw_JobArea(const TCustomPrintJob& aJob, QPainter& aCanvas, const QRect& aArea, TPrintAreaKinds aKind) const;
    void Draw_Header(QPainter& aCanvas, const QRect& R) const;
    void Draw_Footer(QPainter& aCanvas, const QRect& R, int32_t aPageNo) const;

private:
    QFont FFontInvert, FFontNormalProp, FFontNormalFixed;
    const TKPAnnot* FAnnot = nullptr;
    QString FFilename;
};
