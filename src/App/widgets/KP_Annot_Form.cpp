/*
 * Provides two modal dialogs: one edits a project's annotations, the other the company and author
 * kept in the program settings. Each is run by an Execute_ function that fills the form, waits for
 * exec and writes to the caller's TKPAnnot only after OK, so a cancelled dialog leaves it as it
 * was. The annotation form shows company and author as plain labels; they change through the
 * author dialog alone. Its memo can also be loaded from and saved to a text file, and the folder
 * last used travels back with the other fields.
 */
#include "KP_Annot_Form.h"

#include "KP_Annot.h"
#include "KP_Annot_ResStr.h"
#include "KP_Filer.h"
#include "KP_SmallDialogs_ResStr.h"
#include "Platform/Exception.h"
#include "Platform/IniFile.h"
#include "Platform/Stream.h"
#include "WI_CtrlsWidgets.h"
#include "W_IniFiles.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the button row for both dialogs. The box belongs to the dialog, and aOk hands back the OK
// button, so it must not be null.
QDialogButtonBox* AnnotFormButtons(QDialog* aDialog, bool aHelp, QPushButton** aOk)
{
    auto* buttons = new QDialogButtonBox(aDialog);
    *aOk = buttons->addButton(ResStr(SmallDlgStr::SOk), QDialogButtonBox::AcceptRole);
    (*aOk)->setDefault(true);
    buttons->addButton(ResStr(SmallDlgStr::SCancel), QDialogButtonBox::RejectRole);
    if (aHelp) {
        // The help role neither accepts nor rejects, so the dialog stays open behind the help.
        QPushButton* help = buttons->addButton(ResStr(SmallDlgStr::SHelp), QDialogButtonBox::HelpRole);
        QObject::connect(help, &QPushButton::clicked, [] { ShowPrgHelp(4); });
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, aDialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, aDialog, &QDialog::reject);
    return buttons;
}

// The common part of the open and save requests; the chosen name comes back in FileName of the
// same record, so callers keep it modifiable.
TKPFileDialogRequest AnnotTextRequest(TKPFileDialogKinds aKind, const QString& aFolder)
{
    TKPFileDialogRequest r;
    r.Kind = aKind;
    r.Filter = ResStr(AnnotStr::STextFilter);
    r.DefaultExt = QStringLiteral("txt");
    r.InitialDir = aFolder;
    return r;
}

} // namespace

// ================================================================ Doc

TForm_KPAnnot::TForm_KPAnnot(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(AnnotStr::SDocCaption));
    Set_HelpContext(3100);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FProject = new TKTEdit(this);
    FDate = new TKTEdit(this);
    FCompany = new QLabel(this);
    FAuthor = new QLabel(this);
    auto* projectLabel = new QLabel(ResStr(AnnotStr::SProject), this);
    // addRow sets a buddy only for labels it creates from a string. A ready-made label needs this
    // call, or its mnemonic would not move the focus to the field.
    projectLabel->setBuddy(FProject);
    auto* dateLabel = new QLabel(ResStr(AnnotStr::SDate), this);
    dateLabel->setBuddy(FDate);
    form->addRow(projectLabel, FProject);
    form->addRow(dateLabel, FDate);
    form->addRow(ResStr(AnnotStr::SCompanyLabel), FCompany);
    form->addRow(ResStr(AnnotStr::SAuthorLabel), FAuthor);
    layout->addLayout(form);
    FMemo = new QPlainTextEdit(this);
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab types a tab character in the memo instead of leaving it.
    FMemo->setTabChangesFocus(false);
    FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this policy Qt shows its own menu and never emits the signal connected below.
    FMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    FMemo->setMinimumSize(420, 220);
    connect(FMemo, &QPlainTextEdit::customContextMenuRequested, this, &TForm_KPAnnot::ShowMemoMenu);
    layout->addWidget(FMemo, 1);
    layout->addWidget(AnnotFormButtons(this, true, &FOk));
}

void TForm_KPAnnot::resizeEvent(QResizeEvent* e)
{
    TForm_HelpBase::resizeEvent(e);
    FMemo->document()->setDocumentMargin(8);
}

// Builds the menu afresh at each request, so the enabled states fit the memo at that moment; exec
// blocks until the menu closes, which keeps the local menu alive long enough.
void TForm_KPAnnot::ShowMemoMenu(const QPoint& aPos)
{
    QMenu menu(this);
    QAction* undo = menu.addAction(ResStr(AnnotStr::SMenuUndo), FMemo, &QPlainTextEdit::undo);
    undo->setEnabled(FMemo->document()->isUndoAvailable());
    menu.addSeparator();
    const bool selected = FMemo->textCursor().hasSelection();
    menu.addAction(ResStr(AnnotStr::SMenuCopy), FMemo, &QPlainTextEdit::copy)->setEnabled(selected);
    menu.addAction(ResStr(AnnotStr::SMenuCut), FMemo, &QPlainTextEdit::cut)->setEnabled(selected);
    menu.addAction(ResStr(AnnotStr::SMenuPaste), FMemo, &QPlainTextEdit::paste);
    // textCursor returns a copy, but removing through it edits the shared document, and the step
    // can be undone.
    menu.addAction(ResStr(AnnotStr::SMenuDelete), FMemo, [this] { FMemo->textCursor().removeSelectedText(); })
        ->setEnabled(selected);
    menu.addSeparator();
    menu.addAction(ResStr(AnnotStr::SMenuSelectAll), FMemo, &QPlainTextEdit::selectAll);
    menu.addSeparator();
    menu.addAction(ResStr(AnnotStr::SMenuOpen), this, &TForm_KPAnnot::Open_MemoText);
    menu.addAction(ResStr(AnnotStr::SMenuSave), this, &TForm_KPAnnot::Save_MemoText);
    menu.exec(FMemo->mapToGlobal(aPos));
}

