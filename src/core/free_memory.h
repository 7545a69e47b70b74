#pragma once
// Handing memory the process freed back to the system.

namespace zarn {

// Returns the free pages of the allocator's heaps to the system, so that the resident size
// falls again after many objects were freed (the C library keeps freed memory for reuse, and
// memory scattered between live allocations is never returned otherwise). Costs a walk of the
// heaps: call it after large removals, not routinely. Does nothing where the C library has no
// such call.
void returnFreeMemory();

} // namespace zarn
