#pragma once

/** Counts the heap allocations that the calling thread makes while a scope is alive, through
    every entry point: malloc, calloc, realloc, memalign, aligned_alloc, posix_memalign, valloc
    and every form of operator new. The binary that links it has its allocator replaced, which
    AddressSanitizer cannot share, so it stays out of the other test binaries. */
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    int count() const noexcept;
};
