#pragma once

// "Print Batch": which batch of at most a hundred systems a project with
// more systems prints this time.

#include "W_ProcsWidgets.h"

#include <cstdint>

class QLabel;
class QPushButton;
class QSpinBox;

class TForm_PrintBatch : public TForm_HelpBase
{
public:
    TForm_PrintBatch(QWidget* aOwner, int32_t aBatchNumber, int32_t aNumBatches);

    QLabel* Label_BatchNumbers = nullptr;
    QSpinBox* Spinner_BatchNumber = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;
    QPushButton* Button_Help = nullptr;
};

/// Asks for the batch (aBatchNumber proposed, 1 to aNumBatches); true on OK
/// with the chosen batch in aBatchNumber, which stays as it was otherwise.
bool ExecutePrintBatchDialog(int32_t& aBatchNumber, int32_t aNumBatches);
