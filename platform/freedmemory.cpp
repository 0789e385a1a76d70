#include "platform/freedmemory.h"

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void returnFreedBlocksPromptly()
{
#if defined(__GLIBC__)
    // By default glibc raises its threshold for mapping a block on its own to
    // the size of any such block freed (up to 32 MiB), and its threshold for
    // trimming the heap to twice that. Blocks under the raised threshold then
    // come from the heap and stay with the process after they are freed. The
    // launcher frees 3 MB blocks (its picture, once the game runs); one such
    // free at start had the game keep 3 to 5 MiB of freed heap. Setting the
    // threshold, even to its default value, turns the raising off.
    // The engine's processes keep the raising: their large blocks mapped
    // anew each time slowed the game's first picture and its drawing.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}
