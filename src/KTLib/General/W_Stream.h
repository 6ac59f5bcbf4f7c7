#pragma once

// The versioned block stream: the one persistence mechanism of the programs.
//
// Every object is written as a block that carries the writer's version of the
// object and the position of the block's end:
//
//   offset 0   Integer  version + 100 (opening tag)
//   offset 4   Int64    stream position of the closing tag
//   offset 12  ...      the fields, nested blocks included
//   end        Integer  version + 100 (closing tag)
//
// Opening tags below 100 are blocks of an older layout without end position
// (the tag is the version). Every read names the block versions in which its
// field exists, so old files stay readable; a reader that finds more in a
// block than it knows skips to the block's end and reports a newer stream.
//
// Lengths and counts stored in a stream are checked against the bytes left in
// the current block (and the stream) before anything is allocated; a stream
// that fails a check raises the broken-stream error
// "File reading error due to a broken data-stream.\r\nPlease contact us.".

#include "Platform/Object.h"
#include "Platform/Stream.h"
#include "W_Utils.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

struct TFileVersionRec;

/// The string every file of the system begins with.
inline constexpr const char* PrincipalFileVersionStr = "KTTeam File 000 1.000";
/// Program version number written when the program has no version of its own.
inline constexpr const char* UnknownPrgVersionStr = "Unknown";

enum TWStreamerCtrlTypes : uint32_t { sct_None, sct_Reading, sct_Writing };

/// One entry of the block stack.
struct TWVersionCtrlObj
{
    int32_t CheckIndex = 0;   ///< nesting depth at which the block was opened
    int32_t CurVersion = 0;   ///< tag as written or read (version + 100, or an older layout's version)
    int64_t StreamPosTag = 0; ///< writing: position of the end placeholder; reading: the stored end
};

/// A read-only view of the memory of a memory stream, without copying. The
/// source must stay alive and unchanged while the view is used.
class TWMemoryReadOnlyStream : public TCustomMemoryStream
{
public:
    explicit TWMemoryReadOnlyStream(const TMemoryStream& aSource);
};

class TWStreamer : public TObject
{
public:
    // ------------------------------------------------------------ construction
    /// The existing file, read only. Raises EFOpenError when it cannot be opened.
    static std::unique_ptr<TWStreamer> Create_OpenFile(const QString& Filename, bool AllowPartialReading);
    /// A new file. The data go to a temporary file beside it that replaces the
    /// file when the streamer is closed; a streamer destroyed while an error
    /// unwinds leaves the old file untouched. Raises EFOpenError; a write that
    /// fails (a full disk) raises EWriteError with the system's reason, at the
    /// latest when the file is closed (TSaveFileStream).
    static std::unique_ptr<TWStreamer> Create_SaveFile(const QString& Filename);
    /// The existing file, read and written in place. Raises EFOpenError.
    static std::unique_ptr<TWStreamer> Create_PatchFile(const QString& Filename);
    /// A memory stream; with `Stream` its bytes from its position to its end
    /// are copied in, and the streamer stands at the end.
    static std::unique_ptr<TWStreamer> Create_Memory(TStream* Stream = nullptr, bool AllowPartialReading = false);
    /// A read-only view of the memory of the memory-based streamer `Source`
    /// (anything else raises EInvalidCast), with a copy of its state.
    static std::unique_ptr<TWStreamer> Create_MemoryReadOnly(TWStreamer& Source);
    /// Counts the bytes written and stores none; blocks cannot be written.
    static std::unique_ptr<TWStreamer> Create_Counter();

    ~TWStreamer() override;

    /// Finishes a file written by Create_SaveFile: the temporary file
    /// replaces the target. Raises EWriteError when that fails. Called by the
    /// destructor when not called before (which then cannot report a failure).
    void CloseFile();

    // ------------------------------------------------------------ state
    const QString& Get_Filename() const { return FFilename; }
    TStream& Get_Stream() { return *FStream; }
    bool Get_IsNewerStream() const { return FIsNewerStream; }
    bool Get_IsErrorPartialRead() const { return FIsErrorPartialRead; }
    void Set_IsErrorPartialRead(bool Value) { FIsErrorPartialRead = Value; }
    bool Get_AllowPartialReading() const { return FAllowPartialReading; }
    const QString& Get_PrgVersionNumberStr() const { return FPrgVersionNumberStr; }
    const QStringList& Get_Warnings() const { return FWarnings; }
    TWStreamerCtrlTypes Get_CtrlType() const { return FCtrlType; }
    int32_t Get_Depth() const { return FCheckIndex; }

