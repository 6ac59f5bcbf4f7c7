#include "XG_Style_Contours.h"

#include "W_Stream.h"

TStyleContours::TStyleContours() : FColorSelected(std::make_unique<TContourColor>()) {}

void TStyleContours::Init()
{
    FContourType = con_ColorsOnly;
    for (TContourOutlineHSLRec& o : FOutlineHSLs) o = MakeContourOutlineHSL(1, coup_Opaque, 0, 0, 0);
    FColors_Extra.clear();
    FColors_Extra_Name = ContourColorsFileName;
}

void TStyleContours::Assign(const TStyleContours& Source)
{
    if (&Source == this) return;
    FContourType = Source.FContourType;
    FContourOutlineBW = Source.FContourOutlineBW;
    FShowLevelNumbers = Source.FShowLevelNumbers;
    FOutlineHSLs = Source.FOutlineHSLs;
    FColors_Extra.clear();
    for (const auto& c : Source.FColors_Extra) FColors_Extra.push_back(std::make_unique<TContourColor>(c.get()));
    FColors_Extra_Name = Source.FColors_Extra_Name;
    FColorSelected->Assign(Source.FColorSelected.get());
}

void TStyleContours::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(2);
    S.WriteType(FContourType);
    S.WriteBoolean(FShowLevelNumbers);
    S.WriteBoolean(FContourOutlineBW);
    S.WriteDummyBytes(8);
    S.WriteDummyBytes(4);
    WriteContourOutlineHSLs(S, FOutlineHSLs);
    S.WriteString(FColors_Extra_Name);
    S.WriteInt(static_cast<int32_t>(FColors_Extra.size()));
    for (const auto& c : FColors_Extra) c->StreamWriter(S);
    FColorSelected->StreamWriter(S);
    S.WriteEnd();
}

void TStyleContours::StreamReader(TWStreamer& S)
{
    const int32_t v = S.ReadBegin(2);
    uint32_t t = FContourType;
    S.ReadCardinal(t);
    if (t <= con_None) FContourType = static_cast<TContourTypes>(t);
    S.ReadBoolean(FShowLevelNumbers);
    bool bw = FContourOutlineBW;
    S.ReadBoolean(bw);
    if (v >= 2) FContourOutlineBW = bw;
    S.ReadDummyBytes(8);
    S.ReadDummyBytes(4);
    ReadContourOutlineHSLs(S, FOutlineHSLs);
    S.ReadString(FColors_Extra_Name);
    FColors_Extra.clear();
    int32_t n = 0;
    S.ReadInt(n);
    // every map block takes at least its tags, end position and counts
    S.CheckReadCount(n, 29);
    for (int32_t i = 0; i < n; ++i) {
        auto c = std::make_unique<TContourColor>();
        c->StreamReader(S);
        FColors_Extra.push_back(std::move(c));
    }
    FColorSelected->StreamReader(S);
    S.ReadEnd();
}
