#include "KP_PrintMsg_Form.h"

#include "PrintWidgets_ResStr.h"

#include "W_Strings.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TForm_PrintMsg::TForm_PrintMsg(QWidget* aOwner) : QDialog(aOwner)
{
    setWindowTitle(ResStr(PrintWidgetsStr::SPrintCaption));
    setObjectName(QStringLiteral("Form_PrintMsg"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* label1 = new QLabel(ResStr(PrintWidgetsStr::SPreparing), this);
    label1->setWordWrap(true);
    layout->addWidget(label1);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    layout->addWidget(ProgressBar);
    Button_Cancel = new QPushButton(ResStr(PrintWidgetsStr::STerminate), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    layout->addWidget(Button_Cancel, 0, Qt::AlignHCenter);
    // the press stops already: a release that a change of the active window
    // (the window manager's) takes from the button would make no click
    connect(Button_Cancel, &QPushButton::pressed, this, [this] { Button_Cancel_Click(); });
    connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_Cancel_Click(); });
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
    if (aOwner != nullptr) move(aOwner->geometry().center() - rect().center());
}

bool TForm_PrintMsg::Update_Progress(int32_t aStep, int32_t aNumSteps)
{
    if (aNumSteps != 0) {
        ProgressBar->setMaximum(std::max(0, aNumSteps - 1));
        ProgressBar->setValue(aStep);
    }
    return !FTerminate;
}

void TForm_PrintMsg::reject()
{
    // closing the window asks to stop as the button does
    FTerminate = true;
}
