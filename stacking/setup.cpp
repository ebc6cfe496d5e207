// The calculation set-up of the stacking model.
#include "stacking/setup.h"

#include <array>
#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "stacking/diffraction_symmetry.h"

namespace bremtok::stacking {

namespace io = halvane::io;

namespace {

void Say(std::string_view text) { io::Write_Record(io::Console_Out, text); }

// The first failing physical condition of the uncertainty tensor of the pair (j, i), reported.
bool Physical_Factors(const Stacking_Model& m, int i, int j)
{
    struct Test {
        double value;
        const char* name;
        const char* relative;
    };
    // Each value compares the product of two diagonal factors with the square of their cross
    // factor. Only a negative value fails, so a pair whose factors are all zero passes with 0 - 0
    // = 0.
    const std::array<Test, 3> tests{{
        {m.a0 * m.b0 * m.C11(j, i) * m.C22(j, i) - m.ab0 * m.ab0 * m.C12(j, i) * m.C12(j, i), "C12", "C11 and C22"},
        {m.b0 * m.c0 * m.C22(j, i) * m.C33(j, i) - m.bc0 * m.bc0 * m.C23(j, i) * m.C23(j, i), "C23", "C22 and C33"},
        {m.a0 * m.c0 * m.C11(j, i) * m.C33(j, i) - m.ca0 * m.ca0 * m.C13(j, i) * m.C13(j, i), "C13", "C11 and C33"},
    }};
    for (const Test& t : tests) {
        if (!(t.value < 0.0)) continue;
        Say(std::string(" ERROR: Non-physical interlayer uncertainty factor ") + t.name);
        io::Write_Formatted(io::Console_Out, "(a,i2,a,i2)", {"        for stacking from layer ", i, " to ", j});
        Say(std::string("        It is too large relative to ") + t.relative);
        return false;
    }
    return true;
}

}  // namespace

// Splits N greedily from the digit 512 down to 1, where pow_bits(b) stands for 2^(b-1) and max_pow
// is the highest b in use. N = 11 sets bits 4, 2 and 1 and gives max_pow 4; N = 0 sets none and
// leaves max_pow 0. On failure the digits already passed have been overwritten.
bool BINPOW(float x, Stacking_Model& m)
{
    // Beyond the integers the exponent is plainly invalid.
    const int n = std::fabs(x) < 2e9f ? static_cast<int>(std::trunc(x)) : (std::signbit(x) ? -2000000000 : 2000000000);
    int r = n;
    m.max_pow = 0;
    for (int b = 10; b >= 1; --b) {
        const int digit = 1 << (b - 1);
        // Once a digit has been taken the remainder is smaller than that digit, so later quotients
        // are 0 or 1. A quotient of 2 or more can only appear at 512, for N of 1024 and up. A
        // negative N shows up as a negative quotient, for -1 only at the last digit.
        const int q = r / digit;
        if (q == 1) {
            m.pow_bits(b) = 1;
            r -= digit;
            if (m.max_pow == 0) m.max_pow = b;
        } else if (q == 0) {
            m.pow_bits(b) = 0;
        } else {
            io::Write_Formatted(io::Console_Out, "(a,i8)", {"  ERROR in BINPOW: Invalid exponent ", n});
            io::Write_Formatted(io::Console_Out, "(a,i8)", {"  Maximum No. of layers allowed = ", 1022});
            io::Write_Formatted(io::Console_Out, "(a,i8)", {"  Maximum supported by Stakrin is", 2047});
            return false;
        }
    }
    return true;
}

// The deviations are summed over the pairs, not averaged, and that sum is held against 0.001 of
// the mean. Values 2, 2 and 2.003 have mean 2.001 and total deviation 0.004, above 0.002, so they
// do not count as the same. Equal negative values fail too, because the mean is taken of absolute
// values. With no stackable pair the mean is 0 and the answer is true.
bool ALL_SAME_FACTOR(const Array<double, 2>& table, double& common, const Stacking_Model& m)
{
    int c = 0;
    double sum = 0.0;
    for (int i = 1; i <= m.n_layers; ++i)
        for (int j = 1; j <= m.n_layers; ++j)
            if (m.can_stack(j, i)) {
                ++c;
                sum += std::fabs(table(j, i));
            }
    const double mean = c == 0 ? 0.0 : sum / c;
    double dev = 0.0;
    for (int i = 1; i <= m.n_layers; ++i)
        for (int j = 1; j <= m.n_layers; ++j)
            if (m.can_stack(j, i)) dev += std::fabs(table(j, i) - mean);
    common = mean;
    return std::fabs(dev) <= std::fabs(0.001 * mean);
}

void OPTIMZ(std::string_view /*infile*/, bool& ok, Stacking_Model& m)
{
    if (!Check_Stacking_Capacities(m)) {
        ok = false;
        return;
    }
    const int n = m.n_layers;
    // This table comes first because the factor checks, the shared factors and the sequence check
    // below all read it. Probabilities under 1e-7 count as zero.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m.can_stack(j, i) = m.alpha_ij(j, i) >= 1e-7;

    if (m.recursive_stacking && !m.infinite_stacking) {
        // The exponent is one more than the layer count: 10 layers give 11 = 8 + 2 + 1, and 1022
        // layers give 1023, the largest number ten digits hold.
        const float x = m.l_cnt + 1.0f;
        ok = BINPOW(x, m);
        if (!ok) {
            Say(" => ERROR returned by BINPOW to OPTIMZ");
            io::Write_Formatted(io::Console_Out, "(a,i6)",
                                {"    The argument passed was l_cnt+1 = ", static_cast<int>(std::lround(m.l_cnt)) + 1});
            return;
        }
    }

    // Layer types that share a fundamental layer repeat the same work and store the same answer.
    for (int i = 1; i <= n; ++i) {
        const int f = m.fund_layer(i);
        const int c = m.n_layer_atoms(f);
        // A layer without atoms has no mean, and leaving here avoids a division by zero.
        if (c == 0) {
            m.uniform_dw(f) = false;
            continue;
        }
        double sum = 0.0;
        for (int k = 1; k <= c; ++k) sum += m.atom_dw(k, f);
        const double mean = sum / c;
        double dev = 0.0;
        for (int k = 1; k <= c; ++k) dev += std::fabs(m.atom_dw(k, f) - mean);
        // The mean deviation is taken relative to the mean. Values 1, 1 and 1.003 give 0.004 / (3
        // * 1.001) = 0.0013, which is over the limit of 0.001. With a mean of 0 the plain sum of
        // deviations is used instead.
        const double v = mean != 0.0 ? dev / (c * mean) : dev;
        m.uniform_dw(f) = std::fabs(v) <= 0.001;
    }

    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (m.can_stack(j, i) && !Physical_Factors(m, i, j)) {
                ok = false;
                return;
            }

    // Unlike the shared values below, this test covers pairs that cannot stack as well, so one
    // nonzero factor on such a pair clears the flag.
    m.zero_fault_factors = true;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const bool none = m.C11(j, i) == 0.0 && m.C22(j, i) == 0.0 && m.C33(j, i) == 0.0 && m.C12(j, i) == 0.0 &&
                              m.C23(j, i) == 0.0 && m.C13(j, i) == 0.0;
            m.no_fault_factors(j, i) = none;
            m.zero_fault_factors = m.zero_fault_factors && none;
        }

