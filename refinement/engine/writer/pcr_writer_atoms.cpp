// The atom blocks of the refined control file by phase kind, with their form-factor, orbital,
// multipole and symmetry-mode lines.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/control_file/vary_fix_lines.h"
#include "refinement/engine/writer/pcr_writer_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Returns an owned string. Where it is put into an item list it must stay alive until the Put,
// because the items view text rather than copy it; hence the named info locals in the atom loops.
std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// Both arrays are indexed by the atom number over all phases and by a slot that has the same
// meaning in each. Slots 1 to 5 are x, y, z, B and occupancy, 12 is MagPh in the magnetic layouts,
// 13 to 18 are the betas, and the object parameters start at 19.
Real P(int a, int k) { return Job().Atoms.Atom_Par(a, k); }
Real C(int a, int k) { return Job().Atoms.Atom_Code(a, k); }

// Slots go out in the order of the list, not in numerical order. The format takes items by
// position, so the list must match the order of its descriptors.
void Append_P(Out_Items& items, int a, std::initializer_list<int> slots)
{
    for (int k : slots) items.emplace_back(P(a, k));
}

void Append_C(Out_Items& items, int a, std::initializer_list<int> slots)
{
    for (int k : slots) items.emplace_back(C(a, k));
}

void Append_Scaled(Out_Items& items, const Phase_Writer_State& s, int a)
{
    for (int k = 1; k <= 5; ++k) items.emplace_back(P(a, k) * s.Coord_Factor[static_cast<std::size_t>(k - 1)]);
}

// Writes the next record in sequence, not one looked up by atom. Records and SASH atoms are
// therefore matched purely by the order in which the atoms are written, and skipping or reordering
// an atom would pair the later ones with other records.
void Put_Multipole_Record(Pcr_Lines& out, Phase_Writer_State& s)
{
    const Phase_Atoms& at = Job().Atoms;
    // The counter is reached through a pointer, so it carries on after this call. It advances
    // before the range test, so it also counts an atom that has no record.
    const int n = ++*s.Multipole_Counter;
    // The table counts from 1, so n equal to the extent is still valid. Past the end no line is
    // written for this atom.
    if (n > at.Sash_Terms.extent(1)) return;
    const Sash_Term& r = at.Sash_Terms(n);
    Out_Items items{r.Type, r.N};
    for (const auto& column : r.Matrix)
        for (Real x : column) items.emplace_back(x);
    out.Put("(a,i3,9f8.4)", items);
    // N is printed as stored on the line above, but the index sets are limited to what Indices
    // holds. A negative N gives none, and an N beyond the array stops at its size.
    const int count = std::clamp<int>(r.N, 0, static_cast<int>(r.Indices.size()));
    items.clear();
    // The type must be exactly ylmp for sets of three indices, while for sets of two only the
    // first three letters, klj, are compared. Any other type ends with its matrix line.
    if (r.Type == "ylmp") {
        for (int e = 0; e < count; ++e)
            for (int k = 0; k < 3; ++k) items.emplace_back(r.Indices[static_cast<std::size_t>(e)][static_cast<std::size_t>(k)]);
        out.Put("(12(1x,3i3))", items);
    } else if (r.Type.value.compare(0, 3, "klj") == 0) {
        for (int e = 0; e < count; ++e)
            for (int k = 0; k < 2; ++k) items.emplace_back(r.Indices[static_cast<std::size_t>(e)][static_cast<std::size_t>(k)]);
        out.Put("(11(2x,2i3))", items);
    }
}

// The format must take six values, then the note, then six codes. An empty note adds no item, so a
// format used without a note must have no text descriptor between values and codes, or the codes
// would shift by one.
void Put_Betas(Pcr_Lines& out, int a, std::string_view format, std::string_view note)
{
    Out_Items items;
    Append_P(items, a, {13, 14, 15, 16, 17, 18});
    if (!note.empty()) items.emplace_back(note);
    Append_C(items, a, {13, 14, 15, 16, 17, 18});
    out.Put(format, items);
}

// The form-factor object lines, a SASH object's record, and the tagged betas when asked.
void Put_Object_Block(Pcr_Lines& out, Phase_Writer_State& s, int a, bool betas, bool sash_record = true)
{
    out.Text("! Form-factor refinable parameters");
    // Two passes cover slots 19 to 25 and 26 to 32. Each writes seven values and, below them,
    // their seven codes, which makes four lines in all.
    for (int first : {19, 26}) {
        Out_Items ff;
        for (int j = first; j < first + 7; ++j) ff.emplace_back(P(a, j));
        for (int j = first; j < first + 7; ++j) ff.emplace_back(C(a, j));
        out.Put("(7f10.4,/,7f10.2)", ff);
    }
    // The record stands between the object lines and the betas. The caller that passes false for
    // sash_record also leaves the counter where it was.
    if (sash_record && Job().Atoms.Typ(a) == "SASH") Put_Multipole_Record(out, s);
    if (betas) Put_Betas(out, a, "(4x,5f9.5,f10.5,a,/,4x,5f9.2,f10.2)", " <- Betas 11,22,33,12,13,21");
}

