// The stacking-fault program's input file (.lfit): the model it describes in single precision,
// the run settings of its sections, the refinable slots with their codes, and the readers.
// Layers count from 1; pair tables are indexed (j, i) for the step from layer i to layer j.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/arrays.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "stacking/layerfit/experimental.h"

namespace bremtok::layerfit {

using halvane::arrays::Array;

inline constexpr int LINE_LENGTH = 132;
inline constexpr int MAX_TYPES = 20;
inline constexpr int MAX_ATOMS = 200;
inline constexpr int MAX_SEQUENCE = 5000;
inline constexpr int MAX_REFINED = 300;
inline constexpr int MAX_PARAMETERS = 3000;
inline constexpr int MAX_PARAMETER_NUMBER = 32767;
inline constexpr int N_GLB = 56;
inline constexpr int MAX_VSR_CMD = 40;
// The finest 2theta step of a POWDER line: the pattern file and the refined input give it in
// four decimals.
inline constexpr double Finest_Powder_Step = 0.0001;
inline constexpr int MAX_AVER_SEQ = 32;

struct Layered_Crystal_Type {
    std::string title = std::string(LINE_LENGTH, ' ');
    int radiation = 0;
    float lambda = 0, lambda2 = 0, ratio = 0;
    int broad = 0;
    float zero_shift = 0, sycos = 0, sysin = 0;
    float pv_u = 0, pv_v = 0, pv_w = 0, pv_x = 0, pv_dg = 0, pv_dl = 0;
    bool trim_origin = false;
    float cell_a = 0, cell_b = 0, cell_c = 0, cell_gamma = 0;  // gamma in radians
    float width_a = 0, width_b = 0;
    float symm_tol = 0;
    std::string symm_name = std::string(LINE_LENGTH, ' ');
    int n_typ = 0, symm_code = 0;
    bool finite_width = false;
    int n_actual = 0, max_atoms = 0;
    Array<std::string, 2> a_name;
    Array<int, 1> centro;
    Array<int, 2> a_num;
    Array<int, 1> l_actual, l_n_atoms;
    Array<float, 3> a_pos;
    Array<float, 2> a_b, a_occup;
    Array<float, 1> high_atom_z, low_atom_z;
    Array<int, 1> l_equal_to;
    Array<bool, 1> l_independent;
    float n_layers = 0;
    int n_seq = 0;
    bool recursive = false, explicit_ = false, inf_thick = false;
    Array<int, 1> l_seq;
    bool random = false, semirandom = false, specific = false;
    int seq_from = 0, seq_to = 0, seq_first = 0, seq_second = 0;
    Array<float, 2> l_alpha;
    Array<float, 3> l_r;
    Array<float, 2> r_b11, r_b22, r_b33, r_b12, r_b23, r_b31;
    float bckg_level = 100.0f, scale_factor = 0;
    int num_refined = 0;
};

// Everything one reading fills: the model, the settings of the sections, the slots and the list.
struct Lfit_State {
    Layered_Crystal_Type crystal;

    // Line store and section headings (TITLE .. EXPERIMENTAL, 0 when not found).
    std::vector<std::string> lines;
    std::string file_name;  // as named, for the refusals
    bool unended = false;   // the last line had no line end
    int sections[8] = {};
    bool input_error = false;
    std::string input_error_message;
    std::string read_refusal;  // the reading layer's refusal of the last value read, "" when it read
    // The line the reading was at (1-based, 0 before any), and that of the refusal, which the
    // program names with the message.
    int reading_line = 0, error_line = 0;
    int n_layers_read = 0;

    // INSTRUMENTAL and STRUCTURAL.
    bool aberrations_used = false;
    bool spgr_given = false, aver_cell_given = false, calc_aver_cell = false;
    std::string aver_spg_symbol = std::string(20, ' ');
    halvane::symmetry::Space_Group_Type aver_spg;
    float aver_cell_par[6] = {};
    halvane::cells::Cell_Type aver_cell;
    int n_aver_seq = 0;
    int aver_seq[MAX_AVER_SEQ + 1] = {};
    int n_vsr_cmd = 0;
    std::vector<std::string> vsr_cmd;
    bool vsr_seq = false;
    bool generate_sequence = false;
    bool table_given[11] = {};

    // CALCULATION.
    int run_mode = 0, calc_kind = 0;
    bool replace_files = false, unbroaden = false, log_scale = false;
    double th2_min = 0, th2_max = 0, d_theta = 0;
    float th2_min_deg = 0, th2_max_deg = 0, step_deg = 0;
    int n_points = 0;
    // The POWDER line's step made coarser to fit the calculated pattern, as said to the console
    // and the listing ("" when the step is the one given).
    std::string step_note;
    int i_plane = 0, loglin = 0;
    double l_upper = 0, brightness = 0;
    int n_streaks = 0, adapt_quad = 0;
    std::vector<int> h_streak, k_streak, streak_start;  // streak_start from index 0 = entry 1
    std::vector<float> l0_streak, l1_streak;
    std::vector<double> dl_streak;
    int lsq_corrmax = 0, lsq_maxfun = 0, lsq_nprint = 0;
    float lsq_tol = 0;
    bool lsq_constr = false;
    std::string opt_method = std::string(20, ' ');
    int opt_mxfun = 0, opt_iout = 0;
    float opt_eps = 0, opt_acc = 0;

