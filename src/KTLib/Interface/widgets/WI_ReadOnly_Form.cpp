/*
 * Asks the user how to go on with a read-only file and hands back two answers: whether to
 * continue, and whether the read-only state is to be removed. ShowReadOnlyForm builds the dialog,
 * sets the file name, runs it modally and reads the check box afterwards. Nothing here touches the
 * file itself, so acting on the answer is left to the caller.
 */
#include "WI_ReadOnly_Form.h"

#include "Platform/SysUtils.h"
#include "W_Utils.h"
#include "WI_ResStr.h"
#include "W_Strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm_ReadOnly_Form::TForm_ReadOnly_Form(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(WIStr::SReadOnlyCaption));
    auto* layout = new QVBoxLayout(this);
    const QString program = PrgTitle.isEmpty() ? ResStr(WIStr::SReadOnlyDefaultProgram) : PrgTitle;
    QString text = Format(ResStr(WIStr::SReadOnlyText), {program});
    // Carriage returns in the text become line feeds, which the label shows as line breaks. A CR
    // LF pair would turn into two breaks.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto* reason = new QLabel(text, this);
    // Without this the label guesses the format, and a program title containing tags could be
    // rendered as rich text.
    reason->setTextFormat(Qt::PlainText);
    layout->addWidget(reason);
    auto* fileGroup = new QGroupBox(ResStr(WIStr::SReadOnlyFilename), this);
    auto* fileLayout = new QVBoxLayout(fileGroup);
    FFilename = new QLabel(fileGroup);
    FFilename->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FFilename->setWordWrap(true);
    fileLayout->addWidget(FFilename);
    layout->addWidget(fileGroup);
    FClaim = new QCheckBox(ResStr(WIStr::SReadOnlyClaim), this);
    layout->addWidget(FClaim);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(ResStr(WIStr::SOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(ResStr(WIStr::SCancel), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(ResStr(WIStr::SHelp), QDialogButtonBox::HelpRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The help role neither accepts nor rejects, so the dialog stays open behind the help.
    connect(help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
    layout->addWidget(buttons);
}

void TForm_ReadOnly_Form::Set_Filename(const QString& aFileName) { FFilename->setText(aFileName); }

bool TForm_ReadOnly_Form::Remove_ReadOnly() const { return FClaim->isChecked(); }

bool ShowReadOnlyForm(const QString& aFileName, bool& aRemoveReadOnly)
{
    // If the main window object is not a widget, the cast gives null and the dialog opens without
    // a parent.
    TForm_ReadOnly_Form form(qobject_cast<QWidget*>(MainWindowObject()));
    form.Set_Filename(aFileName);
    const bool ok = form.exec() == QDialog::Accepted;
    // The output is written on both paths: ticking the box and then cancelling gives false.
    aRemoveReadOnly = ok && form.Remove_ReadOnly();
    return ok;
}
