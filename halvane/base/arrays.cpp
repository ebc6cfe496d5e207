// The clearing of large array blocks.
#include "halvane/base/arrays.h"

#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace halvane::arrays::detail {

void Zero_Bytes(void* p, std::size_t n)
{
    constexpr std::size_t Page = 4096;
    if (n < 16 * Page) {
        std::memset(p, 0, n);
        return;
    }
    auto* b = static_cast<unsigned char*>(p);
#if defined(__linux__)
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(b);
    const std::uintptr_t first = (at + Page - 1) & ~static_cast<std::uintptr_t>(Page - 1);
    const std::uintptr_t last = (at + n) & ~static_cast<std::uintptr_t>(Page - 1);
    if (::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0) {
        std::memset(b, 0, first - at);
        std::memset(reinterpret_cast<unsigned char*>(last), 0, at + n - last);
        return;
    }
#endif
    std::memset(b, 0, n);
}

}  // namespace halvane::arrays::detail
