// Counts stored in a block stream: a damaged count is refused before
// anything is reserved for its elements, whatever the size of the element
// type. The allocations of the read are watched on the test's thread.

#include "W_Files.h"
#include "W_Stream.h"
#include "W_Stream_Utils.h"

#include "AllocationWatch.h"
#include "StreamTestUtils.h"

#include <gtest/gtest.h>

#include <functional>

TEST(W_Stream_Counts, ADamagedCountIsRefusedBeforeItsElementsAreReserved)
{
    // Every case is a block of version 1 whose field is a count of n
    // elements followed by n bytes: room for n elements of one byte, never
    // for n of the type's own size.
    constexpr int32_t n = 1 << 16;
    const QByteArray filler(n, '\x7F');
    struct TCase
    {
        const char* Name;
        int32_t Block;                          ///< the version of the reader's own block, 0 for none
        std::function<void(TBytes&)> Counts;    ///< what comes before the n bytes
        std::function<void(TWStreamer&)> Read;
    };
    const TCase cases[] = {
        {"integers (4 bytes)", 0, [](TBytes& b) { b.i32(n).i32(4); },
         [](TWStreamer& s) { TIntegerVector v; s.ReadIntegerVector(v); }},
        {"doubles (8 bytes)", 0, [](TBytes& b) { b.i32(n).i32(8); },
         [](TWStreamer& s) { TZahlVector v; s.ReadZahlVector(v); }},
        {"complex numbers (16 bytes)", 0, [](TBytes& b) { b.i32(n).i32(16); },
         [](TWStreamer& s) { TComplexVector v; s.ReadComplexVector(v); }},
        {"3-vectors (24 bytes)", 0, [](TBytes& b) { b.i32(n).i32(24); },
         [](TWStreamer& s) { T3VectorVector v; s.Read3VectorVector(v); }},
        {"integer block (4 bytes)", 1, [](TBytes& b) { b.i32(n); },
         [](TWStreamer& s) { TIntegerVector v; ReadIntVectorBlock(s, v); }},
        {"triangle indexes (16 bytes)", 1, [](TBytes& b) { b.i32(n); },
         [](TWStreamer& s) { TTriIndexVector v; ReadTriIndexVector(s, v); }},
        {"complex matrix (16 bytes)", 2, [](TBytes& b) { b.i32(n / 64).i32(64); },
         [](TWStreamer& s) { TComplexMatrix m; ReadComplexMatrix(s, m); }},
        // rows of the older layout hold their own count: a count that fits
        // the bytes, rows that do not
        {"complex matrix of the older layout (a row of 4 bytes at least)", 1, [](TBytes& b) { b.i32(n / 4); },
         [](TWStreamer& s) { TComplexMatrix m; ReadComplexMatrix(s, m); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBytes counts;
        c.Counts(counts);
        TBytes field;
        // block ends are stream positions: the case's block starts at 12
        if (c.Block > 0) field.begin(c.Block, 12 + 12 + counts.size() + n);
        field.raw(counts.data().constData(), int(counts.size())).raw(filler.constData(), n);
        if (c.Block > 0) field.i32(c.Block + 100);
        // the field in a block of its own, with more file after it
        TBytes b;
        b.begin(1, 12 + field.size()).raw(field.data().constData(), int(field.size())).i32(101);
        b.raw(filler.constData(), 256);
        auto s = StreamerOf(b.data());
        ASSERT_EQ(s->ReadBegin(1), 1);
        {
            const TAllocationWatch watch;
            EXPECT_TRUE(RaisesBroken([&] { c.Read(*s); }));
        }
        // the refusal came before a reservation for the elements: nothing
        // near the input's size was asked for
        EXPECT_LT(LargestAllocation, std::size_t(n) / 2) << "largest allocation";
        EXPECT_LT(AllocatedBytes, std::size_t(n)) << "all allocations of the read";
    }
}
