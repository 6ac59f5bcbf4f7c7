/*
 * Builds a frameless About dialog with an information tab and a contact tab. The constructor
 * creates the widgets and then calls FormCreate, which fills the version, system and memory
 * labels. ShowAboutWindow places the dialog over its owner and runs it until it is closed.
 */
#include "Roomcast_About_Form.h"

#include "Roomcast_ResStr.h"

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
    // If no version record can be read, the text for an unknown version is returned.
    if (!GetFileVersionRec(rec, QString())) return ResStr(RoomcastStr::SAboutUnknownVersion);
    return Format(ResStr(RoomcastStr::SAboutVersionFmt), {VersionRecToStr(rec, true), 64});
}

TForm_About::TForm_About(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(RoomcastStr::SAboutCaption));
    Set_HelpContext(3000);
    // Without a frame there is no title bar to close the window by, so the Close button below is
    // needed.
    setWindowFlag(Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("TForm_About { border: 1px solid #23384f; }"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    auto* info = new QWidget(tabs);
    auto* il = new QGridLayout(info);
    auto* logo = new QLabel(ResStr(RoomcastStr::SLogo), info);
    logo->setStyleSheet(QStringLiteral("color: #f0b43c; background: #23384f; font: bold 28px; padding: 12px;"));
    il->addWidget(logo, 0, 0, 1, 2);
    auto* title = new QLabel(ResStr(RoomcastStr::SDesignAssistant), info);
    title->setFont(QFont(QStringLiteral("Tahoma"), 24));
    il->addWidget(title, 1, 0, 1, 2);
    il->addWidget(new QLabel(ResStr(RoomcastStr::SAboutVersion), info), 2, 0);
    // The value labels are kept as members because FormCreate fills them later.
    FVersion = new QLabel(info);
    FVersion->setStyleSheet(QStringLiteral("font-weight: bold;"));
    il->addWidget(FVersion, 2, 1);
    il->addWidget(new QLabel(ResStr(RoomcastStr::SAboutOS), info), 3, 0);
    FOS = new QLabel(info);
    il->addWidget(FOS, 3, 1);
    il->addWidget(new QLabel(ResStr(RoomcastStr::SAboutMemory), info), 4, 0);
    FMemory = new QLabel(info);
    FMemory->setWordWrap(true);
    il->addWidget(FMemory, 4, 1);
    il->addWidget(new QLabel(ResStr(RoomcastStr::SAboutNotice), info), 5, 0, 1, 2);
    tabs->addTab(info, ResStr(RoomcastStr::SAboutInfo));
    auto* contact = new QWidget(tabs);
    auto* cl = new QVBoxLayout(contact);
    auto* text = new QLabel(ResStr(RoomcastStr::SAboutContactText), contact);
    text->setWordWrap(true);
    text->setOpenExternalLinks(true);
    cl->addWidget(text);
    cl->addStretch(1);
    tabs->addTab(contact, ResStr(RoomcastStr::SAboutContact));
    layout->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so it arrives as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Must come last, as it writes to labels created above.
    FormCreate();
}

void TForm_About::FormCreate()
{
    // Clearing first leaves a label empty if its query fails. If the system query throws, the
    // version stays and the system and memory labels are blank.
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
    // Subtracting the form's own centre turns the owner's centre into a top left position. With
    // centres at (499, 399) and (199, 149) the form moves to (300, 250).
    if (aOwner) form.move(aOwner->geometry().center() - form.rect().center());
    form.exec();
}

} // namespace Roomcast
