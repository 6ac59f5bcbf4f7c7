/*
 * Provides one dialog with a read-only text, a check box and OK and Cancel, and two functions that
 * adapt it. Each function creates the form on the stack, hides the check box, sets the text and
 * then runs it modally. Cancelling or closing the window gives false.
 */
#include "WI_Confirm_Form.h"

#include "W_ProcsWidgets.h"
#include "WI_ResStr.h"
#include "W_Strings.h"

#include <QCheckBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_Confirm::TForm_Confirm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(ResStr(WIStr::SConfirmCaption));
    auto* layout = new QVBoxLayout(this);
    FMemo = new QPlainTextEdit(this);
    FMemo->setReadOnly(true);
    layout->addWidget(FMemo);
    FDoNotShow = new QCheckBox(ResStr(WIStr::SDoNotShowAgain), this);
    layout->addWidget(FDoNotShow);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(ResStr(WIStr::SOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(ResStr(WIStr::SCancel), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    // The read-only memo comes first in the form, so the focus is moved to OK explicitly.
    ok->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(360, 200);
}

bool ShowConfirmDeleteForm(const QString& aText)
{
    TForm_Confirm form(qobject_cast<QWidget*>(MainWindowObject()));
    form.DoNotShowAgain()->hide();
    // The question takes the first line of the memo and the caller's text starts on the second.
    form.Memo()->setPlainText(ResStr(WIStr::SConfirmDelete) + QLatin1Char('\n') + aText);
    PlaceFormOnWorkArea(QCursor::pos(), &form, true);
    return form.exec() == QDialog::Accepted;
}

bool ShowDebugTextForm(const QStringList& aLines)
{
    TForm_Confirm form(qobject_cast<QWidget*>(MainWindowObject()));
    form.setWindowTitle(ResStr(WIStr::SDebugCaption));
    form.DoNotShowAgain()->hide();
    QFont f(ResStr(WIStr::SDebugFont), 8);
    // Should the named font be missing, the hint makes Qt look for another monospaced one.
    f.setStyleHint(QFont::Monospace);
    form.Memo()->setFont(f);
    form.Memo()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping each entry stays on one row, and long ones scroll sideways.
    form.Memo()->setLineWrapMode(QPlainTextEdit::NoWrap);
    form.Memo()->setPlainText(aLines.join(QLatin1Char('\n')));
    form.resize(560, 420);
    return form.exec() == QDialog::Accepted;
}
