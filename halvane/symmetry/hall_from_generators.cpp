// Generalised Hall texts of generator lists.
#include "halvane/symmetry/hall_from_generators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/fractions.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/tolerance.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/rotation_order.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "halvane/symmetry/symmetry_elements.h"

namespace halvane::symmetry {

namespace {


// Builds a generalised Hall text by sorting a generator list into lattice, inversion and remaining
// operators. A leading lattice item is looked up first; without one, the pure translations name
// the lattice. The first inversion then becomes a minus sign or a closing -1 term, and Token turns
// what is left into words in input order. A used flag on the operators carries the result of one
// stage to the next, so the stages must run in this order.
std::string Lattice_Item(std::string_view first)
{
    // Signed items are tried first, since the bare letter would also match inside them and the
    // sign would be lost.
    for (std::string_view item : {"-I", "-A", "-B", "-C", "-R", "-F", "-Z", "-P"})
        if (first.find(item) != std::string_view::npos) return std::string(item);
    for (char c : std::string_view("IABCRFPZ"))
        if (first.find(c) != std::string_view::npos) return std::string(1, c);
    return {};
}

// The token of one operator from its symmetry-element symbol.
std::string Token(const math3d::Mat3_I& rot, const math3d::Vec3_SP& tr)
{
    std::string s(40, ' ');
    Get_Symmetry_Symbol_Matrix(rot, tr, s);
    // With no symbol to quote, the token is the signed rotation order followed by empty brackets.
    if (text::Is_Blank(s)) return std::to_string(Signed_Rotation_Order(rot)) + "[]";
    const std::size_t close = s.find(')');
    // Text after the first closing parenthesis is dropped, and a plus before it goes too: 3+
    // (0,0,1/3) 0,0,z would become 3(0,0,1/3).
    if (close != std::string::npos) {
        s.resize(close + 1);
        const std::size_t plus = s.find('+');
        if (plus != std::string::npos) s[plus] = ' ';
        return strings::Remove_Blanks(s);
    }
    s = std::string(text::Trimmed(text::Adjust_Left(s)));
    const std::size_t blank = s.find(' ');
    if (blank != std::string::npos) s.resize(blank);
    const std::size_t plus = s.find('+');
    if (plus != std::string::npos) s.resize(plus);
    return s;
}

}  // namespace

std::string Generalized_Hall_From_Generators(std::span<const std::string> texts, int n, std::size_t length)
{
    // A negative n counts as zero; cast to an unsigned size it would become a huge count.
    const std::size_t count = std::min<std::size_t>(texts.size(), static_cast<std::size_t>(std::max(n, 0)));
    std::string result;
    std::string lattice = "P";
    std::size_t first = 0;
    if (count > 0) {
        result = Lattice_Item(texts[0]);
        if (!result.empty()) {
            first = 1;
            // A bare letter is also kept apart, so that an inversion at the origin can put its
            // sign in front: C with -x,-y,-z gives -C.
            if (result.size() == 1) lattice = result;
        }
    }

    struct Work {
        math3d::Mat3_I rot{};
        math3d::Vec3_SP tr{};
        bool used = false;
    };
    std::vector<Work> ops;
    for (std::size_t k = first; k < count; ++k) {
        Work w;
        Read_Xyz_Operator(texts[k], 1, w.rot, &w.tr);
        ops.push_back(w);
    }

    if (first == 0) {
        // Pure translations name the lattice; the identity itself (or a whole-cell shift) is no
        // centring translation and only leaves the list.
        std::vector<math3d::Vec3_SP> centring;
        for (Work& w : ops) {
            if (w.rot != Identity_Rotation) continue;
            w.used = true;
            if (!mathgen::Is_Integer_Vector(w.tr)) centring.push_back(w.tr);
        }
        if (!centring.empty()) {
            int m = static_cast<int>(centring.size());
            // m is taken before the vector is enlarged, so the entries added here are not counted
            // as centring translations.
            centring.resize(std::max<std::size_t>(centring.size(), Max_Lattice_Points));
            lattice = Lattice_Symbol_From_Vectors(m, centring).substr(0, 1);
        }
    }

    std::string inversion_term;
    const auto inv = std::find_if(ops.begin(), ops.end(), [](const Work& w) { return !w.used && w.rot == Inversion_Rotation; });
    if (inv != ops.end()) {
        inv->used = true;
        const math3d::Vec3_SP c = inv->tr;
        if (std::fabs(c[0]) + std::fabs(c[1]) + std::fabs(c[2]) < Eps_Symm) {
            result = "-" + lattice;
        } else {
            std::string v(100, ' ');
            // The inversion maps x to c - x and leaves c/2 fixed, so a translation of (0,0,1/2) is
            // written as a centre at (0,0,1/4).
            const std::array<float, 3> half = {c[0] / 2.0f, c[1] / 2.0f, c[2] / 2.0f};
            strings::Get_Vector_Text_Denom24(half, v);
            inversion_term = "-1" + std::string(text::Trimmed(v));
            if (first == 0) result = lattice;
        }
    } else if (first == 0) {
        result = lattice;
    }

    for (const Work& w : ops) {
        if (w.used) continue;
        result = std::string(text::Trimmed(result)) + " " + std::string(text::Trimmed(Token(w.rot, w.tr)));
    }
    result = std::string(text::Trimmed(result)) + " " + inversion_term;
    return text::Pad(result, length);
}

}  // namespace halvane::symmetry