    // EXPERIMENTAL: the observed data, excluded regions and background (texts of 20
    // characters, streak files of 31), and the reflections of each background pattern's hkl file.
    bool exp_streak = false;
    std::vector<std::string> streak_file;
    std::string exp_file = std::string(20, ' '), exp_format = std::string(20, ' ');
    std::string bgr_file = std::string(20, ' '), bgr_mode = std::string(20, ' ');
    int n_excl = 0;
    std::vector<float> excl_low, excl_high;
    bool bgr_patt = false, bgr_inter = false, bgr_cheb = false;
    float bg_cheb[24] = {};
    std::vector<std::string> bg_patt_file, bg_hkl_file;
    std::vector<float> bg_patt_scale;
    std::vector<std::vector<float>> bgr_refl_pos;  // degrees 2theta, without zero shift
    std::vector<std::vector<std::array<int, 3>>> bgr_refl_hkl;
    // Column p the background pattern p at the observed points (Read_Background_Patterns).
    Array<float, 2> bgr_patterns;

    // The Bragg list of the average cell, rebuilt by each profile file.
    int n_aver_refl = 0;
    std::vector<float> aver_refl_pos;  // degrees 2theta
    std::vector<std::array<int, 3>> aver_refl_hkl;

    // Refinable slots: values, codes (multipliers once decoded), parameter numbers.
    int n_glb_slots = 0, n_cheb = 0, n_bgr_patt = 0;
    float glb_param[N_GLB + 1] = {}, glb_code[N_GLB + 1] = {};
    int glb_ref[N_GLB + 1] = {};
    Array<float, 3> atom_param{5, MAX_ATOMS, MAX_TYPES}, atom_code{5, MAX_ATOMS, MAX_TYPES};
    Array<int, 3> atom_ref{5, MAX_ATOMS, MAX_TYPES};
    Array<float, 3> trans_param{10, MAX_TYPES, MAX_TYPES}, trans_code{10, MAX_TYPES, MAX_TYPES};
    Array<int, 3> trans_ref{10, MAX_TYPES, MAX_TYPES};

    // The refined-parameter list and the least-squares parameters it feeds.
    std::vector<std::string> ref_name;
    std::vector<float> ref_value, ref_multiplier;
    std::vector<int> ref_number;
    std::vector<float> value_by_number;  // index p - 1
    int npar = 0;
    std::vector<float> lsq_values;
    std::vector<int> lsq_codes;
    std::vector<std::string> lsq_names;
};

// The process-wide state.
Lfit_State& Lfit();

// Allocates the model's lists afresh with their fixed extents and clears them.
void Reset_Stacking_Model(Lfit_State& s = Lfit());

// Reads the named file into the model; false, with input_error and its message, when a section
// fails (its message printed after " => ") or the file is missing or empty.
bool Read_Stacking_Input(std::string_view file_name, Lfit_State& s = Lfit());

// The section table from the line store.
void Find_Sections(Lfit_State& s = Lfit());

bool Read_Instrumental_Section(Lfit_State& s = Lfit());
bool Read_Structural_Section(Lfit_State& s = Lfit());
bool Read_Layer_Section(Lfit_State& s = Lfit());
bool Read_Stacking_Section(Lfit_State& s = Lfit());
bool Read_Transitions_Section(Lfit_State& s = Lfit());
bool Read_Calculation_Section(Lfit_State& s = Lfit());

// A real or a fraction p/q from the word, each number whole and finite; errors through the
// string utilities' error pair, which it sets and never clears, naming the word. A zero
// denominator is refused.
bool Read_Real_Or_Fraction(std::string_view word, float& value);

// The same as the reading layer says it: "" when the word is a number or a fraction of two,
// else why not ("is not a number", "has a denominator of zero").
std::string Fraction_Problem(std::string_view word, float& value);

// Decodes, numbers and closes the codes of every slot in use; false after its message when a
// parameter number passes 32767 or the count passes 3000. npar receives the count.
bool Number_Refinement_Codes(int& npar, Lfit_State& s = Lfit());

// The refined-parameter list of parameters 1 .. n; false past 300 entries.
bool List_Refined_Parameters(int n, Lfit_State& s = Lfit());

// The codes of every slot in use back from numbers and multipliers.
void Encode_Refinement_Codes(Lfit_State& s = Lfit());

// The model into the diffraction engine's own variables.
void Transfer_Model_To_Engine(const Lfit_State& s = Lfit());

}  // namespace bremtok::layerfit
