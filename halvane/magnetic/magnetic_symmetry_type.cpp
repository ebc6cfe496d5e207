// Defaults of the propagation-vector description of a magnetic structure.
#include "halvane/magnetic/magnetic_symmetry_type.h"

namespace halvane::magnetic {

void Reset_Magnetic_Symmetry(Magnetic_Symmetry_Type& ms)
{
    auto ops = std::move(ms.Ops);
    auto op_symbols = std::move(ms.Op_Symbols);
    auto mops = std::move(ms.MOps);
    auto mop_symbols = std::move(ms.MOp_Symbols);
    auto basis = std::move(ms.Basis_Functions);
    ms = Magnetic_Symmetry_Type{};
    // The basis functions are reset (zero) but keep their extent with the operator lists.
    for (auto& b : basis) b = Operator_Basis{};
    ms.Ops = std::move(ops);
    ms.Op_Symbols = std::move(op_symbols);
    ms.MOps = std::move(mops);
    ms.MOp_Symbols = std::move(mop_symbols);
    ms.Basis_Functions = std::move(basis);
}

void Empty_Magnetic_Symmetry(Magnetic_Symmetry_Type& ms) { ms = Magnetic_Symmetry_Type{}; }

}  // namespace halvane::magnetic
