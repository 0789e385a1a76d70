#pragma once

// Masks every floating-point exception on the calling thread, so that faults
// in page code and plug-ins give their default results instead of traps: on
// x86 the x87 control word becomes 0x133F (all six masks, 64-bit precision,
// round to nearest) and the SSE control register masks all exceptions.
// Elsewhere nothing changes.
void maskFloatingPointExceptions();
