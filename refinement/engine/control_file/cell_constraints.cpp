// Cell constraints by Laue class: tied and fixed cell parameters, their codewords, the metric.
#include "refinement/engine/control_file/cell_constraints.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/laue_class.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace {

// A codeword that refines but names no parameter (|c| below 10) gets the next number.
void Number_Codeword(Real& code, int& counter)
{
    // With the counter at 4, a code of 1.00 becomes 51.00: parameter 5 with multiplier 1. The old
    // multiplier and sign are not carried over, and a code below 0.1 in size counts as not refined
    // and stays.
    if (std::fabs(code) >= 0.1f && std::trunc(code / 10.0f) == 0.0f) {
        ++counter;
        code = 10.0f * static_cast<Real>(counter) + 1.0f;
    }
}

// The unique-axis letter of a monoclinic setting: the first character, or the second after "-".
char Unique_Axis(const Job_Model& job, int ph)
{
    // "b1" and "-b1" both give 'b'. A blank result matches no case of the monoclinic switch in
    // Set_Cell_Constraints, so the cell then keeps its values.
    const std::string& setting = job.Phases.Spg(ph).Setting_Choice.value;
    if (setting.empty()) return ' ';
    if (setting[0] == '-') return setting.size() > 1 ? setting[1] : ' ';
    return setting[0];
}

using M3 = std::array<std::array<double, 3>, 3>;

// The inverse of a symmetric positive-definite matrix, or false.
bool Inverse(const M3& g, M3& inv)
{
    const double c00 = g[1][1] * g[2][2] - g[1][2] * g[2][1], c01 = g[1][2] * g[2][0] - g[1][0] * g[2][2],
                 c02 = g[1][0] * g[2][1] - g[1][1] * g[2][0];
    const double det = g[0][0] * c00 + g[0][1] * c01 + g[0][2] * c02;
    // The three leading minors must be positive, which is the test for a positive-definite
    // symmetric matrix. The comparisons are negated as a whole so that a NaN fails too, and the
    // divisions by det below are reached only with a finite positive value.
    if (!(g[0][0] > 0.0 && g[0][0] * g[1][1] - g[0][1] * g[1][0] > 0.0 && det > 0.0) || !std::isfinite(det))
        return false;
    inv[0][0] = c00 / det;
    inv[0][1] = (g[0][2] * g[2][1] - g[0][1] * g[2][2]) / det;
    inv[0][2] = (g[0][1] * g[1][2] - g[0][2] * g[1][1]) / det;
    inv[1][0] = c01 / det;
    inv[1][1] = (g[0][0] * g[2][2] - g[0][2] * g[2][0]) / det;
    inv[1][2] = (g[0][2] * g[1][0] - g[0][0] * g[1][2]) / det;
    inv[2][0] = c02 / det;
    inv[2][1] = (g[0][1] * g[2][0] - g[0][0] * g[2][1]) / det;
    inv[2][2] = (g[0][0] * g[1][1] - g[0][1] * g[1][0]) / det;
    return true;
}

// The six coefficients of a cell (a, b, c, alpha, beta, gamma) in slot order, computed in double
// precision: the derivatives by the direct values are taken from them. False when the values give
// no cell.
bool Coefficients(const std::array<double, 6>& p, std::array<Real, 6>& q)
{
    // Written as negations so that NaN is refused. Passing here is not enough: angles of 100, 130
    // and 140 are each in range but add up to more than 360, and it is the determinant test in
    // Inverse that rejects them.
    for (std::size_t k = 0; k < 6; ++k)
        if (!(p[k] > 0.0) || (k >= 3 && !(p[k] < 180.0))) return false;
    const double rad = std::numbers::pi / 180.0;
    const double ca = std::cos(p[3] * rad), cb = std::cos(p[4] * rad), cg = std::cos(p[5] * rad);
    const M3 g{{{p[0] * p[0], p[0] * p[1] * cg, p[0] * p[2] * cb},
                {p[0] * p[1] * cg, p[1] * p[1], p[1] * p[2] * ca},
                {p[0] * p[2] * cb, p[1] * p[2] * ca, p[2] * p[2]}}};
    M3 gs{};
    if (!Inverse(g, gs)) return false;
    // The off-diagonal terms carry the factor 2 of the quadratic form, so 1/d^2 = A h^2 + B k^2 +
    // C l^2 + D kl + E hl + F hk. A cubic cell of 5 gives 0.04 three times and cross terms of
    // practically zero.
    const std::array<double, 6> v{gs[0][0], gs[1][1], gs[2][2], 2.0 * gs[1][2], 2.0 * gs[0][2], 2.0 * gs[0][1]};
    for (std::size_t k = 0; k < 6; ++k) q[k] = static_cast<Real>(v[k]);
    return true;
}

}  // namespace

