// The block stream: byte layout, version windows, newer and damaged streams,
// headers, memory, counting and file streamers.

#include "W_Files.h"
#include "W_Stream.h"

#include "FullDisk.h"
#include "RealFullDisk.h"
#include "StreamTestUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Adjacent literals are joined before this call, so the expected bytes can be written one field at
// a time.
QByteArray Hex(const char* h)
{
    return QByteArray::fromHex(QByteArray(h));
}

} // namespace

// ---------------------------------------------------------------- byte layout

TEST(W_Stream_Bytes, RectRecIsANestedBlockOfVersionOne)
{
    // The tag 0x65 is 101, that is 100 plus version 1. The 64-bit number after it is where the
    // closing tag starts: 4 + 8 bytes of head and 16 of fields give 28, or 0x1C. The same tag
    // closes the block.
    auto s = TWStreamer::Create_Memory();
    s->WriteRectRec(TRectRec{10, 20, 300, 200});
    EXPECT_EQ(BytesOf(*s), Hex("65000000" "1C00000000000000" "0A000000" "14000000" "2C010000" "C8000000" "65000000"));
}

TEST(W_Stream_Bytes, StringsAreUtf8WithByteCount)
{
    // The count is in bytes, not characters: one u with umlaut is stored with count 2. A null
    // QString becomes a plain count of 0.
    struct Case { QString text; const char* hex; } cases[] = {
        {QStringLiteral("abc"), "03000000616263"},
        {QString::fromUtf8("\xC3\xBC"), "02000000C3BC"}, // ü
        {QString(), "00000000"},
    };
    for (const Case& c : cases) {
        auto s = TWStreamer::Create_Memory();
        s->WriteString(c.text);
        EXPECT_EQ(BytesOf(*s), Hex(c.hex)) << c.text.toStdString();
    }
}

TEST(W_Stream_Bytes, ArraysAreCountElementSizeAndElements)
{
    auto s = TWStreamer::Create_Memory();
    s->WriteIntegerVector({7, -1});
    // An empty array still stores its element size, 8 for a Zahl, so the header has the same 8
    // bytes whatever the count.
    s->WriteZahlVector({});
    EXPECT_EQ(BytesOf(*s), Hex("02000000" "04000000" "07000000" "FFFFFFFF" "00000000" "08000000"));
}

// ---------------------------------------------------------------- round trip

