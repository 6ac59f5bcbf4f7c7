// Blocks of one size over large chunks: reuse, the chunks given back, the
// batches of threads that build side by side, and classes whose objects
// come from a pool.
#include "Platform/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <functional>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(BlockPool, BlocksAreAlignedDistinctAndWritable)
{
    TBlockPool pool(40);
    EXPECT_EQ(pool.BlockSize() % alignof(std::max_align_t), 0u);
    std::set<void*> seen;
    std::vector<void*> blocks;
    for (int i = 0; i < 1000; ++i) {
        void* b = pool.Allocate();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % alignof(std::max_align_t), 0u);
        std::memset(b, i & 0xFF, 40);
        EXPECT_TRUE(seen.insert(b).second);
        blocks.push_back(b);
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[39], i & 0xFF) << i;
    for (void* b : blocks) pool.Free(b);
    // a freed block is handed out again before fresh memory (the sanitizer's
    // heap holds freed blocks back)
    void* again = pool.Allocate();
    if (TBlockPool::Pooling()) {
        EXPECT_TRUE(seen.count(again));
    }
    pool.Free(again);
}

TEST(BlockPool, EmptyChunksBeyondTheSpareOnesGoBackToTheSystem)
{
    if (!TBlockPool::Pooling()) GTEST_SKIP() << "sanitizer build: blocks come from the heap";
    TBlockPool pool(256);
    const size_t perChunk = (TBlockPool::ChunkSize - 64) / 256;
    std::vector<void*> blocks;
    for (size_t i = 0; i < perChunk * 20; ++i) blocks.push_back(pool.Allocate());
    EXPECT_GE(pool.ChunkCount(), 20u);
    EXPECT_LE(pool.ChunkCount(), 21u);
    // free every other block first: no chunk is empty, none goes back
    for (size_t i = 0; i < blocks.size(); i += 2) pool.Free(blocks[i]);
    EXPECT_GE(pool.ChunkCount(), 20u);
    for (size_t i = 1; i < blocks.size(); i += 2) pool.Free(blocks[i]);
    EXPECT_EQ(pool.ChunkCount(), 8u);
    // the kept chunks serve the next round without asking the system
    for (size_t i = 0; i < perChunk * 8; ++i) blocks[i] = pool.Allocate();
    EXPECT_EQ(pool.ChunkCount(), 8u);
    for (size_t i = 0; i < perChunk * 8; ++i) pool.Free(blocks[i]);
}

TEST(BlockPool, ChunksHandedBackLazilyServeTheNextLargeRoundWithFreshBlocks)
{
    if (!TBlockPool::Pooling()) GTEST_SKIP() << "sanitizer build: blocks come from the heap";
    TBlockPool pool(256);
    const size_t perChunk = (TBlockPool::ChunkSize - 64) / 256;
    std::vector<void*> blocks(perChunk * 20);
    for (int round = 0; round < 3; ++round) {
        std::set<void*> seen;
        for (size_t i = 0; i < blocks.size(); ++i) {
            blocks[i] = pool.Allocate();
            std::memset(blocks[i], round + 1, 256);
            EXPECT_TRUE(seen.insert(blocks[i]).second);
        }
        EXPECT_EQ(pool.LazyChunkCount(), 0u);
        bool kept = true;
        for (void* b : blocks) kept = kept && static_cast<unsigned char*>(b)[255] == round + 1;
        EXPECT_TRUE(kept) << round;
        for (void* b : blocks) pool.Free(b);
        EXPECT_EQ(pool.ChunkCount(), 8u);
#if defined(__linux__)
        EXPECT_EQ(pool.LazyChunkCount(), 12u);
#endif
    }
}