// f9.5, or f9.3 for a value that would fill the f9.5 field.
std::string Field_For(float value, std::string_view d)
{
    // The test is made on the printed text: 99.5 gives " 99.50000" and keeps f9.5, while 100 gives
    // "100.00000" and -10.5 gives "-10.50000", which have no leading blank and take f9.3. A number
    // too wide for the field prints as asterisks and so also takes f9.3. Descriptors other than
    // f9.5 pass through unchanged.
    const bool fills = d == "f9.5" && io::Format("(f9.5)", {value}).front() != ' ';
    return std::string(fills ? "f9.3" : d);
}

void Write_Standard_Atoms(Pcr_Lines& out, Phase_Writer_State& s)
{
    const Job_Model& job = Job();
    const Phase_Atoms& at = job.Atoms;
    out.Put("(a,a)", {"!Atom   Typ       X        Y        Z     Biso", "       Occ     In Fin N_t Spc /Codes"});
    // This setting of the phase adds only the heading. Whether an atom gets beta lines is decided
    // below from its own N_t.
    if (job.Phases.Atom_Extra_Lines(s.Phase) != 0)
        out.Put("(a,a)", {"!    beta11   beta22   beta33   beta12", "   beta13   beta23  /Codes"});
    for (int k = 1; k <= s.Atom_Count; ++k) {
        // Turns the number within the phase into the number over all phases: with an offset of 12,
        // the first atom of the phase is atom 13.
        const int a = s.Atom_Offset + k;
        const std::string info = Trim(at.Atom_Comment(a).value);
        Out_Items items{at.Atom(a), at.Typ(a)};
        Append_Scaled(items, s, a);
        items.insert(items.end(), {at.In(a), at.Fin(a), at.N_t(a), at.Spc(a), info});
        // The codes complete the item list, and the slash in the format puts them on a second
        // line. Item 5, tested for the field width, is the B already multiplied by its factor: 60
        // with a factor of 2 is tested and printed as 120.
        Append_C(items, a, {1, 2, 3, 4, 5});
        // A Biso of 100 or more (item 5) would fill its f9.5 field and run into z.
        out.Put("(a,1x,a,2x,3f9.5," + Field_For(static_cast<float>(items[5].x), "f9.5") +
                    ",f10.5,3i4,i5,2x,a/13x,4f9.2,f10.2)",
                items);
        const int nt = at.N_t(a);
        // Betas only for N_t 2: the reader reads no beta lines for -2.
        if (nt == 2) Put_Betas(out, a, "(4x,5f9.5,f10.5,/,4x,5f9.2,f10.2)", "");
        // N_t 4 or -4 gives the object lines alone; 5 or -5 gives them followed by the betas.
        if (std::abs(nt) == 4 || std::abs(nt) == 5) Put_Object_Block(out, s, a, std::abs(nt) == 5);
    }
}

void Write_Magnetic_Atoms(Pcr_Lines& out, Phase_Writer_State& s)
{
    const Job_Model& job = Job();
    const Phase_Atoms& at = job.Atoms;
    const Phase_Setup& p = job.Phases;
    const int ph = s.Phase;
    constexpr std::string_view common = "!Atom   Typ  Mag Vek    X      Y      Z    ";
    const std::string head = std::string(common);
    // Jbt, Isy and Hel choose only the headings. The atom lines below have one layout for all
    // these cases, so a new case needs a heading and no change to the format.
    if (p.Jbt(ph) == 1 && p.Isy(ph) == -2) {
        out.Put("(a,a)", {head, "   Biso    Occ      C1      C2      C3"});
        out.Text("!     C4     C5     C6      C7      C8      C9      MagPh");
    } else if (p.Jbt(ph) == 1) {
        out.Put("(a,a)", {head, "   Biso    Occ      Rx      Ry      Rz"});
        out.Put("(a,a)", {"!     Ix     Iy     Iz    beta11  beta22  ", "beta33    MagPh"});
    } else if (p.Jbt(ph) == -1 && p.Hel(ph) == 2) {
        out.Put("(a,a)", {head, "   Biso    Occ      Mr       Mi     Chi"});
        out.Text("!   Phi    Theta  unused  beta11  beta22  beta33    MagPh");
    } else if (p.Jbt(ph) == -1) {
        out.Put("(a,a)", {head, "   Biso    Occ      Rm      Rphi  Rtheta"});
        out.Text("!     Im   Iphi   Itheta  beta11  beta22  beta33    MagPh");
    } else {
        out.Put("(a,a)", {head, "   Biso    Occ      Mom     Phic   Phase"});
        out.Text("!   Phi & Theta  of Cone-axis + unused params");
    }
    // One format covers the four lines of an atom: eight values with the labels, their eight
    // codes, seven more values and their seven codes. Items must be appended in just that order.
    const std::string format =
        "(a,1x,a,i3,1x,i2,1x,4f8.5,f9.5,3f8.3,2x,a/tr18,4f8.2,f9.2,3f8.2/tr2,6f8.3,f9.5/tr2,6f8.2,f9.2)";
    for (int k = 1; k <= s.Atom_Count; ++k) {
        const int a = s.Atom_Offset + k;
        const std::string info = Trim(at.Atom_Comment(a).value);
        Out_Items items{at.Atom(a), at.Typ(a), at.Mag(a), at.Vek(a)};
        Append_Scaled(items, s, a);
        Append_P(items, a, {6, 7, 8});
        items.emplace_back(info);
        Append_C(items, a, {1, 2, 3, 4, 5, 6, 7, 8});
        // Slot 12 comes last, after slots 13 to 15, because MagPh ends the line and has the wider
        // f9.5 field. The codes repeat the same order, so that each stands under its value.
        Append_P(items, a, {9, 10, 11, 13, 14, 15, 12});
        Append_C(items, a, {9, 10, 11, 13, 14, 15, 12});
        out.Put(format, items);
    }
}

