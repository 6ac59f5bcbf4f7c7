#include "W_Stream.h"

#include "Platform/CheckedInt.h"
#include "W_Files.h"
#include "W_Procs.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <algorithm>
#include <exception>

static_assert(sizeof(Complex) == 16 && sizeof(TDualComplex) == 32 && sizeof(TMinMaxRec) == 16);
static_assert(sizeof(TAnglesRec) == 24 && sizeof(T2Vector) == 16 && sizeof(T3Vector) == 24);
static_assert(sizeof(T3Matrix) == 72 && sizeof(TPlaneRec) == 48 && sizeof(TTriRec) == 72 && sizeof(TQuadRec) == 96);
static_assert(sizeof(TDualZahl) == 16 && sizeof(TTriZahl) == 24 && sizeof(TQuadZahl) == 32);
static_assert(sizeof(T2DimRec) == 16 && sizeof(T3DimRec) == 24);

namespace {

constexpr int32_t kTagOffset = 100;

inline int32_t DecodedVersion(int32_t tag)
{
    return tag >= kTagOffset ? tag - kTagOffset : tag;
}

} // namespace

// ---------------------------------------------------------------- TWMemoryReadOnlyStream

TWMemoryReadOnlyStream::TWMemoryReadOnlyStream(const TMemoryStream& aSource)
{
    SetPointer(aSource.Memory(), const_cast<TMemoryStream&>(aSource).Size());
}

// ---------------------------------------------------------------- construction

TWStreamer::TWStreamer(std::unique_ptr<TStream> Stream, bool AllowPartialReading)
    : FStream(std::move(Stream)), FAllowPartialReading(AllowPartialReading)
{
}

TWStreamer::~TWStreamer()
{
    if (auto* save = dynamic_cast<TSaveFileStream*>(FStream.get())) {
        // A save that an error interrupts leaves the old file as it was.
        if (std::uncaught_exceptions() > FUncaughtAtCreation) {
            save->Cancel();
        } else {
            try {
                save->Commit();
            } catch (const std::exception&) {
                // nothing can be reported from here; CloseFile reports it
            }
        }
    }
}

void TWStreamer::CloseFile()
{
    if (auto* save = dynamic_cast<TSaveFileStream*>(FStream.get())) save->Commit();
}

std::unique_ptr<TWStreamer> TWStreamer::Create_OpenFile(const QString& Filename, bool AllowPartialReading)
{
    std::unique_ptr<TWStreamer> s(
        new TWStreamer(std::make_unique<TFileStream>(Filename, fmOpenRead), AllowPartialReading));
    s->FFilename = Filename;
    return s;
}

std::unique_ptr<TWStreamer> TWStreamer::Create_SaveFile(const QString& Filename)
{
    std::unique_ptr<TWStreamer> s(new TWStreamer(std::make_unique<TSaveFileStream>(Filename), false));
    s->FFilename = Filename;
    s->FUncaughtAtCreation = std::uncaught_exceptions();
    return s;
}

std::unique_ptr<TWStreamer> TWStreamer::Create_PatchFile(const QString& Filename)
{
    std::unique_ptr<TWStreamer> s(new TWStreamer(std::make_unique<TFileStream>(Filename, fmOpenReadWrite), false));
    s->FFilename = Filename;
    return s;
}

std::unique_ptr<TWStreamer> TWStreamer::Create_Memory(TStream* Stream, bool AllowPartialReading)
{
    std::unique_ptr<TWStreamer> s(new TWStreamer(std::make_unique<TMemoryStream>(), AllowPartialReading));
    if (Stream) {
        const int64_t n = Stream->Size() - Stream->Position();
        if (n > 0) s->FStream->CopyFrom(*Stream, n);
    }
    return s;
}

std::unique_ptr<TWStreamer> TWStreamer::Create_MemoryReadOnly(TWStreamer& Source)
{
    auto* mem = dynamic_cast<TMemoryStream*>(Source.FStream.get());
    if (!mem) throw EInvalidCast();
    std::unique_ptr<TWStreamer> s(
        new TWStreamer(std::make_unique<TWMemoryReadOnlyStream>(*mem), Source.FAllowPartialReading));
    s->CopyStateFrom(Source);
    return s;
}

std::unique_ptr<TWStreamer> TWStreamer::Create_Counter()
{
    return std::unique_ptr<TWStreamer>(new TWStreamer(std::make_unique<TStream_WriteCounter>(), false));
}

