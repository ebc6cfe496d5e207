/*
 * Reads an .lfit file into the shared Lfit_State and stops at the first refusal. Find_Sections
 * marks where the sections start, and their readers then run in a fixed order, because later ones
 * use what earlier ones set: the number of layer types, the layers read, the run mode. Refinable
 * quantities are kept twice, in the crystal and in numbered parameter slots that also have a
 * refinement code. After the last section, those codes are turned into parameter numbers.
 */
#include "stacking/layerfit/lfit_input.h"
#include "stacking/layerfit/section_walker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <span>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/keywords.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/string_error.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "stacking/stacking_model.h"

namespace bremtok::layerfit {

namespace io = halvane::io;
namespace tx = halvane::text;
namespace hs = halvane::strings;
using namespace sections;

namespace {

// A coordinate, a probability or a table entry: a number or a fraction p/q; false with the
// refusal, naming the line, the item and the word as written.
bool Fraction(Lfit_State& s, std::string_view word, int item, std::string_view name, float& v)
{
    const std::string why = Fraction_Problem(word, v);
    if (why.empty()) return true;
    s.read_refusal = halvane::reading::Refusal(s.file_name, s.reading_line, item, name, word, why);
    return false;
}

constexpr double DEG = 3.14159265358979323846 / 180.0;
namespace st = bremtok::stacking;
// The order has to be that of the section indices, because Find_Sections uses one counter for
// both.
constexpr const char* HEADINGS[8] = {"TITLE",      "INSTRUMENTAL", "STRUCTURAL",  "LAYER",
                                     "STACKING",   "TRANSITIONS",  "CALCULATION", "EXPERIMENTAL"};
// All 30 entries are blanked before the split, so the ones past the returned count hold nothing
// from an earlier line. This matters to callers such as the LT reader, which uses the first four
// words without looking at the count.
int Words(std::string_view text, std::vector<std::string>& w)
{
    w.assign(30, std::string(20, ' '));
    int n = 0;
    hs::Split_Words(text, w, n);
    return n;
}

}  // namespace

// One state for the whole process, made at the first call. Callers share it by reference, so a
// change made by one is seen by the others.
Lfit_State& Lfit()
{
    static Lfit_State state;
    return state;
}

// Gives the tables their full size at once (200 atoms, 20 layer types, 5000 stacked layers), so
// the readers can store by index after checking those limits. The zeros matter as well: a
// transition that no line gives has probability 0, and the height range of a layer starts from 0.
void Reset_Stacking_Model(Lfit_State& s)
{
    Layered_Crystal_Type& c = s.crystal;
    c.a_name.allocate(MAX_ATOMS, MAX_TYPES);
    c.a_name.fill(std::string(4, ' '));
    c.a_num.allocate(MAX_ATOMS, MAX_TYPES);
    c.a_b.allocate(MAX_ATOMS, MAX_TYPES);
    c.a_occup.allocate(MAX_ATOMS, MAX_TYPES);
    c.a_pos.allocate(3, MAX_ATOMS, MAX_TYPES);
    c.l_seq.allocate(MAX_SEQUENCE);
    for (auto* a : {&c.l_actual, &c.centro, &c.l_n_atoms}) a->allocate(MAX_TYPES);
    c.high_atom_z.allocate(MAX_TYPES);
    c.low_atom_z.allocate(MAX_TYPES);
    for (auto* a : {&c.l_alpha, &c.r_b11, &c.r_b22, &c.r_b33, &c.r_b12, &c.r_b23, &c.r_b31})
        a->allocate(MAX_ATOMS, MAX_TYPES);
    c.l_r.allocate(3, MAX_ATOMS, MAX_TYPES);
    c.a_num.fill(0);
    for (auto* a : {&c.l_actual, &c.centro, &c.l_n_atoms, &c.l_seq}) a->fill(0);
    for (auto* a : {&c.a_b, &c.a_occup, &c.l_alpha, &c.r_b11, &c.r_b22, &c.r_b33, &c.r_b12, &c.r_b23, &c.r_b31})
        a->fill(0.0f);
    for (auto* a : {&c.a_pos, &c.l_r}) a->fill(0.0f);
    c.high_atom_z.fill(0.0f);
    c.low_atom_z.fill(0.0f);
    s.ref_name.assign(MAX_REFINED, std::string(20, ' '));
    s.ref_value.assign(MAX_REFINED, 0.0f);
    s.ref_multiplier.assign(MAX_REFINED, 0.0f);
    s.ref_number.assign(MAX_REFINED, 0);
    s.value_by_number.assign(MAX_REFINED, 0.0f);
    c.max_atoms = MAX_ATOMS;
    c.trim_origin = c.recursive = c.explicit_ = c.finite_width = c.inf_thick = false;
}

// Looks for one heading at a time, in the fixed order. Once LAYER is found only STACKING is looked
// for, so the LAYER lines of further layers aren't taken for headings. When a heading is left out,
// it and those after it keep the start 0.
void Find_Sections(Lfit_State& s)
{
    std::fill(std::begin(s.sections), std::end(s.sections), 0);
    int h = 0;
    for (int i = 1; i <= static_cast<int>(s.lines.size()) && h < 8; ++i) {
        // A heading is a line's first word (INSTRUMENTAL, or a longer form of it).
        const std::string u = hs::U_Case(halvane::reading::First_Word(s.lines[i - 1]));
        if (u.compare(0, std::string_view(HEADINGS[h]).size(), HEADINGS[h]) == 0) {
            s.sections[h] = i;
            if (h == LAYER) s.n_layers_read = 1;
            ++h;
        }
    }
}

bool Read_Stacking_Input(std::string_view file_name, Lfit_State& s)
{
    Reset_Stacking_Model(s);
    Clear_Experimental(s);
    s.reading_line = s.error_line = 0;
    // Codes and numbers of an earlier reading are cleared, because a slot that the new file
    // doesn't mention would otherwise still count as refined.
    s.atom_code.fill(0.0f);
    s.atom_ref.fill(0);
    s.trans_code.fill(0.0f);
    s.trans_ref.fill(0);
    std::fill(std::begin(s.glb_code), std::end(s.glb_code), 0.0f);
    std::fill(std::begin(s.glb_ref), std::end(s.glb_ref), 0);
    const std::string name(tx::Trimmed(file_name));
    s.file_name = name;
    s.unended = false;
    s.read_refusal.clear();
    if (const std::string why = io::File_Reading_Problem(name, "The file " + name + " doesn't exist"); !why.empty())
        return Fail(s, "ERROR :  " + why);
    // The file told from bytes once, its lines read whole.
    halvane::reading::Text_File file;
    if (const std::string refusal = halvane::reading::Read_Text_File(name, file); !refusal.empty())
        return Fail(s, "ERROR :  " + refusal);
    s.lines = std::move(file.lines);
    s.unended = file.unended;
    if (s.lines.empty()) return Fail(s, "ERROR :  " + io::Nothing_Read_Message(name));
    // The mark would stick to the first word of the file, and a heading in the first line would
    // not be recognised.
    if (s.lines.front().rfind("\xEF\xBB\xBF", 0) == 0)
        return Fail(s, "ERROR :  The file " + name +
                           " begins with a UTF-8 byte-order mark (bytes EF BB BF): save it as plain text without one");
    Find_Sections(s);

    // Of several lines under the TITLE heading, the last one that is no comment stays as the
    // title. Without an INSTRUMENTAL heading title_end is -1 and no line is taken.
    const int title_end = s.sections[INSTRUMENTAL] - 1;
    for (int i = s.sections[TITLE] + 1; s.sections[TITLE] > 0 && i <= title_end; ++i) {
        const std::string t = tx::Adjust_Left(s.lines[i - 1]);
        if (!Comment(tx::Trimmed(t))) s.crystal.title = t;
    }

    bool (*const readers[])(Lfit_State&) = {Read_Instrumental_Section, Read_Structural_Section, Read_Layer_Section,
                                            Read_Stacking_Section,     Read_Transitions_Section, Read_Calculation_Section};
    for (auto reader : readers) {
        if (!reader(s)) {
            Console(" => " + s.input_error_message);
            return false;
        }
    }
    // Known only now, as the calculation section sets the run mode. A simulation needs no measured
    // data, so this section isn't read for it.
    if (s.run_mode != 0 && !Read_Experimental_Section(s)) {
        Console(" => " + s.input_error_message);
        return false;
    }
    int npar = 0;
    // Comes last because the visit of the slots goes by the final counts of atoms, layers and
    // layer types, and needs the codes of all the sections.
    if (!Number_Refinement_Codes(npar, s)) {
        Console(" => " + s.input_error_message);
        return false;
    }
    return true;
}

// RADIATION, WAVELENGTH and one of the three peak shape lines are required, in any order;
// ABERRATIONS may be left out.
bool Read_Instrumental_Section(Lfit_State& s)
{
    Layered_Crystal_Type& c = s.crystal;
    s.npar = 0;
    s.lsq_values.clear();
    s.lsq_codes.clear();
    s.lsq_names.clear();
    c.num_refined = 0;
    bool radiation = false, wavelength = false, profile = false;
    Walker w(s, INSTRUMENTAL);
    while (w.Next()) {
        const std::string& k = w.key;
        const std::string& r = w.rest;
        if (k == "RADIATION") {
            if (Has(r, "X-RAY")) c.radiation = 0;
            else if (Has(r, "NEUTRON")) c.radiation = 1;
            else if (Has(r, "ELECTRON")) c.radiation = 2;
            else return Fail(s, "ERROR reading radiation type");
            radiation = true;
        } else if (k == "WAVELENGTH") {
            // One wavelength, or two and their ratio: a second wavelength without its ratio, or a
            // value that is no number, is refused (1.54056 half was read as one wavelength).
            const std::size_t given = halvane::reading::Words(r, {.comment = "!"}).size();
            float a = 0, b = 0, q = 0;
            if (given >= 3) {
                if (!Read(s, r, {a, b, q})) return Fail(s, "ERROR reading wavelength instruction");
                c.lambda = a, c.lambda2 = b, c.ratio = q;
            } else if (given == 2) {
                if (!Read(s, r, {a, b})) return Fail(s, "ERROR reading wavelength instruction");
                s.read_refusal = halvane::reading::Missing_Item_Refusal({s.file_name, s.reading_line, r}, 3, "ratio");
                return Fail(s, "ERROR reading ratio");
            } else {
                if (!Read(s, r, {a})) return Fail(s, "ERROR reading wavelength instruction");
                c.lambda = a;
            }
            wavelength = true;
        } else if (k == "ABERRATIONS") {
            if (!Read(s, r, {c.zero_shift, c.sycos, c.sysin})) return Fail(s, "ERROR reading instrumental aberrations");
            // Slots 2 to 4 are the ones Visit_Slots names zero_shift, sycos and sysin; their codes
            // go to the same indices below.
            s.glb_param[2] = c.zero_shift, s.glb_param[3] = c.sycos, s.glb_param[4] = c.sysin;
            if (std::fabs(c.zero_shift) + std::fabs(c.sycos) + std::fabs(c.sysin) > 0.0001f) s.aberrations_used = true;
            if (!w.Codes({&s.glb_code[2], 3}))
                return Fail(s, "ERROR reading the refinement codes of the instrumental aberrations");
            // A refinement code switches the aberrations on even when all three values are 0, as a
            // refinement can move them away from 0.
            if (std::fabs(s.glb_code[2]) + std::fabs(s.glb_code[3]) + std::fabs(s.glb_code[4]) > 0.1f)
                s.aberrations_used = true;
        } else if (k == "PSEUDO-VOIGT" || k == "GAUSSIAN" || k == "LORENTZIAN") {
            const bool pv = k == "PSEUDO-VOIGT";
            c.broad = pv ? 3 : k == "GAUSSIAN" ? 4 : 5;
            const std::string kind = pv ? "Pseudo-Voigt" : "Gaussian/Lorentzian";
            bool read = false;
            if (pv) read = Read(s, r, {c.pv_u, c.pv_v, c.pv_w, c.pv_x, c.pv_dg, c.pv_dl});
            else if (c.broad == 4) read = Read(s, r, {c.pv_u, c.pv_v, c.pv_w, c.pv_x, c.pv_dg});
            else read = Read(s, r, {c.pv_u, c.pv_v, c.pv_w, c.pv_x, c.pv_dl});
            if (!read) return Fail(s, "ERROR reading " + kind + " instruction");
            // The size that the line doesn't give is set before the copy below, so slots 9 and 10
            // both have a definite value.
            if (c.broad == 4) c.pv_dl = 100000.0f;
            if (c.broad == 5) c.pv_dg = 100000.0f;
            const float v[] = {c.pv_u, c.pv_v, c.pv_w, c.pv_x, c.pv_dg, c.pv_dl};
            std::copy(std::begin(v), std::end(v), &s.glb_param[5]);
            if (Has(r, "TRIM")) c.trim_origin = true;
            // The codes go through a buffer because the fifth one belongs to slot 9 for a Gaussian
            // and to slot 10 for a Lorentzian; read straight into the slots, the latter would land
            // one place too low.
            float codes[6] = {};
            const int n = pv ? 6 : 5;
            if (!w.Codes({codes, static_cast<std::size_t>(n)}))
                return Fail(s, "ERROR reading the refinement codes of the " + kind + " instruction");
            for (int q = 0; q < 4; ++q) s.glb_code[5 + q] = codes[q];
            if (pv) s.glb_code[9] = codes[4], s.glb_code[10] = codes[5];
            else if (c.broad == 4) s.glb_code[9] = codes[4];
            else s.glb_code[10] = codes[4];
            profile = true;
        }
    }
    if (!(radiation && wavelength && profile))
        return Fail(s, "ERROR: Radiation type, wavelength or UVW parameters missing!");
    return true;
}

// CELL, SYMM, NLAYERS and LWIDTH are required and the other keywords optional. An unknown keyword
// is told on the console and passed over.
bool Read_Structural_Section(Lfit_State& s)
{
    Layered_Crystal_Type& c = s.crystal;
    s.n_vsr_cmd = 0;
    s.vsr_cmd.clear();
    c.finite_width = false;
    bool cell = false, symm = false, types = false, width = false;
    Walker w(s, STRUCTURAL);
    static const char* const laue[] = {"-1",  "2/M(1)", "2/M(2)", "MMM",   "-3",    "-3M",
                                       "4/M", "4/MMM",  "6/M",    "6/MMM", "AXIAL", "UNKNOWN"};
    while (w.Next()) {
        const std::string& k = w.key;
        const std::string& r = w.rest;
        if (k == "SPGR") {
            // Taken from the line as written: behind the four characters of the keyword at most 20
            // are kept, and a comment after "!" is cut off.
            std::string sym = Left(w.Original().substr(4));
            sym = sym.substr(0, std::min<std::size_t>(sym.size(), 20));
            if (const auto e = sym.find('!'); e != std::string::npos) sym = Left(sym.substr(0, e));
            tx::Assign(s.aver_spg_symbol, sym);
            // Set_SpaceGroup reports through a global flag, which is cleared first so that an
            // earlier error isn't blamed on this symbol.
            halvane::symmetry::Clear_Symmetry_Error();
            halvane::symmetry::Set_SpaceGroup(sym, s.aver_spg);
            if (halvane::symmetry::Symmetry_Error) return Fail(s, "Error in space group symbol: " + sym);
            s.spgr_given = true;
        } else if (k == "AVERCELL") {
            float* p = s.aver_cell_par;
            if (!Read(s, r, {p[0], p[1], p[2], p[3], p[4], p[5]})) return Fail(s, "ERROR reading average cell parameters");
            halvane::cells::Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, s.aver_cell);
            s.aver_cell_given = true;
        } else if (k == "VSR_CMD") {
            if (s.n_vsr_cmd >= MAX_VSR_CMD) return Fail(s, "ERROR: more than 40 VSR_CMD lines");
            ++s.n_vsr_cmd;
            // SEQ on one of these lines makes the run write a .vsr file at its end.
            if (Has(r, "SEQ")) s.vsr_seq = true;
            const std::string o = w.Original();
            std::string t = o.size() > 7 ? Left(o.substr(7)) : std::string();
            // Short commands are filled with blanks to 180 characters; longer ones are kept whole.
            if (t.size() < 180) t.resize(180, ' ');
            s.vsr_cmd.push_back(t);
        } else if (k == "CALCAVERCELL") {
            Console(" => An average cell will be calculated at the end of the refinement.");
            if (!Read(s, r, {s.n_aver_seq}))
                return Fail(s, "ERROR reading the number of transition vectors for calculating the average cell");
            // One less than the table holds, because the entry behind the last layer is needed to
            // close the sequence below.
            if (s.n_aver_seq > MAX_AVER_SEQ - 1)
                return Fail(s, "ERROR: more than 31 layers in the sequence for calculating the average cell");
            std::string t = w.Take();
            while (!t.empty() && t[0] == '!') t = w.Take();
            std::vector<io::In_Item> items;
            for (int q = 1; q <= s.n_aver_seq; ++q) items.emplace_back(s.aver_seq[q]);
            if (!items.empty() && io::Read_List_Internal(t, std::span<const io::In_Item>(items)) != 0)
                return Fail(s, "ERROR reading the transition vectors for calculating the average cell");
            // Repeats the first layer behind the last, so that n layers give n transitions: 1 2 3
            // is kept as 1 2 3 1, with the steps 1-2, 2-3 and 3-1.
            s.aver_seq[std::max(s.n_aver_seq, 0) + 1] = s.aver_seq[1];
            s.calc_aver_cell = true;
        } else if (k == "CELL") {
            if (!Read(s, r, {c.cell_a, c.cell_b, c.cell_c, c.cell_gamma})) return Fail(s, "ERROR reading cell parameters");
            s.glb_param[11] = c.cell_a, s.glb_param[12] = c.cell_b, s.glb_param[13] = c.cell_c;
            s.glb_param[14] = c.cell_gamma;
            // The crystal keeps the angle in radians, while slot 14 holds it in degrees as read,
            // so the slot has to be filled first. An angle of 120 becomes 2.0944.
            c.cell_gamma = static_cast<float>(c.cell_gamma * DEG);
            if (!w.Codes({&s.glb_code[11], 4})) return Fail(s, "ERROR reading the refinement codes of the cell parameters");
            cell = true;
        } else if (k == "SYMM") {
            if (r.empty()) return Fail(s, "ERROR reading the SYMM instruction");
            // A line with the symbol alone has no blank to find; the minimum then gives the
            // length, and the rest in which the tolerance is looked for is empty.
            const std::size_t p = std::min(r.find(' '), r.size());
            const std::string sym = r.substr(0, p);
            tx::Assign(c.symm_name, sym);
            // The tolerance may be left out (1 percent); a word is none.
            float tol = 1.0f;
            if (!halvane::reading::Words(r.substr(p), {.comment = "!"}).empty() && !Read(s, r.substr(p), {tol}))
                return Fail(s, "ERROR reading the SYMM instruction");
            // The input gives percent and the model keeps a fraction: 1 becomes 0.01.
            c.symm_tol = tol * 0.01f;
            int code = 0;
            // The code is the place in the table counted from 1, so MMM gives 4 and AXIAL 11.
            // UNKNOWN gives -1, and 0 is left for a symbol that isn't in the table.
            for (int q = 0; q < 12; ++q)
                if (sym == laue[q]) code = q == 11 ? -1 : q + 1;
            // A symbol no Laue class has (a word, a number) was taken for none in silence.
            if (code == 0) {
                std::string_view written;
                halvane::reading::Is_Keyword(s.lines[static_cast<std::size_t>(s.reading_line - 1)], "SYMM", &written);
                return Fail(s, "ERROR reading the SYMM instruction: " +
                                   halvane::reading::Refusal(s.file_name, s.reading_line, 1, "Laue class",
                                                             halvane::reading::First_Word(written),
                                                             "is none of -1, 2/M(1), 2/M(2), MMM, -3, -3M, 4/M, 4/MMM, 6/M, "
                                                             "6/MMM, AXIAL, UNKNOWN"));
            }
            c.symm_code = code;
            symm = true;
        } else if (k == "NLAYERS") {
            if (!Read(s, r, {c.n_typ})) return Fail(s, "ERROR reading number of layer types");
            if (c.n_typ == 0) return Fail(s, "ERROR reading number of layer types. It can not be zero.");
            // The layer tables have room for 20 types, and the readers index them by type.
            if (c.n_typ > MAX_TYPES) return Fail(s, "ERROR reading number of layer types. It can not exceed 20.");
            types = true;
        } else if (k == "LWIDTH") {
            // INFINITE leaves finite_width false, but still counts as a width that was given.
            if (!Has(r, "INFINITE")) {
                if (r.empty()) return Fail(s, "ERROR: No parameter in the Layer width instruction: this must be given!");
                const bool read = Read(s, r, {c.width_a, c.width_b});
                s.glb_param[15] = c.width_a, s.glb_param[16] = c.width_b;
                c.finite_width = true;
                if (c.width_a == 0.0f || c.width_b == 0.0f)
                    return Fail(s, "ERROR reading layer width parameters: width along a or b cannot be zero");
                if (!read) return Fail(s, "ERROR reading layer width parameters");
                if (!w.Codes({&s.glb_code[15], 2}))
                    return Fail(s, "ERROR reading the refinement codes of layer width parameters");
            }
            width = true;
        } else {
            Console(" => WARNING! Unknown keyword: " + k);
        }
    }
    if (!(cell && symm && types && width))
        return Fail(s, "ERROR: cell parameters, Laue symmetry, number of layer types, or layers width missing!");
    return true;
}