// Writes count values from slot first on, then any extra items and the note, all on one line, and
// the codes on the next. The value format must therefore have count reals, the descriptors of the
// extras and a final text field; extras have no codes.
void Put_Seven(Pcr_Lines& out, int a, int first, std::string_view value_format, std::string_view note,
               std::string_view code_format, int count = 7, const Out_Items& extra = {})
{
    Out_Items items;
    for (int j = first; j < first + count; ++j) items.emplace_back(P(a, j));
    items.insert(items.end(), extra.begin(), extra.end());
    items.emplace_back(note);
    out.Put(value_format, items);
    items.clear();
    for (int j = first; j < first + count; ++j) items.emplace_back(C(a, j));
    out.Put(code_format, items);
}

void Write_Modulated_Atoms(Pcr_Lines& out, Phase_Writer_State& s)
{
    const Job_Model& job = Job();
    const Phase_Atoms& at = job.Atoms;
    const Phase_Setup& p = job.Phases;
    const int ph = s.Phase;
    out.Put("(a,a,a,/,a)", {"!Atom   Typ    Mag Vek      X         Y    ", "     Z       Biso      Occ    N_type", " Nki",
                            "!Line below:Codes"});
    // As in the magnetic layout, the sign of Jbt changes the heading only: negative names the
    // components Rm, Rphi, Rtheta, otherwise Rx, Ry, Rz.
    if (p.Jbt(ph) < 0)
        out.Put("(a,a,a,/,a)", {"!       Rm      Rphi   Rtheta        Im   ", "    Rphi     Rtheta      MagPh", "  Dep  Dvek",
                                "!Line below:Codes"});
    else
        out.Put("(a,a,a,/,a)", {"!       Rx       Ry        Rz        Ix   ", "     Iy        Iz      MagPh", "  Dep  Dvek",
                                "!Line below:Codes "});
    out.Put("(a,a)", {"!      beta11   beta22   beta33   beta12", "   beta13   beta23  /Line below:Codes"});
    const int extra_kind = p.Atom_Extra_Lines(ph);
    for (int k = 1; k <= s.Atom_Count; ++k) {
        const int a = s.Atom_Offset + k;
        const int nt = at.N_t(a);
        const std::string info = Trim(at.Atom_Comment(a).value);  // outlives the items that view it
        Out_Items items{at.Atom(a), at.Typ(a), at.Mag(a), at.Vek(a)};
        // Here the coordinates, B and occupancy go out as stored, without the phase factors that
        // the standard and magnetic layouts apply.
        Append_P(items, a, {1, 2, 3, 4, 5});
        items.insert(items.end(), {nt, at.Nki(a), info});
        out.Put("(a,1x,a,3x,i4,1x,i2,1x,5f10.5,2i5,2x,a)", items);
        items.clear();
        Append_C(items, a, {1, 2, 3, 4, 5});
        out.Put("(22x,5f10.2)", items);
        // Object lines (no SASH record: this reader reads none), then the harmonics as for any N_t.
        if (nt == 4 || nt == 5) Put_Object_Block(out, s, a, nt == 5, false);
        else if (nt != 0 && nt != 2) Put_Seven(out, a, 6, "(7f10.5,a)", " <-MagPar", "(7f10.2)");
        // N_t 3 has its MagPar lines from the branch above and now adds betas; N_t 2 has betas
        // alone. When the phase's extra kind is not 1, neither gets them.
        if (extra_kind == 1 && (nt == 2 || nt == 3)) Put_Seven(out, a, 13, "(6f10.5,a)", " <-Betas", "(6f10.2)", 6);
        // Harmonic i occupies seven slots from 7i + 12: the first is 19 to 25, the second 26 to
        // 32. The loop stops at N_Harmonic_Max even if Nki, printed as stored, is larger. Dep and
        // Dvek follow the seven values on the same line.
        for (int i = 1; i <= std::min<int>(at.Nki(a), N_Harmonic_Max); ++i)
            Put_Seven(out, a, 7 * i + 12, "(7f10.5,2i5,a)", " <-DepPar", "(7f10.2)", 7,
                      Out_Items{at.Dep(a, i), at.Dvek(a, i)});
    }
}

