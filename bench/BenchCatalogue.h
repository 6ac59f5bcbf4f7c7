#pragma once
// The shipped product catalogue of data/ for the benchmarks, loaded once.

#include "KP_Database.h"
#include "Platform/FileSystem.h"

#include <cstdio>
#include <cstdlib>

inline TKPDataBase& Catalogue()
{
    static TKPDataBase* db = [] {
        SetProgramFilePathOverride(QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"));
        auto* d = new TKPDataBase;
        if (!d->Load_Database()) {
            std::fprintf(stderr, "the catalogue in data/ does not load\n");
            std::abort();
        }
        SetProgramFilePathOverride(QString());
        return d;
    }();
    return *db;
}
