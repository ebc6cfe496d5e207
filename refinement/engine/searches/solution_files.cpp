/*
 * Writes the kept solutions of a search to disk, up to nine files, each holding every phase as a
 * text block laid out like the control file. For each solution and phase the header lines,
 * commands and symmetry go out first; a searched phase then has its kept values put into the job
 * model, and one of four atom writers, chosen by Jbt, prints the atoms from there. The model is
 * thus the channel between solution and text, and it stays changed afterwards. Output goes through
 * one formatted unit, which has to be open before a phase is written and closed before the next
 * file.
 */
#include "refinement/engine/searches/solution_files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/symmetry/rotation_order.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/control_file/vary_fix_lines.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/searches/kept_solutions.h"
#include "refinement/engine/searches/parameter_references.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// One unit serves all the files in turn, so two solution files cannot be open at the same time.
constexpr int Solution_Unit = 50;

// Holds just the unit number and does not own the unit: opening and closing stay with
// Write_Solution_Files, and destroying a Lines leaves the file open.
class Lines {
public:
    explicit Lines(int unit) : unit_(unit) {}
    void Put(std::string_view format, std::span<const io::Out_Item> items) { io::Write_Formatted(unit_, format, items); }
    // Lets callers pass a braced list directly, which does not convert to a std::span parameter.
    // Lists built in a loop take the other overload.
    void Put(std::string_view format, std::initializer_list<io::Out_Item> items)
    {
        io::Write_Formatted(unit_, format, items);
    }
    // The line is passed as data to an "(a)" format, so parentheses, slashes or quotes in it are
    // printed and not read as format.
    void Text(std::string_view line) { io::Write_Formatted(unit_, "(a)", {line}); }

private:
    int unit_;
};

// Joins the parameter number and the code of the same slot into the single value that a codes line
// holds.
Real Atom_Codeword(const Job_Model& m, Integer row, Integer slot)
{
    return Encode_Codeword(m.Atoms.Atom_Par_Number(row, slot), m.Atoms.Atom_Code(row, slot));
}

// Works on its own copy, so the caller's line keeps its case. Just the ASCII letters a to z
// change, whatever the locale.
std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Copies the phase's command lines, but refreshes the numbers on MAGDOM lines from the domain
// record: the first such line takes domain 0, the next domain 1, and so on. With no commands the
// COMMANDS and END COMMANDS pair is left out too.
void Write_Commands(Lines& out, Job_Model& m, Integer ph)
{
    const Integer n = std::clamp<Integer>(m.Phases.N_Commands(ph), 0, N_Commands_Max);
    if (n == 0) return;
    // May be null, in which case each command goes out as it stands.
    const Magnetic_Domain_Type* d = Phase_Domain_Record(m, ph);
    out.Text("COMMANDS");
    // Counts the MAGDOM lines already refreshed, not the commands. A line without a colon does not
    // advance it, and once it reaches the number of domains further MAGDOM lines are copied
    // unchanged.
    std::size_t k = 0;
    for (Integer i = 1; i <= n; ++i) {
        std::string line = m.Phases.Phase_Commands(i, ph).str();
        const std::size_t colon = line.find(':');
        if (d && colon != std::string::npos && Upper(line).find("MAGDOM") != std::string::npos &&
            k < static_cast<std::size_t>(std::clamp<Integer>(d->nd, 0, N_Domain_Max))) {
            // Blank buffer exactly as long as the text after the colon, so the label before it
            // survives and the old numbers are replaced. The layouts below fill 36 columns with
            // Chir set (2 x 10 + 2 x 8) and 18 without.
            std::string tail(line.size() - colon - 1, ' ');
            // The domain number is held as a real and is cut to an integer before it is joined
            // with its code.
            const auto code = [&](std::size_t q) {
                return Encode_Codeword(static_cast<Integer>(std::trunc(d->Domain_Number[k][q])), d->Mpop[k][q]);
            };
            if (d->Chir)
                io::Write_Internal(tail, "(2f10.5,2f8.2)", {d->Pop[k][0], d->Pop[k][1], code(0), code(1)});
            else
                io::Write_Internal(tail, "(f10.5,f8.2)", {d->Pop[k][0], code(0)});
            line.replace(colon + 1, tail.size(), tail);
            ++k;
        }
        out.Put("(a)", {line});
    }
    out.Text("END COMMANDS");
}

