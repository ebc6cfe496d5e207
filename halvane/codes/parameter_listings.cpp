// The refinable-parameter, constraint, restraint, non-atomic and parameter-vector listings over
// the code tables.
#include "halvane/codes/parameter_listings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/codes/magnetic_instructions.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/symmetry_codes.h"

namespace halvane::codes {

namespace {

// Writes listings of parameters, constraints and restraints as fixed-column text to a numbered
// unit. For most listings the coded fields are first flattened into Field rows of name, code and
// multiplier; Parameter_Lines prints the rows with a positive code, taking value, bounds, step and
// condition from the shared tables. Tie_Lines goes over such rows again to find parameters carried
// more than once. Nothing here changes a code or a table, but the objects passed in must belong to
// the current tables, since their codes are used as indices into them.
constexpr std::string_view Parameter_Format = "(t5,a,t16,i3,t27,a,t33,4(tr6,f8.4),tr8,i2,tr6,f8.3,i9)";
constexpr std::string_view Constraint_Format = "(t10,i3,t21,a,t31,a,t39,f8.4)";
constexpr std::string_view Column_Header_Start =
    "    Name      N.Param   Code-Name       Value        L.Bound       ";
constexpr std::size_t Sym_Text_Length = 25;

// A rule of n "=" after one blank.
std::string Rule(std::size_t n) { return " " + std::string(n, '='); }

// One coded field of a record: the name it is listed under, its code and its multiplier.
struct Field {
    std::string name;
    int code = 0;
    float mult = 0.0f;
};
using Fields = std::vector<Field>;

// Joins and cuts a name to the stored length, so "Occ_" and "C1" give "Occ_C1". Tie_Lines compares
// the result with the parameter names in the tables, and a name left longer than Param_Name_Length
// could not equal its stored form.
std::string Line_Name(std::string_view code_name, std::string_view label)
{
    std::string n = std::string(text::Trimmed(code_name)) + std::string(text::Trimmed(label));
    if (n.size() > Param_Name_Length) n.resize(Param_Name_Length);
    return std::string(text::Trimmed(n));
}

void Line(int u, std::string_view text) { io::Write_Formatted(u, "(a)", {text}); }

// A block's opening lines: a blank line, the count line, blank lines, column header, rule.
void Block_Header(int u, std::string_view count_text, int count, int blanks, std::string_view header,
                  std::string_view rule)
{
    Line(u, " ");
    io::Write_Formatted(u, "(a,i5)", {count_text, count});
    for (int i = 0; i < blanks; ++i) Line(u, " ");
    Line(u, header);
    Line(u, rule);
}

// The count printed is that of the whole tables, so it can exceed the number of parameters listed
// below when other objects hold some of them.
void Parameter_Header(int u, std::string_view count_text, int blanks)
{
    Block_Header(u, count_text, Param_Count, blanks,
                 std::string(Column_Header_Start) + "U.Bound         Step    Condition   Multiplier    N.Atom", Rule(123));
}

// Name and multiplier come from the field, the rest from the tables at c, which must lie in
// 1..Param_Count. Two fields sharing a parameter thus print two lines with the same number, value
// and bounds. The third bound is the step.
void Parameter_Line(int u, std::string_view name, int c, float mult)
{
    io::Write_Formatted(u, Parameter_Format,
                        {name, c, Param_Name(c).trimmed(), Param_Value(c), Param_Bounds(1, c), Param_Bounds(2, c),
                         Param_Bounds(3, c), Param_Boundary(c), mult, Param_Atom(c)});
}

void Parameter_Lines(int u, const Fields& fields)
{
    for (const Field& f : fields)
        if (f.code > 0) Parameter_Line(u, f.name, f.code, f.mult);
}

void Constraint_Header(int u)
{
    Block_Header(u, " => Constraints relations: ", Constraint_Count, 1, "       N.Constr     Name      Father    Factor",
                 "   " + Rule(45));
}

// The lines of parameter p among fields when two or more carry it; with skip_named the field
// whose name is the parameter's is left out (it is the father).
void Tie_Lines(int u, int& n, const Fields& fields, int p, bool skip_named)
{
    // One carrier is no tie. If X_C1 and Y_C1 both carry parameter 4 and its name is X_C1, the
    // count is 2 and with skip_named one line follows, for Y_C1 with father X_C1.
    const auto carriers = std::count_if(fields.begin(), fields.end(), [p](const Field& f) { return f.code == p; });
    if (carriers < 2) return;
    const std::string_view father = Param_Name(p).trimmed();
    for (const Field& f : fields) {
        // Without skip_named the father's own field is listed too. The rows of a molecule are
        // passed that way: its six T rows bear one name, so a name cannot single out the father
        // among them.
        if (f.code != p || (skip_named && f.name == father)) continue;
        // n belongs to the caller, so the numbering runs on from one parameter and one set of
        // fields to the next.
        io::Write_Formatted(u, Constraint_Format, {++n, f.name, father, f.mult});
    }
}

std::size_t Held(std::int32_t count, std::size_t size)
{
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    return std::min(static_cast<std::size_t>(std::max(count, 0)), size);
}

// An atom's fields in listing order (X, Y, Z, Occ, B, U11..U23) or in the order constraints
// walk them (X, Y, Z, B, Occ, U11..U23).
void Add_Atom_Fields(Fields& f, const atoms::Atom_Type& a, bool constraint_order)
{
    const std::string_view label = a.Label.trimmed();
    // Entries 0 to 2 of Code_Names serve the coordinates and 5 to 10 the U terms; occupancy and B
    // take literal names because their place in the list changes with constraint_order.
    for (std::size_t i = 0; i < 3; ++i) f.push_back({Line_Name(Code_Names[i], label), a.X_Codes[i], a.X_Mult[i]});
    const Field occ{Line_Name("Occ_", label), a.Occ_Code, a.Occ_Mult};
    const Field b{Line_Name("B_", label), a.Biso_Code, a.Biso_Mult};
    f.push_back(constraint_order ? b : occ);
    f.push_back(constraint_order ? occ : b);
    for (std::size_t i = 0; i < 6; ++i) f.push_back({Line_Name(Code_Names[5 + i], label), a.U_Codes[i], a.U_Mult[i]});
}

// Fields of different atoms go into one list, which lets Tie_Lines find a parameter shared between
// atoms.
Fields Atom_Fields(const std::vector<atoms::Atom_Type>& list, std::int32_t count, bool constraint_order)
{
    Fields f;
    for (std::size_t k = 0; k < Held(count, list.size()); ++k) Add_Atom_Fields(f, list[k], constraint_order);
    return f;
}

// The atoms of a molecule: X, Y, Z and then Occ, B (listing) or B, Occ (constraints).
Fields Molecule_Atom_Fields(const molecules::Molecule_Type& m, bool constraint_order)
{
    Fields f;
    // The shortest of the arrays read below bounds the loop, so a molecule whose code arrays hold
    // fewer atoms than declared is listed up to that point.
    const std::size_t held =
        std::min({Held(m.N_Atoms, m.Atom_Label.size()), m.Coords_Codes.size(), m.Coords_Mult.size(), m.Occ_Code.size(),
                  m.Occ_Mult.size(), m.Biso_Code.size(), m.Biso_Mult.size()});
    for (std::size_t k = 0; k < held; ++k) {
        const std::string_view label = m.Atom_Label[k].trimmed();
        for (std::size_t i = 0; i < 3; ++i)
            f.push_back({Line_Name(Code_Names[i], label), m.Coords_Codes[k][i], m.Coords_Mult[k][i]});
        const Field occ{Line_Name("Occ_", label), m.Occ_Code[k], m.Occ_Mult[k]};
        const Field b{Line_Name("B_", label), m.Biso_Code[k], m.Biso_Mult[k]};
        f.push_back(constraint_order ? b : occ);
        f.push_back(constraint_order ? occ : b);
    }
    return f;
}

// Centre, orientation, T, L and S rows; they name no molecule, and T is listed as Th_L_, L as
// Th_T_.
Fields Molecule_Rows(const molecules::Molecule_Type& m)
{
    Fields f;
    // Rows are made for coded and fixed fields alike: 3 for the centre, 3 for the orientation, 6
    // for T, 6 for L and 9 for S, 27 in number.
    for (std::size_t i = 0; i < 3; ++i) f.push_back({Line_Name(Code_Names[12 + i], "entre"), m.Centre_Codes[i], m.Centre_Mult[i]});
    for (std::size_t i = 0; i < 3; ++i) f.push_back({Line_Name(Code_Names[15 + i], "Orient"), m.Orient_Codes[i], m.Orient_Mult[i]});
    for (std::size_t i = 0; i < 6; ++i) f.push_back({std::string(Code_Names[18]), m.T_Codes[i], m.T_Mult[i]});
    for (std::size_t i = 0; i < 6; ++i) f.push_back({std::string(Code_Names[19]), m.L_Codes[i], m.L_Mult[i]});
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c) f.push_back({std::string(Code_Names[20]), m.S_Codes[r][c], m.S_Mult[r][c]});
    return f;
}

// Parameter lines of a molecule: its atoms, a blank line, its rows.
void Molecule_Parameter_Lines(int u, const molecules::Molecule_Type& m)
{
    Parameter_Lines(u, Molecule_Atom_Fields(m, false));
    Line(u, " ");
    Parameter_Lines(u, Molecule_Rows(m));
}

// ": x,y,z" of an atom's symmetry code under spg, cut at 25 and trimmed; ":" for a blank code,
// nothing for a code whose operator spg does not hold.
std::string Symmetry_Text(std::string_view code, const symmetry::Space_Group_Type& spg)
{
    std::string xyz(Sym_Text_Length, ' ');
    if (!text::Is_Blank(code)) {
        int n = 1;
        math3d::Vec3_SP t{};
        symmetry::Read_Symmetry_Code(code, n, t);
        // This test must come before the operator is fetched, since n - 1 is used as an index into
        // spg.Ops.
        if (n < 1 || static_cast<std::size_t>(n) > spg.Ops.size()) return "";
        const symmetry::Symmetry_Operator_Type& op = spg.Ops[static_cast<std::size_t>(n - 1)];
        // The translation read from the code is added to the operator's own: an operator with 0.5
        // along x and a code shift of 1 give 1.5.
        for (std::size_t i = 0; i < 3; ++i) t[i] += op.Tr[i];
        symmetry::Build_Xyz_String(op.Rot, t, xyz);
    }
    return std::string(text::Trimmed(text::Pad(": " + xyz, Sym_Text_Length)));
}

std::string Label_Of(const atoms::Atom_List_Type& atoms, int n)
{
    // An index outside the atoms held prints as "?" instead of stopping the listing.
    if (n < 1 || static_cast<std::size_t>(n) > Held(atoms.Num_Atoms, atoms.Atoms.size())) return "?";
    return std::string(atoms.Atoms[static_cast<std::size_t>(n - 1)].Label.trimmed());
}

// Label and symmetry text of the further atoms of a restraint.
template <class R, std::size_t N>
std::array<std::string, N> Coded_Atoms(const atoms::Atom_List_Type& atoms, const R& r,
                                       const std::array<text::Fixed_Text<Sym_Code_Length>, N>& codes,
                                       const symmetry::Space_Group_Type& spg)
{
    std::array<std::string, N> s;
    // Atom_Index[0] is the first atom, printed by the caller without an operator, so code i
    // belongs to index i + 1: a torsion restraint uses indices 1, 2 and 3 here.
    for (std::size_t i = 0; i < N; ++i) s[i] = Label_Of(atoms, r.Atom_Index[i + 1]) + Symmetry_Text(codes[i].value, spg);
    return s;
}

struct Restraint_Section {
    std::string_view title, header;
    std::size_t rule_length;
};

// A section when its list holds any: header, then row(k, restraint) for each.
template <class R, class Row>
void Write_Restraints(int u, const Restraint_Section& s, const arrays::Array<R, 1>& list, int count, Row row)
{
    if (count < 1) return;
    Block_Header(u, s.title, count, 1, s.header, Rule(s.rule_length));
    // The header shows the full count, while the rows stop at the entries stored; row numbers and
    // list(k) start at 1.
    for (arrays::Index k = 1; k <= std::min<arrays::Index>(count, list.size()); ++k) row(static_cast<int>(k), list(k));
}

void Restraint_Lines(int u, const atoms::Atom_List_Type& atoms, const symmetry::Space_Group_Type& spg)
{
    Write_Restraints(u,
                     {" => Distance Restraints relations: ",
                      "   N.Rest  Distance    Sigma    Atom1     Atom2: Symmetry_Op", 63},
                     Distance_Restraints, Distance_Restraint_Count, [&](int k, const Distance_Restraint_Type& r) {
                         // The single code of a distance restraint is wrapped in an array of one
                         // so that Coded_Atoms serves the three kinds of restraint.
                         const auto further = Coded_Atoms(atoms, r, std::array{r.Sym_Code}, spg);
                         io::Write_Formatted(u, "(i7,tr3,f8.4,tr4,f6.3,t34,a,t43,a)",
                                             {k, r.Dobs, r.Sigma, Label_Of(atoms, r.Atom_Index[0]), further[0]});
                     });
    Write_Restraints(u,
                     {" => Angle Restraints relations: ",
                      "   N.Rest   Atom1        Atom2: Symmetry_Op      Atom3: Symmetry_Op              Angle   Sigma", 94},
                     Angle_Restraints, Angle_Restraint_Count, [&](int k, const Angle_Restraint_Type& r) {
                         const auto further = Coded_Atoms(atoms, r, r.Sym_Codes, spg);
                         io::Write_Formatted(u, "(i7,tr5,a,t22,a,t50,a,t75,f12.4,tr3,f7.4)",
                                             {k, Label_Of(atoms, r.Atom_Index[0]), further[0], further[1], r.Angobs,
                                              r.Sigma});
                     });
    Write_Restraints(u,
                     {" => Torsion Angle Restraints relations: ",
                      "   N.Rest   Atom1        Atom2: Symmetry_Op      Atom3: Symmetry_Op      Atom4: Symmetry_Op"
                      "              Angle   Sigma",
                      118},
                     Torsion_Restraints, Torsion_Restraint_Count, [&](int k, const Torsion_Restraint_Type& r) {
                         const auto further = Coded_Atoms(atoms, r, r.Sym_Codes, spg);
                         io::Write_Formatted(u, "(i7,t13,a,t26,a,t50,a,t74,a,t99,f12.4,tr3,f7.4)",
                                             {k, Label_Of(atoms, r.Atom_Index[0]), further[0], further[1], further[2],
                                              r.Angobs, r.Sigma});
                     });
}

}  // namespace

