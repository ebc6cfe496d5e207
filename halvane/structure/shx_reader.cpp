// SHX instruction files: item readers and the structure reader.
#include "halvane/structure/shx_reader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/keywords.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/structure/atom_symbols.h"
#include "halvane/structure/origin_shift.h"
#include "halvane/symmetry/listed_operators.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::structure_files {

namespace {

constexpr std::size_t Max_Operators = 192;
constexpr std::size_t Max_Sfac = 15;
constexpr std::size_t Max_Fvar = 10;

// Plain numbers after a keyword into v (zeroed); the count read.
int Key_Numbers(std::span<const std::string> lines, int& first, int last, std::string_view key, std::span<float> v)
{
    std::vector<int> iv(v.size());
    int n = 0;
    strings::Find_Key_Values(lines, first, last, key, v, iv, n);
    return n;
}

// One number read from a word, and whether the word is exactly one number.
bool Number(std::string_view word, float& value, int& integer)
{
    std::array<float, 2> v{};
    std::array<int, 2> iv{};
    int n = 0;
    strings::GETNUM(word, v, iv, n);
    value = v[0];
    integer = iv[0];
    return n == 1 && !strings::String_Error;
}

// Exactly `count` numbers on a whole line, into v.
bool Line_Numbers(std::string_view line, int count, std::span<float> v)
{
    std::array<float, 16> w{};
    std::array<int, 16> iw{};
    int n = 0;
    strings::GETNUM(line, w, iw, n);
    if (n != count || strings::String_Error) return false;
    std::copy_n(w.begin(), count, v.begin());
    return true;
}

// An instruction line ending in " =" goes on at the next line: the text with its continuation
// lines appended and their "=" marks dropped, each appended line cut to width. k (1-based) ends
// on the last line taken; a mark with no line after it stays.
std::string Continued_Text(std::string text, std::span<const std::string> lines, long& k, long end, std::size_t width)
{
    for (;;) {
        const std::string_view t = text::Trimmed(text);
        const bool goes_on = t == "=" || (t.size() >= 2 && t.back() == '=' && t[t.size() - 2] == ' ');
        if (!goes_on || k >= end) return text;
        text.resize(t.size() - 1);
        const std::string& raw = lines[static_cast<std::size_t>(k)];
        ++k;
        text += ' ';
        text += raw.substr(0, std::min(width, raw.size()));
    }
}

// The instructions of SHX files, by their first four letters: no atom is named so.
bool Shx_Instruction(std::string_view word)
{
    static constexpr std::string_view names[] = {
        "ABIN", "ACTA", "AFIX", "ANIS", "ANSC", "ANSR", "BASF", "BEDE", "BIND", "BLOC", "BOND", "BUMP", "CELL", "CGLS",
        "CHIV", "CONF", "CONN", "DAMP", "DANG", "DEFS", "DELU", "DFIX", "DISP", "EADP", "END",  "EQIV", "EXTI", "EXYZ",
        "FEND", "FLAT", "FMAP", "FRAG", "FREE", "FVAR", "GRID", "HFIX", "HKLF", "HTAB", "ISOR", "LATT", "LAUE", "LIST",
        "L.S.", "MERG", "MORE", "MOVE", "MPLA", "NCSY", "NEUT", "OMIT", "PART", "PLAN", "PRIG", "REM",  "RESI", "RIGU",
        "RTAB", "SADI", "SAME", "SFAC", "SHEL", "SIMU", "SIZE", "SPEC", "STIR", "SUMP", "SWAT", "SYMM", "TEMP", "TITL",
        "TWIN", "TWST", "UNIT", "WGHT", "WIGL", "WPDB", "XNPD", "ZERR", "LONE", "MOLE", "TIME", "HOPE", "ESEL", "EGEN",
        "FIND", "INIT", "PATT", "PHAN", "PSEE", "TEXP", "TREF", "PATS", "PATV", "PATF", "PSMF", "MIND", "NTRY",
        "SEED", "TRIC", "FRES", "MINL", "RTAN", "PLOP", "SKIP", "WEED", "TANG", "DSUL", "TEST"};
    const std::string_view t = text::Trimmed(word);
    const std::string w = strings::U_Case(t.substr(0, std::min<std::size_t>(4, t.size())));
    return std::find(std::begin(names), std::end(names), w) != std::end(names);
}

// Where an atom stands in the file, for the refusal of its occupancy code.
struct Atom_Source {
    int line = 0;
    std::string occupancy;  // as written, blank when the line gives none
};

std::string Number_Text(float x)
{
    const std::string t = io::Format("(g14.6)", {x});
    return t.substr(std::min(t.find_first_not_of(' '), t.size()));
}

// Q1, Q2 ... of a result file are residual density peaks, not atoms.
bool Residual_Peak(std::string_view word)
{
    const std::string_view w = text::Trimmed(word);
    return w.size() >= 2 && (w[0] == 'Q' || w[0] == 'q') &&
           std::all_of(w.begin() + 1, w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The group of the SYMM texts (at: their line numbers) and the lattice number: the group they
// generate with the inversion and the centring translations, whichever coset representatives
// the file lists, named by the table setting it is, carried there when its origin or axes differ (carry).
// False, with the error set, for a text that is not an operator or a list that is no space group.
bool Shx_Group(std::span<const std::string> texts, const std::vector<int>& at, int latt,
               symmetry::Space_Group_Type& spg, symmetry::Listed_Carry& carry)
{
    std::vector<symmetry::Symmetry_Operator_Type> generators;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        bool valid = false;
        symmetry::Get_Operator_Type_Xyz(texts[k], valid);
        symmetry::Symmetry_Operator_Type op;
        if (valid) symmetry::Read_File_Operator(texts[k], op.Rot, op.Tr);
        if (!valid || symmetry::Symmetry_Error) {
            symmetry::Clear_Symmetry_Error();
            Set_Structure_File_Error(" => Line " + std::to_string(k < at.size() ? at[k] : 0) +
                                     " of the SHX file: SYMM " + std::string(text::Trimmed(texts[k])) +
                                     " is not a symmetry operator");
            return false;
        }
        generators.push_back(op);
    }
    // A line written twice is counted once.
    symmetry::Drop_Repeated_Operators(generators);
    const std::size_t listed = generators.size();
    if (listed > Max_Operators) {
        Set_Structure_File_Error(" => Too many symmetry operators in the SHX file (more than 192)");
        return false;
    }
    for (std::string_view e : Shx_Latt_Generators(latt)) {
        symmetry::Symmetry_Operator_Type op;
        symmetry::Read_Xyz_Operator(e, 1, op.Rot, &op.Tr);
        generators.push_back(op);
    }
    std::vector<symmetry::Symmetry_Operator_Type> group;
    const std::string with_latt = " with LATT " + std::to_string(latt);
    if (!symmetry::Rotations_In_Reach(generators)) {
        Set_Structure_File_Error(" => The SYMM operators of the SHX file are on axes sheared further than this reader takes (a rotation row past 12 in size)");
        return false;
    }
    if (!symmetry::Close_Listed_Operators(generators, Max_Operators, group)) {
        Set_Structure_File_Error(" => The SYMM operators of the SHX file" + with_latt + " do not form a space group");
        return false;
    }
    // Coset representatives times the centrings and the inversion give the group; a list whose
    // products bring new rotations or lattice translations is not one, and says so.
    // With the inversion (LATT above 0) the identity the file never lists brings -1 too.
    const auto rotations_of = [](std::span<const symmetry::Symmetry_Operator_Type> ops, bool with_inverse) {
        std::vector<math3d::Mat3_I> r{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}};
        if (with_inverse) r.push_back({{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}});
        for (const auto& op : ops) {
            r.push_back(op.Rot);
            if (with_inverse) {
                math3d::Mat3_I m = op.Rot;
                for (auto& row : m)
                    for (int& e : row) e = -e;
                r.push_back(m);
            }
        }
        std::sort(r.begin(), r.end());
        r.erase(std::unique(r.begin(), r.end()), r.end());
        return r;
    };
    // Products that make a translation neither a line nor LATT gives would read the file in a
    // smaller cell.
    if (const auto t = symmetry::New_Lattice_Translation(group, generators)) {
        std::string shown(40, ' ');
        strings::Get_Vector_Text_Denom24(*t, shown);
        Set_Structure_File_Error(" => The SYMM operators of the SHX file" + with_latt + " do not form a space group: they give " +
                                 std::string(text::Trimmed(shown)) + ", a translation of no line");
        return false;
    }
    const std::size_t listed_rotations = rotations_of(std::span(generators).first(listed), latt > 0).size();
    const std::size_t lattice_points = 1 + Shx_Latt_Generators(latt).size() - (latt > 0 ? 1 : 0);
    const std::size_t rotations = rotations_of(group, false).size();
    if (rotations * lattice_points != group.size() || rotations != listed_rotations)
        Structure_File_Note = "The SYMM operators with LATT " + std::to_string(latt) + " are not a whole group: read as the " +
                              std::to_string(group.size()) + " operators they generate";
    if (!symmetry::Identify_Listed_Group(group, 0, spg, carry)) {
        symmetry::Clear_Symmetry_Error();
        Set_Structure_File_Error(" => The SYMM operators of the SHX file" + with_latt +
                                 " form a space group on axes further from its table setting's than this reader searches");
        return false;
    }
    return true;
}

// The refusal of a CELL line that is not the wavelength and six finite numbers, with its line and
// the word as written; blank when it reads. A cell of zeros shown for it would hide the word.
std::string Shx_Cell_Refusal(std::span<const std::string> lines, int last)
{
    const long end = std::min<long>(last, static_cast<long>(lines.size()));
    for (long k = 1; k <= end; ++k) {
        std::string rest(lines[static_cast<std::size_t>(k - 1)]);
        std::string word(std::max<std::size_t>(rest.size(), 1), ' ');
        strings::Cut_String(rest, nullptr, &word);
        if (strings::U_Case(text::Trimmed(word)) != "CELL") continue;
        const std::string where = " => Line " + std::to_string(k) + " of the SHX file: CELL ";
        rest.resize(std::min(rest.size(), rest.find('!')));
        std::vector<std::string> words(8, std::string(rest.size() + 1, ' '));
        int n = 0;
        strings::Split_Words(rest, words, n);
        const bool too_many = strings::String_Error;
        strings::Clear_String_Error();
        static constexpr std::array<std::string_view, 7> names = {"wavelength", "a", "b", "c", "alpha", "beta", "gamma"};
        for (int j = 0; j < std::min(n, 7); ++j) {
            const std::string shown(text::Trimmed(words[static_cast<std::size_t>(j)]));
            float value = 0.0f;
            int integer = 0;
            if (strings::Is_Non_Finite_Number(shown) || !Number(shown, value, integer) || !std::isfinite(value) ||
                !Whole_Number_Word(shown))
                return where + "the " + std::string(names[static_cast<std::size_t>(j)]) + " " + shown + " is not a number";
            if (std::fabs(value) >= 1.0e5f)
                return where + "the " + std::string(names[static_cast<std::size_t>(j)]) + " " + shown + " is out of range";
        }
        if (n != 7 || too_many)
            return where + "gives " + (too_many ? std::string("more than 8") : std::to_string(n)) +
                   " numbers: the wavelength and the six cell parameters are wanted";
        return {};
    }
    // Without a CELL line the cell of zeros is refused as no cell.
    return {};
}

}  // namespace

