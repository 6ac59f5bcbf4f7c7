#pragma once

// The report of each printable system kind, made on the editor window the
// print command made for it.

#include "KP_System_PrintJob.h"

#include <memory>

class TKPPrintSystemForm;

/// The report job of the window's system; nil for a kind without pages.
std::unique_ptr<TKPSystemPrintJob> Create_SystemPrintJob(TKPPrintSystemForm& aForm);