void Write_Refinable_Parameters(const atoms::Atom_List_Type& atoms, const symmetry::Space_Group_Type& spg,
                                std::optional<int> unit)
{
    const int u = unit.value_or(6);
    if (Param_Count >= 1) {
        Parameter_Header(u, " => Refinable Parameters: ", 1);
        Parameter_Lines(u, Atom_Fields(atoms.Atoms, atoms.Num_Atoms, false));
    }
    if (Constraint_Count >= 1) {
        Constraint_Header(u);
        const Fields fields = Atom_Fields(atoms.Atoms, atoms.Num_Atoms, true);
        int n = 0;
        // The loop runs over parameters, so the ties come out grouped by father in parameter
        // order, not in atom order.
        for (int p = 1; p <= Param_Count; ++p) Tie_Lines(u, n, fields, p, true);
    }
    // Restraints are listed even when no parameter is refined, as their sections depend on their
    // own counts.
    Restraint_Lines(u, atoms, spg);
}

void Write_Molcrys_Refinable_Parameters(const molecules::Molecular_Crystal_Type& crystal, std::optional<int> unit)
{
    const int u = unit.value_or(6);
    const std::size_t n_mol = Held(crystal.N_Mol, crystal.Molecules.size());
    if (Param_Count >= 1) {
        Parameter_Header(u, " =>  Refinable Parameters: ", 1);
        Parameter_Lines(u, Atom_Fields(crystal.Free_Atoms, crystal.N_Free, false));
        for (std::size_t m = 0; m < n_mol; ++m) Molecule_Parameter_Lines(u, crystal.Molecules[m]);
    }
    if (Constraint_Count < 1) return;
    Constraint_Header(u);
    const Fields free = Atom_Fields(crystal.Free_Atoms, crystal.N_Free, true);
    std::vector<Fields> rows;
    for (std::size_t m = 0; m < n_mol; ++m) rows.push_back(Molecule_Rows(crystal.Molecules[m]));
    int n = 0;
    for (int p = 1; p <= Param_Count; ++p) Tie_Lines(u, n, free, p, true);
    // The rows of each molecule are counted apart, so a parameter gives lines here when a single
    // molecule carries it twice or more. Within one parameter the molecules follow in order, and
    // the numbering goes on from the free atoms.
    for (int p = 1; p <= Param_Count; ++p)
        for (const Fields& r : rows) Tie_Lines(u, n, r, p, false);
}

