// Atom lines of a phase: the reader chosen by the phase kind, the nuclear atom reader and the
// helpers every atom reader shares, the multiple-cell lines and the symbols after "CONN".
#include "refinement/engine/control_file/atom_lines.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/phase_readers.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace text = halvane::text;
namespace io = halvane::io;
namespace strings = halvane::strings;

namespace {

constexpr std::size_t Warning_Length = 80;

// Identity matrix and zero origin are set for every phase, so one whose |Jdi| is not 2 consumes no
// lines and still has a defined cell. Otherwise three lines follow, each with one matrix row and
// its origin component.
bool Read_Multicell_Lines(int ph)
{
    Phase_Setup& p = Job().Phases;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) p.Multicell_Matrix(r, c, ph) = r == c ? 1.0f : 0.0f;
    for (int r = 1; r <= 3; ++r) p.Multicell_Origin(r, ph) = 0.0f;
    if (std::abs(p.Jdi(ph)) != 2) return true;
    for (int r = 1; r <= 3; ++r)
        if (!Read_Pcr_Values("ffff", {p.Multicell_Matrix(r, 1, ph), p.Multicell_Matrix(r, 2, ph),
                                      p.Multicell_Matrix(r, 3, ph), p.Multicell_Origin(r, ph)},
                             {.names = "M1 M2 M3 Origin"}))
            return false;
    return true;
}

// The characters that open a charge after a chemical symbol.
bool Is_Sign(char c) { return c == '+' || c == '-'; }

// The two chemical symbols after "CONN": capital first letter, small second letter, a sign and
// a one-digit charge blanked.
void Normalise_Conn_Words(std::string& t)
{
    // The search runs on an upper-case copy, so "conn" is found as well. The position counts from
    // 1, and 0 means that the text has no such word and stays untouched.
    const std::size_t pos = text::Index(strings::U_Case(t), "CONN");
    if (pos == 0) return;
    const std::size_t end = text::Len_Trim(t);  // 1-based last non-blank
    // Both helpers check the index, as the look-ahead for a sign and a digit can pass the end of
    // the text.
    auto at = [&](std::size_t i) { return i < t.size() ? t[i] : ' '; };
    auto blank = [&](std::size_t i) {
        if (i < t.size()) t[i] = ' ';
    };
    int words = 0;
    // The 0-based index just behind "CONN": found at position 1, the scan starts at 4.
    std::size_t i = pos - 1 + 4;
    // Two words at most are changed; a third one stays as written. "CONN FE+3 o-2" becomes "CONN
    // Fe   O  ": characters are replaced by blanks and not removed, so the length is kept.
    while (i < end && words < 2) {
        if (t[i] == ' ') {
            ++i;
            continue;
        }
        const char d = at(i + 1);
        t[i] = text::To_Upper(t[i]);
        // A blank here, which is also what the helper gives past the end, marks a one-letter
        // symbol.
        if (d == ' ') {
            i += 1;
        } else if (Is_Sign(d)) {
            blank(i + 1);
            blank(i + 2);
            i += 3;
        } else {
            // The index is in range, because past the end d would have been a blank.
            t[i + 1] = text::To_Lower(d);
            if (Is_Sign(at(i + 2))) {
                blank(i + 2);
                blank(i + 3);
                i += 4;
            } else {
                i += 2;
            }
        }
        ++words;
    }
}

}  // namespace

// Warnings leave the values as read and do not stop the reading. Each coordinate is tested by
// itself, so one atom can give three messages; 1.25 and -1.3 are reported, 0.9 is not.
void Position_Warnings(int ph, int atom, bool nuclear_magnetic)
{
    const Job_Model& job = Job();
    const Phase_Atoms& at = job.Atoms;
    if (nuclear_magnetic || job.Phases.Layer_Axis(ph) == 0)
        for (int s = 1; s <= 3; ++s)
            if (std::abs(at.Atom_Par(atom, s)) > 1.2f)
                Write_Atom_Warning(nuclear_magnetic ? " Warning!!, Fractional coordinate of atom "
                                                    : " Warning!!, Fractional coordidate of atom ",
                                   atom, " exceeds 1.2!");
    // Values from -1 up to 0 pass without a message.
    if (at.Atom_Par(atom, 4) < -1.0f)
        Write_Atom_Warning(" Warning!!, Isotropic temperature factor of atom ", atom, " is strongly negative !");
    if (at.Atom_Par(atom, 5) < 0.0f)
        Write_Atom_Warning(" Warning!!, Occupation factor of atom ", atom, " is negative !");
}