void Get_Shx_Title(std::span<const std::string> lines, int& first, int last, std::string& title)
{
    strings::Find_Key_Text_Values(lines, first, last, "TITL", title);
}

void Get_Shx_Cell(std::span<const std::string> lines, int& first, int last, std::array<float, 6>& cell,
                  std::array<float, 6>* sigmas, float* wavelength, int* z)
{
    cell = {};
    if (sigmas) *sigmas = {};
    if (wavelength) *wavelength = 0.0f;
    if (z) *z = 0;
    std::array<float, 8> v{};
    if (Key_Numbers(lines, first, last, "CELL", v) == 7) {
        if (wavelength) *wavelength = v[0];
        std::copy_n(v.begin() + 1, 6, cell.begin());
    }
    if (Key_Numbers(lines, first, last, "ZERR", v) == 7) {
        if (z) *z = mathgen::Int_Toward_Zero(v[0]);
        if (sigmas) std::copy_n(v.begin() + 1, 6, sigmas->begin());
    }
}

void Get_Shx_Latt(std::span<const std::string> lines, int& first, int last, int& latt)
{
    latt = 1;
    const long end = std::min<long>(last, static_cast<long>(lines.size()));
    for (long k = std::max(first, 1); k <= end; ++k) {
        std::string rest(lines[static_cast<std::size_t>(k - 1)]);
        std::string word(std::max<std::size_t>(rest.size(), 1), ' ');
        strings::Cut_String(rest, nullptr, &word);
        if (strings::U_Case(text::Trimmed(word)) != "LATT") continue;
        // The lattice number is a whole number 1 to 7, negative without the inversion: any
        // other text would be read as some lattice the file does not mean.
        std::string number = text::Adjust_Left(rest);
        number.resize(std::min(number.size(), number.find('!')));
        number = text::Trimmed(number);
        const std::size_t digits = number.find_first_not_of("+-") == 1 ? 1 : 0;
        const bool whole = number.size() == digits + 1 && number[digits] >= '1' && number[digits] <= '7';
        if (!whole)
            return Set_Structure_File_Error(" => Line " + std::to_string(k) + " of the SHX file: LATT " + number +
                                            " is no lattice number (1 to 7, negative without the inversion)");
        latt = (number[0] == '-' ? -1 : 1) * (number[digits] - '0');
        first = static_cast<int>(k);
        return;
    }
}

