#pragma once

// The annotations of a project: company, author, date, folder, project and
// memo, written into the project section as one block.

#include "Platform/Object.h"

#include <QString>

class TWStreamer;

class TKPAnnot : public TObject
{
public:
    QString Company, Author, Date, Folder, Project, Memo;

    /// Block version 1: the six texts in the order above.
    void StreamWriter(TWStreamer& S) const;
    /// The six texts in the writer's order, whatever the block's version.
    void StreamReader(TWStreamer& S);
    /// For a new project: today's date, project and memo emptied.
    void Reset();
    void Assign(const TKPAnnot& aSource);
    bool operator==(const TKPAnnot& aOther) const;
};
