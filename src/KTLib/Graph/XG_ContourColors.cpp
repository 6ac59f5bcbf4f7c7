#include "XG_ContourColors.h"

#include "W_Stream.h"

#include <cstdlib>

TContourColor::TContourColor(const TContourColor* Source)
{
    if (Source) {
        Assign(Source);
        if (FNumColors == 0) FNumColors = 10;
    }
}

void TContourColor::Assign(const TContourColor* Source)
{
    if (!Source || Source == this) return;
    FChannels = Source->FChannels;
    FMapName = Source->FMapName;
    FNumColors = Source->FNumColors;
}

void TContourColor::Set_NumColors(int32_t Value) { FNumColors = Value < 0 ? -Value : Value; }

void TContourColor::Set_Channel(int aChannel, const TContourColorPoints& aPoints)
{
    FChannels.at(static_cast<size_t>(aChannel)) = aPoints;
}

void TContourColor::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(2);
    S.WriteString(FMapName);
    S.WriteDummyBytes(1);
    for (const TContourColorPoints& c : FChannels) {
        S.WriteInt(static_cast<int32_t>(c.size()));
        for (const Complex& p : c) {
            S.WriteZahl(p.x);
            S.WriteZahl(p.y);
        }
    }
    S.WriteEnd();
}

void TContourColor::StreamReader(TWStreamer& S)
{
    for (TContourColorPoints& c : FChannels) c.clear();
    S.ReadBegin(2);
    FMapName.clear();
    S.ReadString(FMapName, 2);
    S.ReadDummyBytes(1);
    for (TContourColorPoints& c : FChannels) {
        int32_t n = 0;
        S.ReadInt(n);
        S.CheckReadCount(n, 16);
        c.resize(static_cast<size_t>(n));
        for (Complex& p : c) {
            S.ReadZahl(p.x);
            S.ReadZahl(p.y);
        }
    }
    S.ReadEnd();
    Set_NumColors(-10);
}