void Get_Shx_Symm(std::span<const std::string> lines, int& first, int last, int& n_symm, std::span<std::string> symm,
                  std::vector<int>* symm_lines)
{
    n_symm = 0;
    for (std::string& s : symm) text::Assign(s, "");
    if (symm_lines) symm_lines->clear();
    for (;;) {
        std::string text(80, ' ');
        strings::Find_Key_Text_Values(lines, first, last, "SYMM", text);
        if (text::Is_Blank(text)) break;
        if (static_cast<std::size_t>(n_symm) == symm.size()) {
            n_symm = static_cast<int>(symm.size()) + 1;
            break;
        }
        text::Assign(symm[static_cast<std::size_t>(n_symm++)], text);
        if (symm_lines) symm_lines->push_back(first);
        ++first;
    }
    if (n_symm == 0) first = 1;
}

void Get_Shx_Content(std::span<const std::string> lines, int& first, int last, int& n_sfac,
                     std::span<std::string> sfac_names, std::optional<std::span<float>> unit)
{
    n_sfac = 0;
    for (std::string& s : sfac_names) text::Assign(s, "");
    if (unit) std::fill(unit->begin(), unit->end(), 0.0f);
    std::string text;
    if (!lines.empty()) text.assign(std::max_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
                                        return a.size() < b.size();
                                    })->size(), ' ');
    strings::Find_Key_Text_Values(lines, first, last, "SFAC", text);
    if (!text::Is_Blank(text)) strings::Split_Words(text, sfac_names, n_sfac);
    if (!unit) return;
    std::vector<float> v(std::max<std::size_t>(unit->size(), Max_Sfac) + 1);
    const int n = Key_Numbers(lines, first, last, "UNIT", v);
    if (n >= 1) std::copy_n(v.begin(), std::min<std::size_t>(static_cast<std::size_t>(n), unit->size()), unit->begin());
}