bool Set_Cell_Metric(int ph, int m)
{
    Phase_Pattern_Params& pp = Job().Phase_Params;
    std::array<double, 6> p{};
    for (int k = 0; k < 6; ++k) p[static_cast<std::size_t>(k)] = pp.Cell_Pattern(k + 1, ph, m);
    std::array<Real, 6> q{};
    // All six coefficients are ready in q before a slot is written, so a refused cell cannot leave
    // the slots half old and half new.
    if (!Coefficients(p, q)) return false;
    for (int k = 0; k < 6; ++k) pp.Phase_Par(ph, 6 + k, m) = q[static_cast<std::size_t>(k)];
    return true;
}

Cell_Chain Metric_Chain(int ph, int m)
{
    const Phase_Pattern_Params& pp = Job().Phase_Params;
    auto q = [&](int k) { return static_cast<double>(pp.Phase_Par(ph, 5 + k, m)); };
    // The slots hold doubled cross terms, so they are halved to get the matrix itself. Its inverse
    // is the direct metric, from which the lengths and cosines are read back.
    const M3 gs{{{q(1), q(6) / 2.0, q(5) / 2.0}, {q(6) / 2.0, q(2), q(4) / 2.0}, {q(5) / 2.0, q(4) / 2.0, q(3)}}};
    Cell_Chain chain{};
    M3 g{};
    if (!Inverse(gs, g)) return chain;
    const double a = std::sqrt(g[0][0]), b = std::sqrt(g[1][1]), c = std::sqrt(g[2][2]);
    const double ca = g[1][2] / (b * c), cb = g[0][2] / (a * c), cg = g[0][1] / (a * b);
    // Rounding can push a cosine slightly past 1, and the clamp keeps the square root from turning
    // into NaN.
    auto sine = [](double x) { return std::sqrt(std::max(0.0, 1.0 - x * x)); };
    const double rad = std::numbers::pi / 180.0;
    // The factor rad belongs to the derivative, not to the sine: the angles are in degrees, so
    // d(cos alpha)/d(alpha) = -sin(alpha) * pi/180.
    const double sa = sine(ca) * rad, sb = sine(cb) * rad, sg = sine(cg) * rad;
    // The direct metric by each direct value; then dG* = -G* dG G*.
    const std::array<M3, 6> dg{{
        {{{2 * a, b * cg, c * cb}, {b * cg, 0, 0}, {c * cb, 0, 0}}},
        {{{0, a * cg, 0}, {a * cg, 2 * b, c * ca}, {0, c * ca, 0}}},
        {{{0, 0, a * cb}, {0, 0, b * ca}, {a * cb, b * ca, 2 * c}}},
        {{{0, 0, 0}, {0, 0, -b * c * sa}, {0, -b * c * sa, 0}}},
        {{{0, 0, -a * c * sb}, {0, 0, 0}, {-a * c * sb, 0, 0}}},
        {{{0, -a * b * sg, 0}, {-a * b * sg, 0, 0}, {0, 0, 0}}},
    }};
    // t is G* dG and d is -t G*. For a cubic cell of 5, dG by a has the single entry 10, so dA/da
    // = -0.04 * 10 * 0.04 = -0.016, the same as -2/a^3. The cross terms are doubled again to match
    // the coefficients.
    for (std::size_t j = 0; j < 6; ++j) {
        M3 t{}, d{};
        for (int r = 0; r < 3; ++r)
            for (int s = 0; s < 3; ++s)
                for (int l = 0; l < 3; ++l) t[r][s] += gs[r][l] * dg[j][l][s];
        for (int r = 0; r < 3; ++r)
            for (int s = 0; s < 3; ++s)
                for (int l = 0; l < 3; ++l) d[r][s] -= t[r][l] * gs[l][s];
        const std::array<double, 6> dq{d[0][0], d[1][1], d[2][2], 2 * d[1][2], 2 * d[0][2], 2 * d[0][1]};
        for (std::size_t k = 0; k < 6; ++k) chain[k][j] = static_cast<float>(dq[k]);
    }
    return chain;
}

