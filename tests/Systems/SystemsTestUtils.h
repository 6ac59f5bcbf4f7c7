#pragma once
// What the systems tests share: the shipped catalogue, read once.

#include "KP_Database.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

inline const TKPDataBase& SystemsCatalog()
{
    static const std::unique_ptr<TKPDataBase> db = [] {
        QFile f(QStringLiteral(SP_SOURCE_DIR "/data/KP_Lsp.xml"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        auto d = std::make_unique<TKPDataBase>();
        d->ReadFromXML(QString::fromUtf8(f.readAll()));
        return d;
    }();
    return *db;
}