// Isy chooses the form: 0 gives at most a list of time-reversal flags, 1 spells out each operator,
// and other values copy the stored magnetic group lines.
void Write_Symmetry(Lines& out, const Job_Model& m, Integer ph)
{
    const Phase_Setup& p = m.Phases;
    const Integer jbt = std::abs(p.Jbt(ph));
    if (p.Isy(ph) == 0) {
        if (jbt == 10 && p.Mag_Symmetry_Below(ph)) {
            out.Text("! Time Reversal Operations on Crystal Space Group");
            // A Cen other than 1 adds one flag after those of the Nsym operators: Nsym 8 with Cen
            // 2 gives 9 values. The clamp keeps the index within N_EQ + 1.
            const Integer n = std::clamp<Integer>(p.Nsym(ph) + (p.Cen(ph) != 1 ? 1 : 0), 0, N_EQ + 1);
            std::vector<io::Out_Item> items;
            for (Integer i = 1; i <= n; ++i) items.emplace_back(p.Time_Rev(ph, i));
            out.Put("(24i3)", items);
        }
        return;
    }
    out.Text("!Nsym Cen Laue MagMat");
    out.Put("(4i4)", {p.Nsym(ph), p.Cen(ph), p.Laue(ph), p.MagMat(ph)});
    if (p.Isy(ph) == 1) {
        const Integer nsym = std::clamp<Integer>(p.Nsym(ph), 0, N_EQ);
        if (nsym == 0) return;
        out.Put("(a,a)", {"!S11 S12 S13     T1        S21 S22 S23     T2", "    S31 S32 S33       T3"});
        if (p.MagMat(ph) != 0) out.Text("!M11 M12 M13  M21 M22 M23  M31 M32 M33     Ph");
        // Turns a signed operator index into a matrix. The size, 1 to 36, picks the table entry
        // and a minus sign negates all nine elements: -5 gives entry 4 of the zero-based table
        // with its signs reversed. An index outside the range gives a zero matrix instead of
        // reading past the table.
        auto matrix = [](Integer code) {
            const Integer a = std::abs(code);
            halvane::math3d::Mat3_I r{};
            if (a < 1 || a > 36) return r;
            r = halvane::symmetry::Standard_Rotations[static_cast<std::size_t>(a - 1)];
            if (code < 0)
                for (auto& row : r)
                    for (auto& e : row) e = -e;
            return r;
        };
        // jbt is already an absolute value, so -1, -5 and -10 count as magnetic too.
        const bool magnetic = jbt == 1 || jbt == 5 || jbt == 10;
        const Integer nm = std::clamp<Integer>(p.MagMat(ph), 0, NMAGM);
        for (Integer k = 1; k <= nsym; ++k) {
            const auto r = matrix(p.Sym_Rot_Index(ph, k));
            out.Put("(3(3i4,f12.6))", {r[0][0], r[0][1], r[0][2], p.Sym_Trans(ph, k, 1), r[1][0], r[1][1], r[1][2],
                                       p.Sym_Trans(ph, k, 2), r[2][0], r[2][1], r[2][2], p.Sym_Trans(ph, k, 3)});
            if (!magnetic) continue;
            // The magnetic matrices follow directly under their own crystal operator, nm lines for
            // each k, and are not gathered at the end.
            for (Integer j = 1; j <= nm; ++j) {
                const auto q = matrix(p.Mag_Rot_Index(ph, j, k));
                out.Put("(9i4,f12.6)", {q[0][0], q[0][1], q[0][2], q[1][0], q[1][1], q[1][2], q[2][0], q[2][1],
                                        q[2][2], p.Mag_Phase(ph, j, k)});
            }
        }
        return;
    }
    const Integer n = std::clamp<Integer>(p.N_Mag_Group_Lines(ph), 0, N_Mag_Group_Line_Max);
    for (Integer i = 1; i <= n; ++i) out.Put("(a)", {std::string(p.Mag_Group_Lines(ph, i).trimmed())});
    out.Text("!");
}

