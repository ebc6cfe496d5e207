// The tables of initial atom parameters of a phase in the set-up's listing, by phase kind, with
// each atom's extra lines, its site block in the symmetry file and its site multiplicity.
#include <algorithm>
#include <array>
#include <numbers>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/orbits.h"
#include "halvane/symmetry/symmetry_elements.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/vary_fix_lines.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/setup/setup_phase.h"
#include "refinement/engine/setup/setup_run.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace sym = halvane::symmetry;
namespace math3d = halvane::math3d;
using namespace setup_lines;

namespace {

constexpr int L = Listing_Unit;
constexpr int Symmetry_File = 3;
constexpr std::string_view Initial = " => Initial parameters ==>";

// Both accessors return copies, so a table that changes a value, as Rigid_Body_Table does, has to
// write through Atom_Par itself. The atom number runs over the whole job, not over one phase.
Real P(Integer a, Integer s) { return Job().Atoms.Atom_Par(a, s); }
Real C(Integer a, Integer s) { return Job().Atoms.Atom_Code(a, s); }

// Values (or codewords) of the listed slots of an atom, after a leading text.
std::vector<io::Out_Item> Slot_Items(std::string_view lead, Integer a, std::initializer_list<Integer> slots, bool codes)
{
    std::vector<io::Out_Item> items{lead};
    // Items keep the order of the given list, which lets Magnetic_Table print slot 12 after slot
    // 15.
    for (Integer s : slots) items.emplace_back(codes ? C(a, s) : P(a, s));
    return items;
}

std::vector<io::Out_Item> Slot_Range(std::string_view lead, Integer a, Integer first, Integer last, bool codes)
{
    // Both ends count: slots 13 to 18 give the text and six numbers, so the format needs room for
    // last - first + 1 values.
    std::vector<io::Out_Item> items{lead};
    for (Integer s = first; s <= last; ++s) items.emplace_back(codes ? C(a, s) : P(a, s));
    return items;
}

// Carries rows whose length is known only at run time; rows of fixed length go to Write directly.
void Put(std::string_view format, const std::vector<io::Out_Item>& items)
{
    Write(L, format, std::span<const io::Out_Item>(items));
}

// "Formf: " rows of seven slots from 19, each followed by its codewords.
void Form_Factor_Rows(Integer a, Integer pairs)
{
    for (Integer r = 0; r < pairs; ++r) {
        // Row 0 covers slots 19 to 25 and row 1 slots 26 to 32; with five pairs the last row ends
        // at slot 53. The modulated branch of Nuclear_Magnetic_Table reads the same slots as
        // displacement terms.
        const Integer first = 19 + 7 * r;
        Put("(17x,a,7f10.5)", Slot_Range("Formf: ", a, first, first + 6, false));
        Put("(17x,a,7f10.5)", Slot_Range("Codes: ", a, first, first + 6, true));
    }
}

// The values keep one format, while the caller picks that of the codewords: five decimals in the
// nuclear table, two in the nuclear-magnetic one.
void Beta_Rows(Integer a, std::string_view code_format)
{
    Put("(17x,a,6f10.5)", Slot_Range("Betas: ", a, 13, 18, false));
    Put(code_format, Slot_Range("Codes: ", a, 13, 18, true));
}

// Records the error and returns false in every case, so a caller can return its result directly.
// The false then travels up through the table functions, which stop listing, and
// List_Initial_Atom_Parameters finds the failure with Setup_Failed.
bool Record_Refused(std::string_view what, Integer a, Integer index, Integer ph)
{
    Set_Pcr_Error({" => The " + std::string(what) + " record of atom " + std::string(Job().Atoms.Atom(a).trimmed()) +
                       " lies beyond its table" + Phase_Tag(ph),
                   " => Record (Spc):" + I_Text(index, "(i6)")});
    return false;
}

// The harmonics block of a SASH atom.
bool Harmonics_Block(Integer a, Integer ph)
{
    const Phase_Atoms& at = Job().Atoms;
    const Integer index = at.Spc(a);
    // Spc is a 1-based record number here, so 0 is refused as well. The test has to come before
    // the reference to the record is taken.
    if (index < 1 || index > N_Sash_Max) return Record_Refused("spherical-harmonics", a, index, ph);
    const Sash_Term& t = at.Sash_Terms(index);
    // Bounds the loop over the index table and matches the 12 groups of the format. The heading
    // below still prints N as stored, so N = 15 is listed as 15 with only 12 index sets after it.
    const Integer n = std::clamp<Integer>(t.N, 0, 12);
    Write(L, "(2x,a,a,a,i3)",
          {"Symmetry Adapted Spherical Harmonics: ", t.Type, "   Number of coefficients: ", t.N});
    Write(L, "(2x,a)", {"Transformation matrix to local cartesian axes: "});
    // The first subscript runs along the printed line: line r shows elements [0][r], [1][r] and
    // [2][r]. Swapping the subscripts would list the transpose.
    for (int r = 0; r < 3; ++r) Write(L, "(15x,3f10.4)", {t.Matrix[0][r], t.Matrix[1][r], t.Matrix[2][r]});
    const bool ylmp = t.Type == "ylmp";
    // Only these two types have an index line; for another type the block ends after the matrix,
    // which counts as success.
    if (!ylmp && !(t.Type == "klj")) return true;
    std::vector<io::Out_Item> items{ylmp ? "Indices of ylmp (l,m,p): " : "Indices of Klj (l,j): "};
    for (Integer k = 0; k < n; ++k)
        for (int j = 0; j < (ylmp ? 3 : 2); ++j) items.emplace_back(t.Indices[static_cast<std::size_t>(k)][j]);
    // The group size in the format must agree with the inner loop above: three indices per
    // coefficient for ylmp, two for klj. Four ylmp coefficients make 12 integers after the text.
    Put(ylmp ? "(2x,a,12(3i3,2x))" : "(2x,a,12(2i3,2x))", items);
    return true;
}

// Betas, or form-factor rows and harmonics, after an atom's codeword line.
bool Extra_Atom_Lines(Integer a, Integer ph)
{
    const Phase_Atoms& at = Job().Atoms;
    const Integer nt = at.N_t(a);
    // Betas take slots 13 to 18 and form-factor rows start at 19, so the two sets do not overlap.
    if (Abs_Is(nt, 2) || Abs_Is(nt, 5)) {
        Beta_Rows(a, "(17x,a,6f10.5)");
        return true;
    }
    if (!Abs_Is(nt, 4)) return true;
    Form_Factor_Rows(a, 2);
    // Spc is read as a harmonics record only for type SASH. Other atoms of this kind end with
    // their form-factor rows and cannot fail here.
    return at.Typ(a) == "SASH" ? Harmonics_Block(a, ph) : true;
}

// These five types are the ones Density_Lines can describe. A type added here needs its own branch
// there, or it falls into the final else and is listed as a hybrid sp-orbital.
bool Is_Density_Type(const Text<4>& typ)
{
    return typ == "MULT" || typ == "DIPO" || typ == "QUAD" || typ == "HXAP" || typ == "DISP";
}

// What the form-factor rows of an orbital or multipolar atom hold, and its local axes.
bool Density_Lines(Integer a, Integer ph)
{
    const Phase_Atoms& at = Job().Atoms;
    const Integer index = at.Spc(a);
    // For these types Spc points into the local-frame table, not the harmonics table, and has that
    // table's own limit. Zero is refused too.
    if (index < 1 || index > N_Local_Frame_Max) return Record_Refused("local-frame", a, index, ph);
    const Local_Frame& f = at.Local_Frames(index);
    const auto& e = f.Exponents;
    auto lines = [](std::initializer_list<std::string_view> texts) {
        for (std::string_view t : texts) Write(L, "(2x,a)", {t});
    };
    const Text<4>& typ = at.Typ(a);
    if (typ == "MULT") {
        lines({" Scattering density approximated by multipolar development ", " List of 32 coefficients read:",
               "     A(00+), Zed(s1), B(00+), Zed(s2), A(11+), A(11-), A(10+)",
               "     Zed(1),  A(22+), A(22-),  A(21+), A(21-), A(20+), Zed(2)",
               "     A(33+),  A(33-), A(32+),  A(32-), A(31+), A(31-), A(30-)",
               "     Zed(3),  A(44+), A(44-),  A(43+), A(43-), A(42+), A(42-)",
               "     A(41+),  A(41-), A(40+),  Zed(4)"});
        Write(L, "(2x,a,6i3)", {" Exponents of Slater Functions (ns1,ns2,n1,n2,n3,n4):", e[0], e[1], e[2], e[3], e[4], e[5]});
    } else if (typ == "DIPO") {
        lines({" Scattering density from a p-orbital (l=1) ", " List of 6+1 coefficients read:",
               "     Occ, A(11+), A(11-), Phi(11-), A(10+), Phi(10+), Zeff"});
        Write(L, "(2x,a,i3)", {" Radial Model (n):", e[0]});
    } else if (typ == "QUAD") {
        lines({" Scattering density from a d-orbital (l=2) ", " List of 10+1 coefficients read:",
               "          Occ, A(22+),   A(22-), Phi(22-), A(21+), Phi(21+), A(21-)",
               "     Phi(21-), A(20+), Phi(20+), Zeff"});
        Write(L, "(2x,a,i3)", {" Radial Model (n):", e[0]});
    } else if (typ == "HXAP") {
        lines({" Scattering density from a f-orbital (l=3) ", " List of 14+1 coefficients read:",
               "     Occ,      A(33+),   A(33-), Phi(33-),   A(32+), Phi(32+),   A(32-)",
               "     Phi(32-), A(31+), Phi(31+),   A(31-), Phi(31-),   A(30+), Phi(30+)", "     Zeff"});
        Write(L, "(2x,a,i3)", {" Radial Model (n):", e[0]});
    } else {
        // Reached for DISP only because the caller tests Is_Density_Type first. It is the one
        // orbital type that prints two radial exponents, in the order np, ns.
        lines({" Scattering density from a hybrid sp-orbital ", " List of 8+1 coefficients read:",
               "          Occ,  A(11+),   A(11-), Phi(11-),   A(10+), Phi(10+),   A(00+)",
               "     Phi(00+), Zeff(p),  Zeff(s)"});
        Write(L, "(2x,a,2i3)", {" Radial Model (np, ns):", e[0], e[1]});
    }
    // Form -1 means the axes come from a line of text, which is echoed as it stands; for other
    // values the angle and axis of a rotation are listed.
    if (f.Form == -1) {
        lines({" Local cartesian axes obtained from the following info: "});
        Write(L, "(2x,a,a)", {" -> V1 V2  Atoms 1->4 : ", f.Text_Line.trimmed()});
    } else {
        lines({" Rotation to local cartesian axes: "});
        Write(L, "(15x,a,f8.4,a,3f8.4)", {" -> Angle: ", f.Angle, "    -> Axis: ", f.Axis[0], f.Axis[1], f.Axis[2]});
    }
    return true;
}

// The site of the atom in the symmetry file: position, stabilizer operators, codewords, orbit.
void Site_Block(Integer a, Integer ph)
{
    const Job_Model& m = Job();
    const Phase_Atoms& at = m.Atoms;
    const sym::Space_Group_Type& g = m.Phases.Spg(ph);
    // The reduced position serves the orbit and stabilizer searches only; the heading below prints
    // the coordinates as stored, so an x of 1.25 still shows as 1.25.
    const math3d::Vec3_SP x = halvane::mathgen::Reduce_Into_Unit_Cell(std::array<float, 3>{P(a, 1), P(a, 2), P(a, 3)});
    // An orbit has at most as many points as the group's general multiplicity. The minimum of 1
    // keeps both vectors non-empty when the group holds no operators.
    const std::size_t room = static_cast<std::size_t>(std::max<Integer>(g.Multiplicity, 1));
    std::vector<math3d::Vec3_SP> orbit(room);
    std::vector<int> produced(room);
    int n_orbit = 0;
    sym::Get_Point_Orbit(x, g, n_orbit, orbit, produced);
    // 48 is the order of the largest crystallographic point group, so a site stabilizer fits.
    std::array<int, 48> ops{};
    std::array<math3d::Vec3_SP, 48> shifts{};
    int n_stab = 0;
    sym::Get_Site_Stabilizer(x, g, n_stab, ops, shifts);
    const std::string label(at.Atom(a).trimmed());

    constexpr int U = Symmetry_File;
    Write(U, "(/,a,a,a,3f10.5,a,i3)",
          {"  -> Information on Atom: ", at.Atom(a), " at position: ", P(a, 1), P(a, 2), P(a, 3), "  Multiplicity: ",
           at.Atom_Mult(a)});
    // The first stabilizer entry is taken to be the identity: a count of 1 means a general
    // position, and the list starts at the second entry.
    if (n_stab >= 2) {
        Line(U, "     List of symmetry operators and symmetry elements of the site point group:");
        for (int k = 2; k <= n_stab; ++k) {
            const int op = ops[static_cast<std::size_t>(k - 1)];
            // Operator numbers are 1-based, hence the op - 1 below; a number outside the group's
            // list is skipped rather than used as an index.
            if (op < 1 || op > static_cast<int>(g.Ops.size())) continue;
            const sym::Symmetry_Operator_Type& o = g.Ops[static_cast<std::size_t>(op - 1)];
            math3d::Vec3_SP tr = o.Tr;
            // The lattice shift is added to the operator's own translation, so the printed
            // operator maps the atom onto itself and not onto an equivalent in another cell. For
            // example, -x with x = 0.5 gives -0.5 and needs a shift of 1 to return to 0.5.
            for (int j = 0; j < 3; ++j) tr[j] += shifts[static_cast<std::size_t>(k - 1)][j];
            std::string xyz(40, ' '), symbol(80, ' ');
            sym::Build_Xyz_String(o.Rot, tr, xyz);
            xyz = text::Pad(xyz, 40);
            sym::Get_Symmetry_Symbol_Xyz(xyz, symbol);
            Write(U, "(a,i2,a,t20,a,t50,a)", {"     Operator ", k, ": ", xyz, text::Trimmed(symbol)});
        }
        if (m.Flags.Aut) {
            Write(U, "(a,3f10.4)", {"     Codes for atom coordinates  (Automatic Constraints):", C(a, 1), C(a, 2), C(a, 3)});
            std::vector<io::Out_Item> items{"     Codes for anisotropic betas (Automatic Constraints):"};
            for (Integer s = 13; s <= 18; ++s) items.emplace_back(C(a, s));
            Write(U, "(a,6f10.4)", std::span<const io::Out_Item>(items));
        }
    } else {
        Line(U, "     The above atom is in a general position (no constraints in atom positions)");
    }
    Write(U, "(/,a,a,/)", {"     --> Complete orbit of the atom: ", at.Atom(a)});
    for (int k = 1; k <= n_orbit && k <= static_cast<int>(room); ++k) {
        const math3d::Vec3_SP& y = orbit[static_cast<std::size_t>(k - 1)];
        const int op = produced[static_cast<std::size_t>(k - 1)];
        // The symbol list has its own length and is tested separately from the operators; a point
        // without a symbol is printed with an empty text.
        const std::string_view symbol =
            op >= 1 && op <= static_cast<int>(g.Op_Symbols.size()) ? g.Op_Symbols[static_cast<std::size_t>(op - 1)].trimmed()
                                                                   : std::string_view{};
        Write(U, "(9x,a,a,i3,a,t20,3f9.5,4x,a)", {label, "(", k, ")", y[0], y[1], y[2], symbol});
    }
}

// The row of a magnetic or nuclear-magnetic atom: label, type, Mag, Vek, then the values.
std::vector<io::Out_Item> Magnetic_Lead(Integer a)
{
    const Phase_Atoms& at = Job().Atoms;
    return {at.Atom(a), at.Typ(a), at.Mag(a), at.Vek(a)};
}

void Nuclear_Table(Integer ph, Integer first, Integer nat)
{
    const Job_Model& m = Job();
    const Phase_Atoms& at = m.Atoms;
    Write(L, "(/,a)", {Initial});
    Line(L, " Atom    Ntyp                  X         Y         Z         B         occ.         in  fin  Spc  Mult");
    Line(L, "                             B11       B22       B33       B12       B13       B23");
    for (Integer a = first + 1; a <= first + nat; ++a) {
        // Written before the atom's own row, but to the symmetry file, so the order of lines in
        // the listing does not change.
        if (m.Flags.Sym == 1) Site_Block(a, ph);
        Write(L, "(1x,a,1x,a,12x,5f10.5,7x,4i5)",
              {at.Atom(a), at.Typ(a), P(a, 1), P(a, 2), P(a, 3), P(a, 4), P(a, 5), at.In(a), at.Fin(a), at.Spc(a),
               at.Atom_Mult(a)});
        Put("(17x,a,5f10.5)", Slot_Range("Codes: ", a, 1, 5, true));
        // The error is already recorded at this point. Returning without a value is enough because
        // the caller tests Setup_Failed after the table.
        if (!Extra_Atom_Lines(a, ph)) return;
    }
}

void Magnetic_Table(Integer ph, Integer first, Integer nat)
{
    const Phase_Setup& phs = Job().Phases;
    const Integer jbt = phs.Jbt(ph), isy = phs.Isy(ph), hel = phs.Hel(ph);
    // The branches change headings only. The same slots are printed below in each case, so a
    // heading has to follow the slot order 1 to 8, then 9, 10, 11, 13, 14, 15, 12.
    if (jbt == 1 && isy == -2) {
        Write(L, "(/,a)", {" => Initial parameters (Ci-> Coefficients of basis vectors) ==>"});
        Line(L, " Atom    Ntyp   R-Mag          x         y         z         B      occ.       C1        C2        C3 ");
        Line(L, "                              C4        C5        C6        C7        C8       C9     MagPhase");
    } else {
        Write(L, "(/,a)", {Initial});
        if (jbt == 1) {
            Line(L, " Atom    Ntyp   R-Mag          x         y         z         B      occ.      Mxr       Myr       Mzr");
            Line(L, "                             Mxi       Myi       Mzi       b11       b22      b33    Magnetic Phase");
        } else if (jbt == -1 && hel == 2) {
            Line(L, " Atom    Ntyp   R-Mag          x         y         z         B      occ.       Mr        Mi        Chi");
            Line(L, "                            Phi       Theta    unused       b11       b22      b33    Mag-Phase");
        } else if (jbt == -1) {
            Line(L, " Atom    Ntyp   R-Mag          x         y         z         B      occ.      Momr     Phir     Thetr");
            Line(L, "                             Moi       Phi       Thi       b11       b22      b33    Magnetic Phase");
        } else {
            Line(L, " Atom   Ntyp   R-Mag          x         y         z         B      occ.       Mom     Theta     Phase  ");
            Line(L, "                            THETA       PHI       P11       P13       P14       P15       P12");
        }
    }
    // Each lead is seven characters wide, like the codeword lead, so that values and codewords
    // stay in the same columns.
    const std::string_view lead = Abs_Is(jbt, 5) ? "P9-15->" : (isy == -2 || hel == 2) ? "       " : " Imm-> ";
    for (Integer a = first + 1; a <= first + nat; ++a) {
        std::vector<io::Out_Item> row = Magnetic_Lead(a);
        for (Integer s = 1; s <= 8; ++s) row.emplace_back(P(a, s));
        Put("(1x,a,1x,a,3x,i4,2x,i2,1x,8f10.5)", row);
        Put("(17x,a,8f10.2)", Slot_Range("Codes: ", a, 1, 8, true));
        // Slot 12, the magnetic phase, is printed last to match the headings. The codeword line
        // must use the same order, or codes would stand under the wrong values.
        Put("(17x,a,7f10.5)", Slot_Items(lead, a, {9, 10, 11, 13, 14, 15, 12}, false));
        Put("(17x,a,7f10.5)", Slot_Items("Codes: ", a, {9, 10, 11, 13, 14, 15, 12}, true));
    }
}

void Moment_Rows(Integer a)
{
    // The lead is one character longer than that of the codewords and the indent one shorter (16 +
    // 8 = 17 + 7), so both rows start their numbers in the same column.
    Put("(16x,a,7f10.5)", Slot_Range("Mag Par ", a, 6, 12, false));
    Put("(17x,a,7f10.2)", Slot_Range("Codes: ", a, 6, 12, true));
}

bool Nuclear_Magnetic_Table(Integer ph, Integer first, Integer nat)
{
    const Job_Model& m = Job();
    const Phase_Atoms& at = m.Atoms;
    const bool modulated = Abs_Is(m.Phases.Jbt(ph), 15);
    Write(L, "(/,a)", {Initial});
    Line(L, modulated
                ? " Atom    Ntyp  Imag  Ikv      x         y         z         B         occ.     Icod   Mult "
                : " Atom    Ntyp  Imag  Ikv      x         y         z         B         occ.     Icod  Spc  Mult");
    for (Integer a = first + 1; a <= first + nat; ++a) {
        const Integer nt = at.N_t(a);
        if (!modulated && m.Flags.Sym == 1) Site_Block(a, ph);
        std::vector<io::Out_Item> row = Magnetic_Lead(a);
        for (Integer s = 1; s <= 5; ++s) row.emplace_back(P(a, s));
        if (modulated) {
            const Integer terms = at.Nki(a);
            // Checked before the terms are read, since the term count decides how far the slots
            // and the Dep and Dvek tables are read. Zero is valid and lists no displacement rows.
            if (terms < 0 || terms > N_Harmonic_Max) {
                Set_Pcr_Error({" => The displacement terms of atom " + std::string(at.Atom(a).trimmed()) +
                                   " lie beyond their table" + Phase_Tag(ph),
                               " => Terms:" + I_Text(terms, "(i6)") + "  (0 to" + I_Text(N_Harmonic_Max, "(i2)") + ")"});
                return false;
            }
            row.insert(row.end(), {nt, terms, at.Atom_Mult(a)});
            Put("(1x,a,1x,a,3x,i4,2x,i2,1x,5f10.5,2i4,i5)", row);
            Put("(17x,a,5f10.2)", Slot_Range("Codes: ", a, 1, 5, true));
            // The kinds exclude one another here: one set of extra rows at most, and none for kind
            // 0. In the unmodulated branch below, kind 5 gets both betas and form-factor rows.
            if (nt == 4) Form_Factor_Rows(a, 2);
            else if (nt == 2) Beta_Rows(a, "(17x,a,6f10.2)");
            else if (nt != 0) Moment_Rows(a);
            for (Integer j = 1; j <= terms; ++j) {
                // Term j holds seven slots from 7j + 12: term 1 is 19 to 25, term 2 is 26 to 32.
                // The row ends with the term's two integers, which have no codewords.
                std::vector<io::Out_Item> d = Slot_Range("depla: ", a, 7 * j + 12, 7 * j + 18, false);
                d.insert(d.end(), {at.Dep(a, j), at.Dvek(a, j)});
                Put("(17x,a,7f10.5,2i4)", d);
                Put("(17x,a,7f10.2)", Slot_Range("Codes: ", a, 7 * j + 12, 7 * j + 18, true));
            }
            continue;
        }
        row.insert(row.end(), {nt, at.Spc(a), at.Atom_Mult(a)});
        Put("(1x,a,1x,a,3x,i4,2x,i2,1x,5f10.5,i8,2i5)", row);
        Put("(17x,a,5f10.2)", Slot_Range("Codes: ", a, 1, 5, true));
        if (nt == 1 || nt == 3) Moment_Rows(a);
        if (nt == 2 || nt == 5) Beta_Rows(a, "(17x,a,6f10.2)");
        if (nt == 4 || nt == 5) {
            // A MULT atom has 32 coefficients, slots 19 to 50, which need five rows of seven; the
            // last three values of the fifth row lie past them. Two rows reach slot 32, enough for
            // the 15 coefficients of the largest orbital type.
            Form_Factor_Rows(a, at.Typ(a) == "MULT" ? 5 : 2);
            if (at.Typ(a) == "SASH" && !Harmonics_Block(a, ph)) return false;
            if (Is_Density_Type(at.Typ(a)) && !Density_Lines(a, ph)) return false;
        }
    }
    return true;
}

// Limits and step of the annealing parameters that are angles, once, into radians.
void Annealing_Limits_To_Radians()
{
    Job_Model& m = Job();
    Refined_Parameters& r = m.Refined;
    if (!r.ILI.allocated() || !r.NAMPAR.allocated() || !r.DVX.allocated()) return;
    constexpr double Radian = std::numbers::pi / 180.0;
    // Here t numbers the refined parameters and k = ILI(t) the named ones. The limits and the
    // VL_Ch mark are stored by k but the step by t, so mixing the two indices would scale another
    // parameter's values.
    for (Integer t = 1; t <= m.Flags.Nre && t <= static_cast<Integer>(r.ILI.upper(1)) &&
                        t <= static_cast<Integer>(r.DVX.upper(1));
         ++t) {
        const Integer k = r.ILI(t);
        if (k < 1 || k > static_cast<Integer>(r.NAMPAR.upper(1)) || k > static_cast<Integer>(r.VLIM1.upper(1))) continue;
        const std::string& name = r.NAMPAR(k).value;
        // The comparison starts at the second character, so one test accepts any first letter
        // before hRGB. Names that match neither form keep their limits unchanged.
        if (!(r.NAMPAR(k) == "PhiIn") && name.compare(1, 4, "hRGB") != 0) continue;
        // Rigid_Body_Table calls this function for each group atom, so a parameter would be scaled
        // repeatedly without this mark. A limit of 180 becomes 3.1416 on the first call and stays
        // there on later ones.
        if (r.VL_Ch(k)) continue;
        r.VLIM1(k) = static_cast<Real>(r.VLIM1(k) * Radian);
        r.VLIM2(k) = static_cast<Real>(r.VLIM2(k) * Radian);
        r.DVX(t) = static_cast<Real>(r.DVX(t) * Radian);
        r.VL_Ch(k) = true;
        Write(L, "(a,a)", {"WARNING! (Angular parameters changed internally to radians: ", r.NAMPAR(k).trimmed()});
        Write(L, "(15x,a,3f10.4)", {"Limits and step for Simulated Annealing: ", r.VLIM1(k), r.VLIM2(k), r.DVX(t)});
    }
}

// Group atoms (Vek not 0) list their angles in degrees; they are held in radians afterwards.
void Rigid_Body_Table(Integer first, Integer nat)
{
    Job_Model& m = Job();
    Phase_Atoms& at = m.Atoms;
    Write(L, "(/,a,/,/,a,/,a,/,a,/,a,/,/,a,/,a,/)",
          {Initial, " => The meaning of the following list of 15 (Pi,i=1,15) atomic parameters",
           "    is:=> x,y,z,Biso,occ, P6:indicator for RGB, Theta_RGB, Phi_RGB",
           "    (r/xc/rho),(theta/yc/phi),(phi/zc/zeta), Xo_RGB,Yo_RGB,Zo_RGB, Chi_RGB, P16:indicator   OR",
           "     dist,       Bond-Angle,  Torsion-angle, Xo_RGB,Yo_RGB,Zo_RGB, Chi_RGB, CONNECTIVITY",
           " Atom    Ntyp                  P1        P2        P3        P4        P5        P6        P7        P8     Spc   Mult ",
           "                               P9       P10       P11       P12       P13       P14       P15       P16"});
    constexpr double Radian = std::numbers::pi / 180.0;
    // Changes the atom table in place and keeps no mark of it. A second listing of the same phase
    // would therefore convert again: 90 becomes 1.5708, then 0.0274.
    auto to_radians = [&at](Integer a, Integer s) { at.Atom_Par(a, s) = static_cast<Real>(at.Atom_Par(a, s) * Radian); };
    for (Integer a = first + 1; a <= first + nat; ++a) {
        const bool group = at.Vek(a) != 0;
        std::vector<io::Out_Item> row{at.Atom(a), at.Typ(a)};
        for (Integer s = 1; s <= 8; ++s) row.emplace_back(P(a, s));
        row.insert(row.end(), {at.Spc(a), at.Atom_Mult(a)});
        // Must come before the conversions below, so that the listing shows the angles in degrees.
        // Group atoms print their angle slots with three decimals.
        Put(group ? "(1x,a,1x,a,12x,6f10.5,2f10.3,2i5)" : "(1x,a,1x,a,12x,8f10.5,2i5)", row);
        Put("(17x,a,8f10.2)", Slot_Range("Codes: ", a, 1, 8, true));
        Put(group ? "(17x,a,f10.5,2f10.3,3f10.5,2f10.3)" : "(17x,a,8f10.5)", Slot_Range(" P9--> ", a, 9, 16, false));
        // Stops at slot 15, because slot 16 is an indicator or connectivity and is listed without
        // a codeword.
        Put("(17x,a,7f10.2)", Slot_Range("Codes: ", a, 9, 15, true));
        if (!group) continue;
        // The group's orientation angles Theta, Phi and Chi (slots 7, 8 and 15) are converted only
        // on the atom that passes this label test; the other atoms keep theirs as read.
        if (Suffix_Is_One(at.Atom(a).value))
            for (Integer s : {7, 8, 15}) to_radians(a, s);
        const Integer kind = at.Mag(a);  // the group's coordinate kind
        // Which of slots 9 to 11 are angles depends on the kind: for 0 and 3 both 10 and 11 are,
        // for 2 only 10, and for other kinds none, so lengths are left alone.
        if (kind == 0 || kind == 3) {
            to_radians(a, 10);
            to_radians(a, 11);
        } else if (kind == 2) {
            to_radians(a, 10);
        }
        if (m.Flags.Cry == 3) Annealing_Limits_To_Radians();
    }
}

void Multicell_Lines(Integer ph)
{
    const Phase_Setup& phs = Job().Phases;
    // Both signs of Jdi print the same stored matrix; the sign only selects the text that states
    // its convention.
    if (!Abs_Is(phs.Jdi(ph), 2)) return;
    Line(L, " => Transformation Matrix for Multiple Cell coordinate calculations: ");
    Line(L, phs.Jdi(ph) == 2 ? "    International Tables convention :   (a',b',c') = (a, b, c) . M "
                             : "    Transpose of International Tables convention :   (a',b',c')t = M . (a, b, c)t  ");
    for (Integer r = 1; r <= 3; ++r)
        Write(L, "(3f6.1,f8.5)", {phs.Multicell_Matrix(r, 1, ph), phs.Multicell_Matrix(r, 2, ph),
                                  phs.Multicell_Matrix(r, 3, ph), phs.Multicell_Origin(r, ph)});
}

}  // namespace

