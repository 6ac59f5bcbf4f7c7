// File probe, load messages and the small streamed kinds.

#include "W_Stream_Utils.h"

#include "StreamTestUtils.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kPrg = QStringLiteral("Orva Lynsoft 000 2.000");
// Decides for the older layout, whose stream holds this text and no program name. With an empty
// format such a file is refused.
const QString kFormat = QStringLiteral("Orva Project 000 1.000");

/// A principal header and a first block naming the program `prg`.
QByteArray ProgramStream(const QString& prg)
{
    // The order matters for the probe: principal header first, then a block of version 1 with the
    // program text at its start. The integer behind it stands for data the probe has to cope with.
    auto s = TWStreamer::Create_Memory();
    s->WritePrincipalFileVersion();
    s->WriteBegin(1);
    s->WritePrgVersion(prg);
    s->WriteInt(12345); // the program's own data
    s->WriteEnd();
    return BytesOf(*s);
}

// The older layout has no principal header and no block: the format text comes first, and data
// follows directly.
QByteArray OlderLayoutStream(const QString& formatStr)
{
    auto s = TWStreamer::Create_Memory();
    s->WriteFileVersion(formatStr);
    s->WriteInt(1);
    return BytesOf(*s);
}

} // namespace

TEST(W_Stream_Utils_Probe, TellsTheFilesOfAProgram)
{
    QTemporaryDir dir;
    // A header text followed by one lone integer and then the end of the data, so no complete
    // first block can be read.
    const QByteArray broken = TBytes().str("KTTeam File 000 1.000").i32(1101).data();
    // The concatenated cases show that the probe goes on behind a section of another program: a
    // matching second section gives true, while garbage there gives false and no exception.
    struct Case { const char* name; QByteArray bytes; QString prg, format; bool expected; } cases[] = {
        {"own", ProgramStream(kPrg), kPrg, kFormat, true},
        {"own, other letter case", ProgramStream(QStringLiteral("ORVA LYNSOFT 000 2.000")), kPrg, kFormat, true},
        {"own, other numbers", ProgramStream(QStringLiteral("Orva Lynsoft 000 2.001")), kPrg, kFormat, false},
        {"other program", ProgramStream(QStringLiteral("Orva Venue 000 3.000")), kPrg, kFormat, false},
        {"other, then own", ProgramStream(QStringLiteral("Orva Venue 000 3.000")) + ProgramStream(kPrg), kPrg,
         kFormat, true},
        {"other, then garbage", ProgramStream(QStringLiteral("Orva Venue 000 3.000")) + QByteArray("xyz"), kPrg,
         kFormat, false},
        {"older layout", OlderLayoutStream(kFormat), kPrg, kFormat, true},
        {"older layout, no format", OlderLayoutStream(kFormat), kPrg, QString(), false},
        {"older layout, other format", OlderLayoutStream(QStringLiteral("Orva Venue 000 1.000")), kPrg, kFormat,
         false},
        {"broken first block", broken, kPrg, kFormat, false},
        {"empty file", QByteArray(), kPrg, kFormat, false},
        {"no expected program", ProgramStream(kPrg), QString(), kFormat, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString name = dir.filePath(QString::number(++n));
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closing writes out the buffered bytes; the probe opens the file by name and would
        // otherwise see it empty or cut short.
        f.close();
        // Starts as the opposite of the expected answer, so a call that throws also fails the
        // comparison below instead of passing by chance.
        bool got = !c.expected;
        EXPECT_NO_THROW(got = CheckStreamFileKind(name, c.prg, c.format)) << c.name;
        EXPECT_EQ(got, c.expected) << c.name;
    }
    EXPECT_FALSE(CheckStreamFileKind(dir.filePath(QStringLiteral("missing")), kPrg, kFormat));
}

TEST(W_Stream_Utils_Messages, Texts)
{
    EXPECT_EQ(MsgNewerFileVersion(),
              QStringLiteral("This file was saved by a newer version of this application and may contain infomation, "
                             "which this version cannot support. \r\nPlease note, that some information may be lost "
                             "if you save this file. \r\nIt is recommended to update to the latest version of this "
                             "program."));
    EXPECT_EQ(MsgPartialRead(), QStringLiteral("An error occured during opening the file.\r\nHowever, the data could "
                                               "be read partially. Some information may be lost."));
    EXPECT_EQ(MsgUnitConfigChange(),
              QStringLiteral("Please note, this project is changing the Unit-configuration of input-values."));
}

TEST(W_Stream_Utils_Kinds, FontStyleSets)
{
    for (int bits = 0; bits < 16; ++bits) {
        const TFontStyleSet set = TFontStyleSet::FromByte(uint8_t(bits));
        auto s = TWStreamer::Create_Memory();
        WriteFontStyleSet(set, *s);
        // 24 bytes: 12 for the block's beginning, 4 for the count, one byte for each of four
        // styles and 4 for the end mark.
        EXPECT_EQ(s->Size(), 12 + 4 + 4 + 4);
        s->Reset();
        // The target starts with styles set, so a reader that only added to the old set would
        // already fail at bits 0.
        TFontStyleSet got = TFontStyleSet::FromByte(0xFF);
        ReadFontStyleSet(*s, got);
        EXPECT_EQ(got, set) << bits;
    }
    // a count other than 4: the stored bytes are skipped and the set is empty
    const QByteArray three = TBytes().begin(1, 12 + 4 + 3).i32(3).u8(1).u8(1).u8(1).i32(101).i32(77).data();
    auto s = StreamerOf(three);
    TFontStyleSet got{gfsBold};
    ReadFontStyleSet(*s, got);
    EXPECT_TRUE(got.IsEmpty());
    EXPECT_FALSE(s->Get_IsNewerStream());
    int32_t next = 0;
    // 77 lies directly behind the end mark 101. Reading it next proves that the skipped block was
    // left at exactly its end.
    s->Get_Stream().Read(&next, 4);
    EXPECT_EQ(next, 77);

    for (int32_t bad : {-1, 1000}) {
        // The block ends at 16, right behind the count, so no bytes exist for the elements. Unlike
        // the count 3 above, which its block really holds, these counts raise.
        auto b = StreamerOf(TBytes().begin(1, 16).i32(bad).i32(101).data());
        EXPECT_TRUE(RaisesBroken([&] { ReadFontStyleSet(*b, got); })) << bad;
    }
}

TEST(W_Stream_Utils_Kinds, ComplexMatrices)
{
    const TComplexMatrix cases[] = {
        {},
        {{{1, 2}, {3, 4}, {5, 6}}, {{7, 8}, {9, 10}, {11, 12}}},
        {{{1, 2}}, {}, {{3, 4}, {5, 6}}}, // rows of different lengths
    };
    for (const TComplexMatrix& m : cases) {
        auto s = TWStreamer::Create_Memory();
        WriteComplexMatrix(m, *s);
        s->Reset();
        // The stale value must vanish, also when the empty matrix is read.
        TComplexMatrix got{{{9, 9}}};
        ReadComplexMatrix(*s, got);
        EXPECT_EQ(got, m);
        EXPECT_FALSE(s->Get_IsNewerStream());
        EXPECT_TRUE(s->Eof());
    }
    // no rows: rows 0 and columns 0
    auto e = TWStreamer::Create_Memory();
    WriteComplexMatrix({}, *e);
    // Version 2 stores both counts before the values: 12 + 4 + 4 puts the end mark at 20, and the
    // mark is the version plus 100.
    EXPECT_EQ(BytesOf(*e), TBytes().begin(2, 20).i32(0).i32(0).i32(102).data());
    // a ragged matrix keeps the older layout, which older readers read as well
    auto r = TWStreamer::Create_Memory();
    WriteComplexMatrix(cases[2], *r);
    r->Reset();
    // ReadBegin gives the stored version, not the one asked for. One column count cannot describe
    // rows of 1, 0 and 2 values, hence version 1.
    EXPECT_EQ(r->ReadBegin(2), 1);
}

TEST(W_Stream_Utils_Kinds, OlderComplexMatrixLayout)
{
    TBytes b;
    // Two rows: the first holds its count 1 and one value of 16 bytes, the second only its count
    // 0. The end mark therefore stands at 12 + 4 + 20 + 4 = 40.
    b.begin(1, 12 + 4 + (4 + 16) + 4).i32(2).i32(1).f64(1).f64(2).i32(0).i32(101);
    auto s = StreamerOf(b.data());
    TComplexMatrix got;
    ReadComplexMatrix(*s, got);
    EXPECT_EQ(got, (TComplexMatrix{{{1, 2}}, {}}));
}

TEST(W_Stream_Utils_Kinds, DamagedCountsAreBrokenStreams)
{
    // Wraps the fields in a block with a correct end position and end mark, so that only the
    // counts inside can cause the refusal.
    auto matrix = [](const TBytes& fields, int32_t version) {
        return TBytes().begin(version, 12 + fields.size()).raw(fields.data().constData(), int(fields.size()))
            .i32(version + 100).data();
    };
    // Both counts must be checked, and their product in more than 32 bits: 0x10000 times 0x10000
    // would wrap to 0 there. With 0 columns the product is 0 bytes, so a comparison with the
    // remaining bytes alone would accept 0x7FFFFFFF rows.
    const QByteArray cases[] = {
        matrix(TBytes().i32(-1).i32(2), 2),
        matrix(TBytes().i32(2).i32(-2), 2),
        matrix(TBytes().i32(0x10000).i32(0x10000), 2),     // 4 G values
        matrix(TBytes().i32(0x7FFFFFFF).i32(0), 2),        // rows of nothing
        matrix(TBytes().i32(1).i32(2).f64(1).f64(2), 2),   // one value of two
        matrix(TBytes().i32(0x7FFFFFFF), 1),
        matrix(TBytes().i32(1).i32(0x7FFFFFFF), 1),
        matrix(TBytes().i32(1).i32(-1), 1),
    };
    for (const QByteArray& c : cases) {
        auto s = StreamerOf(c);
        TComplexMatrix m;
        EXPECT_TRUE(RaisesBroken([&] { ReadComplexMatrix(*s, m); })) << c.toHex().constData();
    }
    for (int32_t count : {-1, 0x7FFFFFFF, 2}) {
        // Behind the count the block has room for 4 bytes. A count of 2 needs 8 bytes as integers
        // and 32 as triangle indexes, so it is refused like the absurd ones.
        const QByteArray bytes = TBytes().begin(1, 12 + 8).i32(count).i32(5).i32(101).data();
        auto a = StreamerOf(bytes);
        TIntegerVector iv;
        EXPECT_TRUE(RaisesBroken([&] { ReadIntVectorBlock(*a, iv); })) << count;
        auto t = StreamerOf(bytes);
        TTriIndexVector tv;
        EXPECT_TRUE(RaisesBroken([&] { ReadTriIndexVector(*t, tv); })) << count;
    }
}

TEST(W_Stream_Utils_Kinds, IntegerAndTriangleIndexArrays)
{
    const TIntegerVector iv{3, -4, 0x7FFFFFFF};
    // The braces fill Prop first and Index3 last, which the checks of gtv[1] below rely on.
    TTriIndexVector tv(2);
    tv[0] = {1, 2, 3, 4};
    tv[1] = {-1, 5, 6, 7};
    auto s = TWStreamer::Create_Memory();
    WriteIntVectorBlock(iv, *s);
    WriteTriIndexVector(tv, *s);
    // An empty array still writes a whole block; without it the third read below would find
    // nothing.
    WriteIntVectorBlock({}, *s);
    EXPECT_EQ(BytesOf(*s).left(16 + 12 + 4), TBytes().begin(1, 28).i32(3).i32(3).i32(-4).i32(0x7FFFFFFF).i32(101).data());
    s->Reset();
    // `empty` starts with one element to show that reading a count of 0 clears the target.
    TIntegerVector giv, empty{1};
    TTriIndexVector gtv;
    ReadIntVectorBlock(*s, giv);
    ReadTriIndexVector(*s, gtv);
    ReadIntVectorBlock(*s, empty);
    EXPECT_EQ(giv, iv);
    ASSERT_EQ(gtv.size(), 2u);
    EXPECT_EQ(gtv[1].Prop, -1);
    EXPECT_EQ(gtv[1].Index3, 7);
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(s->Eof());
}
