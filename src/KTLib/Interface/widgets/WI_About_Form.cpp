/*
 * Builds the About box in two stages and shows it modally. The constructor lays out the fixed
 * texts and leaves the module, version, system and memory labels blank; Setup fills those four.
 * ShowAboutForm runs both before exec, so the box opens with its values in place.
 */
#include "WI_About_Form.h"

#include "W_ProcsForms.h"
#include "W_Utils.h"
#include "WI_ResStr.h"
#include "W_Strings.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm_About::TForm_About(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(ResStr(WIStr::SAboutCaption));
    auto* layout = new QVBoxLayout(this);
    FModule = new QLabel(this);
    QFont big = FModule->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    FModule->setFont(big);
    layout->addWidget(FModule);
    auto* maker = new QLabel(ResStr(WIStr::SAboutMaker), this);
    layout->addWidget(maker);
    auto* grid = new QGridLayout;
    FVersion = new QLabel(this);
    FOS = new QLabel(this);
    FMemory = new QLabel(this);
    grid->addWidget(new QLabel(ResStr(WIStr::SAboutVersion), this), 0, 0);
    grid->addWidget(FVersion, 0, 1);
    grid->addWidget(new QLabel(ResStr(WIStr::SAboutOS), this), 1, 0);
    grid->addWidget(FOS, 1, 1);
    grid->addWidget(new QLabel(ResStr(WIStr::SAboutMemory), this), 2, 0);
    grid->addWidget(FMemory, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(ResStr(WIStr::SAboutCopyright), this));
    const QString url = ResStr(WIStr::SAboutWeb);
    // The address is both link target and visible text, so it is escaped before it enters the
    // HTML.
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()), this);
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // QLabel does not open external links by default; the click arrives here and goes to
    // ShellOpen.
    connect(link, &QLabel::linkActivated, this, [](const QString& u) { ShellOpen(u); });
    layout->addWidget(link);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(ResStr(WIStr::SOk), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

void TForm_About::Setup(const QString& aModuleName)
{
    try {
        FModule->setText(aModuleName.isEmpty() ? PrgTitle : aModuleName);
        TVersionControlRecord rec;
        FVersion->setText(GetFileVersionRec(rec, QString()) ? VersionRecToStr(rec, true) : ResStr(WIStr::SAboutUnknown));
        FOS->setText(GetWindowsVersionStr());
        FMemory->setText(GetMemoryStatusStr());
    } catch (const Exception&) {
        // A failure in a later query also clears labels that were already set, so the box never
        // shows a partial result.
        for (QLabel* l : {FModule, FVersion, FOS, FMemory}) l->clear();
    }
}

void ShowAboutForm(const QString& aModuleName)
{
    // Without a main window that is a widget the cast yields null, and the dialog opens without a
    // parent.
    TForm_About form(qobject_cast<QWidget*>(MainWindowObject()));
    form.Setup(aModuleName);
    form.exec();
}
