// The lattice-vector test and the multiplication table of a group's operators.
#include "halvane/symmetry/lattice_vectors.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/centring.h"

namespace halvane::symmetry {

namespace {

// Decides whether a vector is a translation of a lattice and uses that test to multiply a group's
// operators modulo the lattice. Centring_Translations turns a letter into vectors,
// Is_Lattice_Vector tries whole cells and then those vectors, and Build_Multiplication_Table
// relies on it to match each product with a listed operator. For the letter Z the vectors come
// from the shared Current_Lattice, so that must hold the group's own lattice while the table is
// built.
constexpr float Third = 1.0f / 3.0f;
constexpr float Two_Thirds = 2.0f / 3.0f;

// Compares modulo whole cells: v = (1/2,-1/2,1) against the C vector gives d = (0,1,-1), so v is
// that centring in another cell.
bool Differs_By_Integers(const math3d::Vec3_SP& c, const math3d::Vec3_SP& v)
{
    const std::array<float, 3> d = {c[0] - v[0], c[1] - v[1], c[2] - v[2]};
    return mathgen::Is_Integer_Vector(d);
}

bool Any_Centring(std::span<const math3d::Vec3_SP> cs, const math3d::Vec3_SP& v)
{
    return std::any_of(cs.begin(), cs.end(), [&v](const math3d::Vec3_SP& c) { return Differs_By_Integers(c, v); });
}

}  // namespace

std::span<const math3d::Vec3_SP> Centring_Translations(std::string_view lat)
{
    const std::string_view letter = text::Trimmed(lat);
    if (letter.size() != 1) return {};
    // These arrays are static because the returned span only points at them; plain locals would be
    // gone once the function returns.
    static constexpr std::array<math3d::Vec3_SP, 1> A = {{{0.0f, 0.5f, 0.5f}}};
    static constexpr std::array<math3d::Vec3_SP, 1> B = {{{0.5f, 0.0f, 0.5f}}};
    static constexpr std::array<math3d::Vec3_SP, 1> C = {{{0.5f, 0.5f, 0.0f}}};
    static constexpr std::array<math3d::Vec3_SP, 1> I = {{{0.5f, 0.5f, 0.5f}}};
    static constexpr std::array<math3d::Vec3_SP, 2> R = {{{Two_Thirds, Third, Third}, {Third, Two_Thirds, Two_Thirds}}};
    static constexpr std::array<math3d::Vec3_SP, 3> F = {
        {{0.0f, 0.5f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.0f}}};
    switch (letter[0]) {
        case 'A': case 'a': return A;
        case 'B': case 'b': return B;
        case 'C': case 'c': return C;
        case 'I': case 'i': return I;
        case 'R': case 'r': return R;
        case 'F': case 'f': return F;
        case 'Z': {
            // The clamp keeps the view inside the array. Entry 0 is left out, so 4 lattice points
            // give entries 1 to 3 and a single point gives an empty span.
            const int n = std::min(Current_Lattice.Num_Lattice_Points, Max_Lattice_Points);
            if (n < 2) return {};
            return std::span<const math3d::Vec3_SP>(Current_Lattice.Lattice_Translations).subspan(1, n - 1);
        }
        default: return {};
    }
}

bool Is_Lattice_Vector(const math3d::Vec3_SP& v, std::string_view lat)
{
    if (mathgen::Is_Integer_Vector(v)) return true;
    return Any_Centring(Centring_Translations(lat), v);
}

void Build_Multiplication_Table(const Space_Group_Type& spg, mathgen::Matrix<int>& table, std::optional<bool> full)
{
    std::fill(table.data.begin(), table.data.end(), 0);
    std::string letter(spg.Lattice_Letter.trimmed());
    int n = spg.Centring_Kind == 1 ? spg.Num_Reduced_Ops : 2 * spg.Num_Reduced_Ops;
    // With P only whole-cell differences match, so operators that differ by a centring count as
    // distinct and n must cover the full Multiplicity.
    if (full.value_or(false)) {
        letter = "P";
        n = spg.Multiplicity;
    }
    if (n < 1) return;
    if (n > static_cast<int>(spg.Ops.size())) {
        return Set_Symmetry_Error(" Build_Multiplication_Table: the group holds fewer operators than it counts");
    }
    const auto un = static_cast<std::size_t>(n);
    // A larger table is accepted; its elements beyond n stay zero.
    if (table.rows < un || table.cols < un) {
        return Set_Symmetry_Error(" Build_Multiplication_Table: the table is smaller than the number of operators");
    }
    for (std::size_t i = 0; i < un; ++i) {
        const Symmetry_Operator_Type& a = spg.Ops[i];
        for (std::size_t j = 0; j < un; ++j) {
            const Symmetry_Operator_Type& b = spg.Ops[j];
            // The product is (Ra Rb, Ra tb + ta), with b acting first. The screw (-x, y+1/2, -z)
            // applied twice gives the identity rotation with t = (0,1,0), which matches the
            // identity operator since the difference is a whole cell.
            math3d::Mat3_I r{};
            math3d::Vec3_SP t{};
            for (std::size_t p = 0; p < 3; ++p) {
                for (std::size_t q = 0; q < 3; ++q) {
                    for (std::size_t s = 0; s < 3; ++s) r[p][q] += a.Rot[p][s] * b.Rot[s][q];
                    t[p] += static_cast<float>(a.Rot[p][q]) * b.Tr[q];
                }
                t[p] += a.Tr[p];
            }
            int found = 0;
            // Positions are stored from 1, which leaves 0 free to mean no match; the first match
            // ends the search.
            for (std::size_t k = 0; k < un && found == 0; ++k) {
                const Symmetry_Operator_Type& c = spg.Ops[k];
                const math3d::Vec3_SP d = {t[0] - c.Tr[0], t[1] - c.Tr[1], t[2] - c.Tr[2]};
                if (r == c.Rot && Is_Lattice_Vector(d, letter)) found = static_cast<int>(k) + 1;
            }
            if (found == 0) {
                return Set_Symmetry_Error(
                    std::string(" Problems constructing the multiplication Table of the space group: ") +
                    std::string(spg.HM_Symbol.trimmed()));
            }
            table(i, j) = found;
        }
    }
}

}  // namespace halvane::symmetry
