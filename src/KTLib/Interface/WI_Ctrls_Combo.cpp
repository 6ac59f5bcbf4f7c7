/*
 * Fills, selects, reads and draws the combo lists of five enumerations: quantities, curve
 * components, axis mappings, logarithmic grid steps and dB levels. A setup routine stores the
 * enumeration value as the item's object, and selecting, reading and drawing go back to that
 * object, so filtering or sorting a list does not disturb them. Setup has to run before a
 * selection, because selecting searches the items present at that moment. Reading falls back to a
 * default of the family when nothing usable is selected. Drawing turns the object into an
 * enumeration value, picks a colour from it and the item state, and ends in DrawItem.
 */
#include "WI_Ctrls_Combo.h"

#include "Platform/SysColors.h"
#include "W_ProcsCanvas.h"
#include "W_ResStr.h"
#include "W_Strings.h"
#include "WI_ResStr.h"
#include "XG_Utils.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// Colour values as the desktop stores them (0x00BBGGRR; system colours by number).
constexpr uint32_t ColorBlack = 0x000000;
constexpr uint32_t ColorWhite = 0xFFFFFF;
constexpr uint32_t ColorGray = 0x808080;
constexpr uint32_t ColorDarkGray = 0x646464; // red, green and blue 100
// The low byte is red, so 0x000080 is red 128, while 0x800000 below is blue 128.
constexpr uint32_t ColorMaroon = 0x000080;
constexpr uint32_t ColorNavy = 0x800000;
constexpr uint32_t ColorGreen = 0x008000;
constexpr uint32_t ColorOlive = 0x008080;

constexpr int32_t MinDropDownRows = 8;

/// The list of a family: the rows of the open list are at least eight.
void FinishFamily(TKTComboItems& aCombo)
{
    // Reads the item count, so it must run after the items are added: 13 items open 13 rows, 4
    // items still open 8.
    aCombo.DropDownCount = std::max(MinDropDownRows, aCombo.Count());
}

/// Selects the first item of the value, else the first item.
void SelectOrFirst(int32_t aValue, TKTComboItems& aCombo)
{
    // A negative index means the value is not in the list, for instance because setup filtered it
    // out. An empty list is left without a new selection.
    const int32_t i = aCombo.IndexOfObject(aValue);
    if (i >= 0)
        aCombo.Set_ItemIndex(i);
    else if (!aCombo.IsEmpty())
        aCombo.Set_ItemIndex(0);
}

/// The value of the selected item, else the default.
int32_t SelectedValue(const TKTComboItems& aCombo, int32_t aDefault)
{
    const int32_t i = aCombo.Get_ItemIndex();
    // The index is checked at both ends, so no selection and a position past the end both give the
    // default.
    return i >= 0 && i < aCombo.Count() ? aCombo.Object(i) : aDefault;
}

/// The colour of an item: grey when the combo is disabled, the highlight
/// text for the selected item, else the family's colour.
uint32_t ItemColor(uint32_t aFamilyColor, TComboItemDrawState aState)
{
    // The order matters: a disabled combo greys its selected item too, and the family colour is
    // used only when neither state applies.
    if (!aState.Enabled) return ColorGray;
    if (aState.Selected) return SystemColor(SysColorHighlightText);
    return aFamilyColor;
}

