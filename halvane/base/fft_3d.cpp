// The three-dimensional power-of-two FFT of density maps: radix-4 passes (after one radix-2 pass
// on an axis of odd exponent) with rotations from a quarter-wave sine table and a bit-reversal
// table, then a bit-reversal reordering of every axis.
//
// The transform runs in the array itself (an array of other strides through a contiguous copy).
// Lines along an axis are taken a few dozen at a time into a small buffer, split into real and
// imaginary rows with the line index fastest, so every butterfly runs over contiguous values of
// one rotation; the first two axes are done slab by slab (one i3 at a time) while the slab is in
// cache. The bit reversal of an axis is applied as its results leave the buffer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "halvane/base/fft_3d.h"
#include "halvane/base/fft_simd.h"

namespace halvane::fft {

namespace {

using I64 = std::int64_t;

constexpr int Min_Exponent = 3;
constexpr int Max_Exponent = 20;
constexpr float Root_Two = 1.4142135f;

// m with n = 2^m, 3 <= m <= 20; 0 otherwise.
int Exponent(int n)
{
    for (int m = Min_Exponent; m <= Max_Exponent; ++m)
        if (n == (1 << m)) return m;
    return 0;
}

struct Rotation {
    float c1, s1, c2, s2, c3, s3;
};

// The sine table S(k) = sin(k pi/(2 nt)), k = 1 .. nt-1, and the bit-reversal table IP, turned
// into the rotations of every block number k < nt: angles theta, 2 theta and 3 theta with
// theta = (pi/2) IP(k+1)/nt.
std::vector<Rotation> Block_Rotations(int t)
{
    const int nt = 1 << t;
    std::vector<float> S(nt, 0.0f);
    float angle = 0.7853982f;
    S[nt / 2] = std::sin(angle);
    for (int u = nt / 4; u >= 1; u /= 2) {
        angle = angle * 0.5f;
        const float sn = std::sin(angle), cs = std::cos(angle);
        S[u] = sn;
        S[nt - u] = cs;
        for (int k = 3; k * u < nt - u; k += 2) {
            const int a = (k - 1) * u;  // sin(a + u) = sin a cos u + cos a sin u
            S[k * u] = S[a] * S[nt - u] + S[nt - a] * S[u];
        }
    }
    std::vector<int> ip(nt, 0);
    ip[0] = 0;
    ip[1] = nt / 2;
    for (int w = 2; w < nt; w *= 2)
        for (int k = 1; k <= w; ++k) ip[w + k - 1] = ip[k - 1] + nt / (2 * w);

    // cos and sin of (pi/2) L/nt for 0 < L < 3 nt, exact at the quarter points.
    auto cs = [&](int L, float& c, float& s) {
        if (L < nt) {
            c = S[nt - L];
            s = S[L];
        } else if (L == nt) {
            c = 0.0f;
            s = 1.0f;
        } else if (L < 2 * nt) {
            c = -S[L - nt];
            s = S[2 * nt - L];
        } else if (L == 2 * nt) {
            c = -1.0f;
            s = 0.0f;
        } else {
            c = -S[3 * nt - L];
            s = -S[L - 2 * nt];
        }
    };
    std::vector<Rotation> rot(nt);
    for (int k = 2; k < nt; ++k) {
        const int L = ip[k];
        Rotation& r = rot[k];
        cs(L, r.c1, r.s1);
        cs(2 * L, r.c2, r.s2);
        cs(3 * L, r.c3, r.s3);
    }
    return rot;
}

// Radix-4 butterflies on four rows of L lines; B selects block 0 (no rotation), block 1 (pi/4)
// or a general block. T is a vector of lanes or a float (the tail).
enum class Block { Zero, Eighth, General };

template <Block B, class T>
[[gnu::always_inline]] inline void Rows4_At(float* __restrict r0, float* __restrict r1, float* __restrict r2,
                                            float* __restrict r3, float* __restrict i0, float* __restrict i1,
                                            float* __restrict i2, float* __restrict i3, int l, const Rotation& w)
{
    using Ln = simd::Lane<T>;
    T y0r = Ln::Ld(r0 + l), y0i = Ln::Ld(i0 + l), y1r, y1i, y2r, y2i, y3r, y3i;
    if constexpr (B == Block::Zero) {
        y1r = Ln::Ld(r1 + l);
        y1i = Ln::Ld(i1 + l);
        y2r = Ln::Ld(r2 + l);
        y2i = Ln::Ld(i2 + l);
        y3r = Ln::Ld(r3 + l);
        y3i = Ln::Ld(i3 + l);
    } else if constexpr (B == Block::Eighth) {
        const T rt = Ln::K(Root_Two);
        const T xr1 = Ln::Ld(r1 + l), xi1 = Ln::Ld(i1 + l), xr3 = Ln::Ld(r3 + l), xi3 = Ln::Ld(i3 + l);
        y1r = (xr1 - xi1) / rt;
        y1i = (xr1 + xi1) / rt;
        y2r = -Ln::Ld(i2 + l);
        y2i = Ln::Ld(r2 + l);
        y3r = -(xr3 + xi3) / rt;
        y3i = (xr3 - xi3) / rt;
    } else {
        const T c1 = Ln::K(w.c1), s1 = Ln::K(w.s1), c2 = Ln::K(w.c2), s2 = Ln::K(w.s2), c3 = Ln::K(w.c3),
                s3 = Ln::K(w.s3);
        const T xr1 = Ln::Ld(r1 + l), xi1 = Ln::Ld(i1 + l), xr2 = Ln::Ld(r2 + l), xi2 = Ln::Ld(i2 + l);
        const T xr3 = Ln::Ld(r3 + l), xi3 = Ln::Ld(i3 + l);
        y1r = xr1 * c1 - xi1 * s1;
        y1i = xr1 * s1 + xi1 * c1;
        y2r = xr2 * c2 - xi2 * s2;
        y2i = xr2 * s2 + xi2 * c2;
        y3r = xr3 * c3 - xi3 * s3;
        y3i = xr3 * s3 + xi3 * c3;
    }
    const T ar = y0r + y2r, ai = y0i + y2i, br = y1r + y3r, bi = y1i + y3i;
    const T dr = y0r - y2r, di = y0i - y2i, er = y1r - y3r, ei = y1i - y3i;
    Ln::St(r0 + l, ar + br);
    Ln::St(i0 + l, ai + bi);
    Ln::St(r1 + l, ar - br);
    Ln::St(i1 + l, ai - bi);
    Ln::St(r2 + l, dr - ei);  // (y0 - y2) + i (y1 - y3)
    Ln::St(i2 + l, di + er);
    Ln::St(r3 + l, dr + ei);  // (y0 - y2) - i (y1 - y3)
    Ln::St(i3 + l, di - er);
}

template <Block B>
[[gnu::always_inline]] inline void Rows4(float* r0, float* r1, float* r2, float* r3, float* i0, float* i1, float* i2,
                                         float* i3, int L, const Rotation& w)
{
    int l = 0;
    for (; l + simd::Width <= L; l += simd::Width) Rows4_At<B, simd::V>(r0, r1, r2, r3, i0, i1, i2, i3, l, w);
    for (; l < L; ++l) Rows4_At<B, float>(r0, r1, r2, r3, i0, i1, i2, i3, l, w);
}

// All passes of one axis of length n = 2^m on L lines held row by row (element j of line l at
// j L + l).
BREMTOK_FFT_CLONES void Lines(float* re, float* im, int L, int n, int m, const std::vector<Rotation>& rot)
{
    if (m & 1) {
        const int h = n / 2;
        for (int j = 0; j < h; ++j) {
            float* __restrict a = re + static_cast<I64>(j) * L;
            float* __restrict b = re + static_cast<I64>(j + h) * L;
            float* __restrict c = im + static_cast<I64>(j) * L;
            float* __restrict d = im + static_cast<I64>(j + h) * L;
            int l = 0;
            for (; l + simd::Width <= L; l += simd::Width) {
                const simd::V x = simd::Load(a + l), y = simd::Load(b + l), u = simd::Load(c + l),
                              v = simd::Load(d + l);
                simd::Store(a + l, x + y);
                simd::Store(b + l, x - y);
                simd::Store(c + l, u + v);
                simd::Store(d + l, u - v);
            }
            for (; l < L; ++l) {
                const float x = a[l], y = b[l], u = c[l], v = d[l];
                a[l] = x + y;
                b[l] = x - y;
                c[l] = u + v;
                d[l] = u - v;
            }
        }
    }
    int S = (m & 1) ? n / 2 : n;
    for (int pass = 0; pass < m / 2; ++pass, S /= 4) {
        const int q = S / 4;
        for (int k = 0; k < n / S; ++k) {
            for (int j = 0; j < q; ++j) {
                const I64 p0 = (static_cast<I64>(k) * S + j) * L, dq = static_cast<I64>(q) * L;
                float* r0 = re + p0;
                float* i0 = im + p0;
                if (k == 0)
                    Rows4<Block::Zero>(r0, r0 + dq, r0 + 2 * dq, r0 + 3 * dq, i0, i0 + dq, i0 + 2 * dq, i0 + 3 * dq, L,
                                       rot[0]);
                else if (k == 1)
                    Rows4<Block::Eighth>(r0, r0 + dq, r0 + 2 * dq, r0 + 3 * dq, i0, i0 + dq, i0 + 2 * dq,
                                         i0 + 3 * dq, L, rot[0]);
                else
                    Rows4<Block::General>(r0, r0 + dq, r0 + 2 * dq, r0 + 3 * dq, i0, i0 + dq, i0 + 2 * dq,
                                          i0 + 3 * dq, L, rot[k]);
            }
        }
    }
}

// Lines l = 0 .. L-1 of n contiguous complex values (line l at src + l row) into the buffer
// rows (element j of line l at j L + l), real parts times sre, imaginary parts times sim;
// L and n are multiples of 8.
BREMTOK_FFT_CLONES void Gather_Lines(const Complex* src, std::ptrdiff_t row, int L, int n, float sre, float sim,
                                     float* br, float* bi)
{
    const simd::V kr = simd::Splat(sre), ki = simd::Splat(sim);
    for (int l8 = 0; l8 < L; l8 += 8)
        for (int j8 = 0; j8 < n; j8 += 8) {
            simd::V R[8], I[8];
#pragma GCC unroll 8
            for (int k = 0; k < 8; ++k) {
                const float* p = reinterpret_cast<const float*>(src + (l8 + k) * row + j8);
                const simd::V u = simd::Load(p), w = simd::Load(p + 8);
                R[k] = simd::Real_Parts(u, w) * kr;
                I[k] = simd::Imag_Parts(u, w) * ki;
            }
            simd::Transpose8(R);
            simd::Transpose8(I);
#pragma GCC unroll 8
            for (int k = 0; k < 8; ++k) {
                simd::Store(br + static_cast<I64>(j8 + k) * L + l8, R[k]);
                simd::Store(bi + static_cast<I64>(j8 + k) * L + l8, I[k]);
            }
        }
}

// L complex values (re, sign im) to contiguous dst.
BREMTOK_FFT_CLONES void Interleave(const float* re, const float* im, int L, float sign, Complex* dst)
{
    float* d = reinterpret_cast<float*>(dst);
    const simd::V sg = simd::Splat(sign);
    int l = 0;
    for (; l + simd::Width <= L; l += simd::Width) {
        const simd::V r = simd::Load(re + l), i = simd::Load(im + l) * sg;
        simd::Store(d + 2 * l, BREMTOK_SHUFFLE2(r, i, 0, 8, 1, 9, 2, 10, 3, 11));
        simd::Store(d + 2 * l + 8, BREMTOK_SHUFFLE2(r, i, 4, 12, 5, 13, 6, 14, 7, 15));
    }
    for (; l < L; ++l) dst[l] = Complex(re[l], sign * im[l]);
}

// The inverse movement into lines of n complex values (line l at dst + l row), element k of a
// line taken from buffer row map[k].
BREMTOK_FFT_CLONES void Scatter_Lines_Complex(const float* br, const float* bi, int L, int n, const int* map,
                                              Complex* dst, std::ptrdiff_t row)
{
    for (int l8 = 0; l8 < L; l8 += 8)
        for (int j8 = 0; j8 < n; j8 += 8) {
            simd::V R[8], I[8];
#pragma GCC unroll 8
            for (int k = 0; k < 8; ++k) {
                R[k] = simd::Load(br + static_cast<I64>(map[j8 + k]) * L + l8);
                I[k] = simd::Load(bi + static_cast<I64>(map[j8 + k]) * L + l8);
            }
            simd::Transpose8(R);
            simd::Transpose8(I);
#pragma GCC unroll 8
            for (int k = 0; k < 8; ++k) {
                float* d = reinterpret_cast<float*>(dst + (l8 + k) * row + j8);
                simd::Store(d, BREMTOK_SHUFFLE2(R[k], I[k], 0, 8, 1, 9, 2, 10, 3, 11));
                simd::Store(d + 8, BREMTOK_SHUFFLE2(R[k], I[k], 4, 12, 5, 13, 6, 14, 7, 15));
            }
        }
}

// L contiguous complex values into their real and imaginary parts.
BREMTOK_FFT_CLONES void Deinterleave(const Complex* src, int L, float* re, float* im)
{
    const float* s = reinterpret_cast<const float*>(src);
    int l = 0;
    for (; l + simd::Width <= L; l += simd::Width) {
        const simd::V u = simd::Load(s + 2 * l), w = simd::Load(s + 2 * l + 8);
        simd::Store(re + l, simd::Real_Parts(u, w));
        simd::Store(im + l, simd::Imag_Parts(u, w));
    }
    for (; l < L; ++l) {
        re[l] = src[l].real();
        im[l] = src[l].imag();
    }
}

std::vector<int> Bit_Reversal(int n, int m)
{
    std::vector<int> r(n, 0);
    for (int j = 0; j < n; ++j) {
        int v = 0;
        for (int b = 0; b < m; ++b)
            if (j & (1 << b)) v |= 1 << (m - 1 - b);
        r[j] = v;
    }
    return r;
}

// FFT_3D on a contiguous array, each axis's results stored back into it (interleaved): no work
// copy the size of the map.
void In_Place(Complex* data, int n1, int n2, int n3, const int* m, const std::vector<Rotation>& rot, bool inverse)
{
    const I64 slab = static_cast<I64>(n1) * n2;
    const int L1 = std::clamp(2048 / n1, 8, 64);
    const int L2 = std::min(std::clamp(32768 / n2, 8, 256), n1);
    const int L3 = std::clamp(32768 / n3, 8, 256);
    const I64 buf = std::max({static_cast<I64>(L1) * n1, static_cast<I64>(L2) * n2, static_cast<I64>(L3) * n3});
    std::vector<float> br(buf), bi(buf);
    const float rN = 1.0f / static_cast<float>(slab * n3);
    const float sre = inverse ? rN : 1.0f, sim = inverse ? -rN : 1.0f;
    const std::vector<int> rv1 = Bit_Reversal(n1, m[0]), rv2 = Bit_Reversal(n2, m[1]), rv3 = Bit_Reversal(n3, m[2]);
    for (int i3 = 0; i3 < n3; ++i3) {
        Complex* sl = data + i3 * slab;
        for (int l0 = 0; l0 < n2; l0 += L1) {
            const int L = std::min(L1, n2 - l0);
            Gather_Lines(sl + static_cast<I64>(l0) * n1, n1, L, n1, sre, sim, br.data(), bi.data());
            Lines(br.data(), bi.data(), L, n1, m[0], rot);
            Scatter_Lines_Complex(br.data(), bi.data(), L, n1, rv1.data(), sl + static_cast<I64>(l0) * n1, n1);
        }
        for (int l0 = 0; l0 < n1; l0 += L2) {
            const int L = std::min(L2, n1 - l0);
            for (int j = 0; j < n2; ++j)
                Deinterleave(sl + static_cast<I64>(j) * n1 + l0, L, br.data() + static_cast<I64>(j) * L,
                             bi.data() + static_cast<I64>(j) * L);
            Lines(br.data(), bi.data(), L, n2, m[1], rot);
            for (int j = 0; j < n2; ++j)
                Interleave(br.data() + static_cast<I64>(j) * L, bi.data() + static_cast<I64>(j) * L, L, 1.0f,
                           sl + static_cast<I64>(rv2[j]) * n1 + l0);
        }
    }
    const float sgn = inverse ? -1.0f : 1.0f;
    for (I64 l0 = 0; l0 < slab; l0 += L3) {
        const int L = static_cast<int>(std::min<I64>(L3, slab - l0));
        for (int j = 0; j < n3; ++j)
            Deinterleave(data + j * slab + l0, L, br.data() + static_cast<I64>(j) * L, bi.data() + static_cast<I64>(j) * L);
        Lines(br.data(), bi.data(), L, n3, m[2], rot);
        for (int j = 0; j < n3; ++j)
            Interleave(br.data() + static_cast<I64>(j) * L, bi.data() + static_cast<I64>(j) * L, L, sgn,
                       data + rv3[j] * slab + l0);
    }
}

}  // namespace

void FFT_3D(const Array3_Ref& a, int mode, int& status)
{
    int m[3];
    for (int k = 0; k < 3; ++k) {
        m[k] = Exponent(a.shape[k]);
        if (m[k] == 0) {
            status = 1;
            return;
        }
    }
    // A mode other than -1, 0 or 1 would run the passes on tables never built: refused.
    if (mode < -1 || mode > 1 || a.data == nullptr) {
        status = 1;
        return;
    }
    status = 0;
    const int t = std::max(std::max({m[0], m[1], m[2]}) - 2, 2);
    const std::vector<Rotation> rot = Block_Rotations(t);
    if (mode == 0) return;

    const int n1 = a.shape[0], n2 = a.shape[1], n3 = a.shape[2];
    const I64 slab = static_cast<I64>(n1) * n2;
    const std::ptrdiff_t s1 = a.stride[0], s2 = a.stride[1], s3 = a.stride[2];
    if (s1 == 1 && s2 == n1 && s3 == slab) return In_Place(a.data, n1, n2, n3, m, rot, mode < 0);
    // Any other layout through a contiguous copy.
    std::vector<Complex> copy(static_cast<std::size_t>(slab * n3));
    auto each = [&](auto&& move) {
        std::size_t e = 0;
        for (int i3 = 0; i3 < n3; ++i3)
            for (int i2 = 0; i2 < n2; ++i2)
                for (int i1 = 0; i1 < n1; ++i1) move(copy[e++], a.data[i1 * s1 + i2 * s2 + i3 * s3]);
    };
    each([](Complex& c, const Complex& v) { c = v; });
    In_Place(copy.data(), n1, n2, n3, m, rot, mode < 0);
    each([](const Complex& c, Complex& v) { v = c; });
}

}  // namespace halvane::fft
