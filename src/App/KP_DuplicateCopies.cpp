#include "KP_DuplicateCopies.h"

#include "W_Math0.h"
#include "W_Math2.h"
#include "W_Strings.h"

#include <cmath>

TKPDuplicateInputs DuplicateInputsOfMode(const TKPDuplicateInputs& aFields)
{
    TKPDuplicateInputs r = aFields;
    if (r.Mode != dupm_Offset) {
        r.Offset = {};
        r.Angle = 0;
        r.NumCopies = 1;
    }
    return r;
}

void PlaceSystemCopy(const TKPDuplicateInputs& aInputs, int32_t aCopyIndex, TKPPosRec& aPos)
{
    switch (aInputs.Mode) {
    case dupm_FlipX:
        aPos.P.y = -aPos.P.y;
        aPos.A.b = -aPos.A.b;
        return;
    case dupm_FlipY:
        aPos.P.x = -aPos.P.x;
        aPos.A.b = 180 - aPos.A.b;
        return;
    case dupm_Offset: break;
    }
    const double f = aCopyIndex + 1;
    const double t = aCopyIndex == 0 ? aInputs.Angle : ReduceAngle360(f * aInputs.Angle, 0);
    const T3Vector d = aCopyIndex == 0 ? aInputs.Offset : Scale3Vector(aInputs.Offset, f);
    T3Vector p = Add3Vector(aPos.P, d);
    if (std::fabs(t) > 1e-100) {
        const double c = std::cos(t * WConst::Pi / 180), s = std::sin(t * WConst::Pi / 180);
        p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
    }
    aPos.P = p;
    if (aInputs.RotateSpeakerAngle && t != 0) aPos.A.b = ReduceAngle360(aPos.A.b + t, 0);
}

QString DuplicateCopyName(const QString& aText, int32_t aNumCopies, int32_t aCopyIndex, int32_t aNumAllSystems)
{
    const QString t = aText.trimmed();
    if (aNumCopies <= 1) return t;
    const int32_t n = aCopyIndex + aNumAllSystems + 1;
    QString head;
    int32_t value = 0;
    if (SplitTrailingInt(t, head, value)) {
        // what follows the number stays, as in the names of duplicated systems
        int end = static_cast<int>(t.size());
        while (end > 0 && !t.at(end - 1).isDigit()) --end;
        return head + QString::number(n) + t.mid(end);
    }
    return t + QLatin1Char(' ') + QString::number(n);
}
