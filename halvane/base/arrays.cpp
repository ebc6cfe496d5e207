// The clearing of large array blocks and the zero-page blocks of the scopes.
#include "halvane/base/arrays.h"

#include <atomic>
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

// Freed from any thread; the scope that fills it holds one count until it moves on.
struct Zero_Region {
    void* base = nullptr;
    std::size_t bytes = 0;
    std::atomic<std::size_t> live{1};
};

namespace {

thread_local Zero_Page_Scope* Open_Scope = nullptr;

constexpr std::size_t Region_Bytes = std::size_t{8} << 20;  // address space only: pages come when written
constexpr std::size_t Block_Align = 64;

Zero_Region* New_Region(std::size_t n)
{
#if defined(__linux__)
    const std::size_t bytes = std::max(Region_Bytes, (n + Page - 1) / Page * Page);
    void* base = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    auto* r = new (std::nothrow) Zero_Region;
    if (r == nullptr) {
        ::munmap(base, bytes);
        return nullptr;
    }
    r->base = base;
    r->bytes = bytes;
    return r;
#else
    (void)n;
    return nullptr;
#endif
}

}  // namespace

void Release_Zero_Block(Zero_Region* region) noexcept
{
    if (region->live.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
#if defined(__linux__)
    ::munmap(region->base, region->bytes);
#endif
    delete region;
}

void* Scope_Zero_Block(std::size_t n, Zero_Region*& region)
{
    Zero_Page_Scope* s = Open_Scope;
    if (s == nullptr || n == 0) return nullptr;
    const std::size_t at = (s->used_ + Block_Align - 1) / Block_Align * Block_Align;
    if (s->region_ == nullptr || at > s->region_->bytes || n > s->region_->bytes - at) {
        Zero_Region* next = New_Region(n);
        if (next == nullptr) return nullptr;
        if (s->region_ != nullptr) Release_Zero_Block(s->region_);
        s->region_ = next;
        s->used_ = 0;
        return Scope_Zero_Block(n, region);
    }
    s->used_ = at + n;
    s->region_->live.fetch_add(1, std::memory_order_relaxed);
    region = s->region_;
    return static_cast<unsigned char*>(s->region_->base) + at;
}

void Zero_Bytes(void* p, std::size_t n)
{
    auto* b = static_cast<unsigned char*>(p);
#if defined(__linux__)
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(b);
    const std::uintptr_t first = (at + Page - 1) & ~static_cast<std::uintptr_t>(Page - 1);
    const std::uintptr_t last = (at + n) & ~static_cast<std::uintptr_t>(Page - 1);
    // A block without a whole page of its own is written: asking the kernel costs more. From one
    // page on, the asking is cheaper than the fault a write to a page never touched takes (a
    // job model's small tables lie in such pages).
    if (last <= first) {
        std::memset(p, 0, n);
        return;
    }
    if (Clear_Pages(reinterpret_cast<unsigned char*>(first), last - first)) {
        Clear_Resident(b, first - at);
        Clear_Resident(reinterpret_cast<unsigned char*>(last), at + n - last);
        return;
    }
#endif
    Clear_Resident(b, n);
}

}  // namespace halvane::arrays::detail

namespace halvane::arrays {

Zero_Page_Scope::Zero_Page_Scope() : outer_(detail::Open_Scope), open_(true) { detail::Open_Scope = this; }

void Zero_Page_Scope::close() noexcept
{
    if (!open_) return;
    open_ = false;
    if (detail::Open_Scope == this) detail::Open_Scope = outer_;
    if (region_ != nullptr) detail::Release_Zero_Block(region_);
    region_ = nullptr;
}

}  // namespace halvane::arrays