    /// The memory of a memory-based streamer, else nullptr.
    char* Memory();
    /// The count of a counting streamer, else the size of the stream.
    int64_t Size();
    /// Sets the size of a memory stream or the count of a counting streamer;
    /// ignored for other streams.
    void Set_Size(int64_t NewSize);
    int64_t Position();
    void Set_Position(int64_t Pos);

    /// Position 0, no open block, not newer, no direction (the offset of
    /// Setup_SecondStream and the partial-read state are kept).
    void Reset();
    /// Empties a memory stream, then Reset.
    void Clear();
    /// The rest of the stream is a second, separately written stream whose
    /// stored end positions count from the current position.
    void Setup_SecondStream();
    /// Copies the state of `Source` and appends the whole of its data.
    void Assign(TWStreamer& Source);
    bool Eof(); ///< position at or beyond the end (EOF is a C macro)
    bool IsMemoryStream() const;
    bool IsCounter() const;

    /// Keeps at most ten warnings, followed by "..." once the tenth arrived.
    void AddWarning(const QString& S);
    bool HasWarnings() const { return !FWarnings.isEmpty(); }

    /// Bytes a field of the current block may still take: up to the end of the
    /// innermost block whose end is known, and never beyond the stream.
    int64_t BytesLeft();
    /// Raises the broken-stream error unless `Count` elements of `ElemSize`
    /// bytes fit into BytesLeft (a negative count never fits). Readers call it
    /// before they allocate for a count read from the stream.
    void CheckReadCount(int64_t Count, int64_t ElemSize);

    // ------------------------------------------------------------ blocks
    void WriteBegin(int32_t Version);
    void WriteEnd();
    /// Opens a block; `Version` is the newest version the reader knows.
    /// Returns the stored version.
    int32_t ReadBegin(int32_t Version);
    void ReadEnd();
    /// True when the innermost block holds the field of versions Vmin ... Vmax
    /// (Vmax <= 0: no upper bound). Raises EKTSystem 243 without an open block.
    bool InVersionWindow(int32_t Vmin, int32_t Vmax);

    // ------------------------------------------------------------ headers
    void WritePrincipalFileVersion();
    bool ReadPrincipalFileVersion(bool DoReset);
    void WriteFileVersion(const QString& FileVersionStr);
    bool ReadFileVersion(const QString& FileVersionStr, bool DoReset);
    void WritePrgVersion(const QString& PrgVersionStr);
    bool ReadPrgVersion(const QString& PrgVersionStr, int32_t Vmin, int32_t Vmax);
    /// Compares company and project ignoring case; the stored numbers go to `Version`.
    bool ReadPrgVersion(const QString& PrgVersionStr, TFileVersionRec& Version);

    // ------------------------------------------------------------ values
    void WriteInt(int32_t Value) { WriteRaw(Value); }
    void ReadInt(int32_t& Value, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRaw(Value, Vmin, Vmax); }
    void WriteCardinal(uint32_t Value) { WriteRaw(Value); }
    void ReadCardinal(uint32_t& Value, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRaw(Value, Vmin, Vmax); }
    void WriteInt64(int64_t Value) { WriteRaw(Value); }
    void ReadInt64(int64_t& Value, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRaw(Value, Vmin, Vmax); }
    void WriteUInt64(uint64_t Value) { WriteRaw(Value); }
    void ReadUInt64(uint64_t& Value, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRaw(Value, Vmin, Vmax); }
    void WriteID(int64_t Value) { WriteRaw(Value); }
    void ReadID(int64_t& Value, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRaw(Value, Vmin, Vmax); }
    void WriteColor(uint32_t Value) { WriteRaw(Value); }
    void ReadColor(uint32_t& Value, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRaw(Value, Vmin, Vmax); }
    void WriteBoolean(bool Value);
    /// Any stored byte other than 0 reads as true.
    void ReadBoolean(bool& Value, int32_t Vmin = 0, int32_t Vmax = 0);
    void WriteChar(char Value) { WriteRaw(Value); }
    void ReadChar(char& Value, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRaw(Value, Vmin, Vmax); }
    void WriteZahl(double Value) { WriteRaw(Value); }
    void ReadZahl(double& Value, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRaw(Value, Vmin, Vmax); }
    /// A date-time: days since 30 December 1899, the fraction the time of day.
    void WriteDateTime(double Value) { WriteRaw(Value); }
    void ReadDateTime(double& Value, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRaw(Value, Vmin, Vmax); }
    void WriteSingle(float Value) { WriteRaw(Value); }
    void ReadSingle(float& Value, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRaw(Value, Vmin, Vmax); }

