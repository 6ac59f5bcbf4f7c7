/*
 * Builds colour maps from text, INI sections or a stream, derives a table of colours from each,
 * and lists and paints them for a chooser. Parsing and reading fill local channels, sort them and
 * reject repeated abscissas before the members are replaced, so a failure leaves the map
 * unchanged. FColors depends on FChannels and FNumColors, so a change to either must end in
 * Update_Colors. Chooser items hold plain pointers to maps owned elsewhere, so those maps must
 * outlive the items.
 */
#include "XG_ContourColors.h"

#include "XG_ResStr.h"

#include "W_Files.h"
#include "W_Math0.h"
#include "W_MathInterpolate.h"
#include "W_ProcsCanvas.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include "Platform/SysColors.h"
#include "Platform/IniFile.h"
#include "Platform/SysUtils.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace {

struct TBuildInMap
{
    const char* Name;
    const char* R;
    const char* G;
    const char* B;
};

// Nordpol and Corla share these red and green curves; they differ only in the first blue value,
// 0.61702 against 0.11702.
const char* const NordpolR = "0 0.04255,0.2 0.10107,0.4 0.15639,0.6 0.57447,0.8 0.95745,1 1";
const char* const NordpolG = "0 0.08511,0.2 0.40957,0.4 0.69787,0.6 0.96809,0.8 0.98404,1 1";

// Rainbow must stay first, because Create_Rainbow takes entry 0. Pairs may stand in any order:
// Gray's red "1 1, 0 0" is sorted into the same ramp as its blue "0 0, 1 1".
const TBuildInMap BuildInMaps[4] = {
    {XGStr::SContourMapRainbow, "0 0, 0.3651 0, 0.619 1, 0.8889 1, 1 0.5625",
     "0 0, 0.1111 0, 0.3651 1, 0.6349 1, 0.8889 0, 1 0", "0 0.5625, 0.1111 1, 0.381 1, 0.6349 0, 1 0"},
    {XGStr::SContourMapNordpol, NordpolR, NordpolG,
     "0 0.61702,0.2 0.78723,0.4 0.6383,0.6 0.18085,0.8 0.17021,1 0.7766"},
    {XGStr::SContourMapCorla, NordpolR, NordpolG,
     "0 0.11702,0.2 0.78723,0.4 0.6383,0.6 0.18085,0.8 0.17021,1 0.7766"},
    {XGStr::SContourMapGray, "1 1, 0 0", "1 1, 0 0", "0 0, 1 1"},
};

QString Res(const char* s) { return QString::fromUtf8(s); }

// RepeatedAbscissa and Get_ChannelValue both depend on this order. The abscissas must be real
// numbers, since a NaN has no place in it.
void SortPoints(TContourColorPoints& P)
{
    std::stable_sort(P.begin(), P.end(), [](const Complex& a, const Complex& b) { return a.x < b.x; });
}

/// The first repeated abscissa of a sorted channel.
std::optional<double> RepeatedAbscissa(const TContourColorPoints& P)
{
    // Sorting has put equal abscissas side by side, so comparing neighbours finds them. The
    // comparison is exact: 0.2 and 0.2001 are different breakpoints.
    for (size_t i = 1; i < P.size(); ++i)
        if (P[i].x == P[i - 1].x) return P[i].x;
    return std::nullopt;
}

[[noreturn]] void RaiseNonUnique(double x, const QString& aMapName)
{
    throw Exception(Format(Res(XGStr::SContourColorNonUnique), {x, aMapName}));
}

/// Every character that cannot belong to a number becomes a blank.
QString NumbersOnly(const QString& aText)
{
    QString s = aText.trimmed();
    // The test reads the untouched s while blanks go into r, so a character already replaced
    // cannot affect a later test. Positions count from 1, hence r[i - 1].
    QString r = s;
    for (int i = 1; i <= s.size(); ++i)
        if (!IsNumberCharAt(i, s, false)) r[i - 1] = QLatin1Char(' ');
    return r;
}

