#pragma once

// The print-job layer: a print job lays out its pages as a header, a page
// and a footer area in millimetres and draws each area on request; a
// multi-job document joins jobs, numbers their pages through and prints
// them onto any paged device (a printer, a PDF writer). All drawing goes to
// a QPainter at the device's resolution, so page layout runs headless.

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

class QPagedPaintDevice;

enum TPrintAreaKinds : uint32_t { pak_Header, pak_Page, pak_Footer };

/// Margins, header and footer heights, in millimetres.
struct TPrintJobLayout
{
    double MarginLeft = 20, MarginRight = 10, MarginTop = 15, MarginBottom = 10;
    double Header = 20, Footer = 15;
};

class TCustomPrintJob
{
public:
    using TDrawEvent = std::function<void(TCustomPrintJob& aJob, QPainter& aCanvas, int32_t aPage,
                                          const QRect& aArea, TPrintAreaKinds aKind)>;

    explicit TCustomPrintJob(const QString& aName = QString()) : FName(aName) {}
    virtual ~TCustomPrintJob() = default;
    TCustomPrintJob(const TCustomPrintJob&) = delete;
    TCustomPrintJob& operator=(const TCustomPrintJob&) = delete;

    const QString& Get_Name() const { return FName; }
    void Set_Name(const QString& aName) { FName = aName; }
    TPrintJobLayout& Layout() { return FLayout; }
    const TPrintJobLayout& Layout() const { return FLayout; }
    /// Called for every area after the job's own DrawArea.
    void Set_OnDraw(TDrawEvent aEvent) { FOnDraw = std::move(aEvent); }

    virtual int32_t Get_PageCount() const { return 1; }
    /// The page geometry the document is about to draw at: a job whose page
    /// count depends on it (a text that flows over pages) counts again.
    virtual void Update_Pages(const QSize& /*aPageSize*/, double /*aDpi*/) {}
    /// Draws one area of the job's page aPage (from 1); aDocPage is the
    /// page's number in the whole document. The base draws nothing.
    virtual void DrawArea(QPainter& /*aCanvas*/, int32_t /*aPage*/, const QRect& /*aArea*/, TPrintAreaKinds /*aKind*/) {}

    /// The three areas of a page of aPageSize pixels at aDpi.
    void Get_Areas(const QSize& aPageSize, double aDpi, QRect& aHeader, QRect& aPage, QRect& aFooter) const;
    /// Draws the whole page aPage (from 1) with document page number aDocPage.
    void DrawPage(QPainter& aCanvas, int32_t aPage, int32_t aDocPage, const QSize& aPageSize, double aDpi);
    /// The document page number of the page being drawn.
    int32_t Get_DocPage() const { return FDocPage; }

private:
    QString FName;
    TPrintJobLayout FLayout;
    TDrawEvent FOnDraw;
    int32_t FDocPage = 0;
};

/// A text that flows over as many pages as it needs, in one font, one
/// line after the other; header and footer are left to the draw event.
/// With word wrap a line too long for the page breaks between words; with
/// control characters interpreted a tab advances to the next multiple of
/// eight characters and a form feed starts a new page (else both print as
/// blanks).
class TTextPrintJob : public TCustomPrintJob
{
public:
    explicit TTextPrintJob(const QString& aName = QString()) : TCustomPrintJob(aName) {}

    QStringList& Lines() { return FLines; }
    const QStringList& Lines() const { return FLines; }
    const QFont& Get_Font() const { return FFont; }
    void Set_Font(const QFont& aFont) { FFont = aFont; }
    bool Get_WordWrap() const { return FWordWrap; }
    void Set_WordWrap(bool aValue) { FWordWrap = aValue; }
    bool Get_InterpretControls() const { return FInterpretControls; }
    void Set_InterpretControls(bool aValue) { FInterpretControls = aValue; }

    /// The pages as laid out last; before the first layout one page when
    /// any line holds more than blanks. Lines of blanks alone print no page.
    int32_t Get_PageCount() const override;
    void Update_Pages(const QSize& aPageSize, double aDpi) override;
    void DrawArea(QPainter& aCanvas, int32_t aPage, const QRect& aArea, TPrintAreaKinds aKind) override;
    /// The printed lines of page aPage (from 1), as laid out last.
    QStringList Get_PageLines(int32_t aPage) const;

private:
    QStringList FLines;
    QFont FFont{QStringLiteral("Courier New"), 10};
    bool FWordWrap = true, FInterpretControls = false;
    std::vector<QStringList> FPages;
    double FLaidOutDpi = 0;
};

class TMultiPrintJob
{
public:
    /// Progress of a print: aPosition pages printed of aMax (aMin 0);
    /// false asks to stop.
    using TProgressEvent = std::function<bool(int32_t aPosition, int32_t aMin, int32_t aMax)>;

    /// The jobs in page order (not owned).
    void Add_Job(TCustomPrintJob* aJob) { FJobs.push_back(aJob); }
    void Clear() { FJobs.clear(); }
    const std::vector<TCustomPrintJob*>& Get_Jobs() const { return FJobs; }
    const QString& Get_Title() const { return FTitle; }
    void Set_Title(const QString& aTitle) { FTitle = aTitle; }
    int32_t Get_PageCount() const;
    /// Every job counts its pages again for this page geometry.
    void Update_Pages(const QSize& aPageSize, double aDpi);
    /// Draws the document's page aDocPage (from 1).
    void DrawPage(QPainter& aCanvas, int32_t aDocPage, const QSize& aPageSize, double aDpi);
    void Set_OnProgress(TProgressEvent aEvent) { FOnProgress = std::move(aEvent); }
    /// Prints every page onto the device (its title set first, the pages
    /// counted for it); false when painting on it cannot start or the print
    /// was aborted.
    bool Print(QPagedPaintDevice& aDevice, bool aReportProgress = true);
    /// Called when a print is aborted, before the device's painting ends
    /// (a printer drops the job it spooled).
    void Set_OnAbortDevice(std::function<void()> aEvent) { FOnAbortDevice = std::move(aEvent); }
    /// Asks a running print to stop after the page being drawn.
    void Abort() { FAborted = true; }
    bool Get_Aborted() const { return FAborted; }
    bool Get_Printing() const { return FPrinting; }
    /// The document page being drawn (0 when none).
    int32_t Get_CurrentPage() const { return FCurrentPage; }

private:
    std::vector<TCustomPrintJob*> FJobs;
    QString FTitle;
    TProgressEvent FOnProgress;
    std::function<void()> FOnAbortDevice;
    bool FAborted = false, FPrinting = false;
    int32_t FCurrentPage = 0;
};