// Fills Atom_Mult and Occ_Ratio before choosing a table, since the tables print the multiplicity.
// It also changes stored values for rigid-body phases, so it is more than a listing and its place
// in the set-up matters.
void List_Initial_Atom_Parameters(Integer ph)
{
    Job_Model& m = Job();
    const Phase_Setup& phs = m.Phases;
    Phase_Atoms& at = m.Atoms;
    const Integer nat = phs.Nat(ph);
    const Integer first = Atom_Offset(ph);
    // Guards the atom numbers first + 1 to first + nat used from here on. A phase with no atoms
    // passes, and its table consists of headings only.
    if (nat < 0 || first < 0 || first + nat > NATS) {
        Set_Pcr_Error({" => The atoms of a phase lie beyond the atom table" + Phase_Tag(ph),
                       " => Atoms before it:" + I_Text(first, "(i6)") + "  its atoms:" + I_Text(nat, "(i6)")});
        return;
    }
    const sym::Space_Group_Type& g = phs.Spg(ph);
    for (Integer i = 1; i <= nat; ++i) {
        const Integer a = first + i;
        const Integer mult = sym::Get_Site_Multiplicity({P(a, 1), P(a, 2), P(a, 3)}, g);
        if (mult < 1) {
            Set_Pcr_Error({" => No site multiplicity for atom " + std::string(at.Atom(a).trimmed()) + Phase_Tag(ph),
                           " => The space group of the phase has no operators"});
            return;
        }
        at.Atom_Mult(a) = mult;
        // Relates the occupation to a full site: 0.25 on a site of multiplicity 2, in a group of
        // general multiplicity 8, gives 0.25 * 8 / 2 = 1. The index is the atom's place in the
        // phase, so the next phase overwrites these values. The test above rules out a division by
        // zero.
        m.Setup_Work.Occ_Ratio(i) = P(a, 5) * static_cast<Real>(g.Multiplicity) / static_cast<Real>(mult);
    }

    const Integer jbt = phs.Jbt(ph);
    // The order of the tests matters: Isy 2 sends a phase to the nuclear table whatever its Jbt.
    // The magnetic table takes what the other tests leave, such as Jbt 1, -1 or 5.
    if (jbt == 0 || Abs_Is(jbt, 2) || Abs_Is(jbt, 6) || phs.Isy(ph) == 2) Nuclear_Table(ph, first, nat);
    else if (Abs_Is(jbt, 4)) Rigid_Body_Table(first, nat);
    else if (Abs_Is(jbt, 10) || Abs_Is(jbt, 15)) Nuclear_Magnetic_Table(ph, first, nat);
    else Magnetic_Table(ph, first, nat);
    // The table functions may have stopped early with an error; the matrix lines are then left
    // out.
    if (Setup_Failed()) return;
    Multicell_Lines(ph);
}

}  // namespace bremtok::engine
