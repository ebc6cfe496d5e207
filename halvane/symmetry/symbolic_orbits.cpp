// Symbolic orbits of positions.
#include "halvane/symmetry/symbolic_orbits.h"

#include <cmath>

#include "halvane/symmetry/operator_text.h"

namespace halvane::symmetry {

namespace {

float Reduce(float v)
{
    const float s = v + 10.0f;
    return s - std::trunc(s);
}

}  // namespace

void Get_Symbolic_Orbit(const Space_Group_Type& spg, std::string_view text, int& mult, std::span<std::string> orbit)
{
    for (auto& o : orbit) text::Assign(o, "");
    mult = 0;
    if (text::Is_Blank(text)) return;
    if (orbit.empty()) {
        Set_Symmetry_Error(" Get_Symbolic_Orbit: no room for the orbit");
        return;
    }
    mult = 1;
    text::Assign(orbit[0], text::Adjust_Left(text));
    // The position is held as a function of its free coordinates: "x,1/4,z" has its letters in a
    // and 1/4 in t.
    math3d::Mat3_I a{};
    math3d::Vec3_SP t{};
    Read_Xyz_Operator(text, 1, a, &t, false);
    // The matrix of a position is usually singular: the reader's complaint is no error here.
    Symmetry_Error = false;
    if (spg.Num_Centring < 1) return;
    // Both counts are cut to the lengths of the vectors, so a record whose counts exceed its lists
    // is not read past their ends.
    const int n_ops = std::min<int>(spg.Multiplicity / spg.Num_Centring, static_cast<int>(spg.Ops.size()));
    const int n_cent = std::min<int>(spg.Num_Centring, static_cast<int>(spg.Centring_Vectors.size()));
    const auto known = [&](const std::string& s) {
        for (int m = 0; m < mult; ++m)
            if (text::Equal(orbit[static_cast<std::size_t>(m)], s)) return true;
        return false;
    };
    for (int k = 1; k < n_ops; ++k) {
        const auto& op = spg.Ops[static_cast<std::size_t>(k)];
        math3d::Mat3_SP m{};
        math3d::Vec3_SP c{};
        // The operator is applied to the position itself: m is Rot times a and c is Rot t + Tr.
        // With y = 1/4 and an inversion, c is -1/4, reduced to 3/4. Equality is judged on text, so
        // every translation must be reduced alike before it is written.
        for (std::size_t i = 0; i < 3; ++i) {
            float s = op.Tr[i];
            for (std::size_t j = 0; j < 3; ++j) {
                int e = 0;
                for (std::size_t l = 0; l < 3; ++l) e += op.Rot[i][l] * a[l][j];
                m[i][j] = static_cast<float>(e);
                s += static_cast<float>(op.Rot[i][j]) * t[j];
            }
            c[i] = Reduce(s);
        }
        std::string image(40, ' ');
        Build_Xyz_String_Real(m, c, image);
        bool drop = known(image);
        // Vector 0 is the origin, already covered by the test above. The shifted texts serve only
        // for comparison; the unshifted image is what gets stored.
        for (int j = 1; j < n_cent && !drop; ++j) {
            math3d::Vec3_SP cc{};
            for (std::size_t i = 0; i < 3; ++i) cc[i] = Reduce(c[i] + spg.Centring_Vectors[static_cast<std::size_t>(j)][i]);
            std::string shifted(40, ' ');
            Build_Xyz_String_Real(m, cc, shifted);
            drop = known(shifted);
        }
        if (drop) continue;
        // Room is checked only after the duplicate test, so a full orbit is an error only when a
        // further distinct image turns up.
        if (static_cast<std::size_t>(mult) >= orbit.size()) {
            Set_Symmetry_Error(" Get_Symbolic_Orbit: the orbit array is too small");
            return;
        }
        text::Assign(orbit[static_cast<std::size_t>(mult)], text::Adjust_Left(image));
        ++mult;
    }
}

}  // namespace halvane::symmetry
