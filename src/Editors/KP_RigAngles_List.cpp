#include "KP_RigAngles_List.h"

#include "KP_System_LynArray_Base.h"
#include "KP_System_LynSpeaker.h"
#include "W_IniFiles.h"
#include "Platform/IniFile.h"
#include "Platform/Exception.h"
#include "Platform/Stream.h"

namespace {

constexpr const char* RigAnglesSection = "Program";
constexpr const char* RigAnglesDirKey = "RigAngles_InitialDir";

} // namespace

QStringList RigAnglesLines(const QString& aProjectName, const QString& aClusterType, const QString& aClusterName,
                           const TKPSystemBase& aArray)
{
    QStringList lines = {QStringLiteral("KP-1 Rig Angles"), QStringLiteral("Project: ") + aProjectName,
                         QStringLiteral("Cluster-Type: ") + aClusterType,
                         QStringLiteral("Cluster-Name: ") + aClusterName, QStringLiteral(" ")};
    lines << QString::asprintf("Bumper   \t%.2f", aArray.Get_Position().A.a);
    const auto* array = dynamic_cast<const TKPSystemLynArrayBase*>(&aArray);
    const int32_t n = array != nullptr ? array->Get_NumSpeakers() : 0;
    for (int32_t i = 1; i < n; ++i) {
        const TKPSystemLynSpeaker* cab = array->Get_ArraySpeaker(i);
        lines << QStringLiteral("%1   \t%2").arg(i).arg(cab != nullptr && cab->Has_Rig() ? cab->Get_AngleLabel()
                                                                                         : QString());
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
    for (const QString& line : aLines) data += (line + QLatin1Char('\n')).toUtf8();
    try {
        SaveBytesToFile(aFileName, data);
        return true;
    } catch (const EStreamError& e) {
        aError = e.Message();
        return false;
    }
}
