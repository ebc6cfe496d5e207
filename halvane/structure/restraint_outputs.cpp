// Restraint proposals and CIF geometry loops of the distance listing with standard deviations.
#include "halvane/structure/restraint_outputs.h"

#include <array>
#include <cmath>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/base/value_sigma.h"
#include "halvane/structure/geometry_state.h"
#include "halvane/symmetry/rotation_order.h"
#include "halvane/symmetry/symmetry_codes.h"

namespace halvane::geometry::detail {

namespace {

// Gathers what a distance search finds and writes it as text in two independent ways, as restraint
// proposals and as CIF. Open_Restraints must come first on the restraint side: it tabulates a
// rotation number and a shift per group operator, and the later distance and angle steps look
// their operators up there. Distance and keyword lines wait in stores until Close_Restraints
// writes them, while the angle tables go straight to the unit. Cif_Start writes the symmetry block
// at once, Cif_Bond and Cif_Angle fill stores, and Cif_Close turns these into loops but leaves the
// unit open.
constexpr std::size_t Store_Line = 132;
constexpr std::size_t Restraint_Capacity = 3500;
// Bonds and angles beyond these counts are dropped, so the CIF loops keep the first ones found,
// unlike the restraint stores, where the last line is replaced.
constexpr std::size_t Cif_Bond_Capacity = 1500;
constexpr std::size_t Cif_Angle_Capacity = 6000;

constexpr std::array<std::string_view, 11> Heading = {
    " FILE with lines for soft distance and angle constraints (restraints).",
    " It is intended to help editing PCR files with restraints by pasting, ",
    " after correcting the values as wished, to the appropriate lines.  ",
    " Lines with repeated identical distances have been excluded because symmetry ",
    " already force a hard constraint.",
    " Accidental coincidences have also been excluded, check that in list of distances! ",
    "",
    " Warning! ",
    " Symmetry constrained angles have not been eliminated,",
    " this has to be performed by hand!",
    "",
};

constexpr std::string_view Equals_Line = "   ========================================= ";
constexpr std::string_view Cif_Bar = "#=============================================================================#";

void Line(int u, std::string_view s) { io::Write_Formatted(u, "(a)", {s}); }

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// A line of a store: what is written, cut or padded to 132 characters.
std::string Store(std::string_view s) { return text::Pad(s, Store_Line); }

// Appends to a store of 3500 lines; a full store lets the new line replace its last one.
void Push_Capped(std::vector<std::string>& store, std::string line)
{
    if (store.size() < Restraint_Capacity) store.push_back(std::move(line));
    else store.back() = std::move(line);
}

// The text is filled into a fixed field of 20 characters; the CIF lines take its first 12.
std::string Value_Sigma(float v, float s)
{
    std::string t(20, ' ');
    strings::Get_Value_Sigma_Text(v, s, t);
    return t;
}

// Takes the lattice translation of the entry alone, not the sum of Full_Translation that the
// listings print.
std::string Symmetry_Code(int op, const Vec3_SP& t)
{
    std::string c(8, ' ');
    symmetry::Build_Symmetry_Code(op, t, c);
    return Trim(c);
}

// " nnn_abc": the operator's index and each translation component plus 5.
std::string Site_Code(int op, const Vec3_SP& t)
{
    // Operator 3 with translation (0, -1, 1) gives "   3_546". One digit per component holds
    // translations from -5 to 4.
    return io::Format("(a,i3,a,3i1)", {" ", op, "_", mathgen::Nint(t[0] + 5.0f), mathgen::Nint(t[1] + 5.0f),
                                       mathgen::Nint(t[2] + 5.0f)});
}

std::string Left_Adjusted(const std::string& s) { return text::Adjust_Left(s); }

// Operators count from 1 and the table from 0; op must lie between 1 and the multiplicity of the
// group given to Open_Restraints.
int Rotation_Number(const Restraint_Writer& w, int op) { return w.rotation_numbers[static_cast<std::size_t>(op - 1)]; }

// The lattice translation plus the operator's own shift: t = (-1, 0, 0) with Tr = (0.5, 0, 0)
// gives (-0.5, 0, 0).
Vec3_SP Full_Translation(const Restraint_Writer& w, const Entry& n)
{
    const Vec3_SP& tr = w.operator_shifts[static_cast<std::size_t>(n.op - 1)];
    return {n.t[0] + tr[0], n.t[1] + tr[1], n.t[2] + tr[2]};
}

// Holds for rotation number 1 with a total translation of zero, the three absolute components
// summing to less than 0.001. A neighbour shifted by a whole cell, t = (1, 0, 0) with no operator
// shift, sums to 1 and fails.
bool Untransformed(const Restraint_Writer& w, const Entry& n)
{
    const Vec3_SP tau = Full_Translation(w, n);
    return Rotation_Number(w, n.op) == 1 && std::fabs(tau[0]) + std::fabs(tau[1]) + std::fabs(tau[2]) < 0.001f;
}

// Joins of a keyword line: the line so far loses its trailing blanks, then the separator and
// the item without its trailing blanks follow.
void Join(std::string& line, std::string_view separator, std::string_view item)
{
    // An empty separator glues the item on, which is how a symmetry code follows directly after
    // its atom label.
    line = Trim(line) + std::string(separator) + Trim(item);
}

}  // namespace

bool Open_Restraints(Restraint_Writer& w, int unit, std::string_view file_name, const symmetry::Space_Group_Type& group)
{
    // The writer is emptied before the open and gets its unit only after success, so after a
    // failure the unit is 0 and Abandon_Restraints closes nothing.
    w = Restraint_Writer{};
    const std::string name = Trim(file_name);
    if (io::Open_Whole_File(unit, name) != 0) {
        Set_Geometry_Error(" => The restraints file cannot be opened: " + name);
        return false;
    }
    w.unit = unit;
    for (std::string_view h : Heading) Line(unit, h);
    // The rotation numbers are looked up as the control file counts them; a rotation outside
    // the list searched gets 0, and the symmetry module's pair is left as the caller had it.
    const bool saved_error = symmetry::Symmetry_Error;
    const Error_Message saved_message = symmetry::Symmetry_Error_Message;
    const int first = group.Hexagonal_Ops ? 25 : 1, last = group.Hexagonal_Ops ? 36 : 24;
    for (int j = 1; j <= group.Multiplicity; ++j) {
        // Set afresh for each operator, so a lookup that finds nothing cannot carry over the
        // number of the operator before.
        int index = 0;
        symmetry::Find_Rotation_Index(group.Ops[static_cast<std::size_t>(j - 1)].Rot, first, last, index);
        w.rotation_numbers.push_back(index);
        w.operator_shifts.push_back(group.Ops[static_cast<std::size_t>(j - 1)].Tr);
    }
    symmetry::Symmetry_Error = saved_error;
    symmetry::Symmetry_Error_Message = saved_message;
    return true;
}

// Keeps one line per distinct distance between two labels, together with its DFIX line. The table
// line is built first because its text is what repeats are judged by.
void Distance_Restraint(Restraint_Writer& w, const atoms::Atom_Type& centre, const Entry& n, float d, float s)
{
    const Vec3_SP tau = Full_Translation(w, n);
    std::string line(Store_Line, ' ');
    // The field widths fix the columns compared below: labels at 0 to 3 and 6 to 9, distance and
    // sigma from 50 on. A change to this format must be carried into those offsets.
    io::Write_Internal(line, "(a4,2x,a4,i5,3f10.5,5x,2f7.4)",
                       {centre.Label, n.atom->Label, Rotation_Number(w, n.op), tau[0], tau[1], tau[2], d, s});
    for (auto it = w.distance_lines.rbegin(); it != w.distance_lines.rend(); ++it) {
        const std::string& old = *it;
        // Distances are compared as printed, with four decimals: 1.95432 and 1.95434 both read
        // 1.9543 and count as equal if their sigmas print alike too. Rotation number and
        // translation lie before column 50 and play no part.
        if (old.compare(50, std::string::npos, line, 50, std::string::npos) != 0) continue;
        const bool same = old.compare(0, 4, line, 0, 4) == 0 && old.compare(6, 4, line, 6, 4) == 0;
        // The same pair met from its other end, A to B and later B to A, has its labels swapped
        // and is also a repeat.
        const bool crossed = old.compare(0, 4, line, 6, 4) == 0 && old.compare(6, 4, line, 0, 4) == 0;
        if (same || crossed) return;
    }
    std::string dfix = io::Format("(a,2f9.5)", {"DFIX ", d, s});
    Join(dfix, "  ", centre.Label.value);
    Join(dfix, "  ", n.atom->Label.value);
    // Only the neighbour carries a code; the central atom is written by its label alone.
    Join(dfix, "", Symmetry_Code(n.op, n.t));
    // Both stores grow together and replace their last line together when full, so a DFIX line
    // keeps the same position as its distance line.
    Push_Capped(w.distance_lines, line);
    Push_Capped(w.dfix_lines, Store(dfix));
}

// Written to the unit at once, so it has to be called before the Angle_Restraints calls of the
// same centre to stand above their table rows.
void Angle_Heading(Restraint_Writer& w, const atoms::Atom_Type& centre)
{
    io::Write_Formatted(w.unit, "(a,a)", {"=> Help for possible angle restraints around atom ", centre.Label});
}

// Turns one triangle of atoms into up to four table rows and AFIX lines, with the atom at the
// vertex named in the middle. Angles below min_angle give neither. The rows are written straight
// away, repeats included; only the AFIX lines are checked against the store.
void Angle_Restraints(Restraint_Writer& w, const atoms::Atom_Type& centre, const Entry& j, const Entry& k,
                      const Angle_Triple& a, float min_angle)
{
    constexpr std::string_view Form = "(a6,1x,a6,1x,a6,1x,i3,i4,1x,3f8.4,1x,3f8.4,2f7.2)";
    const Vec3_SP tj = Full_Translation(w, j), tk = Full_Translation(w, k);
    const int rj = Rotation_Number(w, j.op), rk = Rotation_Number(w, k.op);
    const std::string lab = Trim(centre.Label.value);
    const std::string code_j = Symmetry_Code(j.op, j.t), code_k = Symmetry_Code(k.op, k.t);
    std::vector<std::string> afix;

    auto keyword = [](float angle, float sigma) { return io::Format("(a,2f9.3)", {"AFIX ", angle, sigma}); };
    // The angle at j: the centre comes first and needs no code, while j and k carry theirs.
    if (a.ang3 >= min_angle) {
        io::Write_Formatted(w.unit, Form, {centre.Label, j.display, k.display, rj, rk, tj[0], tj[1], tj[2], tk[0], tk[1],
                                           tk[2], a.ang3, a.sa3});
        std::string l = keyword(a.ang3, a.sa3);
        Join(l, "  ", lab);
        Join(l, " ", j.display);
        Join(l, "", code_j);
        Join(l, " ", k.display);
        Join(l, "", code_k);
        afix.push_back(l);
    }
    // The angle at k, so k and j change places in the labels, rotation numbers, translations and
    // codes alike.
    if (a.ang2 >= min_angle) {
        io::Write_Formatted(w.unit, Form, {centre.Label, k.display, j.display, rk, rj, tk[0], tk[1], tk[2], tj[0], tj[1],
                                           tj[2], a.ang2, a.sa2});
        std::string l = keyword(a.ang2, a.sa2);
        Join(l, "  ", lab);
        Join(l, " ", k.display);
        Join(l, "", code_k);
        Join(l, " ", j.display);
        Join(l, "", code_j);
        afix.push_back(l);
    }
    // The angle at the centre puts a neighbour first, and the first atom of an AFIX line has no
    // code. It is therefore written only from a neighbour that stands untransformed.
    if (a.ang1 >= min_angle && Untransformed(w, j)) {
        io::Write_Formatted(w.unit, Form, {Left_Adjusted(j.display), centre.Label, k.display, rj, rk, tj[0], tj[1], tj[2],
                                           tk[0], tk[1], tk[2], a.ang1, a.sa1});
        std::string l = keyword(a.ang1, a.sa1);
        Join(l, " ", j.display);
        Join(l, "  ", lab);
        Join(l, " ", k.display);
        Join(l, "", code_k);
        afix.push_back(l);
    }
    // The same angle read from the other end. When both neighbours are untransformed both orders
    // are written, and when neither is, the angle at the centre gives no line.
    if (a.ang1 >= min_angle && Untransformed(w, k)) {
        io::Write_Formatted(w.unit, Form, {Left_Adjusted(k.display), " " + centre.Label.value, j.display, rk, rj, tk[0],
                                           tk[1], tk[2], tj[0], tj[1], tj[2], a.ang1, a.sa1});
        std::string l = keyword(a.ang1, a.sa1);
        Join(l, " ", k.display);
        Join(l, "  ", lab);
        Join(l, " ", j.display);
        Join(l, "", code_j);
        afix.push_back(l);
    }

    // Taken once before the loop: comparison applies only if the store already held lines when the
    // call began.
    const bool test = !w.afix_lines.empty();
    for (const std::string& l : afix) {
        std::string line = Store(l);
        if (test) {
            // Repeats are told by the text up to the first symmetry code.
            const std::size_t under = line.find('_');
            // The compared part runs through the first underscore and so includes the angle and
            // sigma: the same atoms with 109.471 and 109.472 make two lines. Without an underscore
            // the whole text without trailing blanks is compared.
            const std::size_t m = under == std::string::npos ? text::Len_Trim(line) : under + 1;
            bool repeated = false;
            for (auto it = w.afix_lines.rbegin(); it != w.afix_lines.rend() && !repeated; ++it)
                repeated = it->compare(0, m, line, 0, m) == 0;
            if (repeated) continue;
        }
        Push_Capped(w.afix_lines, std::move(line));
    }
}

// Writes the three stores below the angle tables already in the file, then closes the unit.
// Nothing stored reaches the file without this call.
void Close_Restraints(Restraint_Writer& w)
{
    const int u = w.unit;
    Line(u, "");
    // Counts the lines kept, so it stops at 3500 even if more distances were accepted.
    io::Write_Formatted(u, "(a,i5)", {"=> Total number of independent distances: ", w.distance_lines.size()});
    Line(u, "   List of possible restraints: ");
    Line(u, "");
    Line(u, " At1   At2  ITnum     T1        T2        T3          DIST   SIGMA");
    for (const std::string& l : w.distance_lines) Line(u, "  " + Trim(l));
    Line(u, "");
    Line(u, Equals_Line);
    Line(u, "   List of possible restraints in KVF format ");
    Line(u, Equals_Line);
    Line(u, "");
    Line(u, "");
    io::Write_Formatted(u, "(a,i5)", {"=> Total number of independent distance restraints: ", w.dfix_lines.size()});
    for (const std::string& l : w.dfix_lines) Line(u, Trim(l));
    Line(u, "");
    io::Write_Formatted(u, "(a,i5)", {"=> Total number of possible angle restraints: ", w.afix_lines.size()});
    for (const std::string& l : w.afix_lines) Line(u, Trim(l));
    io::Close_Unit(u);
    // Marks the writer as closed, so a later Abandon_Restraints does not close the unit again.
    w.unit = 0;
}

// Can be called whether or not a file is open, since unit 0 stands for none.
void Abandon_Restraints(Restraint_Writer& w)
{
    if (w.unit != 0) io::Close_Unit(w.unit, true);
    w.unit = 0;
}

// Empties the stores and writes the symmetry block at once. The unit must already be open for
// writing.
void Cif_Start(Cif_Writer& w, int unit, const symmetry::Space_Group_Type& group)
{
    w = Cif_Writer{};
    w.unit = unit;
    Line(unit, " ");
    Line(unit, Cif_Bar);
    Line(unit, "#                      UNIT CELL INFORMATION                                  #");
    Line(unit, Cif_Bar);
    Line(unit, "_symmetry_cell_setting                " + Trim(group.Crystal_System.value));
    Line(unit, "_symmetry_space_group_name_H-M       '" + Trim(group.HM_Symbol.value) + "'");
    Line(unit, "_symmetry_space_group_name_Hall      '" + Trim(group.Hall_Symbol.value) + "'");
    Line(unit, " ");
    Line(unit, "loop_");
    Line(unit, "    _symmetry_equiv_pos_as_xyz   #<--must include 'x,y,z'");
    for (int j = 1; j <= group.Multiplicity; ++j)
        Line(unit, "'" + Trim(group.Op_Symbols[static_cast<std::size_t>(j - 1)].value) + "'");
    Line(unit, " ");
    Line(unit, Cif_Bar);
    Line(unit, "#                       MOLECULAR GEOMETRY                                    #");
    Line(unit, Cif_Bar);
}

void Cif_Bond(Cif_Writer& w, const atoms::Atom_Type& centre, const Entry& n, float d, float s)
{
    if (w.bond_lines.size() >= Cif_Bond_Capacity) return;
    // The order of the fields must match the tags written by Cif_Close: two labels, distance, site
    // symmetry of the second atom and the publication flag, where "?" is the CIF sign for an
    // unknown value.
    w.bond_lines.push_back(centre.Label.value.substr(0, 4) + "  " + n.atom->Label.value.substr(0, 4) + " " +
                           Value_Sigma(d, s).substr(0, 12) + text::Pad(Site_Code(n.op, n.t) + " ?", 12));
}

void Cif_Angle(Cif_Writer& w, const std::string& centre_display, const Entry& j, const Entry& k, const Angle_Triple& a)
{
    // The negated comparison also turns away an angle that is NaN, besides those of 45 degrees or
    // less.
    if (w.angle_lines.size() >= Cif_Angle_Capacity || !(a.ang1 > 45.0f)) return;
    // The centre stands between j and k as the vertex, and only the outer two get a site code, in
    // the order of the tags for site symmetry 1 and 3.
    w.angle_lines.push_back(Trim(j.display.substr(0, 4) + " " + centre_display.substr(0, 4) + " " + k.display +
                                 Value_Sigma(a.ang1, a.sa1).substr(0, 12) + " " + Trim(Site_Code(j.op, j.t)) + " " +
                                 Site_Code(k.op, k.t) + " ?"));
}

void Cif_Close(const Cif_Writer& w)
{
    const int u = w.unit;
    // A loop header without rows is not valid CIF, so each loop is written only if its store has
    // lines.
    if (!w.bond_lines.empty()) {
        for (std::string_view h : {"loop_", "   _geom_bond_atom_site_label_1", "   _geom_bond_atom_site_label_2",
                                   "   _geom_bond_distance", "   _geom_bond_site_symmetry_2", "   _geom_bond_publ_flag"})
            Line(u, h);
        for (const std::string& l : w.bond_lines) Line(u, Trim(l));
    }
    if (!w.angle_lines.empty()) {
        Line(u, "");
        for (std::string_view h :
             {"loop_", "   _geom_angle_atom_site_label_1", "   _geom_angle_atom_site_label_2",
              "   _geom_angle_atom_site_label_3", "   _geom_angle", "   _geom_angle_site_symmetry_1",
              "   _geom_angle_site_symmetry_3", "   _geom_angle_publ_flag"})
            Line(u, h);
        for (const std::string& l : w.angle_lines) Line(u, l);
    }
}

}  // namespace halvane::geometry::detail
