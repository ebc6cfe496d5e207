// The CIF structure reader and the Hermann-Mauguin symbol of a block.
#include "halvane/structure/cif_structure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "halvane/base/fractions.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/vector3d.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/structure/cif_atoms.h"
#include "halvane/structure/cif_items.h"
#include "halvane/structure/origin_shift.h"
#include "halvane/symmetry/kept_spacegroups.h"
#include "halvane/symmetry/listed_operators.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::structure_files {

namespace {

constexpr int Max_Blocks = Max_Cif_Blocks;
constexpr std::size_t Max_Operators = 192;
// Lines read before their repeats are dropped: a whole list written twice fits.
constexpr std::size_t Max_Operator_Lines = 8 * Max_Operators;

// The setting suffix of a symbol read from a CIF, in the table's writing.
std::string Setting_Suffix(std::string s)
{
    const std::size_t len = text::Len_Trim(s);
    s.resize(len);
    if (len >= 1) {
        const char c = text::To_Upper(s[len - 1]);
        const char d = len >= 2 ? text::To_Upper(s[len - 2]) : ' ';
        if (c == '1') {
            if (d == 'Z' || d == 'S') s.replace(len - 2, 2, ":1");
        } else if (c == 'S' || c == 'Z') {
            if (d == 'H') s.resize(len - 2);
            else if (d == 'R') s.replace(len - 2, 2, ":R");
            else s.resize(len - 1);
        } else if (c == 'R') {
            if (d == 'H') s.resize(len - 2);
            else if (d != ':') s.replace(len - 1, 1, ":R");
        } else if (c == 'H') {
            if (d == ':') s.resize(len - 2);
            else s.resize(len - 1);
        }
    }
    // The table writes ":R" and ":1" against the symbol and origin choice 2 without a suffix.
    std::string out;
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (s[k] == ' ' && s.find_first_not_of(' ', k) != std::string::npos && s[s.find_first_not_of(' ', k)] == ':')
            continue;
        out += s[k];
    }
    if (out.ends_with(":2")) out.resize(out.size() - 2);
    return std::string(text::Trimmed(out));
}

// The kept group of a symbol, or nullptr, with the symmetry error cleared, when it cannot be
// built. The reader copies the group it takes once, at the end: a record copy is dear.
const symmetry::Space_Group_Type* Build_From_Symbol(const std::string& symbol)
{
    if (text::Is_Blank(symbol)) return nullptr;
    symmetry::Clear_Symmetry_Error();
    const symmetry::Space_Group_Type* built = symmetry::Kept_SpaceGroup(symbol);
    if (built && built->Multiplicity > 0) return built;
    symmetry::Clear_Symmetry_Error();
    return nullptr;
}

// Rhombohedral axes: a = b = c and alpha = beta = gamma, away from 90 degrees.
bool Rhombohedral_Cell(const std::array<float, 6>& c)
{
    constexpr float Length_Tolerance = 1.0e-3f, Angle_Tolerance = 0.05f;
    const float a = c[0];
    return std::fabs(c[1] - a) <= Length_Tolerance * a && std::fabs(c[2] - a) <= Length_Tolerance * a &&
           std::fabs(c[4] - c[3]) <= Angle_Tolerance && std::fabs(c[5] - c[3]) <= Angle_Tolerance &&
           std::fabs(c[3] - 90.0f) > Angle_Tolerance;
}

// A bare R symbol builds the hexagonal axes; a cell on rhombohedral axes means the other ones.
// spg is the kept group of symbol; a build of another symbol may take its place among the kept
// ones, so it is looked up again when it is still the answer.
const symmetry::Space_Group_Type* Take_Rhombohedral_Axes(const std::array<float, 6>& cell,
                                                         const symmetry::Space_Group_Type* spg, const std::string& symbol)
{
    if (spg->Lattice_Letter.str() != "R" || !Rhombohedral_Cell(cell)) return spg;
    const std::string hexagonal(spg->HM_Symbol.trimmed());
    const symmetry::Space_Group_Type* r = Build_From_Symbol(hexagonal + ":R");
    if (r == nullptr) return Build_From_Symbol(symbol);
    Structure_File_Note = "Rhombohedral axes of " + hexagonal + " (" + std::string(r->HM_Symbol.trimmed()) +
                          "), as the cell has a = b = c and alpha = beta = gamma";
    return r;
}

