#pragma once

// The File Protection dialog: why an opened project file is read-only, and
// the choice to claim it, so that saving writes to it directly again.

#include "W_ProcsWidgets.h"

class QCheckBox;
class QLabel;

class TForm_ReadOnly_Form : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_ReadOnly_Form(QWidget* owner);
    void Set_Filename(const QString& aFileName);
    /// The claim was ticked.
    bool Remove_ReadOnly() const;
    QCheckBox* ClaimBox() const { return FClaim; }

private:
    QLabel* FFilename;
    QCheckBox* FClaim;
};

/// Shows the dialog for the file; true on OK, with the claim.
bool ShowReadOnlyForm(const QString& aFileName, bool& aRemoveReadOnly);
