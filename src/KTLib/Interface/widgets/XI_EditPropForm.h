#pragma once

// The information window of the library's edits: what the field takes, its
// range and its last error, in a read-only memo. A click into the memo that
// selects nothing closes it.

#include "W_ProcsWidgets.h"

#include <QStringList>

class QPlainTextEdit;

class TForm_EditProp : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_EditProp(QWidget* owner);

    void Set_Lines(const QStringList& aLines);
    QStringList Get_Lines() const;
    QPlainTextEdit* Memo() const { return FMemo; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPlainTextEdit* FMemo;
};
