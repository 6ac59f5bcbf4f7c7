#include "KP_Annot.h"

#include "W_Stream.h"

#include <QDate>

namespace {
constexpr int32_t AnnotVersion = 1;
}

void TKPAnnot::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(AnnotVersion);
    for (const QString* s : {&Company, &Author, &Date, &Folder, &Project, &Memo}) S.WriteString(*s);
    S.WriteEnd();
}

void TKPAnnot::StreamReader(TWStreamer& S)
{
    QString read[6];
    S.ReadBegin(AnnotVersion);
    for (QString& s : read) S.ReadString(s);
    S.ReadEnd();
    QString* fields[] = {&Company, &Author, &Date, &Folder, &Project, &Memo};
    for (int i = 0; i < 6; ++i) *fields[i] = read[i];
}

void TKPAnnot::Reset()
{
    Date = QDate::currentDate().toString(Qt::ISODate);
    Project.clear();
    Memo.clear();
}

void TKPAnnot::Assign(const TKPAnnot& aSource)
{
    Company = aSource.Company;
    Author = aSource.Author;
    Date = aSource.Date;
    Folder = aSource.Folder;
    Project = aSource.Project;
    Memo = aSource.Memo;
}

bool TKPAnnot::operator==(const TKPAnnot& o) const
{
    return Company == o.Company && Author == o.Author && Date == o.Date && Folder == o.Folder &&
           Project == o.Project && Memo == o.Memo;
}
