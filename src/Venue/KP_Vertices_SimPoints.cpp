/*
 * Copies a simulation point and streams it as one versioned block; the writer and the reader must
 * handle the four fields in the same order, because the reader tells them apart by position alone.
 */
#include "KP_Vertices_SimPoints.h"

#include "W_Stream.h"

namespace {
constexpr int32_t SimPointVersion = 1;
}

void TKPSimPoint::Assign(const TKPSimPoint& aSource)
{
    FPos = aSource.FPos;
    FNormal = aSource.FNormal;
    FValue = aSource.FValue;
    FOvlisID = aSource.FOvlisID;
}

void TKPSimPoint::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(SimPointVersion);
    S.Write3Vector(FPos);
    S.Write3Vector(FNormal);
    S.WriteZahl(FValue);
    S.WriteString(FOvlisID);
    S.WriteEnd();
}

void TKPSimPoint::StreamReader(TWStreamer& S)
{
    S.ReadBegin(SimPointVersion);
    S.Read3Vector(FPos);
    S.Read3Vector(FNormal);
    S.ReadZahl(FValue);
    S.ReadString(FOvlisID);
    S.ReadEnd();
}