void ParseChannel(const QString& aText, const QString& aMapName, TContourColorPoints& P)
{
    const QStringList tokens = NumbersOnly(aText).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // An odd count raises before any point is stored, whereas a bad number further on leaves the
    // earlier pairs in P. Parse_Channels still checks those for repeats.
    if (tokens.size() % 2 != 0) throw Exception(Res(XGStr::SContourColorPairs) + aMapName);
    for (qsizetype k = 0; k + 1 < tokens.size(); k += 2) {
        double x = 0, v = 0;
        if (!TryStrToZahl(tokens[k], x) || !TryStrToZahl(tokens[k + 1], v) || !std::isfinite(x) || !std::isfinite(v))
            throw Exception(Res(XGStr::SContourColorFormat) + aMapName);
        P.push_back({x, v});
    }
}

} // namespace

// ---------------------------------------------------------------- TContourColor

TContourColor::TContourColor(const TContourColor* Source)
{
    if (Source) {
        Assign(Source);
        // A copied map without colours would have an empty table and paint no bar.
        if (FNumColors == 0) Set_NumColors(10);
    }
}

TContourColor::TContourColor(const QString& aMapName, const QString& Sr, const QString& Sg, const QString& Sb)
{
    // FNumColors is still 0 here, so parsing leaves the table empty; the next call fills it.
    Parse_Channels(aMapName, Sr, Sg, Sb);
    Set_NumColors(10);
}

std::unique_ptr<TContourColor> TContourColor::Create_Rainbow()
{
    const TBuildInMap& m = BuildInMaps[0];
    return std::make_unique<TContourColor>(Res(m.Name), Res(m.R), Res(m.G), Res(m.B));
}

void TContourColor::Assign(const TContourColor* Source)
{
    if (!Source || Source == this) return;
    FChannels = Source->FChannels;
    FMapName = Source->FMapName;
    // Set directly, not through Set_NumColors, which would skip the rebuild for an equal count
    // although the channels have changed.
    FNumColors = Source->FNumColors;
    Update_Colors();
}

void TContourColor::Parse_Channels(const QString& aMapName, const QString& Sr, const QString& Sg, const QString& Sb)
{
    // The channel texts write their fractions with a point, so the separator must be set before
    // any number is converted.
    SetPointDecimalSeparator();
    std::array<TContourColorPoints, 3> ch;
    const QString* texts[3] = {&Sr, &Sg, &Sb};
    std::exception_ptr failure;
    try {
        for (int i = 0; i < 3; ++i) ParseChannel(*texts[i], aMapName, ch[static_cast<size_t>(i)]);
    } catch (const Exception&) {
        // The failure is kept, not raised, so that the channels read so far can be checked first.
        // With red "0 0, 0 1" and green "1", green fails for its odd count, but red's repeated
        // abscissa 0 is what gets reported.
        failure = std::current_exception();
    }
    // A repeated abscissa is the error reported, whatever else failed.
    for (TContourColorPoints& p : ch) {
        SortPoints(p);
        if (auto x = RepeatedAbscissa(p)) RaiseNonUnique(*x, aMapName);
    }
    if (failure) std::rethrow_exception(failure);
    FChannels = std::move(ch);
    FMapName = aMapName;
    Update_Colors();
}

void TContourColor::Set_NumColors(int32_t Value)
{
    if (Value > 0 && Value == FNumColors) return;
    FNumColors = Value < 0 ? -Value : Value;
    Update_Colors();
}

void TContourColor::Set_Channel(int aChannel, const TContourColorPoints& aPoints)
{
    // Working on a copy keeps the channel intact if the check raises, and lets aPoints be one of
    // this map's own channels.
    TContourColorPoints p = aPoints;
    SortPoints(p);
    if (auto x = RepeatedAbscissa(p)) RaiseNonUnique(*x, FMapName);
    FChannels.at(static_cast<size_t>(aChannel)) = std::move(p);
    Update_Colors();
}