// Two numberings run side by side: i counts the LAYER lines and L the layers with atoms of their
// own. l_actual leads from the first to the second, and atoms, symmetry and heights are stored
// under L. With the lines LAYER 1, LAYER 2 and LAYER 3 = 1 it holds 1, 2, 1, and n_actual is 2.
bool Read_Layer_Section(Lfit_State& s)
{
    Layered_Crystal_Type& c = s.crystal;
    const int nt = std::max(c.n_typ, 0);
    c.l_independent.allocate(std::max(nt, 1));
    c.l_independent.fill(false);
    c.l_equal_to.allocate(std::max(nt, 1));
    c.l_equal_to.fill(0);
    int count[MAX_TYPES + 1] = {};
    int i = 0, L = 0;
    bool symm = false, atoms = false;
    std::vector<std::string> words;
    // The heading is the first layer's own LAYER line (as the refined input is written), so the
    // walk takes it too; a heading such as "LAYERS" is no keyword and passes.
    Walker w(s, LAYER);
    if (s.sections[LAYER] > 0) --w.i;
    while (w.Next()) {
        const std::string& k = w.key;
        const std::string& r = w.rest;
        if (k == "LAYER") {
            s.n_layers_read = ++i;
            // The layers are numbered in order: a number that is not the next one (a word, a
            // layer left out) would put the atoms after it in another layer.
            int number = i;
            if (!halvane::reading::Words(r, {.comment = "!"}).empty() && !Read(s, r, {number}))
                return Fail(s, "ERROR reading the layer number");
            if (number != i)
                return Fail(s, "ERROR: the LAYER line " + std::to_string(s.reading_line) + " gives layer " + std::to_string(number) +
                                   " where layer " + std::to_string(i) + " follows");
            // A layer past NLAYERS is counted (the count is refused at the end) but not stored.
            if (i > nt) continue;
            if (!Has(r, "=")) {
                c.l_actual(i) = ++L;
                c.l_independent(i) = true;
            } else {
                int n = 0, m = 0;
                std::string eq;
                const bool read = Read(s, r, {n, eq, m});
                c.l_independent(i) = false;
                c.l_equal_to(i) = m;
                if (!read) return Fail(s, "ERROR reading layer equivalencies");
                // Only an earlier layer may be named, because its l_actual entry is already set. A
                // chain resolves itself that way: with 2 = 1 and 3 = 2, layer 3 also gets the
                // actual layer of layer 1.
                if (m >= n || m < 1 || m > nt) {
                    io::Write_List(io::Console_Out, {"Layer", n, " cannot be equal to layer", m, "."});
                    return false;
                }
                c.l_actual(i) = c.l_actual(m);
            }
            c.n_actual = L;
        } else if (k == "LSYM") {
            if (L < 1) return Fail(s, "ERROR: layer symmetry before the first LAYER line");
            if (r.rfind("CENTROSYMMETRIC", 0) == 0) c.centro(L) = 1;
            else if (r.rfind("NONE", 0) == 0) c.centro(L) = 0;
            else return Fail(s, "ERROR: error reading layer symmetry");
            symm = true;
        } else if (k == "ATOM") {
            if (L < 1) return Fail(s, "ERROR: atom before the first LAYER line");
            // Tested before the count goes up, so that a stays within the 200 atoms the tables
            // hold.
            if (count[L] >= MAX_ATOMS) return Fail(s, "ERROR: more than 200 atoms in one layer type");
            const int a = ++count[L];
            // The words as written: a refusal quotes them so.
            const int nw = Words(Left(w.Original().substr(4)), words);
            if (nw < 7) {
                // With nw words present the first missing one has index nw: after five words the
                // refusal names Biso as item 6.
                static constexpr const char* Items[7] = {"label", "atom number", "x", "y", "z", "Biso", "occupancy"};
                const std::string values = Left(w.Original().substr(4));
                s.read_refusal = halvane::reading::Missing_Item_Refusal({s.file_name, s.reading_line, values}, nw + 1, Items[nw]);
                return Fail(s, io::Format("(3a,i0)", {"ERROR reading atomic parameters. Parameter missing in atom ",
                                                      tx::Trimmed(words[0]), " from layer ", L}));
            }
            // No fractional coordinate, displacement or occupancy of a layer reaches 10^4: a larger
            // value is a damaged one.
            constexpr float Bound = 1.0e4f;
            for (int q = 1; q <= 3; ++q) {
                float v = c.a_pos(q, a, L);
                // Words 2 to 4 hold the coordinates, which may be fractions such as 1/3. The value
                // goes both to the crystal and to the parameter slots 1 to 3 of the atom.
                if (!Fraction(s, words[1 + q], 2 + q, "coordinate", v)) return Fail(s, "ERROR reading atomic parameters");
                c.a_pos(q, a, L) = v;
                s.atom_param(q, a, L) = v;
                // Written as a negation so that a NaN is refused as well.
                if (!(std::fabs(v) < Bound))
                    return Fail(s, "ERROR reading atomic parameters: the coordinate " + std::string(tx::Trimmed(words[1 + q])) +
                                       " is out of range");
            }
            // The label keeps the case it is written in.
            tx::Assign(c.a_name(a, L), std::string_view(words[0]).substr(0, 4));
            if (!Read(s, words[1], {c.a_num(a, L)}))
                return Fail(s, "ERROR reading atomic parameters: the atom number " + std::string(tx::Trimmed(words[1])) +
                                   " is not a whole number");
            // Biso must be a plain number, not a fraction. The outcome is only remembered here and
            // tested after the occupancy, so a bad occupancy is the one reported if both are
            // wrong.
            const bool biso = Read(s, words[5], {c.a_b(a, L)}) && std::fabs(c.a_b(a, L)) < Bound;
            s.atom_param(4, a, L) = c.a_b(a, L);
            float occ = c.a_occup(a, L);
            if (!Fraction(s, words[6], 7, "occupancy", occ)) return Fail(s, "ERROR reading atomic parameters");
            c.a_occup(a, L) = occ;
            s.atom_param(5, a, L) = occ;
            if (occ < 0.0f || occ > 1.0f)
                return Fail(s, "ERROR reading atomic parameters. Occupation must be between 0 and 1");
            if (!biso) return Fail(s, "ERROR reading atomic parameters");
            float codes[5] = {};
            if (!w.Codes(codes)) return Fail(s, "ERROR reading atomic parameters refinement codes");
            // The codes come in the order x, y, z, Biso, occupancy, the order in which Visit_Slots
            // names the five slots.
            for (int q = 1; q <= 5; ++q) s.atom_code(q, a, L) = codes[q - 1];
            const float z = c.a_pos(3, a, L);
            // Both limits start from 0, so the range always contains z = 0: atoms at 0.1 and 0.3
            // give 0 to 0.3.
            c.high_atom_z(L) = std::max(c.high_atom_z(L), z);
            c.low_atom_z(L) = std::min(c.low_atom_z(L), z);
            c.n_actual = L;
            atoms = true;
            c.l_n_atoms(L) = a;
        }
    }
    // The number of LAYER lines has to equal NLAYERS. Lines past NLAYERS were counted but not
    // stored above, so they are caught here.
    if (std::abs(c.n_typ - s.n_layers_read) >= 1) return Fail(s, "ERROR with the number of layer types.");
    c.max_atoms = 0;
    for (int t = 1; t <= MAX_TYPES; ++t) c.max_atoms = std::max(c.max_atoms, c.l_n_atoms(t));
    for (int t = 1; t <= c.n_actual; ++t)
        if (c.centro(t) == 1) {
            // Inversion puts a partner at -z for an atom at z, so the range is made symmetric
            // about 0 with the larger of the two extents: 0 to 0.3 becomes -0.3 to 0.3, and -0.4
            // to 0.3 becomes -0.4 to 0.4.
            if (-c.low_atom_z(t) < c.high_atom_z(t)) c.low_atom_z(t) = -c.high_atom_z(t);
            else c.high_atom_z(t) = -c.low_atom_z(t);
        }
    if (!(symm && atoms)) return Fail(s, "ERROR: layer symmetry or layer atomic parameters missing!");
    return true;
}

