/*
 * Checks that AllocationCounter sees each allocation route it replaces. Each EntryPoint pairs a
 * test name with a lambda that allocates once through one route and releases the memory; the
 * parameterized suite runs every lambda inside a fresh counter and expects the count to move. A
 * separate test checks that an allocation made before the counter exists leaves its count at zero.
 */
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <new>

namespace
{
// Keeps the compiler from pairing an allocation with its release and dropping both.
void* volatile escape = nullptr;

// 64-byte alignment is above the default new alignment on the usual 64-bit platforms, so new of
// this type picks the align_val_t forms.
struct alignas (64) OverAligned
{
    char bytes[64];
};

struct EntryPoint
{
    const char* name;
    // std::function lets each case carry a different lambda; the EntryPoint values are built when
    // the suite is instantiated, outside any counter.
    std::function<void()> allocateAndRelease;
};

// Found by GoogleTest through argument-dependent lookup, so failure messages name the case instead
// of dumping its bytes.
void PrintTo (const EntryPoint& e, std::ostream* os) { *os << e.name; }

class AllocationCounterEntryPoints : public testing::TestWithParam<EntryPoint>
{
};

TEST_P (AllocationCounterEntryPoints, CountsEachAllocation)
{
    // Built before the call, so only allocations made inside allocateAndRelease count.
    const AllocationCounter allocations;
    GetParam().allocateAndRelease();
    // At least one rather than exactly one, so a route that also allocates on the side still
    // passes.
    EXPECT_GE (allocations.count(), 1);
}

INSTANTIATE_TEST_SUITE_P (Every, AllocationCounterEntryPoints,
                          testing::Values (EntryPoint { "Malloc",
                                                        []
                                                        {
                                                            escape = std::malloc (16);
                                                            std::free (escape);
                                                        } },
                                           EntryPoint { "Calloc",
                                                        []
                                                        {
                                                            escape = std::calloc (4, 4);
                                                            std::free (escape);
                                                        } },
                                           EntryPoint { "Realloc",
                                                        []
                                                        {
                                                            // realloc of null behaves as malloc, so this reaches
                                                            // the realloc replacement with a fresh allocation.
                                                            escape = std::realloc (nullptr, 16);
                                                            std::free (escape);
                                                        } },
                                           EntryPoint { "Memalign",
                                                        []
                                                        {
                                                            escape = memalign (64, 16);
                                                            std::free (escape);
                                                        } },
                                           EntryPoint { "AlignedAlloc",
                                                        []
                                                        {
                                                            // aligned_alloc expects the size to be a multiple of
                                                            // the alignment, hence 64 and 64.
                                                            escape = std::aligned_alloc (64, 64);
                                                            std::free (escape);
                                                        } },
                                           EntryPoint { "PosixMemalign",
                                                        []
                                                        {
                                                            void* pointer = nullptr;
                                                            // Checked inside the lambda, so a failing return
                                                            // shows among the test's results.
                                                            EXPECT_EQ (posix_memalign (&pointer, 64, 16), 0);
                                                            escape = pointer;
                                                            std::free (pointer);
                                                        } },
                                           EntryPoint { "New",
                                                        []
                                                        {
                                                            auto* p = new int (1);
                                                            escape = p;
                                                            delete p;
                                                        } },
                                           EntryPoint { "NewArray",
                                                        []
                                                        {
                                                            auto* p = new int[4];
                                                            escape = p;
                                                            delete[] p;
                                                        } },
                                           EntryPoint { "NewNothrow",
                                                        []
                                                        {
                                                            // The nothrow form is a separate replacement from
                                                            // plain new, so it needs its own case.
                                                            auto* p = new (std::nothrow) int (1);
                                                            escape = p;
                                                            delete p;
                                                        } },
                                           EntryPoint { "NewAligned",
                                                        []
                                                        {
                                                            auto* p = new OverAligned;
                                                            escape = p;
                                                            delete p;
                                                        } },
                                           EntryPoint { "NewAlignedArray",
                                                        []
                                                        {
                                                            // An array of the over-aligned type reaches the
                                                            // aligned array form of new.
                                                            auto* p = new OverAligned[2];
                                                            escape = p;
                                                            delete[] p;
                                                        } }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (AllocationCounter, CountsOnlyTheCallingThreadWhileItLives)
{
    // This allocation happens before the counter exists, and the constructor's zeroing keeps it
    // out of the count below.
    escape = std::malloc (16);
    std::free (escape);

    const AllocationCounter allocations;
    EXPECT_EQ (allocations.count(), 0);
}
} // namespace
