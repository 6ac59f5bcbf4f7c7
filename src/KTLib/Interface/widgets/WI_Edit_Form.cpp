/*
 * Edits a plain text that comes from a file, the clipboard or the caller. The loaders fill FMemo
 * with its signals blocked and finish in AfterLoad, which marks the text as unmodified. Typing
 * then reaches Changed, which enables saving. Save either hands the text over through FApplyEvent
 * or goes on to SaveAs and WriteFile, depending on FSourceType and FFileName. Closing passes
 * through done, which asks about unsaved changes first.
 */
#include "WI_Edit_Form.h"

#include "Platform/MsgBox.h"
#include "Platform/Stream.h"
#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_ProcsForms.h"
#include "WI_Dialogs.h"
#include "WI_ResStr.h"
#include "W_Strings.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

TForm_Edit::TForm_Edit(QWidget* owner, TNotifyEvent aApplyEvent) : TForm_HelpBase(owner), FApplyEvent(std::move(aApplyEvent))
{
    auto* layout = new QVBoxLayout(this);
    FMemo = new QPlainTextEdit(this);
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFont font = FMemo->font();
    // pointSizeF is -1 for a font sized in pixels; 10 is used then, which makes the tab distance
    // 150.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
    FMemo->setTabStopDistance(15 * size);
    FMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FMemo, 1);

    auto* buttons = new QHBoxLayout;
    auto* saveAs = new QPushButton(ResStr(WIStr::SEditSaveAs), this);
    FSave = new QPushButton(ResStr(WIStr::SEditSave), this);
    auto* close = new QPushButton(ResStr(WIStr::SEditClose), this);
    auto* help = new QPushButton(ResStr(WIStr::SEditHelp), this);
    buttons->addWidget(saveAs);
    buttons->addWidget(FSave);
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(true);
    FPosition = new QLabel(status);
    FPosition->setMinimumWidth(90);
    FMessage = new QLabel(status);
    status->addWidget(FPosition);
    status->addWidget(FMessage, 1);
    layout->addWidget(status);
    layout->setContentsMargins(6, 6, 6, 0);

    connect(saveAs, &QPushButton::clicked, this, [this] { SaveAs(); });
    connect(FSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
    connect(FMemo, &QPlainTextEdit::textChanged, this, [this] { Changed(); });
    connect(FMemo, &QPlainTextEdit::cursorPositionChanged, this, [this] { CaretMoved(); });
    connect(FMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The menu is built anew for each click, so the enabled states match the selection and the
        // undo stack at that moment.
        QMenu menu(this);
        menu.addAction(ResStr(WIStr::SEditUndo), FMemo, &QPlainTextEdit::undo)->setEnabled(FMemo->document()->isUndoAvailable());
        menu.addSeparator();
        const bool sel = FMemo->textCursor().hasSelection();
        menu.addAction(ResStr(WIStr::SEditCopy), FMemo, &QPlainTextEdit::copy)->setEnabled(sel);
        menu.addAction(ResStr(WIStr::SEditCut), FMemo, &QPlainTextEdit::cut)->setEnabled(sel);
        menu.addAction(ResStr(WIStr::SEditPaste), FMemo, &QPlainTextEdit::paste);
        menu.addAction(ResStr(WIStr::SEditDelete), this, [this] { FMemo->textCursor().removeSelectedText(); })->setEnabled(sel);
        menu.addAction(ResStr(WIStr::SEditSelectAll), FMemo, &QPlainTextEdit::selectAll);
        menu.addSeparator();
        menu.addAction(ResStr(WIStr::SEditSave), this, [this] { Save(); })->setEnabled(FSave->isEnabled());
        menu.addAction(ResStr(WIStr::SEditSaveAs), this, [this] { SaveAs(); });
        menu.exec(FMemo->viewport()->mapToGlobal(p));
    });
    resize(640, 480);
    Reset();
}

void TForm_Edit::Set_Caption(const QString& aCaption)
{
    setWindowTitle(aCaption.isEmpty() ? ResStr(WIStr::SEditFormCaption) : aCaption);
}

void TForm_Edit::Reset()
{
    FSourceType = dst_File;
    FFileName.clear();
    FSaveDir = GetMyDocumentsFolder();
    // The blocker also holds back cursorPositionChanged, so the position pane has to be refreshed
    // by the CaretMoved call at the end.
    const QSignalBlocker block(FMemo);
    FMemo->clear();
    FMemo->document()->setModified(false);
    FSave->setEnabled(false);
    FMessage->clear();
    Set_Caption(QString());
    CaretMoved();
}

// Common end of the loaders. It clears the modified flag after the text is in place, so that done
// doesn't ask about text the user never touched.
void TForm_Edit::AfterLoad(TDataSourceTypes aKind, const QString& aCaption)
{
    FSourceType = aKind;
    Set_Caption(aCaption);
    FSave->setEnabled(false);
    FMessage->clear();
    // The loaders' signal blockers are gone by now, but CaretMoved is still called below, because
    // no signal comes if the caret already stands at the start.
    FMemo->moveCursor(QTextCursor::Start);
    FMemo->document()->setModified(false);
    CaretMoved();
}

void TForm_Edit::SetParam(const QString& aText)
{
    Reset();
    {
        const QSignalBlocker block(FMemo);
        FMemo->setPlainText(aText);
    }
    AfterLoad(dst_File, QString());
}

void TForm_Edit::SetParam(const QStringList& aLines) { SetParam(aLines.join(QLatin1Char('\n'))); }

