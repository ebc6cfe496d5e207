// Writable column-major matrix view for the general-mathematics routines that change a matrix.
//
// Matrix<T> and the read-only Matrix_View<T> are in tolerance.h. A Matrix_Ref<T> refers to a
// Matrix<T>, or to caller storage in column-major order with a leading dimension ld >= rows:
// element (i, j), 0-based, lies at data[i + j * ld]. A routine told an order n works on the
// leading n x n block and checks that the reference has at least n rows and n columns.
#pragma once

#include <algorithm>
#include <complex>
#include <cstddef>
#include <span>
#include <vector>

#include "halvane/base/tolerance.h"

namespace halvane::mathgen {

using Complex = std::complex<float>;

template <class T>
struct Matrix_Ref {
    T* data = nullptr;
    std::size_t rows = 0;
    std::size_t cols = 0;
    std::size_t ld = 0;

    Matrix_Ref() = default;
    Matrix_Ref(Matrix<T>& m) : data(m.data.data()), rows(m.rows), cols(m.cols), ld(m.rows) {}
    // rows x cols over caller storage (ld = rows when 0). Columns the storage cannot hold are cut
    // off, so that a routine told a larger order reports the short matrix instead of reading past
    // the storage.
    Matrix_Ref(std::span<T> storage, std::size_t r, std::size_t c, std::size_t leading = 0)
        : data(storage.data()), rows(r), ld(leading > 0 ? leading : r)
    {
        if (rows > ld) rows = 0;
        if (rows == 0)
            cols = c;
        else if (c == 0 || storage.size() < rows)
            cols = 0;
        else
            cols = std::min(c, (storage.size() - rows) / ld + 1);
    }

    T& operator()(std::size_t i, std::size_t j) const { return data[i + j * ld]; }
    T* column(std::size_t j) const { return data + j * ld; }
    // The leading r x c block.
    Matrix_Ref block(std::size_t r, std::size_t c) const
    {
        Matrix_Ref b = *this;
        b.rows = std::min(r, rows);
        b.cols = std::min(c, cols);
        return b;
    }
    operator Matrix_View<T>() const { return Matrix_View<T>::Column_Major(data, rows, cols, ld); }
};

// True when the matrix has fewer than n rows or fewer than n columns.
template <class M>
bool Smaller_Than(const M& m, int n)
{
    const std::size_t order = n > 0 ? static_cast<std::size_t>(n) : 0;
    return m.rows < order || m.cols < order;
}

// The leading n x n block of a, packed column by column (leading dimension n).
template <class T>
std::vector<T> Copy_Leading_Block(const Matrix_View<T>& a, std::size_t n)
{
    std::vector<T> w(n * n);
    for (std::size_t j = 0; j < n; ++j) {
        T* out = w.data() + j * n;
        if (a.row_stride == 1) {
            const T* col = a.data + static_cast<std::ptrdiff_t>(j) * a.col_stride;
            std::copy(col, col + n, out);
        } else {
            for (std::size_t i = 0; i < n; ++i) out[i] = a(i, j);
        }
    }
    return w;
}

// The real 2n x 2n embedding [[Re, -Im], [Im, Re]] of the leading n x n block of a complex
// matrix, column by column: its eigenvalues and determinant carry those of the complex one.
template <class T>
std::vector<T> Real_Embedding(const Matrix_View<std::complex<T>>& a, int n)
{
    const std::size_t n2 = 2 * static_cast<std::size_t>(n);
    std::vector<T> r(n2 * n2);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::complex<T> z = a(i, j);
            r[i + j * n2] = z.real();
            r[(n + i) + (n + j) * n2] = z.real();
            r[(n + i) + j * n2] = z.imag();
            r[i + (n + j) * n2] = -z.imag();
        }
    }
    return r;
}

}  // namespace halvane::mathgen