void TWStreamer::CopyStateFrom(const TWStreamer& Source)
{
    FFilename = Source.FFilename;
    FPrgVersionNumberStr = Source.FPrgVersionNumberStr;
    FIsNewerStream = Source.FIsNewerStream;
    FIsErrorPartialRead = Source.FIsErrorPartialRead;
    FAllowPartialReading = Source.FAllowPartialReading;
    FCheckIndex = Source.FCheckIndex;
    FStreamPosTagOffset = Source.FStreamPosTagOffset;
    FVersionCtrl = Source.FVersionCtrl;
    FWarnings = Source.FWarnings;
}

// ---------------------------------------------------------------- state

bool TWStreamer::IsMemoryStream() const
{
    return dynamic_cast<TMemoryStream*>(FStream.get()) != nullptr;
}

bool TWStreamer::IsCounter() const
{
    return dynamic_cast<TStream_WriteCounter*>(FStream.get()) != nullptr;
}

char* TWStreamer::Memory()
{
    auto* mem = dynamic_cast<TMemoryStream*>(FStream.get());
    return mem ? mem->Memory() : nullptr;
}

int64_t TWStreamer::Size()
{
    return FStream->Size();
}

void TWStreamer::Set_Size(int64_t NewSize)
{
    if (IsMemoryStream() || IsCounter()) FStream->SetSize(NewSize);
}

int64_t TWStreamer::Position()
{
    return FStream->Position();
}

void TWStreamer::Set_Position(int64_t Pos)
{
    FStream->Set_Position(Pos);
}

void TWStreamer::Reset()
{
    if (!IsCounter()) FStream->Set_Position(0); // a counting stream has no positions
    FVersionCtrl.clear();
    FIsNewerStream = false;
    FCheckIndex = 0;
    FCtrlType = sct_None;
}

void TWStreamer::Clear()
{
    if (auto* mem = dynamic_cast<TMemoryStream*>(FStream.get())) mem->Clear();
    Reset();
}

void TWStreamer::Setup_SecondStream()
{
    FIsNewerStream = false;
    FStreamPosTagOffset = Position();
}

void TWStreamer::Assign(TWStreamer& Source)
{
    if (&Source == this) return;
    CopyStateFrom(Source);
    FStream->CopyFrom(*Source.FStream, 0);
}

bool TWStreamer::Eof()
{
    return Position() >= Size();
}

void TWStreamer::AddWarning(const QString& S)
{
    if (FWarnings.size() >= 10) return;
    if (!S.isEmpty()) FWarnings << S;
    if (FWarnings.size() >= 10) FWarnings << QStringLiteral("...");
}

int64_t TWStreamer::BytesLeft()
{
    const int64_t pos = Position();
    int64_t left = Size() - pos;
    // After a partial-read error the stored block ends are no longer followed.
    if (!FIsErrorPartialRead) {
        for (const TWVersionCtrlObj& b : FVersionCtrl) {
            int64_t e = 0;
            if (b.CurVersion >= kTagOffset) left = KnownEnd(b, e) ? std::min(left, e - pos) : 0;
        }
    }
    return left > 0 ? left : 0;
}

void TWStreamer::CheckReadCount(int64_t Count, int64_t ElemSize)
{
    if (Count < 0 || ElemSize < 0) RaiseBrokenStream();
    if (Count == 0 || ElemSize == 0) return;
    if (Count > BytesLeft() / ElemSize) RaiseBrokenStream();
}

void TWStreamer::Write(const void* Buffer, int64_t Count)
{
    FStream->WriteBuffer(Buffer, Count);
}

void TWStreamer::Read(void* Buffer, int64_t Count)
{
    // A short read at the end of the stream leaves the rest of the variable
    // as it was; the block end check reports the damage.
    FStream->Read(Buffer, Count);
}

// ---------------------------------------------------------------- blocks

void TWStreamer::WriteBegin(int32_t Version)
{
    // Negative versions would give tags of the older layout.
    if (Version < 0 || Version > 1000) throw EKTSystem(276);
    FCtrlType = sct_Writing;
    FCheckIndex = CheckedAdd(FCheckIndex, 1);
    TWVersionCtrlObj b;
    b.CheckIndex = FCheckIndex;
    b.CurVersion = Version + kTagOffset;
    WriteInt(b.CurVersion);
    b.StreamPosTag = Position();
    FVersionCtrl.push_back(b);
    WriteInt64(0); // end position, patched by WriteEnd
}

