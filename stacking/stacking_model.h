// The stacking model: the one process-wide record of the faulted crystal, its radiation,
// instrument and calculation, with the values the set-up derives from it. Every stacking routine
// reads and writes it field by field; layer-pair tables are indexed (j, i) for layer j stacked
// on layer i. Arrays count from 1 as the stacking-fault program numbers layers and atoms.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "halvane/base/arrays.h"

namespace bremtok::stacking {

using halvane::arrays::Array;
using halvane::arrays::Bounds;

// Capacities of the tables.
inline constexpr int MAX_L = 20;          // layer types, both indices of the pair tables
inline constexpr int MAX_A = 200;         // atoms of one fundamental layer
inline constexpr int MAX_TA = 20;         // atom types
inline constexpr int MAX_SEQ = 5000;      // entries of the layer sequence
inline constexpr int MAX_SPEC = 200001;   // points of a powder spectrum

inline constexpr int NONE = 0;
inline constexpr int CENTROSYMMETRIC = 1;

inline constexpr int X_RAY = 0;
inline constexpr int NEUTRON = 1;
inline constexpr int ELECTRON = 2;

inline constexpr int BROADEN_NONE = 0;
inline constexpr int BROADEN_GAUSS_FWHM = 1;
inline constexpr int BROADEN_LORENTZ_FWHM = 2;
inline constexpr int BROADEN_PSEUDO_VOIGT = 3;
inline constexpr int BROADEN_GAUSS_UVW = 4;
inline constexpr int BROADEN_LORENTZ_UVW = 5;

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double PI2 = 2.0 * PI;
inline constexpr double DEG2RAD = PI / 180.0;
inline constexpr double RAD2DEG = 180.0 / PI;

struct Stacking_Model {
    // Crystal and layers.
    std::string title = std::string(132, ' ');
    int n_layers = 0;
    int n_unique_layers = 0;
    double cell_a = 0.0, cell_b = 0.0, cell_c = 0.0;
    double cell_gamma = 0.0;  // radians
    bool finite_width = false;
    double width_a = 0.0, width_b = 0.0;
    Array<int, 1> fund_layer{MAX_L};
    Array<double, 1> exist_prob{MAX_L};
    Array<int, 1> n_layer_atoms{MAX_L};
    Array<int, 1> layer_symmetry{MAX_L};

    // Atoms (k, f).
    Array<std::string, 2> atom_name{MAX_A, MAX_L};  // 4 characters each
    Array<int, 2> atom_number{MAX_A, MAX_L};
    Array<int, 2> atom_type{MAX_A, MAX_L};
    Array<double, 3> atom_pos{3, MAX_A, MAX_L};  // fractions, then phases (x 2 pi) after scaling
    Array<double, 2> atom_dw{MAX_A, MAX_L};
    Array<double, 2> atom_occ{MAX_A, MAX_L};
    // Largest and smallest atom z of each fundamental layer, fractions of cell_c.
    Array<double, 1> high_atom_z{MAX_L};
    Array<double, 1> low_atom_z{MAX_L};

    // Atom types.
    int n_atom_types = 0;
    Array<std::string, 1> type_name{MAX_TA};  // 4 characters each, upper case
    Array<double, 2> xray_coef{9, MAX_TA};
    Array<double, 1> neutron_b{MAX_TA};
    Array<int, 1> electron_z{MAX_TA};

    // Stacking (j, i).
    Array<double, 2> alpha_ij{MAX_L, MAX_L};
    Array<double, 3> stack_vec{3, MAX_L, MAX_L};
    Array<double, 2> C11{MAX_L, MAX_L}, C22{MAX_L, MAX_L}, C33{MAX_L, MAX_L};
    Array<double, 2> C12{MAX_L, MAX_L}, C13{MAX_L, MAX_L}, C23{MAX_L, MAX_L};
    bool recursive_stacking = false;
    bool infinite_stacking = false;
    float l_cnt = 0.0f;
    bool explicit_sequence = false;
    bool random_sequence = false;
    bool semirandom_sequence = false;
    bool generate_sequence = false;
    Array<int, 1> l_seq{MAX_SEQ};

    // Radiation, symmetry and instrument.
    int rad_type = X_RAY;
    double lambda1 = 0.0, lambda2 = 0.0, ratio = 0.0;
    std::string point_group = std::string(12, ' ');
    int sym_group_no = 0;
    double tolerance = 0.0;
    int broadening = BROADEN_NONE;
    double fwhm = 0.0;
    double pv_u = 0.0, pv_v = 0.0, pv_w = 0.0;
    float pv_x = 0.0f, pv_dg = 0.0f, pv_dl = 0.0f, pv_gamma = 0.0f;
    bool trim_origin = false;

    // Calculation.
    int calc_mode = 0;
    int sim_type = 0;
    double th2_min = 0.0, th2_max = 0.0, d_theta = 0.0;
    int n_spec_points = 0;
    int i_plane = 0;
    double l_upper = 0.0;
    int loglin = 0;
    double brightness = 0.0;

    // The scattering-factor path (256 characters; see Scattering_Factor_Path).
    std::string sfc_path = std::string(256, ' ');

    // Stacking probabilities.
    Array<double, 2> pair_factor{MAX_L, MAX_L};

    // Reciprocal-metric constants of the layer cell.
    double a0 = 0.0, b0 = 0.0, c0 = 0.0, d0 = 0.0, ab0 = 0.0, bc0 = 0.0, ca0 = 0.0;