// Sends all values first and then all codes in one call, so the format must describe two records
// of to - from + 1 numbers each. Slots 13 to 18 give 12 items, six for each half of
// "(4x,6f9.5,/,4x,6f9.2)".
void Put_Values(Lines& out, const Job_Model& m, Integer row, std::string_view format, Integer from, Integer to,
                bool zero_codes)
{
    std::vector<io::Out_Item> items;
    for (Integer s = from; s <= to; ++s) items.emplace_back(m.Atoms.Atom_Par(row, s));
    // With zero_codes the values are kept but each code is written as 0, whatever codeword the
    // model holds.
    for (Integer s = from; s <= to; ++s) items.emplace_back(zero_codes ? 0.0f : Atom_Codeword(m, row, s));
    out.Put(format, items);
}

void Write_Standard_Atoms(Lines& out, const Job_Model& m, Integer offset, Integer nat)
{
    const Phase_Atoms& a = m.Atoms;
    out.Put("(a,a)", {"!Atom   Typ       X        Y        Z     Biso", "      Occ     In Fin N_t Spc /Codes"});
    bool aniso = false;
    // The beta heading appears once above the list if at least one atom has N_t of 2 or 5 in
    // absolute value, the same atoms that get beta lines below.
    for (Integer row = offset + 1; row <= offset + nat; ++row) aniso = aniso || std::abs(a.N_t(row)) == 2 || std::abs(a.N_t(row)) == 5;
    if (aniso) out.Put("(a,a)", {"!      beta11   beta22   beta33   beta12", "   beta13   beta23  /Codes"});
    for (Integer row = offset + 1; row <= offset + nat; ++row) {
        std::vector<io::Out_Item> items{a.Atom(row).str(), a.Typ(row).str()};
        for (Integer s = 1; s <= 5; ++s) items.emplace_back(a.Atom_Par(row, s));
        items.emplace_back(a.In(row));
        items.emplace_back(a.Fin(row));
        items.emplace_back(a.N_t(row));
        // Spc too: the control-file reader takes the atom line whole, and the block is pasted into one.
        items.emplace_back(a.Spc(row));
        for (Integer s = 1; s <= 5; ++s) items.emplace_back(Atom_Codeword(m, row, s));
        out.Put("(a,1x,a,2x,5f9.5,3i4,i5/13x,5f9.2)", items);
        // The sign of N_t is dropped for choosing the extra lines, though the atom line prints it.
        // 2 adds the betas, 4 the form-factor slots 19 to 32, and 5 adds both, with the betas last
        // although their slots 13 to 18 are lower.
        const Integer nt = std::abs(a.N_t(row));
        if (nt == 2) Put_Values(out, m, row, "(4x,6f9.5,/,4x,6f9.2)", 13, 18, true);
        if (nt == 4 || nt == 5) {
            out.Text("! Form-factor refinable parameters");
            Put_Values(out, m, row, "(4x,7f9.5,/,4x,7f9.2)", 19, 25, true);
            Put_Values(out, m, row, "(4x,7f9.5,/,4x,7f9.2)", 26, 32, true);
            if (nt == 5) Put_Values(out, m, row, "(4x,6f9.5,/,4x,6f9.2)", 13, 18, true);
        }
    }
}

