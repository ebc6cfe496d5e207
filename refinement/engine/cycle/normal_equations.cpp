// Normal equations of the cycles: rank updates, divergence, listings, solution, damping, convergence.
#include "refinement/engine/cycle/normal_equations.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/kernel_clones.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

constexpr int Listing = 7;

std::vector<float>& Weighted_Row()
{
    static std::vector<float> w;
    return w;
}

std::string Trimmed_Name(Integer k) { return std::string(Job().Refined.NAMPAR(k).trimmed()); }

// The name of parameter k for a message: its symbolic name, else (a profile item that the
// phase's profile function does not use has none) the control file's item and its place.
std::string Message_Name(Integer k)
{
    std::string name = Trimmed_Name(k);
    if (!name.empty()) return name;
    const Job_Model& m = Job();
    const auto& number = m.Phase_Params.Phase_Par_Number;
    for (Integer ph = 1; ph <= std::min<Integer>(m.Flags.Nph, number.extent(1)); ++ph)
        for (Integer s = 1; s <= number.extent(2); ++s)
            for (Integer p = 1; p <= std::min<Integer>(m.Flags.N_Patterns, number.extent(3)); ++p)
                if (number(ph, s, p) == k)
                    return (s == 17 ? std::string("Shape1") : "item" + std::to_string(s)) + "_ph" + std::to_string(ph) +
                           "_pat" + std::to_string(p);
    return "parameter";
}

// The rows of the upper triangle as accumulated (zeros left of the diagonal), with VX.
void List_Rows()
{
    const Job_Model& m = Job();
    const Integer n = m.Flags.N_Refined_Params;
    const std::string row_format = io::Format("(a,i3,a)", {"(", n, "g10.3,g14.3)"});
    std::vector<io::Out_Item> items;
    for (Integer k = 1; k <= n; ++k) {
        items.clear();
        for (Integer l = 1; l <= n; ++l) items.emplace_back(l >= k ? m.Refined.RJAC(k, l) : 0.0f);
        items.emplace_back(m.Refined.VX(k));
        io::Write_Formatted(Listing, row_format, items);
    }
}

void Matrix_Heading(std::string_view text, Integer cycle, bool console)
{
    io::Write_Formatted(Listing, "(/a,i5/)", {text, cycle});
    if (console) io::Write_Formatted(Job().Flags.Message_Unit, "(/a,i5/)", {text, cycle});
}

// What ended the solution when a FWHM went negative at the cycle: the widths, not the codes.
std::string Runaway_Widths_Hint(std::string_view lost)
{
    return " => The widths ran away at this cycle (a FWHM went negative and was fixed near 0): " + std::string(lost) +
           " with them, not left free by the data. Start again from widths near the pattern's and refine them after "
           "the other parameters";
}

void Hint(const std::string& hint)
{
    io::Write_Formatted(Listing, "(a)", {hint});
    Write_Message(hint);
}

[[noreturn]] void Singular_Pivot_Stop(bool widths_ran_away)
{
    io::Write_Formatted(Listing, "(a)", {" ==> Singular matrix!!, fix some parameters!"});
    Write_Message(" Singular matrix!!, fix some parameters!");
    if (widths_ran_away) Hint(Runaway_Widths_Hint("the matrix is lost"));
    Error_Stop(" Singular Matrix!! ", true);
    std::abort();  // Error_Stop with stop set does not return
}