void TForm_KPAnnot::Set_Param(const TKPAnnot& aAnnot)
{
    FProject->setText(aAnnot.FProjectStr);
    FDate->setText(aAnnot.FDateStr);
    // Setting the plain text also clears the undo history, so Undo can't bring back the memo of an
    // earlier state.
    FMemo->setPlainText(aAnnot.FMemoStr);
    FCompany->setText(aAnnot.FCompanyStr);
    FAuthor->setText(aAnnot.FAuthorStr);
    FInitialDir = aAnnot.FInitialDir;
}

// Copies back what can be edited here; company and author are left out. Blanks and empty lines at
// both ends are dropped: "  Hall A " becomes "Hall A".
void TForm_KPAnnot::Get_Param(TKPAnnot& aAnnot) const
{
    aAnnot.FProjectStr = FProject->text().trimmed();
    aAnnot.FDateStr = FDate->text().trimmed();
    aAnnot.FMemoStr = FMemo->toPlainText().trimmed();
    aAnnot.FInitialDir = FInitialDir;
}

void TForm_KPAnnot::Open_MemoText()
{
    TKPFileDialogRequest r = AnnotTextRequest(kfd_OpenFile, FInitialDir);
    if (!RunKPFileDialog(r)) return;
    QFile f(r.FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        MsgDlgErrorFmt(ResStr(AnnotStr::SUnableToOpen), {r.FileName, f.errorString()});
        return;
    }
    // Replaces the whole memo, not just the selection. Bytes that are not valid UTF-8 turn into
    // replacement characters.
    FMemo->setPlainText(QString::fromUtf8(f.readAll()));
    // absolutePath ends without a separator, so it is added: "C:/Docs/note.txt" gives "C:/Docs/".
    FInitialDir = QFileInfo(r.FileName).absolutePath() + QLatin1Char('/');
    SetProjectModified();
}

void TForm_KPAnnot::Save_MemoText()
{
    TKPFileDialogRequest r = AnnotTextRequest(kfd_SaveFile, FInitialDir);
    if (!RunKPFileDialog(r)) return;
    try {
        TMemoryStream m;
        const QByteArray text = FMemo->toPlainText().toUtf8();
        // The length is that of the UTF-8 bytes, not of the characters: "Ü" counts as two.
        m.Write(text.constData(), text.size());
        m.SaveToFile(r.FileName);   // through a temporary file
        // Reached only when the file was written; after a failure the former folder stays.
        FInitialDir = QFileInfo(r.FileName).absolutePath() + QLatin1Char('/');
    } catch (const Exception& E) {
        MsgDlgErrorFmt(ResStr(AnnotStr::SUnableToSave), {r.FileName, E.Message()});
    }
}

bool Execute_AnnotDialog(QWidget* aOwner, TKPAnnot& aAnnot)
{
    TForm_KPAnnot form(aOwner);
    form.Set_Param(aAnnot);
    if (form.exec() != QDialog::Accepted) return false;
    form.Get_Param(aAnnot);
    // The caller's record is already filled, so a failure here does not undo the edit and the
    // result is still true.
    try {
        aAnnot.WritePrgIniFile(*CreatePrgIniFile());
    } catch (const Exception&) {
        // no settings folder: the author is only a convenience of the next dialog
    }
    return true;
}

// ================================================================ Author

TForm_KPAuthor::TForm_KPAuthor(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(AnnotStr::SAuthorCaption));
    Set_HelpContext(3100);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FCompany = new TKTEdit(this);
    FAuthor = new TKTEdit(this);
    FCompany->setMinimumWidth(280);
    auto* companyLabel = new QLabel(ResStr(AnnotStr::SCompany), this);
    companyLabel->setBuddy(FCompany);
    auto* authorLabel = new QLabel(ResStr(AnnotStr::SAuthor), this);
    authorLabel->setBuddy(FAuthor);
    form->addRow(companyLabel, FCompany);
    form->addRow(authorLabel, FAuthor);
    layout->addLayout(form);
    auto* note = new QLabel(ResStr(AnnotStr::SAuthorNote), this);
    // Lets the note break into lines instead of widening the dialog.
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(AnnotFormButtons(this, false, &FOk));
}

// Starts from the stored settings, not from the names in aAnnot. False means either cancelled or
// not shown at all.
bool Execute_AuthorDialog(QWidget* aOwner, TKPAnnot& aAnnot, bool aShowIfEmpty)
{
    QString company, author;
    Read_PrgAuthor(company, author);
    // Both names must be present to skip the dialog: a company without an author still brings it
    // up.
    if (aShowIfEmpty && !company.isEmpty() && !author.isEmpty()) return false;
    TForm_KPAuthor form(aOwner);
    form.CompanyEdit()->setText(company);
    form.AuthorEdit()->setText(author);
    if (form.exec() != QDialog::Accepted) return false;
    company = form.CompanyEdit()->text().trimmed();
    author = form.AuthorEdit()->text().trimmed();
    Write_PrgAuthor(company, author);
    aAnnot.Set_Author(company, author);
    return true;
}
