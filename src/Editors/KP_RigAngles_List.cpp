/*
 * Turns a vertical array into tab-separated text lines, saves them as UTF-8, and remembers the
 * folder used. Building the lines touches no file, so the same strings can be shown, copied or
 * passed to SaveRigAnglesFile. The two folder functions share one section and key of the program's
 * settings. Errors in the settings are swallowed, while a failed save is reported to the caller.
 */
#include "KP_RigAngles_List.h"

#include "Editors_ResStr.h"
#include "KP_System_LynArray_Base.h"
#include "KP_System_LynSpeaker.h"
#include "W_IniFiles.h"
#include "W_Strings.h"
#include "Platform/IniFile.h"
#include "Platform/Exception.h"
#include "Platform/Stream.h"
#include "Platform/SysUtils.h"

namespace {

constexpr const char* RigAnglesSection = "Program";
constexpr const char* RigAnglesDirKey = "RigAngles_InitialDir";

} // namespace

QStringList RigAnglesLines(const QString& aProjectName, const QString& aClusterType, const QString& aClusterName,
                           const TKPSystemBase& aArray)
{
    using namespace RigAnglesStr;
    const QString tab(QLatin1Char('\t'));
    QStringList lines = {ResStr(STitle), ResStr(SProject) + aProjectName, ResStr(SClusterType) + aClusterType,
                         ResStr(SClusterName) + aClusterName, QStringLiteral(" ")};
    lines << Format(ResStr(SBumper), {tab, aArray.Get_Position().A.a});
    const auto* array = dynamic_cast<const TKPSystemLynArrayBase*>(&aArray);
    const int32_t n = array != nullptr ? array->Get_NumSpeakers() : 0;
    // Cabinet 0 gets no row: with 4 speakers the rows are 1, 2 and 3. An array of another type
    // leaves n at 0 and adds no rows.
    for (int32_t i = 1; i < n; ++i) {
        const TKPSystemLynSpeaker* cab = array->Get_ArraySpeaker(i);
        // A missing cabinet or one without a rig still gets its row with an empty label, so the
        // numbering has no gaps.
        const QString label = cab != nullptr && cab->Has_Rig() ? cab->Get_AngleLabel() : QString();
        lines << Format(ResStr(SCabinet), {i, tab, label});
    }
    return lines;
}

QString Read_RigAnglesDir()
{
    try {
        const auto ini = CreatePrgIniFile();
        return ini->ReadString(QString::fromLatin1(RigAnglesSection), QString::fromLatin1(RigAnglesDirKey), QString());
    } catch (const Exception&) {
        return QString();   // an unreadable setting opens the dialog in its own default
    }
}

void Write_RigAnglesDir(const QString& aFolder)
{
    try {
        const auto ini = CreatePrgIniFile();
        ini->WriteString(QString::fromLatin1(RigAnglesSection), QString::fromLatin1(RigAnglesDirKey), aFolder);
        ini->UpdateFile();
    } catch (const Exception&) {
        // the folder is a convenience: the saved list does not depend on it
    }
}

bool SaveRigAnglesFile(const QString& aFileName, const QStringList& aLines, QString& aError)
{
    QByteArray data;
    // The last line ends in a line feed too; an empty list gives an empty file.
    for (const QString& line : aLines) data += (line + QLatin1Char('\n')).toUtf8();
    try {
        SaveBytesToFile(aFileName, data);
        return true;
    } catch (const EStreamError& e) {
        aError = e.Message();
        return false;
    }
}
