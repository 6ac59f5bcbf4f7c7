#pragma once
// The shipped product catalogue for the tests: the XML of data/KP_Lsp.xml
// read once into a database that every test of a program shares, and
// variants of it with a few edits in a database of their own.

#include "KP_Database.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

/// The shipped catalogue, read once.
inline const TKPDataBase& CatalogDatabase()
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

/// The catalogue's XML text with each (from, to) replacement made once, in
/// order, read into a database of its own: a variant of a shipped product
/// that the shared catalogue must not see.
inline std::unique_ptr<TKPDataBase> CatalogVariant(const std::vector<std::pair<QString, QString>>& aEdits)
{
    QFile f(QStringLiteral(SP_SOURCE_DIR "/data/KP_Lsp.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    for (const auto& [from, to] : aEdits) {
        const qsizetype at = text.indexOf(from);
        EXPECT_GE(at, 0) << from.toStdString();
        if (at >= 0) text.replace(at, from.size(), to);
    }
    auto d = std::make_unique<TKPDataBase>();
    d->ReadFromXML(text);
    return d;
}