// One message for each beta slot beyond the limit, so up to six for an atom; the sign of the value
// does not matter.
void Beta_Warnings(int atom)
{
    const Phase_Atoms& at = Job().Atoms;
    for (int s = 13; s <= 18; ++s)
        if (std::abs(at.Atom_Par(atom, s)) > 0.5f)
            Write_Atom_Warning(" Warning!!, Some anisotropic Beta of atom ", atom, " exceeds 0.5!");
}

// Tests slots 6 to 11 by absolute value, so -15 is reported like 15. Slot 12, read on the same
// line as slots 9 to 11, is not part of the test.
void Moment_Warnings(int atom)
{
    const Phase_Atoms& at = Job().Atoms;
    for (int s = 6; s <= 11; ++s)
        if (std::abs(at.Atom_Par(atom, s)) > 14.0f)
            Write_Atom_Warning(" Warning!!, Some magnetic moment component of atom ", atom, " exceeds 14 muB!");
}

bool Read_Beta_Lines(int atom, std::string_view code_descriptor)
{
    Phase_Atoms& at = Job().Atoms;
    if (!Read_Pcr_Values("ffffff", {at.Atom_Par(atom, 13), at.Atom_Par(atom, 14), at.Atom_Par(atom, 15),
                                    at.Atom_Par(atom, 16), at.Atom_Par(atom, 17), at.Atom_Par(atom, 18)},
                         {.names = "beta11 beta22 beta33 beta12 beta13 beta23"}))
        return false;
    // Stands between the two lines, so the warnings come out even if the code line then fails.
    Beta_Warnings(atom);
    return Read_Pcr_Values(code_descriptor, {at.Atom_Code(atom, 13), at.Atom_Code(atom, 14), at.Atom_Code(atom, 15),
                                             at.Atom_Code(atom, 16), at.Atom_Code(atom, 17), at.Atom_Code(atom, 18)});
}

bool Read_Slots(int atom, std::string_view descriptor, std::span<const int> slots, bool codes)
{
    // The items refer to the table entries in the order of the list, which need not be ascending:
    // with 9, 10, 11, 13, 14, 15, 12 the seventh value of the line lands in slot 12.
    Phase_Atoms& at = Job().Atoms;
    std::vector<io::In_Item> items;
    items.reserve(slots.size());
    for (int s : slots) items.emplace_back(codes ? at.Atom_Code(atom, s) : at.Atom_Par(atom, s));
    return Read_Pcr_Values(descriptor, items);
}

// Lets callers write the slots in braces. The list's array lives until the call ends, so the span
// over it stays valid.
bool Read_Slots(int atom, std::string_view descriptor, std::initializer_list<int> slots, bool codes)
{
    return Read_Slots(atom, descriptor, std::span<const int>(slots.begin(), slots.size()), codes);
}

bool Mark_Vector(Table<Integer, 2>& used, int ph, int atom, int vector)
{
    // The number comes from the control file, so it is checked against the table's own bounds
    // before it is used as an index. Marking a vector again changes nothing.
    if (vector < used.lower(2) || vector > used.upper(2)) {
        Set_Atom_Error(ph, atom, io::Format("(a,i8,a,i4)", {"propagation vector", vector, " is outside the table of 1 to", N_EQ}));
        return false;
    }
    used(ph, vector) = 1;
    return true;
}

bool Mark_Moment_Vector(int ph, int atom)
{
    const Phase_Atoms& at = Job().Atoms;
    // An atom with Mag 0 succeeds without a mark, whatever its Vek.
    if (at.Mag(atom) == 0) return true;
    // The 1 that stands for 0 goes into the marks alone; the atom's Vek stays 0.
    return Mark_Vector(Job().Atoms.Mag_Vector_Used, ph, atom, at.Vek(atom) == 0 ? 1 : at.Vek(atom));
}

// Records the error but does not end the reading; the callers return at once after it.
void Set_Atom_Error(int ph, int atom, std::string_view what)
{
    Set_Pcr_Error_At_Line(" Atom " + std::string(Job().Atoms.Atom(atom).trimmed()) +
                          io::Format("(a,i2,a)", {" of phase ", ph, ": "}) + std::string(what));
}

// Sums the atom counts of the phases before ph, which must be set by then. With 4 and 7 atoms in
// phases 1 and 2, phase 3 has offset 11 and its first atom is entry 12; phase 1 has offset 0.
int Atom_Offset(int ph)
{
    int offset = 0;
    for (int q = 1; q < ph; ++q) offset += Job().Phases.Nat(q);
    return offset;
}

