// Memory the window has freed, given back to the system.
#pragma once

// Makes every thread allocate from the program's one heap. The C library gives each thread a
// heap of its own, whose free room at the top stays the thread's: the 16 listing threads of a
// scan of a million entries left 40 MB behind that nothing took back. They mostly wait on the
// network, so sharing a heap costs them little. Called first thing in main: it holds only for
// threads that have not allocated yet.
void ShareOneHeap();

// After a large tree (or the listings a scan held) is freed, the heap keeps the room it took;
// this hands its free pages back.
void GiveBackFreedMemory();