// The descriptors of the internal coordinates P9..P11: in degrees (DEG 1 or more, and always for
// a group's first atom) the angles of the spherical and cylindrical kinds take f9.3.
std::array<std::string_view, 3> Internal_Layout(int kind, bool degrees)
{
    // Kinds 0 and 3 have angles in the second and third places, kind 2 in the second only. Kind 1
    // and unknown kinds start from f9.5 throughout and are widened value by value in
    // Internal_Fields.
    if (degrees && (kind == 0 || kind == 3)) return {"f9.5", "f9.3", "f9.3"};
    if (degrees && kind == 2) return {"f9.5", "f9.3", "f9.5"};
    return {"f9.5", "f9.5", "f9.5"};
}

// A value that fills an f9.5 field (100 or more, -10 or less: an angle in degrees) would run into
// the number before it, which the reader reads blank-separated: it takes f9.3, as angles in
// degrees do. Values that leave the field a leading blank keep their layout.
std::string Internal_Fields(int a, const std::array<std::string_view, 3>& layout)
{
    // The result has commas between the descriptors but none at either end; the caller supplies
    // those. For 1.5, 109.5 and 0 with three f9.5 entries it is "f9.5,f9.3,f9.5".
    std::string fields;
    for (int k = 0; k < 3; ++k) fields += std::string(k ? "," : "") + Field_For(P(a, 9 + k), layout[static_cast<std::size_t>(k)]);
    return fields;
}

// The general layout (a KIND outside 0 to 3) writes every value in f9.5, the angles THETA, PHI
// (P7, P8) and CHI (P15) among them: by the same rule, one that fills its field takes f9.3.
std::string General_Fields(const Out_Items& items, std::size_t first, std::size_t count)
{
    // first is the zero-based position in the item list, and the items from there on must be
    // numbers. Testing the items rather than the model means that a factor already applied is
    // taken into account.
    std::string fields;
    for (std::size_t i = first; i < first + count; ++i)
        fields += std::string(i > first ? "," : "") + Field_For(static_cast<float>(items[i].x), "f9.5");
    return fields;
}