namespace {

std::vector<std::string>& Notes() { static std::vector<std::string> n; return n; }
// Kept apart from Notes because it is looked up by parameter number after the notes themselves
// have been taken; only Clear_Cell_Markers empties it.
std::vector<std::pair<Integer, std::string>>& Tie_Notes() { static std::vector<std::pair<Integer, std::string>> n; return n; }

// What the constraints changed of the values and codewords the file gave, said in words.
void Note_Changes(int ph, int m, const std::array<Real, 6>& cell_in, const std::array<Real, 6>& code_in)
{
    const Job_Model& job = Job();
    const Phase_Pattern_Params& pp = job.Phase_Params;
    static constexpr const char* Names[6] = {"a", "b", "c", "alpha", "beta", "gamma"};
    const Integer laue = job.Phases.Laue(ph);
    const std::string cls = laue >= 1 && laue <= 16 ? std::string(halvane::symtab::Laue_Class_Symbols[static_cast<std::size_t>(laue - 1)].trimmed()) : std::string("?");
    const std::string who = halvane::io::Format("(a,i0,a,i0,a)", {" => Phase ", ph, ", pattern ", m, ": "});
    auto value = [](Real v) { return halvane::io::Format("(f0.5)", {v}); };
    auto codeword = [](Real c) { return halvane::io::Format("(f0.2)", {c}); };
    for (std::size_t k = 0; k < 6; ++k) {
        const Real now = pp.Cell_Work.Cell(static_cast<int>(k) + 1);
        const bool angle = k >= 3;
        // The source of a tied value: a for b and c, alpha for beta and gamma (rhombohedral).
        const std::string source = angle ? "alpha" : "a";
        // A zero code alone does not mean a fixed angle, since a tied angle copies a zero from
        // alpha when that is not refined. The rhombohedral classes are therefore left out, and
        // their angles are reported as tied.
        const bool fixed = angle && pp.Phase_Par_Code(ph, 6 + static_cast<int>(k), m) == 0.0f &&
                           (now == 90.0f || now == 120.0f) && !(laue == 6 || laue == 7);
        const std::string rule = fixed ? "the Laue class " + cls + " fixes " + Names[k] + " at " + value(now)
                                       : "the Laue class " + cls + " ties " + Names[k] + " to " + source;
        // Angles may differ by 0.001 degrees and lengths by one part in 100000 before a note is
        // made, so rounding in the file stays silent. A length of 10 is reported from a difference
        // of about 0.0001.
        if (std::fabs(cell_in[k] - now) > (angle ? 1.0e-3f : 1.0e-5f * std::max(1.0f, now)))
            Notes().push_back(who + Names[k] + " " + value(cell_in[k]) + " of the file is refined as " + value(now) +
                              ": " + rule);
        const Codeword_Parts before = Decode_Codeword(code_in[k]);
        const Codeword_Parts after = Decode_Codeword(pp.Phase_Par_Code(ph, 6 + static_cast<int>(k), m));
        // Only a codeword that loses a number of its own is reported. If a has 51.00 and b has
        // 61.00 in a tetragonal class, b ends with parameter 5 and the note is filed under 6; had
        // b been 51.00 or 1.00, nothing would be said.
        if (before.number == 0 || before.number == after.number) continue;
        const std::string note = who + Names[k] + " has the codeword " + codeword(code_in[k]) + " (parameter " +
                                 std::to_string(before.number) + ") of its own, but " + rule +
                                 (fixed ? ": it refines nothing" : ", and it takes the codeword of " + source);
        Notes().push_back(note);
        Tie_Notes().emplace_back(before.number, note);
    }
}

}  // namespace

std::vector<std::string> Take_Cell_Constraint_Notes()
{
    // Swapping with an empty list hands the notes over and clears the store in one step.
    std::vector<std::string> n;
    n.swap(Notes());
    return n;
}

std::string Cell_Tie_Note(Integer parameter)
{
    // The first note filed wins when one parameter number was replaced in several places.
    for (const auto& [k, note] : Tie_Notes())
        if (k == parameter) return note;
    return {};
}

