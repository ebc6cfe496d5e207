// Bond-valence configuration, species, d0/B0 pair set-up and the bond-valence-sum report.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/arrays.h"
#include "halvane/base/error_pair.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/atom_type.h"

namespace halvane::bond_valence {

inline bool BV_Error_Flag = false;
inline Error_Message BV_Error_Text;
void Clear_Bond_Valence_Error();

inline constexpr int Max_Species = 50;

struct Bond_Valence_Config_Type {
    int Num_Atoms = 0;
    int Num_Species = 0;
    int Num_Anions = 0;
    int Num_Cations = 0;
    float Tolerance = 20.0f;    // percent on the sum of two radii
    float Total_Atoms = 0.0f;   // atoms in the conventional cell
    std::vector<std::string> Species;   // 4 characters each: cations, then anions, each sorted
    std::vector<float> Radius;
    std::vector<atoms::Atom_Type> Atoms;  // Atoms[i] is atom i+1
};

void Allocate_Bond_Valence_Config(int num_atoms, Bond_Valence_Config_Type& config);
void Deallocate_Bond_Valence_Config(Bond_Valence_Config_Type& config);

struct Species_Options {
    std::optional<int> multiplicity;
    std::optional<float> tolerance;
    bool covalent = false;
    bool table = false;   // with covalent: radii of the atomic-properties table
};
void Set_Species_List(Bond_Valence_Config_Type& config, const Species_Options& options = {});

// Radius of the species' row of the atomic-properties table (which must be filled); 1.0 when
// absent or below 0.01.
float Get_Species_Radius(std::string_view species);

void Get_Bond_Valence(float d0, float b0, float d, float sigma_d, float& s, float& sigma_s);

// Pair tables over the configuration's species, (i, j) 1-based, filled at both (cation, anion)
// and (anion, cation).
inline arrays::Array<float, 2> Pair_D0;
inline arrays::Array<float, 2> Pair_B0;
inline arrays::Array<int, 2> Pair_Ref;

// User lines are used only for cations the internal tables lack. With soft, a cation of the soft
// pair table takes R0, b and the reference from it before Brown's table is searched.
// With lacking given, a pair no table holds (a species off the lists, or d0 0) is no failure:
// a user line may give it, else it keeps d0 0 and its name ("SI+4-C-4") is added to lacking.
void Set_BV_Parameter_Tables(const Bond_Valence_Config_Type& config,
                             std::span<const std::string> user_lines = {}, bool soft = false,
                             std::vector<std::string>* lacking = nullptr);
void Set_BV_User_Parameters(const Bond_Valence_Config_Type& config, std::span<const std::string> user_lines);

// Energy-landscape pair tables over the configuration's species, like Pair_D0; Pair_Ref is
// shared with the d0/B0 set-up (the one that ran last defines it).
inline arrays::Array<float, 2> Pair_Avg_Coord;
inline arrays::Array<float, 2> Pair_R0;
inline arrays::Array<float, 2> Pair_Cutoff;
inline arrays::Array<float, 2> Pair_Morse_D0;   // eV
inline arrays::Array<float, 2> Pair_Rmin;
inline arrays::Array<float, 2> Pair_Alpha;      // 1/angstrom

// Without soft, the oxide species table (every anion must be O-2); with soft, Morse parameters
// derived from the soft pair table and the atomic properties. User lines: "cation anion Nc R0
// cutoff D0 Rmin alpha", used only for cations the chosen source lacks.
void Set_BVEL_Parameter_Tables(const Bond_Valence_Config_Type& config,
                               std::span<const std::string> user_lines = {}, bool soft = false);
void Set_BVEL_User_Parameters(const Bond_Valence_Config_Type& config, std::span<const std::string> user_lines);

struct BVS_Options {
    std::optional<int> num_user_lines;          // present: "read from external conditions"
    std::span<const std::string> user_lines;    // applied over the tabulated pairs
    std::optional<std::string> file_code;       // summary file "<code>_sum.bvs", else "summary.bvs"
    // A pair of d0 0 has no parameters: an atom bonded through one gets no sum, and with any
    // such atom no instability index is given.
    bool skip_lacking_pairs = false;
};

// Per-atom results of the last Calc_BVS, for callers that want the numbers and not the listing.
struct BVS_Atom_Result {
    int bonds = 0;
    float eff_coord = 0.0f;
    float sum = 0.0f;
    float sum_sigma = 0.0f;
};
struct BVS_Result {
    std::vector<BVS_Atom_Result> atoms;
    float gii_old = 0.0f, gii_a = 0.0f, gii_b = 0.0f, gii_c = 0.0f;
    // The atoms without a sum, each with why ("Na1 (no bond)"); with any, no index is given
    // (gii_given false): a sum of 0 would count as a deviation of the whole charge.
    std::vector<std::string> unsummed;
    bool gii_given = true;
    // The cation-anion pairs without parameters of the atoms left without a bond ("Mg-Si").
    std::vector<std::string> unbonded_pairs;
};
inline BVS_Result BVS_Last;

// Sums over the geometry module's Coordination_Info for the same atoms; listing on unit lun.
void Calc_BVS(Bond_Valence_Config_Type& config, int lun, const BVS_Options& options = {});

// Normalised global instability of the configuration over Coordination_Info, in percent: GII(a),
// or GII(c) with gii_c; atoms whose Free_Vars(5) exceeds 0.01 are not central atoms. Writes each
// evaluated atom's effective coordination into Free_Vars(3). repulsion: sum of (0.8 R/d)^18 over
// like-charged neighbours. Prints nothing; 0 when the configuration holds no atoms in the cell.
void BVS_Cost_Function(Bond_Valence_Config_Type& config, float& cost, float* repulsion = nullptr,
                       bool gii_c = false);
// GII(a) over every atom, with coulomb the sum of q q'/d + (R/d)^18 over like-charged neighbours.
void BVS_Coulomb_Cost_Function(Bond_Valence_Config_Type& config, float& cost, float& coulomb);

}  // namespace halvane::bond_valence
