// The project annotations: the defaults a new project takes from the
// settings file, the author check before saving, and the block's order.

#include "TempSettingsEnv.h"

#include "App_ResStr.h"
#include "KP_Annot.h"
#include "KP_ResStr.h"
#include "Platform/IniFile.h"
#include "W_IniFiles.h"
#include "W_Stream.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

/// Stores the three keys in the program's settings file.
void AnnotTestStoreKeys(const QString& aCompany, const QString& aAuthor, const QString& aFolder)
{
    // Goes through the same settings file that the annotations read, so a test must have its
    // TTempSettingsEnv in place before calling this.
    auto ini = CreatePrgIniFile();
    const QString section = QString::fromUtf8(KPStr::SIniProgram);
    ini->WriteString(section, QString::fromUtf8(AppStr::SIniDocCompany), aCompany);
    ini->WriteString(section, QString::fromUtf8(AppStr::SIniDocAuthor), aAuthor);
    ini->WriteString(section, QString::fromUtf8(AppStr::SIniDocEditDir), aFolder);
    ini->UpdateFile();
}

} // namespace

TEST(KP_Annot, NewProjectTakesCompanyAuthorAndFolderFromTheSettings)
{
    // Built before anything opens the settings file, so that the keys are stored and looked up in
    // the temporary environment.
    TTempSettingsEnv env;
    ASSERT_TRUE(env.IsValid());
    AnnotTestStoreKeys(QStringLiteral("ACME Audio"), QStringLiteral("Jane Roe"), QStringLiteral("/shows/docs/"));

    TKPAnnot annot;
    // The old texts are set so that Reset has something to remove: the project and memo must end
    // up empty and the date must become today's.
    annot.FProjectStr = QStringLiteral("Last show");
    annot.FMemoStr = QStringLiteral("Old notes");
    annot.FDateStr = QStringLiteral("1999-01-01");
    annot.Reset();
    EXPECT_EQ(annot.FCompanyStr, QStringLiteral("ACME Audio"));
    EXPECT_EQ(annot.FAuthorStr, QStringLiteral("Jane Roe"));
    EXPECT_EQ(annot.FInitialDir, QStringLiteral("/shows/docs/"));
    EXPECT_EQ(annot.FDateStr, QDate::currentDate().toString(Qt::ISODate));
    EXPECT_TRUE(annot.FProjectStr.isEmpty());
    EXPECT_TRUE(annot.FMemoStr.isEmpty());

    // The folder goes back to its key.
    annot.FInitialDir = QStringLiteral("/elsewhere/");
    // The settings object is a temporary that lives until the end of the statement, so the
    // annotations must not keep a reference to it. The next statement opens the file anew, which
    // shows that the folder was really stored.
    annot.WritePrgIniFile(*CreatePrgIniFile());
    TKPAnnot fresh;
    fresh.ReadPrgIniFile(*CreatePrgIniFile());
    EXPECT_EQ(fresh.FInitialDir, QStringLiteral("/elsewhere/"));
}

TEST(KP_Annot, WithoutStoredKeysTheTrimmedPresentValuesStay)
{
    TTempSettingsEnv env;
    ASSERT_TRUE(env.IsValid());
    TKPAnnot annot;
    EXPECT_FALSE(annot.FInitialDir.isEmpty());   // the documents folder
    // The blanks around both names must be gone after Reset, even though no stored key replaces
    // them.
    annot.Set_Author(QStringLiteral("  Stage & Sound "), QStringLiteral(" Max  "));
    const QString folder = annot.FInitialDir;
    annot.Reset();
    EXPECT_EQ(annot.FCompanyStr, QStringLiteral("Stage & Sound"));
    EXPECT_EQ(annot.FAuthorStr, QStringLiteral("Max"));
    EXPECT_EQ(annot.FInitialDir, folder);

    // The arguments go both ways: what is passed in serves as the default for a missing key and
    // comes back trimmed.
    QString company = QStringLiteral(" Kept "), author = QStringLiteral("Too ");
    Read_PrgAuthor(company, author);
    EXPECT_EQ(company, QStringLiteral("Kept"));
    EXPECT_EQ(author, QStringLiteral("Too"));
}