int32_t TContourColor::Get_ChannelValue(int aChannel, double t) const
{
    const TContourColorPoints& P = FChannels.at(static_cast<size_t>(aChannel));
    if (P.empty()) return 0;
    // Finds the first breakpoint at or after t. Being the first one means t is not beyond it, so
    // its value is taken and it - 1 is never formed there. With points (0, 0) and (0.5, 1), t =
    // 0.25 interpolates to 0.5, which gives floor(127.5) = 127.
    const auto it = std::find_if(P.begin(), P.end(), [t](const Complex& p) { return p.x >= t; });
    double v;
    if (it == P.begin())
        v = it->y;
    else if (it == P.end())
        v = P.back().y;
    else
        v = InterpolateReal(t, (it - 1)->x, it->x, (it - 1)->y, it->y);
    // Rounding down means that only a value of 1 or more reaches 255; 0.999 gives 254.
    const double b = std::floor(v * 255.0);
    if (!(b > 0)) return 0; // also for a value that is not a number
    return b >= 255 ? 255 : static_cast<int32_t>(b);
}

uint32_t TContourColor::Get_Color(const TMinMaxRec& Range, double x, int32_t& r, int32_t& g, int32_t& b) const
{
    const double w = std::fabs(Range.max - Range.min);
    // The threshold avoids dividing by zero or nearly zero. In a range of 10 to 20, x = 15 gives t
    // = 0.5.
    double t = w > 1e-100 ? (x - Range.min) / w : 0.0;
    // A NaN x, or infinity divided by infinity, ends up here and takes the colour at t = 0.
    if (std::isnan(t)) t = 0;
    ClampZahl(0, 1, t);
    r = Get_ChannelValue(0, t);
    g = Get_ChannelValue(1, t);
    b = Get_ChannelValue(2, t);
    // Red is the lowest byte: red 255, green 128 and blue 0 make 255 + 32768 = 33023.
    return static_cast<uint32_t>(r) + 256u * static_cast<uint32_t>(g) + 65536u * static_cast<uint32_t>(b);
}

uint32_t TContourColor::Get_Color(const TMinMaxRec& Range, double x) const
{
    int32_t r, g, b;
    return Get_Color(Range, x, r, g, b);
}

void TContourColor::Update_Colors()
{
    const int32_t n = std::max<int32_t>(FNumColors, 0);
    FColors.assign(static_cast<size_t>(n), 0u);
    // The range 0 to 1 passes t through unchanged. Dividing by n - 1 puts the last entry at t = 1:
    // with 10 colours the step is 1/9. A single colour is handled apart because n - 1 would be 0.
    for (int32_t i = 0; i < n; ++i) FColors[static_cast<size_t>(i)] = Get_Color({0, 1}, n > 1 ? double(i) / (n - 1) : 0.0);
}

void TContourColor::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(2);
    S.WriteString(FMapName);
    S.WriteDummyBytes(1);
    // Red, green and blue follow in this fixed order, which the reader relies on. The colour count
    // and the flags are not written.
    for (const TContourColorPoints& c : FChannels) {
        S.WriteInt(static_cast<int32_t>(c.size()));
        for (const Complex& p : c) {
            S.WriteZahl(p.x);
            S.WriteZahl(p.y);
        }
    }
    S.WriteEnd();
}

