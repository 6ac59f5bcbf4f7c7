// Fuzz target of the reading of numbers and values with units, as numeric
// edits, import files and the database hand them over: the first byte
// chooses the quantity and whether units are read strictly. What is read as
// a value, written in the numeric edit's compact form, reads back to it.

#include "FuzzUtils.h"
#include "W_Strings.h"

#include <cmath>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const TUnitTypes u = static_cast<TUnitTypes>((data[0] & 0x7F) % UnitTypeCount);
    const bool strict = (data[0] & 0x80) != 0;
    const QString s = QString::fromUtf8(fuzz::Bytes(data + 1, size - 1));

    double v = 0;
    if (StrToUnitValue(s, u, strict, v) == if_Value && std::isfinite(v) && std::fabs(v) >= 1e-12 &&
        std::fabs(v) <= 1e12) {
        const QString text = ValueToUnitStr(v, 9, u, true, false, true);
        double back = 0;
        if (StrToUnitValue(text, u, false, back) != if_Value || std::fabs(back - v) > 1e-7 * std::fabs(v)) {
            std::fprintf(stderr, "unit value: %s read as %.17g, written as %s, read back as %.17g\n",
                         qPrintable(s), v, qPrintable(text), back);
            std::abort();
        }
    }
    fuzz::Read([&] { ReadUnitValue(s, u, strict); });
    UnitTextFactor(s, u, strict);
    TryStrToZahl(s, v);
    StrToZahl(s, true);
    fuzz::Read([&] { StrTo3Vector(s, QStringLiteral(",")); });
    fuzz::Read([&] {
        double arr[8];
        StrToZahlArray(s, 8, arr, QStringLiteral(";"));
    });
    return 0;
}
