#pragma once

// The system factory: the empty system object of a stored kind and
// prototype ID. Project files, speaker files, the clipboard and the stored
// alternatives recreate their systems through it, then read each system's
// block into the object (or build its defaults).

#include "KP_Utils.h"

#include <QString>

#include <cstdint>
#include <memory>

class TKPDataBase;
class TKPSystemBase;

/// The system of kind aSystemType on the prototype aIDStr of aDataBase,
/// made by the kind's constructor and nothing else. An ID the database
/// does not know tells "This system is not supported in this version."
/// (TKPSystemNotices) and gives a single speaker of the simulation point "Sim_PPoint" whatever
/// the kind; without that prototype it raises the same text. A prototype of
/// another class than the kind needs raises EInvalidCast, a kind outside
/// 0 .. 11 EKTSystem 106. Never returns nil.
std::unique_ptr<TKPSystemBase> NewSystemOfKind(uint32_t aSystemType, const QString& aIDStr,
                                               const TKPDataBase& aDataBase);
/// The system of a kind read from a stream (a project, a speaker file, the
/// clipboard, a stored alternative): as NewSystemOfKind, but a kind outside
/// the twelve or one that its product cannot be is damage of the stream and
/// raises the broken-stream error ("File reading error due to a broken
/// data-stream.").
std::unique_ptr<TKPSystemBase> NewStoredSystemOfKind(uint32_t aSystemType, const QString& aIDStr,
                                                     const TKPDataBase& aDataBase);