// Unlike the standard layout, codes go on a line below their values, and the codes of the extra
// blocks are the model's own, not zeros.
void Write_Flipping_Atoms(Lines& out, const Job_Model& m, Integer ph, Integer offset, Integer nat)
{
    const Phase_Atoms& a = m.Atoms;
    out.Put("(a,a,/,a)", {"!Atom   Typ    Mag Vek      X         Y    ", "     Z       Biso      Occ    N_type  Spc",
                          "!Line below:Codes"});
    // Jbt of -10 changes just the heading, to spherical component names; the same slots are
    // printed in the same format either way.
    if (m.Phases.Jbt(ph) == -10)
        out.Put("(a,a,/,a)", {"!       Rm      Rphi   Rtheta        Im   ", "    Rphi     Rtheta      MagPh",
                              "!Line below:Codes or..."});
    else
        out.Put("(a,a,/,a)", {"!       Rx       Ry        Rz        Ix   ", "     Iy        Iz      MagPh",
                              "!Line below:Codes or..."});
    out.Put("(a,a)", {"!    beta11   beta22   beta33   beta12", "   beta13   beta23  /Line below:Codes"});
    for (Integer row = offset + 1; row <= offset + nat; ++row) {
        std::vector<io::Out_Item> items{a.Atom(row).str(), a.Typ(row).str(), a.Mag(row), a.Vek(row)};
        for (Integer s = 1; s <= 5; ++s) items.emplace_back(a.Atom_Par(row, s));
        items.emplace_back(a.N_t(row));
        items.emplace_back(a.Spc(row));
        out.Put("(a,1x,a,3x,i4,1x,i2,1x,5f10.5,2i5)", items);
        std::vector<io::Out_Item> codes;
        for (Integer s = 1; s <= 5; ++s) codes.emplace_back(Atom_Codeword(m, row, s));
        out.Put("(22x,5f10.2)", codes);
        // Compared with its sign, so a negative N_t gets no extra block. 1 writes slots 6 to 12, 2
        // the betas in 13 to 18, and 3 both in that order.
        const Integer nt = a.N_t(row);
        // Writes a value line ending in a tag and then a codes line. The formats must match the
        // range: vf needs one number per slot plus the text, cf one number per slot.
        auto block = [&](Integer from, Integer to, std::string_view vf, std::string_view tag, std::string_view cf) {
            std::vector<io::Out_Item> v, c;
            for (Integer s = from; s <= to; ++s) v.emplace_back(a.Atom_Par(row, s));
            v.emplace_back(tag);
            for (Integer s = from; s <= to; ++s) c.emplace_back(Atom_Codeword(m, row, s));
            out.Put(vf, v);
            out.Put(cf, c);
        };
        if (nt == 1 || nt == 3) block(6, 12, "(7f10.5,a)", " <-MagPar", "(7f10.2)");
        if (nt == 2 || nt == 3) block(13, 18, "(6f10.5,a)", " <-Betas", "(6f10.2)");
    }
}

// Takes the phases whose Jbt is not 0, 4 or 10 in absolute value. Jbt and Isy select the headings,
// while the atom lines keep one layout for all of them.
void Write_Magnetic_Atoms(Lines& out, const Job_Model& m, Integer ph, Integer offset, Integer nat)
{
    const Phase_Atoms& a = m.Atoms;
    const Integer jbt = m.Phases.Jbt(ph);
    const char* head = "!Atom   Typ  Mag Vek    X      Y      Z    ";
    if (jbt == 1 && m.Phases.Isy(ph) == -2) {
        out.Put("(a,a)", {head, "   Biso   Occ      C1      C2      C3"});
        out.Put("(a,a)", {"!       C4     C5     C6      C7      C8    ", "  C9     MagPh"});
    } else if (jbt == 1) {
        out.Put("(a,a)", {head, "   Biso   Occ      Rx      Ry      Rz"});
        out.Put("(a,a)", {"!       Ix     Iy     Iz    beta11  beta22  ", "beta33   MagPh"});
    } else if (jbt == -1) {
        out.Put("(a,a)", {head, "   Biso   Occ      Rm      Rphi  Rtheta"});
        out.Put("(a,a)", {"!       Im   Iphi   Itheta  beta11  beta22  ", "beta33   MagPh"});
    } else {
        out.Put("(a,a)", {head, "   Biso   Occ      Mom     Phic   Phase"});
        out.Text("!     Phi & Theta  of Cone-axis + unused params");
    }
    // Gathers the items of all atoms for a single write: 34 per atom, exactly what the four
    // records of the format consume, so the format starts afresh at each atom. Adding or dropping
    // an item would shift every later atom.
    std::vector<io::Out_Item> items;
    for (Integer row = offset + 1; row <= offset + nat; ++row) {
        items.emplace_back(a.Atom(row).str());
        items.emplace_back(a.Typ(row).str());
        items.emplace_back(a.Mag(row));
        items.emplace_back(a.Vek(row));
        for (Integer s = 1; s <= 8; ++s) items.emplace_back(a.Atom_Par(row, s));
        for (Integer s = 1; s <= 8; ++s) items.emplace_back(Atom_Codeword(m, row, s));
        // Slot 12, the MagPh column of the headings, is printed after 13 to 15, so the slots are
        // listed by hand. The codes below must use the same order to stay under their values.
        for (Integer s : {9, 10, 11, 13, 14, 15, 12}) items.emplace_back(a.Atom_Par(row, s));
        for (Integer s : {9, 10, 11, 13, 14, 15, 12}) items.emplace_back(Atom_Codeword(m, row, s));
    }
    // A phase without atoms writes nothing here, not even an empty record.
    if (!items.empty()) out.Put("(a,1x,a,i3,1x,i2,1x,5f8.5,3f8.3/18x,8f8.2/2x,6f8.3,f8.5/2x,7f8.2)", items);
}

