#pragma once

// The texts of the print windows, verbatim (read through ResStr).

namespace PrintWidgetsStr {
// ---------------------------------------------------------------- "Printing"
inline constexpr const char* SPrintCaption = "Printing";
inline constexpr const char* SClusterPages = "Cluster pages";
inline constexpr const char* SClusterPageChoices[] = {"Side view, positions", "Adjustments", "Mechanics"};
inline constexpr const char* SHelp = "Help";
/// The program title and the file name (and the batch and the batches).
inline constexpr const char* SDocTitle = "%s - %s";
inline constexpr const char* SDocTitleBatch = "%s - %s (%d of %d)";
inline constexpr const char* SMultipleBatches = "Printing in multiple batches (%d of %d)";
inline constexpr const char* STerminatePrinting = "Terminate printing?";
/// The line of one blank that opens the equipment list (and the notes of a batch).
inline constexpr const char* SBlankLine = " ";

// ---------------------------------------------------------------- "Print Batch"
inline constexpr const char* SBatchCaption = "Print Batch";
inline constexpr const char* SBatchInfo =
    "In this project there are defined many speakers which may overload the printing queue.\n"
    "Hence, printing needs to be performed in several steps. \n"
    "Each step needs to be called via Print-command.";
inline constexpr const char* SBatchNumber = "Printing Batch";
inline constexpr const char* SBatchesAvailable = "Number of batches available = %d";

// ---------------------------------------------------------------- the preparation window
inline constexpr const char* SPreparing = "Preparing for printing.\nPlease wait, this step may take some time.";
inline constexpr const char* STerminate = "&Terminate";
} // namespace PrintWidgetsStr
