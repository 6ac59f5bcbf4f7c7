/*
 * Builds the small input controls for annotation properties: a radio group, a colour box, a text
 * colour button and a symbol picker, plus the conversion from "Symbol" font codes to Unicode. The
 * controls report what the user chose through callbacks such as OnChange, which are tested before
 * each call; setting a value from code does not trigger them. The radio group and the colour box
 * can also show an ambiguous state, an extra entry that is added on demand and can be removed only
 * once another entry is current. Both colour controls share one table of standard colours and get
 * other colours through AskColor, which opens the colour dialog unless it is replaced.
 */
#include "XG_Annot_Ctrls.h"

#include "Platform/SysColors.h"
#include "W_Strings.h"
#include "W_Utils.h"
#include "WI_RichView_Utils.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <array>
#include <set>

namespace {

namespace ACStr {
inline constexpr const char* SCustomColor = "Custom...";
inline constexpr const char* SMoreColors = "More colors...";
inline constexpr const char* STextColorCaption = "A";
inline constexpr const char* SSymbolCaption = "\xCE\xA9"; // the Omega sign
} // namespace ACStr

/// The Unicode characters of the "Symbol" font's codes 32 to 126 (0: none).
constexpr std::array<char16_t, 95> SymbolLowCodes = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C,
    0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039,
    0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6,
    0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3,
    0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0x203E,
    0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC,
    0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,
    0x007B, 0x007C, 0x007D, 0x223C};

/// The Unicode characters of the codes 160 to 254 (0: none).
constexpr std::array<char16_t, 95> SymbolHighCodes = {
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190,
    0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260,
    0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205,
    0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9,
    0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA,
    0x27E8, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8,
    0x23A9, 0x23AA, 0x0000, 0x27E9, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5,
    0x23A6, 0x23AB, 0x23AC, 0x23AD};

struct TAnnotNamedColor
{
    const char* Name;
    uint32_t Color; ///< 0x00BBGGRR
};

// The order here is the order of the entries in the colour box and in the text colour menu. Red is
// in the low byte, so 0x000080 is the dark red "Maroon" and 0x800000 the dark blue "Navy".
constexpr std::array<TAnnotNamedColor, 16> AnnotStandardColors = {{{"Black", 0x000000},
                                                              {"Maroon", 0x000080},
                                                              {"Green", 0x008000},
                                                              {"Olive", 0x008080},
                                                              {"Navy", 0x800000},
                                                              {"Purple", 0x800080},
                                                              {"Teal", 0x808000},
                                                              {"Gray", 0x808080},
                                                              {"Silver", 0xC0C0C0},
                                                              {"Red", 0x0000FF},
                                                              {"Lime", 0x00FF00},
                                                              {"Yellow", 0x00FFFF},
                                                              {"Blue", 0xFF0000},
                                                              {"Fuchsia", 0xFF00FF},
                                                              {"Aqua", 0xFFFF00},
                                                              {"White", 0xFFFFFF}}};

/// The pieces that the font stacks into tall brackets, radicals and arrows:
/// they draw nothing a text can use alone.
bool IsSymbolFontPiece(char16_t aCode)
{
    // These are codes of the font, not Unicode values, so the test must come before the
    // conversion. The gap between the last two ranges matters: 0xF2 passes and becomes the
    // integral sign U+222B.
    return aCode == 0x60 || aCode == 0xBD || aCode == 0xBE || (aCode >= 0xE6 && aCode <= 0xEF) ||
           (aCode >= 0xF3 && aCode <= 0xFE);
}

// Draws a 16 x 12 swatch with a grey frame; aEmpty leaves it unfilled and strikes it through, and
// aColor is then ignored.
QIcon AnnotColorSwatch(uint32_t aColor, bool aEmpty)
{
    QPixmap pm(16, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::gray);
    if (aEmpty) p.setBrush(Qt::NoBrush);
    else p.setBrush(ColorToQColor(aColor));
    // With a one pixel pen the outline reaches one pixel past the given size, so 15 x 11 fills the
    // 16 x 12 pixmap exactly.
    p.drawRect(0, 0, 15, 11);
    if (aEmpty) p.drawLine(0, 11, 15, 0);
    return QIcon(pm);
}

// Gives the standard name if the colour has one, otherwise the web notation with red first:
// 0x123456 becomes "#563412".
QString AnnotColorName(uint32_t aColor)
{
    for (const TAnnotNamedColor& c : AnnotStandardColors)
        if (c.Color == aColor) return ResStr(c.Name);
    const QColor q = ColorToQColor(aColor);
    return q.name(QColor::HexRgb).toUpper();
}

