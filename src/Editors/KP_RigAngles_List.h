#pragma once

// The rig-angle list of a vertical array as plain text, for reading on site,
// copying into a table or saving: a header naming the project and the
// array, the bumper angle, then the rig angle of every cabinet below it,
// each label and value divided by a tab.

#include <QString>
#include <QStringList>

class TKPSystemBase;

/// The lines of the list; an array of no or one cabinet gives the header
/// and the bumper line only.
QStringList RigAnglesLines(const QString& aProjectName, const QString& aClusterType, const QString& aClusterName,
                           const TKPSystemBase& aArray);

/// The folder the list was last saved in (the program's settings); empty
/// when none is stored or the settings do not read.
QString Read_RigAnglesDir();
void Write_RigAnglesDir(const QString& aFolder);

/// Writes the lines to a temporary file beside aFileName and renames it, so
/// that a failed write leaves an existing file whole; false with the reason.
bool SaveRigAnglesFile(const QString& aFileName, const QStringList& aLines, QString& aError);