// EXPLICIT gives a finite sequence, listed layer by layer or made at random, in the semirandom
// case with an alternating stretch. RECURSIVE gives a number of layers or an infinite crystal. The
// local flags are set only once a form has been read completely, and one of them must be set at
// the end.
bool Read_Stacking_Section(Lfit_State& s)
{
    Layered_Crystal_Type& c = s.crystal;
    c.random = c.semirandom = c.specific = false;
    bool recursive = false, explicit_ = false;
    Walker w(s, STACKING);
    while (w.Next()) {
        if (w.key == "EXPLICIT") {
            c.explicit_ = true;
            c.n_layers = 0;
            const std::string kind = w.Take_Skipping_One();
            if (Has(kind, "SPECIFIC")) {
                c.specific = true;
                c.inf_thick = false;
                int n = 0;
                // The sequence may run over several lines and takes all that is left of the
                // section, so no other keyword can follow it; hence the break after it.
                while (w.i < w.last) {
                    const std::string t = w.Take();
                    // Every word of the line is a layer number: a word that is none is refused.
                    for (const halvane::reading::Word& word : halvane::reading::Words(t, {.comment = "!"})) {
                        int v = 0;
                        if (!Read(s, word.text, {v})) return Fail(s, "ERROR reading explicit layer sequence");
                        if (n >= MAX_SEQUENCE) return Fail(s, "ERROR: the explicit layer sequence holds more than 5000 layers");
                        c.l_seq(++n) = v;
                    }
                    c.n_layers = static_cast<float>(n);
                }
                explicit_ = true;
                break;
            }
            const bool semi = Has(kind, "SEMIRANDOM");
            if (!semi && !Has(kind, "RANDOM")) return Fail(s, "ERROR reading explicit layer sequence");
            (semi ? c.semirandom : c.random) = true;
            std::string word;
            float n = 0;
            if (!Read(s, kind, {word, n})) return Fail(s, "ERROR :  Number of layers is missing");
            c.n_layers = n;
            if (n == 0.0f) return Fail(s, "ERROR :  Number of layers is missing");
            // Negated so that a NaN is refused too. The limit is the size of the sequence table.
            if (!(std::fabs(n) <= MAX_SEQUENCE)) return Fail(s, "ERROR: the explicit layer sequence holds more than 5000 layers");
            c.inf_thick = false;
            s.generate_sequence = true;
            s.glb_param[17] = n;
            // The number of layers of a random sequence is kept in its slot but given no code, so
            // it isn't refined.
            s.glb_code[17] = 0.0f;
            if (!semi) {
                explicit_ = true;
                continue;
            }
            c.n_seq = 0;
            // w.i counts lines from 1, so lines[w.i] is the one after the line just taken. The SEQ
            // line has to stand exactly there: at the end of the file or before a comment the loop
            // goes on with explicit_ unset, and the section is refused at its end unless a
            // RECURSIVE part is found.
            if (w.i + 1 > static_cast<int>(s.lines.size())) continue;
            const std::string next = hs::U_Case(Left(s.lines[w.i]));
            if (Comment(next)) continue;
            if (next.rfind("SEQ", 0) != 0) {
                Console(" => ERROR : Layer explicit sequences missing");
                return false;
            }
            ++w.i;
            std::string seq;
            if (!Read(s, next, {seq, c.seq_from, c.seq_to, c.seq_first, c.seq_second}))
                return Fail(s, "ERROR: the SEQ line needs 1 <= from <= to <= 5000");
            // The positions index the sequence table directly in the loop below, so they have to
            // be in order and within it.
            if (!(1 <= c.seq_from && c.seq_from <= c.seq_to && c.seq_to <= MAX_SEQUENCE))
                return Fail(s, "ERROR: the SEQ line needs 1 <= from <= to <= 5000");
            ++c.n_seq;
            // The two layers take turns from the first position on: from 3 to 6 with the layers 1
            // and 2, positions 3, 4, 5, 6 get 1, 2, 1, 2.
            for (int q = c.seq_from; q <= c.seq_to; ++q)
                c.l_seq(q) = (q - c.seq_from) % 2 == 0 ? c.seq_first : c.seq_second;
            explicit_ = true;
        } else if (w.key == "RECURSIVE") {
            c.recursive = true;
            const std::string t = w.Take_Skipping_One();
            if (t.rfind("INFINITE", 0) == 0) {
                c.inf_thick = true;
            } else {
                if (!Read(s, t, {c.n_layers})) return Fail(s, "ERROR reading the number of layers in the crystal");
                s.glb_param[17] = c.n_layers;
                // From 1023 layers on the crystal is treated as infinite, so 500 stays finite and
                // 2000 doesn't. The slot keeps the number as read.
                c.inf_thick = c.n_layers >= 1023.0f;
                if (!w.Codes({&s.glb_code[17], 1}))
                    return Fail(s, "ERROR reading the refinement codes of the number of layers in the crystal");
            }
            recursive = true;
        }
    }
    if (!recursive && !explicit_) return Fail(s, "ERROR: layer stacking parameters missing!");
    return true;
}

