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

// User lines are used only for cations the internal table lacks.
void Set_BV_Parameter_Tables(const Bond_Valence_Config_Type& config,
                             std::span<const std::string> user_lines = {});
void Set_BV_User_Parameters(const Bond_Valence_Config_Type& config, std::span<const std::string> user_lines);

struct BVS_Options {
    std::optional<int> num_user_lines;          // present: "read from external conditions"
    std::span<const std::string> user_lines;    // applied over the tabulated pairs
    std::optional<std::string> file_code;       // summary file "<code>_sum.bvs", else "summary.bvs"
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
};
inline BVS_Result BVS_Last;

// Sums over the geometry module's Coordination_Info for the same atoms; listing on unit lun.
void Calc_BVS(Bond_Valence_Config_Type& config, int lun, const BVS_Options& options = {});

}  // namespace halvane::bond_valence
