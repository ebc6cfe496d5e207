// Fortran-style arrays: run-time extents with their own lower bounds, first index fastest.
//
// a(i, j, k) takes the indices as the documentation writes them (lower bound 1 unless an
// extent says otherwise, e.g. a parameter vector 0..P), so index arithmetic transcribes
// directly. An extent whose upper bound is below its lower bound counts as empty. An array is
// either not allocated or allocated (possibly empty); allocate() reports failure (already
// allocated, a size that cannot be represented, no memory) by returning false, never by
// throwing. With BREMTOK_BOUNDS_CHECK defined every index is checked and a stray one aborts.
#pragma once

#include <algorithm>
#include <array>
#include <complex>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace halvane::arrays {

using Index = std::int64_t;

// One dimension: the index runs from lower to upper.
struct Bounds {
    Index lower = 1;
    Index upper = 0;
};

// n elements indexed from 1 (n below 0 counts as 0).
constexpr Bounds Extent(Index n) { return Bounds{1, n}; }

template <typename T>
concept Dimension_Arg = std::integral<T> || std::same_as<T, Bounds>;

namespace detail {
constexpr Bounds To_Bounds(Bounds b) { return b; }
template <std::integral I>
constexpr Bounds To_Bounds(I n) { return Extent(static_cast<Index>(n)); }

// A type whose default member values are all zero bits, though its default constructor is not
// trivial, says so by a specialisation beside its definition (seen wherever it is used).
template <typename T>
inline constexpr bool Zero_Bits_Default = false;
template <std::floating_point F>
inline constexpr bool Zero_Bits_Default<std::complex<F>> = true;

// Elements whose value-initialisation is all zero bits come from calloc: large tables then
// arrive as untouched zero pages and cost nothing until used.
template <typename T>
inline constexpr bool Zero_Pages = (std::is_trivially_default_constructible_v<T> || Zero_Bits_Default<T>) &&
                                   std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T> &&
                                   alignof(T) <= alignof(std::max_align_t);

// A block of zero pages that the tables allocated inside a Zero_Page_Scope share: taken from the
// kernel untouched and given back when the last of them is freed.
struct Zero_Region;

// n zero bytes from the calling thread's open scope, 64-byte aligned (region set to the block's
// region), or null when no scope is open or the memory is not there.
void* Scope_Zero_Block(std::size_t n, Zero_Region*& region);
// One block of the region freed.
void Release_Zero_Block(Zero_Region* region) noexcept;

// Clears n bytes. The whole pages of a block that are not in memory are handed back to the
// kernel instead of being read (a read would fault every page of a table fresh from calloc in),
// those in memory are written only where they are not zero already; a block within one or two
// pages is written.
void Zero_Bytes(void* p, std::size_t n);

template <typename T>
struct Storage_Free {
    Zero_Region* region = nullptr;  // the block is a scope's, not the heap's
    void operator()(T* p) const noexcept
    {
        if constexpr (Zero_Pages<T>) {
            if (region != nullptr) Release_Zero_Block(region);
            else std::free(p);
        } else {
            delete[] p;
        }
    }
};

[[noreturn]] inline void Index_Out_Of_Bounds(int dim, Index i, Bounds b)
{
    std::fprintf(stderr, "array index %lld of dimension %d outside %lld..%lld\n", static_cast<long long>(i),
                 dim + 1, static_cast<long long>(b.lower), static_cast<long long>(b.upper));
    std::abort();
}
}  // namespace detail

// While one is open, the zero-bit tables this thread allocates are laid side by side in blocks of
// zero pages straight from the kernel: a page none of them writes is never touched, where the
// heap's calloc clears every chunk it hands out below its mapping threshold (for a record of many
// small and middle-sized tables, most of their pages). For tables made together and kept
// together (a job model): a block goes back to the kernel only with the last table in it.
class Zero_Page_Scope {
public:
    Zero_Page_Scope();
    ~Zero_Page_Scope() { close(); }
    Zero_Page_Scope(const Zero_Page_Scope&) = delete;
    Zero_Page_Scope& operator=(const Zero_Page_Scope&) = delete;
    // Allocations from here on come from the heap again (the scope open before this one, if any).
    void close() noexcept;

private:
    friend void* detail::Scope_Zero_Block(std::size_t, detail::Zero_Region*&);
    Zero_Page_Scope* outer_ = nullptr;
    detail::Zero_Region* region_ = nullptr;  // the block being filled
    std::size_t used_ = 0;
    bool open_ = false;
};

template <typename T, int Rank>
class Array {
    static_assert(Rank >= 1, "an array has at least one dimension");

public:
    using value_type = T;

    Array() = default;

    // Allocates at once (throws std::bad_alloc when that fails: for tables of fixed size).
    template <Dimension_Arg... D>
        requires(sizeof...(D) == Rank)
    explicit Array(D... dims)
    {
        if (!allocate(dims...)) throw std::bad_alloc();
    }

    Array(const Array& other) { copy_from(other); }
    Array& operator=(const Array& other)
    {
        if (this != &other) {
            deallocate();
            copy_from(other);
        }
        return *this;
    }
    Array(Array&&) noexcept = default;
    Array& operator=(Array&&) noexcept = default;

    // False (and nothing changed) when already allocated, when the element count cannot be
    // represented or when the memory cannot be obtained. Elements are value-initialised.
    template <Dimension_Arg... D>
        requires(sizeof...(D) == Rank)
    bool allocate(D... dims)
    {
        return allocate_bounds(std::array<Bounds, Rank>{detail::To_Bounds(dims)...});
    }

