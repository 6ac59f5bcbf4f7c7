/*
 * Asks for one line of text in a modal dialog and hands it back through the caller's string, which
 * changes only when the dialog is accepted.
 */
#include "WI_Caption_Form.h"

#include "WI_CtrlsWidgets.h"
#include "WI_ResStr.h"
#include "W_Strings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm_Caption::TForm_Caption(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(WIStr::SCaptionFormCaption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* label = new QLabel(ResStr(WIStr::SCaptionLabel), this);
    FEdit = new TKTEdit(this);
    FEdit->setMinimumWidth(260);
    // Besides making the edit the label's buddy, this lets the label follow the edit when it is
    // disabled, hidden or shown.
    FEdit->Set_CaptionLabel(label);
    form->addRow(label, FEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(ResStr(WIStr::SOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(ResStr(WIStr::SCancel), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool ShowEditCaptionForm(QString& aText)
{
    TForm_Caption form(qobject_cast<QWidget*>(MainWindowObject()));
    form.Edit()->setText(aText.trimmed());
    // With everything selected, the first typed character replaces the old caption.
    form.Edit()->selectAll();
    if (form.exec() != QDialog::Accepted) return false;
    // An entry of blanks only comes back as an empty string, still with true.
    aText = form.Edit()->text().trimmed();
    return true;
}
