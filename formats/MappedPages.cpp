// SPDX-License-Identifier: GPL-3.0-or-later
#include "MappedPages.h"

#include <new>
#include <sys/mman.h>

// Maps each allocation separately with mmap and returns it with munmap, which needs the same size
// that was asked for.
void* TMappedPages::do_allocate(size_t Bytes, size_t /*Alignment: a page's is enough*/)
{
    void* pages = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    return pages;
}

void TMappedPages::do_deallocate(void* Pages, size_t Bytes, size_t /*Alignment*/)
{
    munmap(Pages, Bytes);
}