    /// Any enumeration or other 4-byte value, as its ordinal.
    template <typename E>
    void WriteType(E Value)
    {
        static_assert(sizeof(E) == 4 && std::is_trivially_copyable_v<E>);
        WriteRaw(Value);
    }
    template <typename E>
    void ReadType(E& Value, int32_t Vmin = 0, int32_t Vmax = 0)
    {
        static_assert(sizeof(E) == 4 && std::is_trivially_copyable_v<E>);
        ReadRaw(Value, Vmin, Vmax);
    }
    /// An enumeration of aCount values: a stored ordinal outside 0 .. aCount - 1
    /// (of a newer program, or damage) keeps Value.
    template <typename E>
    void ReadEnum(E& Value, uint32_t aCount, int32_t Vmin = 0)
    {
        uint32_t v = static_cast<uint32_t>(Value);
        ReadCardinal(v, Vmin);
        if (v < aCount) Value = static_cast<E>(v);
    }

    // records of doubles, field by field
    void WriteComplex(const Complex& V) { WriteRec(V); }
    void ReadComplex(Complex& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }
    void WriteDualZahl(const TDualZahl& V) { WriteRec(V); }
    void ReadDualZahl(TDualZahl& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }
    void WriteDualComplex(const TDualComplex& V) { WriteRec(V); }
    void ReadDualComplex(TDualComplex& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }
    void WriteRange(const TMinMaxRec& V) { WriteRec(V); }
    void ReadRange(TMinMaxRec& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }
    void WriteAnglesRec(const TAnglesRec& V) { WriteRec(V); }
    void ReadAnglesRec(TAnglesRec& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }
    void WriteTriZahl(const TTriZahl& V) { WriteRec(V); }
    void ReadTriZahl(TTriZahl& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }
    void WriteQuadZahl(const TQuadZahl& V) { WriteRec(V); }
    void ReadQuadZahl(TQuadZahl& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }
    void Write2Vector(const T2Vector& V) { WriteRec(V); }
    void Read2Vector(T2Vector& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }
    void Write3Vector(const T3Vector& V) { WriteRec(V); }
    void Read3Vector(T3Vector& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }
    void Write2DimRec(const T2DimRec& V) { WriteRec(V); }
    void Read2DimRec(T2DimRec& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }
    void Write3DimRec(const T3DimRec& V) { WriteRec(V); }
    void Read3DimRec(T3DimRec& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }
    void Write3Matrix(const T3Matrix& V) { WriteRec(V); }
    void Read3Matrix(T3Matrix& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }
    void WritePlaneRec(const TPlaneRec& V) { WriteRec(V); }
    void ReadPlaneRec(TPlaneRec& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }
    void WriteTri(const TTriRec& V) { WriteRec(V); }
    void ReadTri(TTriRec& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }
    void WriteQuad(const TQuadRec& V) { WriteRec(V); }
    void ReadQuad(TQuadRec& V, int32_t Vmin = 0, int32_t Vmax = 0) { ReadRec(V, Vmin, Vmax); }

    /// Integer rectangles: a nested block of version 1 with four Integers.
    void WriteRectRec(const TRectRec& V);
    void ReadRectRec(TRectRec& V, int32_t Vmin = 0, int32_t Vmax = 0);
    /// Left, top, right, bottom.
    void WriteRect(const TIntRect& V);
    void ReadRect(TIntRect& V, int32_t Vmin = 0, int32_t Vmax = 0);

    // dynamic arrays: count, element size, elements; outside the window they are emptied
    void WriteIntegerVector(const TIntegerVector& V);
    void ReadIntegerVector(TIntegerVector& V, int32_t Vmin = 0, int32_t Vmax = 0);
    void WriteZahlVector(const TZahlVector& V);
    void ReadZahlVector(TZahlVector& V, int32_t Vmin = 0, int32_t Vmax = 0);
    void WriteComplexVector(const TComplexVector& V);
    void ReadComplexVector(TComplexVector& V, int32_t Vmin = 0, int32_t Vmax = 0);
    void Write3VectorVector(const T3VectorVector& V);
    void Read3VectorVector(T3VectorVector& V, int32_t Vmin = 0, int32_t Vmax = 0);

