/*
 * Streams a Kd array as the shared Kd blocks followed by one empty versioned block of its own,
 * which writer and reader open and close in the same order.
 */
#include "KP_System_KdArray.h"

#include "W_Stream.h"

namespace {

constexpr int32_t KdArrayVersion = 1;

} // namespace

TKPSystemKdArray::TKPSystemKdArray(TKPProtoKdArray* aProtoType) : TKPSystemKdArrayBase(kps_KdArray, aProtoType) {}

void TKPSystemKdArray::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemKdArrayBase::StreamWriter(S, aIncludeContours);
    S.WriteBegin(KdArrayVersion);
    S.WriteEnd();
}

void TKPSystemKdArray::StreamReader(TWStreamer& S)
{
    TKPSystemKdArrayBase::StreamReader(S);
    S.ReadBegin(KdArrayVersion);
    S.ReadEnd();
}