bool Set_Cell_Constraints(int ph, int m, int* counter)
{
    Job_Model& job = Job();
    Phase_Pattern_Params& pp = job.Phase_Params;
    auto& cell = pp.Cell_Work.Cell;
    auto code = [&](int slot) -> Real& { return pp.Phase_Par_Code(ph, slot, m); };
    const Integer laue = job.Phases.Laue(ph);
    const bool rhombohedral = laue == 6 || laue == 7;

    if (counter) {
        // This must come before the ties, which copy the code of a (or alpha) to the others. In a
        // cubic class with the counter at 0, a goes from 1.00 to 11.00 and b and c then receive
        // 11.00 as well.
        Number_Codeword(code(6), *counter);
        if (rhombohedral) Number_Codeword(code(9), *counter);
    }
    // Taken before the switch overwrites the values; Note_Changes compares this copy with the
    // result.
    std::array<Real, 6> cell_in{}, code_in{};
    for (int k = 0; k < 6; ++k) {
        cell_in[static_cast<std::size_t>(k)] = cell(k + 1);
        code_in[static_cast<std::size_t>(k)] = code(6 + k);
    }

    // Slots 6 to 11 stand for cell values 1 to 6, hence s - 5: slot 9 is cell(4), alpha. Clearing
    // the code along with the value keeps a fixed angle from being refined.
    auto fix_angles = [&](std::initializer_list<int> slots, Real value) {
        for (int s : slots) {
            cell(s - 5) = value;
            code(s) = 0.0f;
        }
    };
    auto tie_lengths = [&](std::initializer_list<int> slots) {
        for (int s : slots) {
            cell(s - 5) = cell(1);
            code(s) = code(6);
        }
    };

    switch (laue) {
        case 2:
            // The angle at the unique axis stays free and the other two become 90: for 'b' that is
            // slots 9 and 11, alpha and gamma.
            switch (Unique_Axis(job, ph)) {
                case 'b': fix_angles({9, 11}, 90.0f); break;
                case 'c': fix_angles({9, 10}, 90.0f); break;
                case 'a': fix_angles({10, 11}, 90.0f); break;
                default: break;
            }
            break;
        case 3: fix_angles({9, 10, 11}, 90.0f); break;
        case 4:
        case 5:
            tie_lengths({7});
            fix_angles({9, 10, 11}, 90.0f);
            break;
        case 6:
        case 7:
            tie_lengths({7, 8});
            // Beta and gamma follow alpha in both value and codeword, so one parameter moves all
            // three together.
            cell(5) = cell(6) = cell(4);
            code(10) = code(11) = code(9);
            break;
        case 8: case 9: case 10: case 11: case 12:
            tie_lengths({7});
            fix_angles({9, 10}, 90.0f);
            fix_angles({11}, 120.0f);
            break;
        case 13:
        case 14:
            tie_lengths({7, 8});
            fix_angles({9, 10, 11}, 90.0f);
            break;
        default: break;
    }
    // In numbering mode the values and codes have been tied by now, but no note is recorded and
    // the metric is not touched.
    if (counter) return true;
    Note_Changes(ph, m, cell_in, code_in);

    halvane::cells::Cell_Type built;
    halvane::cells::Set_Crystal_Cell({cell(1), cell(2), cell(3)}, {cell(4), cell(5), cell(6)}, built, "A");
    auto& g = pp.Cell_Work.Metric;
    // Zeroed before the cell is judged, so a refusal below does not leave the metric of an earlier
    // cell behind.
    g.fill(0.0f);
    if (halvane::cells::Cell_Error) return false;
    std::array<Real, 6> q{};
    if (!Coefficients({cell(1), cell(2), cell(3), cell(4), cell(5), cell(6)}, q)) return false;
    // Only the upper triangle is filled, and its off-diagonal terms are already doubled. Adding
    // the lower triangle as well would count the cross terms twice.
    g(1, 1) = q[0];
    g(2, 2) = q[1];
    g(3, 3) = q[2];
    g(2, 3) = q[3];
    g(1, 3) = q[4];
    g(1, 2) = q[5];
    // The marker makes the first accepted cell of a phase stay: later patterns of the same phase
    // set the work metric but do not replace Phase_Cell.
    if (!job.Phases.Cell_Built(ph)) {
        job.Phases.Phase_Cell(ph) = built;
        job.Phases.Cell_Built(ph) = true;
    }
    return true;
}

void Clear_Cell_Markers()
{
    // Only the markers are reset. The cells in Phase_Cell remain until the next accepted cell of
    // the phase overwrites them.
    Job().Phases.Cell_Built.fill(Logical{});
    Notes().clear();
    Tie_Notes().clear();
}

}  // namespace bremtok::engine
