#include "Roomcast_About_Form.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Roomcast {

QString RoomcastAboutVersion()
{
    TVersionControlRecord rec;
    if (!GetFileVersionRec(rec, QString())) return QStringLiteral("unknown");
    return Format(QStringLiteral("%s - %d"), {VersionRecToStr(rec, true), 64});
}

TForm_About::TForm_About(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(QStringLiteral("About"));
    Set_HelpContext(3000);
    setWindowFlag(Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("TForm_About { border: 1px solid #23384f; }"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    auto* info = new QWidget(tabs);
    auto* il = new QGridLayout(info);
    auto* logo = new QLabel(QStringLiteral("ORVA"), info);
    logo->setStyleSheet(QStringLiteral("color: #f0b43c; background: #23384f; font: bold 28px; padding: 12px;"));
    il->addWidget(logo, 0, 0, 1, 2);
    auto* title = new QLabel(QStringLiteral("Design Assistant"), info);
    title->setFont(QFont(QStringLiteral("Tahoma"), 24));
    il->addWidget(title, 1, 0, 1, 2);
    il->addWidget(new QLabel(QStringLiteral("Version"), info), 2, 0);
    FVersion = new QLabel(info);
    FVersion->setStyleSheet(QStringLiteral("font-weight: bold;"));
    il->addWidget(FVersion, 2, 1);
    il->addWidget(new QLabel(QStringLiteral("OS:"), info), 3, 0);
    FOS = new QLabel(info);
    il->addWidget(FOS, 3, 1);
    il->addWidget(new QLabel(QStringLiteral("Memory:"), info), 4, 0);
    FMemory = new QLabel(info);
    FMemory->setWordWrap(true);
    il->addWidget(FMemory, 4, 1);
    il->addWidget(new QLabel(QStringLiteral("Sound Roomcast is a product of ORVA. All rights reserved."), info), 5, 0, 1, 2);
    tabs->addTab(info, QStringLiteral("Info"));
    auto* contact = new QWidget(tabs);
    auto* cl = new QVBoxLayout(contact);
    auto* text = new QLabel(QStringLiteral("Please write to us with your enquiries, suggestions and error reports:"
                                           "<br><br><a href=\"mailto:roomcast@orva.example\">roomcast@orva.example</a>"
                                           "<br><a href=\"https://orva.example/roomcast\">orva.example/roomcast</a>"),
                            contact);
    text->setWordWrap(true);
    text->setOpenExternalLinks(true);
    cl->addWidget(text);
    cl->addStretch(1);
    tabs->addTab(contact, QStringLiteral("Contact"));
    layout->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    FormCreate();
}

void TForm_About::FormCreate()
{
    FVersion->clear();
    FOS->clear();
    FMemory->clear();
    try {
        FVersion->setText(RoomcastAboutVersion());
        FOS->setText(GetWindowsVersionStr());
        FMemory->setText(GetMemoryStatusStr());
    } catch (const Exception&) {
        // the labels keep what was set
    }
}

void ShowAboutWindow(QWidget* aOwner)
{
    TForm_About form(aOwner);
    if (aOwner) form.move(aOwner->geometry().center() - form.rect().center());
    form.exec();
}

} // namespace Roomcast
