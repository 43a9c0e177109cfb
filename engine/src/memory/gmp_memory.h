#pragma once
// What GMP does when memory runs out.
//
// GMP's own memory functions end the process when an allocation fails. Its custom allocation
// functions must not return on failure either; these throw std::bad_alloc instead, which unwinds
// out of GMP to the entry point's guard (exports/guard.h), so that the call returns its failure
// result. GMP's temporary blocks of the interrupted operation are lost then; the engine's own
// numbers are untouched, as GMP changes a number only once its new room is had.
//
// GMP's functions are the process's, not the engine's: they are set only where they are still
// GMP's own, never over those of a program that set its own.

namespace engine {

// Sets them once; later calls do nothing. Safe from several threads.
void raiseOnGmpMemoryFailure();

}  // namespace engine