// Groups of rigid bodies: DEG is held in Vek, KIND in Mag. The information text goes out whole,
// and every codeword as 0.
void Write_Rigid_Body_Atoms(Lines& out, const Job_Model& m, Integer offset, Integer nat)
{
    const Phase_Atoms& a = m.Atoms;
    out.Text("!Atom   Typ       x        y        z         B      Occ       P6     THETA     PHI  Spc");
    // A single atom whose slot 6 rounds to 4 in size switches the heading for the whole phase; the
    // atom lines themselves do not depend on it.
    bool z_matrix = false;
    for (Integer row = offset + 1; row <= offset + nat && !z_matrix; ++row)
        z_matrix = std::lround(std::abs(a.Atom_Par(row, 6))) == 4;
    out.Text(z_matrix ? "!     dist   Bond-ang  Torsion-ang  X0       Y0       Z0      CHI    Connectiv DEG  KIND"
                      : "!    r/xc/rho the/yc/phi phi/zc/z   X0       Y0       Z0      CHI    P16:SAT   DEG  KIND");
    // The zeros are floating point because they fill f fields.
    const auto zeros = [](std::vector<io::Out_Item>& items, int n) { items.insert(items.end(), static_cast<std::size_t>(n), 0.0f); };
    for (Integer row = offset + 1; row <= offset + nat; ++row) {
        // The label is trimmed for the tests that choose the layout, while the atom line prints
        // the field as stored.
        const std::string label(a.Atom(row).trimmed());
        const std::string info = text::Pad(a.Atom_Comment(row).value, 80);
        const Integer deg = a.Vek(row), kind = a.Mag(row);
        std::vector<io::Out_Item> items{a.Atom(row).str(), a.Typ(row).str()};
        const auto values = [&](Integer from, Integer to) {
            for (Integer s = from; s <= to; ++s) items.emplace_back(a.Atom_Par(row, s));
        };
        // The label decides the layout: suffix one gets four records with slots 1 to 16, a label
        // without digits is written like an ordinary atom, and the rest get a shorter form with
        // slots 1 to 11.
        if (Suffix_Is_One(label)) {
            // Kinds without a layout of their own take the general one, which reads back the same.
            std::string_view format = "(a,1x,a,2x,8f9.5,i3,2x,a/13x,8f9.2/4x,8f9.5,2i6/ 4x,7f9.2)";
            // These formats differ from the general one just in decimals, so the item order holds
            // for all. Angles get f9.3 because -120.00000 needs ten columns and would not fit in
            // f9.5, while -120.000 takes eight. Which of slots 9 to 11 are angles depends on the
            // kind: two for 0 and 3, one for 2, none for 1.
            if (deg >= 1 && (kind == 0 || kind == 3))
                format = "(a,1x,a,2x,6f9.5,2f9.3,i3,2x,a,/,13x,8f9.2,/,4x,f9.5,2f9.3,3f9.5,2f9.3,2i6,/,4x,7f9.2)";
            else if (deg >= 1 && kind == 1)
                format = "(a,1x,a,2x,6f9.5,2f9.3,i3,2x,a,/,13x,8f9.2,/,4x,6f9.5,2f9.3,2i6,/,4x,7f9.2)";
            else if (deg >= 1 && kind == 2)
                format = "(a,1x,a,2x,6f9.5,2f9.3,i3,2x,a,/,13x,8f9.2,/,4x,f9.5,f9.3,4f9.5,2f9.3,2i6,/,4x,7f9.2)";
            // The order of the pushes is the order of the format: 12 items on the atom line, 8
            // codes, slots 9 to 16 with deg and kind, then 7 codes.
            values(1, 8);
            items.insert(items.end(), {a.Spc(row), info});
            zeros(items, 8);
            values(9, 16);
            items.insert(items.end(), {deg, kind});
            zeros(items, 7);
            out.Put(format, items);
        } else if (Has_No_Digit(label)) {
            values(1, 5);
            // Spc is the last of four i3 fields; the two zeros fill the fields between it and N_t.
            items.insert(items.end(), {a.N_t(row), 0, 0, a.Spc(row), info});
            zeros(items, 5);
            out.Put("(a,1x,a,2x,5f9.5,20x,4i3,2x,a,/,13x,5f9.2)", items);
            if (a.N_t(row) == 2) Put_Values(out, m, row, "(4x,6f9.5,/,4x,6f9.2)", 13, 18, true);
        } else {
            values(1, 5);
            // Slots 6 to 8 are stored as reals but printed in i4 fields, so they are rounded and
            // not cut: 2.9999 gives 3.
            for (Integer s = 6; s <= 8; ++s) items.emplace_back(static_cast<Integer>(std::lround(a.Atom_Par(row, s))));
            items.insert(items.end(), {a.Spc(row), info});
            out.Put("(a,1x,a,2x,5f9.5,8x,3i4,7x,i3,2x,a)", items);
            std::string_view format = "(13x,5f9.2,/,4x,3f9.5,/,4x,3f9.2)";
            if (deg >= 1 && (kind == 0 || kind == 3)) format = "(13x,5f9.2,/,4x,f9.5,2f9.3,/,4x,3f9.2)";
            else if (deg >= 1 && kind == 2) format = "(13x,5f9.2,/,4x,f9.5,f9.3,f9.5,/,4x,3f9.2)";
            // The helper values appends to this same vector, so the atom line's items have to be
            // cleared before the second group is built.
            items.clear();
            zeros(items, 5);
            values(9, 11);
            zeros(items, 3);
            out.Put(format, items);
        }
    }
}