// The reader leaves the group angles in degrees and DEG, KIND in the forms written here, so
// nothing is converted at writing: a second write gives the same file.
void Write_Rigid_Body_Atoms(Pcr_Lines& out, Phase_Writer_State& s)
{
    const Phase_Atoms& at = Job().Atoms;
    out.Text("!Atom   Typ       x        y        z         B      Occ       P6     THETA     PHI  Spc");
    bool z_matrix = false;
    // One atom whose P6 rounds to 4 in size is enough to give the whole phase the bond-angle
    // heading, so the search stops at the first. Only the heading depends on it.
    for (int k = 1; k <= s.Atom_Count && !z_matrix; ++k) z_matrix = std::lround(std::abs(P(s.Atom_Offset + k, 6))) == 4;
    out.Text(z_matrix ? "!     dist   Bond-ang  Torsion-ang  X0       Y0       Z0      CHI    Connectiv DEG  KIND"
                      : "!    r/xc/rho the/yc/phi phi/zc/z   X0       Y0       Z0      CHI    P16:SAT   DEG  KIND");
    for (int k = 1; k <= s.Atom_Count; ++k) {
        const int a = s.Atom_Offset + k;
        const std::string label(at.Atom(a).trimmed());
        const std::string info = Trim(at.Atom_Comment(a).value);
        const int kind = at.Mag(a);
        // The label alone decides the shape of the record: four lines for a group's first atom, a
        // layout like the standard one for a label without digits, and the shorter group record
        // for the rest. Relabelling an atom therefore changes which of its parameters are written.
        if (Suffix_Is_One(label)) {
            // Other kinds get the general layout: the reader reads the four lines whatever KIND is.
            const bool known = kind >= 0 && kind <= 3;
            Out_Items items{at.Atom(a), at.Typ(a)};
            Append_P(items, a, {1, 2, 3, 4, 5, 6, 7, 8});
            items.insert(items.end(), {at.Spc(a), info});
            Append_C(items, a, {1, 2, 3, 4, 5, 6, 7, 8});
            Append_P(items, a, {9, 10, 11});
            // Slots 12 to 16 take the factors in the order in which slots 1 to 5 take them
            // elsewhere: slot 12 the first, slot 16 the fifth. Slots 1 to 8 of this record are
            // written without factors.
            for (int j = 12; j <= 16; ++j) items.emplace_back(P(a, j) * s.Coord_Factor[static_cast<std::size_t>(j - 12)]);
            items.insert(items.end(), {at.Vek(a), kind});
            // Seven codes stand under eight values, since slot 16 has no code on the line. Adding
            // or removing an item earlier in this list would shift the positions 2 and 23 used for
            // the format below.
            Append_C(items, a, {9, 10, 11, 12, 13, 14, 15});
            // P1..P8 are items 2 to 9, P12..P16 items 23 to 27.
            const std::string format = "(a,1x,a,2x," + (known ? std::string("6f9.5,2f9.3") : General_Fields(items, 2, 8)) +
                                       ",i3,2x,a,/,13x,8f9.2,/,4x," + Internal_Fields(a, Internal_Layout(kind, true)) +
                                       (known ? std::string(",3f9.5,2f9.3") : "," + General_Fields(items, 23, 5)) +
                                       ",2i6,/,4x,7f9.2)";
            out.Put(format, items);
        } else if (Has_No_Digit(label)) {
            const int nt = at.N_t(a);
            Out_Items items{at.Atom(a), at.Typ(a)};
            Append_Scaled(items, s, a);
            // The two zeros fill the second and third integer places, so that Spc stays the fourth
            // of the 4i3 group.
            items.insert(items.end(), {nt, 0, 0, at.Spc(a), info});
            Append_C(items, a, {1, 2, 3, 4, 5});
            out.Put("(a,1x,a,2x,5f9.5,20x,4i3,2x,a,/,13x,5f9.2)", items);
            if (nt == 2) Put_Betas(out, a, "(4x,6f9.5,/,4x,6f9.2)", "");
            // Betas after the object lines only for N_t 5: the reader reads none for -5.
            if (std::abs(nt) == 4 || std::abs(nt) == 5) Put_Object_Block(out, s, a, nt == 5);
        } else {
            Out_Items items{at.Atom(a), at.Typ(a)};
            Append_P(items, a, {1, 2, 3, 4, 5});
            // These three are stored as reals but printed as integers. Rounding to the nearest
            // keeps a stored 2.9999 as 3, where a plain cast would give 2. They have no codes in
            // this record.
            for (int j : {6, 7, 8}) items.emplace_back(static_cast<int>(std::lround(P(a, j))));
            items.insert(items.end(), {at.Spc(a), info});
            out.Put("(a,1x,a,2x,5f9.5,8x,3i4,7x,i3,2x,a)", items);
            // Every kind gets its codes and internal coordinates: the reader reads them whatever KIND is.
            const std::string format =
                "(13x,5f9.2,/,4x," + Internal_Fields(a, Internal_Layout(kind, at.Vek(a) >= 1)) + ",/,4x,3f9.2)";
            // The list is reused for the second Put, which takes five codes, three internal
            // coordinates and the three codes of those, in that order.
            items.clear();
            Append_C(items, a, {1, 2, 3, 4, 5});
            Append_P(items, a, {9, 10, 11});
            Append_C(items, a, {9, 10, 11});
            out.Put(format, items);
        }
    }
}

// One comment line, then seven values (tagged) and their seven codes from slot first on.
void Put_Object_Pair(Pcr_Lines& out, int a, std::string_view comment, int first, std::string_view tag = "")
{
    if (!comment.empty()) out.Text(comment);
    Out_Items items;
    for (int j = first; j < first + 7; ++j) items.emplace_back(P(a, j));
    // The tag is added even when empty, because the format always has a text field between values
    // and codes.
    items.emplace_back(tag);
    for (int j = first; j < first + 7; ++j) items.emplace_back(C(a, j));
    out.Put("(7f10.5,a,/,7f10.2)", items);
}

