// The phase blocks of the refined control file: separator and agreement lines, name, commands
// with refreshed domain populations, flag lines, bond-valence lines, symmetry, atoms and the
// multiple-cell transformation.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/symmetry/rotation_order.h"
#include "refinement/engine/writer/pcr_writer_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;
namespace sym = halvane::symmetry;

namespace {

// Turns the phase data of the shared job model into control-file lines. Write_Phase_Blocks walks
// the phases from 1 up and Put_Phase writes one of them, calling its helpers in the order their
// lines stand in the file. What one helper writes can decide the next: group text from
// Put_Space_Group_Line suppresses Put_Symmetry_Block. The multipole and orbital counters and the
// atom offset run on from phase to phase. Writing also changes the model: Put_Commands clears one
// Mpop entry and Put_Flag_Lines can set Irf to 2.
constexpr std::size_t Command_Length = 132;

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

void Put_Separator(Pcr_Lines& out)
{
    // One "!" and 79 single dashes fill the format exactly, which gives a line of 80 columns.
    Out_Items items{"!"};
    for (int k = 0; k < 79; ++k) items.emplace_back("-");
    out.Put("(a,79a1)", items);
}

// The reader reads atom lines (and the multiple-cell lines after them) for these phases only.
bool Atom_Lines_Read(int ph)
{
    const Phase_Setup& p = Job().Phases;
    const int a = std::abs(p.Jbt(ph));
    // The sign of Jbt plays no part: 3 and -3 give false whatever Nat is, while 2 and -2 give
    // false only with no atoms.
    return !(a == 3 || (a == 2 && p.Nat(ph) == 0));
}

// Writes the stored commands between COMMANDS and END COMMANDS, putting the current Pop and Mpop
// values into the MAGDOM lines on the way. The stored command text itself is left as it was.
void Put_Commands(Pcr_Lines& out, int ph)
{
    Phase_Setup& p = Job().Phases;
    const int n = std::min<int>(p.N_Commands(ph), N_Commands_Max);
    // With no commands the enclosing keywords are left out too.
    if (n < 1) return;
    out.Text("COMMANDS");
    const int record = p.Mag_Domain_Index(ph);
    // Records are numbered from 1. An index outside the table, 0 included, gives null, and the
    // MAGDOM lines then go out as stored.
    Magnetic_Domain_Type* d = record >= 1 && record <= p.Mag_Domains.extent(1) ? &p.Mag_Domains(record) : nullptr;
    // Clears the Mpop entry of the last domain, in the second column when Chir is set: nd = 3 with
    // Chir clears Mpop[2][1]. The range test on nd keeps the index inside the array. The zero
    // stays in the model after writing.
    if (d && d->nd >= 1 && d->nd <= N_Domain_Max) d->Mpop[static_cast<std::size_t>(d->nd - 1)][d->Chir ? 1 : 0] = 0.0f;
    int domain = 0;
    for (int k = 1; k <= n; ++k) {
        // The padding gives the tail after the colon a known length: a colon at index 6 leaves 132
        // - 6 - 1 = 125 characters.
        std::string line = text::Pad(p.Phase_Commands(k, ph).value, Command_Length);
        const std::size_t colon = line.find(':');
        if (d && text::Index(strings::U_Case(line), "MAGDOM") > 0 && colon != std::string::npos &&
            domain < std::min(d->nd, N_Domain_Max)) {
            // The counter moves only on lines that pass the test, so the first MAGDOM line with a
            // colon takes domain 1 and the next takes domain 2, whatever other commands stand
            // between them.
            const auto i = static_cast<std::size_t>(domain++);
            const std::string_view tag = d->Twin ? "TWIN" : "    ";
            // The populations fill the tail after the colon, cut at the line's 132 columns.
            std::string tail(Command_Length - colon - 1, ' ');
            // A chiral record has two populations per domain and fills 44 columns, 20 + 16 + 4 +
            // 4. The other form fills 26. Both end in the four-character tag, blank when there is
            // no twin.
            if (d->Chir)
                io::Write_Internal(tail, "(2f10.5,2f8.2,4x,a)",
                                   {d->Pop[i][0], d->Pop[i][1], d->Mpop[i][0], d->Mpop[i][1], tag});
            else
                io::Write_Internal(tail, "(f10.5,f8.2,4x,a)", {d->Pop[i][0], d->Mpop[i][0], tag});
            line.replace(colon + 1, tail.size(), tail);
        }
        out.Text(Trim(line));
    }
    out.Text("END COMMANDS");
}

}  // namespace