// i is the layer a transition starts from and j the one it leads to; the tables are indexed (j,
// i). LT lines give the pairs one after the other, an FW line belongs to the LT line before it,
// and a TABLE gives one quantity for all pairs at once.
bool Read_Transitions_Section(Lfit_State& s)
{
    Layered_Crystal_Type& c = s.crystal;
    const int N = s.n_layers_read;
    int i = 1, j = 0;
    std::vector<std::string> words;
    Walker w(s, TRANSITIONS);
    static const char* const kinds[] = {"A", "B", "C", "ALPHA", "FW11", "FW22", "FW33", "FW12", "FW13", "FW23"};
    // Leads from the order of the table kinds to that of the parameter slots, where the
    // probability comes first: ALPHA, the fourth kind, has slot 1, and A, B and C have slots 2 to
    // 4.
    static const int slot[] = {2, 3, 4, 1, 5, 6, 7, 8, 9, 10};
    // Gives a reference into the crystal, so that one loop can read and store whichever quantity
    // the TABLE line names.
    auto quantity = [&c](int kind, int jj, int ii) -> float& {
        switch (kind) {
        case 1: case 2: case 3: return c.l_r(kind, jj, ii);
        case 4: return c.l_alpha(jj, ii);
        case 5: return c.r_b11(jj, ii);
        case 6: return c.r_b22(jj, ii);
        case 7: return c.r_b33(jj, ii);
        case 8: return c.r_b12(jj, ii);
        case 9: return c.r_b31(jj, ii);
        default: return c.r_b23(jj, ii);
        }
    };
    while (w.Next()) {
        if (w.key == "LT") {
            // The target layer runs fastest. For two layers the LT lines stand for 1-1, 1-2, 2-1
            // and 2-2, and a fifth line would make i = 3 and is refused.
            if (j == N) ++i, j = 1;
            else ++j;
            if (i > N || i > MAX_TYPES || j > MAX_TYPES)
                return Fail(s, "ERROR: more LT lines than ordered pairs of layers");
            Words(Left(w.Original().substr(2)), words);
            // The probability is word 0 and the vector follows in words 1 to 3, so vector
            // component q is item q + 1 of the line and also slot q + 1.
            for (int q = 1; q <= 3; ++q) {
                float v = c.l_r(q, j, i);
                if (!Fraction(s, words[q], q + 1, "transition vector", v)) return Fail(s, "ERROR reading transition vectors coordinates");
                c.l_r(q, j, i) = v;
                s.trans_param(q + 1, j, i) = v;
            }
            float a = c.l_alpha(j, i);
            if (!Fraction(s, words[0], 1, "probability", a)) return Fail(s, "ERROR reading layer probabilities");
            c.l_alpha(j, i) = a;
            s.trans_param(1, j, i) = a;
            float codes[4] = {};
            if (!w.Codes(codes)) return Fail(s, "ERROR reading the refinement codes of the transition");
            for (int q = 1; q <= 4; ++q) s.trans_code(q, j, i) = codes[q - 1];
        } else if (w.key == "FW") {
            // j is 0 until the first LT line, and also right after a TABLE, so there is no pair
            // yet that the values could belong to.
            if (j < 1) return Fail(s, "ERROR: FW line before the first LT line");
            if (!Read(s, w.rest, {c.r_b11(j, i), c.r_b22(j, i), c.r_b33(j, i), c.r_b12(j, i), c.r_b31(j, i), c.r_b23(j, i)}))
                return Fail(s, "ERROR reading fats waller parameters");
            // The 31 term stands before the 23 term here, in the reading above and in the slot
            // names; the codes below follow the same order.
            const float v[] = {c.r_b11(j, i), c.r_b22(j, i), c.r_b33(j, i), c.r_b12(j, i), c.r_b31(j, i), c.r_b23(j, i)};
            for (int q = 0; q < 6; ++q) s.trans_param(5 + q, j, i) = v[q];
            float codes[6] = {};
            if (!w.Codes(codes)) return Fail(s, "ERROR reading fats waller parameters");
            for (int q = 0; q < 6; ++q) s.trans_code(5 + q, j, i) = codes[q];
        } else if (w.key == "TABLE") {
            int kind = 0;
            for (int q = 0; q < 10; ++q)
                if (w.rest == kinds[q]) kind = q + 1;
            if (kind == 0) return Fail(s, "ERROR: unknown kind of TABLE: " + w.rest);
            s.table_given[kind] = true;
            // A row is the starting layer and a column the one that follows. Comment lines between
            // the rows are skipped. If the file ends too early, the row stays empty and fails the
            // count of columns.
            for (int row = 1; row <= N; ++row) {
                std::string t;
                do {
                    if (w.i >= static_cast<int>(s.lines.size())) {
                        t.clear();
                        break;
                    }
                    t = w.Take();
                } while (Comment(t));
                if (Words(t, words) != N)
                    return Fail(s, "ERROR reading table of probabilities. Number of columns is not equal to n_layers.");
                for (int col = 1; col <= N; ++col) {
                    float v = quantity(kind, col, row);
                    if (!Fraction(s, words[col - 1], col, kinds[kind - 1], v)) return Fail(s, "ERROR reading table of probabilities");
                    quantity(kind, col, row) = v;
                    s.trans_param(slot[kind - 1], col, row) = v;
                }
            }
            // Sets the count of pairs back, so that LT lines after a table begin again with the
            // pair 1-1.
            i = 1, j = 0;
        }
    }
    bool ok = true;
    for (int from = 1; from <= c.n_typ; ++from) {
        float sum = 0;
        for (int to = 1; to <= c.n_typ; ++to) sum += c.l_alpha(to, from);
        // The probabilities of leaving a layer have to sum to 1 within 0.0001. Three entries of
        // 0.333 give 0.999 and are refused, while three of 1/3 pass. All layers are checked before
        // the result is returned, so each bad sum is shown.
        if (std::fabs(sum - 1.0f) > 0.0001f) {
            io::Write_Formatted(io::Console_Out, "(a,i3,a)", {" => Stacking probabilities from LAYER ", from, " do not sum  1."});
            io::Write_Formatted(io::Console_Out, "(a,f10.5)", {" => The sum is ", sum});
            ok = false;
        }
    }
    return ok;
}

