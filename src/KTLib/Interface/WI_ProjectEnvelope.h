#pragma once

// The envelope of a project file: the principal header, a block of version
// 1 with the running program's version number and its program-version
// string, and inside it the main window's own section. Reading accepts the
// program's own stream, its stream behind a stream of another program, and
// the older layout that begins with the program-version string itself.

#include "W_Files.h"
#include "W_Stream.h"

#include <QString>

#include <functional>

/// Writes the envelope around the section aWriter writes; the
/// program-version string is left out when it is empty.
void WriteProjectEnvelope(TWStreamer& S, const QString& aPrgVersionStr, const std::function<void(TWStreamer&)>& aWriter);
/// Reads the envelope and hands the section to aReader with the version
/// numbers of the stored program-version string (all zero for the older
/// layout). A file of another program, or of another company or project,
/// raises EFileVersion ("File seems to be created by another program or by a
/// new version of this application."). A non-empty aPrgVersionStrFormer is
/// the program-version string the program's projects carried before it had
/// its own; such projects are read as well.
void ReadProjectEnvelope(TWStreamer& S, const QString& aPrgVersionStr, const QString& aPrgVersionStrOld,
                         const std::function<void(TWStreamer&, const TFileVersionRec&)>& aReader,
                         const QString& aPrgVersionStrFormer = QString());
