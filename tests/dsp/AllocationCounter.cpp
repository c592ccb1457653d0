/*
 * Counts allocations by defining malloc, calloc and realloc itself, so every such call in the
 * program lands here and is forwarded to the C library's own entry points. Only the thread inside
 * a live AllocationCounter adds to the count.
 */
#include "AllocationCounter.h"

#include <cstddef>

// The C library's own entry points, which the replacements below forward to.
extern "C" void* __libc_malloc (std::size_t size);
extern "C" void* __libc_calloc (std::size_t count, std::size_t size);
extern "C" void* __libc_realloc (void* pointer, std::size_t size);

namespace
{
// These are thread_local, so allocations made on other threads neither count nor race on the
// counter.
thread_local bool counting = false;
thread_local int allocations = 0;

void noteAllocation() noexcept
{
    if (counting)
        ++allocations;
}
} // namespace

extern "C" void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* pointer, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (pointer, size);
}

AllocationCounter::AllocationCounter() noexcept
{
    allocations = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter() { counting = false; }

int AllocationCounter::count() const noexcept { return allocations; }
