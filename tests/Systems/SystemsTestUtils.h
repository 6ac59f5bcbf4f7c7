#pragma once
// What the systems tests share: the shipped catalogue, read once; the
// single-frequency pressure of a system at a point; the all-band sum of a
// system's prepared sources against its own sum.

#include "KP_Database.h"
#include "KP_System_Base.h"
#include "KP_System_PressureBands.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <string>
#include <vector>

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

/// Every source of aBands at aP, at each vector width the processor offers,
/// against aSys's own sum band by band (level factor aFactor, no venue),
/// to a few units in the eleventh digit (aRelTol).
inline void ExpectBandsEqualSystemSums(TKPPressureBands& aBands, const TKPSystemBase& aSys, const T3Vector& aP,
                                       double aFactor, double aRelTol = 1e-11)
{
    const std::vector<double>& frequs = aBands.Get_Frequs();
    for (int32_t width = 2; width <= TKPPressureBands::Get_WidestVectorWidth(); width *= 2) {
        SCOPED_TRACE(width);
        aBands.Set_VectorWidth(width);
        std::vector<double> re(frequs.size(), 0.0), im(frequs.size(), 0.0);
        for (int32_t s = 0; s < aBands.Get_NumSources(); ++s)
            EXPECT_TRUE(aBands.Add_Pressure(s, aP, nullptr, nullptr, re.data(), im.data()));
        for (size_t b = 0; b < frequs.size(); ++b) {
            Complex single{};
            aSys.Calc_Pressure_3D(frequs[b], aP, nullptr, nullptr, nullptr, single, aFactor);
            const double tol = aRelTol * std::max(PressureMagnitude(single), 1e-200) + 1e-300;
            EXPECT_NEAR(re[b], single.x, tol) << frequs[b];
            EXPECT_NEAR(im[b], single.y, tol) << frequs[b];
        }
    }
}

/// ExpectBandsEqualSystemSums at each point, to nine digits.
inline void ExpectBandsMatchSystem(TKPPressureBands& aBands, const TKPSystemBase& aSys, double aLevelFactor,
                                   const std::vector<T3Vector>& aPoints, const std::string& aName)
{
    SCOPED_TRACE(aName);
    for (const T3Vector& p : aPoints) ExpectBandsEqualSystemSums(aBands, aSys, p, aLevelFactor, 1e-9);
}