void Write_Molecule_Refinable_Parameters(const molecules::Molecule_Type& molecule, std::optional<int> unit)
{
    const int u = unit.value_or(6);
    if (Param_Count >= 1) {
        Parameter_Header(u, " => Refinable Parameters: ", 2);
        Molecule_Parameter_Lines(u, molecule);
    }
    if (Constraint_Count < 1) return;
    Constraint_Header(u);
    const Fields atoms = Molecule_Atom_Fields(molecule, true);
    const Fields rows = Molecule_Rows(molecule);
    int n = 0;
    // Atoms and rows are searched separately, so the carriers that make a tie must lie in the same
    // set of fields.
    for (int p = 1; p <= Param_Count; ++p) Tie_Lines(u, n, atoms, p, true);
    for (int p = 1; p <= Param_Count; ++p) Tie_Lines(u, n, rows, p, false);
}

void Write_Magnetic_Refinable_Parameters(const atoms::Magnetic_Atom_List_Type& atoms,
                                         const magnetic::Magnetic_Domain_Type& domains,
                                         const magnetic::Magnetic_Symmetry_Type& symmetry, std::optional<int> unit)
{
    const int u = unit.value_or(6);
    if (Param_Count < 1) return;
    Parameter_Header(u, " => Refinable Parameters: ", 1);
    // Names 0 to 5 label the components, or 6 to 11 in the spherical frame: three for SkR, then
    // three for SkI. Name 12 goes with Mphas_Code and those from 13 with Coef_BasF_Codes, whatever
    // the frame.
    const std::size_t first_name = symmetry.Fourier_Frame.trimmed() == "Spherical_Frame" ? 6 : 0;
    const std::size_t held = Held(atoms.Num_Atoms, atoms.Atoms.size());
    // One pass over the atoms, fields_of(atom, its vector from 0); an atom without a valid
    // vector has no codes to read: one row with "?" for its code.
    const auto pass = [&](auto fields_of) {
        // With Num_Kvec 2 the fields read are those at index 1, so the last of an atom's vectors
        // is the one listed. The range test protects that index: a count of 0 would wrap to a huge
        // number in the cast.
        for (std::size_t i = 0; i < held; ++i) {
            const atoms::Magnetic_Atom_Type& a = atoms.Atoms[i];
            if (a.Num_Kvec < 1 || a.Num_Kvec > atoms::Max_Kvec)
                io::Write_Formatted(u, "(t5,a,t18,a)", {a.Label.trimmed(), "?"});
            else
                Parameter_Lines(u, fields_of(a, static_cast<std::size_t>(a.Num_Kvec - 1)));
        }
    };
    pass([first_name](const atoms::Magnetic_Atom_Type& a, std::size_t s) {
        const std::string_view label = a.Label.trimmed();
        Fields f;
        for (std::size_t j = 0; j < 3; ++j)
            f.push_back({Line_Name(Magnetic_Code_Names[first_name + j], label), a.SkR_Codes[s][j], a.SkR_Mult[s][j]});
        for (std::size_t j = 0; j < 3; ++j)
            f.push_back({Line_Name(Magnetic_Code_Names[first_name + 3 + j], label), a.SkI_Codes[s][j], a.SkI_Mult[s][j]});
        f.push_back({Line_Name(Magnetic_Code_Names[12], label), a.Mphas_Code[s], a.Mphas_Mult[s]});
        return f;
    });
    // A second walk over the same atoms puts the coefficient lines after the whole first block; an
    // atom with an invalid vector count therefore shows its "?" row twice.
    pass([](const atoms::Magnetic_Atom_Type& a, std::size_t s) {
        Fields f;
        for (std::size_t j = 0; j < atoms::Max_Basis_Coef; ++j)
            f.push_back({Line_Name(Magnetic_Code_Names[13 + j], a.Label.trimmed()), a.Coef_BasF_Codes[s][j],
                         a.Coef_BasF_Mult[s][j]});
        return f;
    });
    Fields pops;
    const std::size_t n_dom = Held(domains.Num_Domains, domains.Pop_Codes.size());
    // A domain gives one population, or two with chirality, and its label serves as the name as it
    // stands, without a code-name in front.
    for (std::size_t v = 0; v < n_dom; ++v)
        for (std::size_t g = 0; g < (domains.Chirality ? 2u : 1u); ++g)
            pops.push_back({std::string(domains.Dom_Label[v][g].trimmed()), domains.Pop_Codes[v][g], domains.Pop_Mult[v][g]});
    Parameter_Lines(u, pops);
}