void TWStreamer::WriteEnd()
{
    if (FCtrlType != sct_Writing) throw EAssertionFailed(QStringLiteral("W_Stream"), 445);
    if (FVersionCtrl.empty()) throw EKTSystem(279);
    const TWVersionCtrlObj b = FVersionCtrl.back();
    if (b.CheckIndex != FCheckIndex) throw EKTSystem(281);
    --FCheckIndex;
    const int64_t e = Position();
    Set_Position(b.StreamPosTag);
    WriteInt64(e);
    Set_Position(e);
    WriteInt(b.CurVersion);
    FVersionCtrl.pop_back();
}

bool TWStreamer::KnownEnd(const TWVersionCtrlObj& b, int64_t& e) const
{
    return !__builtin_add_overflow(b.StreamPosTag, FStreamPosTagOffset, &e) && e >= 0;
}

void TWStreamer::BlockDamaged()
{
    if (!FAllowPartialReading) RaiseBrokenStream();
    FIsErrorPartialRead = true;
}

int32_t TWStreamer::ReadBegin(int32_t Version)
{
    FCtrlType = sct_Reading;
    // The end of the enclosing block whose end is known, for the check below.
    int64_t outerEnd = Size();
    if (!FIsErrorPartialRead) {
        for (const TWVersionCtrlObj& o : FVersionCtrl) {
            int64_t e = 0;
            if (o.CurVersion >= kTagOffset) outerEnd = KnownEnd(o, e) ? std::min(outerEnd, e) : 0;
        }
    }
    FCheckIndex = CheckedAdd(FCheckIndex, 1);
    TWVersionCtrlObj b;
    b.CheckIndex = FCheckIndex;
    // A stream that ends before the tag reads as an older-layout block of
    // version 0, as a short read leaves the tag at 0.
    Read(&b.CurVersion, 4);
    int32_t stored = b.CurVersion;
    if (b.CurVersion >= kTagOffset) {
        Read(&b.StreamPosTag, 8);
        stored = b.CurVersion - kTagOffset;
    }
    FVersionCtrl.push_back(b);
    if (Version < stored) FIsNewerStream = true;
    CheckStreamVersion(stored);
    if (b.CurVersion >= kTagOffset && !FIsErrorPartialRead) {
        // The closing tag must lie between here and the end of the enclosing
        // block (or of the stream).
        int64_t e = 0;
        if (!KnownEnd(b, e) || e < Position() || e > outerEnd - 4) BlockDamaged();
    }
    return stored;
}

void TWStreamer::ReadEnd()
{
    if (FCtrlType != sct_Reading) throw EAssertionFailed(QStringLiteral("W_Stream"), 485);
    if (FIsErrorPartialRead) return;
    if (FVersionCtrl.empty()) throw EKTSystem(316);
    const TWVersionCtrlObj b = FVersionCtrl.back();
    if (b.CheckIndex != FCheckIndex) throw EKTSystem(318);
    --FCheckIndex;
    if (b.CurVersion >= kTagOffset) {
        int64_t end = 0;
        if (!KnownEnd(b, end)) {
            // possible only when the state was changed since the block was opened
            BlockDamaged();
            FVersionCtrl.pop_back();
            return;
        }
        const int64_t pos = Position();
        if (pos < end) {
            FIsNewerStream = true; // the reader does not know everything the block holds
        } else if (pos > end) {
            BlockDamaged(); // the reader took more than the block holds
        }
        Set_Position(end);
    }
    int32_t closing = 0;
    Read(&closing, 4);
    FVersionCtrl.pop_back();
}

bool TWStreamer::InVersionWindow(int32_t Vmin, int32_t Vmax)
{
    if (FVersionCtrl.empty()) throw EKTSystem(243);
    const int32_t c = DecodedVersion(FVersionCtrl.back().CurVersion);
    return c >= Vmin && (Vmax < 1 || c <= Vmax);
}

// ---------------------------------------------------------------- headers

void TWStreamer::WritePrincipalFileVersion()
{
    WriteString(ResStr(PrincipalFileVersionStr));
}

bool TWStreamer::ReadPrincipalFileVersion(bool DoReset)
{
    if (DoReset) Reset();
    const QString s = ReadStringFromStream(*FStream, 1000, true, BytesLeft());
    return s.compare(QLatin1String(PrincipalFileVersionStr), Qt::CaseInsensitive) == 0;
}

void TWStreamer::WriteFileVersion(const QString& FileVersionStr)
{
    WriteString(FileVersionStr);
}

namespace {
// The longest stored identification that can equal the expected one.
int32_t ExpectedLen(const QString& s)
{
    return CheckedCast<int32_t>(s.toUtf8().size());
}
} // namespace

