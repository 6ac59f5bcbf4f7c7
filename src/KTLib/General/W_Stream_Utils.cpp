/*
 * Stores font styles, complex matrices and index arrays as versioned blocks in a TWStreamer, and
 * probes whether a file belongs to a given program. The writers and readers form pairs that must
 * keep the same field order, because the fields carry no names or tags of their own. The matrix
 * and array readers check a stored count against the bytes left, fill a local container, close the
 * block and only then hand the result to the caller. The probe opens its own streamer and answers
 * with a plain bool, and the message functions fetch resource texts.
 */
#include "W_Stream_Utils.h"

#include "Platform/CheckedInt.h"
#include "W_Files.h"
#include "W_ResStr.h"
#include "W_Stream.h"
#include "W_Strings.h"

namespace {

/// A matrix of empty rows takes no bytes in the stream; its row count is
/// bounded so that a damaged count cannot ask for a huge allocation.
constexpr int32_t kMaxEmptyRows = 65536;

// An empty matrix counts as rectangular: the loop body never runs, so front() is not called on it.
bool IsRectangular(const TComplexMatrix& m)
{
    for (const TComplexVector& row : m)
        if (row.size() != m.front().size()) return false;
    return true;
}

// Writes the elements only; the caller must have stored the row length or the column count before.
void WriteComplexRow(const TComplexVector& row, TWStreamer& S)
{
    S.WriteBytes(row.data(), static_cast<int64_t>(row.size()) * static_cast<int64_t>(sizeof(Complex)));
}

void ReadComplexRow(TWStreamer& S, TComplexVector& row, int32_t n)
{
    // Has to come before the assign: a negative n raises here instead of turning into a huge
    // size_t.
    S.CheckReadCount(n, sizeof(Complex));
    row.assign(static_cast<size_t>(n), Complex{});
    S.ReadBytes(row.data(), static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(Complex)));
}

} // namespace

// ---------------------------------------------------------------- file probe

bool CheckStreamFileKind(const QString& Filename, const QString& PrgVersionStr, const QString& FileVersionStr)
{
    if (PrgVersionStr.isEmpty()) return false;
    try {
        std::unique_ptr<TWStreamer> S = TWStreamer::Create_OpenFile(Filename, false);
        if (S->ReadPrincipalFileVersion(true)) {
            S->ReadBegin(1);
            // The window 0, 0 sets no upper version bound, so a block of any later version can
            // still match.
            if (S->ReadPrgVersion(PrgVersionStr, 0, 0)) return true;
            // The first stream belongs to another program; a second stream
            // of this program's own may follow it.
            S->ReadEnd();
            // Needs the position just behind the first block, hence the ReadEnd before it: the
            // block ends stored in the second stream count from here.
            S->Setup_SecondStream();
            if (S->Eof() || !S->ReadPrincipalFileVersion(false)) return false;
            S->ReadBegin(1);
            return S->ReadPrgVersion(PrgVersionStr, 0, 0);
        }
        // Reached when the file does not begin with the principal string; it can then be
        // recognised only by its own file version string.
        if (FileVersionStr.isEmpty()) return false;
        return S->ReadFileVersion(FileVersionStr, true);
    } catch (const Exception&) {
        // A file that cannot be opened or is broken gives the same answer as one of another kind.
        return false;
    }
}

// ---------------------------------------------------------------- load messages

QString MsgNewerFileVersion()
{
    return ResStr(WStr::SNewerFileVersion);
}

QString MsgPartialRead()
{
    return ResStr(WStr::SPartialRead);
}

QString MsgUnitConfigChange()
{
    return ResStr(WStr::SUnitConfigChange);
}

// ---------------------------------------------------------------- font style set

void WriteFontStyleSet(TFontStyleSet Value, TWStreamer& S)
{
    S.WriteBegin(1);
    // The number of flags that follow; ReadFontStyleSet interprets them only when it finds exactly
    // this count.
    S.WriteInt(4);
    S.WriteBoolean(Value.Contains(gfsBold));
    S.WriteBoolean(Value.Contains(gfsItalic));
    S.WriteBoolean(Value.Contains(gfsUnderline));
    S.WriteBoolean(Value.Contains(gfsStrikeOut));
    S.WriteEnd();
}

void ReadFontStyleSet(TWStreamer& S, TFontStyleSet& Value)
{
    Value = TFontStyleSet();
    S.ReadBegin(1);
    int32_t n = 0;
    S.ReadInt(n);
    if (n == 4) {
        for (TFontStyleTypes t : {gfsBold, gfsItalic, gfsUnderline, gfsStrikeOut}) {
            bool b = false;
            S.ReadBoolean(b);
            if (b) Value.Include(t);
        }
    } else {
        // With another count the flags have no known meaning: they are skipped at one byte each
        // and Value stays empty.
        S.CheckReadCount(n, 1);
        S.ReadDummyBytes(n);
    }
    S.ReadEnd();
}