void TContourColor::StreamReader(TWStreamer& S)
{
    std::array<TContourColorPoints, 3> ch;
    QString name;
    S.ReadBegin(2);
    S.ReadString(name, 2);
    S.ReadDummyBytes(1);
    for (TContourColorPoints& c : ch) {
        int32_t n = 0;
        S.ReadInt(n);
        // Checked before resize, so that a damaged count cannot ask for a huge or negative size;
        // 16 is the space one pair of numbers takes.
        S.CheckReadCount(n, 16);
        c.resize(static_cast<size_t>(n));
        for (Complex& p : c) {
            S.ReadZahl(p.x);
            S.ReadZahl(p.y);
            // This has to come before the sorting, because a NaN would upset both the order and
            // the search for repeats.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) RaiseBrokenStream();
        }
    }
    S.ReadEnd();
    for (TContourColorPoints& c : ch) {
        SortPoints(c);
        if (auto x = RepeatedAbscissa(c)) RaiseNonUnique(*x, name);
    }
    FChannels = std::move(ch);
    FMapName = name;
    // The negative count forces the rebuild. With +10, a map that already had 10 colours would
    // keep the table of its old channels.
    Set_NumColors(-10);
}

// ---------------------------------------------------------------- unit routines

void Add_BuildInContourColors(TContourColorList& aList)
{
    for (const TBuildInMap& m : BuildInMaps) {
        auto c = std::make_unique<TContourColor>(Res(m.Name), Res(m.R), Res(m.G), Res(m.B));
        // The constructor leaves the flag false; setting it here is why this function is a friend
        // of the class.
        c->FIsInternal = true;
        aList.push_back(std::move(c));
    }
}

bool Load_ContourColorsFile(const QString& aFileName, TContourColorList& aList, QStringList* aErrors)
{
    if (aFileName.isEmpty() || !QFileInfo(aFileName).isFile()) return false;
    const TIniFile ini(aFileName);
    QStringList sections;
    ini.ReadSections(sections);
    for (const QString& s : sections) {
        // Each section has its own try, and a map joins the list only once its constructor has
        // succeeded, so a bad section leaves no entry behind.
        try {
            aList.push_back(std::make_unique<TContourColor>(s, ini.ReadString(s, QStringLiteral("R"), QString()),
                                                            ini.ReadString(s, QStringLiteral("G"), QString()),
                                                            ini.ReadString(s, QStringLiteral("B"), QString())));
        } catch (const Exception& e) {
            if (aErrors) aErrors->append(e.Message());
        }
    }
    // Also true when there were no sections or none could be parsed; aErrors, if given, tells the
    // latter.
    return true;
}

void WriteContourColorsBlock(TWStreamer& S, const TContourColor& aMap)
{
    S.WriteBegin(2);
    S.WriteInt(1);
    // The map writes a complete block of its own, nested inside this one.
    aMap.StreamWriter(S);
    S.WriteEnd();
}

void ReadContourColorsBlock(TWStreamer& S, TContourColor& aMap)
{
    S.ReadBegin(2);
    int32_t n = 0;
    S.ReadInt(n);
    // every map block takes at least its tags, end position and counts
    S.CheckReadCount(n, 29);
    // Reading into a local map keeps aMap untouched until ReadEnd has succeeded.
    TContourColor first;
    // Maps after the first are still read in full, to bring the stream to the end of the block.
    for (int32_t i = 0; i < n; ++i) {
        TContourColor scratch;
        (i == 0 ? first : scratch).StreamReader(S);
    }
    S.ReadEnd();
    // A count of 0 leaves aMap as it was. Otherwise it also takes over the 10 colours StreamReader
    // sets, but keeps its own internal flag.
    if (n > 0) aMap.Assign(&first);
}

void Fill_ContourColorItems(const TContourColor* aSelected, const TContourColorList* aBuildIn,
                            const TContourColorList* aExtra, const QString& aExtraName, TContourColorItems& aItems)
{
    // The order of the groups fixes the line numbers: with a selected map and four built-in ones
    // there are 2 + 1 + 4 = 7 lines. The selected map can appear a second time in its own group.
    aItems.clear();
    if (aSelected) {
        aItems.push_back({Res(XGStr::SContourColorCurrent), nullptr});
        aItems.push_back({aSelected->Get_MapName(), aSelected});
    }
    if (aBuildIn) {
        aItems.push_back({Res(XGStr::SContourColorSeparator), nullptr});
        for (const auto& c : *aBuildIn) aItems.push_back({c->Get_MapName(), c.get()});
    }
    if (aExtra) {
        aItems.push_back({Res(XGStr::SContourColorFromFile) + aExtraName, nullptr});
        for (const auto& c : *aExtra) aItems.push_back({c->Get_MapName(), c.get()});
    }
}

