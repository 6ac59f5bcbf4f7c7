#pragma once
// What the mechanics tests share: the shipped catalogue, the texts and codes
// of a result list, and a private settings folder for the debug trace.

#include "KP_Database.h"
#include "KP_Utils.h"
#include "Platform/ChoiceItems.h"

#include "CatalogDatabase.h"
#include "ChoiceTestUtils.h"
#include "GlobalGuard.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

/// The code of the first line that begins with the text; -999 when there is none.
inline int32_t CodeOf(const TChoiceItems& aList, const QString& aStart)
{
    for (int32_t i = 0; i < aList.Count(); ++i)
        if (aList.Text(i).startsWith(aStart)) return aList.Object(i);
    return -999;
}

/// A configuration folder of its own for a test, with the debug switch set
/// as asked; everything is put back afterwards.
class TMechDebugEnv
{
public:
    explicit TMechDebugEnv(bool aDebug) : FDebug(OutputMechDebug, aDebug) { EXPECT_TRUE(FDir.isValid()); }
    QString Root() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
    TEnvGuard FConfig{"XDG_CONFIG_HOME", FDir.path().toUtf8()};
    TGlobalGuard<bool> FDebug;
};