// ---------------------------------------------------------------- complex matrix

void WriteComplexMatrix(const TComplexMatrix& Value, TWStreamer& S)
{
    const int32_t rows = CheckedCast<int32_t>(Value.size());
    if (IsRectangular(Value)) {
        const int32_t cols = rows > 0 ? CheckedCast<int32_t>(Value.front().size()) : 0;
        S.WriteBegin(2);
        S.WriteInt(rows);
        S.WriteInt(cols);
        for (const TComplexVector& row : Value) WriteComplexRow(row, S);
        S.WriteEnd();
    } else {
        // Rows of different lengths: the older layout keeps every row whole.
        S.WriteBegin(1);
        // Rows of 3 and 1 elements are stored as 2, then 3 and three elements, then 1 and one
        // element.
        S.WriteInt(rows);
        for (const TComplexVector& row : Value) {
            S.WriteInt(CheckedCast<int32_t>(row.size()));
            WriteComplexRow(row, S);
        }
        S.WriteEnd();
    }
}

void ReadComplexMatrix(TWStreamer& S, TComplexMatrix& Value)
{
    TComplexMatrix m;
    const int32_t version = S.ReadBegin(2);
    int32_t rows = 0;
    S.ReadInt(rows);
    if (version >= 2) {
        int32_t cols = 0;
        S.ReadInt(cols);
        // With cols 0 the product checked next is 0 for any row count, so the rows need their own
        // bound: 65536 empty rows pass, 65537 raise.
        if (rows < 0 || cols < 0 || (cols == 0 && rows > kMaxEmptyRows)) RaiseBrokenStream();
        // The cast makes the product 64 bits wide; 65536 rows by 65536 columns would not fit into
        // 32 bits.
        S.CheckReadCount(static_cast<int64_t>(rows) * cols, sizeof(Complex));
        m.resize(static_cast<size_t>(rows));
        for (TComplexVector& row : m) ReadComplexRow(S, row, cols);
    } else {
        S.CheckReadCount(rows, 4); // every row holds at least its length
        // A row takes 4 bytes of the stream but a vector in memory: the rows
        // are added as they are read, so a damaged row stops the read before
        // the count has reserved them all.
        for (int32_t r = 0; r < rows; ++r) {
            int32_t n = 0;
            S.ReadInt(n);
            TComplexVector row;
            ReadComplexRow(S, row, n);
            m.push_back(std::move(row));
        }
    }
    S.ReadEnd();
    // Assigned last, so an exception during reading leaves the caller's matrix as it was.
    Value = std::move(m);
}

// ---------------------------------------------------------------- integer and triangle index arrays

void WriteIntVectorBlock(const TIntegerVector& Value, TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteInt(CheckedCast<int32_t>(Value.size()));
    for (int32_t v : Value) S.WriteInt(v);
    S.WriteEnd();
}

void ReadIntVectorBlock(TWStreamer& S, TIntegerVector& Value)
{
    S.ReadBegin(1);
    int32_t n = 0;
    S.ReadInt(n);
    // Guards the allocation below; a count of 10 needs 40 bytes left in the block.
    S.CheckReadCount(n, 4);
    TIntegerVector v(static_cast<size_t>(n));
    for (int32_t& x : v) S.ReadInt(x);
    S.ReadEnd();
    Value = std::move(v);
}

void WriteTriIndexVector(const TTriIndexVector& Value, TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteInt(CheckedCast<int32_t>(Value.size()));
    for (const TTriIndexRec& t : Value) {
        S.WriteInt(t.Prop);
        S.WriteInt(t.Index1);
        S.WriteInt(t.Index2);
        S.WriteInt(t.Index3);
    }
    S.WriteEnd();
}

void ReadTriIndexVector(TWStreamer& S, TTriIndexVector& Value)
{
    S.ReadBegin(1);
    int32_t n = 0;
    S.ReadInt(n);
    // One entry takes four Integers, 16 bytes, so 3 triangles need 48 bytes.
    S.CheckReadCount(n, 16);
    TTriIndexVector v(static_cast<size_t>(n));
    for (TTriIndexRec& t : v) {
        S.ReadInt(t.Prop);
        S.ReadInt(t.Index1);
        S.ReadInt(t.Index2);
        S.ReadInt(t.Index3);
    }
    S.ReadEnd();
    Value = std::move(v);
}