bool AnnotAskColorByDialog(QWidget* aParent, uint32_t& aColor)
{
    const QColor c = QColorDialog::getColor(ColorToQColor(aColor), aParent);
    // The dialog returns an invalid colour when it is cancelled; aColor then keeps its value and
    // the caller must not apply it.
    if (!c.isValid()) return false;
    aColor = QColorToColor(c);
    return true;
}

// Each entry of the colour box carries its kind, and all but the custom entry also carry a colour.
// The default and ambiguous entries are found by kind, because insertions move the indexes.
constexpr int AnnotColorRole = Qt::UserRole;
constexpr int AnnotKindRole = Qt::UserRole + 1;
enum TAnnotColorEntryKind : int { ace_Color, ace_Default, ace_Ambiguous, ace_Custom };

} // namespace

// ---------------------------------------------------------------- symbols

QChar SymbolFontCharToUnicode(char16_t aCode)
{
    // The tables start at codes 32 and 160, hence the offsets: code 0x61 is index 65, the Greek
    // alpha U+03B1. Codes outside both ranges, and table entries of 0, give a null character.
    if (aCode >= 32 && aCode <= 126) return QChar(SymbolLowCodes[aCode - 32]);
    if (aCode >= 160 && aCode <= 254) return QChar(SymbolHighCodes[aCode - 160]);
    return QChar();
}

// Converts the font's characters in their given order, leaving out pieces, codes without a Unicode
// character and repeats. Codes 0xD2 and 0xE2, for example, both become U+00AE, and only the first
// one met is kept.
QString SymbolPickerCharacters()
{
    QString r;
    std::set<char16_t> seen;
    for (QChar code : GetSymbolCharacters()) {
        if (IsSymbolFontPiece(code.unicode())) continue;
        const QChar u = SymbolFontCharToUnicode(code.unicode());
        if (u.isNull() || !seen.insert(u.unicode()).second) continue;
        r += u;
    }
    return r;
}

// ---------------------------------------------------------------- radio group

TAnnotRadioGroup::TAnnotRadioGroup(const QString& aTitle, const QStringList& aItems, QWidget* aParent)
    : QGroupBox(aTitle, aParent), FGroup(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    for (const QString& s : aItems) AddButton(s);
    // idClicked comes from clicks only, so SetItemIndex can check a button without calling
    // OnClick.
    connect(FGroup, &QButtonGroup::idClicked, this, [this](int) {
        if (OnClick) OnClick();
    });
}

QRadioButton* TAnnotRadioGroup::AddButton(const QString& aText)
{
    auto* b = new QRadioButton(aText, this);
    // The id is the count before the button is stored, so ids equal indexes and checkedId() can
    // serve as the item index. Storing the button first would shift every id by one.
    FGroup->addButton(b, Count());
    FButtons.push_back(b);
    layout()->addWidget(b);
    return b;
}

// Gives -1 when no button is checked.
int32_t TAnnotRadioGroup::ItemIndex() const { return FGroup->checkedId(); }

// An index out of range, such as -1, clears the selection.
void TAnnotRadioGroup::SetItemIndex(int32_t aIndex)
{
    if (aIndex >= 0 && aIndex < Count()) {
        Button(aIndex)->setChecked(true);
        return;
    }
    if (QAbstractButton* b = FGroup->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // that one step.
        FGroup->setExclusive(false);
        b->setChecked(false);
        FGroup->setExclusive(true);
    }
}

// Adds the ambiguous button on the first call, selects it on every call. It goes last so that the
// indexes of the real items stay as they are.
void TAnnotRadioGroup::AddAmbiguous()
{
    if (FAmbiguous < 0) {
        FAmbiguous = Count();
        AddButton(ResStr(AnnotAmbiguousText));
    }
    SetItemIndex(FAmbiguous);
}

void TAnnotRadioGroup::RemoveAmbiguous()
{
    // While the ambiguous button is checked it stays, since removing it would leave nothing
    // selected.
    if (FAmbiguous < 0 || ItemIndex() == FAmbiguous) return;
    // Relies on the ambiguous button being the last one: no button may be added after it while it
    // exists.
    QRadioButton* b = FButtons.back();
    FGroup->removeButton(b);
    FButtons.pop_back();
    delete b;
    FAmbiguous = -1;
}

// ---------------------------------------------------------------- colour box

TAnnotColorBox::TAnnotColorBox(QWidget* aParent) : QComboBox(aParent)
{
    setIconSize(QSize(16, 12));
    setMaxVisibleItems(20);
    for (const TAnnotNamedColor& c : AnnotStandardColors) {
        addItem(AnnotColorSwatch(c.Color, false), ResStr(c.Name));
        setItemData(count() - 1, c.Color, AnnotColorRole);
        setItemData(count() - 1, ace_Color, AnnotKindRole);
    }
    addItem(ResStr(ACStr::SCustomColor));
    setItemData(count() - 1, ace_Custom, AnnotKindRole);
    setCurrentIndex(0);
    FLastIndex = 0;
    AskColor = [this](uint32_t& aColor) { return AnnotAskColorByDialog(window(), aColor); };
    // The activated signal comes only from the user's choice, so the setCurrentIndex calls in this
    // class do not lead to OnChange.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int i) { Activated(i); });
}

