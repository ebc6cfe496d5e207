// Column-major matrices for the general-mathematics routines: a non-owning view and an owning matrix.
//
// Element (i, j) is row i, column j, indexed from 0 in C++ (row 1, column 1 of the library's
// numbering is m(0, 0)). Storage is column by column: element (i, j) lies at data[i + j * ld],
// with the leading dimension ld >= rows. A routine told an order n reads only the leading n x n
// block and checks that the view has at least n rows and n columns.
#pragma once

#include <algorithm>
#include <complex>
#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

namespace halvane::mathgen {

using Complex = std::complex<float>;

template <class T>
struct Matrix_View {
    T* data = nullptr;
    int rows = 0;
    int cols = 0;
    int ld = 0;

    Matrix_View() = default;
    Matrix_View(T* d, int r, int c, int leading) : data(d), rows(r), cols(c), ld(leading) {}
    // A view of rows x cols over caller storage with leading dimension ld (ld = rows when 0).
    // Columns that the storage cannot hold are cut off, so that a routine told a larger order
    // sees the short matrix and reports it instead of reading past the storage.
    Matrix_View(std::span<T> storage, int r, int c, int leading = 0)
    {
        ld = leading > 0 ? leading : r;
        rows = (r < 0 || r > ld) ? 0 : r;
        data = storage.data();
        int fit = 0;
        if (rows > 0 && ld > 0) {
            const std::size_t need_first = static_cast<std::size_t>(rows);
            if (storage.size() >= need_first) {
                fit = static_cast<int>(std::min<std::size_t>(
                    (storage.size() - need_first) / static_cast<std::size_t>(ld) + 1,
                    static_cast<std::size_t>(std::max(c, 0))));
            }
        } else {
            fit = std::max(c, 0);
        }
        cols = fit;
    }

    // Read-only view of the same storage.
    operator Matrix_View<const T>() const
        requires(!std::is_const_v<T>)
    {
        return Matrix_View<const T>(data, rows, cols, ld);
    }

    T& operator()(int i, int j) const { return data[i + static_cast<std::ptrdiff_t>(j) * ld]; }
    T* column(int j) const { return data + static_cast<std::ptrdiff_t>(j) * ld; }
    // The leading r x c block.
    Matrix_View block(int r, int c) const { return Matrix_View(data, r, c, ld); }
    bool empty() const { return rows <= 0 || cols <= 0; }
};

// An owning column-major matrix (ld = rows). Not for bool: masks are passed as views over
// caller storage (std::vector<bool> has no contiguous storage).
template <class T>
struct Matrix {
    static_assert(!std::is_same_v<T, bool>, "use a Matrix_View<bool> over caller storage");
    int rows = 0;
    int cols = 0;
    std::vector<T> values;

    Matrix() = default;
    Matrix(int r, int c, T fill = T{})
        : rows(r), cols(c), values(static_cast<std::size_t>(std::max(r, 0)) * std::max(c, 0), fill)
    {
    }

    T& operator()(int i, int j) { return values[i + static_cast<std::size_t>(j) * rows]; }
    const T& operator()(int i, int j) const { return values[i + static_cast<std::size_t>(j) * rows]; }

    Matrix_View<T> view() { return Matrix_View<T>(values.data(), rows, cols, rows); }
    Matrix_View<const T> view() const { return Matrix_View<const T>(values.data(), rows, cols, rows); }
    operator Matrix_View<T>() { return view(); }
    operator Matrix_View<const T>() const { return view(); }
};

}  // namespace halvane::mathgen