// Why a group of operators reaches no table setting: every group is one on some axes, but the
// search tries axes of small components only.
std::string Unreached_Group(std::span<const symmetry::Symmetry_Operator_Type> ops)
{
    return symmetry::Rotations_In_Reach(ops)
               ? " => The operators of the file form a space group on axes further from its table setting's than this reader searches"
               : " => The operators of the file are on axes sheared further than this reader takes (a rotation row past 12 in size)";
}

// The operators of the texts (at: the line of each); false, with the error naming the first line
// that is no operator: any group read without it would be a guess.
bool Read_Cif_Operators(std::span<const std::string> texts, std::span<const int> at,
                        std::vector<symmetry::Symmetry_Operator_Type>& ops)
{
    const bool read = symmetry::Read_Listed_Operators(texts, ops);
    symmetry::Clear_Symmetry_Error();
    // The first line that is none: one read whose determinant is not +-1, else the one not read.
    std::size_t k = 0;
    while (k < ops.size() && std::abs(math3d::Determinant_3x3_I(ops[k].Rot)) == 1) ++k;
    if (read && k == ops.size()) return true;
    Set_Structure_File_Error(" => Line " + std::to_string(k < at.size() ? at[k] : 0) + " of the CIF file: " +
                             std::string(text::Trimmed(texts[k])) + " is not a symmetry operator");
    return false;
}