// Creates the default entry on the first call and afterwards only updates its caption, swatch and
// colour.
void TAnnotColorBox::SetDefaultColor(const QString& aCaption, uint32_t aColor)
{
    int at = findData(ace_Default, AnnotKindRole);
    if (at < 0) {
        // The default entry goes to the top, but below the ambiguous entry if that is the current
        // one.
        at = IsAmbiguous() ? 1 : 0;
        insertItem(at, QString());
        // Inserting above the current entry moves it down by one, and FLastIndex must follow: with
        // "Black" current at 0, both become 1. Otherwise a cancelled colour dialog would return to
        // the wrong entry.
        if (currentIndex() >= at) FLastIndex = currentIndex();
    }
    setItemText(at, aCaption);
    setItemIcon(at, AnnotColorSwatch(aColor, false));
    setItemData(at, aColor, AnnotColorRole);
    setItemData(at, ace_Default, AnnotKindRole);
}

// Entries of plain colours win over the default entry, so a default colour that is also a standard
// one resolves to the standard entry. Gives -1 if no entry has the colour.
int TAnnotColorBox::FindColor(uint32_t aColor) const
{
    for (int i = 0; i < count(); ++i)
        if (itemData(i, AnnotKindRole).toInt() == ace_Color && itemData(i, AnnotColorRole).toUInt() == aColor)
            return i;
    const int d = findData(ace_Default, AnnotKindRole);
    if (d >= 0 && itemData(d, AnnotColorRole).toUInt() == aColor) return d;
    return -1;
}

void TAnnotColorBox::SetColor(uint32_t aColor)
{
    int i = FindColor(aColor);
    if (i < 0) {
        // An unlisted colour takes the place of the custom entry, which moves down and stays last.
        // The new entry remains in the list, so setting the same colour again finds it.
        i = CustomIndex();
        insertItem(i, AnnotColorSwatch(aColor, false), AnnotColorName(aColor));
        setItemData(i, aColor, AnnotColorRole);
        setItemData(i, ace_Color, AnnotKindRole);
    }
    setCurrentIndex(i);
    FLastIndex = i;
}

// clNone means that there is no single colour: the ambiguous entry, or no entry, is current.
uint32_t TAnnotColorBox::Color() const
{
    if (IsAmbiguous() || currentIndex() < 0) return clNone;
    return itemData(currentIndex(), AnnotColorRole).toUInt();
}

void TAnnotColorBox::SetAmbiguous()
{
    int i = findData(ace_Ambiguous, AnnotKindRole);
    if (i < 0) {
        i = 0;
        insertItem(0, AnnotColorSwatch(0, true), ResStr(AnnotAmbiguousText));
        setItemData(0, clNone, AnnotColorRole);
        setItemData(0, ace_Ambiguous, AnnotKindRole);
    }
    setCurrentIndex(i);
    FLastIndex = i;
}

bool TAnnotColorBox::IsAmbiguous() const
{
    return currentIndex() >= 0 && itemData(currentIndex(), AnnotKindRole).toInt() == ace_Ambiguous;
}

void TAnnotColorBox::RemoveAmbiguous()
{
    const int i = findData(ace_Ambiguous, AnnotKindRole);
    // The ambiguous entry stays while it is current; the caller can try again after a colour has
    // been chosen.
    if (i < 0 || i == currentIndex()) return;
    removeItem(i);
    // The removal may have moved the current entry up, so its index is read again.
    FLastIndex = currentIndex();
}

void TAnnotColorBox::Activated(int aIndex)
{
    if (aIndex == CustomIndex()) {
        // The box already stands on the custom entry here, so the dialog starts from the colour of
        // the entry chosen before it. The ambiguous entry holds clNone, which is replaced by
        // black.
        uint32_t c = FLastIndex >= 0 ? itemData(FLastIndex, AnnotColorRole).toUInt() : 0;
        if (c == clNone) c = 0;
        if (!AskColor || !AskColor(c)) {
            // Cancelled: go back to the previous entry without reporting a change.
            setCurrentIndex(FLastIndex);
            return;
        }
        SetColor(c);
    } else {
        FLastIndex = aIndex;
    }
    if (OnChange) OnChange();
}

// ---------------------------------------------------------------- text colour

