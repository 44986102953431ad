// A GL that draws with the processor (llvmpipe) allocates tens of megabytes for a frame's
// triangles as it goes and frees them when the frame is drawn. Where that memory lies at the top
// of the heap, glibc gives it back to the system at once, and the next frame has it cleared and
// faulted in again page by page: with a hundred fish at 1280 x 1024 a quarter of the frame's
// processor time went into the kernel. The programs that draw keep the memory the heap has
// grown to instead; it is what the next frame needs again.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavren {

// Memory freed at the top of the heap is given back to the system only beyond this much.
inline constexpr int HeapKeptBytes = 64 << 20;

inline void KeepGrownHeap() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, HeapKeptBytes);
#endif
}

} // namespace tavren
