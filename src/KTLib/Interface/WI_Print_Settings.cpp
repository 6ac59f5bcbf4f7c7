/*
 * Converts a remembered printer choice between ini keys, a record of numeric codes, and Qt page
 * sizes and layouts. Codes read from the ini file go onto a layout through
 * PrinterSettingsPageLayout and come back through PageLayoutToPrinterSettings, ready to be written
 * again. No state is kept between calls. PicturePrintRect stands apart: it places a picture on a
 * page with integer arithmetic alone.
 */
#include "WI_Print_Settings.h"

#include "WI_ResStr.h"

#include "W_IniFiles.h"
#include "XG_Utils.h"
#include "W_Strings.h"

#include "Platform/IniFile.h"

#include <algorithm>

TPrinterSettingsRec ReadPrinterSettings(const TIniFile& aIni)
{
    const QString sec = ResStr(WIStr::SIniSectionPrinter);
    TPrinterSettingsRec r;
    // Each field's initial value is passed as the fallback, so the defaults are stated once, in
    // the record.
    r.PrinterName = aIni.ReadString(sec, ResStr(WIStr::SIniKeyPrinterName), r.PrinterName);
    r.PageSize = aIni.ReadInteger(sec, ResStr(WIStr::SIniKeyPageSize), r.PageSize);
    r.Orientation = aIni.ReadInteger(sec, ResStr(WIStr::SIniKeyOrientation), r.Orientation);
    return r;
}

void WritePrinterSettings(TIniFile& aIni, const TPrinterSettingsRec& aRec)
{
    const QString sec = ResStr(WIStr::SIniSectionPrinter);
    aIni.WriteString(sec, ResStr(WIStr::SIniKeyPrinterName), aRec.PrinterName);
    aIni.WriteInteger(sec, ResStr(WIStr::SIniKeyPageSize), aRec.PageSize);
    aIni.WriteInteger(sec, ResStr(WIStr::SIniKeyOrientation), aRec.Orientation);
}

TPrinterSettingsRec ReadPrgPrinterSettings()
{
    try {
        // The temporary ini object lives until the full expression ends, so the reference holds
        // for the whole read.
        return ReadPrinterSettings(*CreatePrgIniFile());
    } catch (const Exception&) {
        return TPrinterSettingsRec{};
    }
}

void WritePrgPrinterSettings(const TPrinterSettingsRec& aRec)
{
    auto ini = CreatePrgIniFile();
    WritePrinterSettings(*ini, aRec);
    ini->UpdateFile();
}

QString PaperSizeLabel(int32_t aPaperSize)
{
    switch (aPaperSize) {
    case PaperCode_Letter: return ResStr(WIStr::SPaperLetter);
    case PaperCode_A3: return ResStr(WIStr::SPaperA3);
    case PaperCode_A4: return ResStr(WIStr::SPaperA4);
    // Code 5 (legal) has no label, though PaperSizeToPageSize still gives a page size for it.
    default: return {};
    }
}

QString OrientationLabel(int32_t aOrientation)
{
    switch (aOrientation) {
    case OrientationCode_Portrait: return ResStr(WIStr::SOrientationPortrait);
    case OrientationCode_Landscape: return ResStr(WIStr::SOrientationLandscape);
    default: return {};
    }
}

QPageSize PaperSizeToPageSize(int32_t aPaperSize)
{
    if (aPaperSize <= 0) return {};
    const QPageSize::PageSizeId id = QPageSize::id(aPaperSize);
    // Qt answers Custom for a code it does not know; the invalid size returned tells
    // PrinterSettingsPageLayout to keep the layout's own.
    if (id == QPageSize::Custom) return {};
    return QPageSize(id);
}

int32_t PageSizeToPaperSize(const QPageSize& aSize) { return aSize.isValid() ? aSize.windowsId() : 0; }

QPageLayout::Orientation OrientationCodeToPage(int32_t aOrientation)
{
    return aOrientation == OrientationCode_Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int32_t PageOrientationToCode(QPageLayout::Orientation aOrientation)
{
    return aOrientation == QPageLayout::Landscape ? OrientationCode_Landscape : OrientationCode_Portrait;
}

QPageLayout PrinterSettingsPageLayout(QPageLayout aLayout, const TPrinterSettingsRec& aRec)
{
    if (!aLayout.isValid()) aLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    const QPageSize size = PaperSizeToPageSize(aRec.PageSize);
    // Passing the minimum margins on matters, because setPageSize would otherwise reset them to
    // zero.
    if (size.isValid()) aLayout.setPageSize(size, aLayout.minimumMargins());
    aLayout.setOrientation(OrientationCodeToPage(aRec.Orientation));
    return aLayout;
}

void PageLayoutToPrinterSettings(const QPageLayout& aLayout, TPrinterSettingsRec& aRec)
{
    // Size and orientation are stored apart: A4 landscape gives codes 9 and 2.
    aRec.PageSize = PageSizeToPaperSize(aLayout.pageSize());
    aRec.Orientation = PageOrientationToCode(aLayout.orientation());
}

QRect PicturePrintRect(QSize aPicSize, QSize aPageSize, QPoint aPrinterDPI, QPoint aScreenDPI)
{
    if (aPicSize.isEmpty() || aPageSize.isEmpty() || aPrinterDPI.x() <= 0 || aPrinterDPI.y() <= 0 ||
        aScreenDPI.x() <= 0 || aScreenDPI.y() <= 0)
        return {};
    int32_t x = MulDivInt(aPicSize.width(), aPrinterDPI.x(), aScreenDPI.x());
    int32_t y = MulDivInt(aPicSize.height(), aPrinterDPI.y(), aScreenDPI.y());
    if (x <= 0 || y <= 0) return {};
    const int32_t pw = aPageSize.width(), ph = aPageSize.height();
    // A 600 x 600 picture at 100 dpi becomes 1800 x 1800 at 300 dpi. On a 1000 x 2000 page the
    // width overshoots more, so it shrinks to 1000 x 1000.
    if (x > pw || y > ph) {
        // the side that overshoots most fills the page, the other follows
        if (static_cast<int64_t>(pw) * y >= static_cast<int64_t>(ph) * x) {
            // Computed before y is overwritten, as the old height is the divisor; the minimum of 1
            // keeps a very thin picture from vanishing.
            x = std::max(1, MulDivInt(x, ph, y));
            y = ph;
        } else {
            y = std::max(1, MulDivInt(y, pw, x));
            x = pw;
        }
    }
    // In the example above, this gives left 0 and top (2000 - 1000) / 4 = 250.
    return QRect((pw - x) / 2, (ph - y) / 4, x, y);
}
