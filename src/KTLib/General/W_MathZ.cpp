#include "W_MathZ.h"

void CheckComplexQuotient(const Complex& a, const Complex& b)
{
    if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y))
        RaiseFloatOverflow();
}
