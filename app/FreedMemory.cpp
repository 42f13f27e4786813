// ShareOneHeap and GiveBackFreedMemory; see FreedMemory.h. Both are glibc's; elsewhere the C
// library decides alone.
#include "FreedMemory.h"

#include <cstdlib> // says whether the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ShareOneHeap()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

void GiveBackFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0); // the free pages inside the heap as well as at its top
#endif
}
