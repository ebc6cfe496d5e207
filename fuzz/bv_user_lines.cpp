// Fuzz target: bond-valence and energy-landscape parameter lines given by the user, applied to
// a small configuration. Input: the lines.
//
// Damage table: the user's bond-valence lines (BVPAR, BVELPAR), read in Linkval's input
//   table: linkval_input
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/bondvalence/bond_valence.h"

namespace bv = halvane::bond_valence;

// Applies the same user lines first to the bond-valence pair tables and then to the
// energy-landscape ones of a fixed Fe, Mg and O configuration. The species list comes first, then
// each set of tables is filled before the user's lines change it, and the pairs are checked after
// each change.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines;
    for (auto l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) lines.emplace_back(l);
    bv::Bond_Valence_Config_Type config;
    bv::Allocate_Bond_Valence_Config(3, config);
    const char* symbols[] = {"Fe", "Mg", "O"};
    const float charges[] = {3.0f, 2.0f, -2.0f};
    for (int i = 0; i < 3; ++i) {
        config.Atoms[i].Chem_Symbol = symbols[i];
        config.Atoms[i].Charge = charges[i];
        config.Atoms[i].Occ = 1.0f;
        config.Atoms[i].Mult = 1;
    }
    bv::Clear_Bond_Valence_Error();
    bv::Set_Species_List(config);
    bv::Set_BV_Parameter_Tables(config);
    bremtok_fuzz::Check(!bv::BV_Error_Flag, "the fixed configuration has no pair tables");
    bv::Set_BV_User_Parameters(config, lines);
    for (int i = 1; i <= config.Num_Species; ++i)
        for (int j = 1; j <= config.Num_Species; ++j) {
            // A NaN also fails here, even on the diagonal, because it never equals itself.
            bremtok_fuzz::Check(bv::Pair_D0(i, j) == bv::Pair_D0(j, i), "a pair table lost its symmetry");
            bremtok_fuzz::Check(bv::Pair_B0(i, j) != 0.0f, "a pair was given a zero B0");
        }
    // The user's lines may have raised the flag, which isn't tested after them; clearing it makes
    // the next check speak for the landscape tables alone.
    bv::Clear_Bond_Valence_Error();
    bv::Set_BVEL_Parameter_Tables(config);
    bremtok_fuzz::Check(!bv::BV_Error_Flag, "the fixed configuration has no energy-landscape tables");
    bv::Set_BVEL_User_Parameters(config, lines);
    for (int i = 1; i <= config.Num_Species; ++i)
        for (int j = 1; j <= config.Num_Species; ++j) {
            bremtok_fuzz::Check(bv::Pair_Alpha(i, j) == bv::Pair_Alpha(j, i), "a landscape table lost its symmetry");
            bremtok_fuzz::Check(std::isfinite(bv::Pair_Rmin(i, j)), "a landscape pair was given a non-finite value");
        }
    return 0;
}