// The reader reads seven values and seven codes on every object line and all six exponents,
// so the shorter lines of some orbitals are written full: what is written reads back.
void Put_Orbital_Lines(Pcr_Lines& out, Phase_Writer_State& s, int a)
{
    const Phase_Atoms& at = Job().Atoms;
    const std::string typ(at.Typ(a).value.substr(0, 4));
    // Layout of one kind of object. The number of comments sets the number of value and code line
    // pairs; an empty comment still gives its pair, only without a line above it, as for the
    // second pair of DIPO.
    struct Orbital {
        std::string_view species, tag;
        std::vector<std::string_view> comments;
        std::string_view exponents;
    };
    static const std::vector<Orbital> orbitals = {
        {"MULT", " <-Multipole",
         {"!   A(00+)   Zed(s1)    B(00+)   Zed(s2)    A(11-)    A(10+)    A(11+)   ",
          "!   Zed(1)    A(22-)    A(21-)    A(20+)    A(21+)    A(22+)    Zed(2)  ",
          "!   A(33-)    A(32-)    A(31-)    A(30+)    A(31+)    A(32+)    A(33+) ",
          "!   Zed(3)    A(44-)    A(43-)    A(42-)    A(41-)    A(40+)    A(41+) ",
          "!   A(42+)    A(43+)    A(44+)    Zed(4)"},
         "! Exponents of Slater Functions (ns1,ns2,n1,n2,n3,n4):"},
        {"DIPO", " <- p-orbital",
         {"!     Occ     A(11+)    A(11-)  Phi(11-)    A(10+)  Phi(10+)      Zeff", ""},
         "! Exponent(n) & Radial Model :"},
        {"QUAD", " <- d-orbital",
         {"!      Occ    A(22+)    A(22-)  Phi(22-)    A(21+)  Phi(21+)    A(21-)",
          "! Phi(21-)    A(20+)  Phi(20+)      Zeff"},
         "! Exponent(n) & Radial Model :"},
        {"HXAP", " <- f-orbital",
         {"!      Occ    A(33+)    A(33-)  Phi(33-)    A(32+)  Phi(32+)    A(32-)",
          "! Phi(32-)    A(31+)  Phi(31+)    A(31-)  Phi(31-)    A(30+)  Phi(30+)", "!     Zeff"},
         "! Exponent(n) & Radial Model :"},
        {"DISP", " <- sp-hybrid orbital",
         {"!     Occ     A(11+)    A(11-)  Phi(11-)    A(10+)  Phi(10+)    A(00+) ",
          "! Phi(00+)   Zeff(p)   Zeff(s)"},
         "! Exponents(np, ns) & Radial Model :"},
    };
    const Orbital* orbital = nullptr;
    for (const Orbital& o : orbitals)
        if (o.species == typ) orbital = &o;
    // A type that is not in the table is written as two plain form-factor pairs, slots 19 to 32.
    // It has no exponents or frame, so the orbital counter must not move here.
    if (orbital == nullptr) {
        Put_Object_Pair(out, a, "", 19, " <-FormFactor");
        Put_Object_Pair(out, a, "", 26);
        if (at.Typ(a) == "SASH") Put_Multipole_Record(out, s);
        return;
    }
    // Pair i starts at slot 19 + 7i. MULT, with five comments, runs from slot 19 to slot 53.
    for (std::size_t i = 0; i < orbital->comments.size(); ++i)
        Put_Object_Pair(out, a, orbital->comments[i], 19 + 7 * static_cast<int>(i), i == 0 ? orbital->tag : "");
    // Frames are matched to orbital atoms by the order of writing, as the multipole records are.
    // When the frames run out, the atom keeps its parameter lines and gets no exponents or frame.
    const int n = ++*s.Orbital_Counter;
    if (n > at.Local_Frames.extent(1)) return;
    const Local_Frame& f = at.Local_Frames(n);
    out.Text(orbital->exponents);
    Out_Items items;
    for (Integer e : f.Exponents) items.emplace_back(e);
    out.Put("(6i3)", items);
    // A nonzero Form writes the stored text line that names the atoms; zero writes the rotation as
    // an angle and an axis. The two forms exclude each other.
    if (f.Form != 0) {
        out.Text("! Ia  Ip   Atom1   Atom2   Atom3   Atom4  <-- Info to calculate local Cartesian frame");
        // The reader takes the atoms form only from a line that does not begin in column 1.
        out.Put("(1x,a)", {Trim(f.Text_Line.value)});
    } else {
        out.Text("! Angle and axis of rotation matrix to local orthogonal frame");
        out.Put("(f8.4,2x,3f8.4)", {f.Angle, f.Axis[0], f.Axis[1], f.Axis[2]});
    }
}