// Counts only the vectors given in the file: a stored Nvk of 4 marked "Y" gives 2, and without the
// mark it gives 4.
int Given_Nvk(int ph)
{
    const Phase_Setup& p = Job().Phases;
    return p.Nvk_Negative(ph) == "Y" ? p.Nvk(ph) / 2 : p.Nvk(ph);
}

namespace {

// Restores the sign the file uses: a stored 4 marked "Y" is written as -2. Writing the full 4
// would turn the added vectors into given ones at the next reading.
int Written_Nvk(int ph)
{
    const Phase_Setup& p = Job().Phases;
    // A negative count's -k vectors were added by the reader after the given ones.
    return p.Nvk_Negative(ph) == "Y" ? -Given_Nvk(ph) : p.Nvk(ph);
}

// The More flag written: the phase's, or 1 when an item of the More line asks for lines of its
// own (the reader reads that line, and so the lines, only with More).
int Written_More(int ph)
{
    const Phase_Setup& p = Job().Phases;
    // A nonzero flag is passed on unchanged, not reduced to 1.
    if (p.More(ph) != 0) return p.More(ph);
    bool set = p.Jvi(ph) != 0 || p.Jdi(ph) != 0 || p.Hel(ph) != 0 || p.Sol(ph) != 0 || p.Mom(ph) != 0 || p.Ter(ph) != 0 ||
               p.N_Domains(ph) != 0;
    // Nsp_Ref and Ph_Shift stand on the More line only in the single-pattern layout. The other
    // layout writes them on each pattern's own line, so there they do not call for More.
    if (Single_Pattern_File()) set = set || p.Nsp_Ref(ph, 1) != 0 || p.Ph_Shift(ph, 1) != 0;
    return set ? 1 : 0;
}

// Uses one of two layouts. A single-pattern file has phase and pattern values together on one
// line, with pattern index 1 throughout. Otherwise the phase values come first, then a 0/1
// contribution flag per pattern, then two data lines for each contributing pattern. In both, the
// More value written is the one that decides whether the extra line follows.
void Put_Flag_Lines(Pcr_Lines& out, int ph)
{
    Job_Model& job = Job();
    Phase_Setup& p = job.Phases;
    const int nvk = Written_Nvk(ph);
    const int more = Written_More(ph);
    if (Single_Pattern_File()) {
        out.Put("(a,a)", {"!Nat Dis Ang Pr1 Pr2 Pr3 Jbt", " Irf Isy Str Furth       ATZ    Nvk Npr More"});
        out.Put("(3i4,3f4.1,5i4,f15.3,3i4)", {p.Nat(ph), p.Dis(ph), p.Ang(ph), p.Pr1(ph, 1), p.Pr2(ph, 1), p.Pr3(ph, 1),
                                             p.Jbt(ph), p.Irf(ph, 1), p.Isy(ph), p.Str(ph), p.Furth(ph), p.ATZ(ph), nvk,
                                             p.Npr(ph, 1), more});
        out.Text("!");
        if (more != 0) {
            out.Put("(a,a)", {"!Jvi Jdi Hel Sol Mom Ter  Brind",
                              "   RMua    RMub    RMuc   Jtyp  Nsp_Ref Ph_Shift N_Domains"});
            out.Put("(6i4,4f8.4,i5,3i7)", {p.Jvi(ph), p.Jdi(ph), p.Hel(ph), p.Sol(ph), p.Mom(ph), p.Ter(ph),
                                          p.Brind(ph, 1), p.RMua(ph, 1), p.RMub(ph, 1), p.RMuc(ph, 1), p.Jtyp(ph, 1),
                                          p.Nsp_Ref(ph, 1), p.Ph_Shift(ph, 1), p.N_Domains(ph)});
            out.Text("!");
        }
        return;
    }
    out.Text("!Nat Dis Ang Jbt Isy Str Furth        ATZ     Nvk More");
    out.Put("(7i4,f16.4,2i4)", {p.Nat(ph), p.Dis(ph), p.Ang(ph), p.Jbt(ph), p.Isy(ph), p.Str(ph), p.Furth(ph), p.ATZ(ph),
                               nvk, more});
    if (more != 0) {
        out.Text("!Jvi Jdi Hel Sol Mom Ter  N_Domains");
        out.Put("(6i4,i7)", {p.Jvi(ph), p.Jdi(ph), p.Hel(ph), p.Sol(ph), p.Mom(ph), p.Ter(ph), p.N_Domains(ph)});
    }
    const int npat = job.Flags.N_Patterns;
    out.Put("(a,i3,a)", {"!Contributions (0/1) of this phase to the", npat, " patterns"});
    Out_Items items;
    for (int m = 1; m <= npat; ++m) items.emplace_back(p.Contributes(ph, m));
    out.Put("(90i2)", items);
    for (int m = 1; m <= npat; ++m) {
        // The flags just written announce which patterns have lines below, so one with a 0 must
        // get none.
        if (p.Contributes(ph, m) == 0) continue;
        // Integrated-intensity patterns keep Irf 4: the reader gives it to them again.
        if (std::abs(p.Jbt(ph)) == 2 && p.Irf(ph, m) != 2 && !job.Patterns.Int(m)) p.Irf(ph, m) = 2;
        out.Put("(a,i3)", {"!Irf Npr Jtyp  Nsp_Ref Ph_Shift for Pattern#", m});
        out.Put("(2i4,i5,2i7)", {p.Irf(ph, m), p.Npr(ph, m), p.Jtyp(ph, m), p.Nsp_Ref(ph, m), p.Ph_Shift(ph, m)});
        out.Put("(a,i3)", {"! Pr1    Pr2    Pr3   Brind.   Rmua   Rmub   Rmuc     for Pattern#", m});
        out.Put("(7f7.3)", {p.Pr1(ph, m), p.Pr2(ph, m), p.Pr3(ph, m), p.Brind(ph, m), p.RMua(ph, m), p.RMub(ph, m),
                            p.RMuc(ph, m)});
    }
    out.Text("!");
}

// Applies to Jdi 3 and 4 only. The distance and angle line comes in both cases, and the ion counts
// and names follow only when the stored word is BVS.
void Put_Bond_Valence_Lines(Pcr_Lines& out, int ph)
{
    const Phase_Setup& p = Job().Phases;
    if (p.Jdi(ph) != 3 && p.Jdi(ph) != 4) return;
    out.Text("! Max_dst(dist) (angles)  Bond-Valence Calc.");
    out.Put("(2f12.4,8x,a3)", {p.Max_Dist(ph), p.Max_Angle(ph), p.Bvs_Word(ph)});
    if (!(p.Bvs_Word(ph) == "BVS")) return;
    out.Text("!  N_cations   N_anions     Tolerance(%) / Name or cations/ and Anions");
    out.Put("(2(i8,4x),8x,f8.2)", {p.N_Cations(ph), p.N_Anions(ph), p.Bvs_Tolerance(ph)});
    // Cations go first, in the order of the two counts above. Comparing the pointer picks the
    // count that belongs to each table.
    for (const auto* names : {&p.Cation_Names, &p.Anion_Names}) {
        // The limit of 16 matches the sixteen name fields of the format, and a negative count is
        // taken as 0.
        const int n = std::clamp<int>(names == &p.Cation_Names ? p.N_Cations(ph) : p.N_Anions(ph), 0, 16);
        Out_Items items;
        for (int k = 1; k <= n; ++k) items.emplace_back((*names)(k, ph));
        out.Put("(16(a,1x))", items);
    }
    out.Text("!");
}

// The space-group line; true when the phase's symmetry is its stored magnetic-group text.
bool Put_Space_Group_Line(Pcr_Lines& out, int ph)
{
    const Phase_Setup& p = Job().Phases;
    // The stored group text stands in place of the symbol. Returning true keeps Put_Symmetry_Block
    // from running, which for an Isy other than 0 and 1 would write the same lines again.
    if (p.Shubnikov_Group(ph)) {
        for (int k = 1; k <= std::min<int>(p.N_Mag_Group_Lines(ph), N_Mag_Group_Line_Max); ++k)
            out.Text(p.Mag_Group_Lines(ph, k).value);
        return true;
    }
    // A Hall symbol keeps its keyword in the stored symbol, so it is written as stored.
    if (p.Mag_Symmetry_Below(ph)) {
        out.Put("(a20,a)", {p.Spg_Symbol(ph), " Magnetic symmetry below"});
        return false;
    }
    out.Text("!");
    const int a = std::abs(p.Jbt(ph));
    // Only the remark after the 20-column symbol differs between the two cases.
    if (a == 1 || a == 5)
        out.Put("(a20,'     <--Space group symbol for hkl generation')", {p.Spg_Symbol(ph)});
    else
        out.Put("(a20,'     <--Space group symbol')", {p.Spg_Symbol(ph)});
    return false;
}

// Matrix number c of the table of standard rotations, with its sign, by rows.
void Append_Matrix(Out_Items& items, int c)
{
    // The sign is a factor on the whole matrix: -5 writes the fifth table entry with its nine
    // elements negated. A number outside 1 to 36, 0 included, gives nine zeros, so the line keeps
    // its field count.
    const int n = std::abs(c);
    const int s = c < 0 ? -1 : 1;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            items.emplace_back(n >= 1 && n <= 36 ? s * sym::Standard_Rotations[static_cast<std::size_t>(n - 1)][r][k] : 0);
}

// Runs only for Isy 1. Each operator gets its rotation and translation line, followed directly by
// its own D and M matrix lines, so the lines are grouped by operator and not by kind.
void Put_Operator_Matrices(Pcr_Lines& out, int ph)
{
    const Phase_Setup& p = Job().Phases;
    const int a = std::abs(p.Jbt(ph));
    // The clamp keeps the operator number inside tables sized by N_EQ.
    const int nsym = std::clamp<int>(p.Nsym(ph), 0, N_EQ);
    if (nsym != 0) out.Put("(a,a)", {"!S11 S12 S13     T1        S21 S22 S23     T2", "    S31 S32 S33       T3"});
    if (p.MagMat(ph) != 0) out.Text("!M11 M12 M13  M21 M22 M23  M31 M32 M33     Ph");
    if (p.DepMat(ph) != 0) out.Text("!D11 D12 D13  D21 D22 D23  D31 D32 D33     Ph");
    const auto& ops = p.Spg(ph).Ops;
    for (int k = 1; k <= nsym; ++k) {
        Out_Items items;
        // The operators as the group record holds them; the kept table when it holds fewer.
        for (int r = 0; r < 3; ++r) {
            // The test is on the full count, not on k, so all operators of a phase come from one
            // source.
            if (static_cast<int>(ops.size()) >= nsym) {
                const auto& op = ops[static_cast<std::size_t>(k - 1)];
                for (int c = 0; c < 3; ++c) items.emplace_back(op.Rot[r][c]);
                items.emplace_back(op.Tr[r]);
            } else {
                const int idx = p.Sym_Rot_Index(ph, k);
                const int n = std::abs(idx);
                for (int c = 0; c < 3; ++c)
                    items.emplace_back(n >= 1 && n <= 36
                                           ? (idx < 0 ? -1 : 1) * sym::Standard_Rotations[static_cast<std::size_t>(n - 1)][r][c]
                                           : 0);
                // Sym_Trans numbers its components from 1, hence r + 1, while the rotation rows
                // count from 0.
                items.emplace_back(p.Sym_Trans(ph, k, r + 1));
            }
        }
        out.Put("(3(3i4,f12.6))", items);
        // Shared by the D and M matrices, which differ only in count and tables. A count of 0
        // writes nothing, and a large one stops at NMAGM.
        const auto matrices = [&](int count, const Table<Integer, 3>& code, const Table<Real, 3>& phase) {
            for (int m = 1; m <= std::min(count, NMAGM); ++m) {
                Out_Items line;
                Append_Matrix(line, code(ph, m, k));
                line.emplace_back(phase(ph, m, k));
                out.Put("(9i4,f12.6)", line);
            }
        };
        if (a == 15) matrices(p.DepMat(ph), p.Dep_Rot_Index, p.Dep_Phase);
        if (a == 1 || a == 5 || a == 10 || a == 15) matrices(p.MagMat(ph), p.Mag_Rot_Index, p.Mag_Phase);
    }
}

// Isy 0 writes no block. Otherwise a counts line comes first, and then either the operators, for
// Isy 1, or the stored group text between two "!" lines.
void Put_Symmetry_Block(Pcr_Lines& out, int ph)
{
    const Phase_Setup& p = Job().Phases;
    const int isy = p.Isy(ph);
    if (isy == 0) return;
    // Tested before Isy -2, so a phase with Jbt 15 or -15 takes this form even when both hold.
    if (std::abs(p.Jbt(ph)) == 15) {
        out.Text("!Nsym Cen Laue DepMat MagMat");
        out.Put("(5i4)", {p.Nsym(ph), p.Cen(ph), p.Laue(ph), p.DepMat(ph), p.MagMat(ph)});
    } else if (isy == -2) {
        out.Text("! Nsym   Cen  Laue Ireps N_Bas");
        out.Put("(5i6)", {p.Nsym(ph), p.Cen(ph), p.Laue(ph), p.MagMat(ph), p.N_Bas(ph)});
        out.Text("! Real(0)-Imaginary(1) indicator for Ci");
        // The reader takes one data line for the indicators, also when there are none.
        Out_Items items;
        for (int k = 1; k <= std::min<int>(p.N_Bas(ph), NBASIS); ++k) items.emplace_back(p.Bas_Imag_Flag(k, ph));
        if (items.empty()) items.emplace_back(0);
        out.Put("(12i3)", items);
    } else {
        out.Text("!Nsym Cen Laue MagMat");
        out.Put("(4i4)", {p.Nsym(ph), p.Cen(ph), p.Laue(ph), p.MagMat(ph)});
    }
    if (isy != 1) {
        out.Text("!");
        for (int k = 1; k <= std::min<int>(p.N_Mag_Group_Lines(ph), N_Mag_Group_Line_Max); ++k)
            out.Text(Trim(p.Mag_Group_Lines(ph, k).value));
        out.Text("!");
        return;
    }
    Put_Operator_Matrices(out, ph);
}

// Writes one flag per operator, and only when both tests pass. Jbt counts by size for 10 and 15,
// but the last case needs exactly -6.
void Put_Time_Reversal(Pcr_Lines& out, int ph)
{
    const Phase_Setup& p = Job().Phases;
    const int a = std::abs(p.Jbt(ph));
    if (!(p.Isy(ph) == 0 || p.Shubnikov_Group(ph))) return;
    // The Isy test matters only for a phase with Shubnikov_Group set, since any other phase got
    // here with Isy 0.
    if (!(p.Mag_Symmetry_Below(ph) && (a == 10 || a == 15 || p.Jbt(ph) == -6) && p.Isy(ph) != 2)) return;
    out.Text("! Time Reversal Operations on Crystal Space Group");
    // A Cen other than 1 adds one more flag: Nsym 8 gives 9 flags, against 8 when Cen is 1. That
    // is why the upper limit is N_EQ + 1.
    const int n = std::clamp<int>(p.Cen(ph) != 1 ? p.Nsym(ph) + 1 : p.Nsym(ph), 0, N_EQ + 1);
    Out_Items items;
    for (int i = 1; i <= n; ++i) items.emplace_back(p.Time_Rev(ph, i));
    out.Put("(25i3)", items);
}

// Jdi 2 and -2 write the same stored rows, and only the convention named in the heading differs.
// Each row ends with its origin component.
void Put_Multicell(Pcr_Lines& out, int ph)
{
    const Phase_Setup& p = Job().Phases;
    if (std::abs(p.Jdi(ph)) != 2 || !Atom_Lines_Read(ph)) return;
    out.Text("! Multiple Cell Transformation (origin in old cell)");
    out.Text(p.Jdi(ph) == 2 ? "! IT convention : (a',b',c') = (a, b, c) . M "
                            : "! Transpose of IT convention : (a',b',c')t = M . (a, b, c)t  ");
    for (int r = 1; r <= 3; ++r)
        out.Put("(3f6.1,f9.4)", {p.Multicell_Matrix(r, 1, ph), p.Multicell_Matrix(r, 2, ph),
                                 p.Multicell_Matrix(r, 3, ph), p.Multicell_Origin(r, ph)});
}

void Put_Phase(Pcr_Lines& out, int ph, int& multipole_counter, int& orbital_counter, int atom_offset)
{
    Job_Model& job = Job();
    Phase_Setup& p = job.Phases;
    Put_Separator(out);
    // These lines start with "!". A pattern gets one only if its own flag is set and the phase
    // contributes to it.
    for (int m = 1; m <= job.Flags.N_Patterns; ++m)
        if (job.Flags.Pattern_Flag(m) != 0 && p.Contributes(ph, m) != 0)
            out.Put("(a,i3,a,i3,a,f8.2)", {"!  Data for PHASE number: ", ph, "  ==> Current R_Bragg for Pattern#", m,
                                           ": ", p.R_Bragg(ph, m)});
    Put_Separator(out);

    Phase_Writer_State state;
    state.Phase = ph;
    state.Atom_Offset = atom_offset;
    state.Atom_Count = p.Nat(ph);
    // Starting from 1 leaves the coordinates unscaled except along a layer axis. Axis 3, for
    // example, puts the third cell length into the third factor, and an axis outside 1 to 3
    // changes nothing.
    state.Coord_Factor.fill(1.0f);
    const int axis = p.Layer_Axis(ph);
    if (axis >= 1 && axis <= 3) state.Coord_Factor[static_cast<std::size_t>(axis - 1)] = p.Phase_Cell(ph).Cell_Lengths[static_cast<std::size_t>(axis - 1)];
    // Pointers to the caller's counters, so that the numbering can run on into the next phase.
    state.Multipole_Counter = &multipole_counter;
    state.Orbital_Counter = &orbital_counter;

    out.Text(Trim(p.Phase_Name(ph).value));
    // A blank note still gives a bare "!", so the name is followed by one line in either case.
    out.Text(p.Phase_Note(ph).blank() ? std::string("!") : "! " + std::string(Trim(p.Phase_Note(ph).value)));
    Put_Commands(out, ph);
    Put_Flag_Lines(out, ph);
    Put_Bond_Valence_Lines(out, ph);
    const bool magnetic_text = Put_Space_Group_Line(out, ph);
    if (!magnetic_text) Put_Symmetry_Block(out, ph);
    Put_Time_Reversal(out, ph);
    if (p.Nat(ph) != 0 && Atom_Lines_Read(ph)) Write_Phase_Atoms(out, state);
    Put_Multicell(out, ph);
    Write_Phase_Pattern_Blocks(out, ph);
}

}  // namespace

// Both counters start at 0 here, once for the whole file.
void Write_Phase_Blocks(Pcr_Lines& out)
{
    const Job_Model& job = Job();
    int multipole_counter = 0;
    int orbital_counter = 0;
    int offset = 0;
    for (int ph = 1; ph <= std::min<int>(job.Flags.Nph, NPHT); ++ph) {
        Put_Phase(out, ph, multipole_counter, orbital_counter, offset);
        // Added after the call, so a phase sees only the atoms before it: Nat values 5, 3 and 4
        // give offsets 0, 5 and 8. The atoms count even when their lines are not written.
        offset += job.Phases.Nat(ph);
    }
}

}  // namespace bremtok::engine
