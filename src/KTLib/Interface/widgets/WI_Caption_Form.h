#pragma once

// The caption editor: one text field for the name of an item.

#include "W_ProcsWidgets.h"

class TKTEdit;

class TForm_Caption : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_Caption(QWidget* owner);
    TKTEdit* Edit() const { return FEdit; }

private:
    TKTEdit* FEdit;
};

/// Shows the caption editor with the trimmed text; on OK the text becomes
/// the trimmed entry. True on OK.
bool ShowEditCaptionForm(QString& aText);