void Draw_ContourColorItem(QPainter& aCanvas, const TIntRect& aRect, uint32_t aState, const QString& aText,
                           const TContourColor* aColor)
{
    const QString note =
        aColor && aColor->Get_IsInternal() ? Format(Res(XGStr::SContourColorInternal), {aText}) : aText;
    const int32_t w = aRect.Right - aRect.Left, h = aRect.Bottom - aRect.Top;
    if (w <= 0 || h <= 0) return;
    aCanvas.save();
    aCanvas.setRenderHint(QPainter::Antialiasing, false);
    aCanvas.fillRect(aRect.Left, aRect.Top, w, h, Qt::white);
    aCanvas.setPen(Qt::black);
    const QFontMetrics fm(aCanvas.font());
    // A column as wide as a "W" is kept free on the left for the selection dot; header texts and
    // colour bars both start after it.
    const int32_t barLeft = aRect.Left + fm.horizontalAdvance(QLatin1Char('W'));
    if (!aColor) {
        aCanvas.drawText(QRect(barLeft, aRect.Top + 5, std::max(aRect.Right - barLeft, 1), h),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, aText);
        aCanvas.restore();
        return;
    }
    if (aState & 1u) {
        const TIntRect d = RectAroundPoint(6, (aRect.Left + barLeft) / 2, (aRect.Top + aRect.Bottom) / 2);
        aCanvas.setBrush(Qt::black);
        aCanvas.setRenderHint(QPainter::Antialiasing, true);
        aCanvas.drawEllipse(QRect(d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top));
        aCanvas.setRenderHint(QPainter::Antialiasing, false);
    }
    const int32_t barW = aRect.Right - barLeft;
    const TColorVector& cs = aColor->Get_Colors();
    if (barW > 0 && !cs.empty()) {
        // The step is rounded to whole pixels, and each stripe is painted one pixel wider, which
        // the next one covers. For 98 pixels and 10 colours the step is 10; the last stripe starts
        // at 90 and is cut off at 98.
        const int32_t b = static_cast<int32_t>(RoundHalfEven(double(barW) / static_cast<double>(cs.size())));
        int32_t x = barLeft;
        for (uint32_t c : cs) {
            const int32_t right = std::min(x + b + 1, aRect.Right);
            if (right > x) aCanvas.fillRect(x, aRect.Top, right - x, h, ColorToQColor(c));
            x += b;
        }
    }
    if (barW > 0) {
        // Black text on white, combined by XNOR: the bar stays where the
        // picture is white, and the text shows as the bar's inverse.
        QImage text(barW, h, QImage::Format_RGB32);
        text.fill(Qt::white);
        {
            // The inner scope ends this painter before the image is drawn onto aCanvas.
            QPainter p(&text);
            QFont f = aCanvas.font();
            f.setBold(false);
            // Smoothed edges would be grey, and grey under XNOR flips only some bits of the bar's
            // colour, leaving stray tints around the letters.
            f.setStyleStrategy(QFont::NoAntialias);
            p.setFont(f);
            p.setPen(Qt::black);
            // The name starts 8 pixels from the left and the note ends 8 from the right. In a
            // narrow bar they may overlap, as both are drawn into the same image.
            p.drawText(QRect(8, 0, barW, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, aColor->Get_MapName());
            if (!note.isEmpty()) {
                f.setBold(true);
                p.setFont(f);
                p.drawText(QRect(0, 0, barW - 8, h), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, note);
            }
        }
        aCanvas.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        aCanvas.drawImage(barLeft, aRect.Top, text);
    }
    // Also puts back the composition mode, so that whatever is painted next is not combined by
    // XNOR.
    aCanvas.restore();
}
