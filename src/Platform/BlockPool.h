#pragma once

#include <cstddef>
#include <mutex>
#include <new>

/// Blocks of one size for objects made by the hundred thousand (the
/// triangles and points of result meshes). Blocks are cut from 2 MB chunks
/// that the kernel may back with huge pages, so a fresh mesh of tens of
/// megabytes costs a few page faults instead of one per 4 KB. Up to eight
/// empty chunks are kept for the next mesh; beyond that a chunk's memory
/// goes back to the system when its last block is freed. Where the system
/// can take pages back lazily (Linux), such a chunk is handed over that way
/// and kept: the kernel reclaims its pages only when it needs memory, and
/// until then the next mesh of that size reuses them without faulting and
/// clearing them again. Thread-safe. In sanitizer builds every block comes
/// from the normal heap, so use after free stays visible.
class TBlockPool
{
public:
    explicit TBlockPool(size_t aBlockSize);
    ~TBlockPool();
    TBlockPool(const TBlockPool&) = delete;
    TBlockPool& operator=(const TBlockPool&) = delete;

    void* Allocate();
    void Free(void* aBlock) noexcept;

    /// While it lives, the blocks its thread takes from the pool and gives
    /// back go through a store of its own, which meets the pool's lock once
    /// per many blocks instead of once per block: for a thread that builds
    /// or frees a whole mesh while other threads do the same with theirs.
    /// Made and destroyed on one thread, innermost first, before its pool
    /// goes; on destruction every block it still holds goes back to the
    /// pool. Blocks taken inside may be freed outside and the other way
    /// round, on any thread.
    class TThreadBatch
    {
    public:
        explicit TThreadBatch(TBlockPool& aPool);
        ~TThreadBatch();
        TThreadBatch(const TThreadBatch&) = delete;
        TThreadBatch& operator=(const TThreadBatch&) = delete;

    private:
        friend class TBlockPool;
        static constexpr size_t Capacity = 256;
        void* Take();
        void Give(void* aBlock) noexcept;
        TBlockPool& FPool;
        TThreadBatch* FOuter = nullptr; ///< the thread's batch made before this one
        size_t FCount = 0;
        void* FBlocks[Capacity];
    };

    size_t BlockSize() const { return FBlockSize; }
    /// Chunks held from the system (for tests), without the ones handed back lazily.
    size_t ChunkCount() const;
    /// Chunks handed back lazily and kept for reuse (for tests).
    size_t LazyChunkCount() const;
    /// False in sanitizer builds, where blocks come from the heap.
    static bool Pooling();

    static constexpr size_t ChunkSize = size_t(2) << 20;

private:
    struct TChunk;
    /// The thread's batch of this pool, null without one.
    TThreadBatch* Batch() const noexcept;
    void* AllocateLocked();
    void FreeLocked(void* aBlock) noexcept;
    void Unlink(TChunk* c) noexcept;
    void PushFront(TChunk* c) noexcept;

    size_t FBlockSize;
    size_t FBlocksPerChunk;
    mutable std::mutex FLock;
    TChunk* FRoom = nullptr; // chunks with a free block, most recently freed into first
    size_t FChunks = 0;
    size_t FEmpty = 0; // chunks in FRoom with no block in use
    // chunks whose pages were handed back lazily, to be reused before new ones
    static constexpr size_t MaxLazyChunks = 512;
    void* FLazy[MaxLazyChunks] = {};
    size_t FLazyCount = 0;
};

/// Class-level operator new and delete over one pool per class: put
/// `SP_POOLED_NEW(TClass)` in the class body. Pools are never destroyed, so
/// objects may outlive static destruction.
#define SP_POOLED_NEW(TClass)                                                                                         \
    static TBlockPool& BlockPool()                                                                                     \
    {                                                                                                                  \
        static TBlockPool* pool = new TBlockPool(sizeof(TClass));                                                      \
        return *pool;                                                                                                  \
    }                                                                                                                  \
    static void* operator new(size_t aSize)                                                                            \
    {                                                                                                                  \
        return aSize == sizeof(TClass) ? BlockPool().Allocate() : ::operator new(aSize);                               \
    }                                                                                                                  \
    static void operator delete(void* aBlock, size_t aSize) noexcept                                                   \
    {                                                                                                                  \
        if (aSize == sizeof(TClass))                                                                                   \
            BlockPool().Free(aBlock);                                                                                  \
        else                                                                                                           \
            ::operator delete(aBlock);                                                                                 \
    }

/// Memory for large working arrays that are read at random (the search
/// tables of a mesh being built): from 1 MB on it is mapped whole in 2 MB
/// steps that the kernel may back with huge pages, so random reads do not
/// miss the address translation as well; smaller sizes come from the heap.
/// A freed mapping is handed back to the system lazily and kept for the
/// next array of its size, which then finds its pages without faulting
/// and clearing them again. Thread-safe. In sanitizer builds everything
/// comes from the heap.
void* AllocateLargeArray(size_t aBytes);
void FreeLargeArray(void* aBlock, size_t aBytes) noexcept;

/// The allocator of std::vector over AllocateLargeArray.
template <typename T>
struct TLargeArrayAllocator
{
    using value_type = T;
    TLargeArrayAllocator() = default;
    template <typename U>
    TLargeArrayAllocator(const TLargeArrayAllocator<U>&) noexcept {}
    T* allocate(size_t n)
    {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLargeArray(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { FreeLargeArray(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const TLargeArrayAllocator<U>&) const noexcept { return true; }
};
