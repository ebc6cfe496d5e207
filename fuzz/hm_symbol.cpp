// Fuzz target: the Hermann-Mauguin symbol reader on outside symbols. Input: the symbol on the
// first line, the size of the operator arrays on the second (24 when it holds no number).
//
// Damage table: none, symbols typed or given inside structure files: their readers' tables reach them
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/symmetry_checks.h"
#include "halvane/symmetry/hm_interpreter.h"

namespace symmetry = halvane::symmetry;
namespace math3d = halvane::math3d;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto lines = bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size));
    const int n = bremtok_fuzz::Leading_Number(bremtok_fuzz::Line(lines, 1), 0, 100, 24);
    std::vector<math3d::Mat3_I> rotations(static_cast<std::size_t>(n));
    std::vector<math3d::Vec3_SP> translations(static_cast<std::size_t>(n));
    int system = 0, centring_kind = 1, lattice = -1, n_ops = 0;
    halvane::text::Fixed_Text<2> lattice_symbol;
    symmetry::Interpret_HM_Symbol(system, centring_kind, lattice, n_ops, rotations, translations, lattice_symbol,
                                  bremtok_fuzz::Line(lines, 0));
    bremtok_fuzz::Check(n_ops >= 0 && n_ops <= n && n_ops <= 24, "Interpret_HM_Symbol: operator count outside the arrays");
    if (!symmetry::Symmetry_Error) {
        // A blank symbol reads as primitive with lattice 0, as documented.
        bremtok_fuzz::Check(n_ops >= 1 && lattice >= 0 && lattice <= 7, "Interpret_HM_Symbol: success without a group");
        bremtok_fuzz::Check(centring_kind == 1 || centring_kind == 2, "Interpret_HM_Symbol: centring kind");
        bremtok_fuzz::Check(system >= 1 && system <= 7, "Interpret_HM_Symbol: crystal system");
        bremtok_fuzz::Check_Point_Operations(std::span(rotations).first(static_cast<std::size_t>(n_ops)),
                                             "Interpret_HM_Symbol: an operator that is no point operation");
        for (int k = 0; k < n_ops; ++k) {
            for (float t : translations[static_cast<std::size_t>(k)])
                bremtok_fuzz::Check(t >= 0.0f && t < 1.0f, "Interpret_HM_Symbol: a translation outside [0,1)");
        }
    }
    return 0;
}
