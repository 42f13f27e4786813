// SPDX-License-Identifier: GPL-3.0-or-later
// Memory taken straight from the system in pages of its own, outside malloc's heap: for a large
// read that is held only while something else is built beside it.
#pragma once

#include <memory_resource>

// Each allocation is its own mapping, given back whole when freed. Meant as the upstream of a
// monotonic buffer, which asks for a few large chunks: the heap then holds only what outlives
// the read, and what the read held leaves no holes in it.
class TMappedPages : public std::pmr::memory_resource {
private:
    void* do_allocate(size_t Bytes, size_t Alignment) override;
    void do_deallocate(void* Pages, size_t Bytes, size_t Alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& Other) const noexcept override
    {
        return this == &Other;
    }
};