void Write_Atom_Warning(std::string_view head, int atom, std::string_view tail)
{
    // The label goes in untrimmed, keeping its field width, whereas Set_Atom_Error trims it.
    Write_Message(text::Pad(std::string(head) + Job().Atoms.Atom(atom).value + std::string(tail), Warning_Length));
}

void Read_Atoms_Nuclear(int ph, int nat, int offset)
{
    Phase_Atoms& at = Job().Atoms;
    // Jbt 2 and -2 alike.
    const bool profile_matching = std::abs(Job().Phases.Jbt(ph)) == 2;
    for (int i = 1; i <= nat; ++i) {
        const int a = offset + i;
        std::string remark;
        if (!Read_Pcr_Values_With_Remark(
                "64fffffiiii", remark,
                {at.Atom(a), at.Typ(a), at.Atom_Par(a, 1), at.Atom_Par(a, 2), at.Atom_Par(a, 3), at.Atom_Par(a, 4),
                 at.Atom_Par(a, 5), at.In(a), at.Fin(a), at.N_t(a), at.Spc(a)},
                {.names = "Atom Typ X Y Z Biso Occ In Fin N_t Spc"}))
            return;
        at.Atom_Comment(a) = remark;
        Position_Warnings(ph, a, false);
        if (!Read_Pcr_Values("fffff", {at.Atom_Code(a, 1), at.Atom_Code(a, 2), at.Atom_Code(a, 3), at.Atom_Code(a, 4),
                                       at.Atom_Code(a, 5)},
                             {.names = "Code_X Code_Y Code_Z Code_Biso Code_Occ"}))
            return;
        const int nt = at.N_t(a);
        if (nt == 2 && !Read_Beta_Lines(a)) return;
        // An object block follows for all four values, but beta lines after it for 5 alone.
        if (nt == 4 || nt == 5 || nt == -4 || nt == -5) {
            if (!Read_Object_Block(ph, a, Object_Reader::Nuclear)) return;
            if (nt == 5 && !Read_Beta_Lines(a)) return;
        }
        // The code lines must still be read to keep the place in the file; afterwards every code
        // of the atom is cleared, so none given there takes effect.
        if (profile_matching)
            for (int s = 1; s <= NAT_P; ++s) at.Atom_Code(a, s) = 0.0f;
    }
}

// Checks the phase and the room in the atom table, runs the reader for the phase's Jbt, and then
// reads the multiple-cell lines and tidies the comments. Each step starts only if the ones before
// it succeeded.
void Read_Phase_Atoms(int ph, int nat)
{
    // Comes before Atom_Offset and the Jbt lookup, which use ph to index the phase tables.
    if (ph < 1 || ph > NPHT) {
        Set_Pcr_Error({io::Format("(a,i6,a,i3)", {" Wrong phase number", ph, ", limited to", NPHT})});
        return;
    }
    const int offset = Atom_Offset(ph);
    // The limit holds for all phases together: the atoms of the earlier phases count towards NATS.
    if (nat < 0 || offset + nat > NATS) {
        Set_Pcr_Error({io::Format("(a,i2,a,i8,a,i4)", {" Too many atoms: phases 1 to ", ph, " hold", offset + nat,
                                                       " atoms, limited to", NATS})});
        return;
    }
    switch (Job().Phases.Jbt(ph)) {
    case 0:
    case 2:
    case -2:
        Read_Atoms_Nuclear(ph, nat, offset);
        break;
    case 6:
        Read_Atoms_Nuclear(ph, nat, offset);
        // The atom readers return nothing, so their failure shows only here; reading modes after
        // it would start at the wrong line.
        if (!Pcr_Failed()) Read_Symmetry_Modes(ph);
        break;
    case -6:
        Read_Atoms_Nuc_Mag(ph, nat, offset);
        if (!Pcr_Failed()) Read_Symmetry_Modes(ph);
        break;
    case 10:
    case -10:
        Read_Atoms_Nuc_Mag(ph, nat, offset);
        break;
    case 4:
    case -4:
        Read_Atoms_Rigid_Body(ph, nat, offset);
        break;
    case 15:
    case -15:
        Read_Atoms_Modulated(ph, nat, offset);
        break;
    // Every Jbt not listed above, 1 among them, is read as magnetic.
    default:
        Read_Atoms_Magnetic(ph, nat, offset);
        break;
    }
    if (Pcr_Failed()) return;
    if (!Read_Multicell_Lines(ph)) return;
    Phase_Atoms& at = Job().Atoms;
    for (int a = offset + 1; a <= offset + nat; ++a) Normalise_Conn_Words(at.Atom_Comment(a).value);
}

}  // namespace bremtok::engine
