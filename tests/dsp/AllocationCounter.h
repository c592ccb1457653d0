#pragma once

/** Counts the heap allocations (malloc, calloc, realloc, and so operator new) that the
    current thread makes while a scope is alive. */
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    int count() const noexcept;
};
