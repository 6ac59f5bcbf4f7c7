#pragma once

// The print-job layer: a print job lays out its pages as a header, a page
// and a footer area in millimetres and draws each area on request; a
// multi-job document joins jobs, numbers their pages through and prints
// them onto any paged device (a printer, a PDF writer). All drawing goes to
// a QPainter at the device's resolution, so page layout runs headless.

#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>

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

class TMultiPrintJob
{
public:
    /// The jobs in page order (not owned).
    void Add_Job(TCustomPrintJob* aJob) { FJobs.push_back(aJob); }
    void Clear() { FJobs.clear(); }
    const std::vector<TCustomPrintJob*>& Get_Jobs() const { return FJobs; }
    const QString& Get_Title() const { return FTitle; }
    void Set_Title(const QString& aTitle) { FTitle = aTitle; }
    int32_t Get_PageCount() const;
    /// Draws the document's page aDocPage (from 1).
    void DrawPage(QPainter& aCanvas, int32_t aDocPage, const QSize& aPageSize, double aDpi);
    /// Prints every page onto the device (its title set first); false when
    /// painting on it cannot start.
    bool Print(QPagedPaintDevice& aDevice);

private:
    std::vector<TCustomPrintJob*> FJobs;
    QString FTitle;
};
