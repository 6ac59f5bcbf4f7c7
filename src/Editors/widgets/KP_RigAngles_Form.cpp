/*
 * Shows a ready list of text lines in a read-only, fixed-pitch window and lets the user copy or
 * save it. ShowRigAnglesForm builds the lines from the array, hands them over through Set_Lines
 * and then runs the window modally. Set_Lines feeds both the text box and FLines: copying works on
 * the box and its selection, saving writes FLines whatever is selected. The shortcuts and the
 * context menu share the same two actions.
 */
#include "KP_RigAngles_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "W_Strings.h"
#include "KP_Filer.h"
#include "KP_RigAngles_List.h"
#include "W_ProcsForms.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

TForm_RigAngles::TForm_RigAngles(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    setObjectName(QStringLiteral("Form_RigAngles"));
    setWindowTitle(ResStr(EditorsWidgetsStr::SRigAngles));
    Set_HelpContext(5160);
    resize(682, 336);
    auto* layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    // Without wrapping, each entry stays on one row and its columns stay aligned; long rows are
    // reached with the horizontal scroll bar.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono(QStringLiteral("Courier New"));
    // The hint makes Qt pick another fixed-pitch font where Courier New is not installed.
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(12);
    Memo->setFont(mono);
    QPalette pal = Memo->palette();
    pal.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    Memo->setPalette(pal);
    Memo->setStyleSheet(QStringLiteral("QPlainTextEdit { padding-left: 8px; }"));   // kept at every size
    // The request signal connected below is emitted only under this policy; otherwise the box
    // would show its own standard menu.
    Memo->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(Memo, 1);

    Action_Copy = new QAction(ResStr(EditorsWidgetsStr::SCopy), this);
    Action_Copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Action_Copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Action_Save = new QAction(ResStr(EditorsWidgetsStr::SSave), this);
    Action_Save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Action_Save->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // An action's shortcut works only once the action belongs to a widget, so both are added to
    // the form and not just to the menu.
    addAction(Action_Copy);
    addAction(Action_Save);
    connect(Action_Copy, &QAction::triggered, this, [this] { Execute_Copy(); });
    connect(Action_Save, &QAction::triggered, this, [this] { Execute_Save(); });
    connect(Memo, &QWidget::customContextMenuRequested, this, [this](const QPoint& aAt) {
        QMenu menu(this);
        menu.addAction(Action_Copy);
        menu.addSeparator();
        menu.addAction(Action_Save);
        // A scroll area reports the menu position in viewport coordinates, so the viewport does
        // the mapping, not the box itself.
        menu.exec(Memo->viewport()->mapToGlobal(aAt));
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("Button_Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &TForm_RigAngles::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
    layout->addWidget(buttons);
}

void TForm_RigAngles::Set_Lines(const QStringList& aLines)
{
    FLines = aLines;
    Memo->setPlainText(aLines.join(QLatin1Char('\n')));
}

void TForm_RigAngles::Execute_Copy()
{
    // This is a copy of the cursor, taken before selectAll, so setting it again below brings the
    // caret back and leaves no text selected.
    QTextCursor c = Memo->textCursor();
    if (c.hasSelection()) {
        Memo->copy();
        return;
    }
    Memo->selectAll();
    Memo->copy();
    c.clearSelection();
    Memo->setTextCursor(c);
}

void TForm_RigAngles::Execute_Save()
{
    TKPFileDialogRequest r;
    r.Kind = kfd_SaveFile;
    r.Filter = ResStr(EditorsWidgetsStr::STextFilesTxtTxtAnyFiles);
    r.DefaultExt = QStringLiteral("txt");
    r.InitialDir = Read_RigAnglesDir();
    // A cancelled dialog ends here and leaves the remembered folder as it was.
    if (!RunKPFileDialog(r) || r.FileName.isEmpty()) return;
    QString error;
    if (!SaveRigAnglesFile(r.FileName, FLines, error)) {
        MsgDlgError(error);
        return;
    }
    // The folder is remembered only after a successful save. For /home/a/list.txt the stored text
    // is "/home/a/", with the closing slash that absolutePath leaves out.
    Write_RigAnglesDir(QFileInfo(r.FileName).absolutePath() + QLatin1Char('/'));
}

void ShowRigAnglesForm(QWidget* aOwner, const QString& aProjectName, const QString& aClusterType,
                       const QString& aClusterName, const TKPSystemBase& aArray)
{
    TForm_RigAngles form(aOwner);
    form.Set_Lines(RigAnglesLines(aProjectName, aClusterType, aClusterName, aArray));
    form.exec();
}
