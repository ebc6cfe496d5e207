// Moment constraints from magnetic site symmetry.
#include "halvane/magnetic/moment_constraints.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/magnetic/magnetic_operators.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::magnetic {

namespace {

using math3d::Vec3_SP;

// The vectors tried, the first the one whose sum is kept unless it shows a false relation.
constexpr std::array<Vec3_SP, 3> Test_Vectors{{{17.0f, 7.0f, 5.0f}, {31.0f, 11.0f, 3.0f}, {3.0f, 41.0f, 13.0f}}};

// Parameter numbers, multipliers, moment and letters of the three components.
struct Relations {
    // p counts parameters from 1, and 0 marks a component without one. f is the multiplier on that
    // parameter, negative when the component runs opposite to it. Get_Moment_Constraints turns p
    // and f back into codes at its end.
    Vec3_SP p{};
    Vec3_SP f{1.0f, 1.0f, 1.0f};
    Vec3_SP mu{};
    std::array<std::string, 3> L{"a", "b", "c"};
};

// The i2 field, the letter and the blank fill four characters, the width of the letter columns in
// the listing: q = 2 with 'b' gives " 2b ".
std::string Multiple(int q, char letter) { return io::Format("(i2)", {q}) + letter + " "; }

// The relations the rounded sum N shows, applied to r.
void Apply(const std::array<long, 3>& N, Relations& r)
{
    auto& p = r.p;
    auto& f = r.f;
    auto& mu = r.mu;
    auto& L = r.L;
    // Clears number, moment and multiplier together, so the code rebuilt from them comes out as 0.
    // The letter is left to the caller.
    const auto zero = [&](int i) {
        p[i] = 0.0f;
        mu[i] = 0.0f;
        f[i] = 0.0f;
    };
    // A threefold axis along the cell diagonal permutes (17,7,5) to a sum of (29,29,29), which
    // lands here: all three components take the first one's number and moment.
    if (N[0] == N[1] && N[1] == N[2]) {
        L = {"a", "a", "a"};
        p[1] = p[2] = p[0];
        if (N[0] == 0) {
            zero(0), zero(1), zero(2);
            L = {"0", "0", "0"};
        } else {
            mu[1] = mu[2] = mu[0];
        }
    } else if (N[0] == N[1] || N[0] == N[2] || N[1] == N[2]) {
        // The pair (i, j) that is equal and the third component k.
        const int i = N[0] == N[1] || N[0] == N[2] ? 0 : 1;
        const int j = N[0] == N[1] ? 1 : 2;
        // The indices add up to 3, so the component left over is 3 - i - j: for the pair (0,2) it
        // is 1.
        const int k = 3 - i - j;
        const std::string a(1, static_cast<char>('a' + i));
        L = {"a", "b", "c"};
        L[j] = a;
        p[j] = p[i];
        // With the pair at zero the third component cannot be zero as well, because three equal
        // values were taken by the branch above. It therefore keeps its own parameter.
        if (N[i] == 0) {
            zero(i), zero(j);
            L[i] = L[j] = "0";
        } else {
            mu[j] = mu[i];
            if (N[k] == 0) {
                zero(k);
                L[k] = "0";
            } else if (N[k] == -N[i]) {
                p[k] = p[i];
                mu[k] = -mu[i];
                f[k] = -1.0f;
                L[k] = "-" + a;
            }
        }
    } else {
        // At most one component can be zero here, since two zeros would have counted as an equal
        // pair.
        for (int i = 0; i < 3; ++i)
            if (N[i] == 0) {
                zero(i);
                L = {"a", "b", "c"};
                L[i] = "0";
            }
        // The order matters, because a later pair overrides what an earlier one set for the same
        // component. For N = (12000,6000,3000) the first component is tied to the second with 2,
        // then to the third with 4, and last the second to the third with 2.
        constexpr std::array<std::array<int, 2>, 3> pairs{{{0, 1}, {0, 2}, {1, 2}}};
        for (const auto& [i, j] : pairs) {
            if (N[i] == 0 || N[j] == 0) continue;
            const float ratio = static_cast<float>(N[i]) / static_cast<float>(N[j]);
            // The larger component is expressed through the smaller, so that the multiplier is a
            // whole number. A sum of (34,17,0) gives ratio 2: the first component takes the
            // second's number, multiplier 2 and twice its moment. Ratios such as 17/7 = 2.43 are
            // passed over.
            if (std::fabs(ratio) >= 1.0f) {
                const long q = N[i] / N[j];
                if (std::fabs(ratio - static_cast<float>(q)) >= 0.01f) continue;
                p[i] = p[j];
                f[i] = ratio;
                mu[i] = ratio * mu[j];
                // ([q b],b,c), ([q c],b,c), (a,[q c],c)
                L = {"a", "b", "c"};
                L[i] = Multiple(static_cast<int>(q), static_cast<char>('a' + j));
            } else {
                // The mirrored case: N = (7000,14000,5000) has ratio 0.5, so the second component
                // becomes twice the first.
                const float inverse = 1.0f / ratio;
                const long q = N[j] / N[i];
                if (std::fabs(inverse - static_cast<float>(q)) >= 0.01f) continue;
                p[j] = p[i];
                f[j] = inverse;
                mu[j] = inverse * mu[i];
                // (a,[q a],c), (a,b,[q a]), (a,b,[q b])
                L = {"a", "b", "c"};
                L[j] = Multiple(static_cast<int>(q), static_cast<char>('a' + i));
            }
        }
    }
}

// Apply compares components with == and integer division, so the sum is held as whole thousandths,
// which removes floating-point noise: 17.0 becomes 17000.
std::array<long, 3> Rounded(const Vec3_SP& T)
{
    return {std::lround(1000.0f * T[0]), std::lround(1000.0f * T[1]), std::lround(1000.0f * T[2])};
}

}  // namespace

