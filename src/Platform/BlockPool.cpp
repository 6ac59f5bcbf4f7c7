#include "Platform/BlockPool.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define SP_POOL_PASSTHROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SP_POOL_PASSTHROUGH 1
#endif
#endif
#ifndef SP_POOL_PASSTHROUGH
#define SP_POOL_PASSTHROUGH 0
#endif

// A chunk starts with its header; blocks follow, first from the free list,
// then from the untouched rest (so a fresh chunk is touched only as far as
// it is used).
struct TBlockPool::TChunk
{
    TChunk* Prev = nullptr;
    TChunk* Next = nullptr;
    void* FreeList = nullptr;
    size_t Used = 0;
    size_t Cut = 0; // blocks cut so far
    bool InRoom = false;
};

namespace {

// Empty chunks kept for the next mesh, so that remeshing does not fault
// and clear its pages again.
constexpr size_t MaxEmptyChunks = 8;

constexpr size_t HeaderSize = (sizeof(void*) * 8 + 63) / 64 * 64;

} // namespace

TBlockPool::TBlockPool(size_t aBlockSize)
{
    const size_t align = alignof(std::max_align_t);
    FBlockSize = (std::max(aBlockSize, sizeof(void*)) + align - 1) / align * align;
    FBlocksPerChunk = (ChunkSize - HeaderSize) / FBlockSize;
}

TBlockPool::~TBlockPool()
{
    // Only chunks with room are known here; a pool is destroyed only when
    // all its blocks are back (tests), which leaves at most the spare chunk.
    while (FRoom) {
        TChunk* c = FRoom;
        Unlink(c);
        c->~TChunk();
        std::free(c);
    }
    while (FLazyCount > 0) std::free(FLazy[--FLazyCount]);
}

bool TBlockPool::Pooling() { return !SP_POOL_PASSTHROUGH; }

size_t TBlockPool::ChunkCount() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FChunks;
}

size_t TBlockPool::LazyChunkCount() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FLazyCount;
}

void TBlockPool::Unlink(TChunk* c) noexcept
{
    if (c->Prev) c->Prev->Next = c->Next; else FRoom = c->Next;
    if (c->Next) c->Next->Prev = c->Prev;
    c->Prev = c->Next = nullptr;
    c->InRoom = false;
}

void TBlockPool::PushFront(TChunk* c) noexcept
{
    c->Prev = nullptr;
    c->Next = FRoom;
    if (FRoom) FRoom->Prev = c;
    FRoom = c;
    c->InRoom = true;
}

namespace {

/// The batches of the running thread, the innermost first.
thread_local TBlockPool::TThreadBatch* ThreadBatches = nullptr;

} // namespace

TBlockPool::TThreadBatch::TThreadBatch(TBlockPool& aPool) : FPool(aPool), FOuter(ThreadBatches)
{
    ThreadBatches = this;
}

TBlockPool::TThreadBatch::~TThreadBatch()
{
    ThreadBatches = FOuter;
    if (FCount == 0) return;
    std::lock_guard<std::mutex> lock(FPool.FLock);
    // the last in hand first: the pool hands them out again in the order they came
    for (size_t i = 0; i < FCount; ++i) FPool.FreeLocked(FBlocks[i]);
    FCount = 0;
}

void* TBlockPool::TThreadBatch::Take()
{
    if (FCount == 0) {
        // held in reverse, so that they are handed out in the pool's order
        constexpr size_t n = Capacity / 2;
        size_t got = 0;
        {
            std::lock_guard<std::mutex> lock(FPool.FLock);
            try {
                for (; got < n; ++got) FBlocks[n - 1 - got] = FPool.AllocateLocked();
            } catch (const std::bad_alloc&) {
                if (got == 0) throw;
            }
        }
        for (size_t i = 0; i < got; ++i) FBlocks[i] = FBlocks[n - got + i];
        FCount = got;
    }
    return FBlocks[--FCount];
}

void TBlockPool::TThreadBatch::Give(void* aBlock) noexcept
{
    if (FCount == Capacity) {
        // the blocks freed longest ago go back, the latest stay at hand
        constexpr size_t n = Capacity / 2;
        std::lock_guard<std::mutex> lock(FPool.FLock);
        for (size_t i = 0; i < n; ++i) FPool.FreeLocked(FBlocks[i]);
        for (size_t i = n; i < Capacity; ++i) FBlocks[i - n] = FBlocks[i];
        FCount = Capacity - n;
    }
    FBlocks[FCount++] = aBlock;
}

TBlockPool::TThreadBatch* TBlockPool::Batch() const noexcept
{
    for (TThreadBatch* b = ThreadBatches; b != nullptr; b = b->FOuter)
        if (&b->FPool == this) return b;
    return nullptr;
}

void* TBlockPool::Allocate()
{
    if (SP_POOL_PASSTHROUGH || FBlocksPerChunk == 0) return ::operator new(FBlockSize);
    if (TThreadBatch* b = Batch()) return b->Take();
    std::lock_guard<std::mutex> lock(FLock);
    return AllocateLocked();
}