// The group of the block. The listed operators are what a file means: a symbol whose group
// does not hold them gives way to them; a list that is no whole group (a line lost, repeated, or
// the centring left out) is read in the setting of the symbol's group its lines show, else in the
// symbol's own. An unreadable symbol falls back to the Hall symbol, then to the operators; an
// operator line that does not read is an error. False, with the error set, when nothing builds.
// part: the list is no whole group, read in a setting that holds it.
bool Cif_Symmetry(std::span<const std::string> lines, std::span<const Cif_Token> tokens, int first, int last,
                  const std::array<float, 6>& cell, symmetry::Space_Group_Type& spg, symmetry::Listed_Carry& carry,
                  bool& part)
{
    carry = {};
    part = false;
    std::string hm(80, ' '), hall(80, ' ');
    int i = first;
    Get_Cif_HM(lines, i, last, hm);
    i = first;
    Get_Cif_Hall(lines, i, last, hall);
    const std::string hm_text(text::Trimmed(hm)), hall_text(text::Trimmed(hall));

    // Kept per thread: the 192 texts of 60 characters would be allocated anew for every block.
    thread_local std::vector<std::string> all_texts;
    thread_local std::vector<int> op_lines;
    all_texts.resize(Max_Operator_Lines, std::string(60, ' '));
    int n_ops = 0;
    i = first;
    Get_Cif_Symops(tokens, i, n_ops, all_texts, &op_lines);
    std::vector<symmetry::Symmetry_Operator_Type> ops;
    std::vector<std::size_t> kept;  // the place of each operator kept among the file's lines
    // The list's exact keys made once for every question below; whether it is a group is asked
    // only when the symbol's group is not the list itself.
    std::optional<symmetry::Operator_List> made;
    const bool cut = n_ops > static_cast<int>(Max_Operator_Lines);
    if (n_ops > 0 && !cut) {
        if (!Read_Cif_Operators(std::span<const std::string>(all_texts).first(static_cast<std::size_t>(n_ops)), op_lines, ops))
            return false;
        // A repeated line adds nothing: the list is counted and read without it. Most lists
        // repeat none, as the keys of the list as read tell: they are then the keys asked below.
        if (ops.size() <= Max_Operators) made.emplace(ops);
        if (made && made->Distinct()) {
            kept.resize(ops.size());
            std::iota(kept.begin(), kept.end(), std::size_t{0});
        } else {
            made.reset();
            kept = symmetry::Drop_Repeated_Operators(ops);
            n_ops = static_cast<int>(ops.size());
        }
    }
    const bool listed = n_ops > 0 && n_ops <= static_cast<int>(Max_Operators);
    if (cut || n_ops > static_cast<int>(Max_Operators)) {
        Set_Structure_File_Error(" => Too many symmetry operators in this file (more than 192)");
        return false;
    }
    if (!made)
        made.emplace(listed ? std::span<const symmetry::Symmetry_Operator_Type>(ops) : std::span<const symmetry::Symmetry_Operator_Type>());
    const symmetry::Operator_List& list = *made;
    const auto group = [&] { return listed && list.Forms_Group(); };

    std::string source = hm_text;
    const symmetry::Space_Group_Type* built = Build_From_Symbol(hm_text);
    if (built) built = Take_Rhombohedral_Axes(cell, built, hm_text);
    if (!built && (built = Build_From_Symbol(hall_text)) != nullptr) {
        source = hall_text;
        if (!hm_text.empty() && !listed) {
            Structure_File_Note = "Symmetry built from the Hall symbol " + hall_text + ": the symbol " + hm_text +
                                  " cannot be read";
        }
    }
    if (built) {
        const symmetry::Operator_List::Match match = listed ? list.Against(*built) : symmetry::Operator_List::Match{};
        if (!listed || match.whole) {
            spg = *built;
            return true;
        }
        const std::string whole_text = !group() ? "The operators of the file do not form a group"
                                                : "The operators of the file are part of the group of the symbol " + source;
        if (!match.held) {
            // The searches build groups and so move the kept ones: the number first, and the
            // symbol's group built again after them.
            const int number = built->Spg_Number;
            if (list.Identify_If_Group(number, spg, carry)) {
                Structure_File_Note = "Symmetry built from the operators of the file: the symbol " + source +
                                      " gives another group";
                return true;
            }
            if (list.Holding_Setting(number, spg, carry)) {
                part = true;
                const std::string taken(spg.HM_Symbol.trimmed());
                std::string how = "read in " + taken + ", the setting of the group of " + source + " that holds them";
                if (carry.Shift != math3d::Vec3_SP{0.0f, 0.0f, 0.0f}) {
                    std::string moved(40, ' ');
                    strings::Get_Vector_Text_Denom24(carry.Shift, moved);
                    how = "atoms moved by " + std::string(text::Trimmed(moved)) + " to the origin of " + taken +
                          ", whose group holds them";
                }
                Structure_File_Note = (group() ? "The operators of the file form a subgroup: "
                                               : "The operators of the file do not form a group: ") + how;
                return true;
            }
            // A line that breaks a whole list: the setting the others are, or no reading, as any
            // other setting would put the file's coordinates about another origin.
            std::size_t odd = 0;
            if (!group() && list.Setting_Of_All_But_One(number, spg, carry, odd)) {
                part = true;
                const std::size_t at = kept[odd];
                const std::string taken(spg.HM_Symbol.trimmed());
                std::string moved;
                if (carry.Shift != math3d::Vec3_SP{0.0f, 0.0f, 0.0f}) {
                    moved = std::string(40, ' ');
                    strings::Get_Vector_Text_Denom24(carry.Shift, moved);
                    moved = ", atoms moved by " + std::string(text::Trimmed(moved));
                }
                Structure_File_Note = "Warning: line " + std::to_string(at < op_lines.size() ? op_lines[at] : 0) + ", " +
                                      std::string(text::Trimmed(all_texts[at])) + ", is no operator of " + taken +
                                      ", which holds the other lines" + moved;
                return true;
            }
            if (group()) {
                Set_Structure_File_Error(Unreached_Group(ops));
            } else {
                Set_Structure_File_Error(" => The operators of the file do not form a group, and no setting of " + source +
                                         " holds all of them but one");
            }
            return false;
        }
        spg = *built;
        Structure_File_Note = whole_text + (group() ? ": the symbol's group is kept" : ": the group of the symbol " + source + " is kept");
        return true;
    }

    if (listed) {
        // A list that is not a whole group stands for the group it generates; the group is named
        // by its table setting, never by a subgroup.
        std::vector<symmetry::Symmetry_Operator_Type> closed;
        const bool closes = group() || symmetry::Close_Listed_Operators(ops, Max_Operators, closed);
        const std::string named = !hm_text.empty() ? hm_text : hall_text;
        // Products that make a translation no line gives would read the file in a smaller cell.
        if (closes && !group())
            if (const auto t = symmetry::New_Lattice_Translation(closed, ops)) {
                std::string shown(40, ' ');
                strings::Get_Vector_Text_Denom24(*t, shown);
                Set_Structure_File_Error(" => The operators of the file do not form a group: their products give " +
                                         std::string(text::Trimmed(shown)) + ", a translation of no line");
                return false;
            }
        if (closes && (group() ? list.Identify(0, spg, carry) : symmetry::Identify_Listed_Group(closed, 0, spg, carry))) {
            if (!named.empty())
                Structure_File_Note = "Symmetry built from the operators of the file: the symbol " + named + " cannot be read";
            return true;
        }
        if (named.empty()) {
            if (closes) {
                Set_Structure_File_Error(Unreached_Group(ops));
            } else {
                Set_Structure_File_Error(" => The symmetry operators of this file do not generate a space group");
            }
            return false;
        }
    }
    const std::string named = !hm_text.empty() ? hm_text : hall_text;
    Set_Structure_File_Error(named.empty() ? " => No Space Group/No Symmetry information in this file "
                                           : " => The space group " + named + " of this file cannot be built");
    return false;
}

}  // namespace

