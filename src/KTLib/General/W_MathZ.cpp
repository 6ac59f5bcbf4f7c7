/*
 * Holds the rare paths of complex division, entered when a result is not finite or a part is very
 * large or very small.
 */
#include "W_MathZ.h"

void CheckComplexQuotient(const Complex& a, const Complex& b)
{
    if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y))
        RaiseFloatOverflow();
}

Complex ComplexDivScaled(const Complex& a, const Complex& b)
{
    using namespace WMathZ_Detail;
    if (b.x == 0 && b.y == 0) RaiseZeroDivide();
    // Non-finite operands pass through; a zero dividend keeps its signs.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return SmithDiv(a, b);
    const double ma = MaxPart(a), mb = MaxPart(b);
    // Zero has no usable exponent for ilogb.
    if (ma == 0) return SmithDiv(a, b);
    // For a = (8, 0) and b = (2, 0) the exponents are 3 and 1; both scale to (1, 0), and 1 times
    // 2^(3 - 1) gives 4.
    const int ea = std::ilogb(ma), eb = std::ilogb(mb);
    const Complex r = SmithDiv({std::scalbn(a.x, -ea), std::scalbn(a.y, -ea)},
                               {std::scalbn(b.x, -eb), std::scalbn(b.y, -eb)});
    const Complex q{std::scalbn(r.x, ea - eb), std::scalbn(r.y, ea - eb)};
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) RaiseFloatOverflow();
    return q;
}
