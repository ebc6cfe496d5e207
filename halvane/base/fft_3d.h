// The three-dimensional power-of-two FFT of density maps (extents 2^3 .. 2^20 on every axis).
#pragma once

#include <array>
#include <complex>
#include <cstddef>

namespace halvane::fft {

using Complex = std::complex<float>;

// A three-dimensional array read and written through its extents and element strides:
// element (i1, i2, i3), counted from 0, is data[i1 stride[0] + i2 stride[1] + i3 stride[2]].
struct Array3_Ref {
    Complex* data = nullptr;
    std::array<int, 3> shape{};
    std::array<std::ptrdiff_t, 3> stride{};
};

// The reference of a contiguous column-major n1 x n2 x n3 array.
inline Array3_Ref Column_Major_3D(Complex* data, int n1, int n2, int n3)
{
    return {data, {n1, n2, n3}, {1, n1, static_cast<std::ptrdiff_t>(n1) * n2}};
}

// Transforms a in place along all three axes. With N = n1 n2 n3 and the sums over all grid
// points j: mode 1 gives A(k) = sum a(j) exp(+2 pi i (j1 k1/n1 + j2 k2/n2 + j3 k3/n3)), not
// scaled; mode -1 gives (1/N) sum a(j) exp(-2 pi i (...)), the inverse of mode 1 (the signs are
// the opposite of the mixed-radix family). Mode 0 only checks the extents. Status is always
// written: 0 when the extents are accepted, 1 (Status_Refused) when an extent is not 2^m with
// 3 <= m <= 20 or the mode is not -1, 0 or 1; a refused call leaves a unchanged.
void FFT_3D(const Array3_Ref& a, int mode, int& status);

}  // namespace halvane::fft
