/*
 * Shows lines of text in a read-only memo with OK and Cancel. An event filter on the memo also
 * accepts the dialog on a plain left click, while a drag that selects text leaves it open for
 * copying.
 */
#include "XI_EditPropForm.h"

#include "WI_ResStr.h"
#include "W_Strings.h"

#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_EditProp::TForm_EditProp(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(WIStr::SEditPropCaption));
    auto* layout = new QVBoxLayout(this);
    FMemo = new QPlainTextEdit(this);
    FMemo->setReadOnly(true);
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A scroll area gets its mouse events at the viewport, so a filter on the memo itself would
    // miss the clicks.
    FMemo->viewport()->installEventFilter(this);
    layout->addWidget(FMemo);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(ResStr(WIStr::SEditPropOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(ResStr(WIStr::SEditPropCancel), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(500, 330);
}

void TForm_EditProp::Set_Lines(const QStringList& aLines)
{
    FMemo->setPlainText(aLines.join(QLatin1Char('\n')));
}

QStringList TForm_EditProp::Get_Lines() const
{
    // An empty memo gives one empty string, not an empty list.
    return FMemo->toPlainText().split(QLatin1Char('\n'));
}

bool TForm_EditProp::eventFilter(QObject* watched, QEvent* e)
{
    // Tested on release, when a drag has already made its selection.
    if (watched == FMemo->viewport() && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && !FMemo->textCursor().hasSelection()) {
        accept();
        return true;
    }
    return TForm_HelpBase::eventFilter(watched, e);
}