bool TWStreamer::ReadFileVersion(const QString& FileVersionStr, bool DoReset)
{
    if (DoReset) Reset();
    if (FileVersionStr.isEmpty()) return false;
    const QString s = ReadStringFromStream(*FStream, ExpectedLen(FileVersionStr), true, BytesLeft());
    return s.compare(FileVersionStr, Qt::CaseInsensitive) == 0;
}

void TWStreamer::WritePrgVersion(const QString& PrgVersionStr)
{
    TVersionControlRecord rec;
    FPrgVersionNumberStr = GetFileVersionRec(rec, QString()) ? VersionRecToStr(rec, true)
                                                             : ResStr(UnknownPrgVersionStr);
    WriteString(FPrgVersionNumberStr);
    if (!PrgVersionStr.isEmpty()) WriteString(PrgVersionStr);
}

bool TWStreamer::ReadPrgVersion(const QString& PrgVersionStr, int32_t Vmin, int32_t Vmax)
{
    ReadString(FPrgVersionNumberStr, Vmin, Vmax, 0);
    if (PrgVersionStr.isEmpty()) return true;
    const QString s = ReadStringFromStream(*FStream, ExpectedLen(PrgVersionStr), true, BytesLeft());
    return s.compare(PrgVersionStr, Qt::CaseInsensitive) == 0;
}

