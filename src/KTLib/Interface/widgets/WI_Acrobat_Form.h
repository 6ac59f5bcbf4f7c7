#pragma once

// The notice that a PDF reader must be installed.

#include "W_ProcsWidgets.h"

class TForm_Acrobat : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_Acrobat(QWidget* owner);
};

/// Shows the notice modally, owned by the main window; returns when it is closed.
void ShowGetAcrobatReader();
