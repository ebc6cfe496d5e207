// Fuzz target: the Hall-symbol interpreter on outside symbols. Input: the symbol on the first
// line, the size of the operator arrays on the second (384, the builder's, when it holds no
// number).
//
// Damage table: none, symbols typed or given inside structure files: their readers' tables reach them
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/symmetry_checks.h"
#include "halvane/symmetry/hall_interpreter.h"

namespace symmetry = halvane::symmetry;
namespace math3d = halvane::math3d;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto lines = bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size));
    const int n = bremtok_fuzz::Leading_Number(bremtok_fuzz::Line(lines, 1), 0, 400, 384);
    std::vector<math3d::Mat3_I> rotations(static_cast<std::size_t>(n));
    std::vector<math3d::Vec3_SP> translations(static_cast<std::size_t>(n));
    int system = -1, centring_kind = -1, ibravl = -1, n_ops = -1, n_generators = -1;
    halvane::text::Fixed_Text<2> lattice_symbol;
    math3d::Vec3_SP centre{};
    symmetry::Interpret_Hall_Symbol(system, centring_kind, ibravl, n_ops, rotations, translations, lattice_symbol,
                                    centre, n_generators, bremtok_fuzz::Line(lines, 0));
    bremtok_fuzz::Check(n_ops >= 0 && n_ops <= n, "Interpret_Hall_Symbol: operator count outside the arrays");
    bremtok_fuzz::Check(centring_kind >= 0 && centring_kind <= 2, "Interpret_Hall_Symbol: centring kind");
    if (!symmetry::Symmetry_Error) {
        bremtok_fuzz::Check(n_ops >= 1 && ibravl >= 1 && ibravl <= 7, "Interpret_Hall_Symbol: success without a group");
        bremtok_fuzz::Check(system >= 1 && system <= 7, "Interpret_Hall_Symbol: crystal system");
        bremtok_fuzz::Check_Point_Operations(std::span(rotations).first(static_cast<std::size_t>(n_ops)),
                                             "Interpret_Hall_Symbol: an operator that is no point operation");
    }
    return 0;
}
