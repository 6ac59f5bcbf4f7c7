#pragma once

// The colour picker of the venue dialogs: "Clear" and "Default" (no solid
// colour), the custom colours of the program setting "CustomColors" and
// "More..." for any other colour. Colours are 0x00BBGGRR values.

#include <QComboBox>

#include <cstdint>

class TKPColorEdit : public QComboBox
{
public:
    explicit TKPColorEdit(QWidget* aParent);
    /// Shows the colour (added when it is not listed); aHas false selects "Default".
    void Set_Color(bool aHas, uint32_t aColor);
    bool HasColor() const;
    uint32_t Color() const;
    /// The listed colours back into the program setting.
    void Store_CustomColors() const;

private:
    void Add_Color(uint32_t aColor);
    int FLastIndex = 1;
};