void Write_NonAtomic_Parameters(const NonAtomic_Parameter_List_Type& list, std::optional<int> unit)
{
    const int u = unit.value_or(6);
    if (Param_Count < 1) return;
    // The count shown is the declared length of the list, fixed entries included, while lines
    // follow just for those with a code. The last column prints Param_Atom, here under the heading
    // Order in Model.
    Block_Header(u, " => Non-atomic refinable Parameters: ", list.Num_Params, 1,
                 std::string(Column_Header_Start) + "U.Bound         Step    Condition   Multiplier   Order in Model",
                 Rule(125));
    Fields f;
    for (std::size_t i = 0; i < Held(list.Num_Params, list.Params.size()); ++i)
        f.push_back({std::string(list.Params[i].Name.trimmed()), list.Params[i].Code, list.Params[i].Mult});
    Parameter_Lines(u, f);
}

void Write_Parameter_Vector(std::optional<int> unit)
{
    const int u = unit.value_or(6);
    if (Param_Count < 1) return;
    Line(u, " ");
    io::Write_Formatted(u, "(a,i5)", {" => Number of Refinable Parameters: ", Param_Count});
    Line(u, " ");
    // Read straight from the tables, so a parameter shared by several fields appears once, under
    // its stored name and without multipliers.
    for (int m = 1; m <= Param_Count; ++m)
        io::Write_Formatted(u, "(i6,5x,a20,4f14.5,i4,i6)",
                            {m, Param_Name(m), Param_Value(m), Param_Bounds(1, m), Param_Bounds(2, m),
                             Param_Bounds(3, m), Param_Boundary(m), Param_Atom(m)});
}

}  // namespace halvane::codes
