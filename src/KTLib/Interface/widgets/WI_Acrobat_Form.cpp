/*
 * Shows a modal notice with a wrapped text, a clickable download address and a single closing
 * button.
 */
#include "WI_Acrobat_Form.h"

#include "W_Strings.h"
#include "WI_ResStr.h"
#include "Platform/WinMessages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm_Acrobat::TForm_Acrobat(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(WIStr::SAcrobatCaption));
    auto* layout = new QVBoxLayout(this);
    QString text = ResStr(WIStr::SAcrobatText);
    // The text may separate its lines with carriage returns; QLabel needs line feeds to break
    // them. A CR LF pair would become two breaks.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    const QString url = ResStr(WIStr::SAcrobatDownloadUrl);
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()), this);
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With this off, a click emits linkActivated, and ShellOpen below is what handles the address.
    // Turned on, the label would open it itself and that signal would not come.
    link->setOpenExternalLinks(false);
    connect(link, &QLabel::linkActivated, this, [](const QString& u) { ShellOpen(u); });
    layout->addWidget(link);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(ResStr(WIStr::SAcrobatClose), QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void ShowGetAcrobatReader()
{
    TForm_Acrobat form(qobject_cast<QWidget*>(MainWindowObject()));
    form.exec();
}