// Gauss-Jordan inversion in place of the row-equilibrated matrix (row-major, n x n) with partial
// pivoting by row exchanges; b is carried along and becomes the solution.
void Gauss_Jordan(std::vector<double>& a, std::vector<double>& b, int n, bool widths_ran_away)
{
    std::vector<int> swapped(static_cast<std::size_t>(n));
    auto row = [&](int i) { return a.data() + static_cast<std::ptrdiff_t>(i) * n; };
    for (int k = 0; k < n; ++k) {
        int p = k;
        double big = std::abs(row(k)[k]);
        for (int i = k + 1; i < n; ++i)
            if (std::abs(row(i)[k]) > big) {
                big = std::abs(row(i)[k]);
                p = i;
            }
        if (!(big >= 1.0e-37)) Singular_Pivot_Stop(widths_ran_away);
        swapped[static_cast<std::size_t>(k)] = p;
        if (p != k) {
            std::swap_ranges(row(k), row(k) + n, row(p));
            std::swap(b[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(p)]);
        }
        double* rk = row(k);
        const double r = 1.0 / rk[k];
        rk[k] = 1.0;
        for (int j = 0; j < n; ++j) rk[j] *= r;
        b[static_cast<std::size_t>(k)] *= r;
        const double bk = b[static_cast<std::size_t>(k)];
        for (int i = 0; i < n; ++i) {
            if (i == k) continue;
            double* ri = row(i);
            const double f = ri[k];
            if (f == 0.0) continue;
            ri[k] = 0.0;
            for (int j = 0; j < n; ++j) ri[j] -= f * rk[j];
            b[static_cast<std::size_t>(i)] -= f * bk;
        }
    }
    // The rows were exchanged: the inverse of the original has the columns exchanged back.
    for (int k = n - 1; k >= 0; --k) {
        const int p = swapped[static_cast<std::size_t>(k)];
        if (p != k)
            for (int i = 0; i < n; ++i) std::swap(row(i)[k], row(i)[p]);
    }
}

// Column l of the upper triangle of a (leading dimension ld, size elements) += D(l) times the
// weighted derivatives d(1..l), eight at a time, the last lanes of a column under a mask (d holds
// whole lanes): products and sums as in the plain loop, element by element, so both builds give
// the same bits.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float v8f __attribute__((vector_size(32)));
typedef float v8f_u __attribute__((vector_size(32), aligned(4), may_alias));
typedef int v8i __attribute__((vector_size(32)));

BREMTOK_WIDE_CLONES
void Upper_Rank_One_Update(float* a, std::ptrdiff_t ld, std::ptrdiff_t size, const float* d, const float* D, int n)
{
    const v8i lane = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int l = 0; l < n; ++l) {
        const float dl = D[l];
        if (dl == 0.0f) continue;  // a parameter the observation does not depend on
        float* col = a + static_cast<std::ptrdiff_t>(l) * ld;
        const v8f s = v8f{} + dl;
        int k = 0;
        for (; k + 8 <= l + 1; k += 8) {
            const v8f x = *reinterpret_cast<const v8f_u*>(col + k) + *reinterpret_cast<const v8f_u*>(d + k) * s;
            *reinterpret_cast<v8f_u*>(col + k) = x;
        }
        if (k > l) continue;
        if (static_cast<std::ptrdiff_t>(l) * ld + k + 8 <= size) {
            // The rows below the diagonal are written back as they were.
            const v8f c = *reinterpret_cast<const v8f_u*>(col + k);
            const v8f x = c + *reinterpret_cast<const v8f_u*>(d + k) * s;
            *reinterpret_cast<v8f_u*>(col + k) = lane <= l - k ? x : c;
            continue;
        }
        for (; k <= l; ++k) col[k] += d[k] * dl;
    }
}

// A shift reverses the one accepted before it when their signs differ; a previous shift of 0
// (none yet, or one that did not move) has no sign to reverse.
bool Reverses(float x, float p) { return (x < 0.0f && p > 0.0f) || (x > 0.0f && p < 0.0f); }


