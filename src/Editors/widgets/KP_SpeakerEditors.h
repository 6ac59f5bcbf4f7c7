#pragma once

// Opening the editor window of a system: one table from the system kind to
// its editor window, the modal edit cycle and the print-mode window.

#include <QString>

#include <memory>

class QWidget;
class TForm_SpeakerBase;
class TKPGroupSpeakersList;
class TKPSystemBase;
class TKPVenue;
class TList;

/// The editor of the system's kind, modal over aOwner; true after OK, when
/// the edited system is back in aSystem. A kind without an editor window
/// keeps the system as it is (true). aIsNew: the system was just placed
/// and goes with Cancel (the window asks before a change is thrown away).
/// A system whose editor is open already gets no second one: that editor
/// comes forward, and the answer is false (nothing changed).
bool Execute_SystemEditorWindow(QWidget* aOwner, TKPSystemBase& aSystem, const TList& aSystems,
                                TKPGroupSpeakersList& aZones, TKPVenue& aVenue, const QString& aMechPicsFolder,
                                bool aIsNew = false);

/// A new editor window of the system's kind for its prototype (owned by
/// aOwner when one is given); nil for a kind without an editor window.
std::unique_ptr<TForm_SpeakerBase> Create_SystemEditorWindow(QWidget* aOwner, TKPSystemBase& aSystem,
                                                             bool aIsForPrinter);
/// The print-mode editor window of a system, as the print jobs use it: made
/// without owner, filled with the system (no coincidence check), shown off
/// screen so that every page is laid out; its Print_ operations draw the
/// system's report pages. Nil for a kind without an editor window.
std::unique_ptr<TForm_SpeakerBase> Create_SystemPrintWindow(TKPSystemBase& aSystem, TKPGroupSpeakersList* aZones,
                                                            TKPVenue* aVenue, const QString& aMechPicsFolder);