    // strings (UTF-8); outside the window they are emptied
    void WriteString(const QString& Value);
    /// `MaxLen`: the largest stored byte count accepted (1,000,000 when 0, any when negative).
    void ReadString(QString& Value, int32_t Vmin = 0, int32_t Vmax = 0, int32_t MaxLen = 0);
    QString ReadString(int32_t Vmin = 0, int32_t Vmax = 0, int32_t MaxLen = 0);
    void WriteShortString(const QString& Value);
    /// Keeps at most `MaxLen` characters (255 when 0).
    void ReadShortString(QString& Value, int32_t Vmin = 0, int32_t Vmax = 0, int32_t MaxLen = 0);
    /// An empty string in place of a retired string field.
    void WriteDummyString();
    /// Skips a stored string.
    void ReadDummyString(int32_t Vmin = 0, int32_t Vmax = 0);

    // raw bytes
    /// `NumBytes` zero bytes in place of retired fields.
    void WriteDummyBytes(int32_t NumBytes);
    void ReadDummyBytes(int32_t NumBytes, int32_t Vmin = 0, int32_t Vmax = 0);
    void WriteBytes(const void* Value, int64_t NumBytes);
    void ReadBytes(void* Value, int64_t NumBytes, int32_t Vmin = 0, int32_t Vmax = 0);
    void WriteBlockMem(const void* BlockMem, int64_t NumBytes);
    void ReadBlockMem(void* BlockMem, int64_t NumBytes, int32_t Vmin = 0, int32_t Vmax = 0);

    /// A nested memory-based streamer as a block of version 1: its size and
    /// its bytes. Raises EKTSystem 438 for a streamer that is not memory-based.
    void WriteStreamer(TWStreamer& S);
    /// Replaces the content of the memory-based streamer `S`; its position is kept.
    void ReadStreamer(TWStreamer& S, int32_t Vmin = 0, int32_t Vmax = 0);

private:
    explicit TWStreamer(std::unique_ptr<TStream> Stream, bool AllowPartialReading);
    void CopyStateFrom(const TWStreamer& Source);
    void Write(const void* Buffer, int64_t Count);
    void Read(void* Buffer, int64_t Count);
    template <typename T>
    void WriteRaw(const T& Value)
    {
        Write(&Value, sizeof(T));
    }
    template <typename T>
    void ReadRaw(T& Value, int32_t Vmin, int32_t Vmax)
    {
        if (InVersionWindow(Vmin, Vmax)) Read(&Value, sizeof(T));
    }
    /// Records of doubles: their doubles in field order, without padding.
    template <typename R>
    void WriteRec(const R& V)
    {
        static_assert(std::is_trivially_copyable_v<R> && sizeof(R) % 8 == 0);
        Write(&V, sizeof(R));
    }
    template <typename R>
    void ReadRec(R& V, int32_t Vmin, int32_t Vmax)
    {
        static_assert(std::is_trivially_copyable_v<R> && sizeof(R) % 8 == 0);
        if (InVersionWindow(Vmin, Vmax)) Read(&V, sizeof(R));
    }
    /// A stored block end that cannot be right: broken, or with partial
    /// reading allowed the rest is read as far as it goes.
    void BlockDamaged();
    /// The stored end of a versioned block as a stream position; false when
    /// it is none.
    bool KnownEnd(const TWVersionCtrlObj& b, int64_t& e) const;

    std::unique_ptr<TStream> FStream;
    QString FFilename;
    QString FPrgVersionNumberStr;
    std::vector<TWVersionCtrlObj> FVersionCtrl; ///< the innermost block last
    bool FIsNewerStream = false;
    bool FIsErrorPartialRead = false;
    bool FAllowPartialReading = false;
    int32_t FCheckIndex = 0;
    int64_t FStreamPosTagOffset = 0;
    QStringList FWarnings;
    TWStreamerCtrlTypes FCtrlType = sct_None;
    int FUncaughtAtCreation = 0; ///< exceptions in flight when a save file was created
};