void Get_Shx_Fvar(std::span<const std::string> lines, int& first, int last, int& n_fvar, std::span<float> fvar)
{
    n_fvar = 1;
    std::fill(fvar.begin(), fvar.end(), 1.0f);
    const long end = std::min<long>(last, static_cast<long>(lines.size()));
    std::size_t longest = 1;
    for (const std::string& l : lines) longest = std::max(longest, l.size());
    std::vector<float> v(fvar.size() + 1);
    std::vector<int> iv(v.size());
    std::vector<float> all;
    // Every FVAR line continues the list, with the lines it runs on to; first stays on the
    // first FVAR line, where the atoms begin.
    for (int next = first, found = 0; all.size() <= fvar.size(); ++found) {
        int at = next;
        std::string rest(longest, ' ');
        strings::Find_Key_Text(lines, at, last, "FVAR", rest);
        long k = at;
        const std::string numbers = Continued_Text(rest, lines, k, end, std::string::npos);
        int n = 0;
        strings::GETNUM(numbers, v, iv, n);
        if (found == 0 && !strings::String_Error) first = at;
        if (n < 1) break;
        all.insert(all.end(), v.begin(), v.begin() + n);
        next = static_cast<int>(k) + 1;
    }
    if (all.empty()) return;
    n_fvar = std::min(static_cast<int>(all.size()), static_cast<int>(fvar.size()) + 1);
    all.resize(std::max(all.size(), fvar.size()), 0.0f);
    std::copy_n(all.begin(), fvar.size(), fvar.begin());
}