TAnnotTextColorButton::TAnnotTextColorButton(QWidget* aParent) : QToolButton(aParent)
{
    // The button has two parts: the arrow opens the colour menu, while a click on the button
    // itself applies the current colour again.
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto* menu = new QMenu(this);
    for (const TAnnotNamedColor& c : AnnotStandardColors) {
        QAction* a = menu->addAction(AnnotColorSwatch(c.Color, false), ResStr(c.Name));
        const uint32_t color = c.Color;
        connect(a, &QAction::triggered, this, [this, color] {
            SetColor(color);
            if (OnColor) OnColor(FColor);
        });
    }
    menu->addSeparator();
    connect(menu->addAction(ResStr(ACStr::SMoreColors)), &QAction::triggered, this, [this] {
        uint32_t c = FColor;
        // A cancelled dialog leaves the current colour and the text untouched.
        if (!AskColor || !AskColor(c)) return;
        SetColor(c);
        if (OnColor) OnColor(FColor);
    });
    setMenu(menu);
    AskColor = [this](uint32_t& aColor) { return AnnotAskColorByDialog(window(), aColor); };
    connect(this, &QToolButton::clicked, this, [this] {
        if (OnColor) OnColor(FColor);
    });
    UpdateIcon();
}

void TAnnotTextColorButton::SetColor(uint32_t aColor)
{
    FColor = aColor;
    UpdateIcon();
}

void TAnnotTextColorButton::UpdateIcon()
{
    // the letter "A" over a bar of the colour
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(palette().color(QPalette::ButtonText));
    // The letter takes the upper 15 of the 20 pixels, the bar the 4 below them.
    p.drawText(QRect(0, 0, 20, 15), Qt::AlignCenter, ResStr(ACStr::STextColorCaption));
    p.fillRect(QRect(2, 15, 16, 4), ColorToQColor(FColor));
    p.end();
    setIcon(QIcon(pm));
    setText(ResStr(ACStr::STextColorCaption));
}

// ---------------------------------------------------------------- symbols

TAnnotCharSelector::TAnnotCharSelector(QWidget* aParent) : QToolButton(aParent)
{
    setPopupMode(QToolButton::InstantPopup);
    setText(ResStr(ACStr::SSymbolCaption));
    auto* menu = new QMenu(this);
    FGrid = new QTableWidget(menu);
    FGrid->setObjectName(QStringLiteral("Grid_Symbols"));
    FGrid->horizontalHeader()->hide();
    FGrid->verticalHeader()->hide();
    FGrid->horizontalHeader()->setDefaultSectionSize(24);
    FGrid->verticalHeader()->setDefaultSectionSize(24);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without mouse tracking cellEntered would come only while a button is held down, and the
    // current cell would not follow the pointer.
    FGrid->setMouseTracking(true);
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(FGrid);
    menu->addAction(action);
    setMenu(menu);
    connect(FGrid, &QTableWidget::cellEntered, FGrid, [this](int r, int c) { FGrid->setCurrentCell(r, c); });
    connect(FGrid, &QTableWidget::cellClicked, this, [this, menu](int r, int c) {
        const QTableWidgetItem* it = FGrid->item(r, c);
        // The last row may have cells without an item; clicks there leave the menu open.
        if (!it || it->text().isEmpty()) return;
        // A click inside an embedded widget does not close the menu by itself. It is closed before
        // OnChar runs, so the handler does not work under an open popup.
        menu->close();
        if (OnChar) OnChar(it->text().at(0));
    });
}

void TAnnotCharSelector::SetCharacters(const QString& aChars)
{
    constexpr int columns = 16;
    // Rounds up to whole rows: 33 characters give 48 / 16 = 3 rows, and an empty string gives
    // none.
    const int rows = (static_cast<int>(aChars.size()) + columns - 1) / columns;
    FGrid->clear();
    FGrid->setColumnCount(columns);
    FGrid->setRowCount(rows);
    QFont f = font();
    f.setPointSize(f.pointSize() + 2);
    for (int i = 0; i < aChars.size(); ++i) {
        auto* it = new QTableWidgetItem(QString(aChars.at(i)));
        it->setTextAlignment(Qt::AlignCenter);
        it->setFont(f);
        // At least four hexadecimal digits, padded with zeros: the alpha shows "U+03B1".
        it->setToolTip(QStringLiteral("U+%1").arg(aChars.at(i).unicode(), 4, 16, QLatin1Char('0')).toUpper());
        FGrid->setItem(i / columns, i % columns, it);
    }
    // The scroll bars are off, so the grid must show every cell. The 24 is the section size set in
    // the constructor and has to change together with it.
    FGrid->setFixedSize(columns * 24 + 2 * FGrid->frameWidth(), rows * 24 + 2 * FGrid->frameWidth());
}