// The first parameter that is a combination of those before it, or 0. The test runs on the
// matrix scaled to unit diagonal, so it does not depend on the parameters' units: a pivot is
// then 1 - R^2 of its parameter against the earlier ones. Sums of an exact dependence in single
// precision leave pivots of about 1e-6; genuine parameters keep pivots above 1e-3.
Integer Dependent_Parameter(const Refined_Parameters& r, Integer n)
{
    constexpr double Min_Pivot = 2.0e-5;
    const auto nn = static_cast<std::size_t>(n);
    std::vector<double> c(nn * nn), inv_root(nn);
    for (std::size_t i = 0; i < nn; ++i) inv_root[i] = 1.0 / std::sqrt(static_cast<double>(r.RJAC(i + 1, i + 1)));
    // Cholesky by rows of the lower triangle, pivot k after rows 1..k-1.
    for (std::size_t k = 0; k < nn; ++k) {
        double* ck = c.data() + k * nn;
        for (std::size_t j = 0; j <= k; ++j) {
            double v = static_cast<double>(r.RJAC(k + 1, j + 1)) * inv_root[k] * inv_root[j];
            const double* cj = c.data() + j * nn;
            for (std::size_t l = 0; l < j; ++l) v -= ck[l] * cj[l];
            if (j < k) {
                ck[j] = v / cj[j];
            } else {
                if (!(v >= Min_Pivot)) return static_cast<Integer>(k + 1);
                ck[k] = std::sqrt(v);
            }
        }
    }
    return 0;
}

}  // namespace

void Singular_Parameter_Stop(Integer k, bool widths_ran_away)
{
    const std::string name = Message_Name(k);
    io::Write_Formatted(Listing, "(a,i5,a,a)", {" ==> Singular matrix!!, problem with parameter no.:", k, " ->", name});
    std::string text(256, ' ');
    io::Write_Internal(text, "(a)", {" ==> Singular matrix!!, problem with " + name + " no.:"});
    Write_Message_Value(text, k, 0.0f, 1);
    // What to do, for a user who does not read matrices.
    if (widths_ran_away)
        Hint(Runaway_Widths_Hint(io::Format("(a,i0,a)", {"parameter ", k, " (" + name + ") is lost"})));
    else
        Hint(io::Format("(a,i0,a)", {" => The data do not determine parameter ", k, " (" + name +
                                     ") apart from the others: give it code 0, or tie it to another by a common code"}));
    Error_Stop(" Singular Matrix!! ", false);
}

void Clear_Normal_Equations(Integer npar)
{
    Refined_Parameters& r = Job().Refined;
    for (Integer k = 1; k <= npar; ++k) r.VX(k) = 0.0f;
    for (Integer l = 1; l <= npar; ++l) std::fill_n(&r.RJAC(1, l), npar, 0.0f);
}

bool Add_Observation(Real residual, Real weight)
{
    Refined_Parameters& r = Job().Refined;
    const Integer n = Job().Flags.N_Refined_Params;
    if (!(weight > 0.0f) || !std::isfinite(weight) || !std::isfinite(residual)) return false;
    std::vector<float>& d = Weighted_Row();
    d.resize((static_cast<std::size_t>(std::max<Integer>(n, 0)) + 7) / 8 * 8);
    const float* D = &r.DERIV(1);
    for (Integer k = 0; k < n; ++k) d[static_cast<std::size_t>(k)] = D[k] * weight;
    float* vx = &r.VX(1);
    for (Integer k = 0; k < n; ++k) vx[k] += residual * d[static_cast<std::size_t>(k)];
    // Column l of the upper triangle gets D(l) times the weighted derivatives 1..l: contiguous.
    Upper_Rank_One_Update(&r.RJAC(1, 1), r.RJAC.extent(1), r.RJAC.extent(1) * r.RJAC.extent(2), d.data(), D, n);
    return true;
}