void Get_Shx_Atoms(std::span<const std::string> lines, int first, int last, int n_fvar, std::span<const float> fvar,
                   std::span<const std::string> sfac_names, const cells::Cell_Type& cell, atoms::Atom_List_Type& atoms)
{
    Clear_Structure_File_Error();
    atoms = atoms::Atom_List_Type{};
    std::vector<atoms::Atom_Type> work;
    std::vector<Atom_Source> sources;
    const long end = std::min<long>(last, static_cast<long>(lines.size()));
    std::vector<std::string> w(15, std::string(30, ' '));
    // A plain value and flag: GCC 12 warns on an optional's payload here (maybe-uninitialized).
    float part_sof = 0.0f;
    bool part_sof_given = false;
    for (long k = std::max(first, 1); k <= end; ++k) {
        const std::string& raw = lines[static_cast<std::size_t>(k - 1)];
        const long at = k;
        const std::string line =
            Continued_Text(text::Pad(raw.substr(0, std::min<std::size_t>(80, raw.size())), 80), lines, k, end, 80);
        const bool joined = k != at;
        if (text::Is_Blank(line)) continue;
        int nw = 0;
        strings::Split_Words(line, w, nw);
        const bool too_many_words = strings::String_Error;
        strings::Clear_String_Error();
        if (nw >= 1 && Shx_Instruction(w[0])) {
            const std::string key = strings::U_Case(text::Trimmed(w[0]));
            // Nothing after END is read, nor the reflection data after HKLF.
            if (key == "END" || key == "HKLF") break;
            if (key != "PART") continue;
            // PART n sof: the sof (a free-variable code too) replaces the atoms' own until the next PART.
            part_sof_given = false;
            float value = 0.0f;
            int integer = 0;
            if (nw >= 3 && Number(w[2], value, integer) && value != 0.0f) {
                part_sof = value;
                part_sof_given = true;
            }
            continue;
        }
        if (nw >= 1 && Residual_Peak(w[0])) continue;
        // A label followed by a number is an atom: it reads whole, or the file is refused with
        // the line and what is wrong in it (an atom dropped in silence changes the structure).
        float value = 0.0f;
        int integer = 0;
        const std::string label(text::Trimmed(w[0]));
        // A word alone is no instruction and no atom: a line cut after its label.
        if (nw == 1)
            return Set_Structure_File_Error(" => Line " + std::to_string(at) + " of the SHX file: " + label +
                                            " stands alone: it is no instruction, and an atom would give its numbers");
        if (!Number(w[1], value, integer)) continue;
        const auto refuse = [&](const std::string& why) {
            Set_Structure_File_Error(" => Line " + std::to_string(at) + " of the SHX file: atom " + label + " " + why);
        };
        if (too_many_words || nw > 12 || nw == 11)
            return refuse("holds " + std::string(too_many_words ? "more than 15" : std::to_string(nw)) + " words" +
                          (joined ? " with its continuation" : "") + ": no atom line has that many");
        if (nw < 5) return refuse("is cut: it gives no x, y and z");
        if (nw == 5) return refuse("is cut: it gives no occupancy after its x, y and z");

        // Words 2 to `numeric` must each be one number.
        int numeric = 5;
        if (nw == 6) numeric = 6;
        else if (nw == 7 || nw == 8) numeric = 7;
        else if (nw == 9) numeric = 8;
        else if (nw == 10) numeric = 9;
        else if (nw == 12) numeric = 12;
        std::array<float, 12> v{};
        std::array<int, 12> iv{};
        for (int j = 1; j < numeric; ++j) {
            const std::string& word = w[static_cast<std::size_t>(j)];
            const std::string shown(text::Trimmed(word));
            if (strings::Is_Non_Finite_Number(word)) return refuse("holds " + shown + ", which is no number of single precision");
            if (!Number(word, v[j], iv[j]) || !Whole_Number_Word(shown)) return refuse("holds " + shown + ", which is not a number");
            // The occupancy's codes are checked against the free variables below.
            if (j != 5 && std::fabs(v[j]) >= Atom_Value_Bound) return refuse("holds " + shown + ", which is out of range");
        }

        atoms::Atom_Type a;
        std::array<float, 4> next{};
        if (nw == 9 || nw == 10) {
            const bool wrapped = nw == 9 || text::Trimmed(w[9]) == "=";
            if (joined || !wrapped) return refuse("is cut: its U values do not follow");
            if (k >= end) return refuse("goes on at a line the file does not hold");
            const std::string& more = lines[static_cast<std::size_t>(k)];
            const int wanted = nw == 9 ? 4 : 3;
            if (const std::string bad = strings::First_Non_Finite_Word(more); !bad.empty())
                return refuse("holds " + bad + " on line " + std::to_string(k + 1) + ", which is no number of single precision");
            if (!Line_Numbers(more, wanted, next))
                return refuse("goes on at line " + std::to_string(k + 1) + ", which does not hold its " +
                              std::to_string(wanted) + " other U values");
            a.U[0] = v[6];
            a.U[1] = v[7];
            if (nw == 9) {
                a.U[2] = next[0];
                a.U[5] = next[1];
                a.U[4] = next[2];
                a.U[3] = next[3];
            } else {
                a.U[2] = v[8];
                a.U[5] = next[0];
                a.U[4] = next[1];
                a.U[3] = next[2];
            }
            a.Thermal_Kind = "aniso";
        } else if (nw == 12) {
            // The whole tensor on one line: U11 U22 U33 U23 U13 U12.
            a.U = {v[6], v[7], v[8], v[11], v[10], v[9]};
            a.Thermal_Kind = "aniso";
        }
        const int sfac = iv[1];
        if (v[1] != static_cast<float>(sfac) || sfac < 1 || static_cast<std::size_t>(sfac) > sfac_names.size() ||
            text::Is_Blank(sfac_names[static_cast<std::size_t>(sfac - 1)]))
            return refuse("names SFAC " + std::string(text::Trimmed(w[1])) + ", which the SFAC line does not give");
        a.Label = text::Pad(label, 4);
        a.Chem_Symbol = Chemical_Symbol_Of(sfac_names[static_cast<std::size_t>(sfac - 1)]);
        a.X = {v[2], v[3], v[4]};
        std::string occupancy = nw >= 6 ? std::string(text::Trimmed(w[5])) : std::string();
        if (nw >= 6) a.Occ = v[5];
        if (part_sof_given) {
            a.Occ = part_sof;
            occupancy = Number_Text(part_sof);
        }
        if (nw == 7 || nw == 8) {
            a.U_Equiv = v[6];
            a.Thermal_Kind = "isotr";
        } else if (nw == 6) {
            Atoms_Without_Biso.push_back(std::string(a.Label.trimmed()));
        }
        a.U_Kind = "u_ij";
        work.push_back(a);
        sources.push_back({static_cast<int>(at), occupancy});
    }

    const int kmax = std::min<int>(n_fvar, static_cast<int>(fvar.size()));
    for (std::size_t j = 0; j < work.size(); ++j) {
        atoms::Atom_Type& a = work[j];
        for (float& x : a.X)
            if (x >= 10.0f) x -= 10.0f;
        const float m = std::fabs(a.Occ);
        if (a.Occ > 10.0f && a.Occ < 20.0f) {
            a.Occ -= 10.0f;
        } else if (m >= 20.0f) {
            const int k = mathgen::Int_Toward_Zero(m / 10.0f);
            if (k > kmax) {
                // The code as the file writes it: the variable of a huge code is no number to show.
                const std::string which = m < 1.0e7f ? "free variable " + std::to_string(k) + ", which no FVAR gives"
                                                      : "no free variable the FVAR line gives";
                Set_Structure_File_Error(" => Line " + std::to_string(sources[j].line) + " of the SHX file: the occupancy " +
                                         sources[j].occupancy + " of atom " + std::string(a.Label.trimmed()) +
                                         " refers to " + which);
                work.resize(j);
                break;
            }
            const float p = m - 10.0f * k;
            const float fv = fvar[static_cast<std::size_t>(k - 1)];
            a.Occ = a.Occ > 0.0f ? fv * p : (1.0f - fv) * p;
        }
        if (a.Thermal_Kind == "aniso") {
            a.U_Equiv = cells::Get_U_Equivalent(cell, a.U);
            a.Biso = Eight_Pi2 * a.U_Equiv;
        } else if (a.U_Equiv < 0.0f && -a.U_Equiv >= 0.5f && -a.U_Equiv <= 5.0f) {
            for (std::size_t p = j; p-- > 0;) {
                const atoms::Atom_Type& parent = work[p];
                if (strings::U_Case(parent.Chem_Symbol.trimmed()) == "H") continue;
                const float ueq = parent.Thermal_Kind == "aniso" ? cells::Get_U_Equivalent(cell, parent.U) : parent.U_Equiv;
                a.U_Equiv = -a.U_Equiv * ueq;
                a.Biso = Eight_Pi2 * a.U_Equiv;
                break;
            }
        }
    }
    atoms.Num_Atoms = static_cast<std::int32_t>(work.size());
    atoms.Atoms = std::move(work);
}

