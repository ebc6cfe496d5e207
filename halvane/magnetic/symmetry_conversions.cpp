// Conversions between a magnetic space group and the propagation-vector description.
#include "halvane/magnetic/symmetry_conversions.h"

#include <array>

#include "halvane/base/fractions.h"
#include "halvane/base/string_basics.h"
#include "halvane/magnetic/magnetic_state.h"

namespace halvane::magnetic {

void Magnetic_Symmetry_From_Group(const Magnetic_Space_Group_Type& g, std::string_view mode, Magnetic_Symmetry_Type& ms)
{
    Empty_Magnetic_Symmetry(ms);
    Reset_Magnetic_Symmetry(ms);
    // A parent counts as known with a number of at least 1 or a symbol, but in both cases only
    // together with the transformation from it.
    bool parent = (g.Parent_Number >= 1 || !g.Parent_Symbol.blank()) && !g.Trn_From_Parent.blank();
    if (parent) {
        mathgen::Matrix<float> m;
        std::array<float, 3> origin{};
        strings::Get_Setting_Transformation(g.Trn_From_Parent.value, m, origin, "abc;");
        // The transformation is parsed just to learn whether it reads: m and origin are dropped.
        // Text that fails to parse counts as no parent, which stops "cc" while "mc" still goes on.
        parent = !strings::String_Error;
    }
    // The first two characters alone decide, so "MCx" selects "mc". An empty mode matches neither
    // branch and returns.
    const std::string md = strings::L_Case(mode.substr(0, std::min<std::size_t>(mode.size(), 2)));
    if (md == "mc") {
        if (!g.Magnetic_Cell) {
            Set_Magnetic_Error(" The magnetic cell in the Magnetic_Space_Group_Type is not provided! Use mode CC!");
            return;
        }
        ms.Model_Name = "Using the magnetic cell";
        ms.Lattice_Letter = "P";
    } else if (md == "cc") {
        if (!parent) {
            Set_Magnetic_Error(
                " This option is available only if the parent group and the transformation has ben provided! Use mode MC!");
            return;
        }
        ms.Model_Name = "Using the crystal cell and k-vectors ";
        // A Hermann-Mauguin symbol opens with its lattice letter: "F m -3 m" gives "F".
        ms.Lattice_Letter = g.Parent_Symbol.value.substr(0, 1);
    } else {
        return;
    }
    // A negative multiplicity becomes 0 before the cast, which would otherwise wrap it into a huge
    // size for the lists below.
    const int n = std::max(g.Multiplicity, 0);
    const auto un = static_cast<std::size_t>(n);
    ms.Fourier_Frame = "Crystal_Frame";
    ms.BNS_Number = g.BNS_Number.value;
    ms.OG_Number = g.OG_Number.value;
    ms.BNS_Symbol = g.BNS_Symbol.value;
    ms.OG_Symbol = g.OG_Symbol.value;
    ms.Mag_Type = g.Mag_Type;
    ms.Parent_Number = g.Parent_Number;
    ms.Parent_Symbol = g.Parent_Symbol.value;
    ms.Num_Reduced_Ops = n;
    ms.Multiplicity = n;
    ms.Num_MOps_Per_Op = 1;
    ms.Centring_Kind = 1;
    ms.Mag_Centring_Kind = 1;
    ms.Num_Centring = 1;
    ms.Num_Kvec = 1;
    ms.Kvec[0] = {0.0f, 0.0f, 0.0f};
    ms.Num_Irreps = 0;
    ms.Op_Symbols.assign(un, {});
    ms.Ops.assign(un, {});
    ms.Basis_Functions.assign(un, {});
    ms.MOps.assign(un, std::vector<Magnetic_Operator_Type>(1));
    ms.MOp_Symbols.assign(un, std::vector<text::Fixed_Text<40>>(1));
    // A group listing fewer operators than its multiplicity leaves Ops empty, not half filled. The
    // other lists keep their full length, with default entries where the group has none.
    if (g.Ops.size() < un) ms.Ops.clear();
    for (std::size_t i = 0; i < un; ++i) {
        if (i < g.Ops.size() && !ms.Ops.empty()) ms.Ops[i] = g.Ops[i];
        if (i < g.Op_Symbols.size()) ms.Op_Symbols[i] = g.Op_Symbols[i].value;
        if (i < g.MOps.size()) ms.MOps[i][0] = g.MOps[i];
        if (i >= g.MOp_Symbols.size()) continue;
        if (!g.MxMyMz_Notation) {
            ms.MOp_Symbols[i][0] = g.MOp_Symbols[i].value;
        } else {
            std::string t = g.MOp_Symbols[i].value;
            // Rewrites the moment letters: "mx,-my,mz" becomes " u,- v, w", then "u,-v,w" without
            // blanks, and is stored as "u,-v,w, 0.0". The cut at 40 matches the width of the
            // stored symbol.
            for (auto& c : t) c = c == 'm' ? ' ' : c == 'x' ? 'u' : c == 'y' ? 'v' : c == 'z' ? 'w' : c;
            t = std::string(text::Trimmed(strings::Remove_Blanks(t))) + ", 0.0";
            ms.MOp_Symbols[i][0] = t.substr(0, 40);
        }
    }
}

void Magnetic_Group_From_Symmetry(const Magnetic_Symmetry_Type&, Magnetic_Space_Group_Type& g)
{
    g = Magnetic_Space_Group_Type{};
    Reset_Magnetic_Space_Group(g);
}

}  // namespace halvane::magnetic