    // The chain stops at the first table that fails, and the common values after it keep what they
    // held before. They can be relied on together only when same_fault_factors is true.
    m.same_fault_factors = ALL_SAME_FACTOR(m.C11, m.common_C11, m) && ALL_SAME_FACTOR(m.C22, m.common_C22, m) &&
                           ALL_SAME_FACTOR(m.C33, m.common_C33, m) && ALL_SAME_FACTOR(m.C12, m.common_C12, m) &&
                           ALL_SAME_FACTOR(m.C23, m.common_C23, m) && ALL_SAME_FACTOR(m.C13, m.common_C13, m);

    m.all_centrosymmetric = true;
    for (int f = 1; f <= m.n_unique_layers; ++f)
        if (m.layer_symmetry(f) != CENTROSYMMETRIC) m.all_centrosymmetric = false;

    const int count = static_cast<int>(std::lround(m.l_cnt));
    if (m.explicit_sequence && count != 1) {
        // The capacity check has already limited entries to 0 .. n_layers, so this catches the
        // zeros. They must go before the pair check, which uses the entries as table indices.
        for (int k = 1; k <= count; ++k)
            if (m.l_seq(k) < 1) {
                io::Write_Formatted(io::Console_Out, "(a,i0,a)", {" => ERROR: Layer ", k, " of the sequence is not given"});
                ok = false;
                return;
            }
        m.same_layer_sequence = true;
        for (int k = 2; k <= count; ++k)
            if (m.l_seq(k) != m.l_seq(1)) m.same_layer_sequence = false;
        // A forbidden pair may recur many times in a long sequence; this table limits it to one
        // message.
        Array<bool, 2> reported(MAX_L, MAX_L);
        reported.fill(false);
        Say(" => Checking for conflicts in layer stackings . . .");
        bool conflict = false;
        for (int k = 1; k < count; ++k) {
            const int below = m.l_seq(k), above = m.l_seq(k + 1);
            if (m.can_stack(above, below)) continue;
            ok = false;
            conflict = true;
            if (reported(above, below)) continue;
            reported(above, below) = true;
            io::Write_Formatted(io::Console_Out, "(a,i2,a,i2)", {" ERROR: Layer ", above, " cannot stack after layer ", below});
        }
        if (conflict) {
            Stop_With_Prompt();
            // Needed because Stop_With_Prompt returns when a hook is installed.
            return;
        }
    } else {
        m.same_layer_sequence = false;
    }

    if (!ok) return;

    if (m.finite_width) {
        // The step makes entry 100 fall at x = 74/7, exactly where the straight tail reaches zero:
        // 148 - 14 * 74/7 = 0.
        m.fw_step = 74.0 / 700.0;
        m.fw_table(0) = 1.0;
        for (int k = 1; k <= 100; ++k) {
            const double x = k * m.fw_step;
            // The two branches meet at x = 7, where 1/(1 + 49) and 0.0004 * (148 - 98) are both
            // 0.02, so the shape has no jump.
            const double t = x <= 7.0 ? 1.0 / (1.0 + x * x) : 0.0004 * (148.0 - 14.0 * x);
            m.fw_table(k) = t;
            m.fw_table(-k) = t;
        }
        const double wa = m.width_a * std::sin(PI - m.cell_gamma);
        // The reciprocals of the two widths are combined as a root of squares: wa = 3 and width_b
        // = 4 give sqrt(1/9 + 1/16) = 5/12.
        m.fw_hk_const = std::sqrt((1.0 / wa) * (1.0 / wa) + 1.0 / (m.width_b * m.width_b));
    }

    Set_Up_Symmetry(ok, m);
}

}  // namespace bremtok::stacking