/// Draws an item: its background, then its text from aIndent pixels inside
/// the rectangle, with tab stops every aTabPixels pixels (none when 0) or
/// every aTabColumns average character widths.
void DrawItem(QPainter& aCanvas, const QRect& aRect, const QString& aText, uint32_t aColor, bool aSelected,
              int aIndent, int aTabPixels, int aTabColumns)
{
    // Pen and clip are changed below; the matching restore gives the painter back as it came, so
    // the next item is not clipped to this rectangle.
    aCanvas.save();
    aCanvas.fillRect(aRect, ColorToQColor(SystemColor(aSelected ? SysColorHighlight : SysColorWindow)));
    aCanvas.setPen(ColorToQColor(aColor));
    aCanvas.setClipRect(aRect);
    const int x = aRect.left() + aIndent;
    if (aTabColumns > 0) {
        const QFontMetrics fm(aCanvas.font());
        // This routine takes a top position, not a rectangle, so the text is centred by hand: a
        // row 20 high with a font 14 high starts 3 pixels down.
        CanvasTabbedTextOut(aCanvas, x, aRect.top() + (aRect.height() - fm.height()) / 2, aTabColumns, aText);
    } else {
        // The width is limited to 0 because a rectangle narrower than the indent would otherwise
        // give a negative one.
        const QRect textRect(x, aRect.top(), std::max(0, aRect.right() - x), aRect.height());
        if (aTabPixels > 0) {
            // Only the first tab splits the text; further tabs stay in the second part.
            const qsizetype tab = aText.indexOf(QLatin1Char('\t'));
            const QString first = tab >= 0 ? aText.left(tab) : aText;
            aCanvas.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, first);
            if (tab >= 0) {
                // The second column is measured from the indented start: indent 2 and tab 180 put
                // it 182 pixels from the left edge.
                const QRect second(x + aTabPixels, aRect.top(), std::max(0, aRect.right() - x - aTabPixels),
                                   aRect.height());
                aCanvas.drawText(second, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, aText.mid(tab + 1));
            }
        } else {
            aCanvas.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, aText);
        }
    }
    aCanvas.restore();
}

// Lets the drawing routines return without painting when asked for a row that does not exist, such
// as -1.
bool ValidIndex(const TKTComboItems& aCombo, int32_t aIndex)
{
    return aIndex >= 0 && aIndex < aCombo.Count();
}

/// The enumeration value of an item object; aDefault for one out of range.
template <typename E>
E AsEnum(int32_t aValue, int aCount, E aDefault)
{
    // The range is checked before the cast, so a foreign object value cannot become an enumeration
    // value outside 0 to aCount - 1.
    return aValue >= 0 && aValue < aCount ? static_cast<E>(aValue) : aDefault;
}

/// The enumeration value of the selected item, else aDefault.
template <typename E>
E SelectedEnum(const TKTComboItems& aCombo, int aCount, E aDefault)
{
    // The default serves twice: for a missing selection and for a selected object that is out of
    // range.
    return AsEnum(SelectedValue(aCombo, aDefault), aCount, aDefault);
}

/// Draws an item of a family in the colour that aColor gives for its value.
template <typename E, typename C>
void DrawFamilyItem(const TKTComboItems& aCombo, int32_t aIndex, QPainter& aCanvas, const QRect& aRect,
                    TComboItemDrawState aState, int aCount, E aDefault, C aColor)
{
    if (!ValidIndex(aCombo, aIndex)) return;
    // An object out of range is drawn in the colour of the default value but keeps its own text.
    const E t = AsEnum(aCombo.Object(aIndex), aCount, aDefault);
    DrawItem(aCanvas, aRect, aCombo.Text(aIndex), aColor(t, aState), aState.Selected, 5, 0, 0);
}

} // namespace

// ---------------------------------------------------------------- unit types

bool IsCommonUnitType(TUnitTypes aType)
{
    switch (aType) {
    case ut_SCI: case ut_Eng: case ut_Distance: case ut_Time: case ut_Frequency: case ut_Force:
    case ut_Pressure: case ut_Power: case ut_Voltage: case ut_Current: case ut_Level: case ut_Resistance:
    case ut_Conductance: case ut_Degree: case ut_Velocity: case ut_Acceleration: case ut_Temperature:
        return true;
    default: return false;
    }
}

void SetupUnitTypeCombos(std::initializer_list<TKTComboItems*> aCombos, uint64_t aSet)
{
    const QStringList names = ResStr(WStr::SUnitTypeNames).split(QLatin1Char(','));
    // An empty set is tested first and accepts everything; otherwise bit n decides, so a set of
    // 0x14 holds the values 2 and 4.
    auto held = [aSet](int n) { return aSet == 0 || (aSet >> n) & 1u; };
    struct TItem
    {
        QString Text;
        int32_t Value;
    };
    // The list is built and sorted once, then copied into the combos, so they all get the same
    // order.
    std::vector<TItem> items;
    // Values 0 and 1 stay out of the sorted part. The second limit ends the loop early if the
    // resource holds fewer names than there are types.
    for (int n = 2; n < UnitTypeCount && n < names.size(); ++n) {
        if (!held(n)) continue;
        items.push_back({names[n] + QLatin1Char('\t') +
                             UnitBracketStr(static_cast<TUnitTypes>(n), false, ubt_NoBracket, false),
                         n});
    }
    // Compares the whole text, with tab and symbol, ignoring case; entries that compare equal keep
    // their enumeration order.
    std::stable_sort(items.begin(), items.end(), [](const TItem& a, const TItem& b) {
        return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
    });
    // Both formats go in at the front after sorting, and ut_SCI is inserted last so that it ends
    // up above ut_Eng.
    if (held(ut_Eng)) items.insert(items.begin(), {ResStr(WIStr::SFormatENG), ut_Eng});
    if (held(ut_SCI)) items.insert(items.begin(), {ResStr(WIStr::SFormatSCI), ut_SCI});
    for (TKTComboItems* combo : aCombos) {
        // Null entries are skipped, so a caller may pass a combo it does not have.
        if (!combo) continue;
        // The guard lives for one pass of the loop and so covers both the clearing and the
        // refilling of this combo. DropDownCount is not touched here, unlike in the other
        // families.
        TChoiceUpdateGuard guard(*combo);
        combo->Clear();
        for (const TItem& it : items) combo->AddObject(it.Text, it.Value);
    }
}