std::vector<std::string_view> Shx_Latt_Generators(int latt)
{
    std::vector<std::string_view> extra;
    if (latt > 0) extra.push_back("-X,-Y,-Z");
    switch (latt < 0 ? -static_cast<long>(latt) : latt) {
    case 2: extra.push_back("X+1/2,Y+1/2,Z+1/2"); break;
    case 3: extra.insert(extra.end(), {"X+2/3,Y+1/3,Z+1/3", "X+1/3,Y+2/3,Z+2/3"}); break;
    case 4: extra.insert(extra.end(), {"X,Y+1/2,Z+1/2", "X+1/2,Y,Z+1/2", "X+1/2,Y+1/2,Z"}); break;
    case 5: extra.push_back("X,Y+1/2,Z+1/2"); break;
    case 6: extra.push_back("X+1/2,Y,Z+1/2"); break;
    case 7: extra.push_back("X+1/2,Y+1/2,Z"); break;
    default: break;
    }
    return extra;
}

void Get_Shx_Structure(std::span<const std::string> lines, int n_lines, cells::Cell_Type& cell,
                       symmetry::Space_Group_Type& spg, atoms::Atom_List_Type& atoms,
                       std::optional<std::string_view> frame)
{
    Clear_Structure_File_Error();
    Clear_Structure_File_Note();
    atoms = atoms::Atom_List_Type{};
    symmetry::Reset_SpaceGroup(spg);
    int first = 1;
    const int last = n_lines;

    if (const std::string refusal = Shx_Cell_Refusal(lines, last); !refusal.empty())
        return Set_Structure_File_Error(refusal);
    std::array<float, 6> c{}, s{};
    Get_Shx_Cell(lines, first, last, c, &s);
    cells::Set_Crystal_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, cell, frame ? *frame : "A",
                            math3d::Vec3_SP{s[0], s[1], s[2]}, math3d::Vec3_SP{s[3], s[4], s[5]});
    if (Cell_Refused(cell)) return;
    int latt = 1;
    Get_Shx_Latt(lines, first, last, latt);
    if (Structure_File_Error) return;

    // Lines read before their repeats are dropped: a whole list written twice fits.
    std::vector<std::string> texts(8 * Max_Operators, std::string(80, ' '));
    std::vector<int> at;
    int n_texts = 0;
    Get_Shx_Symm(lines, first, last, n_texts, texts, &at);
    if (n_texts > static_cast<int>(texts.size()))
        return Set_Structure_File_Error(" => Too many symmetry operators in the SHX file (more than 192)");
    symmetry::Listed_Carry carry;
    if (!Shx_Group(std::span<const std::string>(texts).first(static_cast<std::size_t>(n_texts)), at, latt, spg, carry))
        return;

    std::vector<std::string> names(Max_Sfac, std::string(2, ' '));
    int n_sfac = 0;
    Get_Shx_Content(lines, first, last, n_sfac, names);
    if (n_sfac > static_cast<int>(Max_Sfac))
        return Set_Structure_File_Error(" => Too many SFAC names in the SHX file (more than 15)");
    std::array<float, Max_Fvar> fvar{};
    int n_fvar = 1;
    Get_Shx_Fvar(lines, first, last, n_fvar, fvar);
    if (n_fvar > static_cast<int>(Max_Fvar))
        return Set_Structure_File_Error(" => Too many free variables in the SHX file (more than 10)");

    Get_Shx_Atoms(lines, first, last, n_fvar, fvar, names, cell, atoms);
    if (Structure_File_Error) return;
    Carry_To_Setting(cell, atoms, carry, spg);
    if (Metric_Refused(cell, spg)) {
        atoms = atoms::Atom_List_Type{};
        return;
    }
    const symmetry::Site_Multiplicities sites(spg);
    for (atoms::Atom_Type& a : atoms.Atoms) {
        a.Mult = sites.Of(a.X);
        if (a.Thermal_Kind == "isotr") {
            a.Biso = Eight_Pi2 * a.U_Equiv;
        } else if (a.Thermal_Kind == "aniso") {
            a.U_Equiv = cells::Get_U_Equivalent(cell, a.U);
            a.Biso = Eight_Pi2 * a.U_Equiv;
            Convert_Tensor_To_Beta(a, cell);
        }
    }
}

}  // namespace halvane::structure_files