TEST(BlockPool, ThreadBatchesHandOutEachBlockOnceAndGiveEverythingBack)
{
    if (!TBlockPool::Pooling()) GTEST_SKIP() << "sanitizer build: blocks come from the heap";
    TBlockPool pool(256), other(64);
    const size_t perChunk = (TBlockPool::ChunkSize - 64) / 256;
    // threads with batches of both pools side by side, each writing its own
    // mark into its blocks; half of each thread's blocks are freed by the
    // next thread, outside its batches
    constexpr int threads = 6;
    const size_t each = perChunk * 2 + 77;
    std::vector<std::vector<void*>> blocks(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            TBlockPool::TThreadBatch batch(pool), otherBatch(other);
            std::vector<void*> small;
            for (size_t i = 0; i < each; ++i) {
                blocks[size_t(t)].push_back(pool.Allocate());
                std::memset(blocks[size_t(t)].back(), t + 1, 256);
                small.push_back(other.Allocate());
            }
            for (void* b : small) other.Free(b);
        });
    for (std::thread& th : workers) th.join();
    std::set<void*> seen;
    bool marked = true;
    for (int t = 0; t < threads; ++t)
        for (void* b : blocks[size_t(t)]) {
            EXPECT_TRUE(seen.insert(b).second);
            const auto* bytes = static_cast<unsigned char*>(b);
            marked = marked && bytes[0] == t + 1 && bytes[255] == t + 1;
        }
    EXPECT_TRUE(marked) << "no block was handed to two threads";
    workers.clear();
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            TBlockPool::TThreadBatch batch(pool);
            std::vector<void*>& mine = blocks[size_t(t)];
            for (size_t i = 0; i < mine.size(); i += 2) pool.Free(mine[i]);
        });
    for (std::thread& th : workers) th.join();
    for (auto& mine : blocks)
        for (size_t i = 1; i < mine.size(); i += 2) pool.Free(mine[i]);
    // everything is back: only the spare chunks stay
    EXPECT_EQ(pool.ChunkCount(), 8u);
    EXPECT_LE(other.ChunkCount(), 8u);

    // a batch on a fresh chunk hands its blocks out in the chunk's order
    TBlockPool fresh(256);
    std::vector<void*> inOrder;
    {
        TBlockPool::TThreadBatch batch(fresh);
        for (int i = 0; i < 300; ++i) inOrder.push_back(fresh.Allocate());
    }
    EXPECT_TRUE(std::is_sorted(inOrder.begin(), inOrder.end(), std::less<void*>()));
    for (void* b : inOrder) fresh.Free(b);
    EXPECT_EQ(fresh.ChunkCount(), 1u);
}

struct TPooledThing
{
    SP_POOLED_NEW(TPooledThing)
    virtual ~TPooledThing() = default;
    double Values[5] = {};
};

struct TBiggerThing : TPooledThing
{
    double More[7] = {};
};

TEST(BlockPool, APooledClassAndADerivedClassOfAnotherSizeBothLiveAndDie)
{
    std::vector<std::unique_ptr<TPooledThing>> things;
    for (int i = 0; i < 100; ++i) {
        if (i % 3 == 0) things.push_back(std::make_unique<TBiggerThing>());
        else things.push_back(std::make_unique<TPooledThing>());
        things.back()->Values[4] = i;
    }
    for (int i = 0; i < 100; ++i) EXPECT_EQ(things[static_cast<size_t>(i)]->Values[4], i);
    things.clear(); // the derived objects go back to the heap, the others to the pool
}

TEST(BlockPool, LargeArraysKeepTheirContentsAsTheyGrowPastTheMappedSize)
{
    // from the heap to whole mappings and on through several of them: every
    // byte written stays, the mappings lie on 2 MB borders and nothing
    // overlaps (a wrong trim would fault or clobber here)
    std::vector<uint32_t, TLargeArrayAllocator<uint32_t>> a, b;
    for (uint32_t i = 0; i < (3u << 20); ++i) {
        a.push_back(i * 2654435761u);
        b.push_back(~i);
    }
    if (TBlockPool::Pooling()) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a.data()) % (2u << 20), 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.data()) % (2u << 20), 0u);
    }
    bool same = true;
    for (uint32_t i = 0; i < a.size(); ++i) same = same && a[i] == i * 2654435761u && b[i] == ~i;
    EXPECT_TRUE(same);
    a.resize(10);
    a.shrink_to_fit(); // back to the heap
    EXPECT_EQ(a[9], 9u * 2654435761u);
}

} // namespace
