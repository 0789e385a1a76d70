#include "platform/fpcontrol.h"

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#include <xmmintrin.h>

void maskFloatingPointExceptions()
{
    fpu_control_t word = 0x133F;
    _FPU_SETCW(word);
    _mm_setcsr(_mm_getcsr() | _MM_MASK_MASK);
}
#else
void maskFloatingPointExceptions() {}
#endif