void Get_Moment_Constraints(const Vec3_SP& position, Vec3_SP& moment, const Magnetic_Space_Group_Type& g,
                            int& code_count, Vec3_SP& codes, std::optional<int> order,
                            std::optional<std::span<const int>> stabiliser_ops,
                            std::optional<std::span<const Vec3_SP>> stabiliser_translations, std::optional<int> unit)
{
    Relations r;
    Vec3_SP m{};
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float c = codes[i];
        // Splits each code into number and signed multiplier: 21.0 gives p = 2 and m = 1, while
        // -21.5 gives p = 2 and m = -1.5.
        r.p[i] = std::trunc(std::fabs(c) / 10.0f);
        m[i] = c - 10.0f * std::trunc(c / 10.0f);
        if (r.p[i] < 1.0f && std::fabs(m[i]) > 0.01f) r.p[i] = static_cast<float>(++code_count);
        sum += std::fabs(c);
    }
    // Returning here leaves code_count untouched too: with a sum below 0.01 no multiplier can have
    // exceeded 0.01, so no new number was handed out above.
    if (sum < 0.01f) return;
    r.mu = moment;
    const Vec3_SP x0 = mathgen::Reduce_Into_Unit_Cell(position);

    // The stabiliser: operator numbers, the identity first.
    const std::size_t n_ops = std::min({static_cast<std::size_t>(std::max(g.Multiplicity, 0)), g.Ops.size(), g.MOps.size()});
    std::vector<int> stab;
    if (order && stabiliser_ops && stabiliser_translations) {
        const std::size_t n = std::min({static_cast<std::size_t>(std::max(*order, 0)), stabiliser_ops->size(),
                                        static_cast<std::size_t>(Max_Moment_Stabilizer)});
        stab.assign(stabiliser_ops->begin(), stabiliser_ops->begin() + static_cast<std::ptrdiff_t>(n));
    } else {
        stab.push_back(1);
        // An operator enters at most once: shifts differ by whole cells, so no two of them can
        // both bring its image within 0.001 of x0. Numbers are stored 1-based.
        for (int t1 = -1; t1 <= 1; ++t1)
            for (int t2 = -1; t2 <= 1; ++t2)
                for (int t3 = -1; t3 <= 1; ++t3)
                    for (std::size_t k = 1; k < n_ops; ++k) {
                        const Vec3_SP y = symmetry::Apply_Symmetry_Operator(g.Ops[k], x0);
                        if (std::fabs(y[0] + static_cast<float>(t1) - x0[0]) + std::fabs(y[1] + static_cast<float>(t2) - x0[1]) +
                                std::fabs(y[2] + static_cast<float>(t3) - x0[2]) <=
                            0.001f &&
                            stab.size() < static_cast<std::size_t>(Max_Moment_Stabilizer))
                            stab.push_back(static_cast<int>(k + 1));
                    }
    }
    // The moment matrices of entries 2.. (entry 1 is the identity); numbers outside the list are
    // passed over.
    std::vector<const math3d::Mat3_I*> matrices;
    // The pointers refer into g.MOps, which does not change during the call.
    for (std::size_t s = 1; s < stab.size(); ++s)
        if (stab[s] >= 1 && static_cast<std::size_t>(stab[s]) <= n_ops)
            matrices.push_back(&g.MOps[static_cast<std::size_t>(stab[s] - 1)].Rot);

    // The test vector: the first whose relations leave the most parameters free and keep a
    // general moment invariant under the stabiliser.
    std::size_t chosen = 0;
    // Starting at -1 lets a vector that leaves no parameter free still be chosen. If none passes
    // the invariance check, chosen stays 0 and (17,7,5) is used.
    int best_free = -1;
    for (std::size_t t = 0; t < Test_Vectors.size(); ++t) {
        Vec3_SP T = Test_Vectors[t];
        for (const auto* R : matrices) {
            const Vec3_SP w = Times(*R, Test_Vectors[t]);
            for (int i = 0; i < 3; ++i) T[i] += w[i];
        }
        // The trial moment has three unrelated components with numbers 1, 2 and 3, so a relation
        // the site does not impose shows up as a moment that some matrix changes.
        Relations trial;
        trial.p = {1.0f, 2.0f, 3.0f};
        trial.mu = {0.37f, 0.61f, 0.83f};
        Apply(Rounded(T), trial);
        bool invariant = true;
        for (const auto* R : matrices) {
            const Vec3_SP w = Times(*R, trial.mu);
            for (int i = 0; i < 3; ++i) invariant = invariant && std::fabs(w[i] - trial.mu[i]) < 1.0e-4f;
        }
        // Counts which of the numbers 1, 2 and 3 survive the ties: p = (1,1,3) leaves two free.
        // The strict comparison below keeps the earlier vector on a tie.
        int free = 0;
        for (float q : {1.0f, 2.0f, 3.0f})
            if (trial.p[0] == q || trial.p[1] == q || trial.p[2] == q) ++free;
        if (invariant && free > best_free) {
            best_free = free;
            chosen = t;
        }
    }
    const Vec3_SP v = Test_Vectors[chosen];

    if (unit) io::Write_Formatted(*unit, "(a,i3)", {" => Magnetic stabilizer without identity, order:", static_cast<int>(stab.size())});
    // The sum is formed again for the chosen vector, this time over stab, because the listing
    // needs each operator's number to find its symbols. Starting from v accounts for the identity.
    Vec3_SP T = v;
    for (std::size_t s = 1; s < stab.size(); ++s) {
        if (stab[s] < 1 || static_cast<std::size_t>(stab[s]) > n_ops) continue;
        const std::size_t k = static_cast<std::size_t>(stab[s] - 1);
        const Vec3_SP w = Times(g.MOps[k].Rot, v);
        for (int i = 0; i < 3; ++i) T[i] += w[i];
        if (unit)
            io::Write_Formatted(*unit, "(a,i2,a,t20,a,t55,a,3f8.1)",
                                {"     Operator ", static_cast<int>(s + 1), ": ",
                                 k < g.Op_Symbols.size() ? g.Op_Symbols[k].trimmed() : std::string_view{},
                                 k < g.MOp_Symbols.size() ? g.MOp_Symbols[k].trimmed() : std::string_view{}, w[0], w[1],
                                 w[2]});
    }
    Apply(Rounded(T), r);
    // All three components are rewritten, including those whose code is 0.
    moment = r.mu;
    for (int i = 0; i < 3; ++i) {
        // The incoming multiplier only decides whether a component stays coded; the new one comes
        // from f. Thus 20.5 with no relation found becomes 21, and 20.0 becomes 0.
        if (std::fabs(m[i]) < 0.01f || r.L[i] == "0") {
            codes[i] = 0.0f;
        } else {
            // The sign of the multiplier moves to the whole code: p = 2 with f = -1 gives -21.
            const float c = 10.0f * std::fabs(r.p[i]) + std::fabs(r.f[i]);
            codes[i] = r.f[i] < 0.0f ? -c : c;
        }
    }
    if (unit) {
        io::Write_Formatted(*unit, "(a,3f10.4)", {"     Codes on Moments     : ", codes[0], codes[1], codes[2]});
        io::Write_Formatted(*unit, "(a,3(a4,1x),3f7.3)",
                            {"     Codes and multipliers: ", text::Pad(r.L[0], 4), text::Pad(r.L[1], 4), text::Pad(r.L[2], 4),
                             r.f[0], r.f[1], r.f[2]});
        io::Write_Formatted(*unit, "(a,3f12.4)", {"     Moment_TOT vector    : ", T[0], T[1], T[2]});
    }
}

}  // namespace halvane::magnetic
