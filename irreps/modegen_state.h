// Run state of the representation-analysis program: the space group and its coset
// representatives, the little group of k with its irreducible representations (`gk_irreps`),
// the reader's flags and the sites. One run fills it once; every stage reads it.
#pragma once

#include <array>
#include <complex>
#include <string>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "irreps/seitz24.h"

namespace bremtok::irreps {

using halvane::math3d::Mat3_I;
using halvane::math3d::Vec3_SP;

inline constexpr int Listing_Unit = 2;
inline constexpr int Control_Unit = 4;

inline constexpr int Max_Gk_Ops = 48;
inline constexpr int Max_Gk_Irreps = 24;
// A given or constructed matrix has dimension at most 6: only that block is stored.
inline constexpr int Max_Irrep_Dim = 6;
inline constexpr int Max_Sites = 250;
inline constexpr int Max_Site_Atoms = 48;

using Irrep_Matrix = std::array<std::array<float, Max_Irrep_Dim + 1>, Max_Irrep_Dim + 1>;  // [row][col], 1-based

// The little group of k and its representations; indices from 1 (element 0 unused).
struct Gk_Irreps_Type {
    int nirreps = 0;
    int nops = 0;
    std::array<std::string, Max_Gk_Ops + 1> op_name{};
    std::array<Mat3_I, Max_Gk_Ops + 1> op_rot{};
    std::array<Vec3_SP, Max_Gk_Ops + 1> op_trans{};
    std::array<float, Max_Gk_Ops + 1> op_phase{};
    std::array<int, Max_Gk_Irreps + 1> irrep_dim{};
    // [irrep][op]
    std::vector<std::array<float, Max_Gk_Ops + 1>> char_mod = std::vector<std::array<float, Max_Gk_Ops + 1>>(Max_Gk_Irreps + 1);
    std::vector<std::array<float, Max_Gk_Ops + 1>> char_phase = std::vector<std::array<float, Max_Gk_Ops + 1>>(Max_Gk_Irreps + 1);
    // [irrep][op]
    std::vector<std::array<Irrep_Matrix, Max_Gk_Ops + 1>> mat_mod = std::vector<std::array<Irrep_Matrix, Max_Gk_Ops + 1>>(Max_Gk_Irreps + 1);
    std::vector<std::array<Irrep_Matrix, Max_Gk_Ops + 1>> mat_phase = std::vector<std::array<Irrep_Matrix, Max_Gk_Ops + 1>>(Max_Gk_Irreps + 1);
    // Set once the symbolic listing has reduced the operators and made the characters Re/Im.
    bool cartesian_characters = false;
};

struct Site_Type {
    int sublattice_count = 0;
    std::array<Vec3_SP, Max_Site_Atoms + 1> position{};
    std::array<std::string, Max_Site_Atoms + 1> sublattice_label{};
    std::array<std::string, Max_Site_Atoms + 1> symmetry_label{};
    std::array<std::string, Max_Site_Atoms + 1> operator_text{};
};

// The representations of the site being analysed: where each atom goes under each operator of
// G_k, by which lattice vector it returns, and the characters; indices from 1.
struct Site_Representation_Type {
    std::array<Mat3_I, Max_Gk_Ops + 1> vec_rep{};
    std::array<float, Max_Gk_Ops + 1> chi_v{};
    std::array<std::complex<float>, Max_Gk_Ops + 1> chi_p{};
    // [atom][op]
    std::array<std::array<int, Max_Gk_Ops + 1>, Max_Site_Atoms + 1> image{};
    std::array<std::array<Vec3_SP, Max_Gk_Ops + 1>, Max_Site_Atoms + 1> returning{};
    std::array<std::array<float, Max_Gk_Ops + 1>, Max_Site_Atoms + 1> phase{};
    std::array<char, Max_Site_Atoms + 1> sign{};
    std::array<int, Max_Gk_Irreps + 1> n_gamma{};
    std::array<int, Max_Gk_Irreps + 1> n_perm{};
};

struct Modegen_State {
    // Reader flags and data.
    std::string code;
    std::string title;
    std::string spg_symbol;
    std::string generators;
    bool spgr_given = false;
    bool generators_known = false;
    bool given_group = false;
    bool full_group_ir = false;
    bool extended_little_group = false;
    bool full_output = true;
    bool kvec_given = false;
    bool atom_given = false;
    bool too_many_sites = false;
    bool basir_given = false;
    bool reduce_to_cell = false;
    int nsites = 0;
    int polar = 1;
    Vec3_SP k{};
    std::string k_label = "     ";
    bool k_equiv_minus_k = false;
    std::string lattice_letter = "P";
    std::vector<std::string> split_messages;
    std::vector<std::string> lines;  // the input file
    std::string input_file;           // its name, for the refusals
    bool unended = false;             // its last line had no line end

    // Space group and cosets.
    halvane::symmetry::Space_Group_Type run_space_group;
    int spg_number = 0;
    std::array<Seitz24, 6> spg_generators{};
    int nspg_generators = 0;
    Seitz24_Table coset_ops{};
    int coset_order = 0;
    std::array<int, 6> coset_start{};
    std::array<std::string, Max_Gk_Ops + 1> coset_xyz{};

    // Little group and its representations.
    Gk_Irreps_Type gk_irreps;
    std::array<std::string, Max_Gk_Ops + 1> op_xyz{};
    std::array<int, Max_Gk_Ops + 1> op_det{};
    std::array<std::string, Max_Gk_Ops + 1> op_int_symbol{};
    std::array<std::string, Max_Gk_Ops + 1> op_seitz{};
    std::vector<float> phase_values;
    std::vector<std::string> phase_symbols;

    std::vector<Site_Type> sites = std::vector<Site_Type>(Max_Sites + 1);
    Site_Representation_Type site_rep;
};

// The one run state of the process.
Modegen_State& Modegen();
// A fresh state (tests run several inputs in one process).
void Reset_Modegen();

// Writes " => " + message on the console and the listing (when open) and stops with status 1.
[[noreturn]] void Modegen_Fatal(const std::string& message);

}  // namespace bremtok::irreps
