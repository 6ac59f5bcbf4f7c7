// Fuzz target of the block-stream reader.
//
// Input layout: one flag byte, one script length byte, the script (one byte
// per read operation), then the stream bytes the operations read. Whatever the
// bytes, the reader must end with a value or with one of the library's own
// errors: never a crash, a hang, a leak or an allocation beyond the input.

#include "W_Files.h"
#include "W_Stream.h"
#include "W_Stream_Utils.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

const QString kPrg = QStringLiteral("Orva Lynsoft 000 2.000");

struct TWindow
{
    int32_t Vmin, Vmax;
};
constexpr TWindow kWindows[8] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {3, 5}, {-1, 0}, {0, 2}, {1000, 0}};

void Walk(TWStreamer& S, const uint8_t* script, size_t n, int nesting);

void Op(TWStreamer& S, uint8_t code, const uint8_t* rest, size_t n, int nesting)
{
    const TWindow w = kWindows[code >> 5];
    switch (code & 0x1F) {
    case 0: S.ReadBegin(1 + (code >> 5)); break;
    case 1:
        if (S.Get_Depth() > 0 && S.Get_CtrlType() == sct_Reading) S.ReadEnd();
        break;
    case 2: { int32_t v = 0; S.ReadInt(v, w.Vmin, w.Vmax); break; }
    case 3: { int64_t v = 0; S.ReadInt64(v, w.Vmin, w.Vmax); break; }
    case 4: { bool v = false; S.ReadBoolean(v, w.Vmin, w.Vmax); break; }
    case 5: { double v = 0; S.ReadZahl(v, w.Vmin, w.Vmax); break; }
    case 6: { QString v; S.ReadString(v, w.Vmin, w.Vmax, 0); break; }
    case 7: { QString v; S.ReadShortString(v, w.Vmin, w.Vmax, 0); break; }
    case 8: S.ReadDummyString(w.Vmin, w.Vmax); break;
    case 9: { TZahlVector v; S.ReadZahlVector(v, w.Vmin, w.Vmax); break; }
    case 10: { TIntegerVector v; S.ReadIntegerVector(v, w.Vmin, w.Vmax); break; }
    case 11: { TComplexVector v; S.ReadComplexVector(v, w.Vmin, w.Vmax); break; }
    case 12: { T3VectorVector v; S.Read3VectorVector(v, w.Vmin, w.Vmax); break; }
    case 13: { TRectRec v; S.ReadRectRec(v, w.Vmin, w.Vmax); break; }
    case 14: { TIntRect v; S.ReadRect(v, w.Vmin, w.Vmax); break; }
    case 15: {
        auto inner = TWStreamer::Create_Memory(nullptr, S.Get_AllowPartialReading());
        S.ReadStreamer(*inner, w.Vmin, w.Vmax);
        if (nesting < 2) {
            inner->Reset();
            Walk(*inner, rest, n, nesting + 1);
        }
        break;
    }
    case 16: { TFontStyleSet v; ReadFontStyleSet(S, v); break; }
    case 17: { TComplexMatrix v; ReadComplexMatrix(S, v); break; }
    case 18: { TIntegerVector v; ReadIntVectorBlock(S, v); break; }
    case 19: { TTriIndexVector v; ReadTriIndexVector(S, v); break; }
    case 20: S.ReadDummyBytes(code >> 5, w.Vmin, w.Vmax); break;
    case 21: { TQuadRec v; S.ReadQuad(v, w.Vmin, w.Vmax); break; }
    case 22: S.ReadPrincipalFileVersion(false); break;
    case 23: { TFileVersionRec v; S.ReadPrgVersion(kPrg, v); break; }
    case 24: S.ReadPrgVersion(kPrg, w.Vmin, w.Vmax); break;
    case 25: S.ReadFileVersion(QStringLiteral("KTTeam Graph 000 1.000"), false); break;
    case 26: S.Setup_SecondStream(); break;
    case 27: { QString v; S.ReadString(v, w.Vmin, w.Vmax, -1); break; }
    case 28: { uint32_t v = 0; S.ReadType(v, w.Vmin, w.Vmax); break; }
    case 29: { char buf[8]; S.ReadBytes(buf, 1 + (code >> 5), w.Vmin, w.Vmax); break; }
    case 30: { TDualComplex v; S.ReadDualComplex(v, w.Vmin, w.Vmax); break; }
    default: S.AddWarning(QStringLiteral("w")); break;
    }
}

void Walk(TWStreamer& S, const uint8_t* script, size_t n, int nesting)
{
    try {
        for (size_t i = 0; i < n; ++i) Op(S, script[i], script + i + 1, n - i - 1, nesting);
        // close what the script left open, as a reader's outer levels would
        for (int k = 0; k < 64 && S.Get_Depth() > 0 && !S.Get_IsErrorPartialRead(); ++k) S.ReadEnd();
    } catch (const Exception&) {
        // the library's own errors (broken stream, system errors) end the read
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const uint8_t flags = data[0];
    const size_t scriptLen = std::min<size_t>(data[1] & 0x3F, size - 2);
    const uint8_t* script = data + 2;
    const QByteArray bytes(reinterpret_cast<const char*>(script + scriptLen),
                           static_cast<qsizetype>(size - 2 - scriptLen));

    TMemoryStream m;
    m.LoadFromBytes(bytes);
    auto S = TWStreamer::Create_Memory(&m, (flags & 1) != 0);
    S->Reset();
    try {
        switch ((flags >> 1) & 3) {
        case 0: // a project file: header, first block and program identification
            if (S->ReadPrincipalFileVersion(true)) {
                S->ReadBegin(1);
                TFileVersionRec v;
                S->ReadPrgVersion(kPrg, v);
            }
            break;
        case 1: // a bare stream, e.g. a clipboard image
            break;
        case 2: { // a read-only view of the same bytes
            auto view = TWStreamer::Create_MemoryReadOnly(*S);
            view->Reset();
            Walk(*view, script, scriptLen, 0);
            break;
        }
        default: { // the identification parser on the raw bytes
            TFileVersionClass fv;
            ParseFileVersionStr(QString::fromUtf8(bytes.left(128)), fv);
            break;
        }
        }
    } catch (const Exception&) {
    }
    Walk(*S, script, scriptLen, 0);
    return 0;
}
