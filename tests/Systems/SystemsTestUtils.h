#pragma once
// What the systems tests share: the shipped catalogue, read once; the
// single-frequency pressure of a system at a point.

#include "KP_Database.h"
#include "KP_System_Base.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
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

/// The pressure of aSys at aP for one frequency, without venue; whether a
/// radiation point contributed goes to aResult.
inline Complex SystemPressureAt(const TKPSystemBase& aSys, double f, const T3Vector& aP, bool aIgnoreMute = true,
                                TLynSPTypes aSPType = sp_SPL, bool* aResult = nullptr)
{
    Complex p{};
    const bool r = aSys.Calc_Pressure(f, aP, aIgnoreMute, nullptr, nullptr, nullptr, 0, aSPType, nullptr, nullptr, p);
    if (aResult) *aResult = r;
    return p;
}

inline double PressureMagnitude(const Complex& p) { return std::hypot(p.x, p.y); }