void Write_Nuclear_Magnetic_Atoms(Pcr_Lines& out, Phase_Writer_State& s)
{
    const Job_Model& job = Job();
    const Phase_Atoms& at = job.Atoms;
    const int jbt = job.Phases.Jbt(s.Phase);
    out.Put("(a,a)", {"!Atom   Typ    Mag Vek      X         Y    ", "     Z       Biso      Occ    N_type  Spc/Fftype /Line below:Codes"});
    // Of the types sent here, 10 and -6 take the Cartesian or C1 to C6 headings, and -10 takes one
    // of the other two, chosen by Hel. The atom lines do not depend on the choice.
    if ((jbt >= 0 || jbt == -6) && job.Phases.Isy(s.Phase) == -2)
        out.Put("(a,a)", {"!       C1       C2        C3        C4   ", "     C5        C6      MagPh  / Line below:Codes"});
    else if (jbt >= 0 || jbt == -6)
        out.Put("(a,a)", {"!       Rx       Ry        Rz        Ix   ", "     Iy        Iz      MagPh  / Line below:Codes"});
    else if (job.Phases.Hel(s.Phase) == 2)
        out.Put("(a,a)", {"!       Mr       Mi        Chi        Phi   ", "   Theta   unused      MagPh  / Line below:Codes"});
    else
        out.Put("(a,a)", {"!       Rm      Rphi   Rtheta        Im   ", "    Rphi     Rtheta      MagPh  / Line below:Codes"});
    out.Put("(a,a)", {"!      beta11   beta22   beta33   beta12", "   beta13   beta23  / Line below:Codes"});
    for (int k = 1; k <= s.Atom_Count; ++k) {
        const int a = s.Atom_Offset + k;
        const int nt = at.N_t(a);
        const std::string info = Trim(at.Atom_Comment(a).value);  // outlives the items that view it
        Out_Items items{at.Atom(a), at.Typ(a), at.Mag(a), at.Vek(a)};
        Append_P(items, a, {1, 2, 3, 4, 5});
        items.insert(items.end(), {nt, at.Spc(a), info});
        out.Put("(a,1x,a,3x,i4,1x,i2,1x,5f10.5,2i5,2x,a)", items);
        items.clear();
        Append_C(items, a, {1, 2, 3, 4, 5});
        out.Put("(22x,5f10.2)", items);
        // N_t 1 gives slots 6 to 12, 2 gives the betas, and 3 gives both in this order. Unlike in
        // the modulated layout, other values of N_t get no MagPar lines.
        if (nt == 1 || nt == 3) Put_Seven(out, a, 6, "(2x,7f10.5,a)", " <-MagPar", "(2x,7f10.2)");
        if (nt == 2 || nt == 3) Put_Seven(out, a, 13, "(2x,6f10.5,a)", " <-Betas", "(2x,6f10.2)", 6);
        // The reader reads the object lines for -5 too (and no betas after them).
        if (nt == 4 || nt == 5 || nt == -5) Put_Orbital_Lines(out, s, a);
        if (nt == 5) {
            out.Text("! Anisotropic displacement parameters (bet11, bet22, bet33, bet12, bet13, bet23)");
            Put_Seven(out, a, 13, "(6f10.5,a)", " <-Betas", "(6f10.2)", 6);
        }
    }
}

void Put_Mode_Vectors(Pcr_Lines& out, const Table<Mode_Vector, 2>& table, int n, int ph)
{
    // The table bounds limit both the rows and the phase, so a phase outside the table writes no
    // vectors instead of reading past the end.
    for (int i = 1; i <= n && i <= table.extent(1) && ph <= table.extent(2); ++i) {
        const Mode_Vector& v = table(i, ph);
        out.Put("(i4,2(2x,a),2x,3f10.6,f12.6)", {v.Nm, v.Atm, v.Irrep, v.V[0], v.V[1], v.V[2], v.Coeff});
    }
}

// The selection line in a form the reader turns back into the same flags: the count (all
// selected), minus the count (none), the flags themselves while the first is within -2..2, or
// the number of named amplitudes followed by +k (selected) and -k (not).
void Put_Amplitude_Selection(Pcr_Lines& out, int ph)
{
    const Phase_Atoms& at = Job().Atoms;
    const int n = at.N_Amp(ph);
    // The flags may be other than 0 and 1, so the three counts are separate: ones + zeros equals n
    // only when every flag is 0 or 1.
    int ones = 0, zeros = 0, nonzero = 0;
    for (int k = 1; k <= n; ++k) {
        const int f = at.Amp_Select(k, ph);
        ones += f == 1;
        zeros += f == 0;
        nonzero += f != 0;
    }
    // The short forms need n above 2, because a number within -2..2 in this place is taken as the
    // first flag. Two amplitudes both set to 1 therefore go out as the flags 1 1.
    if (n == 0 || (ones == n && n > 2)) return out.Put("(a,i4,4x,i5)", {"A_MODES ", n, n});
    if (zeros == n && n > 2) return out.Put("(a,i4,4x,i5)", {"A_MODES ", n, -n});
    Out_Items items{"A_MODES ", n};
    // Flags are written directly for at most 100 amplitudes, the number that 100i5 holds on a
    // line. Flags 1, 0, 1 use the narrow i2 fields; 1, 5, 0 needs i5 because of the 5.
    if (std::abs(at.Amp_Select(1, ph)) <= 2 && nonzero > 0 && n <= 100) {
        for (int k = 1; k <= n; ++k) items.emplace_back(at.Amp_Select(k, ph));
        return out.Put(ones + zeros == n ? "(a,i4,4x,400i2)" : "(a,i4,4x,100i5)", items);
    }
    if (ones + zeros == 0) return out.Put("(a,i4,4x,i2)", {"A_MODES ", n, -3});
    // The number is raised to at least 3 to keep it out of the -2..2 range that announces flags.
    // Two amplitudes both at 0 reach this point and are written as 3 -1 -2.
    items.emplace_back(std::max(ones + zeros, 3));
    for (int k = 1; k <= n; ++k) {
        const int f = at.Amp_Select(k, ph);
        if (f == 0 || f == 1) items.emplace_back(f == 1 ? k : -k);
    }
    out.Put("(a,i4,4x,100i5)", items);
}

