#pragma once

// The "Printing" window shown while the editor windows of a batch are made
// for printing: a progress bar and "&Terminate", which stops the making
// from the moment it is pressed.

#include <QDialog>

#include <cstdint>

class QProgressBar;
class QPushButton;

class TForm_PrintMsg : public QDialog
{
public:
    explicit TForm_PrintMsg(QWidget* aOwner);

    /// Moves the bar to aStep of aNumSteps (left alone when aNumSteps is 0);
    /// false once "&Terminate" was pressed.
    bool Update_Progress(int32_t aStep, int32_t aNumSteps);
    void Button_Cancel_Click() { FTerminate = true; }

    QPushButton* Button_Cancel = nullptr;
    QProgressBar* ProgressBar = nullptr;

protected:
    void reject() override;

private:
    bool FTerminate = false;
};
