#pragma once

// A point of a venue plane kept for the acoustic-simulation program: its
// position, direction, value and the identifier it has there. The vertex
// sets keep and stream these points; nothing else evaluates them.

#include "Platform/Object.h"
#include "W_Utils.h"

#include <QString>

class TWStreamer;

class TKPSimPoint : public TObject
{
public:
    TKPSimPoint() = default;
    void Assign(const TKPSimPoint& aSource);
    /// Block of version 1: position, normal, value, identifier.
    void StreamWriter(TWStreamer& S) const;
    void StreamReader(TWStreamer& S);

    T3Vector FPos;
    T3Vector FNormal;
    double FValue = 0;
    QString FOvlisID;
};
