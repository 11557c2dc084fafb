#pragma once

namespace tiko {

// Hands memory the program has freed back to the system. After a burst of large temporary
// allocations (decoding a character's frames) the allocator keeps the freed pages for reuse,
// and they stay counted against the program long after the burst.
void returnFreedMemory();

} // namespace tiko
