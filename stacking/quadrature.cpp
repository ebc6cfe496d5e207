// Quadrature along l. Form factors vary slowly along a rod while the stacking term varies fast,
// so only three of the sixteen nodes get exact form factors.
#include "stacking/quadrature.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/kernel_clones.h"
#include "halvane/base/units.h"
#include "stacking/double_lanes.h"
#include "stacking/gauss_legendre16.h"
#include "stacking/intensity.h"
#include "stacking/layer_geometry.h"

namespace bremtok::stacking {

namespace io = halvane::io;

namespace {

constexpr int MAX_POLINT = 10;
constexpr int STACK_SIZE = 200;

Complex node_ff[16][MAX_L];
Complex sample_ff[MAX_POLINT][MAX_L];

void Say(const char* text) { io::Write_Formatted(io::Console_Out, "(1x,a)", {text}); }

void Interval_Line(int h, int k, double a, double b)
{
    io::Write_Formatted(io::Console_Out, "(1x,a,i4,a,i4,a,g12.5,a,g12.5)",
                        {"h = ", h, ", k = ", k, ", l0 = ", a, ", l1 = ", b});
}

}  // namespace

namespace {

// Neville's tableau at x through (xa(i), ya(i, lane)), i < n, on `lanes` columns at once: every
// lane takes the steps POLINT takes on one. y and dy per lane; false, y the estimate so far,
// after the message for two equal abscissae.
template <class Values>
bool Neville(const double* xa, int n, double x, int lanes, Values ya, Complex* y, Complex* dy)
{
    // The tableau in plain parts, which nothing clears: each step is the same division and
    // products of the real and imaginary parts as the complex operators make.
    double Cr[MAX_POLINT][MAX_L], Ci[MAX_POLINT][MAX_L], Dr[MAX_POLINT][MAX_L], Di[MAX_POLINT][MAX_L];
    int ns = 1;
    double dif = std::fabs(x - xa[0]);
    for (int i = 1; i <= n; ++i) {
        const double dift = std::fabs(x - xa[i - 1]);
        if (dift < dif) {
            ns = i;
            dif = dift;
        }
        for (int c = 0; c < lanes; ++c) {
            const Complex v = ya(i - 1, c);
            Cr[i - 1][c] = Dr[i - 1][c] = v.real();
            Ci[i - 1][c] = Di[i - 1][c] = v.imag();
        }
    }
    for (int c = 0; c < lanes; ++c) y[c] = ya(ns - 1, c);
    ns -= 1;
    for (int mm = 1; mm <= n - 1; ++mm) {
        for (int i = 1; i <= n - mm; ++i) {
            const double ho = xa[i - 1] - x, hp = xa[i + mm - 1] - x;
            const double den = ho - hp;
            if (den == 0.0) {
                Say("ERROR: Zero denominator in POLINT.");
                return false;
            }
            for (int c = 0; c < lanes; ++c) {
                const double qr = (Cr[i][c] - Dr[i - 1][c]) / den, qi = (Ci[i][c] - Di[i - 1][c]) / den;
                Dr[i - 1][c] = hp * qr;
                Di[i - 1][c] = hp * qi;
                Cr[i - 1][c] = ho * qr;
                Ci[i - 1][c] = ho * qi;
            }
        }
        const bool up = 2 * ns < n - mm;
        for (int c = 0; c < lanes; ++c) {
            dy[c] = up ? Complex(Cr[ns][c], Ci[ns][c]) : Complex(Dr[ns - 1][c], Di[ns - 1][c]);
            y[c] += dy[c];
        }
        if (!up) ns -= 1;
    }
    return true;
}

// Neville's tableau through three samples at all sixteen nodes, four nodes to a vector, for the
// layers that head their fundamental layer (the others copy them): each lane takes the steps of
// the tableau above at its node, its start point and branches chosen as there. False when a
// denominator is 0, which the tableau above then reports.
BREMTOK_CLONES bool Three_Point_Nodes(const double* xa, const double* l, const Stacking_Model& m, Complex (*f)[MAX_L])
{
    using namespace lanes;
    const int n_layers = std::max(m.n_layers, 0);
    int head[MAX_L];
    int n_heads = 0;
    for (int i = 0; i < n_layers; ++i) {
        bool first = true;
        for (int j = 0; j < i && first; ++j) first = m.fund_layer(j + 1) != m.fund_layer(i + 1);
        if (first) head[n_heads++] = i;
    }
    const V4 xa0 = Splat(xa[0]), xa1 = Splat(xa[1]), xa2 = Splat(xa[2]);
    constexpr std::int64_t Magnitude = 0x7fffffffffffffff;
    const Mask magnitude{Magnitude, Magnitude, Magnitude, Magnitude};
    const auto abs = [magnitude](V4 v) { return (V4)((Mask)v & magnitude); };
    for (int g = 0; g < 16; g += Width) {
        const V4 x = Load(l + g);
        // The start: the first sample nearest x.
        const V4 dif0 = abs(x - xa0), dif1 = abs(x - xa1), dif2 = abs(x - xa2);
        const Mask to1 = dif1 < dif0;
        const V4 dif01 = Select(to1, dif1, dif0);
        const Mask to2 = dif2 < dif01;
        const Mask at0 = ~to1 & ~to2, at1 = to1 & ~to2;
        const V4 Ho1 = xa0 - x, Hp1 = xa1 - x, Den1 = Ho1 - Hp1;
        const V4 Ho2 = xa1 - x, Hp2 = xa2 - x, Den2 = Ho2 - Hp2;
        const V4 Ho3 = xa0 - x, Hp3 = xa2 - x, Den3 = Ho3 - Hp3;
        const Mask zero = (Den1 == 0.0) | (Den2 == 0.0) | (Den3 == 0.0);
        for (int c = 0; c < Width; ++c)
            if (zero[c]) return false;
        for (int h = 0; h < n_heads; ++h) {
            const int p = head[h];
            const Lane_Complex y0 = Splat(sample_ff[0][p]), y1 = Splat(sample_ff[1][p]), y2 = Splat(sample_ff[2][p]);
            // First column: C(i) = D(i) = y(i).
            const Lane_Complex q1 = {(y1.re - y0.re) / Den1, (y1.im - y0.im) / Den1};
            const Lane_Complex D0{Hp1 * q1.re, Hp1 * q1.im}, C0{Ho1 * q1.re, Ho1 * q1.im};
            const Lane_Complex q2 = {(y2.re - y1.re) / Den2, (y2.im - y1.im) / Den2};
            const Lane_Complex D1{Hp2 * q2.re, Hp2 * q2.im}, C1{Ho2 * q2.re, Ho2 * q2.im};
            const Lane_Complex q3 = {(C1.re - D0.re) / Den3, (C1.im - D0.im) / Den3};
            const Lane_Complex DD0{Hp3 * q3.re, Hp3 * q3.im}, CC0{Ho3 * q3.re, Ho3 * q3.im};
            // From sample 0 the tableau goes up twice, from 1 down then up, from 2 down twice.
            const Lane_Complex y = Select(at0, y0, Select(at1, y1, y2));
            const Lane_Complex dy1 = Select(at0, C0, Select(at1, D0, D1));
            const Lane_Complex dy2 = Select(at0 | at1, CC0, DD0);
            const Lane_Complex v = Add(Add(y, dy1), dy2);
            alignas(32) double re[Width], im[Width];
            Store(re, v.re);
            Store(im, v.im);
            for (int c = 0; c < Width; ++c) f[g + c][p] = Complex(re[c], im[c]);
        }
    }
    for (int i = 0; i < n_layers; ++i) {
        int j = 0;
        while (m.fund_layer(j + 1) != m.fund_layer(i + 1)) ++j;
        if (j != i)
            for (int node = 0; node < 16; ++node) f[node][i] = f[node][j];
    }
    return true;
}

}  // namespace

void POLINT(const double* xa, const Complex* ya, int n, double x, Complex& y, Complex& dy, bool& ok)
{
    if (n < 1 || n > MAX_POLINT) {
        ok = false;
        return;
    }
    if (!Neville(xa, n, x, 1, [ya](int i, int) { return ya[i]; }, &y, &dy)) ok = false;
}

bool APPR_F(Complex (*f)[MAX_L], int h, int k, const double* ll, const double* l, int n, const int* list,
            const Stacking_Model& m)
{
    if (n < 1 || n > MAX_POLINT) return false;
    for (int i = 0; i < n; ++i) CALC_FORM_FACTORS(sample_ff[i], Q2_Of(h, k, ll[i], m), ll[i], m);
    if (n == 3 && Three_Point_Nodes(ll, l, m, f)) {
        // The first sample of a node wins, as in the search below.
        for (int i = n - 1; i >= 0; --i)
            if (list[i] >= 1 && list[i] <= 16) std::copy(sample_ff[i], sample_ff[i] + m.n_layers, f[list[i] - 1]);
        return true;
    }
    for (int node = 1; node <= 16; ++node) {
        const int* hit = std::find(list, list + n, node);
        if (hit != list + n) {
            std::copy(sample_ff[hit - list], sample_ff[hit - list] + m.n_layers, f[node - 1]);
            continue;
        }
        // Every layer through the same tableau, as POLINT would take them one by one.
        Complex dy[MAX_L];
        if (!Neville(ll, n, l[node - 1], std::max(m.n_layers, 0), [](int i, int p) { return sample_ff[i][p]; }, f[node - 1], dy)) {
            Say("POLINT returned an error to APPR_F.");
            return false;
        }
    }
    return true;
}

double GLQ16(int h, int k, double a, double b, bool& ok, const Stacking_Model& m)
{
    ++call_counts.glq16;
    if (b < a) {
        Say("GLQ16: Illegal integration interval!");
        Interval_Line(h, k, a, b);
        ok = false;
        return 0.0;
    }
    ok = true;
    if (a == b) return 0.0;
    const double d = (b - a) / 2.0, c = a + d;
    double l[16];
    for (int i = 1; i <= 8; ++i) {
        l[i - 1] = c - GLQ16_X[8 - i] * d;
        l[7 + i] = c + GLQ16_X[i - 1] * d;
    }
    static constexpr int list[3] = {1, 8, 16};
    const double ll[3] = {l[0], l[7], l[15]};
    if (std::fabs(ll[0] - ll[1]) < 1e-14 || std::fabs(ll[1] - ll[2]) < 1e-14 || std::fabs(ll[0] - ll[2]) < 1e-14) {
        CALC_FORM_FACTORS(node_ff[0], Q2_Of(h, k, l[0], m), l[0], m);
        for (int node = 1; node < 16; ++node) std::copy(node_ff[0], node_ff[0] + m.n_layers, node_ff[node]);
    } else if (!APPR_F(node_ff, h, k, ll, l, 3, list, m)) {
        Say("GLQ16: ERROR returned from APPR_F");
        Interval_Line(h, k, a, b);
        ok = false;
        return 0.0;
    }
    double I[16];
    if (!m.recursive_stacking || !INTENS_POINTS(node_ff, h, k, l, 16, I, m)) {
        for (int node = 0; node < 16; ++node) {
            bool node_ok = true;
            I[node] = m.recursive_stacking ? INTENS(node_ff[node], h, k, l[node], node_ok, m)
                                           : INTEN2(node_ff[node], h, k, l[node], node_ok, m);
            // A node that could not be computed would otherwise add 0 unnoticed.
            if (!node_ok) ok = false;
        }
        if (!ok) return 0.0;
    }
    double sum = 0.0;
    for (int i = 1; i <= 8; ++i) sum += GLQ16_W[i - 1] * (I[8 - i] + I[7 + i]);
    return d * sum;
}

double AGLQ16(int h, int k, double a, double b, bool& ok, const Stacking_Model& m)
{
    double stack[STACK_SIZE + 1];  // 1-based, filled from the top down
    double lo = a, hi = b;
    auto failed = [&]() {
        Say("GLQ16 returned an error to AGLQ16.");
        io::Write_Formatted(io::Console_Out, "(3x,a,i3,a,i3,a,g12.5,a,g12.5)",
                            {"at: h = ", h, " k = ", k, " l1 = ", lo, " l2 = ", hi});
        ok = false;
        return 0.0;
    };
    double o1 = GLQ16(h, k, a, b, ok, m);
    if (!ok) return failed();
    double sum = 0.0;
    int p = STACK_SIZE;
    double a1 = a, b1 = b;
    for (;;) {
        const double c1 = (a1 + b1) / 2.0;
        lo = a1;
        hi = c1;
        const double t1 = GLQ16(h, k, a1, c1, ok, m);
        if (!ok) return failed();
        lo = c1;
        hi = b1;
        const double t2 = GLQ16(h, k, c1, b1, ok, m);
        if (!ok) return failed();
        if (std::fabs(t1 + t2 - o1) > std::max(5e-4, 5e-4 * std::fabs(t1 + t2))) {
            if (p < 3) {
                Say("Stack overflow in AGLQ16.");
                ok = false;  // an unfinished integral is not a result
                return 0.0;
            }
            stack[p - 2] = b1;
            stack[p - 1] = c1;
            stack[p] = t2;
            p -= 3;
            b1 = c1;
            o1 = t1;
            continue;
        }
        sum += t1 + t2;
        if (p == STACK_SIZE) return sum;
        b1 = stack[p + 1];
        a1 = stack[p + 2];
        o1 = stack[p + 3];
        p += 3;
    }
}

}  // namespace bremtok::stacking
