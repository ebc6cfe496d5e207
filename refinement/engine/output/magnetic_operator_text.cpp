// The u,v,w text of the moment part of a symmetry operator.
#include "refinement/engine/output/magnetic_operator_text.h"

#include "halvane/base/fixed_text.h"
#include "halvane/base/vector3d.h"
#include "halvane/symmetry/operator_text.h"

namespace bremtok::engine {

int Magnetic_Operator_Text(const halvane::symmetry::Symmetry_Operator_Type& op, int t, std::string& text)
{
    namespace m3 = halvane::math3d;
    // For an inversion with t = 1 the determinant is -1, so f is -1 and the matrix becomes the
    // identity: the text is "u,v,w", as a moment is unchanged by inversion.
    const int f = m3::Determinant_3x3_I(op.Rot) < 0 ? -t : t;
    m3::Mat3_I r = op.Rot;
    for (auto& row : r)
        for (auto& e : row) e *= f;
    halvane::symmetry::Build_Xyz_String(r, m3::Vec3_SP{}, text);
    const std::size_t n = halvane::text::Len_Trim(text);
    // Each letter is replaced by one letter, so signs, commas and the length n stay valid.
    for (std::size_t i = 0; i < n; ++i) {
        char& c = text[i];
        c = c == 'x' ? 'u' : c == 'y' ? 'v' : c == 'z' ? 'w' : c;
    }
    return static_cast<int>(n);
}

}  // namespace bremtok::engine