// Writes one phase as solution d has it. Solutions count from 1, so d indexes SOLUC directly but
// Best_Costs as d - 1. The model is not const because Irf and the atom parameters can be changed
// on the way.
void Write_Phase(Lines& out, Job_Model& m, Integer pattern, Integer ph, Integer d)
{
    Phase_Setup& p = m.Phases;
    out.Text("!");
    out.Put("(a,i3,a,f8.2)", {"!  Data for PHASE number: ", ph, "  ==> Current R_Bragg: ",
                              m.Search.Best_Costs[static_cast<std::size_t>(d - 1)]});
    out.Put("(a)", {p.Phase_Name(ph).str()});
    out.Text("!");
    Write_Commands(out, m, ph);
    out.Put("(a,a)", {"!Nat Dis Ang Pr1 Pr2 Pr3 Jbt", " Irf Isy Str Furth     ATZ   Nvk Npr More"});
    // This changes the model, not just the text, and it comes before the test for an Irf of 4
    // below: a phase with Jbt 2 or -2 therefore does not take the solution's values.
    if ((p.Jbt(ph) == 2 || p.Jbt(ph) == -2) && p.Irf(ph, pattern) != 2) p.Irf(ph, pattern) = 2;
    // The sign of Nvk is kept apart as a flag and put back for printing: Nvk 2 with "Y" is written
    // as -2.
    const Integer nvk = p.Nvk_Negative(ph) == "Y" ? -p.Nvk(ph) : p.Nvk(ph);
    // The Irf column gets a fixed 0, so the 4 that marks a searched phase does not reach the file.
    out.Put("(3i4,3f4.1,5i4,f12.2,3i4)", {p.Nat(ph), p.Dis(ph), p.Ang(ph), p.Pr1(ph, pattern), p.Pr2(ph, pattern),
                                          p.Pr3(ph, pattern), p.Jbt(ph), 0, p.Isy(ph), p.Str(ph), p.Furth(ph),
                                          p.ATZ(ph), nvk, p.Npr(ph, pattern), p.More(ph)});
    out.Text("!");
    if (p.More(ph) != 0) {
        out.Put("(a,a)", {"!Jvi Jdi Hel Sol Mom Ter  Brind", "   RMua    RMub    RMuc   Jtyp"});
        out.Put("(6i4,4f8.4,i4)", {p.Jvi(ph), p.Jdi(ph), p.Hel(ph), p.Sol(ph), p.Mom(ph), p.Ter(ph),
                                   p.Brind(ph, pattern), p.RMua(ph, pattern), p.RMub(ph, pattern), p.RMuc(ph, pattern),
                                   p.Jtyp(ph, pattern)});
        out.Text("!");
    }
    // Both branches print the symbol in 20 columns; the text after it tells whether magnetic
    // symmetry follows.
    if (p.Mag_Symmetry_Below(ph))
        out.Put("(a20,a)", {p.Spg_Symbol(ph).str(), " Magnetic symmetry below"});
    else
        out.Put("(a20,'     <--Space group symbol')", {p.Spg_Symbol(ph).str()});
    Write_Symmetry(out, m, ph);
    const Integer offset = Phase_Atom_Offset(m, ph);
    // Keeps offset + nat within NATS, so the atom writers can run over these rows without checks
    // of their own. std::clamp needs offset to be no greater than NATS.
    const Integer nat = std::clamp<Integer>(p.Nat(ph), 0, NATS - offset);
    // Only a searched phase takes the solution: the kept values of another phase's parameters
    // were never set and would overwrite its atoms.
    if (std::abs(p.Irf(ph, pattern)) == 4)
        Set_Limited_Parameters(m, pattern, ph, offset, nat, Reference_Kinds::Atoms_Only,
                               [&](Integer k) -> std::optional<Real> { return m.Refined.SOLUC(k, d); });
    // The dispatch must come after the solution's values are set, since the writers read the atoms
    // from the model. Jbt 4 and 10 share a layout with their negatives, and whatever matches no
    // earlier test goes to the magnetic writer.
    const Integer jbt = std::abs(p.Jbt(ph));
    if (p.Jbt(ph) == 0) Write_Standard_Atoms(out, m, offset, nat);
    else if (jbt == 10) Write_Flipping_Atoms(out, m, ph, offset, nat);
    else if (jbt == 4) Write_Rigid_Body_Atoms(out, m, offset, nat);
    else Write_Magnetic_Atoms(out, m, ph, offset, nat);
}

}  // namespace

// Call this once the search has its kept solutions and their costs. With none kept, no file is
// written.
void Write_Solution_Files(Integer pattern)
{
    Job_Model& m = Job();
    // At most nine files, which keeps the suffix to one digit, .so1 to .so9.
    const Integer files = std::min<Integer>(Kept_Solution_Count(), 9);
    const std::string code(m.Patterns.Data_File_Name(0).trimmed());
    // Runs from the last solution down to the first, so solution 1 is the last to be put into the
    // model and its atoms are the ones left there when its file opens.
    for (Integer d = files; d >= 1; --d) {
        const std::string name = code + ".so" + std::to_string(d);
        // Frees the unit in case it is still attached to a file before it is opened under the new
        // name.
        io::Close_Unit(Solution_Unit);
        // Nonzero means the open failed. The failure is reported and that solution skipped, and
        // the remaining files are still tried.
        if (io::Open_Whole_File(Solution_Unit, name) != 0) {
            Write_Message(" => Error opening file: " + name);
            continue;
        }
        Lines out(Solution_Unit);
        for (Integer ph = 1; ph <= m.Flags.Nph; ++ph) Write_Phase(out, m, pattern, ph, d);
        io::Close_Unit(Solution_Unit);
    }
}

}  // namespace bremtok::engine
