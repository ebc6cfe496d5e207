// Fast Fourier transforms of single-precision complex data: the chief header of the FFT module
// (arrays of one to seven dimensions, the three-dimensional transform of density maps and FFT
// convolution of sampled functions).
//
// Conventions shared by the module:
// - Complex values are std::complex<float>; all arithmetic is single precision.
// - The kernel is exp(-2 pi i jk/n) forward and exp(+2 pi i jk/n) inverse, both directions
//   scaled by 1/sqrt(N). FFT_3D (fft_3d.h) has its own signs and scaling.
// - Arrays of several dimensions are column-major: element (i1, ..., ir), counted from 1, lies
//   at 1 + (i1-1) + n1 (i2-1) + n1 n2 (i3-1) + ... of the flat vector.
// - The module prints nothing and has no error pair: it reports through status integers.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace halvane::fft {

using Complex = std::complex<float>;

// Status values. Status_Refused is a refusal (a length, shape, selection or mode the routine
// does not take): the data are then untouched. Status_No_Memory is the mixed-radix family's
// code for a failed work allocation.
inline constexpr int Status_Done = 0;
inline constexpr int Status_Refused = 1;
inline constexpr int Status_No_Memory = 12;

// Status of the last pass run by a function form (FFT_1D, FFT_Array2 ... FFT_Array7); 0 at
// program start and never reset by a call in which no pass runs.
inline int FFT_Status = 0;

// A vector read and written through its own length and element stride (a slice of a longer
// array; the stride may be negative).
struct Vector_View {
    Complex* data = nullptr;
    std::size_t size = 0;
    std::ptrdiff_t stride = 1;

    Vector_View() = default;
    Vector_View(Complex* d, std::size_t n, std::ptrdiff_t s = 1) : data(d), size(n), stride(s) {}
    Vector_View(std::span<Complex> v) : data(v.data()), size(v.size()) {}
    Vector_View(std::vector<Complex>& v) : data(v.data()), size(v.size()) {}
    Complex& operator[](std::size_t i) const { return data[static_cast<std::ptrdiff_t>(i) * stride]; }
};

struct Const_Vector_View {
    const Complex* data = nullptr;
    std::size_t size = 0;
    std::ptrdiff_t stride = 1;

    Const_Vector_View() = default;
    Const_Vector_View(const Complex* d, std::size_t n, std::ptrdiff_t s = 1) : data(d), size(n), stride(s) {}
    Const_Vector_View(std::span<const Complex> v) : data(v.data()), size(v.size()) {}
    Const_Vector_View(const std::vector<Complex>& v) : data(v.data()), size(v.size()) {}
    Const_Vector_View(const Vector_View& v) : data(v.data), size(v.size), stride(v.stride) {}
    const Complex& operator[](std::size_t i) const { return data[static_cast<std::ptrdiff_t>(i) * stride]; }
};

// A contiguous array of R dimensions, column-major (first index fastest).
template <std::size_t R>
struct Complex_Array {
    std::array<int, R> shape{};
    std::vector<Complex> data;
};

// An array of R dimensions read through its extents and element strides: element
// (i1, ..., iR), counted from 0, is data[i1 stride[0] + ... + iR stride[R-1]].
template <std::size_t R>
struct Array_View {
    const Complex* data = nullptr;
    std::array<int, R> shape{};
    std::array<std::ptrdiff_t, R> stride{};
};

// The view of a contiguous array.
template <std::size_t R>
Array_View<R> View(const Complex_Array<R>& a)
{
    Array_View<R> v{a.data.data(), a.shape, {}};
    std::ptrdiff_t s = 1;
    for (std::size_t k = 0; k < R; ++k) {
        v.stride[k] = s;
        s *= a.shape[k];
    }
    return v;
}

// ---- Mixed-radix family: any lengths, 1 to 7 dimensions, scaled by 1/sqrt(N) -----------------

// Transforms the array of the given shape held in data, in place, along the selected
// dimensions (numbers from 1, in the order given; all of 1..r when dims is absent; only the
// first min(size of dims, r) entries are used). The status, when given, is written by every
// pass that runs: 0, or Status_No_Memory when its work allocation failed (no further pass;
// without a status the allocation failure propagates as std::bad_alloc). A shape of no or more
// than seven extents, an extent below 1, a selected number outside 1..r or a data vector
// shorter than the product of the shape are refused (Status_Refused, data untouched).
// Contiguous vectors (the first dimension) of lengths 2^a 3^b 5^c up to 2^21 take the
// self-sorting transform, those of other lengths up to 2^20 a chirp-z convolution over such a
// length; other dimensions take Singleton's passes, whose prime factors from 200 on go through a
// chirp-z convolution, so every length is O(N log N). A slice (stride other than 1) is
// transformed through a contiguous copy.
void FFT_ND(Vector_View data, std::span<const int> shape,
            std::optional<std::span<const int>> dims = std::nullopt,
            std::optional<bool> inverse = std::nullopt, int* status = nullptr);

// Transformed copies; the input is never modified and FFT_Status is the status of FFT_ND.
std::vector<Complex> FFT_1D(Const_Vector_View a, std::optional<std::span<const int>> dims = std::nullopt,
                            std::optional<bool> inverse = std::nullopt);

Complex_Array<2> FFT_Array2(const Array_View<2>& a, std::optional<std::span<const int>> dims = std::nullopt,
                            std::optional<bool> inverse = std::nullopt);
Complex_Array<3> FFT_Array3(const Array_View<3>& a, std::optional<std::span<const int>> dims = std::nullopt,
                            std::optional<bool> inverse = std::nullopt);
Complex_Array<4> FFT_Array4(const Array_View<4>& a, std::optional<std::span<const int>> dims = std::nullopt,
                            std::optional<bool> inverse = std::nullopt);
Complex_Array<5> FFT_Array5(const Array_View<5>& a, std::optional<std::span<const int>> dims = std::nullopt,
                            std::optional<bool> inverse = std::nullopt);
Complex_Array<6> FFT_Array6(const Array_View<6>& a, std::optional<std::span<const int>> dims = std::nullopt,
                            std::optional<bool> inverse = std::nullopt);
Complex_Array<7> FFT_Array7(const Array_View<7>& a, std::optional<std::span<const int>> dims = std::nullopt,
                            std::optional<bool> inverse = std::nullopt);

// One unscaled pass of FFT_ND over one dimension of length n, nspan being the product of the
// extents up to and including it. Does nothing for n < 2. Sizes that do not fit (data shorter
// than ntotal, n not dividing nspan, nspan not dividing ntotal) are refused (Status_Refused).
void FFT_Radix_Pass(std::span<Complex> data, std::int64_t ntotal, int n, std::int64_t nspan, bool inverse,
                    int* status = nullptr);

}  // namespace halvane::fft

#include "halvane/base/convolution.h"
#include "halvane/base/fft_3d.h"
