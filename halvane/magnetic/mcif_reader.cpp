// Magnetic CIF reader: the first pass of mcif_items, then the cell, the operators with their
// centrings completed into the group, representations, propagation vectors and the atoms.
#include "halvane/magnetic/mcif_reader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/fractions.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/base/words.h"
#include "halvane/crystal/magnetic_form_factors.h"
#include "halvane/magnetic/group_from_mcif_ops.h"
#include "halvane/magnetic/magnetic_atom_services.h"
#include "halvane/magnetic/magnetic_operators.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/mcif_items.h"
#include "halvane/structure/file_lines.h"
#include "halvane/symmetry/lattice_vectors.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/symmetry_state.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::magnetic {
namespace {

using math3d::Mat3_I;
using math3d::Vec3_SP;

// Only leading blanks go. Trailing ones stay, and a blank text gives an empty string. Tabs are not
// looked for, because Read turns them into blanks before any line gets here.
std::string Left(std::string_view s)
{
    const auto p = s.find_first_not_of(' ');
    return p == std::string_view::npos ? std::string() : std::string(s.substr(p));
}

// Strips trailing blanks only. Lines padded to a fixed length need this before their last
// character means anything.
std::string Trim(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The first word of a text and the rest after it, left-adjusted.
std::string First_Word(const std::string& s) { return Left(s).substr(0, Left(s).find(' ')); }
// "1 x,y,z mx,my,mz" gives "x,y,z mx,my,mz". A text of one word, padded or not, gives an empty
// string, so chained calls run out quietly on a short line.
std::string After_First_Word(const std::string& s)
{
    const std::string l = Left(s);
    const auto b = l.find(' ');
    return b == std::string::npos ? std::string() : Left(l.substr(b));
}

// An x,y,z text of a moment matrix as mx,my,mz.
std::string Moment_Text(const std::string& xyz)
{
    std::string out;
    // "-x,y,z" becomes "-mx,my,mz". Signs, digits and commas pass through unchanged.
    for (char ch : Trim(strings::Remove_Blanks(xyz))) {
        if (ch == 'x' || ch == 'y' || ch == 'z') out += 'm';
        out += ch;
    }
    return out;
}

constexpr int Max_Mcif_Operators = 9216;  // 48 rotations times 192 translations
// Bounds of what a template's F10.5 fields can hold; no real site or moment comes near them.
constexpr float Max_Mcif_Coordinate = 1000.0f;
constexpr float Max_Mcif_Moment = 1000.0f;

// Returns false so that a refusal is one statement, return Fail(...), which sets the error and
// ends the read together.
bool Fail(std::string_view text)
{
    Set_Magnetic_Error(text);
    return false;
}

// Words of a data line: 15 words of at most 20 characters.
struct Words {
    std::array<std::string, 15> w;
    int count = 0;
    explicit Words(std::string_view line)
    {
        for (auto& x : w) x.assign(20, ' ');
        strings::Split_Words(line, w, count);
        // Keeps count within the array, so the bounds test in operator[] holds even if the split
        // reports more words than there are places.
        count = std::min(count, 15);
    }
    // Column 0, the mark of a name the loop does not have, gives an empty string, as does a column
    // past the row's end. Callers may therefore look up an optional column without testing it
    // first.
    std::string operator[](int col) const  // 1-based, blank when absent
    {
        return col >= 1 && col <= count ? Trim(w[static_cast<std::size_t>(col - 1)]) : std::string();
    }
};

// The moment part: the letters m taken out, the blanks squeezed, read as an x,y,z rotation.
bool Read_Moment_Part(const std::string& text, Mat3_I& rot)
{
    // "-mx,my,mz" becomes "-x,y,z" once the blanks left by the letters are squeezed out, so the
    // ordinary operator reader can take it. No translation is asked for, and the outcome comes
    // through the shared Symmetry_Error flag, read right after the call.
    std::string t = text;
    for (auto& ch : t)
        if (ch == 'm') ch = ' ';
    t = Trim(strings::Remove_Blanks(t));
    symmetry::Read_Xyz_Operator(t, 1, rot, nullptr, false);
    return !symmetry::Symmetry_Error;
}

// Why a time inversion as written is not +1 or -1, "" when it is (t holds it).
std::string Sign_Problem(const std::string& sign, int& t)
{
    // The range -1 to 1 still admits 0, so the second test is needed: "0" reads as a number in
    // range and is refused there.
    std::string why = reading::Number_Problem(sign, t, {-1, 1});
    if (why.empty() && t != 1 && t != -1) why = "is neither +1 nor -1";
    return why;
}

// An operator word "x,y,z,+1": the operator before the last comma and the sign after it, which
// must be +1 or -1; else why says so of the word sign quotes (the sign, or the whole word).
bool Split_Sign(const std::string& word, std::string& op, int& t, std::string& sign, std::string& why)
{
    // The last comma is the one that counts: "x,y,z,+1" splits into "x,y,z" and "+1". In a bare
    // "x,y,z" the text after it is "z", which is not meant as a number, so the whole word is
    // quoted as having no sign.
    const auto c = word.rfind(',');
    t = 0;
    if (c == std::string::npos || !reading::Meant_As_Number(word.substr(c + 1))) {
        sign = word;
        why = "has no time inversion after it (,+1 or ,-1)";
        return false;
    }
    op = word.substr(0, c);
    sign = word.substr(c + 1);
    why = Sign_Problem(sign, t);
    return why.empty();
}

// Uses at most two characters: "FE3+" gives "Fe", "O1" gives "O", and "MN" gives "Mn". The casts
// to unsigned char matter because toupper and tolower are undefined for negative char values.
std::string Chemical_Symbol(const std::string& w)
{
    if (w.empty()) return std::string();
    std::string s(1, static_cast<char>(std::toupper(static_cast<unsigned char>(w[0]))));
    if (w.size() >= 2 && std::string("1234567890+-").find(w[1]) == std::string::npos)
        s += static_cast<char>(std::tolower(static_cast<unsigned char>(w[1])));
    return s;
}

// A value that must read as one number of magnitude below bound, so that a damaged word never
// enters a structure as 0 nor overflows a template's field. CIF's "?" and "." stand for 0 where
// unknown may be (a displacement or a moment), never for a coordinate.
// why (when given) gets the reading layer's reason.
bool Checked_Value_Sigma(const std::string& word, float bound, float& value, float& sigma, bool unknown = true,
                         std::string* why = nullptr)
{
    // Both results are zeroed first, so a refused word leaves 0 behind rather than a value from an
    // earlier atom.
    value = sigma = 0.0f;
    if (word == "?" || word == ".") {
        if (!unknown && why) *why = "gives no value";
        return unknown;
    }
    // Value and deviation are read as doubles and checked against the bound before they are
    // narrowed to float. The deviation test is written as a negation so that a NaN fails it too.
    double v = 0, s = 0;
    std::string problem = reading::Number_Sigma_Problem(word, v, s, {-bound, bound});
    if (problem.empty() && !(std::fabs(s) < bound)) problem = "has a deviation past its range";
    // Written on success as well, with an empty text, so a reason from an earlier field does not
    // linger in the caller's string.
    if (why) *why = problem;
    if (!problem.empty()) return false;
    value = static_cast<float>(v);
    sigma = static_cast<float>(s);
    return true;
}

// Runs in a fixed order: first pass, cell, operators, centrings, group completion, then irreps,
// propagation vectors and atoms. Atoms need the completed group for their multiplicity and
// occupancy; constraints rewrite moments already read; atom types replace scattering symbols
// before the form factors are looked up. A false return can leave the outputs partly filled, with
// the reason in Mag_Error.
bool Read(std::span<const std::string> file_lines, std::string_view file_name, cells::Cell_Type& cell,
          Magnetic_Space_Group_Type& g, atoms::Magnetic_Atom_List_Type& al)
{
    // A copy, because the lines are altered below and the caller's must stay as given.
    std::vector<std::string> lines(file_lines.begin(), file_lines.end());
    for (auto& l : lines) {
        std::replace(l.begin(), l.end(), '\t', ' ');
        // Both pads short lines and cuts long ones, so later steps see lines of one length and
        // must trim before looking at a last character.
        l.resize(structure_files::File_Line_Length, ' ');
    }
    Reset_Magnetic_Space_Group(g);
    // A file that ends in a name without its value, or in part of a "loop_", is cut there: what
    // followed (a loop of atoms or moments) would be lost without a word.
    for (std::size_t k = lines.size(); k-- > 0;) {
        // Walks back from the end to the last line that holds a word; only that line is judged.
        // "_cell_length_a" alone is refused, as is "loo", while "_cell_length_a 5.4" has two words
        // and passes.
        const Words w(lines[k]);
        if (w.count == 0) continue;
        const std::string word = strings::L_Case(w[1]);
        if (w.count == 1 && (word[0] == '_' || (word.size() < 5 && std::string_view("loop_").starts_with(word))))
            return Fail(" The MCIF file " + Trim(std::string(file_name)) + " ends in line " + std::to_string(k + 1) +
                        " with " + w[1] + ": no value follows, the file is cut");
        break;
    }
    Mcif_Content c;
    if (!Scan_Magnetic_Cif(lines, g, c, Trim(std::string(file_name)))) return false;

    // A template's F11.6 cell fields hold lengths below 10000 A.
    static constexpr const char* Cell_Items[6] = {"_cell_length_a", "_cell_length_b", "_cell_length_c",
                                                  "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
    // Lengths are the first three entries and angles the rest, each with its own limit. The
    // negated comparison also refuses a NaN, which a plain "too large" test would let through.
    for (std::size_t k = 0; k < 6; ++k)
        if (!(std::abs(c.cell[k]) < (k < 3 ? 10000.0f : 360.0f)))
            return Fail(" Error reading the cell: " + std::string(Cell_Items[k]) + " " + io::Format("(g14.6)", {c.cell[k]}) +
                        " is beyond the cell's range (written " + c.cell_text[k] + ")");
    // Without this flag the caller's cell is left as it was passed in, deviations included.
    if (g.Magnetic_Cell) {
        cells::Set_Crystal_Cell({c.cell[0], c.cell[1], c.cell[2]}, {c.cell[3], c.cell[4], c.cell[5]}, cell);
        cell.Cell_Lengths_Std = {c.cell_std[0], c.cell_std[1], c.cell_std[2]};
        cell.Cell_Angles_Std = {c.cell_std[3], c.cell_std[4], c.cell_std[5]};
    }

    // Operators.
    const std::string name_text = Trim(std::string(file_name));
    if (c.ops.empty()) return Fail(" No symmetry operators have been provided in the MCIF file " + name_text);
    const int nops = static_cast<int>(c.ops.size());
    const int ncent = static_cast<int>(c.centrings.size());
    // In the dotted dialect the count is the product: 8 operators with 2 centrings give 16. In the
    // underscore dialect the value g already holds after the first pass is kept.
    if (!c.underscore_ops) g.Multiplicity = ncent > 0 ? nops * ncent : nops;
    // Far beyond any magnetic group of a real cell; the completion is quadratic in the count.
    if (g.Multiplicity > Max_Mcif_Operators)
        return Fail(" Too many symmetry operators in the MCIF file: " + std::to_string(g.Multiplicity));
    const auto mult = static_cast<std::size_t>(g.Multiplicity);
    // Sized for the whole product at once, because the centring loop stores its operators by index
    // after the listed ones.
    g.Op_Symbols.assign(mult, {});
    g.Ops.assign(mult, {});
    g.MOp_Symbols.assign(mult, {});
    g.MOps.assign(mult, {});
    // The refusal names the line and the sign as written (the operator, where it has none).
    auto time_error = [&](const std::string& line, const std::vector<int>& at, std::size_t row, const std::string& word,
                          const std::string& why) {
        const int n = row < at.size() ? at[row] : 0;
        return Fail(" Error reading the time inversion in line: " + Trim(Left(line)) + " => " +
                    reading::Refusal(file_name, n, 0, "time inversion", word, why));
    };
    for (int k = 0; k < nops; ++k) {
        const auto kk = static_cast<std::size_t>(k);
        const std::string& line = c.ops[kk];
        // Drops the row's id. From "1 x,y,z,+1 mx,my,mz" the operator word is "x,y,z,+1" and the
        // moment word "mx,my,mz". The underscore dialect keeps the sign apart, as the fourth word
        // of the line.
        std::string rest = After_First_Word(line);
        std::string op = First_Word(rest);
        std::string mom = First_Word(After_First_Word(rest));
        int t = 0;
        if (c.underscore_ops) {
            const std::string sign = First_Word(After_First_Word(After_First_Word(rest)));
            if (const std::string why = Sign_Problem(sign, t); !why.empty()) return time_error(line, c.op_lines, kk, sign, why);
        } else {
            std::string head, sign, why;
            if (!Split_Sign(op, head, t, sign, why)) return time_error(line, c.op_lines, kk, sign, why);
            // The symbol and the operator reader both get the text without its sign; t already
            // holds the sign.
            op = head;
        }
        g.Op_Symbols[kk] = op;
        // Phase carries the time inversion, +1 or -1, as a float. The centring loop multiplies it
        // further.
        g.MOps[kk].Phase = static_cast<float>(t);
        symmetry::Read_Xyz_Operator(op, 1, g.Ops[kk].Rot, &g.Ops[kk].Tr);
        if (symmetry::Symmetry_Error)
            return Fail(" Error reading the operator in line: " + Trim(Left(line)));
        // With no moment part in the loop, the matrix comes from the rotation and the time
        // inversion, and the symbol is then built from that matrix. Otherwise the written symbol
        // is kept and the matrix read from it.
        if (c.ops_without_moments) {
            g.MOps[kk].Rot = Moment_Matrix(g.Ops[kk].Rot, t);
            std::string xyz(40, ' ');
            symmetry::Build_Xyz_String(g.MOps[kk].Rot, Vec3_SP{}, xyz);
            g.MOp_Symbols[kk] = Moment_Text(xyz);
        } else {
            g.MOp_Symbols[kk] = mom;
            if (!Read_Moment_Part(mom, g.MOps[kk].Rot))
                return Fail(" Error reading the moment part in line: " + Trim(Left(line)));
        }
    }
    if (!c.underscore_ops && ncent >= 2) {
        // n is the next free slot and runs on across centrings. With 8 operators and 2 centrings
        // it goes from 8 to 15.
        std::size_t n = static_cast<std::size_t>(nops);
        // Starts at the second row: slots 0 to nops - 1 already hold the operators as listed,
        // which is what an identity centring would give. The loop therefore relies on the first
        // row being the identity.
        for (int ci = 1; ci < ncent; ++ci) {
            const std::string& line = c.centrings[static_cast<std::size_t>(ci)];
            std::string word = First_Word(After_First_Word(line)), head, sign, why;
            int t = 0;
            if (!Split_Sign(word, head, t, sign, why))
                return time_error(line, c.centring_lines, static_cast<std::size_t>(ci), sign, why);
            // A centring contributes its translation v and its time inversion t; the rotation is
            // received only because the reader returns it.
            Mat3_I rot{};
            Vec3_SP v{};
            symmetry::Read_Xyz_Operator(head, 1, rot, &v);
            if (symmetry::Symmetry_Error) return Fail(" Error reading the centring in line: " + Trim(Left(line)));
            for (int k = 0; k < nops; ++k, ++n) {
                const auto kk = static_cast<std::size_t>(k);
                g.Ops[n].Rot = g.Ops[kk].Rot;
                const auto& tr = g.Ops[kk].Tr;
                // The sum can leave the cell, so it is brought back: 3/4 + 1/2 = 5/4 becomes 1/4.
                g.Ops[n].Tr = mathgen::Reduce_Into_Unit_Cell(std::array<float, 3>{tr[0] + v[0], tr[1] + v[1], tr[2] + v[2]});
                // A centring with time inversion -1 reverses the moment: every entry of the matrix
                // changes sign, and Phase below goes from +1 to -1 or back.
                for (int a = 0; a < 3; ++a)
                    for (int b = 0; b < 3; ++b) g.MOps[n].Rot[a][b] = t * g.MOps[kk].Rot[a][b];
                g.MOps[n].Phase = static_cast<float>(t) * g.MOps[kk].Phase;
                // The symbols are rebuilt from the new matrices, since the listed operator's text
                // lacks the added translation and sign.
                std::string xyz(40, ' ');
                symmetry::Build_Xyz_String(g.Ops[n].Rot, g.Ops[n].Tr, xyz);
                g.Op_Symbols[n] = xyz;
                symmetry::Build_Xyz_String(g.MOps[n].Rot, Vec3_SP{}, xyz);
                g.MOp_Symbols[n] = Moment_Text(xyz);
            }
        }
    }
    // The operators and multiplicity count as final only after this call; the orbit count and the
    // occupancy scaling below use them. Its failure is seen only through Mag_Error, so that flag
    // has to be clear when Read starts, which Read_Magnetic_Cif_Lines sees to.
    Complete_Magnetic_Group_From_Ops(g);
    if (Mag_Error) return false;

    // Irreducible representations.
    g.Num_Irreps = static_cast<int>(c.irreps.size());
    if (g.Num_Irreps > 0) {
        const auto nr = static_cast<std::size_t>(g.Num_Irreps);
        g.Irrep_Dim.assign(nr, 0);
        g.Small_Irrep_Dim.assign(nr, 0);
        g.Irrep_Modes_Number.assign(nr, 0);
        g.Irrep_Id.assign(nr, {});
        g.Irrep_Direction.assign(nr, {});
        g.Irrep_Action.assign(nr, {});
        const auto& col = c.irrep_columns;
        // Unlike atom values, an irrep number that does not read is taken as 0 and does not stop
        // the file.
        auto integer = [](const std::string& w) {
            int v = 0;
            return reading::Number_Problem(w, v).empty() ? v : 0;
        };
        for (std::size_t r = 0; r < nr; ++r) {
            const Words w(c.irreps[r]);
            g.Irrep_Id[r] = w[1];
            // A "?" as id says the representations are unknown: the count goes to 0 and the
            // remaining rows are skipped. The arrays keep their size, so Num_Irreps is what tells
            // how many entries count.
            if (w[1] == "?") {
                g.Num_Irreps = 0;
                break;
            }
            // A column number of 0 means the loop lacks that name, and the field keeps the 0 or
            // blank assigned above.
            if (col.dim) g.Irrep_Dim[r] = integer(w[col.dim]);
            if (col.small_dim) g.Small_Irrep_Dim[r] = integer(w[col.small_dim]);
            if (col.direction) g.Irrep_Direction[r] = w[col.direction];
            if (col.action) g.Irrep_Action[r] = w[col.action];
            if (col.modes) g.Irrep_Modes_Number[r] = integer(w[col.modes]);
        }
    }

    // Propagation vectors.
    for (int k = 0; k < g.Num_Kvec; ++k) {
        const auto kk = static_cast<std::size_t>(k);
        const std::string line = Left(c.kvecs[kk]);
        // Kvec_Label and Kvec are indexed here without being sized, so they must already hold
        // Num_Kvec entries.
        g.Kvec_Label[kk] = First_Word(line);
        std::string part = After_First_Word(line);
        char sep = ' ';
        if (c.kxkykz) {
            // The value in quotes loses them; files that write it bare are read as they are.
            part = Trim(part);
            if (part.size() >= 2 && (part[0] == '\'' || part[0] == '"')) part = part.substr(1, part.size() - 2);
            sep = ',';
        }
        std::array<int, 5> pos{};
        int count = 0;
        strings::Find_Char_Positions(part, sep, pos, count);
        if (count < 2) return Fail(" Error reading the propagation vector loop");
        const auto p1 = static_cast<std::size_t>(pos[0]), p2 = static_cast<std::size_t>(pos[1]);
        // Turns three bare numbers into a triple the matrix reader understands. The positions
        // count from 1: for "1/2,0,0" they are 4 and 6, the pieces are "1/2", "0" and "0", and the
        // text becomes "1/2a,0b,0c".
        const std::string expr = part.substr(0, p1 - 1) + "a," + part.substr(p1, p2 - p1 - 1) + "b," +
                                 Trim(part.substr(p2)) + "c";
        mathgen::Matrix<float> m;
        strings::Get_Matrix_From_Triple(Trim(strings::Remove_Blanks(expr)), m, "abc");
        if (strings::String_Error) return Fail(" Error reading the propagation vector loop");
        // Each component carries its own letter, so the vector is the diagonal: "1/2a,0b,0c" gives
        // 0.5, 0, 0. In the check that follows, c is one component and hides the Mcif_Content of
        // the same name; a NaN fails that check too.
        g.Kvec[kk] = {m(0, 0), m(1, 1), m(2, 2)};
        // A propagation vector stands within the reciprocal cell: a component beyond 1 is none
        // (nor could it be written back).
        for (const float c : g.Kvec[kk])
            if (!(std::fabs(c) <= 1.0f))
                return Fail(" Error reading the propagation vector loop: a component of " + Trim(g.Kvec_Label[kk].value) +
                            " is beyond 1");
    }

    // Atoms.
    if (c.atoms.empty()) {
        // A file without atoms is still a good read. Moments, constraints and atom types are
        // passed over, since they have no atom to apply to.
        al.Num_Atoms = 0;
        return true;
    }
    atoms::Allocate_Mag_Atom_List(static_cast<int>(c.atoms.size()), al);
    const auto& col = c.atom_columns;
    // The factor in B = 8 pi^2 U: a U of 0.01 gives a B of about 0.79.
    constexpr float Eight_Pi2 = 78.95683f;
    for (std::size_t i = 0; i < c.atoms.size(); ++i) {
        auto& a = al.Atoms[i];
        const Words w(c.atoms[i]);
        a.Label = w[1];
        // With a type column the scattering symbol keeps up to four characters as written, charge
        // included. Without one, both symbols come from the label, so "Fe1" gives "Fe".
        if (col.type) {
            a.Sfac_Symbol = w[col.type].substr(0, 4);
            a.Chem_Symbol = Chemical_Symbol(w[col.type]);
        } else {
            a.Chem_Symbol = Chemical_Symbol(w[1]);
            a.Sfac_Symbol = a.Chem_Symbol.trimmed();
        }
        const int line = i < c.atom_lines.size() ? c.atom_lines[i] : 0;
        std::string why;
        // Holds why by reference, so it reports the reason from the latest Checked_Value_Sigma
        // call; it must be used before another call replaces that text.
        const auto field_error = [&](const char* field, int column) {
            return Fail(" Error reading the " + std::string(field) + " of atom #" + std::to_string(i + 1) + " => " +
                        reading::Refusal(file_name, line, column, field, w[column], why));
        };
        // A row short of its loop's values gives its words to the wrong columns.
        if (w.count != col.words)
            return Fail(" Error reading atom #" + std::to_string(i + 1) + ": " + std::to_string(w.count) + " values for the " +
                        std::to_string(col.words) + " of its loop => " +
                        (w.count < col.words ? reading::Missing_Item_Refusal({file_name, line, c.atoms[i]}, w.count + 1, "")
                                             : reading::Refusal(file_name, line, col.words + 1, "", w[col.words + 1],
                                                                "stands past the values of its loop")));
        const std::array<int, 3> xyz{col.x, col.y, col.z};
        // Unknown values are not allowed here: a "?" would otherwise put the atom at 0 on that
        // axis.
        for (std::size_t k = 0; k < 3; ++k)
            if (!Checked_Value_Sigma(w[xyz[k]], Max_Mcif_Coordinate, a.X[k], a.X_Std[k], false, &why))
                return field_error(k == 0 ? "x coordinate" : k == 1 ? "y coordinate" : "z coordinate", xyz[k]);
        // U wins when the loop gives both U and B. Its bound is divided by the same factor, about
        // 12.67, so that the B made from it stays below 1000.
        if (col.u) {
            float u = 0, su = 0;
            if (!Checked_Value_Sigma(w[col.u], Max_Mcif_Coordinate / Eight_Pi2, u, su, true, &why)) return field_error("Uiso", col.u);
            a.U_Equiv = u;
            a.Biso = Eight_Pi2 * u;
            a.Biso_Std = Eight_Pi2 * su;
        } else if (col.b) {
            if (!Checked_Value_Sigma(w[col.b], Max_Mcif_Coordinate, a.Biso, a.Biso_Std, true, &why)) return field_error("Biso", col.b);
            a.U_Equiv = a.Biso / Eight_Pi2;
        } else {
            a.Biso = a.Biso_Std = a.U_Equiv = 0.0f;
        }
        a.U_Kind = "u_ij";
        // An occupancy column must hold a number, and "?" or "." is refused. Only a loop without
        // the column gets full occupancy.
        if (col.occ) {
            if (!Checked_Value_Sigma(w[col.occ], Max_Mcif_Coordinate, a.Occ, a.Occ_Std, false, &why))
                return field_error("occupancy", col.occ);
        } else {
            a.Occ = 1.0f;
            a.Occ_Std = 0.0f;
        }
        // The written multiplicity is taken only from 1 up to the group's own; 0, a larger number
        // or an unreadable word leads to the count instead.
        int m = 0;
        // A multiplicity the group cannot give (or none that reads) is counted instead.
        if (col.mult && reading::Number_Problem(w[col.mult], m).empty() && m >= 1 && m <= g.Multiplicity) {
            a.Mult = m;
        } else {
            // No readable multiplicity: the orbit counted, modulo primitive translations.
            std::vector<Vec3_SP> orbit{a.X};
            // Starts at 1 because the atom itself is already in the orbit, standing for the first
            // operator.
            for (int j = 1; j < g.Multiplicity; ++j) {
                const Vec3_SP v = mathgen::Reduce_Into_Unit_Cell(
                    symmetry::Apply_Symmetry_Operator(g.Ops[static_cast<std::size_t>(j)], a.X));
                bool seen = false;
                // Two images are one point when they differ by a lattice vector of the primitive
                // setting, so the unreduced starting position can be compared as it is. For the
                // identity and an inversion at the origin, an atom at 0,0,0 counts 1 and one at
                // 0.1,0.2,0.3 counts 2.
                for (const auto& p : orbit)
                    if (symmetry::Is_Lattice_Vector({p[0] - v[0], p[1] - v[1], p[2] - v[2]}, "P")) {
                        seen = true;
                        break;
                    }
                if (!seen) orbit.push_back(v);
            }
            a.Mult = static_cast<int>(orbit.size());
        }
        // From here on Occ is the occupancy times multiplicity over group order, not the value in
        // the file: a full site of multiplicity 4 in a group of 16 holds 0.25. This is why the
        // group must be complete first.
        a.Occ = a.Occ * static_cast<float>(a.Mult) / static_cast<float>(g.Multiplicity);
        if (col.wyckoff) a.Site_Letter = Left(w[col.wyckoff]).substr(0, 1);
    }

    // Moments.
    for (std::size_t m = 0; m < c.moments.size(); ++m) {
        const Words w(c.moments[m]);
        const int line = m < c.moment_lines.size() ? c.moment_lines[m] : 0;
        if (w.count != c.moment_words)
            return Fail(" Error reading magnetic moment #" + io::Format("(i4)", {static_cast<int>(m + 1)}) +
                        " -> 4 items expected in this line: 'Label mx my mz', read: " + Trim(Left(c.moments[m])) + " => " +
                        (w.count < c.moment_words ? reading::Missing_Item_Refusal({file_name, line, c.moments[m]}, w.count + 1, "")
                                                  : reading::Refusal(file_name, line, c.moment_words + 1, "", w[c.moment_words + 1],
                                                                     "stands past the values of its loop")));
        const std::string label = w[1].substr(0, 10);
        // Does not stop at the first match: all atoms carrying the label get the moment. A label
        // that matches none changes nothing.
        for (auto& a : al.Atoms) {
            if (a.Label.trimmed() != label) continue;
            // Word 1 is the label, so component k stands in column k + 2. Unknown values are
            // refused, as for coordinates.
            for (int k = 0; k < 3; ++k) {
                std::string why;
                if (!Checked_Value_Sigma(w[k + 2], Max_Mcif_Moment, a.SkR[0][static_cast<std::size_t>(k)],
                                         a.SkR_Std[0][static_cast<std::size_t>(k)], false, &why))
                    return Fail(" Error reading m" + std::string(1, "xyz"[k]) + " of magnetic moment #" + std::to_string(m + 1) +
                                " => " + reading::Refusal(file_name, line, k + 2, "m" + std::string(1, "xyz"[k]), w[k + 2], why));
                // The file's moment is real, so the imaginary part and its deviation are set to
                // zero.
                a.SkI[0][static_cast<std::size_t>(k)] = 0.0f;
                a.SkI_Std[0][static_cast<std::size_t>(k)] = 0.0f;
            }
            a.Moment = 99.0f;
        }
    }

    // Moment symmetry constraints, on the moments just read.
    for (const auto& line0 : c.constraints) {
        const std::string line = Left(line0);
        const std::string label = First_Word(line).substr(0, 10);
        std::string rest = After_First_Word(line);
        // A constraint may come with commas or as three words. "Fe1 mx mx 0" is joined into
        // "mx,mx,0", so both forms go through the same matrix reader.
        if (rest.find(',') == std::string::npos) {
            const std::string w1 = First_Word(rest), r1 = After_First_Word(rest);
            const std::string w2 = First_Word(r1), r2 = After_First_Word(r1);
            rest = w1 + "," + w2 + "," + Trim(r2);
        }
        // The letters become blanks and are squeezed out below, turning "mx,mx,0" into "x,x,0".
        for (auto& ch : rest)
            if (ch == 'm') ch = ' ';
        mathgen::Matrix<float> C;
        strings::Get_Matrix_From_Triple(Trim(strings::Remove_Blanks(rest)), C, "xyz");
        if (strings::String_Error) return Fail(" Error reading the moment constraint in line: " + Trim(line));
        for (auto& a : al.Atoms) {
            if (a.Label.trimmed() != label) continue;
            for (auto& R : a.SkR) {
                // A copy is needed because R is overwritten component by component while the
                // products still use the old values. With "x,x,0" a moment of (2, 9, 9) becomes
                // (2, 2, 0): the second component is replaced by the first and the third vanishes.
                const Vec3_SP r = R;
                for (int i = 0; i < 3; ++i) {
                    const auto ii = static_cast<std::size_t>(i);
                    R[ii] = C(ii, 0) * r[0] + C(ii, 1) * r[1] + C(ii, 2) * r[2];
                }
            }
            a.Info = line0.substr(0, std::min<std::size_t>(line0.size(), 40));
            a.Moment = 99.0f;
        }
    }

    // Atom types.
    for (const auto& line : c.atom_types) {
        const Words w(line);
        for (auto& a : al.Atoms) {
            // The match is exact, against a symbol already in the form "Fe", and applies to all
            // atoms of that element.
            if (a.Chem_Symbol.trimmed() != w[1]) continue;
            a.Sfac_Symbol = w[2].substr(0, 4);
            // A "." still replaces the scattering symbol but leaves Moment as it was.
            if (w[2] != ".") a.Moment = 99.0f;
        }
    }

    // The tables must be set up before the row search below, which runs last because the atom
    // types may just have changed the symbols.
    scattering::Set_Magnetic_Form_Factor_Tables();
    for (auto& a : al.Atoms) {
        const auto row = scattering::Find_Magnetic_J0_Row(Get_Magnetic_Form_Code(a.Sfac_Symbol.trimmed()).substr(0, 4));
        // Without a matching row, Ind[1] keeps its earlier value and the read still succeeds.
        if (row > 0) a.Ind[1] = static_cast<std::int32_t>(row);
    }
    return true;
}

}  // namespace

// Success or failure is left in shared state: Mag_Error and its message for the caller,
// Structure_File_Warning for a file read whole whose last line has no line end.
void Read_Magnetic_Cif(std::string_view file_name, cells::Cell_Type& cell, Magnetic_Space_Group_Type& g,
                       atoms::Magnetic_Atom_List_Type& atom_list)
{
    structure_files::File_Lines_Type file;
    structure_files::Clear_Structure_File_Error();
    structure_files::File_To_Line_List(file_name, file);
    // Runs even when the file could not be read, and clears the magnetic error on its way in. The
    // file's own error is therefore set after it, where it replaces whatever the empty lines led
    // to.
    Read_Magnetic_Cif_Lines(file.Lines, file_name, cell, g, atom_list);
    // A file that gave no line says why, rather than what its lines lack.
    if (structure_files::Structure_File_Error) return Set_Magnetic_Error(structure_files::Structure_File_Message.trimmed());
    // The last-line rule: a last line without its line end is read as any line; a file read whole
    // is said to end so (Structure_File_Warning), a refused one may be cut there.
    structure_files::Clear_Structure_File_Note();
    // A blank last line without its end has lost nothing, so it gets neither a warning nor an
    // addition to the error.
    if (!file.Unended || file.Lines.empty() || text::Is_Blank(file.Lines.back())) return;
    const std::string name = Trim(std::string(file_name));
    const int last = static_cast<int>(file.Lines.size());
    if (Mag_Error)
        return Set_Magnetic_Error(std::string(Mag_Error_Message.trimmed()) + " => " + reading::Cut_Refusal(name, last, file.Lines.back()));
    structure_files::Structure_File_Warning = reading::Unended_Line_Warning(name, last);
}

// Entry for lines already in memory. The group and atom list start afresh, while cell is handed on
// as it is.
void Read_Magnetic_Cif_Lines(std::span<const std::string> lines, std::string_view file_name, cells::Cell_Type& cell,
                             Magnetic_Space_Group_Type& g, atoms::Magnetic_Atom_List_Type& atom_list)
{
    g = Magnetic_Space_Group_Type{};
    atom_list = atoms::Magnetic_Atom_List_Type{};
    Clear_Magnetic_Error();
    // The result is not passed on; callers test Mag_Error, which was cleared just above.
    Read(lines, file_name, cell, g, atom_list);
}

}  // namespace halvane::magnetic
