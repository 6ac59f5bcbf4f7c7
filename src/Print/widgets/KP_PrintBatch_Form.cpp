/*
 * Lets the user pick a batch in a modal dialog and hands the number back through a reference. The
 * constructor builds the widgets and ties the buttons to accept, reject and help.
 * ExecutePrintBatchDialog keeps the form on the stack, runs it and reads the spinner only after
 * OK, so a cancel leaves the caller's number as it was.
 */
#include "KP_PrintBatch_Form.h"

#include "PrintWidgets_ResStr.h"

#include "Platform/SysUtils.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "WI_ResStr.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TForm_PrintBatch::TForm_PrintBatch(QWidget* aOwner, int32_t aBatchNumber, int32_t aNumBatches) : TForm_HelpBase(aOwner)
{
    setWindowTitle(ResStr(PrintWidgetsStr::SBatchCaption));
    setObjectName(QStringLiteral("Form_PrintBatch"));
    setWindowFlag(Qt::Tool);
    Set_HelpContext(5130);
    auto* layout = new QVBoxLayout(this);
    auto* label1 = new QLabel(ResStr(PrintWidgetsStr::SBatchInfo), this);
    label1->setWordWrap(true);
    layout->addWidget(label1);
    auto* row = new QHBoxLayout;
    auto* labelH = new QLabel(ResStr(PrintWidgetsStr::SBatchNumber), this);
    Spinner_BatchNumber = new QSpinBox(this);
    Spinner_BatchNumber->setObjectName(QStringLiteral("Spinner_BatchNumber"));
    // The range must come before the value, because a spin box cuts a value to its current range,
    // 0 to 99 by default: batch 120 of 150 would turn into 99. The lower bound of 1 keeps the
    // range valid when aNumBatches is 0.
    Spinner_BatchNumber->setRange(1, std::max(1, aNumBatches));
    Spinner_BatchNumber->setValue(aBatchNumber);
    labelH->setBuddy(Spinner_BatchNumber);
    Label_BatchNumbers = new QLabel(Format(ResStr(PrintWidgetsStr::SBatchesAvailable), {aNumBatches}), this);
    Label_BatchNumbers->setObjectName(QStringLiteral("Label_BatchNumbers"));
    row->addWidget(labelH);
    row->addWidget(Spinner_BatchNumber);
    row->addSpacing(12);
    row->addWidget(Label_BatchNumbers);
    row->addStretch(1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    Button_OK = new QPushButton(ResStr(WIStr::SOk), this);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(ResStr(WIStr::SCancel), this);
    Button_Help = new QPushButton(ResStr(PrintWidgetsStr::SHelp), this);
    buttons->addStretch(1);
    for (QPushButton* b : {Button_OK, Button_Cancel, Button_Help}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
}

bool ExecutePrintBatchDialog(int32_t& aBatchNumber, int32_t aNumBatches)
{
    QWidget* owner = QApplication::activeWindow();
    TForm_PrintBatch dlg(owner, aBatchNumber, aNumBatches);
    if (owner != nullptr) dlg.move(owner->geometry().center() - dlg.rect().center());
    if (dlg.exec() != QDialog::Accepted) return false;
    // exec only hides the dialog, so the spinner, a child of dlg, can still be read here.
    aBatchNumber = dlg.Spinner_BatchNumber->value();
    return true;
}