TEST(W_Stream_Values, EveryKindReadsBackAsWritten)
{
    // Values are stored without type marks, so the reads below have to follow the writes in the
    // same order and with the matching kinds. One wrong size would shift whatever comes after it.
    auto s = TWStreamer::Create_Memory();
    const TTriRec tri{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const TQuadRec quad{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    T3Matrix mat;
    mat.a11 = 1; mat.a23 = 2; mat.a33 = 3;
    enum TTestEnum : uint32_t { te_A, te_B, te_C };

    s->WriteBegin(4);
    s->WriteInt(-5);
    s->WriteCardinal(4000000000u);
    s->WriteInt64(-(int64_t(1) << 40));
    s->WriteUInt64(~uint64_t(0));
    s->WriteID(123456789012345);
    s->WriteColor(0x1FFFFFFF);
    s->WriteBoolean(true);
    s->WriteChar('x');
    s->WriteType(te_C);
    s->WriteZahl(M_PI);
    s->WriteDateTime(45000.5);
    s->WriteSingle(1.5f);
    s->WriteComplex({1, -2});
    s->WriteDualZahl({3, 4});
    s->WriteDualComplex({{1, 2}, {3, 4}});
    s->WriteRange({-1, 1});
    s->WriteAnglesRec({10, 20, 30});
    s->WriteTriZahl({1, 2, 3});
    s->WriteQuadZahl({1, 2, 3, 4});
    s->Write2Vector({5, 6});
    s->Write3Vector({7, 8, 9});
    s->Write2DimRec({2, 3});
    s->Write3DimRec({2, 3, 4});
    s->Write3Matrix(mat);
    s->WritePlaneRec({{1, 2, 3}, {0, 0, 1}});
    s->WriteTri(tri);
    s->WriteQuad(quad);
    s->WriteRectRec({1, 2, 3, 4});
    s->WriteRect({-1, -2, 30, 40});
    s->WriteIntegerVector({1, 2, 3});
    s->WriteZahlVector({0.5, 1.5});
    s->WriteComplexVector({{1, 2}});
    s->Write3VectorVector({{1, 2, 3}, {4, 5, 6}});
    // The literal is split before the last letter, as a hex escape would otherwise take the e as
    // another digit.
    s->WriteString(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e"));
    s->WriteShortString(QStringLiteral("short"));
    s->WriteDummyString();
    s->WriteDummyBytes(3);
    const char raw[3] = {'a', 'b', 'c'};
    s->WriteBytes(raw, 3);
    s->WriteBlockMem(raw, 2);
    s->WriteEnd();
    // Size is taken after WriteEnd and therefore includes the 4 bytes of the closing tag.
    const int64_t written = s->Size();

    s->Reset();
    ASSERT_EQ(s->ReadBegin(4), 4);
    int32_t i = 0; uint32_t c = 0; int64_t i64 = 0; uint64_t u64 = 0; int64_t id = 0; uint32_t col = 0;
    bool b = false; char ch = 0; TTestEnum e = te_A; double z = 0, dt = 0; float f = 0;
    Complex cx; TDualZahl dz; TDualComplex dc; TMinMaxRec mm; TAnglesRec ang; TTriZahl tz; TQuadZahl qz;
    T2Vector v2; T3Vector v3; T2DimRec d2; T3DimRec d3; T3Matrix m3; TPlaneRec pl; TTriRec tr; TQuadRec qd;
    TRectRec rr; TIntRect ir; TIntegerVector iv; TZahlVector zv; TComplexVector cv; T3VectorVector vv;
    QString str, sh;
    char got[3] = {}, got2[2] = {};
    s->ReadInt(i); s->ReadCardinal(c); s->ReadInt64(i64); s->ReadUInt64(u64); s->ReadID(id); s->ReadColor(col);
    s->ReadBoolean(b); s->ReadChar(ch); s->ReadType(e); s->ReadZahl(z); s->ReadDateTime(dt); s->ReadSingle(f);
    s->ReadComplex(cx); s->ReadDualZahl(dz); s->ReadDualComplex(dc); s->ReadRange(mm); s->ReadAnglesRec(ang);
    s->ReadTriZahl(tz); s->ReadQuadZahl(qz); s->Read2Vector(v2); s->Read3Vector(v3); s->Read2DimRec(d2);
    s->Read3DimRec(d3); s->Read3Matrix(m3); s->ReadPlaneRec(pl); s->ReadTri(tr); s->ReadQuad(qd);
    s->ReadRectRec(rr); s->ReadRect(ir); s->ReadIntegerVector(iv); s->ReadZahlVector(zv);
    // The last argument limits the result to three characters, giving "sho". The whole stored
    // string is still consumed, or the fields after it would be read from the wrong place.
    s->ReadComplexVector(cv); s->Read3VectorVector(vv); s->ReadString(str); s->ReadShortString(sh, 0, 0, 3);
    s->ReadDummyString(); s->ReadDummyBytes(3); s->ReadBytes(got, 3); s->ReadBlockMem(got2, 2);
    // This must be checked before ReadEnd, which moves to the stored end of the block and would
    // hide bytes left unread.
    EXPECT_EQ(s->Position(), written - 4); // everything but the closing tag
    s->ReadEnd();
    EXPECT_FALSE(s->Get_IsNewerStream());
    EXPECT_TRUE(s->Eof());

    EXPECT_EQ(i, -5); EXPECT_EQ(c, 4000000000u); EXPECT_EQ(i64, -(int64_t(1) << 40)); EXPECT_EQ(u64, ~uint64_t(0));
    EXPECT_EQ(id, 123456789012345); EXPECT_EQ(col, 0x1FFFFFFFu); EXPECT_TRUE(b); EXPECT_EQ(ch, 'x');
    EXPECT_EQ(e, te_C); EXPECT_EQ(z, M_PI); EXPECT_EQ(dt, 45000.5); EXPECT_EQ(f, 1.5f);
    // Looking at the last component of a record is enough to notice swapped or missing components
    // before it.
    EXPECT_EQ(cx, (Complex{1, -2})); EXPECT_EQ(dz.v2, 4); EXPECT_EQ(dc.z2, (Complex{3, 4}));
    EXPECT_EQ(mm, (TMinMaxRec{-1, 1})); EXPECT_EQ(ang.c, 30); EXPECT_EQ(tz.v3, 3); EXPECT_EQ(qz.v4, 4);
    EXPECT_EQ(v2, T2Vector(5, 6)); EXPECT_EQ(v3, T3Vector(7, 8, 9)); EXPECT_EQ(d2.H, 3); EXPECT_EQ(d3.D, 4);
    EXPECT_EQ(m3.a23, 2); EXPECT_EQ(m3.a33, 3); EXPECT_EQ(pl.N, T3Vector(0, 0, 1)); EXPECT_EQ(tr.P3, T3Vector(7, 8, 9));
    EXPECT_EQ(qd.P4, T3Vector(10, 11, 12)); EXPECT_EQ(rr, (TRectRec{1, 2, 3, 4}));
    EXPECT_EQ(ir, (TIntRect{-1, -2, 30, 40})); EXPECT_EQ(iv, (TIntegerVector{1, 2, 3}));
    EXPECT_EQ(zv, (TZahlVector{0.5, 1.5})); EXPECT_EQ(cv, (TComplexVector{{1, 2}}));
    EXPECT_EQ(vv, (T3VectorVector{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(str, QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e"));
    EXPECT_EQ(sh, QStringLiteral("sho"));
    EXPECT_EQ(QByteArray(got, 3), QByteArray("abc"));
    EXPECT_EQ(QByteArray(got2, 2), QByteArray("ab"));
}

// ---------------------------------------------------------------- version windows

TEST(W_Stream_Window, FieldsOutsideTheWindowAreNotRead)
{
    auto s = TWStreamer::Create_Memory();
    s->WriteBegin(1);
    s->WriteInt(11);
    s->WriteEnd();
    s->Reset();
    s->ReadBegin(3);
    const int64_t pos = s->Position();
    int32_t later = 77;
    TZahlVector arr{1, 2};
    QString str = QStringLiteral("kept?");
    s->ReadInt(later, 2, 0);            // added in version 2
    s->ReadZahlVector(arr, 2, 0);
    s->ReadString(str, 2, 0);
    // A field outside its window is treated by kind: a number keeps the value the caller preset,
    // while an array or string is emptied. In neither case does the position move.
    EXPECT_EQ(later, 77);
    EXPECT_TRUE(arr.empty());
    EXPECT_TRUE(str.isEmpty());
    EXPECT_EQ(s->Position(), pos);
    int32_t retired = 0;
    // The window 0 to 1 includes version 1, so this read gets the 11 that the skipped reads left
    // in place.
    s->ReadInt(retired, 0, 1);          // present in versions up to 1
    EXPECT_EQ(retired, 11);
    s->ReadEnd();
    EXPECT_FALSE(s->Get_IsNewerStream());
}

TEST(W_Stream_Window, AFieldReadWithoutOpenBlockIsASystemError)
{
    // Four bytes for an Integer are there, so the error comes from the missing block and not from
    // the end of the data. Without a block there is no version to hold against the window.
    auto s = StreamerOf(TBytes().i32(1).data());
    int32_t v = 0;
    try {
        s->ReadInt(v);
        FAIL() << "no error";
    } catch (const EKTSystem& e) {
        EXPECT_EQ(e.Code(), 243);
    }
}

// ---------------------------------------------------------------- newer, older and broken blocks

TEST(W_Stream_Blocks, NewerBlockIsReadAsFarAsKnownAndSkipped)
{
    auto s = TWStreamer::Create_Memory();
    // Version 5 is written and the reader below knows 3. Fields are added at the end of a block,
    // which lets an older reader take the first ones and leave the rest.
    s->WriteBegin(5);
    s->WriteInt(1);
    s->WriteString(QStringLiteral("added in version 4"));
    s->WriteBegin(2); // a nested object the old reader does not know
    s->WriteZahl(3.0);
    s->WriteEnd();
    s->WriteEnd();
    s->WriteInt(99); // after the block
    s->Reset();

    // The return value is the stored version, even when it is higher than the one the reader asked
    // for.
    EXPECT_EQ(s->ReadBegin(3), 5);
    int32_t first = 0;
    s->ReadInt(first);
    // ReadEnd goes to the end position from the block's head, so the unknown fields need not be
    // understood. Finding unread bytes there is what sets the newer-stream flag.
    s->ReadEnd(); // skips the string and the nested block
    EXPECT_TRUE(s->Get_IsNewerStream());
    EXPECT_EQ(first, 1);
    int32_t after = 0;
    // Read from the underlying stream, because ReadInt outside a block raises an error.
    s->Get_Stream().Read(&after, 4);
    EXPECT_EQ(after, 99);
}

TEST(W_Stream_Blocks, OpeningTags)
{
    // A tag from 100 up means the layout with an end position, and the version is the tag less
    // 100: 1100 gives 1000, the highest accepted, and 1101 is broken. A smaller tag is the version
    // itself, as 42 or -1 show; -5 is broken.
    struct Case { int32_t tag; bool broken; int32_t version; } cases[] = {
        {1101, true, 0}, {-5, true, 0}, {42, false, 42}, {-1, false, -1}, {1100, false, 1000}, {100, false, 0},
    };
    for (const Case& c : cases) {
        TBytes b;
        b.i32(c.tag);
        // The end position belongs to the newer layout alone: 12 bytes of head and the one Integer
        // put the closing tag at 16.
        if (c.tag >= 100) b.i64(12 + 4);
        b.i32(7).i32(c.tag);
        auto s = StreamerOf(b.data());
        if (c.broken) {
            EXPECT_TRUE(RaisesBroken([&] { s->ReadBegin(1); })) << c.tag;
            continue;
        }
        EXPECT_EQ(s->ReadBegin(1000), c.version) << c.tag;
        int32_t v = 0;
        // The lower limit of -1 keeps the field inside the window for the block of version -1 too.
        s->ReadInt(v, -1, 0); // an older-layout block has no end position: fields follow the tag
        EXPECT_EQ(v, 7) << c.tag;
        s->ReadEnd();
        EXPECT_TRUE(s->Eof()) << c.tag;
    }
}

TEST(W_Stream_Blocks, OverReadIsBrokenOrWithPartialReadingFlagged)
{
    // The outer head takes 12 bytes and the inner one 12 more, so the inner Integer lies at 24 and
    // the inner closing tag at 28. Reading 8 bytes from 24 runs to 32 and crosses that end.
    auto w = TWStreamer::Create_Memory();
    w->WriteBegin(1);
    w->WriteBegin(1);
    w->WriteInt(1);
    w->WriteEnd();
    w->WriteInt(2);
    w->WriteEnd();
    const QByteArray bytes = BytesOf(*w);

    auto overRead = [](TWStreamer& s) {
        s.ReadBegin(1);
        s.ReadBegin(1);
        int64_t tooLong = 0;
        s.ReadInt64(tooLong); // the block holds an Integer only
        s.ReadEnd();
    };
    auto strict = StreamerOf(bytes);
    EXPECT_TRUE(RaisesBroken([&] { overRead(*strict); }));

    // The second argument allows partial reading: the same over-read now sets a flag instead of
    // raising, and the calls after it go on without an exception.
    auto partial = StreamerOf(bytes, true);
    overRead(*partial);
    EXPECT_TRUE(partial->Get_IsErrorPartialRead());
    const int64_t pos = partial->Position();
    partial->ReadEnd(); // a no-op from now on
    EXPECT_EQ(partial->Position(), pos);
    // Two ReadBegin calls with their two ReadEnd calls would normally bring the depth to 0. It
    // stays at 1 because the last ReadEnd did nothing.
    EXPECT_EQ(partial->Get_Depth(), 1);
}

// The error depends on the history of the streamer: before a first block WriteEnd and ReadEnd fail
// an assertion, while after a finished block they raise EKTSystem, with code 279 for writing and
// 316 for reading.
TEST(W_Stream_Blocks, UnbalancedBlocksAreSystemErrors)
{
    auto s = TWStreamer::Create_Memory();
    EXPECT_THROW(s->WriteEnd(), EAssertionFailed);
    EXPECT_THROW(s->ReadEnd(), EAssertionFailed);
    // A negative version cannot be written, although the reader accepts an opening tag of -1.
    EXPECT_THROW(s->WriteBegin(-1), EKTSystem);
    s->WriteBegin(1);
    s->WriteEnd();
    try {
        s->WriteEnd();
        FAIL();
    } catch (const EKTSystem& e) {
        EXPECT_EQ(e.Code(), 279);
    }
    s->Reset();
    s->ReadBegin(1);
    s->ReadEnd();
    try {
        s->ReadEnd();
        FAIL();
    } catch (const EKTSystem& e) {
        EXPECT_EQ(e.Code(), 316);
    }
}

// ---------------------------------------------------------------- damaged counts and lengths

TEST(W_Stream_Damage, StoredCountsAndLengthsMustFitTheBlock)
{
    // Each stream is a block of version 1 whose single field is damaged, then
    // a filler so that the file itself is longer than the block.
    auto block = [](const TBytes& field) {
        TBytes b;
        // For the first case the field has 8 bytes, so the block ends at 12 + 8 = 20. Its string
        // claims 40 bytes from 16 on, up to 56, while the file has 12 + 8 + 4 + 64 = 88. A check
        // against the file's length alone would let it pass.
        b.begin(1, 12 + field.size()).raw(field.data().constData(), int(field.size())).i32(101);
        b.raw(QByteArray(64, 'x').constData(), 64);
        return b.data();
    };
    // The array rows attack the size calculation from several sides. 0x10000000 elements of 8
    // bytes make 2^31, which overflows a signed 32-bit product. An element size of 0 makes 3 * 0 =
    // 0 bytes, which fits a block of whatever length, so the element size needs a check of its
    // own. A limit of 3 refuses the longer string in ReadString, whereas ReadShortString shortens
    // it.
    struct Case { const char* name; TBytes field; std::function<void(TWStreamer&)> read; } cases[] = {
        {"string longer than block", TBytes().i32(40).raw("abcd", 4), [](TWStreamer& s) { s.ReadString(); }},
        {"string length huge", TBytes().i32(0x7FFFFFFF), [](TWStreamer& s) { s.ReadString(0, 0, -1); }},
        {"string above MaxLen", TBytes().str("abcdef"), [](TWStreamer& s) { s.ReadString(0, 0, 3); }},
        {"skipped string too long", TBytes().i32(1000), [](TWStreamer& s) { s.ReadDummyString(); }},
        {"short string too long", TBytes().i32(5000), [](TWStreamer& s) { QString x; s.ReadShortString(x); }},
        {"negative array count", TBytes().i32(-1).i32(8), [](TWStreamer& s) { TZahlVector v; s.ReadZahlVector(v); }},
        {"array count huge", TBytes().i32(0x10000000).i32(8), [](TWStreamer& s) { TZahlVector v; s.ReadZahlVector(v); }},
        {"array beyond block", TBytes().i32(9).i32(4).i32(1), [](TWStreamer& s) { TIntegerVector v; s.ReadIntegerVector(v); }},
        {"wrong element size", TBytes().i32(1).i32(4).i32(1), [](TWStreamer& s) { TZahlVector v; s.ReadZahlVector(v); }},
        {"element size 0", TBytes().i32(3).i32(0), [](TWStreamer& s) { TComplexVector v; s.ReadComplexVector(v); }},
        {"array header cut", TBytes().i32(1), [](TWStreamer& s) { T3VectorVector v; s.Read3VectorVector(v); }},
        {"nested streamer too big", TBytes().begin(1, 12 + 12).i32(0x40000000).i32(101),
         [](TWStreamer& s) { auto m = TWStreamer::Create_Memory(); s.ReadStreamer(*m); }},
        {"nested block ends beyond outer", TBytes().begin(1, 10000).i32(101),
         [](TWStreamer& s) { s.ReadBegin(1); }},
        {"nested block ends before its fields", TBytes().begin(1, 14).i32(101),
         [](TWStreamer& s) { s.ReadBegin(1); }},
        // the outer closing tag sits at 12 + 16 = 28: a nested one at 26 would overlap it
        {"nested block ends in the outer closing tag", TBytes().begin(1, 26).i32(101),
         [](TWStreamer& s) { s.ReadBegin(1); }},
    };
    for (auto& c : cases) {
        auto s = StreamerOf(block(c.field));
        // The block itself must open without an error; otherwise the exception expected next could
        // come from its head and not from the damaged field.
        ASSERT_EQ(s->ReadBegin(1), 1) << c.name;
        EXPECT_TRUE(RaisesBroken([&] { c.read(*s); })) << c.name;
    }
}

TEST(W_Stream_Damage, StringLimits)
{
    // One byte more than a million. A limit of 0 stands for a built-in maximum, which this length
    // exceeds; -1 lifts it, and then just the end of the block bounds the string.
    const QByteArray big(1000001, 'a');
    auto w = TWStreamer::Create_Memory();
    w->WriteBegin(1);
    w->WriteString(QString::fromLatin1(big));
    w->WriteEnd();
    auto s = StreamerOf(BytesOf(*w));
    s->ReadBegin(1);
    EXPECT_TRUE(RaisesBroken([&] { s->ReadString(0, 0, 0); }));
    // After the failed read the position is inside the string, so the block is opened again from
    // the start.
    s->Reset();
    s->ReadBegin(1);
    EXPECT_EQ(s->ReadString(0, 0, -1).size(), 1000001);
    s->ReadEnd();
}

TEST(W_Stream_Damage, BlockEndBeyondTheFile)
{
    // The head announces an end at 2^30, but the data stop after 12 + 4 = 16 bytes, without a
    // closing tag.
    const QByteArray bytes = TBytes().begin(1, 1 << 30).i32(5).data();
    auto strict = StreamerOf(bytes);
    EXPECT_TRUE(RaisesBroken([&] { strict->ReadBegin(1); }));
    // With partial reading the data are read as far as they go.
    auto partial = StreamerOf(bytes, true);
    EXPECT_EQ(partial->ReadBegin(1), 1);
    // The flag is set as soon as the block opens. ReadInt still delivers the 5, and ReadEnd does
    // not complain about the missing tag.
    EXPECT_TRUE(partial->Get_IsErrorPartialRead());
    int32_t v = 0;
    partial->ReadInt(v);
    partial->ReadEnd();
    EXPECT_EQ(v, 5);
}

// ---------------------------------------------------------------- warnings

TEST(W_Stream_Warnings, AtMostTenAndAnEllipsis)
{
    auto s = TWStreamer::Create_Memory();
    EXPECT_FALSE(s->HasWarnings());
    // An empty text is not a warning and leaves the list empty.
    s->AddWarning(QString());
    EXPECT_FALSE(s->HasWarnings());
    for (int i = 1; i <= 10; ++i) s->AddWarning(QString::number(i));
    // The tenth warning also brings the ellipsis, so the list holds ten texts and the mark at
    // index 10. Later warnings are dropped.
    ASSERT_EQ(s->Get_Warnings().size(), 11);
    EXPECT_EQ(s->Get_Warnings().at(9), QStringLiteral("10"));
    EXPECT_EQ(s->Get_Warnings().last(), QStringLiteral("..."));
    s->AddWarning(QStringLiteral("11")); // the eleventh adds nothing
    EXPECT_EQ(s->Get_Warnings().size(), 11);
    EXPECT_TRUE(s->HasWarnings());
}

// ---------------------------------------------------------------- headers

TEST(W_Stream_Headers, PrincipalHeader)
{
    auto s = TWStreamer::Create_Memory();
    s->WritePrincipalFileVersion();
    // The header is a plain counted string outside a block, which is why it can be tested before
    // anything else in the file is interpreted.
    EXPECT_EQ(BytesOf(*s), TBytes().str("KTTeam File 000 1.000").data());
    EXPECT_TRUE(StreamerOf(TBytes().str("kttEAM FILE 000 1.000").data())->ReadPrincipalFileVersion(true));

    // A foreign or cut file is an ordinary answer here, not an error. The samples are another
    // text, a text of 1001 bytes, a length with nothing behind it, a negative length and a file
    // too short to hold a length.
    const QByteArray others[] = {TBytes().str("Another File 000 1.000").data(),
                                 TBytes().str(QByteArray(1001, 'K')).data(), TBytes().i32(50).data(),
                                 TBytes().i32(-3).data(), QByteArray("\x01", 1)};
    for (const QByteArray& o : others) {
        auto r = StreamerOf(o);
        bool ok = true;
        EXPECT_NO_THROW(ok = r->ReadPrincipalFileVersion(true));
        EXPECT_FALSE(ok);
        // The first sample has a readable text and the last has fewer than 4 bytes, so the
        // position is checked for the three in between.
        if (o.size() >= 4 && o != others[0]) {
            EXPECT_EQ(r->Position(), 4); // only the length is consumed
        }
    }
}

TEST(W_Stream_Headers, FileVersion)
{
    auto s = TWStreamer::Create_Memory();
    s->WriteFileVersion(QStringLiteral("KTTeam Graph 000 1.000"));
    // The argument true rewinds first: the position is still at the end from writing. Letter case
    // is ignored in the comparison.
    EXPECT_TRUE(s->ReadFileVersion(QStringLiteral("KTTEAM graph 000 1.000"), true));
    EXPECT_FALSE(s->ReadFileVersion(QStringLiteral("KTTeam Graph 000 1.00"), true)); // stored one is longer
    EXPECT_FALSE(s->ReadFileVersion(QString(), true));
    // With no expected text nothing is read, and the position stays at the start where the rewind
    // left it.
    EXPECT_EQ(s->Position(), 0);
}

TEST(W_Stream_Headers, ProgramVersion)
{
    const QString prg = QStringLiteral("Orva Lynsoft 000 2.000");
    auto s = TWStreamer::Create_Memory();
    s->WriteBegin(1);
    // Two strings are stored: first the program's own version number, then the identification
    // given here. The reads below take them in that order.
    s->WritePrgVersion(QStringLiteral("ORVA lynsoft 001 3.250"));
    s->WriteEnd();
    const QString number = s->Get_PrgVersionNumberStr();
    EXPECT_FALSE(number.isEmpty());

    // empty expected string: only the number string is read
    s->Reset();
    s->ReadBegin(1);
    const int64_t start = s->Position();
    EXPECT_TRUE(s->ReadPrgVersion(QString(), 0, 0));
    // 4 bytes of length and the UTF-8 bytes of the number; the identification is left for ReadEnd
    // to skip.
    EXPECT_EQ(s->Position(), start + 4 + number.toUtf8().size());
    EXPECT_EQ(s->Get_PrgVersionNumberStr(), number);

    // the whole string compared: numbers differ
    s->Reset();
    s->ReadBegin(1);
    EXPECT_FALSE(s->ReadPrgVersion(prg, 0, 0));

    // company and project compared; the stored numbers handed back
    s->Reset();
    s->ReadBegin(1);
    TFileVersionRec v;
    // This overload ignores letter case and leaves the numbers out of the comparison. "001 3.250"
    // comes back as 3, 250 and 1, so the number in front of the version is the last member of the
    // record.
    EXPECT_TRUE(s->ReadPrgVersion(prg, v));
    EXPECT_EQ(v, (TFileVersionRec{3, 250, 1}));
    s->ReadEnd();

    // a longer stored identification is not read and does not match
    auto l = TWStreamer::Create_Memory();
    l->WriteBegin(1);
    l->WritePrgVersion(QStringLiteral("Orva Lynsoft Extended 000 2.000"));
    l->WriteEnd();
    l->Reset();
    l->ReadBegin(1);
    const int64_t before = l->Position();
    TFileVersionRec untouched{9, 9, 9};
    EXPECT_FALSE(l->ReadPrgVersion(prg, untouched));
    // The identification is longer than the expected one, so its length settles the answer and its
    // text is not fetched. The caller's record keeps its nines.
    EXPECT_EQ(l->Position(), before + 4 + number.toUtf8().size() + 4); // the number string and a length
    EXPECT_EQ(untouched, (TFileVersionRec{9, 9, 9}));
}

TEST(W_Stream_Headers, ParseFileVersionStr)
{
    // Without commas the text is split from its end: version, number, then the first word as
    // company and the rest, with its leading blank, as project. The part after the point is a
    // whole number, so 3.14 gives 3 and 14. A malformed number gives false; a text with too few
    // parts gives true but changes nothing.
    struct Case { const char* text; bool ok; const char* company; const char* project; TFileVersionRec v; } cases[] = {
        {"Orva Lynsoft 000 2.000", true, "Orva", " Lynsoft", {2, 0, 0}},
        {"KTTeam Vexalo NFB 7 3.14", true, "KTTeam", " Vexalo NFB", {3, 14, 7}},
        {"\"Big Co\",Proj,1,2.5", true, "Big Co", " Proj", {2, 5, 1}},
        {"A B x 2.0", false, "-", "-", {}},
        {"A B 1 2", false, "-", "-", {}},
        {"A B 1 2.y", false, "-", "-", {}},
        {"Three Items 1.0", true, "-", "-", {}}, // left as it was
        {"", true, "-", "-", {}},
    };
    for (const Case& c : cases) {
        TFileVersionClass fv;
        // The dash marks both fields, so a row that expects "-" proves that the parser did not
        // touch them.
        fv.Company = fv.Project = QStringLiteral("-");
        EXPECT_EQ(ParseFileVersionStr(QString::fromLatin1(c.text), fv), c.ok) << c.text;
        EXPECT_EQ(fv.Company, QString::fromLatin1(c.company)) << c.text;
        EXPECT_EQ(fv.Project, QString::fromLatin1(c.project)) << c.text;
        EXPECT_EQ(fv.Version, c.v) << c.text;
    }
    // a NUL character ends the text
    TFileVersionClass fv;
    // The explicit length carries the NUL and the text after it into the QString, so it is the
    // parser that has to stop there.
    EXPECT_TRUE(ParseFileVersionStr(QString::fromLatin1("Orva Lynsoft 000 2.000\0 x y", 28), fv));
    EXPECT_EQ(fv.Project, QStringLiteral(" Lynsoft"));
    EXPECT_EQ(fv.Version, (TFileVersionRec{2, 0, 0}));
}

// ---------------------------------------------------------------- memory, counting and nested streamers

TEST(W_Stream_Memory, CreateResetClearAndSize)
{
    TMemoryStream src;
    src.LoadFromBytes(QByteArray("\x05\x00\x00\x00", 4));
    auto s = TWStreamer::Create_Memory(&src);
    // The copy is ready for appending; a reader has to call Reset first.
    EXPECT_EQ(s->Position(), 4); // at the end of the copy
    EXPECT_TRUE(s->IsMemoryStream());
    EXPECT_EQ(s->Size(), 4);
    s->Set_Size(8);
    // Growing the stream fills the new bytes with zeros and keeps the old ones.
    EXPECT_EQ(BytesOf(*s), QByteArray("\x05\x00\x00\x00\x00\x00\x00\x00", 8));
    s->Clear();
    EXPECT_EQ(s->Size(), 0);
    EXPECT_TRUE(s->Eof());
}

TEST(W_Stream_Memory, ReadOnlyViewAndAssign)
{
    auto s = TWStreamer::Create_Memory(nullptr, true);
    s->WriteBegin(2);
    s->WriteString(QStringLiteral("shared"));
    s->WriteEnd();
    s->AddWarning(QStringLiteral("w"));

    // The view takes over the warnings and the partial-reading setting of its source. It does not
    // count as a memory stream itself, so it exposes no memory and a view of a view is refused, as
    // is one of a counter, which stores no bytes.
    auto view = TWStreamer::Create_MemoryReadOnly(*s);
    EXPECT_FALSE(view->IsMemoryStream());
    EXPECT_EQ(view->Memory(), nullptr);
    EXPECT_EQ(view->Get_Warnings(), QStringList{QStringLiteral("w")});
    EXPECT_TRUE(view->Get_AllowPartialReading());
    view->Reset();
    view->ReadBegin(2);
    EXPECT_EQ(view->ReadString(), QStringLiteral("shared"));
    view->ReadEnd();
    EXPECT_THROW(TWStreamer::Create_MemoryReadOnly(*view), EInvalidCast);
    auto counter = TWStreamer::Create_Counter();
    EXPECT_THROW(TWStreamer::Create_MemoryReadOnly(*counter), EInvalidCast);

    auto copy = TWStreamer::Create_Memory();
    copy->WriteInt(1);
    copy->Assign(*s);
    // Assign does not replace the content: the Integer written before stays in front, which
    // accounts for the extra 4 bytes.
    EXPECT_EQ(copy->Size(), 4 + s->Size()); // appended at the position
    EXPECT_EQ(copy->Get_Warnings(), s->Get_Warnings());
    EXPECT_EQ(BytesOf(*copy).mid(4), BytesOf(*s));
}

TEST(W_Stream_Memory, CounterCountsWrittenBytes)
{
    auto c = TWStreamer::Create_Counter();
    c->WriteInt(1);
    c->WriteString(QStringLiteral("abc"));
    c->WriteZahlVector({1, 2});
    // 4 for the Integer, 4 + 3 for the string, 4 + 4 for the array's header and 2 * 8 for its
    // elements: 35 bytes. Reset leaves this count alone; Set_Size changes it.
    EXPECT_EQ(c->Size(), 4 + 7 + 8 + 16);
    EXPECT_EQ(c->Memory(), nullptr);
    c->Reset();
    EXPECT_EQ(c->Size(), 4 + 7 + 8 + 16);
    c->Set_Size(0);
    EXPECT_EQ(c->Size(), 0);
    // The end position stands in front of the fields but is known after them, so closing a block
    // means going back, which a counter cannot do.
    EXPECT_THROW(
        {
            c->WriteBegin(1);
            c->WriteEnd();
        },
        EStreamError); // blocks need positions
}

TEST(W_Stream_Memory, NestedStreamerIsACompleteStreamOfItsOwn)
{
    auto inner = TWStreamer::Create_Memory();
    inner->WriteBegin(3);
    inner->WriteString(QStringLiteral("inside"));
    inner->WriteEnd();

    auto outer = TWStreamer::Create_Memory();
    outer->WriteBegin(1);
    outer->WriteInt(-7);
    outer->WriteStreamer(*inner);
    outer->WriteEnd();
    auto file = TWStreamer::Create_OpenFile(QStringLiteral(SP_SOURCE_DIR "/CMakeLists.txt"), false);
    // Only a streamer held in memory can be nested; a file streamer is refused with a system
    // error.
    EXPECT_THROW(outer->WriteStreamer(*file), EKTSystem);

    outer->Reset();
    outer->ReadBegin(1);
    int32_t v = 0;
    outer->ReadInt(v);
    auto got = TWStreamer::Create_Memory();
    outer->ReadStreamer(*got);
    outer->ReadEnd();
    EXPECT_FALSE(outer->Get_IsNewerStream());
    // The nested streamer is handed over rewound, ready for ReadBegin.
    EXPECT_EQ(got->Position(), 0);
    // Its block ends count from its own first byte: 12 of head and 4 + 6 for the string give 22.
    // That holds in the copy, wherever the bytes stood in the outer stream.
    EXPECT_EQ(got->ReadBegin(3), 3);
    EXPECT_EQ(got->ReadString(), QStringLiteral("inside"));
    got->ReadEnd();
    EXPECT_FALSE(got->Get_IsNewerStream());
}

TEST(W_Stream_Memory, SecondStreamCountsItsEndsFromItsStart)
{
    auto part = [](int32_t value) {
        auto s = TWStreamer::Create_Memory();
        s->WritePrincipalFileVersion();
        s->WriteBegin(1);
        s->WriteInt(value);
        s->WriteInt(value); // more than the reader below knows
        s->WriteEnd();
        // 25 bytes of header string and 24 of block make 49 per part, with the closing tag at 45.
        return BytesOf(*s);
    };
    auto s = StreamerOf(part(1) + part(2));
    ASSERT_TRUE(s->ReadPrincipalFileVersion(true));
    s->ReadBegin(1);
    s->ReadEnd();
    // Moves the origin for end positions to here. The second closing tag is stored as 45 but
    // stands at 49 + 45 = 94; without this call ReadEnd would aim back into the first part.
    s->Setup_SecondStream();
    ASSERT_TRUE(s->ReadPrincipalFileVersion(false));
    s->ReadBegin(1);
    int32_t v = 0;
    s->ReadInt(v);
    s->ReadEnd(); // skips the second Integer by the end that counts from the second stream
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(s->Eof());
    EXPECT_TRUE(s->Get_IsNewerStream());
}

// ---------------------------------------------------------------- file streamers

TEST(W_Stream_Files, SaveOpenAndPatch)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.orva3"));
    {
        // The inner scopes destroy one streamer before the next opens the same file.
        auto w = TWStreamer::Create_SaveFile(name);
        EXPECT_EQ(w->Get_Filename(), name);
        w->WritePrincipalFileVersion();
        w->WriteBegin(1);
        w->WriteInt(42);
        w->WriteEnd();
        w->CloseFile();
    }
    {
        auto p = TWStreamer::Create_PatchFile(name);
        // The last 8 bytes are the Integer and the closing tag, so this overwrites the 42 in place
        // and leaves the block's end position valid.
        p->Set_Position(p->Size() - 8);
        p->WriteInt(43);
    }
    auto r = TWStreamer::Create_OpenFile(name, false);
    ASSERT_TRUE(r->ReadPrincipalFileVersion(true));
    r->ReadBegin(1);
    int32_t v = 0;
    r->ReadInt(v);
    r->ReadEnd();
    EXPECT_EQ(v, 43);
    EXPECT_THROW(TWStreamer::Create_OpenFile(dir.filePath(QStringLiteral("missing")), false), EFOpenError);
}

TEST(W_Stream_Files, AnInterruptedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("keep.orva3"));
    {
        auto w = TWStreamer::Create_SaveFile(name);
        w->WriteString(QStringLiteral("old"));
    } // committed when destroyed normally
    try {
        auto w = TWStreamer::Create_SaveFile(name);
        w->WriteString(QStringLiteral("new, but never finished"));
        // The exception destroys w while the stack unwinds. That path discards the unfinished
        // text, unlike the normal scope exit above, which commits without CloseFile.
        throw EKTAbort();
    } catch (const EKTAbort&) {
    }
    auto r = TWStreamer::Create_OpenFile(name, false);
    // The string was written without header or block, so it is read directly from the stream.
    EXPECT_EQ(ReadStringFromStream(r->Get_Stream(), 0, false), QStringLiteral("old"));
    // Exactly one name also shows that the abandoned save leaves no temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.orva3")});
}

TEST(W_Stream_Files, AFullDiskIsToldAtTheWriteThatFindsItAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("full.orva3"));
    {
        auto w = TWStreamer::Create_SaveFile(name);
        w->WriteString(QStringLiteral("old"));
        w->CloseFile();
    }
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    QString reason;
    bool wroteTheBlock = false;
    try {
        // Leaves room for 100 bytes. The block's head needs 12 and fits, while the string needs 4
        // + 200 and does not. Declared before w, it is still in force when w is destroyed.
        TFullDisk full(100);
        auto w = TWStreamer::Create_SaveFile(name);
        w->WriteBegin(1);
        wroteTheBlock = true;
        w->WriteString(QString(200, QLatin1Char('x'))); // beyond the room: raises here, not at a later seek
        w->WriteEnd();
        w->CloseFile();
    } catch (const EWriteError& e) {
        reason = e.Message();
    }
    // Tells the two possible places apart: the head was accepted, so the failure came from a later
    // call.
    EXPECT_TRUE(wroteTheBlock);
    EXPECT_EQ(reason, QStringLiteral("Cannot write file \"") + name + QStringLiteral("\". No space left on device"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("full.orva3")});
}

TEST(W_Stream_Files, OnARealDiskTheLastBytesOfAStreamAreWrittenOrTheSaveFails)
{
    SP_ON_A_REAL_FULL_DISK(disk);
    const QString name = disk.Path(QStringLiteral("hall.orva3"));
    const QByteArray old(3000, 'o');
    const int64_t room = 2 * TRealFullDisk::PageSize;
    // a block whose closing tag is the last write: 12 bytes of head, the
    // bytes, 4 of the tag
    auto save = [&](int64_t aTotal) {
        auto w = TWStreamer::Create_SaveFile(name);
        w->WriteBegin(1);
        // The 16 bytes of framing are taken off, so the finished file has exactly aTotal bytes.
        const QByteArray body(int(aTotal - 16), 'b');
        w->WriteBytes(body.constData(), body.size());
        w->WriteEnd();
        w->CloseFile();
    };
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    disk.Fill(room);
    // the room and 4 bytes more: the tag does not fit
    QString reason;
    try {
        // Everything before the tag fills the room to the last byte, and the 4 bytes of the tag
        // are what is missing. The failure must therefore surface at the very end of the save, in
        // WriteEnd or CloseFile.
        save(room + 4);
    } catch (const EWriteError& e) {
        reason = e.Message();
    }
    EXPECT_EQ(reason, QStringLiteral("Cannot write file \"") + name + QStringLiteral("\". No space left on device"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE, so a failure prints the short message and not 3000 bytes of
    // content.
    EXPECT_TRUE(f.readAll() == old) << "the old file byte for byte";
    f.close();
    // just the room: written whole
    save(room);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray now = f.readAll();
    ASSERT_EQ(now.size(), room);
    auto r = StreamerOf(now);
    ASSERT_EQ(r->ReadBegin(1), 1);
    // Jumps over the body to the closing tag, so ReadEnd confirms that the last 4 bytes really
    // arrived.
    r->Set_Position(room - 4);
    r->ReadEnd();
    EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::Files), QStringList{QStringLiteral("hall.orva3")});
}
