// The clearing of large array blocks.
#include "halvane/base/arrays.h"

#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace halvane::arrays::detail {

namespace {

constexpr std::size_t Page = 4096;

// A page already in memory is read and written only where it is not zero: a page a run only
// read maps the one shared zero page, and writing it would allocate it.
void Clear_Resident(unsigned char* b, std::size_t len)
{
    static const unsigned char zeros[Page] = {};
    for (std::size_t at = 0; at < len; at += Page) {
        const std::size_t n = std::min(Page, len - at);
        if (std::memcmp(b + at, zeros, n) != 0) std::memset(b + at, 0, n);
    }
}

#if defined(__linux__)
// Whole pages [first, first + len): those not in memory (never touched, or swapped out) are
// handed back to the kernel, which maps them again as zero pages only when next touched; the
// others are cleared in place. False when the kernel answers neither question.
bool Clear_Pages(unsigned char* first, std::size_t len)
{
    constexpr std::size_t Chunk = 1024;  // pages asked about at once
    unsigned char resident[Chunk];
    for (std::size_t at = 0; at < len; at += Chunk * Page) {
        const std::size_t n = std::min(Chunk * Page, len - at);
        const std::size_t pages = n / Page;
        if (::mincore(first + at, n, resident) != 0) return false;
        std::size_t k = 0;
        while (k < pages) {
            std::size_t j = k;
            const bool in = resident[k] & 1;
            while (j < pages && static_cast<bool>(resident[j] & 1) == in) ++j;
            unsigned char* run = first + at + k * Page;
            const std::size_t bytes = (j - k) * Page;
            if (in || ::madvise(run, bytes, MADV_DONTNEED) != 0) Clear_Resident(run, bytes);
            k = j;
        }
    }
    return true;
}
#endif

}  // namespace

void Zero_Bytes(void* p, std::size_t n)
{
    if (n < 16 * Page) {
        std::memset(p, 0, n);
        return;
    }
    auto* b = static_cast<unsigned char*>(p);
#if defined(__linux__)
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(b);
    const std::uintptr_t first = (at + Page - 1) & ~static_cast<std::uintptr_t>(Page - 1);
    const std::uintptr_t last = (at + n) & ~static_cast<std::uintptr_t>(Page - 1);
    if (Clear_Pages(reinterpret_cast<unsigned char*>(first), last - first)) {
        Clear_Resident(b, first - at);
        Clear_Resident(reinterpret_cast<unsigned char*>(last), at + n - last);
        return;
    }
#endif
    Clear_Resident(b, n);
}

}  // namespace halvane::arrays::detail
