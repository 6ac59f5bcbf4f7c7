#include "KP_Database.h"

#include <QFile>
#include <gtest/gtest.h>

// The program carries the single-file form of the shipped catalogue as a
// resource: the last source the database falls back to.
TEST(BuiltInResource, IsTheShippedSingleFileDatabase)
{
    QFile res(Get_DatabaseResourcePath());
    ASSERT_TRUE(res.open(QIODevice::ReadOnly)) << Get_DatabaseResourcePath().toStdString();
    QFile file(QStringLiteral(SP_SOURCE_DIR "/data/KP_Lsp.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = res.readAll();
    EXPECT_EQ(bytes, file.readAll());

    TKPDataBase db;
    db.ReadFromXML(QString::fromUtf8(bytes));
    EXPECT_GT(db.Get_Speakers().Count(), 0);
    EXPECT_GT(db.Get_LynArrays().Count(), 0);
}