void SelectUnitTypeCombo(TUnitTypes aType, TKTComboItems& aCombo)
{
    const int32_t i = aCombo.IndexOfObject(static_cast<int32_t>(aType));
    // There is no fallback to the first item here, so a quantity missing from the list leaves the
    // earlier choice standing.
    if (i >= 0) aCombo.Set_ItemIndex(i);
}

TUnitTypes UnitTypeComboValue(const TKTComboItems& aCombo)
{
    return SelectedEnum(aCombo, UnitTypeCount, ut_SCI);
}

QString FillLegendFromUnitTypeCombo(const TKTComboItems& aCombo)
{
    // With no selection this gives the name of ut_SCI, the default of UnitTypeComboValue.
    return UnitTypeName(UnitTypeComboValue(aCombo));
}

uint32_t UnitTypeItemColor(TUnitTypes aType, TComboItemDrawState aState)
{
    return ItemColor(IsCommonUnitType(aType) ? SystemColor(SysColorWindowText) : ColorDarkGray, aState);
}

void DrawUnitTypeComboItem(const TKTComboItems& aCombo, int32_t aIndex, QPainter& aCanvas, const QRect& aRect,
                           TComboItemDrawState aState)
{
    if (!ValidIndex(aCombo, aIndex)) return;
    const TUnitTypes t = AsEnum(aCombo.Object(aIndex), UnitTypeCount, ut_SCI);
    // Draws directly rather than through DrawFamilyItem, because the symbol needs its own column
    // at 180 pixels.
    DrawItem(aCanvas, aRect, aCombo.Text(aIndex), UnitTypeItemColor(t, aState), aState.Selected, 2, 180, 0);
}

// ---------------------------------------------------------------- curve components

void SetupBodeTypeCombo(bool aScalarOnly, TKTComboItems& aCombo, bool aWithoutMag)
{
    TChoiceUpdateGuard guard(aCombo);
    aCombo.Clear();
    for (int n = 0; n < BodeTypeCount; ++n) {
        const TBodeTypes t = static_cast<TBodeTypes>(n);
        // The two filters add up: scalar only and without magnitude leaves btReal, btAmpl and
        // btLevel.
        if (aScalarOnly && t != btReal && t != btAmpl && t != btMag && t != btLevel) continue;
        if (aWithoutMag && (t == btMag || t == btMagPhase)) continue;
        aCombo.AddObject(BodeTypeName(t), n);
    }
    FinishFamily(aCombo);
}

namespace {
// Matches the lists filled without magnitude: btMag and btMagPhase are missing there, and
// SelectOrFirst would otherwise jump to the first item instead of the related amplitude type.
TBodeTypes HideMag(TBodeTypes t, bool aMagHidden)
{
    if (!aMagHidden) return t;
    if (t == btMag) return btAmpl;
    if (t == btMagPhase) return btAmplPhase;
    return t;
}
} // namespace

void SelectBodeTypeCombo(bool aToScalar, TBodeTypes aType, TKTComboItems& aCombo, bool aMagHidden)
{
    // The reduction comes before the mapping, so a component that turns out to be btMag still
    // becomes btAmpl when the magnitude is hidden.
    if (aToScalar) aType = BodeTypeComponent(aType, 1);
    SelectOrFirst(HideMag(aType, aMagHidden), aCombo);
}

