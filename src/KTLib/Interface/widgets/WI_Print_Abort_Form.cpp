/*
 * Shows a status line with a Cancel button while a job prints. Cancelling in any form ends in
 * Button_AbortClick, which sets FAborted and hides the window; the printing code has to poll
 * IsAborted, as nothing here stops the job.
 */
#include "WI_Print_Abort_Form.h"

#include "WI_ResStr.h"

#include "W_Strings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
inline constexpr const char* SPrintAbortCancel = "&Cancel";
} // namespace

TForm_PrintAbort::TForm_PrintAbort(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    setWindowTitle(ResStr(WIStr::SPrinting));
    setWindowFlag(Qt::Tool);
    setSizeGripEnabled(true);
    StatusPane = new QLabel(this);
    StatusPane->setObjectName(QStringLiteral("StatusPane"));
    StatusPane->setFrameShape(QFrame::StyledPanel);
    StatusPane->setFrameShadow(QFrame::Sunken);
    StatusPane->setMinimumSize(260, fontMetrics().height() + 10);
    StatusPane->setContentsMargins(4, 2, 4, 2);
    Button_Esc = new QPushButton(ResStr(SPrintAbortCancel), this);
    Button_Esc->setObjectName(QStringLiteral("Button_Esc"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_Esc);
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addWidget(StatusPane);
    main->addLayout(buttons);
    connect(Button_Esc, &QPushButton::clicked, this, [this] { Button_AbortClick(); });
}

void TForm_PrintAbort::SetParam(const QString& aInfo) { StatusPane->setText(aInfo); }

void TForm_PrintAbort::Button_AbortClick()
{
    FAborted = true;
    hide();
}

void TForm_PrintAbort::showEvent(QShowEvent* e)
{
    // The window is reused; without this reset one cancelled job would abort the next as well.
    FAborted = false;
    TForm_HelpBase::showEvent(e);
}

// Esc and the window's close box count as Cancel. The base reject isn't called, so the window is
// merely hidden.
void TForm_PrintAbort::reject() { Button_AbortClick(); }