TEST(KP_Annot, AuthorCheckIgnoresLetterCaseAndStoredDefaultsAreTrimmed)
{
    TTempSettingsEnv env;
    ASSERT_TRUE(env.IsValid());
    Write_PrgAuthor(QStringLiteral("  ACME Audio "), QStringLiteral(" Jane Roe"));
    // Left empty, so the names found afterwards can only come from the settings.
    QString company, author;
    Read_PrgAuthor(company, author);
    EXPECT_EQ(company, QStringLiteral("ACME Audio"));
    EXPECT_EQ(author, QStringLiteral("Jane Roe"));

    // Company and author must both match the stored pair, and letter case does not count. "acme
    // AUDIO" with "JANE roe" is the same author, whereas one differing name is enough to fail.
    // Blank names do not match, since the settings hold real ones.
    const struct
    {
        const char* Name;
        const char* Company;
        const char* Author;
        bool Self;
    } cases[] = {
        {"same", "ACME Audio", "Jane Roe", true},
        {"other letter case", "acme AUDIO", "JANE roe", true},
        {"other author", "ACME Audio", "John Roe", false},
        {"other company", "Stage & Sound", "Jane Roe", false},
        {"blank", "", "", false},
    };
    for (const auto& c : cases) {
        TKPAnnot annot;
        annot.Set_Author(QString::fromUtf8(c.Company), QString::fromUtf8(c.Author));
        EXPECT_EQ(annot.IsAuthorSelf(), c.Self) << c.Name;
    }

    // Saving under a new name takes the settings' author.
    TKPAnnot annot;
    annot.Set_Author(QStringLiteral("Someone"), QStringLiteral("Else"));
    // Both foreign names must be replaced by the stored ones, otherwise the check that follows
    // would still see another author.
    annot.ReadPrgIniFile_Author();
    EXPECT_TRUE(annot.IsAuthorSelf());
    EXPECT_EQ(annot.FAuthorStr, QStringLiteral("Jane Roe"));
}

TEST(KP_Annot, BlockReadsItsSixTextsInTheWritersOrderInEveryVersion)
{
    // Versions 1 and 2 hold the same six texts, so the reader must treat them alike.
    for (int32_t version : {1, 2}) {
        auto S = TWStreamer::Create_Memory();
        // The block is opened and closed by hand because StreamReader reads the version itself,
        // and the six texts are written without the help of StreamWriter. A wrong order shared by
        // reader and writer would go unnoticed in a round trip alone.
        S->WriteBegin(version);
        for (const char* s : {"company", "author", "date", "folder", "project", "memo\r\nsecond line"})
            S->WriteString(QString::fromUtf8(s));
        S->WriteEnd();
        S->Reset();
        TKPAnnot annot;
        annot.StreamReader(*S);
        EXPECT_EQ(annot.FCompanyStr, QStringLiteral("company")) << version;
        EXPECT_EQ(annot.FAuthorStr, QStringLiteral("author"));
        EXPECT_EQ(annot.FDateStr, QStringLiteral("date"));
        EXPECT_EQ(annot.FInitialDir, QStringLiteral("folder"));
        EXPECT_EQ(annot.FProjectStr, QStringLiteral("project"));
        // The line break inside the memo must survive unchanged.
        EXPECT_EQ(annot.Get_Printing_Lines(), QStringLiteral("memo\r\nsecond line"));

        // The way back: what the writer puts out must read as an equal object, whichever version
        // the texts came from.
        auto W = TWStreamer::Create_Memory();
        annot.StreamWriter(*W);
        W->Reset();
        TKPAnnot back;
        back.StreamReader(*W);
        EXPECT_TRUE(back == annot);
    }
}
