// A fixed table of the job model that most jobs never use (restraint labels, mode names): it has
// its declared extents from the start but takes its storage only when an element is first
// reached for writing, so a job without it pays no first touches of its pages (a table of texts
// is a few hundred kilobytes of string objects, each written by its constructor).
//
// Until then every element reads as the default value. A fill with the default value (the job
// reset) gives the storage back.
#pragma once

#include <array>
#include <concepts>
#include <new>

#include "halvane/base/arrays.h"

namespace bremtok::engine {

template <typename T, int Rank>
class On_Demand_Table {
public:
    using value_type = T;
    using Bounds = halvane::arrays::Bounds;
    using Index = halvane::arrays::Index;

    On_Demand_Table() = default;
    template <halvane::arrays::Dimension_Arg... D>
        requires(sizeof...(D) == Rank)
    explicit On_Demand_Table(D... dims) : declared_{halvane::arrays::detail::To_Bounds(dims)...}
    {
    }

    // Allocated: the storage is there (otherwise every element is the default value).
    bool allocated() const { return table_.allocated(); }
    Index size() const { return allocated() ? table_.size() : Declared_Size(); }
    Index lower(int dim) const { return declared_[dim - 1].lower; }
    Index upper(int dim) const { return declared_[dim - 1].upper; }
    Index extent(int dim) const { return upper(dim) - lower(dim) + 1; }

    // The storage, for block operations: a writable view allocates it, a read-only one is
    // empty until then.
    T* data() { return Storage().data(); }
    const T* data() const { return table_.data(); }
    T* begin() { return Storage().begin(); }
    T* end() { return Storage().end(); }
    const T* begin() const { return table_.begin(); }
    const T* end() const { return table_.end(); }

    template <std::integral... I>
        requires(sizeof...(I) == Rank)
    T& operator()(I... idx)
    {
        return Storage()(idx...);
    }
    template <std::integral... I>
        requires(sizeof...(I) == Rank)
    const T& operator()(I... idx) const
    {
        if (!table_.allocated()) return Default();
        return table_(idx...);
    }

    void fill(const T& value)
    {
        if constexpr (std::equality_comparable<T>) {
            if (value == T{}) {
                table_.deallocate();
                return;
            }
        }
        Storage().fill(value);
    }

    // Storage of other extents at once (the editing operations' copies); the declared extents
    // follow it.
    bool allocate_bounds(const std::array<Bounds, Rank>& dims)
    {
        if (!table_.allocate_bounds(dims)) return false;
        for (int d = 0; d < Rank; ++d) declared_[d] = Bounds{table_.lower(d + 1), table_.upper(d + 1)};
        return true;
    }

private:
    Index Declared_Size() const
    {
        Index n = 1;
        for (int d = 1; d <= Rank; ++d) n *= extent(d) > 0 ? extent(d) : 0;
        return n;
    }
    void Allocate()
    {
        if (!table_.allocate_bounds(declared_)) throw std::bad_alloc();
    }
    halvane::arrays::Array<T, Rank>& Storage()
    {
        if (!table_.allocated()) Allocate();
        return table_;
    }
    static const T& Default()
    {
        static const T value{};
        return value;
    }

    halvane::arrays::Array<T, Rank> table_;
    std::array<Bounds, Rank> declared_{};
};

}  // namespace bremtok::engine