    // Calculation set-up.
    Array<bool, 2> can_stack{MAX_L, MAX_L};
    Array<int, 1> pow_bits{10};
    int max_pow = 0;
    Array<bool, 1> uniform_dw{MAX_L};
    Array<bool, 2> no_fault_factors{MAX_L, MAX_L};
    bool zero_fault_factors = false;
    bool same_fault_factors = false;
    double common_C11 = 0.0, common_C22 = 0.0, common_C33 = 0.0;
    double common_C12 = 0.0, common_C23 = 0.0, common_C13 = 0.0;
    bool all_centrosymmetric = false;
    bool same_layer_sequence = false;
    Array<double, 1> fw_table{Bounds{-100, 100}};
    double fw_step = 0.0, fw_hk_const = 0.0;
    double fw_rod_const = 0.0;  // of the rod being integrated

    // Diffraction symmetry: the sampling of its tests and the integration wedge of the powder
    // spectrum (vectors along a*, b*; azimuths in radians in the h,k plane).
    double max_angle = 0.0;
    double tiny_intensity = 0.0;
    double largest_variation = 0.0;
    int n_sym_trials = 0;
    int h_bound = 0, k_bound = 0;
    double l_bound = 0.0;
    bool h_mirror = false, k_mirror = false, hk_mirror = false;
    bool symmetry_given = false;
    std::array<double, 2> wedge_start_vec{}, wedge_end_vec{};
    double wedge_multiplicity = 0.0, wedge_edge_factor = 0.0;
    bool skip_end_edge = false;
    bool l_mirror = false;
    double wedge_start = 0.0, wedge_end = 0.0;

    // All closed stacking loops are commensurate: the powder spectrum integrates adaptively.
    bool sharp_features = false;

    // The powder spectrum before and after the instrumental broadening: point i stands for
    // 2 theta = th2_min + 2 (i - 1) d_theta. The reflections with integer l met on the rods.
    Array<double, 1> spectrum{MAX_SPEC};
    Array<double, 1> broadened_spectrum{MAX_SPEC};
    int n_refl_marks = 0;
    std::vector<std::array<int, 3>> refl_mark_hkl;
    std::vector<float> refl_mark_2theta;  // degrees

    // Streaks along l: per streak s = 1 .. n_streaks its rod, first and last l and step, and
    // streak_start(s) its first point (n_streaks + 1 entries; the last is the last point of the
    // last streak). 1 in streak_adapt integrates adaptively. Each point's 2 theta in degrees.
    int n_streaks = 0;
    Array<int, 1> streak_h, streak_k, streak_start;
    Array<float, 1> streak_l0, streak_l1;
    Array<double, 1> streak_dl;
    int streak_adapt = 0;
    bool unbroaden = false;
    Array<float, 1> streak_2theta{MAX_SPEC};
    // The last profile of the streak broadening: widths, then H and eta side by side.
    float streak_hg = 0.0f, streak_hl = 0.0f;
    std::array<float, 2> streak_h_eta{};

    // Selected-area pattern: pixel depth, integrator (1 adaptive), the brightest pixel value,
    // l cells per row and the scale to pixels. The image rows, one after the other.
    int bit_depth = 16;
    int integration_mode = 1;
    int max_sad = 0;
    int sad_size = 0;
    double sad_scale = 0.0;
    std::vector<double> sad_rows;

    // Output naming of the program: REPLACE_FILES, and the unique base name of the run.
    bool name_flag = false;
    std::string base_name = std::string(31, ' ');

    // The unit the console dialogues read their answers from.
    int control_unit = 5;

    // The program's settings that the input echo reports.
    float Scale_Factor = 0.0f, Bckg_Level = 0.0f;
    std::string opt_method = std::string(20, ' ');
    int opt_mxfun = 0, opt_iout = 0;
    float opt_eps = 0.0f, opt_acc = 0.0f;
    bool lsq_boxp_on = false;
    float lsq_boxp = 0.0f, lsq_tol = 0.0f;
    int lsq_corrmax = 0, lsq_maxfun = 0, lsq_nprint = 0;
    std::string obs_file = std::string(20, ' '), obs_format = std::string(20, ' ');
    int n_excluded = 0;
    std::vector<float> excluded_low, excluded_high;

    // Of the stacking-fault program's refinement: 1 while a refined parameter changes the
    // unbroadened spectrum, and the cost evaluations completed (0 in a simulation).
    int recalc_spectrum = 0;
    int n_cost_evals = 0;
    // The multipliers of the program's refined-parameter list, entry j - 1 of entry j.
    std::vector<float> ref_multiplier;

    // Uniform draws in [0, 1) for the sequences and random probabilities; the process-wide
    // generator unless a caller puts its own. The program seeds it from the clock, tests fix it.
    std::function<double()> uniform_draw;
};

// The process-wide model.
Stacking_Model& Model();

// Puts every field back to its initial value (counts 0, tables 0, texts blank, the draw on the
// process-wide generator).
void Reset_Stacking_Model(Stacking_Model& m = Model());

// Refuses, with a message on standard output, a model beyond the capacities of its tables or
// whose layer and sequence numbers point outside them; every routine that indexes the tables by
// the model's counts checks first, so no caller reaches a table out of bounds.
bool Check_Stacking_Capacities(const Stacking_Model& m = Model());

// The wait for Enter that ends the program on a fatal stacking conflict. The hook is called;
// the default writes " => Press <Enter> to finish ...", reads one line of standard input and
// stops the program with a non-zero status. Tests put their own hook.
inline std::function<void()> Stop_With_Prompt_Hook;
void Stop_With_Prompt();

}  // namespace bremtok::stacking