void TForm_Edit::SetParamTextFile(const QString& aFileName)
{
    {
        const QSignalBlocker block(FMemo);
        FMemo->clear();
    }
    FFileName = aFileName;
    try {
        const QString text = ReadFileUTF8(aFileName);
        // A single CRLF anywhere marks the whole file, and WriteFile then ends every line with
        // CRLF: "a\r\nb\nc" is written back as "a\r\nb\r\nc".
        FCrLf = text.contains(QLatin1String("\r\n"));
        QString plain = text;
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        const QSignalBlocker block(FMemo);
        FMemo->setPlainText(plain);
    } catch (const Exception& e) {
        MsgDlgUnableToOpen(aFileName, e.Message());
    }
    AfterLoad(dst_File, QFileInfo(aFileName).fileName());
}

void TForm_Edit::SetParamClipboard()
{
    {
        const QSignalBlocker block(FMemo);
        FMemo->setPlainText(QGuiApplication::clipboard()->text());
    }
    AfterLoad(dst_Clipboard, ResStr(WIStr::SEditClipboard));
}

void TForm_Edit::SetParamLines(const QStringList& aLines)
{
    {
        const QSignalBlocker block(FMemo);
        FMemo->setPlainText(aLines.join(QLatin1Char('\n')));
    }
    AfterLoad(dst_Clipboard, ResStr(WIStr::SEditData));
}

bool TForm_Edit::Modified() const { return FMemo->document()->isModified(); }

// Empty parts are kept: "a\n" gives "a" and an empty line, and an empty memo gives one empty line,
// not an empty list.
QStringList TForm_Edit::GetLines() const { return FMemo->toPlainText().split(QLatin1Char('\n')); }

void TForm_Edit::Changed()
{
    if (!Modified()) return;
    FSave->setEnabled(true);
    FMessage->setText(ResStr(WIStr::SEditModified));
}

void TForm_Edit::CaretMoved()
{
    const QTextCursor c = FMemo->textCursor();
    // Qt counts both from 0, the display from 1: a caret before the fifth character of the first
    // line shows 1 and 5.
    FPosition->setText(Format(ResStr(WIStr::SEditPosPattern), {c.blockNumber() + 1, c.positionInBlock() + 1}));
}

// The modified flag and the Save button are reset only after the bytes are written, so a failed
// write leaves the text marked as unsaved. FApplyEvent runs after a successful write too, when the
// text already counts as saved.
bool TForm_Edit::WriteFile(const QString& aFileName)
{
    QString text = FMemo->toPlainText();
    // toPlainText separates lines with a bare \n, so this replacement can't double a \r.
    if (FCrLf) text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    try {
        SaveBytesToFile(aFileName, text.toUtf8());
    } catch (const EStreamError& e) {
        MsgDlgUnableToSave(aFileName + QStringLiteral("\r\n") + e.Message());
        return false;
    }
    FSave->setEnabled(false);
    FMemo->document()->setModified(false);
    FMessage->setText(ResStr(WIStr::SEditSaved));
    FMemo->setFocus();
    if (FApplyEvent) FApplyEvent(this);
    return true;
}

bool TForm_Edit::Save()
{
    if (FSourceType != dst_File) {
        // The event runs before the flag is cleared; if it throws, the text still counts as
        // modified.
        if (FApplyEvent) FApplyEvent(this);
        FSave->setEnabled(false);
        FMemo->document()->setModified(false);
        FMessage->clear();
        return true;
    }
    if (FFileName.isEmpty()) return SaveAs();
    return WriteFile(FFileName);
}

// Cancelling the dialog returns false and changes neither name nor folder. After a choice,
// FSaveDir follows the chosen file, so the next dialog opens in that folder.
bool TForm_Edit::SaveAs()
{
    TWIFileDialogRequest r;
    r.Save = true;
    r.Filter = ResStr(WIStr::SEditTextFilter);
    r.DefaultExt = QStringLiteral("txt");
    r.InitialDir = FSaveDir;
    r.FileName = FFileName.isEmpty() ? QString() : QFileInfo(FFileName).fileName();
    if (!ExecuteWIFileDialog(r)) return false;
    FFileName = r.FileName;
    FSaveDir = QFileInfo(r.FileName).absolutePath();
    Set_Caption(QFileInfo(r.FileName).fileName());
    return WriteFile(FFileName);
}

// The Close button, Esc and the window's close box all end here through reject. Returning without
// calling the base keeps the window open.
void TForm_Edit::done(int r)
{
    // After the answer No the document is still modified; FClosing lets a nested call pass without
    // asking a second time.
    if (FClosing || !Modified()) {
        TForm_HelpBase::done(r);
        return;
    }
    if (FSourceType == dst_File) {
        const QString name = FFileName.isEmpty() ? ResStr(WIStr::SEditData) : FFileName;
        const int32_t answer = MsgDlgYesNoCancel(Format(ResStr(WIStr::SEditSaveChanges), {name}));
        // Yes closes the window only if the save succeeds: a failed write or a cancelled file
        // dialog makes Save return false, and the user's text stays on screen.
        if (answer == mrCancel || (answer == mrYes && !Save())) return;
        if (answer != mrYes && answer != mrNo) return;
    } else {
        const int32_t answer = MsgDlgYesNoCancel(ResStr(WIStr::SEditUseData));
        if (answer == mrYes) {
            if (FApplyEvent) FApplyEvent(this);
        } else if (answer != mrNo) {
            return;
        }
    }
    FClosing = true;
    TForm_HelpBase::done(r);
    FClosing = false;
}