bool TWStreamer::ReadPrgVersion(const QString& PrgVersionStr, TFileVersionRec& Version)
{
    ReadString(FPrgVersionNumberStr, 0, 0, 0);
    if (PrgVersionStr.isEmpty()) return true;
    const QString s = ReadStringFromStream(*FStream, ExpectedLen(PrgVersionStr), true, BytesLeft());
    // A stored identification that was not there (or too long to be read)
    // names no program, whatever the expected one is.
    if (s.isEmpty()) return false;
    TFileVersionClass expected, stored;
    if (!ParseFileVersionStr(PrgVersionStr, expected) || !ParseFileVersionStr(s, stored)) return false;
    Version = stored.Version;
    return expected.Company.compare(stored.Company, Qt::CaseInsensitive) == 0 &&
           expected.Project.compare(stored.Project, Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------- values

void TWStreamer::WriteBoolean(bool Value)
{
    const uint8_t b = Value ? 1 : 0;
    WriteRaw(b);
}

void TWStreamer::ReadBoolean(bool& Value, int32_t Vmin, int32_t Vmax)
{
    uint8_t b = Value ? 1 : 0;
    ReadRaw(b, Vmin, Vmax);
    Value = b != 0;
}

void TWStreamer::WriteRectRec(const TRectRec& V)
{
    WriteBegin(1);
    WriteInt(V.X);
    WriteInt(V.Y);
    WriteInt(V.W);
    WriteInt(V.H);
    WriteEnd();
}

void TWStreamer::ReadRectRec(TRectRec& V, int32_t Vmin, int32_t Vmax)
{
    if (!InVersionWindow(Vmin, Vmax)) return;
    ReadBegin(1);
    ReadInt(V.X);
    ReadInt(V.Y);
    ReadInt(V.W);
    ReadInt(V.H);
    ReadEnd();
}

void TWStreamer::WriteRect(const TIntRect& V)
{
    WriteBegin(1);
    WriteInt(V.Left);
    WriteInt(V.Top);
    WriteInt(V.Right);
    WriteInt(V.Bottom);
    WriteEnd();
}

void TWStreamer::ReadRect(TIntRect& V, int32_t Vmin, int32_t Vmax)
{
    if (!InVersionWindow(Vmin, Vmax)) return;
    ReadBegin(1);
    ReadInt(V.Left);
    ReadInt(V.Top);
    ReadInt(V.Right);
    ReadInt(V.Bottom);
    ReadEnd();
}

void TWStreamer::WriteIntegerVector(const TIntegerVector& V) { WriteIntegerVectorToStream(*FStream, V); }
void TWStreamer::WriteZahlVector(const TZahlVector& V) { WriteZahlVectorToStream(*FStream, V); }
void TWStreamer::WriteComplexVector(const TComplexVector& V) { WriteComplexVectorToStream(*FStream, V); }
void TWStreamer::Write3VectorVector(const T3VectorVector& V) { Write3VectorVectorToStream(*FStream, V); }

void TWStreamer::ReadIntegerVector(TIntegerVector& V, int32_t Vmin, int32_t Vmax)
{
    if (InVersionWindow(Vmin, Vmax)) ReadIntegerVectorFromStream(*FStream, V, BytesLeft());
    else V.clear();
}

void TWStreamer::ReadZahlVector(TZahlVector& V, int32_t Vmin, int32_t Vmax)
{
    if (InVersionWindow(Vmin, Vmax)) ReadZahlVectorFromStream(*FStream, V, BytesLeft());
    else V.clear();
}

void TWStreamer::ReadComplexVector(TComplexVector& V, int32_t Vmin, int32_t Vmax)
{
    if (InVersionWindow(Vmin, Vmax)) ReadComplexVectorFromStream(*FStream, V, BytesLeft());
    else V.clear();
}

void TWStreamer::Read3VectorVector(T3VectorVector& V, int32_t Vmin, int32_t Vmax)
{
    if (InVersionWindow(Vmin, Vmax)) Read3VectorVectorFromStream(*FStream, V, BytesLeft());
    else V.clear();
}

void TWStreamer::WriteString(const QString& Value)
{
    WriteStringToStream(*FStream, Value);
}

void TWStreamer::ReadString(QString& Value, int32_t Vmin, int32_t Vmax, int32_t MaxLen)
{
    if (InVersionWindow(Vmin, Vmax)) Value = ReadStringFromStream(*FStream, MaxLen, false, BytesLeft());
    else Value.clear();
}

QString TWStreamer::ReadString(int32_t Vmin, int32_t Vmax, int32_t MaxLen)
{
    QString s;
    ReadString(s, Vmin, Vmax, MaxLen);
    return s;
}

void TWStreamer::WriteShortString(const QString& Value)
{
    WriteShortStringToStream(*FStream, Value);
}

void TWStreamer::ReadShortString(QString& Value, int32_t Vmin, int32_t Vmax, int32_t MaxLen)
{
    if (InVersionWindow(Vmin, Vmax)) Value = ReadShortStringFromStream(*FStream, MaxLen, BytesLeft());
    else Value.clear();
}

void TWStreamer::WriteDummyString()
{
    WriteString(QString());
}

void TWStreamer::ReadDummyString(int32_t Vmin, int32_t Vmax)
{
    if (InVersionWindow(Vmin, Vmax)) SkipStringInStream(*FStream, 0, BytesLeft());
}

void TWStreamer::WriteDummyBytes(int32_t NumBytes)
{
    const uint8_t zero = 0;
    for (int32_t i = 0; i < NumBytes; ++i) WriteRaw(zero);
}

void TWStreamer::ReadDummyBytes(int32_t NumBytes, int32_t Vmin, int32_t Vmax)
{
    if (NumBytes > 0 && InVersionWindow(Vmin, Vmax)) FStream->Seek(NumBytes, soCurrent);
}

void TWStreamer::WriteBytes(const void* Value, int64_t NumBytes)
{
    if (NumBytes > 0) Write(Value, NumBytes);
}

void TWStreamer::ReadBytes(void* Value, int64_t NumBytes, int32_t Vmin, int32_t Vmax)
{
    if (NumBytes > 0 && InVersionWindow(Vmin, Vmax)) Read(Value, NumBytes);
}

void TWStreamer::WriteBlockMem(const void* BlockMem, int64_t NumBytes)
{
    WriteBytes(BlockMem, NumBytes);
}

void TWStreamer::ReadBlockMem(void* BlockMem, int64_t NumBytes, int32_t Vmin, int32_t Vmax)
{
    ReadBytes(BlockMem, NumBytes, Vmin, Vmax);
}

void TWStreamer::WriteStreamer(TWStreamer& S)
{
    if (!S.IsMemoryStream()) throw EKTSystem(438);
    S.Reset();
    WriteBegin(1);
    const int32_t n = CheckedCast<int32_t>(S.Size());
    WriteInt(n);
    if (n > 0) Write(S.Memory(), n);
    WriteEnd();
}

void TWStreamer::ReadStreamer(TWStreamer& S, int32_t Vmin, int32_t Vmax)
{
    if (!S.IsMemoryStream()) throw EKTSystem(438);
    if (!InVersionWindow(Vmin, Vmax)) return;
    ReadBegin(1);
    int32_t n = 0;
    ReadInt(n);
    CheckReadCount(n, 1);
    const int64_t keep = S.Position();
    S.Set_Size(n);
    if (n > 0) FStream->ReadBuffer(S.Memory(), n);
    S.Set_Position(std::min<int64_t>(keep, n));
    ReadEnd();
}