bool Divergence_Test(Integer cycle, Real chi2, Least_Squares_State& state)
{
    Job_Flags& f = Job().Flags;
    if (cycle == 1) {
        if (f.Chi2_First < 1.0e-4f) f.Chi2_First = chi2;
        state.Chi2_Reference = chi2;
        return false;
    }
    if (!(chi2 > 5000.0f * state.Chi2_Reference)) return false;
    io::Write_Formatted(Listing, "(a,i3/a/a)",
                        {" ==> Strong DIVERGENCE!!, at cycle no.:", cycle,
                         "  -> Please, fix some parameters in order to determine the origin of divergence",
                         "  -> Check wrong box constraints, 0-initial values, etc"});
    const std::string named =
        state.Runaway >= 1 ? "Parameter moved most against its value at the cycle before: " + Trimmed_Name(state.Runaway) : "";
    if (!named.empty()) io::Write_Formatted(Listing, "(a)", {"  -> " + named});
    io::Write_Formatted(Listing, "(a,g14.3)", {" => Chi2_Previous: ", state.Chi2_Reference});
    io::Write_Formatted(Listing, "(a,g14.3)", {" => Chi2__Current: ", chi2});
    std::string text(256, ' ');
    io::Write_Internal(text, "(a)", {"==> Strong DIVERGENCE!!, at cycle no.:"});
    Write_Message_Value(text, cycle, 0.0f, 1);
    Write_Message("==> Please, fix some parameters in order to determine the origin of divergence");
    Write_Message("==> Check wrong box constraints, 0-initial values, etc");
    if (!named.empty()) Write_Message("==> " + named);
    Error_Stop("Unrecoverable divergence!! ", false);
    Write_Message("WARNING: Abnormal end, final calculations and writing...");
    return true;
}

void List_Matrix_Before_Restraints(Integer cycle)
{
    Matrix_Heading(" => LSQ matrix and vector before applying restraints and inversion at cycle:", cycle, true);
    List_Rows();
}

void List_Matrix_Before_Solution(Integer cycle)
{
    const Job_Model& m = Job();
    const Integer n = m.Flags.N_Refined_Params;
    if (m.Flags.Mat == 2) {
        Matrix_Heading(" => Diagonal of LSQ matrix before inversion at cycle:", cycle, false);
        std::vector<io::Out_Item> items;
        for (Integer k = 1; k <= n; ++k) {
            items.emplace_back(k);
            items.emplace_back(":");
            items.emplace_back(m.Refined.RJAC(k, k));
        }
        io::Write_Formatted(Listing, "(8(i3,a,g9.2))", items);
    } else if (m.Flags.Mat == 3) {
        Matrix_Heading(" => LSQ matrix and vector before inversion at cycle:", cycle, false);
        List_Rows();
    }
}

Integer Solve_Normal_Equations(Real chi2, std::span<Real> previous_shifts, bool widths_ran_away)
{
    Job_Model& m = Job();
    Refined_Parameters& r = m.Refined;
    const Integer n = m.Flags.N_Refined_Params;
    if (n < 1) return 0;
    for (Integer k = 1; k <= n; ++k)
        for (Integer l = k + 1; l <= n; ++l) r.RJAC(l, k) = r.RJAC(k, l);
    for (Integer k = 1; k <= n; ++k) {
        if (r.RJAC(k, k) >= 1.0e-30f) continue;  // zero, negative and not-a-number diagonals fail
        Singular_Parameter_Stop(k, widths_ran_away);
        return 1;
    }
    if (const Integer k = Dependent_Parameter(r, n); k != 0) {
        Singular_Parameter_Stop(k, widths_ran_away);
        return 1;
    }
    if (n == 1) {
        r.RJAC(1, 1) = 1.0f / r.RJAC(1, 1);
        r.VX(1) = r.RJAC(1, 1) * r.VX(1);
        m.Flags.Cond_Number = 1.0f;
    } else {
        const auto nn = static_cast<std::size_t>(n);
        std::vector<double> a(nn * nn), b(nn), s(nn);
        float norm = 0.0f;
        for (Integer i = 1; i <= n; ++i) {
            double big = 0.0, sum = 0.0;
            for (Integer j = 1; j <= n; ++j) {
                const double v = r.RJAC(i, j);
                big = std::max(big, std::abs(v));
                sum += std::abs(v);
            }
            norm = std::max(norm, static_cast<float>(sum));
            const auto ii = static_cast<std::size_t>(i - 1);
            s[ii] = big;
            for (Integer j = 1; j <= n; ++j) a[ii * nn + static_cast<std::size_t>(j - 1)] = r.RJAC(i, j) / big;
            b[ii] = r.VX(i) / big;
        }
        Gauss_Jordan(a, b, static_cast<int>(n), widths_ran_away);
        float inverse_norm = 0.0f;
        for (Integer i = 1; i <= n; ++i) {
            const auto ii = static_cast<std::size_t>(i - 1);
            float sum = 0.0f;
            for (Integer j = 1; j <= n; ++j) {
                const auto jj = static_cast<std::size_t>(j - 1);
                const float v = static_cast<float>(a[ii * nn + jj] / s[jj]);
                if (!std::isfinite(v)) Singular_Pivot_Stop(widths_ran_away);
                r.RJAC(i, j) = v;
                sum += std::abs(v);
            }
            const float x = static_cast<float>(b[ii]);
            if (!std::isfinite(x)) Singular_Pivot_Stop(widths_ran_away);
            r.VX(i) = x;
            inverse_norm = std::max(inverse_norm, sum);
        }
        m.Flags.Cond_Number = norm * inverse_norm;
    }
    const float scale = std::max(1.0f, chi2);
    for (Integer l = 1; l <= n; ++l)
        for (Integer k = 1; k <= n; ++k) r.RJAC(k, l) *= scale;
    for (Integer k = 1; k <= n && static_cast<std::size_t>(k) <= previous_shifts.size(); ++k) {
        float& p = previous_shifts[static_cast<std::size_t>(k - 1)];
        const float x = r.VX(k);
        // The record is the shift applied, so that a halved one is not compared against again.
        if (Reverses(x, p) && std::abs(x) >= 0.75f * std::abs(p)) r.VX(k) = 0.5f * x;
        p = r.VX(k);
    }
    return 0;
}

