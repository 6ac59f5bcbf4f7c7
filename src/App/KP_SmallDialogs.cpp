/*
 * Applies the air-absorption record to the project in a fixed order, busy test, band table, maps,
 * then the record itself, and formats the version and OpenGL texts of the About box.
 */
#include "KP_SmallDialogs.h"

#include "App_ResStr.h"
#include "KP_Main.h"
#include "Platform/SysUtils.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QCoreApplication>

TKPAirAbsRec AirAbsDialogRecord(double aCelsius, double aHumidity, bool aIgnore)
{
    return {AirAbs.Pa, aCelsius, aHumidity, aIgnore};
}

bool ApplyAirAbsRecord(TKPMain& aDoc, const TKPAirAbsRec& aRec)
{
    if (IsCalculating) return false;
    Calc_AirAbsTable(aRec);   // raises before anything changed
    // Only a record that Calc_AirAbsTable accepted gets this far, so a raise keeps the computed
    // maps.
    aDoc.Contours_ResetValues();
    aDoc.Get_AirAbs() = aRec;
    return true;
}

QString ProgramBuildVersion() { return QStringLiteral(SP_PROGRAM_VERSION); }

void DeclareProgramVersion()
{
    // A version set earlier wins, and without an application object nothing is declared.
    if (QCoreApplication::instance() != nullptr && QCoreApplication::applicationVersion().isEmpty())
        QCoreApplication::setApplicationVersion(ProgramBuildVersion());
}

QString AboutVersionLine()
{
    TVersionControlRecord rec;
    if (!GetFileVersionRec(rec, QString())) return ResStr(AppStr::SAboutVersionUnknown);
    return Format(ResStr(AppStr::SAboutVersion), {VersionRecToStr(rec, true), 64});
}

QString AboutOpenGLLine(int32_t aGLMajor, int32_t aGLMinor, int32_t aGLUMajor, int32_t aGLUMinor)
{
    return Format(ResStr(AppStr::SAboutOpenGL), {aGLMajor, aGLMinor, aGLUMajor, aGLUMinor});
}