TBodeTypes BodeTypeComboValue(const TKTComboItems& aCombo)
{
    return SelectedEnum(aCombo, BodeTypeCount, btReal);
}

void SetupContourBodeTypeCombo(TKTComboItems& aCombo, bool aWithoutMag)
{
    TChoiceUpdateGuard guard(aCombo);
    aCombo.Clear();
    // Relies on the single-valued components lying together in the enumeration, from btReal to
    // btPhase.
    for (int n = btReal; n <= int(btPhase); ++n) {
        const TBodeTypes t = static_cast<TBodeTypes>(n);
        if (aWithoutMag && t == btMag) continue;
        aCombo.AddObject(BodeTypeName(t), n);
    }
    FinishFamily(aCombo);
}

void SelectContourBodeTypeCombo(TBodeTypes aType, TKTComboItems& aCombo, bool aMagHidden)
{
    SelectOrFirst(HideMag(aType, aMagHidden), aCombo);
}

uint32_t BodeTypeItemColor(TBodeTypes aType, TComboItemDrawState aState)
{
    // Green remains for the types not named below, such as btMagPhase and btAmplPhase.
    uint32_t c = ColorGreen;
    if (aType == btReal || aType == btAmpl || aType == btMag || aType == btLevel)
        c = ColorMaroon;
    else if (aType == btImag || aType == btPhase)
        c = ColorNavy;
    return ItemColor(c, aState);
}

void DrawBodeTypeComboItem(const TKTComboItems& aCombo, int32_t aIndex, QPainter& aCanvas, const QRect& aRect,
                           TComboItemDrawState aState)
{
    DrawFamilyItem(aCombo, aIndex, aCanvas, aRect, aState, BodeTypeCount, btReal, BodeTypeItemColor);
}

// ---------------------------------------------------------------- axis types

void SetupAxisTypeCombo(uint32_t aSet, TKTComboItems& aCombo)
{
    // This array alone sets the order of the items; a type missing from it is not offered even if
    // its bit is set.
    static constexpr TAxisTypes order[] = {dat_lin, dat_liz, dat_lib, dat_lig, dat_log, dat_rat, dat_oct,
                                           dat_lon, dat_rne, dat_one, dat_Po4, dat_Ro4, dat_Date};
    // (1 << 11) - 1 is 0x7FF, the bits 0 to 10. A type with a higher value appears only when the
    // caller sets its bit.
    const uint32_t set = aSet == 0 ? (1u << 11) - 1 : aSet; // values 0 to 10
    TChoiceUpdateGuard guard(aCombo);
    aCombo.Clear();
    for (TAxisTypes t : order)
        if ((set >> t) & 1u) aCombo.AddObject(AxisTypeName(t), t);
    FinishFamily(aCombo);
}

void SelectAxisTypeCombo(TAxisTypes aType, TKTComboItems& aCombo) { SelectOrFirst(aType, aCombo); }

TAxisTypes AxisTypeComboValue(const TKTComboItems& aCombo)
{
    return SelectedEnum(aCombo, AxisTypeCount, dat_lin);
}

uint32_t AxisTypeItemColor(TAxisTypes aType, TComboItemDrawState aState)
{
    uint32_t c = ColorNavy;
    // The date type is tested before the logarithmic sign, so it is olive whatever AxisLogSign
    // gives; navy is left for a sign of 0.
    if (aType == dat_Date)
        c = ColorOlive;
    else if (AxisLogSign(aType) < 0)
        c = ColorGreen;
    else if (AxisLogSign(aType) > 0)
        c = ColorMaroon;
    return ItemColor(c, aState);
}

void DrawAxisTypeComboItem(const TKTComboItems& aCombo, int32_t aIndex, QPainter& aCanvas, const QRect& aRect,
                           TComboItemDrawState aState)
{
    DrawFamilyItem(aCombo, aIndex, aCanvas, aRect, aState, AxisTypeCount, dat_lin, AxisTypeItemColor);
}

// ---------------------------------------------------------------- logarithmic grid steps