void Chi2_Stop_Test(Integer cycle, Real chi2, Least_Squares_State& state)
{
    if (state.Chi2_Previous - chi2 > 0.0f) {
        state.Chi2_Previous = chi2;
        return;
    }
    Write_Message_Value(" STOP at cycle", cycle, 0.0f, 1);
    Write_Message(" because of divergence");
    Error_Stop(" STOP because of divergence", true);
}

Integer Runaway_Parameter()
{
    const Refined_Parameters& r = Job().Refined;
    Integer best = 0;
    bool best_from_zero = false;
    float best_ratio = 0.0f;
    for (Integer k = 1; k <= Job().Flags.N_Refined_Params; ++k) {
        const float shift = std::abs(r.DVX(k)), start = std::abs(r.VALX(k) - r.DVX(k));
        if (!(shift > 0.0f)) continue;
        const bool from_zero = start == 0.0f;
        const float ratio = from_zero ? shift : shift / start;
        if (from_zero == best_from_zero ? ratio > best_ratio : from_zero) {
            best = k;
            best_from_zero = from_zero;
            best_ratio = ratio;
        }
    }
    return best;
}

bool Convergence_Test(Real chi2, Least_Squares_State& state)
{
    const Job_Model& m = Job();
    if (m.Flags.Conv_By_Shifts != 1) {
        if (std::abs(state.Chi2_Previous - chi2) > 0.001f) {
            state.Chi2_Previous = chi2;
            return false;
        }
        return true;
    }
    float qm = 0.0f;
    Integer km = 0;
    for (Integer k = 1; k <= m.Flags.N_Refined_Params; ++k) {
        const float q = m.Refined.VX(k) / std::max(1.0e-7f, m.Flags.Eps * std::sqrt(std::abs(m.Refined.RJAC(k, k))));
        if (std::abs(q) > std::abs(qm)) {
            qm = q;
            km = k;
        }
    }
    if (std::abs(qm) <= 1.0f) return true;
    std::string text(256, ' ');
    io::Write_Internal(text, "(a,a,a,f8.2,a)",
                       {" Conv. not yet reached -> [Max] Shift(", Trimmed_Name(km), ")/(eps*Sigma)=", qm, " abs> 1"});
    Write_Message(text);
    return false;
}

}  // namespace bremtok::engine
