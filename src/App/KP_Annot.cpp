/*
 * Keeps six texts about a project and moves them between the project stream, the program's
 * settings file and other annotation objects. The stream carries all six in one fixed order that
 * writer and reader share, while the settings file supplies just company, author and folder. The
 * two free functions at the end deal with company and author alone.
 */
#include "KP_Annot.h"

#include "App_ResStr.h"
#include "KP_ResStr.h"
#include "Platform/IniFile.h"
#include "W_Files.h"
#include "W_IniFiles.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <QDate>

namespace {

constexpr int32_t AnnotVersion = 1;

QString AnnotIniSection() { return ResStr(KPStr::SIniProgram); }

QString AnnotToday() { return QDate::currentDate().toString(Qt::ISODate); }

} // namespace

TKPAnnot::TKPAnnot() : FDateStr(AnnotToday()), FInitialDir(GetMyDocumentsFolder()) {}

void TKPAnnot::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(AnnotVersion);
    // This order is the stored format and must match the fields array in StreamReader; swapping
    // two entries on one side would silently exchange texts.
    for (const QString* s : {&FCompanyStr, &FAuthorStr, &FDateStr, &FInitialDir, &FProjectStr, &FMemoStr})
        S.WriteString(*s);
    S.WriteEnd();
}

void TKPAnnot::StreamReader(TWStreamer& S)
{
    // The texts are collected locally and copied over only after ReadEnd, so an exception from a
    // damaged block leaves the present annotations untouched.
    QString read[6];
    S.ReadBegin(AnnotVersion);
    for (QString& s : read) S.ReadString(s);
    S.ReadEnd();
    QString* fields[] = {&FCompanyStr, &FAuthorStr, &FDateStr, &FInitialDir, &FProjectStr, &FMemoStr};
    for (int i = 0; i < 6; ++i) *fields[i] = read[i];
}

void TKPAnnot::WritePrgIniFile(TIniFile& aIni) const
{
    aIni.WriteString(AnnotIniSection(), ResStr(AppStr::SIniDocEditDir), FInitialDir);
}

void TKPAnnot::ReadPrgIniFile(const TIniFile& aIni)
{
    const QString section = AnnotIniSection();
    FCompanyStr = aIni.ReadString(section, ResStr(AppStr::SIniDocCompany), FCompanyStr.trimmed());
    FAuthorStr = aIni.ReadString(section, ResStr(AppStr::SIniDocAuthor), FAuthorStr.trimmed());
    FInitialDir = aIni.ReadString(section, ResStr(AppStr::SIniDocEditDir), FInitialDir);
}

void TKPAnnot::ReadPrgIniFile_Author() { Read_PrgAuthor(FCompanyStr, FAuthorStr); }

bool TKPAnnot::IsAuthorSelf() const
{
    QString company, author;
    // Both start empty, so when the settings file can't be read only a project with empty company
    // and author matches.
    Read_PrgAuthor(company, author);
    return SameTextStr(company, FCompanyStr) && SameTextStr(author, FAuthorStr);
}

void TKPAnnot::Reset()
{
    // Set before the settings file is opened, so these three are renewed even when that raises.
    FDateStr = AnnotToday();
    FProjectStr.clear();
    FMemoStr.clear();
    try {
        ReadPrgIniFile(*CreatePrgIniFile());
    } catch (const Exception&) {
        // without a settings file the project keeps the present defaults
    }
}

void TKPAnnot::Assign(const TKPAnnot& aSource)
{
    FProjectStr = aSource.FProjectStr;
    FCompanyStr = aSource.FCompanyStr;
    FAuthorStr = aSource.FAuthorStr;
    FDateStr = aSource.FDateStr;
    FMemoStr = aSource.FMemoStr;
    FInitialDir = aSource.FInitialDir;
}

void TKPAnnot::Set_Author(const QString& aCompany, const QString& aAuthor)
{
    FCompanyStr = aCompany;
    FAuthorStr = aAuthor;
}

bool TKPAnnot::operator==(const TKPAnnot& o) const
{
    // Exact comparison, letter case included, unlike IsAuthorSelf; a different date or folder
    // alone makes two annotations unequal.
    return FProjectStr == o.FProjectStr && FCompanyStr == o.FCompanyStr && FAuthorStr == o.FAuthorStr &&
           FDateStr == o.FDateStr && FMemoStr == o.FMemoStr && FInitialDir == o.FInitialDir;
}

void Read_PrgAuthor(QString& aCompany, QString& aAuthor)
{
    try {
        const auto ini = CreatePrgIniFile();
        // Both reads finish before either argument is assigned, so an exception in the second
        // can't leave a mixed pair.
        const QString company = ini->ReadString(AnnotIniSection(), ResStr(AppStr::SIniDocCompany), aCompany.trimmed());
        const QString author = ini->ReadString(AnnotIniSection(), ResStr(AppStr::SIniDocAuthor), aAuthor.trimmed());
        aCompany = company;
        aAuthor = author;
    } catch (const Exception&) {   // no settings folder
        // both stay as they came
    }
}

void Write_PrgAuthor(const QString& aCompany, const QString& aAuthor)
{
    // a failed write is told once; the defaults on disk stay as they were
    const auto ini = CreatePrgIniFile();
    ini->WriteString(AnnotIniSection(), ResStr(AppStr::SIniDocCompany), aCompany.trimmed());
    ini->WriteString(AnnotIniSection(), ResStr(AppStr::SIniDocAuthor), aAuthor.trimmed());
    ini->UpdateFileOrTell();
}