void SetupStepLogTypeCombo(uint32_t aSet, TKTComboItems& aCombo)
{
    TChoiceUpdateGuard guard(aCombo);
    aCombo.Clear();
    // An empty set gives an empty list here, not the full one as for the axis types. A set of 0x06
    // offers the values 1 and 2.
    for (int n = gsl_Dec01; n <= int(gsl_oct24); ++n)
        if ((aSet >> n) & 1u) aCombo.AddObject(StepLogTypeName(static_cast<TGraphStepLogTypes>(n)), n);
    FinishFamily(aCombo);
}

void SelectStepLogTypeCombo(TGraphStepLogTypes aType, TKTComboItems& aCombo) { SelectOrFirst(aType, aCombo); }

TGraphStepLogTypes StepLogTypeComboValue(const TKTComboItems& aCombo)
{
    return SelectedEnum(aCombo, GraphStepLogTypeCount, gsl_Dec01);
}

uint32_t StepLogTypeItemColor(TGraphStepLogTypes aType, TComboItemDrawState aState)
{
    // The three decade steps are navy, the remaining ones maroon.
    const bool decade = aType == gsl_Dec01 || aType == gsl_Dec0125 || aType == gsl_Dec10;
    return ItemColor(decade ? ColorNavy : ColorMaroon, aState);
}

void DrawStepLogTypeComboItem(const TKTComboItems& aCombo, int32_t aIndex, QPainter& aCanvas, const QRect& aRect,
                              TComboItemDrawState aState)
{
    DrawFamilyItem(aCombo, aIndex, aCanvas, aRect, aState, GraphStepLogTypeCount, gsl_Dec01, StepLogTypeItemColor);
}

// ---------------------------------------------------------------- level types

void SetupLevelTypeCombo(TKTComboItems& aCombo, bool aWithRef)
{
    static constexpr TdBLevelTypes order[] = {dbl_Peak,         dbl_Rms,         dbl_Power,
                                              dbl_Sound_Pressure, dbl_Intensity_1m, dbl_Sound_Power,
                                              dbl_Impedance10, dbl_Impedance20};
    TChoiceUpdateGuard guard(aCombo);
    aCombo.Clear();
    // The stored text is the form without reference in both modes; DrawLevelTypeComboItem chooses
    // the form shown.
    for (TdBLevelTypes t : order) aCombo.AddObject(dBLevelTypeText(t, QStringLiteral("\t")), t);
    // Written on both paths, so refilling a marked combo without reference clears the mark.
    aCombo.Tag = aWithRef ? 1 : 0;
    FinishFamily(aCombo);
}

void SelectLevelTypeCombo(TdBLevelTypes aType, TKTComboItems& aCombo) { SelectOrFirst(aType, aCombo); }

TdBLevelTypes LevelTypeComboValue(const TKTComboItems& aCombo)
{
    return SelectedEnum(aCombo, dBLevelTypeCount, dbl_Peak);
}

uint32_t LevelTypeItemColor(TdBLevelTypes aType, TComboItemDrawState aState)
{
    // Repeats the order of ItemColor, but selected text is plain white instead of the system's
    // highlight text colour.
    if (!aState.Enabled) return ColorGray;
    if (aState.Selected) return ColorWhite;
    switch (aType) {
    case dbl_Peak:
    case dbl_Rms: return ColorBlack;
    case dbl_Power:
    case dbl_Sound_Power:
    case dbl_Intensity_1m: return ColorMaroon;
    case dbl_Sound_Pressure: return ColorNavy;
    case dbl_Impedance10: return ColorGreen;
    case dbl_Impedance20: return BlendColorGrey(ColorGreen, 230, 0.3);
    }
    return ColorBlack;
}

void DrawLevelTypeComboItem(const TKTComboItems& aCombo, int32_t aIndex, QPainter& aCanvas, const QRect& aRect,
                            TComboItemDrawState aState)
{
    if (!ValidIndex(aCombo, aIndex)) return;
    const TdBLevelTypes t = AsEnum(aCombo.Object(aIndex), dBLevelTypeCount, dbl_Peak);
    const QString tab(QLatin1Char('\t'));
    // The text is made anew from the value, not taken from the item, so the tag alone switches
    // between the two forms.
    const QString text = aCombo.Tag == 1 ? dBLevelTypeTextRef(t, tab) : dBLevelTypeText(t, tab);
    // Uses tab stops of 20 average character widths, so the columns follow the font of the
    // painter.
    DrawItem(aCanvas, aRect, text, LevelTypeItemColor(t, aState), aState.Selected, 5, 0, 20);
}
