#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace data {

// Allocator for the arrays that hold something for every row of a table.
// Large arrays are mapped on 2 MB boundaries and offered to the kernel for
// transparent huge pages: filling a million rows then costs a few dozen page
// faults instead of thousands, which dominates opening a large table where a
// page fault is expensive (virtual machines). Small arrays, and systems
// without huge pages, behave as with the standard allocator.
template <typename T> class LargeArrayAllocator {
public:
    using value_type = T;

    LargeArrayAllocator() = default;
    template <typename U> LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < hugePage)
            return std::allocator<T>().allocate(n);
        // Map one huge page more than asked, keep the aligned part, return the rest.
        const std::size_t mapped = roundedUp(bytes);
        void* raw = mmap(nullptr, mapped + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + hugePage - 1) & ~std::uintptr_t(hugePage - 1);
        if (aligned > start)
            munmap(raw, aligned - start);
        if (const std::size_t tail = hugePage - (aligned - start))
            munmap(reinterpret_cast<void*>(aligned + mapped), tail);
        madvise(reinterpret_cast<void*>(aligned), mapped, MADV_HUGEPAGE); // a hint: failure is harmless
        return reinterpret_cast<T*>(aligned);
    }

    void deallocate(T* pointer, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < hugePage)
            std::allocator<T>().deallocate(pointer, n);
        else
            munmap(pointer, roundedUp(bytes));
    }

    template <typename U> bool operator==(const LargeArrayAllocator<U>&) const noexcept { return true; }

private:
    static constexpr std::size_t hugePage = std::size_t(2) << 20;
    static std::size_t roundedUp(std::size_t bytes) { return (bytes + hugePage - 1) & ~(hugePage - 1); }
};

// An array with something for every row.
template <typename T> using LargeArray = std::vector<T, LargeArrayAllocator<T>>;

// Bytes for every row, one after another.
using LargeBytes = std::basic_string<char, std::char_traits<char>, LargeArrayAllocator<char>>;

} // namespace data
