#pragma once

// The printer choice that the print dialogs remember in the program's ini
// file (section "Printer Settings"): the printer's name, a paper-size code
// and an orientation code, as the desktop's printer settings number them
// (paper 1 letter, 5 legal, 8 A3, 9 A4, ...; orientation 1 portrait,
// 2 landscape). Here they are turned into Qt page sizes and layouts and into
// the texts the dialogs show. No printer is touched: the print dialogs apply
// the result to their QPrinter.

#include <QPageLayout>
#include <QPageSize>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

class TIniFile;

inline constexpr int32_t PaperCode_Letter = 1;
inline constexpr int32_t PaperCode_A3 = 8;
inline constexpr int32_t PaperCode_A4 = 9;
inline constexpr int32_t OrientationCode_Portrait = 1;
inline constexpr int32_t OrientationCode_Landscape = 2;

/// What "Printer Settings" holds; a missing key reads as the default here.
struct TPrinterSettingsRec
{
    QString PrinterName;
    int32_t PageSize = PaperCode_A4;
    int32_t Orientation = OrientationCode_Portrait;

    bool operator==(const TPrinterSettingsRec&) const = default;
};

TPrinterSettingsRec ReadPrinterSettings(const TIniFile& aIni);
void WritePrinterSettings(TIniFile& aIni, const TPrinterSettingsRec& aRec);
/// The same on the program's ini file (CreatePrgIniFile). Reading never
/// fails (an unreadable file gives the defaults); writing raises
/// EIniFileError when the file cannot be written.
TPrinterSettingsRec ReadPrgPrinterSettings();
void WritePrgPrinterSettings(const TPrinterSettingsRec& aRec);

/// "Letter 8.5 x 11 in ", "A3 (297 x 420 mm)", "A4 (210 x 297 mm)"; empty
/// for every other code.
QString PaperSizeLabel(int32_t aPaperSize);
/// "Orientation: Portrait", "Orientation: Landscape"; empty for other codes.
QString OrientationLabel(int32_t aOrientation);

/// The page size of a paper-size code; an invalid page size for a code that
/// names none.
QPageSize PaperSizeToPageSize(int32_t aPaperSize);
/// The paper-size code of a page size: 256 (a size of the user's) for a
/// size without a code of its own, 0 for an invalid size.
int32_t PageSizeToPaperSize(const QPageSize& aSize);
/// Code 2 is landscape, every other code portrait.
QPageLayout::Orientation OrientationCodeToPage(int32_t aOrientation);
int32_t PageOrientationToCode(QPageLayout::Orientation aOrientation);

/// The layout with the settings' page size (kept when the code names none)
/// and orientation; its margins are kept, as far as the new page allows. An
/// invalid layout starts as A4 portrait without margins.
QPageLayout PrinterSettingsPageLayout(QPageLayout aLayout, const TPrinterSettingsRec& aRec);
/// The paper-size and orientation codes of a layout into the record (the
/// printer's name is left as it is).
void PageLayoutToPrinterSettings(const QPageLayout& aLayout, TPrinterSettingsRec& aRec);

/// Where a picture of aPicSize screen pixels lands on a page whose printable
/// area is aPageSize printer pixels: at the physical size it has on the
/// screen (scaled by the printer's over the screen's resolution), shrunk into
/// the area keeping its aspect ratio when it is larger, centred across and a
/// quarter of the free height from the top. Empty for an empty picture or
/// page or a resolution that is not positive.
QRect PicturePrintRect(QSize aPicSize, QSize aPageSize, QPoint aPrinterDPI, QPoint aScreenDPI);
