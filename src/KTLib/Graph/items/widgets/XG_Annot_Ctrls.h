#pragma once

// The small controls of the annotation editor: a group of exclusive choices
// and a colour box that can both show "Ambiguous" for several differing
// values, the text-colour button and the symbol picker of the editor's tool
// bar. Each reports a change by the user through its callback; setting a
// value from code reports nothing.

#include <QChar>
#include <QComboBox>
#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <vector>

class QButtonGroup;
class QRadioButton;
class QTableWidget;

/// The text of the entry that stands for several differing values.
inline constexpr const char* AnnotAmbiguousText = "Ambiguous";

/// The Unicode character that the classic "Symbol" font draws for a code of
/// its table (32 to 254); a null character for a code it leaves empty.
QChar SymbolFontCharToUnicode(char16_t aCode);
/// The characters the symbol picker offers: the codes of GetSymbolCharacters
/// as the "Symbol" font draws them, each once, in the font's order; the
/// pieces the font stacks into tall brackets and extenders are left out.
QString SymbolPickerCharacters();

/// A titled group of exclusive choices, addressed by index like a list.
class TAnnotRadioGroup : public QGroupBox
{
public:
    TAnnotRadioGroup(const QString& aTitle, const QStringList& aItems, QWidget* aParent = nullptr);

    int32_t Count() const { return static_cast<int32_t>(FButtons.size()); }
    QRadioButton* Button(int32_t aIndex) const { return FButtons.at(static_cast<size_t>(aIndex)); }
    /// The checked choice, -1 for none.
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t aIndex);
    /// Appends the "Ambiguous" choice (once) and checks it.
    void AddAmbiguous();
    /// The index of the "Ambiguous" choice, -1 without one.
    int32_t AmbiguousIndex() const { return FAmbiguous; }
    bool IsAmbiguous() const { return FAmbiguous >= 0 && ItemIndex() == FAmbiguous; }
    /// Removes the "Ambiguous" choice unless it is the checked one.
    void RemoveAmbiguous();

    /// A choice clicked by the user.
    std::function<void()> OnClick;

private:
    QRadioButton* AddButton(const QString& aText);

    QButtonGroup* FGroup;
    std::vector<QRadioButton*> FButtons;
    int32_t FAmbiguous = -1;
};

/// A drop-down box of colours: the sixteen standard colours, an optional
/// default entry (a named colour such as the graph's), the colours set from
/// code that are none of these, and "Custom..." which asks for any colour.
/// While it stands for differing colours it shows "Ambiguous" (clNone).
class TAnnotColorBox : public QComboBox
{
public:
    explicit TAnnotColorBox(QWidget* aParent = nullptr);

    /// The default entry at the top, with its caption and colour.
    void SetDefaultColor(const QString& aCaption, uint32_t aColor);
    /// Selects the colour's entry, adding one when no entry has it.
    void SetColor(uint32_t aColor);
    /// The selected colour; clNone while "Ambiguous" is shown.
    uint32_t Color() const;
    void SetAmbiguous();
    bool IsAmbiguous() const;
    /// Removes the "Ambiguous" entry unless it is the selected one.
    void RemoveAmbiguous();

    /// A colour chosen by the user.
    std::function<void()> OnChange;
    /// Asks for a custom colour starting from the given one; false when
    /// cancelled. A colour dialog unless replaced.
    std::function<bool(uint32_t& aColor)> AskColor;

private:
    void Activated(int aIndex);
    int FindColor(uint32_t aColor) const;
    int CustomIndex() const { return count() - 1; }

    int FLastIndex = -1;
};

/// The tool button that colours text: a click applies its colour, its
/// drop-down picks another colour and applies that.
class TAnnotTextColorButton : public QToolButton
{
public:
    explicit TAnnotTextColorButton(QWidget* aParent = nullptr);

    uint32_t Color() const { return FColor; }
    void SetColor(uint32_t aColor);
    /// The colour to apply (clicked or chosen).
    std::function<void(uint32_t)> OnColor;
    std::function<bool(uint32_t& aColor)> AskColor;

private:
    void UpdateIcon();
    uint32_t FColor = 0x0000FF; // red
};

/// The tool button that inserts a symbol: its drop-down shows the
/// characters of the "Symbol" font as Unicode characters in a grid; a click
/// on one inserts it.
class TAnnotCharSelector : public QToolButton
{
public:
    explicit TAnnotCharSelector(QWidget* aParent = nullptr);

    /// The grid of the drop-down (one character a cell).
    QTableWidget* Grid() const { return FGrid; }
    /// Fills the grid with the characters.
    void SetCharacters(const QString& aChars);
    /// A character chosen.
    std::function<void(QChar)> OnChar;

private:
    QTableWidget* FGrid;
};
