#pragma once

// The orientation of a 3D view as three Euler angles in degrees, turned by
// mouse drags and arrow keys: it hands the view its rotation matrix and a
// text of the angles, and writes and reads itself in the block stream. The
// main program's 3D view and the companion's room view share it. GUI thread
// only.

#include "Platform/Object.h"
#include "W_OpenGL.h"
#include "W_Utils.h"

#include <QPoint>
#include <QString>

class TWStreamer;

/// The axis scheme: a horizontal drag or a left/right key turns y under
/// glr_EulerX and glr_EulerY and z under glr_EulerZ; a vertical drag or an
/// up/down key always turns x. Any other value switches all turning off.
enum TGLRotationTypes : uint32_t { glr_EulerX, glr_EulerY, glr_EulerZ };

class TWMouseRot : public TObject
{
public:
    TWMouseRot(TGLRotationTypes aRotType, const T3Vector& AxisAngles);

    /// Starts a drag at the point snapped to the 10-pixel grid. The
    /// rectangle and the flag are not needed until the first step.
    void MouseDown(QPoint aMousePoint, const TIntRect& aRect, bool aHorizConstrain);
    /// One drag step: the snapped point's distance from the start, scaled so
    /// that the rectangle's whole inclusive width (height) turns by 250
    /// degrees; no vertical turn with aHorizConstrain. The start moves on
    /// only when the view turned. Raises EIntOverflow for a distance beyond
    /// the integer range.
    void MouseMove(QPoint aMousePoint, const TIntRect& aRect, bool aHorizConstrain);
    void MouseUp() { FHasMoved = false; }
    /// One key step of aIncr degrees: left and right turn the horizontal
    /// angle by -aIncr and +aIncr, top and bottom x by -aIncr and +aIncr.
    void KeyDown(double aIncr, TDirTypes aDirType);

    TGLMatrixf4 Get_OpenGLMatrix() const;
    const T3Vector& Get_RotAngles() const { return FEulerAngles; }
    /// All three angles, as they stand (not reduced).
    void Set_RotAngles(const T3Vector& aAxisAngles) { FEulerAngles = aAxisAngles; }
    TGLRotationTypes Get_RotType() const { return FRotType; }
    void Set_RotType(TGLRotationTypes aRotType) { FRotType = aRotType; }
    /// "X=%5.1f°, Y=%5.1f°, Z=%5.1f°".
    QString Get_RotAnglesStr() const;
    bool Get_HasMoved() const { return FHasMoved; }

    /// A block of version 2: 4 reserved bytes, the three angles, 64 reserved
    /// bytes (the reserved bytes are written as zero and ignored on reading).
    /// The axis scheme is not stored.
    void StreamWriter(TWStreamer& S) const;
    void StreamReader(TWStreamer& S);

private:
    bool IsTurning() const { return FRotType <= glr_EulerZ; }
    /// Horizontal increment h and vertical v, in degrees.
    void Turn(double h, double v);

    T3Vector FEulerAngles;
    QPoint FMouseStart;
    bool FHasMoved = false;
    TGLRotationTypes FRotType = glr_EulerZ;
};
