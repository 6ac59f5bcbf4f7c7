#pragma once

// The annotations of a project: title, company, author, date, memo and the
// folder last used for documentation files, written into the project
// section as one block. Company, author and folder have program-wide
// defaults in section "Program" of the program's settings file, which a new
// project takes.

#include "Platform/Object.h"

#include <QString>

class TIniFile;
class TWStreamer;

class TKPAnnot : public TObject
{
public:
    /// Today's date and the documents folder; the other texts empty.
    TKPAnnot();

    QString FProjectStr;   ///< project title
    QString FCompanyStr;
    QString FAuthorStr;
    QString FDateStr;      ///< the date as text
    QString FMemoStr;      ///< free text of several lines
    QString FInitialDir;   ///< folder last used for documentation files

    /// Block version 1: company, author, date, folder, project, memo.
    void StreamWriter(TWStreamer& S) const;
    /// The six texts in the writer's order, whatever the block's version.
    void StreamReader(TWStreamer& S);
    /// Writes the folder to "Doc_EditDir".
    void WritePrgIniFile(TIniFile& aIni) const;
    /// Company and author from "Doc_Company" and "Doc_Author", each with its
    /// present value trimmed as default, and the folder from "Doc_EditDir"
    /// with the present folder as default.
    void ReadPrgIniFile(const TIniFile& aIni);
    /// Company and author from the program's settings file.
    void ReadPrgIniFile_Author();
    /// The settings file names this project's company and author (letter case aside).
    bool IsAuthorSelf() const;
    /// For a new project: today's date, project and memo emptied, then the
    /// defaults of the program's settings file.
    void Reset();
    void Assign(const TKPAnnot& aSource);
    void Set_Author(const QString& aCompany, const QString& aAuthor);
    /// The memo, for the documentation page of the printed report.
    QString Get_Printing_Lines() const { return FMemoStr; }
    bool operator==(const TKPAnnot& aOther) const;
};

/// Company and author from the program's settings file, each with its
/// incoming value trimmed as default; a settings file that cannot be opened
/// or read leaves both as they came.
void Read_PrgAuthor(QString& aCompany, QString& aAuthor);
/// Stores company and author, each trimmed, as the defaults of new projects;
/// a failure is ignored.
void Write_PrgAuthor(const QString& aCompany, const QString& aAuthor);