void* TBlockPool::AllocateLocked()
{
    TChunk* c = FRoom;
    if (!c) {
        // a chunk handed back lazily holds either its old bytes or zeros:
        // both are fine for blocks not yet cut, and the header is made anew
        void* mem = FLazyCount > 0 ? FLazy[--FLazyCount] : nullptr;
        if (!mem) {
            mem = std::aligned_alloc(ChunkSize, ChunkSize);
            if (!mem) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
            madvise(mem, ChunkSize, MADV_HUGEPAGE);
#endif
        }
        c = new (mem) TChunk;
        ++FChunks;
        ++FEmpty;
        PushFront(c);
    }
    void* block;
    if (c->Used == 0) --FEmpty;
    if (c->FreeList) {
        block = c->FreeList;
        c->FreeList = *static_cast<void**>(block);
    } else {
        block = reinterpret_cast<char*>(c) + HeaderSize + c->Cut * FBlockSize;
        ++c->Cut;
    }
    if (++c->Used == FBlocksPerChunk) Unlink(c);
    return block;
}

void TBlockPool::Free(void* aBlock) noexcept
{
    if (!aBlock) return;
    if (SP_POOL_PASSTHROUGH || FBlocksPerChunk == 0) {
        ::operator delete(aBlock);
        return;
    }
    if (TThreadBatch* b = Batch()) {
        b->Give(aBlock);
        return;
    }
    std::lock_guard<std::mutex> lock(FLock);
    FreeLocked(aBlock);
}

void TBlockPool::FreeLocked(void* aBlock) noexcept
{
    auto* c = reinterpret_cast<TChunk*>(reinterpret_cast<uintptr_t>(aBlock) & ~(uintptr_t(ChunkSize) - 1));
    *static_cast<void**>(aBlock) = c->FreeList;
    c->FreeList = aBlock;
    --c->Used;
    if (!c->InRoom) PushFront(c);
    if (c->Used == 0 && ++FEmpty > MaxEmptyChunks) {
        Unlink(c);
        c->~TChunk();
        --FChunks;
        --FEmpty;
#if defined(__linux__) && defined(MADV_FREE)
        if (FLazyCount < MaxLazyChunks && madvise(c, ChunkSize, MADV_FREE) == 0) {
            FLazy[FLazyCount++] = c;
            return;
        }
#endif
        std::free(c);
    }
}

namespace {

#if defined(__linux__) && !SP_POOL_PASSTHROUGH
constexpr size_t LargeArrayMin = size_t(1) << 20;
constexpr size_t HugePage = size_t(2) << 20;

size_t LargeArrayMapped(size_t aBytes) { return (aBytes + HugePage - 1) / HugePage * HugePage; }

// Mappings of freed arrays, handed back to the system lazily and kept for
// the next array of the same size (the next mesh of a plane asks for the
// same sizes again), the oldest dropped first.
struct TSpareArrays
{
    static constexpr size_t Max = 8;
    std::mutex Lock;
    void* At[Max] = {};
    size_t Size[Max] = {};
    size_t Count = 0;
};

TSpareArrays& SpareArrays()
{
    static TSpareArrays* spares = new TSpareArrays; // never destroyed: arrays may outlive static destruction
    return *spares;
}
#endif

} // namespace

void* AllocateLargeArray(size_t aBytes)
{
#if defined(__linux__) && !SP_POOL_PASSTHROUGH
    if (aBytes >= LargeArrayMin && aBytes < size_t(-1) / 2) {
        const size_t size = LargeArrayMapped(aBytes);
        {
            TSpareArrays& spares = SpareArrays();
            std::lock_guard<std::mutex> lock(spares.Lock);
            for (size_t i = spares.Count; i-- > 0;)
                if (spares.Size[i] == size) {
                    void* mem = spares.At[i];
                    for (size_t k = i + 1; k < spares.Count; ++k) {
                        spares.At[k - 1] = spares.At[k];
                        spares.Size[k - 1] = spares.Size[k];
                    }
                    --spares.Count;
                    return mem;
                }
        }
        // mapped one huge page more than asked and trimmed to a huge page's
        // border on both sides, so that the whole array can be backed by them
        void* mem = mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mem == MAP_FAILED) throw std::bad_alloc();
        const auto at = reinterpret_cast<uintptr_t>(mem);
        const uintptr_t start = (at + HugePage - 1) & ~(uintptr_t(HugePage) - 1);
        if (start > at) munmap(mem, start - at);
        munmap(reinterpret_cast<void*>(start + size), at + HugePage - start);
#if defined(MADV_HUGEPAGE)
        madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
#endif
        return reinterpret_cast<void*>(start);
    }
#endif
    return ::operator new(aBytes);
}

void FreeLargeArray(void* aBlock, [[maybe_unused]] size_t aBytes) noexcept
{
    if (!aBlock) return;
#if defined(__linux__) && !SP_POOL_PASSTHROUGH
    if (aBytes >= LargeArrayMin && aBytes < size_t(-1) / 2) {
        const size_t size = LargeArrayMapped(aBytes);
#if defined(MADV_FREE)
        if (madvise(aBlock, size, MADV_FREE) == 0) {
            TSpareArrays& spares = SpareArrays();
            std::lock_guard<std::mutex> lock(spares.Lock);
            if (spares.Count == TSpareArrays::Max) {
                munmap(spares.At[0], spares.Size[0]);
                for (size_t k = 1; k < spares.Count; ++k) {
                    spares.At[k - 1] = spares.At[k];
                    spares.Size[k - 1] = spares.Size[k];
                }
                --spares.Count;
            }
            spares.At[spares.Count] = aBlock;
            spares.Size[spares.Count] = size;
            ++spares.Count;
            return;
        }
#endif
        munmap(aBlock, size);
        return;
    }
#endif
    ::operator delete(aBlock);
}
