#pragma once

// The editor windows of the kinds with one "Speaker" page: single
// speakers, horizontal arrays, wedges, cardioid subs (and the column
// arrays and combinations).

#include <memory>

class QWidget;
class TForm_SpeakerBase;
class TKPSystemBase;

/// The editor window of the system's kind on its prototype; nil for a
/// kind this family does not edit or a prototype of another class.
std::unique_ptr<TForm_SpeakerBase> Create_SpeakerPageEditor(QWidget* aOwner, TKPSystemBase& aSystem,
                                                            bool aIsForPrinter);
