/*
 * Turns mouse drags and arrow keys into changes of three Euler angles. MouseDown records a snapped
 * start point, MouseMove converts the distance from it into degrees and moves the start along, and
 * KeyDown passes on a given step; both end in Turn, which picks the axis. The two stream methods
 * must keep the same order and sizes.
 */
#include "W_MouseRot.h"

#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_ProcsCanvas.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <array>

namespace {

/// Whole turns removed toward zero: the sign stays, |result| < 360.
double ReduceTurns(double a) { return ReduceAngle360(a, 0); }

constexpr int32_t MouseRotReservedHead = 4;
constexpr int32_t MouseRotReservedTail = 16 * 4;

} // namespace

TWMouseRot::TWMouseRot(TGLRotationTypes aRotType, const T3Vector& AxisAngles) : FRotType(aRotType)
{
    Set_RotAngles(AxisAngles);
}

void TWMouseRot::MouseDown(QPoint aMousePoint, const TIntRect&, bool)
{
    SnapPointToGrid(aMousePoint);
    FMouseStart = aMousePoint;
    FHasMoved = false;
}

void TWMouseRot::MouseMove(QPoint aMousePoint, const TIntRect& aRect, bool aHorizConstrain)
{
    SnapPointToGrid(aMousePoint);
    const int32_t w = RectWidthIncl(aRect);
    const int32_t h = RectHeightIncl(aRect);
    if (!IsTurning()) return;
    const int32_t dx = CheckedSub<int32_t>(aMousePoint.x(), FMouseStart.x());
    const int32_t dy = CheckedSub<int32_t>(aMousePoint.y(), FMouseStart.y());
    // Set anew by each step: a move that stays on the same grid point turns it back to false.
    FHasMoved = dx != 0 || dy != 0;
    if (!FHasMoved) return;
    // an empty rectangle gives an infinite step: turn by nothing instead
    const double hx = w != 0 ? double(dx) / w * 250.0 : 0.0;
    // With an inclusive height of 100, a drag of 20 pixels gives 20 / 100 * 250 = 50 degrees.
    const double vy = (aHorizConstrain || h == 0) ? 0.0 : double(dy) / h * 250.0;
    Turn(hx, vy);
    // The next distance counts from here; with the old start, the part already turned would be
    // added again.
    FMouseStart = aMousePoint;
}

void TWMouseRot::KeyDown(double aIncr, TDirTypes aDirType)
{
    if (!IsTurning()) return;
    switch (aDirType) {
    case dtLeft: Turn(-aIncr, 0); break;
    case dtRight: Turn(aIncr, 0); break;
    case dtTop: Turn(0, -aIncr); break;
    case dtBottom: Turn(0, aIncr); break;
    }
}

void TWMouseRot::Turn(double h, double v)
{
    switch (FRotType) {
    case glr_EulerX:
    case glr_EulerY: FEulerAngles.y = ReduceTurns(FEulerAngles.y + h); break;
    case glr_EulerZ: FEulerAngles.z = ReduceTurns(FEulerAngles.z + h); break;
    default: return;
    }
    // Reducing after each step keeps the sum within one turn: 350 + 20 is stored as 10, and -350 -
    // 20 as -10.
    FEulerAngles.x = ReduceTurns(FEulerAngles.x + v);
}

TGLMatrixf4 TWMouseRot::Get_OpenGLMatrix() const { return EulerToGLMatrix(FEulerAngles); }

QString TWMouseRot::Get_RotAnglesStr() const
{
    return Format(ResStr("X=%5.1f°, Y=%5.1f°, Z=%5.1f°"), {FEulerAngles.x, FEulerAngles.y, FEulerAngles.z});
}

void TWMouseRot::StreamWriter(TWStreamer& S) const
{
    const std::array<char, MouseRotReservedTail> zeros{};
    S.WriteBegin(2);
    S.WriteBytes(zeros.data(), MouseRotReservedHead);
    S.Write3Vector(FEulerAngles);
    S.WriteBytes(zeros.data(), MouseRotReservedTail);
    S.WriteEnd();
}

void TWMouseRot::StreamReader(TWStreamer& S)
{
    std::array<char, MouseRotReservedTail> skip{};
    S.ReadBegin(2);
    S.ReadBytes(skip.data(), MouseRotReservedHead);
    S.Read3Vector(FEulerAngles);
    S.ReadBytes(skip.data(), MouseRotReservedTail);
    S.ReadEnd();
}