void Get_Cif_HM(std::span<const std::string> lines, int& i, int n, std::string& symbol)
{
    text::Assign(symbol, "");
    const int entry = i;
    std::string rest;
    int last_item = 0;
    if (Find_Cif_Item(lines, i, n, "_symmetry_space_group_name_H-M", rest)) last_item = i;
    std::string value(text::Trimmed(rest));
    if (value.empty()) {
        i = entry;
        if (Find_Cif_Item(lines, i, n, "_space_group_name_H-M_alt", rest)) last_item = i;
        value = text::Trimmed(rest);
    }
    if (value.empty() && last_item > 0 && static_cast<std::size_t>(last_item) < lines.size())
        value = text::Trimmed(Cif_Working_Line(lines[static_cast<std::size_t>(last_item)]));
    std::string inner;
    if (value == "?" || value == "#" || !Cif_Symbol_Value(value, inner)) return;
    text::Assign(symbol, Setting_Suffix(inner));
}

void Read_Cif_Structure(std::span<const std::string> lines, int n, cells::Cell_Type& cell,
                        symmetry::Space_Group_Type& spg, atoms::Atom_List_Type& atoms,
                        std::optional<std::string_view> frame, std::optional<int> block)
{
    symmetry::Reset_SpaceGroup(spg);
    atoms = atoms::Atom_List_Type{};
    // A read starts clean: an earlier file's refusal (an import the user then corrected) is not
    // this file's.
    Clear_Structure_File_Error();
    Clear_Structure_File_Note();
    lines = lines.first(static_cast<std::size_t>(std::clamp<long>(n, 0, static_cast<long>(lines.size()))));
    const int nl = static_cast<int>(lines.size());

    // Data blocks, outside semicolon text fields; a leading data_global does not count.
    std::array<int, Max_Blocks + 1> start;
    start.fill(nl);
    start[0] = 1;
    int count = 0;
    bool in_text_field = false;
    for (int k = 1; k <= nl; ++k) {
        const std::string& raw = lines[static_cast<std::size_t>(k - 1)];
        if (!raw.empty() && raw[0] == ';') in_text_field = !in_text_field;
        if (in_text_field) continue;
        const std::size_t at = Cif_Line_Start(raw);
        if (at == std::string::npos || (raw[at] != 'd' && raw[at] != 'D')) continue;
        const std::string low = strings::L_Case(Cif_Working_Line(raw));
        if (!low.starts_with("data_") || (count == 0 && low.starts_with("data_global"))) continue;
        if (count == Max_Blocks) return Set_Structure_File_Error(" => Too many phases in this file ");
        start[static_cast<std::size_t>(count++)] = k;
    }
    const int b = block.value_or(1);
    if (b < 1) return Set_Structure_File_Error(" => Data block number below 1");
    const int first = b <= Max_Blocks ? start[static_cast<std::size_t>(b - 1)] : nl;
    const int last = b <= Max_Blocks ? start[static_cast<std::size_t>(b)] : nl;

    std::array<float, 6> c{}, sc{};
    int i = first;
    if (const std::string refusal = Cif_Cell_Refusal(lines, first, last, &c, &sc); !refusal.empty())
        return Set_Structure_File_Error(refusal);
    cells::Set_Crystal_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, cell, frame ? *frame : "A",
                            math3d::Vec3_SP{sc[0], sc[1], sc[2]}, math3d::Vec3_SP{sc[3], sc[4], sc[5]});
    if (Cell_Refused(cell)) return;

    // One tokenising for the atoms and the operators, into storage kept between reads.
    thread_local std::vector<Cif_Token> tokens;
    Cif_Tokens(lines, first, last, tokens);
    // A block that ends in a name without its value is a file cut there: a loop of atoms or
    // tensors after it would be lost without a word.
    if (!tokens.empty() && (Is_Cif_Tag(tokens.back()) || strings::L_Case(tokens.back().text) == "loop_"))
        return Set_Structure_File_Error(" => Line " + std::to_string(tokens.back().line) + " of the CIF file ends with " +
                                        tokens.back().text + ": no value follows it, the file is cut");
    int n_atoms = 0;
    i = first;
    Get_Cif_Atoms(tokens, lines, i, last, n_atoms, atoms);
    if (Structure_File_Error) return;

    symmetry::Listed_Carry carry;
    bool part = false;
    if (!Cif_Symmetry(lines, tokens, first, last, c, spg, carry, part)) return;
    // The carry's own note would hide that the list is no whole group.
    const std::string note = part ? std::string(Structure_File_Note.trimmed()) : "";
    Carry_To_Setting(cell, atoms, carry, spg);
    if (part) Structure_File_Note = note;
    if (Metric_Refused(cell, spg)) {
        atoms = atoms::Atom_List_Type{};
        return;
    }

    const float m = static_cast<float>(std::max(1, spg.Multiplicity));
    const symmetry::Site_Multiplicities sites(spg);
    for (atoms::Atom_Type& a : atoms.Atoms) {
        a.Mult = sites.Of(a.X);
        // A site of occupancy 0 (a vacancy) stays empty; a file without occupancies gives 1.
        a.Occ = a.Occ * static_cast<float>(a.Mult) / m;
        if (a.Thermal_Kind == "isotr") {
            a.Biso = Eight_Pi2 * a.U_Equiv;
        } else if (a.Thermal_Kind == "aniso") {
            Convert_Tensor_To_Beta(a, cell);
        } else {
            a.Biso = Eight_Pi2 * a.U_Equiv;
            a.Thermal_Kind = "isotr";
        }
    }
}

}  // namespace halvane::structure_files
