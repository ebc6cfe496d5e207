// Quadrature along l. Form factors vary slowly along a rod while the stacking term varies fast,
// so only three of the sixteen nodes get exact form factors.
#include "stacking/quadrature.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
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

void POLINT(const double* xa, const Complex* ya, int n, double x, Complex& y, Complex& dy, bool& ok)
{
    if (n < 1 || n > MAX_POLINT) {
        ok = false;
        return;
    }
    Complex C[MAX_POLINT], D[MAX_POLINT];
    int ns = 1;
    double dif = std::fabs(x - xa[0]);
    for (int i = 1; i <= n; ++i) {
        const double dift = std::fabs(x - xa[i - 1]);
        if (dift < dif) {
            ns = i;
            dif = dift;
        }
        C[i - 1] = D[i - 1] = ya[i - 1];
    }
    y = ya[ns - 1];
    ns -= 1;
    for (int mm = 1; mm <= n - 1; ++mm) {
        for (int i = 1; i <= n - mm; ++i) {
            const double ho = xa[i - 1] - x, hp = xa[i + mm - 1] - x;
            const Complex w = C[i] - D[i - 1];
            const double den = ho - hp;
            if (den == 0.0) {
                Say("ERROR: Zero denominator in POLINT.");
                ok = false;
                return;
            }
            const Complex q = w / den;
            D[i - 1] = hp * q;
            C[i - 1] = ho * q;
        }
        if (2 * ns < n - mm) {
            dy = C[ns];
        } else {
            dy = D[ns - 1];
            ns -= 1;
        }
        y += dy;
    }
}

bool APPR_F(Complex (*f)[MAX_L], int h, int k, const double* ll, const double* l, int n, const int* list,
            const Stacking_Model& m)
{
    if (n < 1 || n > MAX_POLINT) return false;
    for (int i = 0; i < n; ++i) CALC_FORM_FACTORS(sample_ff[i], Q2_Of(h, k, ll[i], m), ll[i], m);
    Complex ya[MAX_POLINT];
    for (int node = 1; node <= 16; ++node) {
        const int* hit = std::find(list, list + n, node);
        if (hit != list + n) {
            std::copy(sample_ff[hit - list], sample_ff[hit - list] + m.n_layers, f[node - 1]);
            continue;
        }
        for (int p = 0; p < m.n_layers; ++p) {
            for (int i = 0; i < n; ++i) ya[i] = sample_ff[i][p];
            Complex y, dy;
            bool ok = true;
            POLINT(ll, ya, n, l[node - 1], y, dy, ok);
            if (!ok) {
                Say("POLINT returned an error to APPR_F.");
                return false;
            }
            f[node - 1][p] = y;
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
    for (int node = 0; node < 16; ++node) {
        bool node_ok = true;
        I[node] = m.recursive_stacking ? INTENS(node_ff[node], h, k, l[node], node_ok, m)
                                       : INTEN2(node_ff[node], h, k, l[node], node_ok, m);
        // A node that could not be computed would otherwise add 0 unnoticed.
        if (!node_ok) ok = false;
    }
    if (!ok) return 0.0;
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
