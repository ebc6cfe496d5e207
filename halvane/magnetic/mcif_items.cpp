// First pass of the magnetic CIF reader: which lines are items, which loops, and their values.
#include "halvane/magnetic/mcif_items.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/base/words.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/structure/cif_values.h"

namespace halvane::magnetic {
namespace {

// Walks once through the lines of a magnetic CIF and sorts them by their first word in lower case.
// Single items are checked and go straight into the group record g or the cell fields of c, while
// the rows of a known loop are kept as text in c, with their column layout where it varies, for a
// later pass to interpret. The rows of such a loop run to the next blank line, and the scan
// resumes from there. The first refusal sets the module's error pair and ends the scan, leaving
// what was read so far in g and c.
constexpr std::size_t Cut = 132;

// Strips leading spaces; tabs stay. A text of spaces alone gives an empty string, so callers need
// no test for npos.
std::string Left(std::string_view s)
{
    const auto p = s.find_first_not_of(' ');
    return p == std::string_view::npos ? std::string() : std::string(s.substr(p));
}

// Strips trailing spaces, leaving leading ones to Left.
std::string Trim(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string Cut132(std::string_view s) { return std::string(s.substr(0, std::min(s.size(), Cut))); }

// An empty line counts as blank too, and this test is what ends the rows of a loop.
bool Blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

bool Has(std::string_view s, std::string_view t) { return s.find(t) != std::string_view::npos; }

// A line of one word has no space to find, and substr with npos then takes the whole word. A blank
// line gives an empty string, which matches no loop kind.
std::string First_Word_Lower(std::string_view line)
{
    const std::string s = Left(Cut132(line));
    return strings::L_Case(s.substr(0, s.find(' ')));
}

// Quoted text: cut to 40, first and last non-blank characters dropped.
std::string Quoted(std::string_view value)
{
    // The cut comes before the trim, so the 40 characters include the opening quote and any spaces
    // ahead of it.
    std::string v = Trim(std::string(value.substr(0, std::min<std::size_t>(value.size(), 40))));
    v = Left(v);
    // Two characters or fewer have nothing between them; leaving here also keeps v.size() - 2 from
    // wrapping round for a shorter text.
    if (v.size() <= 2) return std::string();
    return v.substr(1, v.size() - 2);
}

// Plain text, but a value in quotes loses them (the newer item names quote their numbers).
std::string Unquoted(std::string_view value)
{
    std::string v = Trim(std::string(value));
    // The size test keeps a lone quote character from being taken as its own pair. Both ends must
    // be the same kind of quote: "62.448" in double quotes gives 62.448, and a mismatched pair
    // stays as written.
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
    return v;
}

// Compares whole names, not parts of them, so name must already be in lower case like the entries
// of the lists.
bool Is(const std::string& name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Indexed by the same p as cell_items and c.cell in the scan, so the order of the three must
// agree. The inner quotes are part of the error text.
const char* Cell_Names[6] = {"'a'", "'b'", "'c'", "'alpha'", "'beta'", "'gamma'"};

// A CIF value that stands for none: unknown ("?") or inapplicable (".").
bool Unknown(std::string_view value)
{
    // The whole value is compared, so a question mark inside quotes is not unknown here and goes
    // on to the number check.
    const std::string_view v = text::Trimmed(value);
    return v == "?" || v == ".";
}

// Why a magnetic group's BNS or OG number is none: whole numbers above 0 parted by points, the
// first a space group's (BNS "62.448", OG "194.9.1502"); blank when it is one.
std::string Group_Number_Problem(std::string_view number, std::size_t parts)
{
    const std::string why = "is no magnetic group number (" + std::to_string(parts) + " whole numbers: " +
                            (parts == 2 ? "62.448" : "194.9.1502") + ")";
    // Start of the current part. For "62.448" the first pass takes "62" and moves at to 3, the
    // second takes "448" up to the end.
    std::size_t at = 0;
    for (std::size_t k = 0; k < parts; ++k) {
        // The last part runs to the end of the text instead of to a point, so a surplus part is
        // caught: "62.448.1" read as two parts leaves "448.1", whose point fails the digit test
        // below. Too few parts show up as a point not found.
        const std::size_t dot = k + 1 < parts ? number.find('.', at) : number.size();
        if (dot == std::string_view::npos) return why;
        const std::string_view part = number.substr(at, dot - at);
        int n = 0;
        // The digit test comes first, so a sign, a space or an exponent is refused before the
        // number reader sees it. The first part is bounded by 1 and 230, the later ones by 1 and
        // the reader's default bound.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos ||
            !reading::Number_Problem(part, n, {1, k == 0 ? 230.0 : reading::Default_Bound}).empty())
            return why;
        at = dot + 1;
    }
    return {};
}

}  // namespace

// Returns false at the first refusal, with the reason in Mag_Error_Message. Neither g, c nor the
// error pair is cleared on entry, so the caller has to hand them over in their starting state. An
// item given twice keeps its last value.
bool Scan_Magnetic_Cif(const std::vector<std::string>& lines, Magnetic_Space_Group_Type& g, Mcif_Content& c,
                       std::string_view file_name)
{
    const std::size_t n = lines.size();
    // Returns false so that a refusal can set the message and leave the scan in one statement.
    auto fail = [](std::string_view text) {
        Set_Magnetic_Error(text);
        return false;
    };
    // Data lines from k to the first blank line or the end; k ends on the blank line.
    auto data = [&](std::size_t& k, std::vector<std::string>& store, std::vector<int>* at = nullptr) {
        // Clearing first means that a second loop of the same kind replaces the rows of the first
        // instead of adding to them.
        store.clear();
        if (at) at->clear();
        while (k < n && !Blank(lines[k])) {
            // The line number, counted from 1, is stored before k advances below, so entry m of at
            // belongs to row m of the store.
            if (at) at->push_back(static_cast<int>(k) + 1);
            store.push_back(Cut132(lines[k++]));
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& raw = lines[i];
        // An exclamation mark or hash anywhere drops the whole line, not just the text after it.
        // This holds for items and loop_ lines; rows gathered by data do not pass through here.
        if (Blank(raw) || Has(raw, "!") || Has(raw, "#")) continue;
        const std::string line = Left(Cut132(raw));
        const auto blank = line.find(' ');
        // In "_cell_length_a   5.43" the first space is at index 14: the name is what stands
        // before it, and Left removes the remaining spaces ahead of the value. A line with a name
        // alone gives an empty value.
        std::string name = strings::L_Case(line.substr(0, blank));
        // A dotted name of the core dictionary is read as the name it stands for.
        if (const std::string_view read = structure_files::Cif_Name_Of_Alias(name); !read.empty()) name = strings::L_Case(read);
        const std::string value = blank == std::string::npos ? std::string() : Left(line.substr(blank + 1));
        if (name == "loop_") {
            std::size_t k = i + 1;
            // A loop_ on the last line has no names to read, so the scan ends without an error.
            if (k >= n) break;
            // The first name decides the kind of loop. After the step below, k stands on the
            // second name, where each branch starts its own checks.
            const std::string kind = First_Word_Lower(lines[k]);
            ++k;
            // Past the end this gives an empty text, which contains none of the expected names, so
            // a file cut inside a loop header fails the name test instead of reading beyond the
            // lines. The string is static because a reference to it is returned. Unlike kind,
            // these lines are not lower-cased, so the tests on them depend on case.
            auto header = [&](std::size_t j) -> const std::string& {
                static const std::string none;
                return j < n ? lines[j] : none;
            };
            if (kind == "_irrep_id") {
                Irrep_Columns col;
                // Word 1 of a row is the identifier, so the columns after it count from 2. With
                // the dimension named first and the small dimension second, dim becomes 2 and
                // small_dim 3; a column not named keeps its default.
                int next = 2;
                for (int h = 0; h < 6 && k < n; ++h, ++k) {
                    const std::string& l = header(k);
                    // Has to come before the plain dimension test, because
                    // "_small_irrep_dimension" contains "_irrep_dimension" and would be taken for
                    // it.
                    if (Has(l, "_irrep_small_dimension") || Has(l, "_small_irrep_dimension")) col.small_dim = next++;
                    else if (Has(l, "_irrep_dimension")) col.dim = next++;
                    else if (Has(l, "_irrep_direction_type")) col.direction = next++;
                    else if (Has(l, "_irrep_action")) col.action = next++;
                    else if (Has(l, "_irrep_modes_number")) col.modes = next++;
                    else if (Has(l, "_irrep_presence")) col.presence = next++;
                    else break;
                }
                c.irrep_columns = col;
                data(k, c.irreps);
            } else if (kind == "_magnetic_propagation_vector_seq_id") {
                // The vector comes either as three separate columns or as one kxkykz column; the
                // flag tells the later pass which form the rows have.
                c.kxkykz = false;
                for (int h = 0; h < 3; ++h, ++k) {
                    const std::string& l = header(k);
                    if (!Has(l, "_magnetic_propagation_vector")) return fail(" Error reading the propagation vector loop");
                    if (Has(l, "_magnetic_propagation_vector_kxkykz")) {
                        c.kxkykz = true;
                        // The break skips the loop's own step, so k is moved past the kxkykz name
                        // here; otherwise that name would be stored as the first row.
                        ++k;
                        break;
                    }
                }
                data(k, c.kvecs);
                // The row count fixes the number of vectors before they are parsed. The lists get
                // one empty entry per row, so they can be filled by index.
                g.Num_Kvec = static_cast<int>(c.kvecs.size());
                g.Kvec.assign(c.kvecs.size(), {});
                g.Kvec_Label.assign(c.kvecs.size(), {});
            } else if (kind == "_atom_type_symbol") {
                for (int h = 0; h < 3; ++h, ++k)
                    if (!Has(header(k), "_atom_type_symbol")) return fail(" Error reading the _atom_type_symbol in loop");
                data(k, c.atom_types);
            } else if (kind == "_magnetic_atom_site_moment_symmetry_constraints_label") {
                if (!Has(header(k), "_atom_site_magnetic_moment_symmetry_constraints_mxmymz"))
                    return fail(" Error reading the magnetic_atom_site_moment_symmetry_constraints loop");
                ++k;
                data(k, c.constraints);
                // Set once the two names are right, even when no rows follow them.
                g.Constraints_Given = true;
            } else if (kind == "_magnetic_space_group_symop_id") {
                for (int h = 0; h < 3; ++h, ++k)
                    if (!Has(header(k), "_magnetic_space_group_symop_operation"))
                        return fail(" Error reading the _magnetic_space_group_symop_operation loop");
                data(k, c.ops, &c.op_lines);
                // Marks the underscore dialect of the operator rows; the other operator loops set
                // this to false, and a later loop overrides an earlier one.
                c.underscore_ops = true;
                c.ops_without_moments = false;
                // In this dialect the number of rows is taken as the multiplicity; the other
                // operator loops leave g.Multiplicity as it is.
                g.Multiplicity = static_cast<int>(c.ops.size());
            } else if (kind == "_space_group_symop.magn_id" || kind == "_space_group_symop_magn_id" ||
                       kind == "_space_group.magn_symop_id" || kind == "_space_group_symop.magn_centering_id" ||
                       kind == "_space_group_symop_magn_centering_id") {
                // The operator and centring loops; the library's writer names its operator loop
                // "_space_group.magn_symop_...", which is read as the dotted dialect.
                const bool centring = Has(kind, "centering");
                // Matches by a common stem, so a moment column is accepted as one of the loop's
                // names too; mxmymz below tells the two apart.
                auto names = [&](const std::string& l) {
                    return centring ? Has(l, "_space_group_symop.magn_centering") || Has(l, "_space_group_symop_magn_centering")
                                    : Has(l, "_space_group_symop.magn_operation") ||
                                          Has(l, "_space_group_symop_magn_operation") ||
                                          Has(l, "_space_group.magn_symop_operation");
                };
                auto mxmymz = [&](const std::string& l) {
                    return centring ? Has(l, "_space_group_symop.magn_centering_mxmymz") ||
                                          Has(l, "_space_group_symop_magn_centering_mxmymz")
                                    : Has(l, "_space_group_symop.magn_operation_mxmymz") ||
                                          Has(l, "_space_group_symop_magn_operation_mxmymz") ||
                                          Has(l, "_space_group.magn_symop_operation_mxmymz");
                };
                const char* err = centring ? " Error reading the _space_group_symop.magn_centering loop"
                                           : " Error reading the _space_group_symop.magn_operation loop";
                // The engine's writer gives the operator column alone, its rows right after it;
                // their moment parts follow from the rotations and the time reversals.
                const bool alone = names(header(k)) && Left(header(k + 1)).rfind('_', 0) != 0;
                // The first column is required in both forms. The second name may be absent only
                // when the next line does not start with an underscore, which is when the rows
                // begin there.
                if (!names(header(k)) || (!alone && !names(header(k + 1)))) return fail(err);
                // Leaves k on the first row: with the operator name at line index 20 and the
                // moment name at 21, k becomes 22; with the operator column alone it becomes 21.
                k += mxmymz(header(k + 1)) ? 2 : 1;
                if (centring) {
                    data(k, c.centrings, &c.centring_lines);
                    // Tells the later pass that these rows have no moment part to read.
                    c.centrings_without_moments = alone;
                } else {
                    data(k, c.ops, &c.op_lines);
                    c.underscore_ops = false;
                    c.ops_without_moments = alone;
                }
            } else if (kind == "_space_group_symop_magn_operation.id" || kind == "_space_group_symop_magn_centering.id") {
                // The newer names: the operator with its time reversal, the moment part optional.
                const bool centring = Has(kind, "centering");
                // The stem ends in a point, so the names of the operator loop cannot match those
                // of the centring loop.
                const std::string stem = centring ? "_space_group_symop_magn_centering." : "_space_group_symop_magn_operation.";
                bool moments = false;
                if (!Has(header(k), stem + "xyz"))
                    return fail(centring ? " Error reading the _space_group_symop.magn_centering loop"
                                         : " Error reading the _space_group_symop.magn_operation loop");
                // Starts by stepping over the xyz name, then passes the loop's other names in
                // whatever number and order they come. The one thing kept about them is whether a
                // moment column is present.
                for (++k; k < n && Has(header(k), stem); ++k) moments = moments || Has(header(k), "mxmymz");
                if (centring) {
                    data(k, c.centrings, &c.centring_lines);
                    c.centrings_without_moments = !moments;
                } else {
                    data(k, c.ops, &c.op_lines);
                    c.underscore_ops = false;
                    c.ops_without_moments = !moments;
                }
            } else if (kind == "_atom_site_label" || kind == "_magnetic_atom_site_label") {
                Atom_Site_Columns col;
                // Word 1 is the label. A name that is recognised takes the next position, and one
                // that is not still uses a position up, so the columns after it stay aligned with
                // the words of a row.
                int next = 2;
                for (int h = 0; h < 9 && k < n; ++h, ++k) {
                    const std::string& l = header(k);
                    if (Has(l, "_atom_site_type_symbol")) col.type = next++;
                    else if (Has(l, "_atom_site_fract_x")) col.x = next++;
                    else if (Has(l, "_atom_site_fract_y")) col.y = next++;
                    else if (Has(l, "_atom_site_fract_z")) col.z = next++;
                    else if (Has(l, "_atom_site_U_iso_or_equiv")) col.u = next++;
                    else if (Has(l, "_atom_site_B_iso_or_equiv")) col.b = next++;
                    else if (Has(l, "_atom_site_occupancy")) col.occ = next++;
                    else if (Has(l, "_atom_site_symmetry_multiplicity")) col.mult = next++;
                    else if (Has(l, "_atom_site_Wyckoff_label")) col.wyckoff = next++;
                    else if (Left(l).rfind("_atom_site_", 0) == 0) ++next;  // a column not read (the writer's adp_type)
                    else break;
                }
                // A position of 0 means that the column was not named; the three coordinates are
                // required, the other columns are not.
                if (col.x == 0 || col.y == 0 || col.z == 0) return fail(" Error reading the asymmetric unit of magnetic atoms");
                // The label counts as a word. With type, x, y, z, an unread column and the
                // occupancy after it, the positions run 2, 3, 4, 5, 6 and 7, next ends at 8 and a
                // row has 7 words.
                col.words = next - 1;
                c.atom_columns = col;
                data(k, c.atoms, &c.atom_lines);
                // A loop that ends with its names is a file cut there: its atoms are lost.
                if (c.atoms.empty())
                    return fail(" Error reading the asymmetric unit of magnetic atoms: the loop ends with its names, in line " +
                                std::to_string(k));
            } else if (kind == "_atom_site_moment_label" || kind == "_magnetic_atom_site_moment_label") {
                for (int h = 0; h < 3; ++h, ++k)
                    if (!Has(header(k), "_atom_site_moment_crystalaxis")) return fail(" Error reading the magnetic_atom_site_moment loop");
                // The label and the three components.
                c.moment_words = 4;
                data(k, c.moments, &c.moment_lines);
                // With no rows, k still stands just past the last name. As k counts from 0, its
                // value equals the number of that name's line counted from 1, which is what the
                // message gives.
                if (c.moments.empty())
                    return fail(" Error reading the magnetic_atom_site_moment loop: it ends with its names, in line " +
                                std::to_string(k));
            } else if (kind == "_atom_site_moment.label") {
                // The newer names: the three components, then columns such as the symmetry form.
                for (int h = 0; h < 3; ++h, ++k)
                    if (!Has(header(k), "_atom_site_moment.crystalaxis")) return fail(" Error reading the magnetic_atom_site_moment loop");
                c.moment_words = 4;
                // Each further column adds a word to the row: one symmetry column after the
                // components makes 5.
                for (; k < n && Has(header(k), "_atom_site_moment."); ++k) ++c.moment_words;
                data(k, c.moments, &c.moment_lines);
                if (c.moments.empty())
                    return fail(" Error reading the magnetic_atom_site_moment loop: it ends with its names, in line " +
                                std::to_string(k));
            } else {
                // With loop_ at index 10, k is 12 here, so i becomes 11 and the scan goes on at
                // 12. The remaining names and the rows then pass through the tests for single
                // items, and a following loop_ is found even without a blank line before it.
                i = k - 1;  // only the first header line is consumed
                continue;
            }
            i = k;  // the blank line that ended the data, or the end
            continue;
        }
        // Single items.
        const std::string lower = strings::L_Case(value);
        if (name == "_magnetic_space_group_standard_setting") {
            // The value is expected in quotes, so index 1 is its first letter: the y of 'yes'. The
            // size test covers a missing value, which reads as false.
            g.Standard_Setting = value.size() >= 2 && (value[1] == 'y' || value[1] == 'Y');
        } else if (Is(name, {"_parent_space_group.name_h-m", "_parent_space_group_name_h-m", "_parent_space_group.name_h-m_alt"})) {
            g.Parent_Symbol = Quoted(value);
        } else if (Is(name, {"_parent_space_group.it_number", "_parent_space_group_it_number"})) {
            int number = 0;
            // The bounds include 0, which stands for no parent group. The number goes to g only
            // after it has passed, so a refusal leaves Parent_Number as it was.
            if (std::string why = reading::Number_Problem(Unquoted(value), number, {0, 230, "0 (none) to 230"}); !why.empty())
                return fail(" Error reading the number of the parent space group => " +
                            reading::Refusal(file_name, static_cast<int>(i) + 1, 0, name, Unquoted(value), why));
            g.Parent_Number = number;
        } else if (Is(name, {"_space_group.magn_number_bns", "_magnetic_space_group_bns_number", "_space_group_magn.number_bns"})) {
            // "?" and "." give no number (the group named by its symbol).
            if (std::string why = Unknown(value) ? std::string() : Group_Number_Problem(Unquoted(value), 2); !why.empty())
                return fail(" Error reading the BNS number of the magnetic space group => " +
                            reading::Refusal(file_name, static_cast<int>(i) + 1, 0, name, Unquoted(value), why));
            // An unknown value skips the check but is still stored as written, so BNS_Number may
            // hold a question mark or a point, and code that splits it must allow for that. The OG
            // number below behaves the same way.
            g.BNS_Number = Unquoted(value);
        } else if (Is(name, {"_space_group.magn_name_bns", "_magnetic_space_group_bns_name", "_space_group_magn.name_bns"})) {
            g.BNS_Symbol = Unquoted(value);  // the engine's writer gives the symbol without quotes
        } else if (Is(name, {"_space_group.magn_number_og", "_magnetic_space_group_og_number", "_space_group_magn.number_og"})) {
            if (std::string why = Unknown(value) ? std::string() : Group_Number_Problem(Unquoted(value), 3); !why.empty())
                return fail(" Error reading the OG number of the magnetic space group => " +
                            reading::Refusal(file_name, static_cast<int>(i) + 1, 0, name, Unquoted(value), why));
            g.OG_Number = Unquoted(value);
        } else if (Is(name, {"_space_group.magn_name_og", "_magnetic_space_group_og_name", "_space_group_magn.name_og"})) {
            g.OG_Symbol = Quoted(value);
        } else if (Is(name, {"_magnetic_space_group.transform_from_parent_pp_abc",
                             "_magnetic_space_group_transform_from_parent_pp_abc"})) {
            g.Trn_From_Parent = Quoted(value);
        } else if (Is(name, {"_magnetic_space_group.transform_to_standard_pp_abc",
                             "_magnetic_space_group_transform_to_standard_pp_abc"})) {
            g.Trn_To_Standard = Quoted(value);
        } else {
            // Row p holds the two spellings of one parameter. Both fill the same slot of c, so
            // when a file gives both, the later line counts.
            static const char* cell_items[6][2] = {
                {"_cell_length_a", "_magnetic_cell_length_a"},   {"_cell_length_b", "_magnetic_cell_length_b"},
                {"_cell_length_c", "_magnetic_cell_length_c"},   {"_cell_angle_alpha", "_magnetic_cell_angle_alpha"},
                {"_cell_angle_beta", "_magnetic_cell_angle_beta"}, {"_cell_angle_gamma", "_magnetic_cell_angle_gamma"}};
            for (int p = 0; p < 6; ++p) {
                if (name != cell_items[p][0] && name != cell_items[p][1]) continue;
                // The value as written follows each refusal: "?" or a word cut in the middle of a
                // number reads as some other number, or as none.
                const std::string word(text::Trimmed(value));
                // Read in double precision and narrowed to float once accepted; c is not touched
                // when the value is refused.
                double v = 0, sd = 0;
                // An empty word does not reach the number reader; it gets a refusal of its own
                // below, which is given the line itself.
                const std::string why = word.empty() ? std::string("gives no value") : reading::Number_Sigma_Problem(word, v, sd);
                if (!why.empty())
                    return fail(" Error reading the magnetic unit cell parameter " + std::string(Cell_Names[p]) + " => " +
                                (word.empty() ? reading::Missing_Item_Refusal({file_name, static_cast<int>(i) + 1, line}, 2, name)
                                              : reading::Refusal(file_name, static_cast<int>(i) + 1, 0, name, word, why)));
                c.cell[static_cast<std::size_t>(p)] = static_cast<float>(v);
                // The text is kept beside the float, which may not hold all the digits as written.
                c.cell_text[static_cast<std::size_t>(p)] = word;
                c.cell_std[static_cast<std::size_t>(p)] = static_cast<float>(sd);
                // The a length alone decides that a cell is present, under either of its names;
                // the other five parameters do not set the flag.
                if (p == 0) g.Magnetic_Cell = true;
                break;
            }
        }
    }
    // True means that no line was refused, not that the file is complete: a file without
    // operators, atoms or a cell gets here as well, so the caller has to check for what it needs.
    return true;
}

}  // namespace halvane::magnetic