// Nuclear and magnetic amplitudes share one numbering, the magnetic ones following directly. first
// is the 1-based place in that joint list.
void Put_Amplitudes(Pcr_Lines& out, int ph, int first, int n)
{
    const Phase_Atoms& at = Job().Atoms;
    for (int k = first; k < first + n && k <= at.Amp_Name.extent(1); ++k)
    {
        std::string name = at.Amp_Name(k, ph).value;
        // Padding or cutting to 14 characters, after six blanks, makes the name field 20 wide, so
        // the numbers line up whatever the length of the name.
        name.resize(14, ' ');
        // The refined amplitude lives in its phase slot of the first pattern.
        const Phase_Pattern_Params& pp = Job().Phase_Params;
        // Amplitude 1 is in First_Amplitude_Slot itself. Slots end at MPAR; an amplitude beyond
        // that is written from Amp_Value and Amp_Code, and the test keeps the parameter array from
        // being indexed out of range.
        const Integer j = First_Amplitude_Slot - 1 + k;
        const bool slot = j <= MPAR;
        out.Put("(a,2f14.6)", {"      " + name, slot ? pp.Phase_Par(ph, j, 1) : at.Amp_Value(k, ph),
                               slot ? pp.Phase_Par_Code(ph, j, 1) : at.Amp_Code(k, ph)});
    }
}

// After the atoms of a mode phase: its vectors, amplitude selection and amplitudes.
void Write_Symmetry_Modes(Pcr_Lines& out, int ph)
{
    const Phase_Atoms& at = Job().Atoms;
    out.Text("! Polarisation Vectors of Symmetry Modes for each atom ");
    out.Put("(a,i4)", {"V_MODES ", at.N_vector_modes(ph)});
    out.Text("! Nm  Atm     Irrep               Vx        Vy        Vz         Coeff");
    Put_Mode_Vectors(out, at.Pol_Vector, at.N_vector_modes(ph), ph);
    const bool magnetic = Job().Phases.Jbt(ph) == -6;
    if (magnetic) {
        out.Text("! Basis Vectors of Magnetic Symmetry Modes for each atom ");
        out.Put("(a,i4)", {"M_MODES ", at.N_Mag_Modes(ph)});
        out.Text("! Nm  Atm     Irrep               Mx        My        Mz         Coeff");
        Put_Mode_Vectors(out, at.Mag_Pol_Vector, at.N_Mag_Modes(ph), ph);
    }
    out.Text("! Amplitudes of Symmetry Modes  ");
    Put_Amplitude_Selection(out, ph);
    // The limit is written only when the job gave one, so a file without this line does not gain
    // it. It stands between the selection and the amplitudes.
    if (at.Max_Amplitude_Given(ph)) out.Put("(a,f9.4)", {"Max_Amplitude ", at.Max_Amplitude(ph)});
    Put_Amplitudes(out, ph, 1, at.N_Amp(ph));
    if (!magnetic) return;
    out.Text("! Amplitudes of Magnetic Symmetry Modes  ");
    out.Put("(a,i4)", {"MA_MODES ", at.N_Mag_Amp(ph)});
    if (at.Mag_Max_Amplitude_Given(ph)) out.Put("(a,f9.4)", {"Max_Amplitude ", at.Mag_Max_Amplitude(ph)});
    // Starts just after the N_Amp nuclear amplitudes: with 4 of those, the first magnetic one is
    // number 5.
    Put_Amplitudes(out, ph, at.N_Amp(ph) + 1, at.N_Mag_Amp(ph));
}

}  // namespace

// The state must already hold the phase number, its atom offset and count, and the coordinate
// factors. Phases must be written in model order, since the multipole and orbital counters behind
// the state's pointers run on from one call to the next.
void Write_Phase_Atoms(Pcr_Lines& out, Phase_Writer_State& state)
{
    const int jbt = Job().Phases.Jbt(state.Phase);
    switch (jbt) {
        case 0:
        case 2:
        case -2: Write_Standard_Atoms(out, state); break;
        // The mode blocks follow the atom list, here and for -6. Type 6 has standard atoms and
        // nuclear modes only; -6 has the combined atom layout and adds the magnetic modes.
        case 6:
            Write_Standard_Atoms(out, state);
            Write_Symmetry_Modes(out, state.Phase);
            break;
        case 4:
        case -4: Write_Rigid_Body_Atoms(out, state); break;
        case -6:
            Write_Nuclear_Magnetic_Atoms(out, state);
            Write_Symmetry_Modes(out, state.Phase);
            break;
        case 10:
        case -10: Write_Nuclear_Magnetic_Atoms(out, state); break;
        case 15:
        case -15: Write_Modulated_Atoms(out, state); break;
        // Takes types 1 and -1 and also any type not listed above, so a new type gets the
        // four-line magnetic layout until it has a case of its own.
        default: Write_Magnetic_Atoms(out, state); break;
    }
}

}  // namespace bremtok::engine
