/*
 * Writes the model and the run settings back out as an input file, with the refined values and
 * their codes in place. Write_Refined_Input turns the codes back into their file form, then calls
 * one writer per section in a fixed order, sharing a Writer that remembers the first failed
 * record. Layer, cell and transition values come from the engine's Stacking_Model, while codes and
 * most run settings come from the input state, so the two must describe the same run. Codes stand
 * on the line below their values or, for scale factors, on the same line.
 */
#include "stacking/layerfit/refined_input.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "stacking/stacking_model.h"

namespace bremtok::layerfit {

namespace io = halvane::io;
namespace tx = halvane::text;
namespace st = bremtok::stacking;

namespace {

// Gives exactly width characters, cutting a longer text and padding a shorter one with blanks:
// "abc" at width 4 becomes "abc" and one blank. Columns that follow therefore keep their place.
std::string Field(std::string_view text, std::size_t width)
{
    std::string t(text.substr(0, std::min(text.size(), width)));
    t.resize(width, ' ');
    return t;
}

std::string Trim(std::string_view text) { return std::string(tx::Trimmed(text)); }

// The unit and the first failing status of its writes.
struct Writer {
    int unit;
    int status = 0;

    // Only the first nonzero status is kept. The section writers need not test each record, since
    // Write_Refined_Input looks at the status once at the end.
    void Keep(int r)
    {
        if (r != 0 && status == 0) status = r;
    }
    void Line(std::string_view text) { Keep(io::Write_Record(unit, text)); }
    void Put(std::string_view format, std::initializer_list<io::Out_Item> items)
    {
        Keep(io::Write_Formatted(unit, format, items));
    }
    void Put(std::string_view format, const std::vector<io::Out_Item>& items)
    {
        Keep(io::Write_Formatted(unit, format, std::span<const io::Out_Item>(items)));
    }
};

void Console(std::string_view text) { io::Write_List(io::Console_Out, {text}); }

// Both ends are included and the index is the slot number itself, so Codes(code, 2, 4) gives three
// items. A range with to below from gives an empty list.
std::vector<io::Out_Item> Codes(const float* code, int from, int to)
{
    std::vector<io::Out_Item> v;
    for (int g = from; g <= to; ++g) v.emplace_back(code[g]);
    return v;
}

// The broadening kind decides which columns exist, so the value line and the code line in each
// case must be changed together. Returns false when the kind is none of the three it can write,
// after the radiation, wavelength and aberration lines have already gone out.
bool Write_Instrument(const Lfit_State& s, const st::Stacking_Model& m, Writer& w)
{
    const Layered_Crystal_Type& c = s.crystal;
    w.Line("INSTRUMENTAL  AND  SIZE  BROADENING");
    w.Line("!type of radiation");
    w.Line(c.radiation == 0 ? " Radiation      X-RAY" : c.radiation == 1 ? " Radiation      NEUTRON" : " Radiation      ELECTRON");
    w.Line("!               lambda1    lambda2   ratio ");
    w.Put("(A,3F10.4)", {" Wavelength  ", c.lambda, c.lambda2, c.ratio});
    w.Line("!instrumental aberrations      zero      sycos     sysin");
    w.Put("(A,3F10.4)", {" Aberrations               ", c.zero_shift, c.sycos, c.sysin});
    // The 25 skipped columns are as wide as the label of the line above, which puts the codes of
    // slots 2 to 4 under zero, sycos and sysin.
    w.Put("(25X,3F10.2)", Codes(s.glb_code, 2, 4));
    const std::string trim = c.trim_origin ? " TRIM" : "";
    const float* g = s.glb_code;
    switch (c.broad) {
    case 3:
        w.Line("!instr. broadening       u           v           w           x         Dg         Dl");
        w.Put("(A,4F12.6,2F11.2,A)", {" Pseudo-Voigt   ", m.pv_u, m.pv_v, m.pv_w, m.pv_x, m.pv_dg, m.pv_dl, trim});
        w.Put("(16X,4F12.2,2F11.2)", Codes(g, 5, 10));
        break;
    case 4:
        w.Line("!instr. broadening       u           v           w           x         Dg");
        w.Put("(A,4F12.6,F11.2,A)", {"    Gaussian    ", m.pv_u, m.pv_v, m.pv_w, m.pv_x, m.pv_dg, trim});
        w.Put("(16X,4F12.2,F11.2)", Codes(g, 5, 9));
        break;
    case 5:
        w.Line("!instr. broadening       u           v           w           x         Dl");
        w.Put("(A,4F12.6,F11.2,A)", {"   Lorentzian   ", m.pv_u, m.pv_v, m.pv_w, m.pv_x, m.pv_dl, trim});
        // Slot 9 belongs to Dg and slot 10 to Dl. This kind has no Dg, so the codes are picked one
        // by one to pass over slot 9.
        w.Put("(16X,4F12.2,F11.2)", {g[5], g[6], g[7], g[8], g[10]});
        break;
    default:
        Console("ERROR writing *.lfti file: Problem with instrumental parameters!");
        return false;
    }
    w.Line("  ");
    return true;
}

// The average-cell, space-group and VSR_CMD blocks are independent of one another, each written
// when its flag in the state is set. The layer cell, symmetry, layer count and width lines always
// follow.
void Write_Structure(const Lfit_State& s, const st::Stacking_Model& m, Writer& w)
{
    const Layered_Crystal_Type& c = s.crystal;
    w.Line(" STRUCTURAL  ");
    if (s.calc_aver_cell) {
        w.Put("(/,A)", {"!    Layers to be stacked to calculate the average cell "});
        w.Put("(A,I2)", {"CalcAverCell ", s.n_aver_seq});
        std::vector<io::Out_Item> seq;
        // aver_seq counts from 1 and its last index is MAX_AVER_SEQ, so the clamp keeps the loop
        // inside the array. The closing layer at n + 1 is not part of the written list.
        for (int q = 1; q <= std::clamp(s.n_aver_seq, 0, MAX_AVER_SEQ); ++q) seq.emplace_back(s.aver_seq[q]);
        w.Put("(25I3)", seq);
    }
    if (s.aver_cell_given) {
        w.Put("(/,A)", {"!    Average cell parameters (for Bragg positions in PRF file) "});
        const float* p = s.aver_cell_par;
        w.Put("(A,6F12.5)", {"AverCell ", p[0], p[1], p[2], p[3], p[4], p[5]});
    }
    if (s.spgr_given) {
        w.Put("(/,A)", {"!    Average Space Group (for Bragg positions in PRF file) "});
        w.Put("(A,/)", {"SpGR " + Trim(s.aver_spg_symbol)});
    }
    if (s.vsr_seq) {
        w.Put("(/,A,/)", {"!    Vistrom commands "});
        for (int q = 0; q < std::min<int>(s.n_vsr_cmd, static_cast<int>(s.vsr_cmd.size())); ++q)
            w.Line("VSR_CMD  " + Trim(s.vsr_cmd[q]));
        w.Line(" ");
    }
    w.Line("!         a            b            c          gamma ");
    // The engine keeps gamma in radians and the file has it in degrees, so 2.0944 goes out as
    // 120.00. The codes below are those of slots 11 to 14, in the order a, b, c, gamma.
    w.Put("(A,3F12.6,F12.2)", {" Cell  ", m.cell_a, m.cell_b, m.cell_c, m.cell_gamma * st::RAD2DEG});
    w.Put("(7X,4F12.2)", Codes(s.glb_code, 11, 14));
    w.Line("!Laue symmetry");
    w.Keep(io::Write_List(w.unit, {"Symm  ", Field(c.symm_name, 12)}));
    w.Line("!number of layer types");
    w.Put("(A,I2)", {" NLAYERS  ", s.n_layers_read});
    w.Line("!layer width");
    if (c.finite_width) {
        w.Put("(A,2F10.2)", {" Lwidth", m.width_a, m.width_b});
        // The width codes, slots 15 and 16, are written only for a finite width; an infinite layer
        // has no numbers for them to belong to.
        w.Put("(2F10.2)", Codes(s.glb_code, 15, 16));
    } else {
        w.Line(" Lwidth  Infinite");
    }
}

// Walks the layer types in file order. A type equal to an earlier one gets a single line naming
// the other, and its atoms are not repeated.
void Write_Layers(const Lfit_State& s, const st::Stacking_Model& m, Writer& w)
{
    const Layered_Crystal_Type& c = s.crystal;
    const int N = std::min(s.n_layers_read, MAX_TYPES);
    // The engine stores atoms only for independent layers, numbered without gaps. If layer 2
    // equals layer 1, layer 3 is the engine's number 2, and both its atoms and its codes are found
    // under k = 2, not under n = 3.
    int own = 0;
    for (int n = 1; n <= N; ++n) {
        w.Line("  ");
        const bool independent = n <= c.l_independent.size() && c.l_independent(n);
        if (!independent) {
            const int to = n <= c.l_equal_to.size() ? c.l_equal_to(n) : 0;
            // The width grows with the layer number so that a blank stays between the word LAYER
            // and the number: 3 in two columns, 12 in three.
            w.Put(n <= 9 ? "(A,I2,A,I2)" : n <= 99 ? "(A,I3,A,I3)" : "(A,I6,A,I6)", {" LAYER", n, " =", to});
            continue;
        }
        const int k = ++own;
        w.Put("(A,I6)", {" LAYER", n});
        w.Line("!Layer symmetry   ");
        w.Put("(2A)", {" LSYM   ", Field(m.layer_symmetry(k) == st::CENTROSYMMETRIC ? "CentroSymmetric " : "None ", 80)});
        w.Put("(/,A)", {"!Atom name   number   x         y         z         Biso      Occ  "});
        for (int a = 1; a <= std::min(m.n_layer_atoms(k), MAX_ATOMS); ++a) {
            // The engine's positions are stored multiplied by PI2, so they are divided by it here
            // to return to the file's coordinates. The displacement factor and the occupancy go
            // out unscaled.
            w.Put("(2A,I9,5F10.5)", {" Atom ", Field(m.atom_name(a, k), 4), m.atom_number(a, k),
                                      m.atom_pos(1, a, k) / st::PI2, m.atom_pos(2, a, k) / st::PI2,
                                      m.atom_pos(3, a, k) / st::PI2, m.atom_dw(a, k), m.atom_occ(a, k)});
            std::vector<io::Out_Item> codes;
            // The five codes keep the order of the five numbers above them: x, y, z, Biso and Occ.
            for (int q = 1; q <= 5; ++q) codes.emplace_back(s.atom_code(q, a, k));
            w.Put("(19X,5F10.2)", codes);
        }
    }
}

// Recursive stacking ends after its layer count. Explicit stacking takes one of three forms,
// tested in the order semirandom, specific, random, and the first that holds decides what is
// written.
void Write_Stacking(const Lfit_State& s, const st::Stacking_Model& m, Writer& w)
{
    const Layered_Crystal_Type& c = s.crystal;
    w.Line("  ");
    w.Line(" STACKING");
    w.Line("!stacking type");
    if (!c.explicit_) {
        w.Line(" RECURSIVE");
        w.Line("!number of layers");
        if (m.infinite_stacking) {
            w.Line(" INFINITE");
        } else {
            w.Put("(F6.1)", {m.l_cnt});
            // The count of layers is refinable, with its code in slot 17. Infinite stacking has no
            // count, so it has no code line either.
            w.Put("(F6.1)", {s.glb_code[17]});
        }
        return;
    }
    w.Line(" EXPLICIT ");
    if (m.semirandom_sequence) {
        w.Line("!number of layers");
        w.Put("(A,F6.1)", {" SEMIRANDOM ", m.l_cnt});
        w.Put("(A,4I5)", {" SEQ", c.seq_from, c.seq_to, c.seq_first, c.seq_second});
    } else if (c.specific) {
        w.Line(" SPECIFIC");
        // The engine holds the layer count as a real number. It is rounded to the nearest integer
        // and clamped so that the loop stays within MAX_SEQ entries of l_seq.
        const int n = std::clamp(static_cast<int>(std::lround(m.l_cnt)), 0, st::MAX_SEQ);
        std::vector<io::Out_Item> seq;
        bool wide = false;
        // A single layer number above 9 switches the entire list to three columns, not just its
        // own record.
        for (int q = 1; q <= n; ++q) seq.emplace_back(m.l_seq(q)), wide = wide || m.l_seq(q) > 9;
        // Layer numbers of two digits would run together in two columns and read back as one.
        w.Put(wide ? "(25I3)" : "(25I2)", seq);
    } else if (m.random_sequence) {
        w.Line("!number of layers");
        w.Put("(A,F6.1)", {" RANDOM ", m.l_cnt});
    }
}

// Maps a table number from 1 to 10 to the engine's array. The order must match the headings and
// table_given in Write_Transitions; kinds 1 to 3 double as the component index of stack_vec.
double Table_Value(const st::Stacking_Model& m, int kind, int j, int i)
{
    switch (kind) {
    case 1: case 2: case 3: return m.stack_vec(kind, j, i);
    case 4: return m.alpha_ij(j, i);
    case 5: return m.C11(j, i);
    case 6: return m.C22(j, i);
    case 7: return m.C33(j, i);
    case 8: return m.C12(j, i);
    case 9: return m.C13(j, i);
    default: return m.C23(j, i);
    }
}

// Writes each pair as LT and FW lines with their codes, then repeats as tables those kinds that
// the input gave as tables. The outer index i is the layer stepped from and j the layer stepped
// to, while the arrays are read as (j, i); swapping them would transpose the model.
void Write_Transitions(const Lfit_State& s, const st::Stacking_Model& m, Writer& w)
{
    const int N = std::min(s.n_layers_read, MAX_TYPES);
    w.Line("  ");
    w.Line(" TRANSITIONS");
    for (int i = 1; i <= N; ++i) {
        w.Line("  ");
        w.Line("  ");
        for (int j = 1; j <= N; ++j) {
            w.Put("(A,I2,A,I2)", {"!layer ", i, " to layer ", j});
            w.Put("(A,4F12.6)", {"LT ", m.alpha_ij(j, i), m.stack_vec(1, j, i), m.stack_vec(2, j, i), m.stack_vec(3, j, i)});
            std::vector<io::Out_Item> codes;
            for (int q = 1; q <= 4; ++q) codes.emplace_back(s.trans_code(q, j, i));
            // The first field is 15 wide, the three characters of the line's label plus a 12-wide
            // number, so each code stands under its value. Codes 1 to 4 belong to alpha and the
            // three vector components.
            w.Put("(F15.2,3F12.2)", codes);
            w.Put("(A,6F12.6)", {"FW ", m.C11(j, i), m.C22(j, i), m.C33(j, i), m.C12(j, i), m.C13(j, i), m.C23(j, i)});
            codes.clear();
            // Codes 5 to 10 follow the order of the FW line: 11, 22, 33, 12, 13, 23.
            for (int q = 5; q <= 10; ++q) codes.emplace_back(s.trans_code(q, j, i));
            w.Put("(F15.2,5F12.2)", codes);
        }
    }
    w.Line("  ");

    static const char* const heading[] = {" TABLE A",    " TABLE B",    " TABLE C",    " TABLE ALPHA", " TABLE FW11",
                                          " TABLE FW22", " TABLE FW33", " TABLE FW12", " TABLE FW13",  " TABLE FW23"};
    for (int kind = 1; kind <= 10; ++kind) {
        // table_given is indexed from 1 like kind, while heading counts from 0.
        if (!s.table_given[kind]) continue;
        w.Line(heading[kind - 1]);
        // Five characters of text and a three-wide number make eight, the width of one F8.4 value,
        // so the column numbers stand over the values.
        std::string columns = "! \\TO" + io::Format("(I3)", {1});
        for (int j = 2; j <= N; ++j) columns += io::Format("(I8)", {j});
        w.Line(columns);
        w.Line(kind <= 3 ? "!FROM\\ " : "!FROM\\");
        for (int i = 1; i <= N; ++i) {
            std::vector<io::Out_Item> row;
            for (int j = 1; j <= N; ++j) row.emplace_back(Table_Value(m, kind, j, i));
            // The repeat count is built from the number of layers so that one row fills one
            // record. It is held at 1 or more because a repeat count of zero is not a valid
            // format.
            w.Put("(" + std::to_string(std::max(N, 1)) + "F8.4)", row);
        }
    }
}

// The run mode picks the form: 0 a simulation, 3 the local optimizer, 4 LMA. Any other mode gets a
// console message and false, which makes the caller stop.
bool Write_Calculation(const Lfit_State& s, const st::Stacking_Model& m, Writer& w)
{
    const Layered_Crystal_Type& c = s.crystal;
    w.Line(" CALCULATION  ");
    if (s.run_mode == 0) {
        w.Line(" SIMULATION");
        if (s.calc_kind == 3) {
            w.Line(" ! Range of powder pattern:th2_min, th2_max, d_theta;   Scale_Factor and Background Level");
            w.Put("(A,3F10.4,A,G14.5,A,F10.4)", {"POWDER", s.th2_min_deg, s.th2_max_deg, s.step_deg, "    ScaleF ",
                                                 c.scale_factor, "   Bckg_Level ", c.bckg_level});
        } else if (s.calc_kind == 4) {
            w.Line(" !Selected Area Diffraction Pattern: i_plane, l_upper, loglin, brightness");
            w.Put("(A,I2,F10.4,I2,F10.4)", {"SADP", s.i_plane, s.l_upper, s.loglin, s.brightness});
        } else if (s.calc_kind == 1 && !s.h_streak.empty()) {
            // The branch is entered only when h_streak has an entry, which is what makes index 0
            // valid; a simulation line describes that first streak alone.
            w.Line(" !Streak calculation: adapt_quad, h_streak, k_streak, l0_streak, l1_streak, dl_streak");
            w.Put("(A,I2,2I3,3F10.4)", {"STREAK", s.adapt_quad, s.h_streak[0], s.k_streak[0], s.l0_streak[0],
                                         s.l1_streak[0], s.dl_streak[0]});
        } else {
            w.Line("Layerfit cannot found what to write here. Please, provide CALCULATION section by yourself");
        }
    } else if (s.run_mode == 3) {
        w.Put("(2A)", {" LOCAL_OPTIMIZER   ", Field(s.opt_method, 20)});
        w.Put("(A,I4)", {" MXFUN  ", s.opt_mxfun});
        w.Put("(A,F10.4)", {" EPS  ", s.opt_eps});
        w.Put("(A,I2)", {" IOUT  ", s.opt_iout});
        w.Put("(A,F10.7)", {" ACC  ", s.opt_acc});
    } else if (s.run_mode == 4) {
        w.Line(" LMA");
        if (s.lsq_constr) w.Put("(A,F5.2)", {" BOXP    ", m.lsq_boxp});
        w.Put("(A,I4)", {" Corrmax    ", s.lsq_corrmax});
        w.Put("(A,I4)", {" Maxfun     ", s.lsq_maxfun});
        w.Put("(A,G14.6)", {" Tol     ", s.lsq_tol});
        w.Put("(A,I2)", {" Nprint     ", s.lsq_nprint});
    } else {
        Console("ERROR writing *.lfti file: Problem with calculation section");
        return false;
    }
    // These two switches are shared by the three run modes, so they stand after the branches.
    if (s.replace_files) w.Line(" Replace_Files");
    if (s.unbroaden) w.Line(" Unbroaden");
    return true;
}

// Needed only for a refinement, which is why the caller leaves it out of a simulation's file. The
// scale factor carries its code, slot 1, on its own line, both for streaks and for a single
// pattern.
void Write_Experimental(const Lfit_State& s, Writer& w)
{
    const Layered_Crystal_Type& c = s.crystal;
    const float* g = s.glb_code;
    w.Line("  ");
    w.Line(" EXPERIMENTAL");
    w.Line("!Filename                    Scale factor     code");
    if (s.exp_streak) {
        w.Put("(A,I4,F30.10,F12.5)", {"EXPSTREAK", s.n_streaks, c.scale_factor, g[1]});
        for (int q = 0; q < s.n_streaks; ++q) {
            // The lists may be shorter than n_streaks; a missing name is written as blanks and
            // missing indices as 0, so the number of lines still matches the count announced
            // above.
            const std::string file = q < static_cast<int>(s.streak_file.size()) ? s.streak_file[q] : std::string();
            const int h = q < static_cast<int>(s.h_streak.size()) ? s.h_streak[q] : 0;
            const int k = q < static_cast<int>(s.k_streak.size()) ? s.k_streak[q] : 0;
            w.Put("(A,I4,I3)", {Field(file, 31), h, k});
        }
    } else {
        w.Put("(2A,G14.6,F9.2)", {" File  ", Field(s.exp_file, 20), c.scale_factor, g[1]});
    }
    // The smallest of the three sizes is both announced and written, so the count and the lines
    // agree even if one list is short.
    const int n_excl = std::min<int>({s.n_excl, static_cast<int>(s.excl_low.size()), static_cast<int>(s.excl_high.size())});
    if (s.n_excl > 0) {
        w.Put("(A,I2)", {" Excluded_Regions  ", n_excl});
        for (int r = 0; r < n_excl; ++r) w.Put("(2F10.4)", {s.excl_low[r], s.excl_high[r]});
    }
    w.Put("(2A)", {" Fformat  ", Field(s.exp_format, 20)});
    if (s.bgr_inter) {
        w.Line("!Linear interpolation");
        w.Put("(2A)", {" BgrInter    ", Field(s.bgr_file, 20)});
    }
    // bg_cheb holds 24 coefficients, which sets the upper limit. The clamped number also fixes
    // where the background-pattern slots begin further down.
    const int n_cheb = std::clamp(s.n_cheb, 0, 24);
    if (s.bgr_cheb) {
        w.Line("!Polynomial  Number of coefficients");
        w.Put("(A,I2)", {" BgrCheb          ", n_cheb});
        w.Line("!Chebychev Polynomial coefficients");
        std::vector<io::Out_Item> v;
        for (int q = 0; q < n_cheb; ++q) v.emplace_back(s.bg_cheb[q]);
        w.Put("(24F12.5)", v);
        // Coefficient codes start at slot 18, so six coefficients use slots 18 to 23 and the full
        // 24 end at slot 41.
        w.Put("(24F12.2)", Codes(g, 18, std::min(17 + n_cheb, N_GLB)));
    }
    w.Line("!Number of background patterns");
    w.Put("(A,I2)", {" BgrNum ", s.n_bgr_patt});
    if (s.bgr_patt) {
        const int n = std::min<int>({s.n_bgr_patt, static_cast<int>(s.bg_patt_file.size()),
                                     static_cast<int>(s.bg_patt_scale.size())});
        bool hkl = false;
        // One named hkl file is enough to add the last column to the heading.
        for (int p = 0; p < std::min<int>(n, static_cast<int>(s.bg_hkl_file.size())); ++p)
            hkl = hkl || !tx::Trimmed(s.bg_hkl_file[p]).empty();
        w.Line(hkl ? "!Pattern file           Filename      Scale factor     code        hkl-file"
                   : "!Pattern file           Filename      Scale factor     code");
        for (int p = 0; p < n; ++p) {
            const std::string name = Trim(std::string_view(s.bg_patt_file[p]).substr(0, 20));
            // Pattern slots follow directly after the coefficients: with six coefficients the
            // pattern at p = 0 has slot 24. With 24 coefficients p = 14 reaches slot 56, the last
            // one, and anything beyond is written with code 0.
            const int slot = 17 + n_cheb + p + 1;
            const float code = slot <= N_GLB ? g[slot] : 0.0f;
            const std::string refl = p < static_cast<int>(s.bg_hkl_file.size()) ? Trim(s.bg_hkl_file[p]) : std::string();
            // The name was cut to 20 characters above, so the padding length cannot go below zero;
            // it is set flush right in its column.
            w.Put("(2A,G18.5,F10.2,4X,A)",
                  {" BgrPatt    ", std::string(20 - name.size(), ' ') + name, s.bg_patt_scale[p], code, refl});
        }
    }
}

}  // namespace

// Returns false when a section cannot be written or the unit refused a record. In the first case
// the sections already written remain on the unit, so a false result means the output is
// incomplete.
bool Write_Refined_Input(Lfit_State& s, int unit)
{
    // After decoding, the code arrays hold multipliers, so this must run before any section is
    // written. It changes the state in place, which is why s is not const.
    Encode_Refinement_Codes(s);
    const st::Stacking_Model& m = st::Model();
    Writer w{unit};
    w.Line("TITLE");
    w.Line(Field(s.crystal.title, LINE_LENGTH));
    w.Line("  ");
    if (!Write_Instrument(s, m, w)) return false;
    Write_Structure(s, m, w);
    Write_Layers(s, m, w);
    Write_Stacking(s, m, w);
    Write_Transitions(s, m, w);
    if (!Write_Calculation(s, m, w)) return false;
    if (s.run_mode == 3 || s.run_mode == 4) Write_Experimental(s, w);
    return w.status == 0;
}

}  // namespace bremtok::layerfit
