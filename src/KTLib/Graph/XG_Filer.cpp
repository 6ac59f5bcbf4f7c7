#include "XG_Filer.h"

#include "W_Files.h"
#include "W_Stream.h"
#include "XG_ResStr.h"

#include <cstdlib>
#include <memory>

namespace {
struct TFreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
} // namespace

void WriteCurvePointsRec(TWStreamer& S, const TCurvePointsRec& P)
{
    S.WriteBegin(2);
    S.WriteInt(P.N);
    S.WriteBoolean(P.IsShared);
    S.WriteBoolean(P.IsVector);
    S.WriteBoolean(P.IsContPhase);
    if (P.N > 0 && !P.IsShared && P.R != nullptr)
        S.WriteBytes(P.R, static_cast<int64_t>(P.N) * (P.IsVector ? 16 : 8));
    S.WriteEnd();
}

void ReadCurvePointsRec(TWStreamer& S, TCurvePointsRec& P)
{
    S.ReadBegin(2);
    int32_t n = 0;
    bool shared = false, vec = false, cont = false;
    S.ReadInt(n);
    S.ReadBoolean(shared);
    S.ReadBoolean(vec);
    S.ReadBoolean(cont, 2);
    if (n < 0) RaiseBrokenStream();
    std::unique_ptr<void, TFreeDeleter> mem;
    if (n > 0 && !shared) {
        const int64_t elem = vec ? 16 : 8;
        S.CheckReadCount(n, elem);
        mem.reset(std::malloc(static_cast<size_t>(n) * static_cast<size_t>(elem)));
        if (!mem) throw Exception(QString::fromUtf8(XGStr::SOutOfMemory));
        S.ReadBytes(mem.get(), static_cast<int64_t>(n) * elem);
    }
    S.ReadEnd();
    FreeCurvePointsRec(P);
    P.N = n;
    P.IsShared = shared;
    P.IsVector = vec;
    P.IsContPhase = cont;
    P.R = static_cast<double*>(mem.release());
}

void FreeCurvePointsRec(TCurvePointsRec& P)
{
    if (!P.IsShared) std::free(P.R);
    P = TCurvePointsRec{};
}

void WriteCurvePaintStyleRec(TWStreamer& S, const TCurvePaintStyleRec& P)
{
    S.WriteBegin(1);
    S.WriteDummyBytes(4);
    S.WriteInt(P.ColorIndex);
    S.WriteBoolean(P.ForceSolid);
    S.WriteType(P.Symbol);
    S.WriteBoolean(P.Hide);
    S.WriteEnd();
}

void ReadCurvePaintStyleRec(TWStreamer& S, TCurvePaintStyleRec& P)
{
    S.ReadBegin(1);
    S.ReadDummyBytes(4);
    S.ReadInt(P.ColorIndex);
    S.ReadBoolean(P.ForceSolid);
    TCurveSymbolTypes sym = P.Symbol;
    S.ReadType(sym);
    // a symbol this program does not know is drawn as none
    P.Symbol = static_cast<uint32_t>(sym) < static_cast<uint32_t>(CurveSymbolTypeCount) ? sym : cst_none;
    S.ReadBoolean(P.Hide);
    S.ReadEnd();
}