// Sets run_mode (0 simulation, 3 local optimizer, 4 LMA) and calc_kind (1 streak, 3 powder, 4
// SADP), by which Layerfit_Main chooses its way. The local flags only record which lines were
// read, for the check at the end.
bool Read_Calculation_Section(Lfit_State& s)
{
    Layered_Crystal_Type& c = s.crystal;
    bool simulation = false, streak = false, powder = false, sadp = false, optimizer = false;
    bool corrmax = false, maxfun = false, tol = false, lma_set = false;
    bool mxfun = false, eps = false, iout = false, acc = false;
    Walker w(s, CALCULATION);
    while (w.Next()) {
        const std::string& k = w.key;
        const std::string& r = w.rest;
        if (k == "REPLACE_FILES") {
            s.replace_files = true;
        } else if (k == "SIMULATION") {
            s.run_mode = 0;
            simulation = true;
        } else if (k == "STREAK") {
            s.calc_kind = 1;
            s.n_streaks = 1;
            s.h_streak.assign(1, 0), s.k_streak.assign(1, 0);
            s.l0_streak.assign(1, 0), s.l1_streak.assign(1, 0), s.dl_streak.assign(1, 0);
            // One streak needs two entries: its first point, 1, and its last point, set below once
            // the number of points is known.
            s.streak_start.assign(2, 0);
            s.streak_start[0] = 1;
            if (!Read(s, r, {s.adapt_quad, s.h_streak[0], s.k_streak[0], s.l0_streak[0], s.l1_streak[0], s.dl_streak[0]}))
                return Fail(s, "ERROR reading STREAK information");
            // Both ends count as points: from 0 to 2 in steps of 0.01 there are 200 + 1 = 201.
            const double n = std::round(static_cast<double>(s.l1_streak[0] - s.l0_streak[0]) / s.dl_streak[0] + 1.0);
            // A step of 0 or of the wrong sign gives no count of points.
            if (!(n >= 1.0 && n <= 200001.0)) return Fail(s, "ERROR reading STREAK information");
            s.n_points = static_cast<int>(n);
            s.streak_start[1] = s.n_points;
            streak = true;
        } else if (k == "UNBROADEN") {
            s.unbroaden = true;
        } else if (k == "LOGARITHM") {
            s.log_scale = true;
        } else if (k == "POWDER") {
            std::string t = r;
            if (const auto p = t.find("BCKG_LEVEL"); p != std::string::npos)
                if (!Read(s, t.substr(p + 10), {c.bckg_level})) return Fail(s, "ERROR reading the background level");
            // Without SCALEF the intensities stay unscaled. Where it is given, it is cut off after
            // its number has been read, so that the 2theta values are looked for only in the text
            // before it.
            c.scale_factor = 1.0f;
            if (const auto p = t.find("SCALEF"); p != std::string::npos) {
                if (!Read(s, t.substr(p + 6), {c.scale_factor})) return Fail(s, "ERROR reading the scale factor");
                t = t.substr(0, p);
            }
            s.calc_kind = 3;
            double lo = 0, hi = 0, d = 0;
            if (!Read(s, t, {lo, hi, d})) return Fail(s, "ERROR reading 2theta ranges");
            auto refuse = [](const char* m) {
                Console(m);
                return false;
            };
            if (lo < 0) return refuse(" => ERROR: 2theta min is negative.");
            if (lo >= 180) return refuse(" => ERROR: 2theta min exceeds 180 degrees.");
            if (hi <= 0) return refuse(" => ERROR: Negative (or zero) value for 2theta max.");
            if (hi > 180) return refuse(" => ERROR: 2theta max exceeds 180 degrees.");
            // An upper limit of exactly 180 is accepted but lowered to 179.9999 before the step is
            // checked against the range.
            if (hi == 180) hi = 180 - 0.0001;
            if (d <= 0) return refuse(" => ERROR: Negative (or zero) value for 2theta increment.");
            if (hi <= lo) return refuse(" => ERROR: 2theta min is larger than 2theta max.");
            if (hi - lo < d) return refuse(" => ERROR: 2theta increment is larger than 2theta max - 2theta min.");
            // The pattern file and the refined input give the step in four decimals.
            if (d < Finest_Powder_Step)
                return refuse(" => ERROR: 2theta increment below 0.0001 degrees, the finest step the output files state.");
            s.step_note.clear();
            if (std::round((hi - lo) / d + 1.0) > st::MAX_SPEC) {
                // The coarsening the calculation would make, on a step the files can state.
                double coarse = std::ceil((hi - lo) / (st::MAX_SPEC - 1) / Finest_Powder_Step) * Finest_Powder_Step;
                // The step above was rounded up to a multiple of the finest one: if the range over
                // MAX_SPEC - 1 is 0.00123, its 12.3 finest steps become 13 and the step is 0.0013.
                // Floating-point rounding can still leave a point too many, and one more finest
                // step takes care of that.
                if (std::round((hi - lo) / coarse + 1.0) > st::MAX_SPEC) coarse += Finest_Powder_Step;
                s.step_note = io::Format("(a,f10.4,a,i0,a,f10.4,a)", {" => The 2theta step", d, " gives more than ",
                                                                       st::MAX_SPEC, " points: the step", coarse, " is used"});
                Console(s.step_note);
                d = coarse;
            }
            s.th2_min_deg = static_cast<float>(lo), s.th2_max_deg = static_cast<float>(hi);
            s.step_deg = static_cast<float>(d);
            // From 10 to 90 degrees in steps of 0.02 this gives 4000 + 1 = 4001 points.
            s.n_points = static_cast<int>(std::min(std::round((hi - lo) / d + 1.0), 2.0e9));
            io::Write_Formatted(io::Console_Out, "(a,3f7.2)", {" => 2Theta max, 2Theta min, stepsize:", hi, lo, d});
            // These are in radians for the calculation, while the values in degrees above serve
            // the output. d_theta is a step in theta and so half of the 2theta step: 0.02 degrees
            // in 2theta are 0.01 in theta.
            s.th2_max = hi * DEG, s.th2_min = lo * DEG, s.d_theta = 0.5 * d * DEG;
            powder = true;
        } else if (k == "SADP") {
            s.calc_kind = 4;
            if (!Read(s, r, {s.i_plane, s.l_upper, s.loglin, s.brightness})) return Fail(s, "ERROR reading SADP parameters");
            // The comma prints the message and then gives false as the result.
            if (s.i_plane < 1 || s.i_plane > 4) return Console(" => ERROR: Illegal reciprocal plane choice"), false;
            if (s.loglin < 0 || s.loglin > 1) return Console(" => ERROR: Illegal intensity scaling type."), false;
            if (s.brightness <= 0)
                return Console(" => ERROR: Illegal value for brightness. Must be positive"), false;
            sadp = true;
        } else if (k == "LMA") {
            s.run_mode = 4;
            s.lsq_constr = false;
            // These defaults are set whenever an LMA line is met, so the lines that change them
            // have to come after it.
            s.lsq_corrmax = 50, s.lsq_maxfun = 0, s.lsq_tol = 1.0e-5f;
        } else if (k == "CORRMAX") {
            if (!Read(s, r, {s.lsq_corrmax})) return Fail(s, "ERROR reading corrmax");
            corrmax = true;
        } else if (k == "MAXFUN") {
            if (!Read(s, r, {s.lsq_maxfun})) return Fail(s, "ERROR reading maxfun");
            maxfun = true;
        } else if (k == "TOL") {
            if (!Read(s, r, {s.lsq_tol})) return Fail(s, "ERROR reading tolerance");
            tol = true;
        } else if (k == "NPRINT") {
            if (!Read(s, r, {s.lsq_nprint})) return Fail(s, "ERROR reading nprint");
            // Worked out only at this line, so NPRINT has to follow CORRMAX, MAXFUN and TOL; in
            // front of one of them it would leave lma_set false.
            lma_set = corrmax && maxfun && tol;
        } else if (k == "LOCAL_OPTIMIZER") {
            s.run_mode = 3;
            std::string m;
            if (!Read(s, r, {m})) return Fail(s, "ERROR reading optimization method");
            tx::Assign(s.opt_method, m);
            optimizer = true;
        } else if (k == "MXFUN") {
            if (!Read(s, r, {s.opt_mxfun}))
                return Fail(s, "ERROR reading max no of function evaluations. Recommended 20 * no of parameters to refine");
            mxfun = true;
        } else if (k == "EPS") {
            if (!Read(s, r, {s.opt_eps})) return Fail(s, "ERROR reading stopping criterion");
            eps = true;
        } else if (k == "IOUT") {
            if (!Read(s, r, {s.opt_iout})) return Fail(s, "ERROR reading creation of output file instruction");
            iout = true;
        } else if (k == "ACC") {
            if (!Read(s, r, {s.opt_acc})) return Fail(s, "ERROR reading stopping accuracy");
            acc = true;
        }
    }
    // Accepts a simulation with a powder or SADP line, a local optimizer with its four settings, a
    // complete set of LMA lines, or a STREAK line by itself.
    if (!((simulation && (powder || sadp)) || (optimizer && acc && mxfun && eps && iout) || lma_set || streak))
        return Fail(s, "ERROR:  calculation parameters missing!");
    return true;
}

}  // namespace bremtok::layerfit