    bool allocate_bounds(const std::array<Bounds, Rank>& dims)
    {
        if (allocated_) return false;
        std::array<Bounds, Rank> b = dims;
        Index count = 1;
        for (int d = 0; d < Rank; ++d) {
            if (b[d].upper < b[d].lower) b[d].upper = b[d].lower - 1;
            const Index n = b[d].upper - b[d].lower + 1;
            if (n > 0 && count > Max_Elements() / n) return false;
            count *= n;
        }
        std::unique_ptr<T[], detail::Storage_Free<T>> data;
        if (count > 0) {
            if constexpr (detail::Zero_Pages<T>) {
                const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(T);
                detail::Zero_Region* region = nullptr;
                if (void* block = detail::Scope_Zero_Block(bytes, region))
                    data = std::unique_ptr<T[], detail::Storage_Free<T>>(static_cast<T*>(block), detail::Storage_Free<T>{region});
                else
                    data.reset(static_cast<T*>(std::calloc(static_cast<std::size_t>(count), sizeof(T))));
            } else {
                try {
                    data.reset(new (std::nothrow) T[static_cast<std::size_t>(count)]());
                } catch (const std::bad_alloc&) {
                    return false;
                }
            }
            if (!data) return false;
        }
        data_ = std::move(data);
        bounds_ = b;
        size_ = count;
        Index stride = 1;
        offset_ = 0;
        for (int d = 0; d < Rank; ++d) {
            stride_[d] = stride;
            offset_ += b[d].lower * stride;
            stride *= b[d].upper - b[d].lower + 1;
        }
        allocated_ = true;
        return true;
    }

    void deallocate()
    {
        data_.reset();
        size_ = 0;
        bounds_ = {};
        stride_ = {};
        offset_ = 0;
        allocated_ = false;
    }

    // New extents keeping the elements whose indices lie in both the old and the new extents;
    // the others are value-initialised. False (array unchanged) when the memory is not there.
    template <Dimension_Arg... D>
        requires(sizeof...(D) == Rank)
    bool resize(D... dims)
    {
        Array next;
        if (!next.allocate(dims...)) return false;
        if (allocated_ && size_ > 0 && next.size_ > 0) copy_overlap(next);
        *this = std::move(next);
        return true;
    }

    bool allocated() const { return allocated_; }
    Index size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Index lower(int dim) const { return bounds_[dim - 1].lower; }
    Index upper(int dim) const { return bounds_[dim - 1].upper; }
    Index extent(int dim) const { return bounds_[dim - 1].upper - bounds_[dim - 1].lower + 1; }

    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T* begin() { return data_.get(); }
    T* end() { return data_.get() + size_; }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + size_; }

    // Block fill of every element; a value of all zero bytes as one clear of the block (the
    // element loop is what an instrumented build spends its time in).
    void fill(const T& value)
    {
        if constexpr (std::is_trivially_copyable_v<T>) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
            if (std::all_of(bytes, bytes + sizeof(T), [](unsigned char b) { return b == 0; })) {
                if (size() > 0) detail::Zero_Bytes(begin(), static_cast<std::size_t>(size()) * sizeof(T));
                return;
            }
        }
        std::fill(begin(), end(), value);
    }

    template <std::integral... I>
        requires(sizeof...(I) == Rank)
    T& operator()(I... idx)
    {
        return data_[linear(std::array<Index, Rank>{static_cast<Index>(idx)...})];
    }
    template <std::integral... I>
        requires(sizeof...(I) == Rank)
    const T& operator()(I... idx) const
    {
        return data_[linear(std::array<Index, Rank>{static_cast<Index>(idx)...})];
    }

    // Position of an element in data() (column-major), for block operations over a stretch.
    template <std::integral... I>
        requires(sizeof...(I) == Rank)
    Index offset_of(I... idx) const
    {
        return linear(std::array<Index, Rank>{static_cast<Index>(idx)...});
    }

private:
    static constexpr Index Max_Elements()
    {
        return static_cast<Index>(std::min<std::uint64_t>(std::numeric_limits<std::size_t>::max() / sizeof(T),
                                                          std::numeric_limits<Index>::max()));
    }

    Index linear(const std::array<Index, Rank>& idx) const
    {
#ifdef BREMTOK_BOUNDS_CHECK
        for (int d = 0; d < Rank; ++d)
            if (idx[d] < bounds_[d].lower || idx[d] > bounds_[d].upper) detail::Index_Out_Of_Bounds(d, idx[d], bounds_[d]);
#endif
        Index k = -offset_;
        for (int d = 0; d < Rank; ++d) k += idx[d] * stride_[d];
        return k;
    }

    void copy_from(const Array& other)
    {
        if (!other.allocated_) return;
        if (!allocate_bounds(other.bounds_)) throw std::bad_alloc();
        std::copy(other.begin(), other.end(), begin());
    }

    // Walks the index box common to both arrays, first index fastest.
    void copy_overlap(Array& next) const
    {
        std::array<Index, Rank> lo, hi, idx;
        for (int d = 0; d < Rank; ++d) {
            lo[d] = std::max(bounds_[d].lower, next.bounds_[d].lower);
            hi[d] = std::min(bounds_[d].upper, next.bounds_[d].upper);
            if (hi[d] < lo[d]) return;
        }
        idx = lo;
        for (;;) {
            next.data_[next.linear(idx)] = data_[linear(idx)];
            int d = 0;
            while (d < Rank && ++idx[d] > hi[d]) {
                idx[d] = lo[d];
                ++d;
            }
            if (d == Rank) return;
        }
    }

    std::unique_ptr<T[], detail::Storage_Free<T>> data_;
    std::array<Bounds, Rank> bounds_{};
    std::array<Index, Rank> stride_{};
    Index offset_ = 0;
    Index size_ = 0;
    bool allocated_ = false;
};

}  // namespace halvane::arrays
