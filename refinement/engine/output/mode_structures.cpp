// Symmetry-mode structures: mode arithmetic, single-mode and single-representation viewer files with displacement arrows, the final structure and its .kvf file.
#include "refinement/engine/output/mode_structures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/output/kvf_lines.h"
#include "refinement/engine/output/viewer_texts.h"
#include "refinement/engine/output/whole_file.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;

namespace {

using V3 = std::array<Real, 3>;

const std::string Rule = "   " + std::string(71, '=');
const std::string Block_Columns =
    "                         X           Y           Z           dx         dy        dz       Dist(A)";
// Further representation labels are passed over and get neither a block nor a viewer file.
constexpr std::size_t Max_Labels = 48;
// Highest mode number that can enter a global amplitude; it sizes the table of marks.
constexpr Integer Max_Marks = 1000;

// One phase's description and the units of the listing and the summary.
struct Mode_Phase {
    // The phase's atoms are off + 1 to off + nat in the job's atom list, which counts from 1.
    Integer n = 0, off = 0, nat = 0;
    std::vector<std::string> operator_lines;  // symmetry, displacement and magnetic lines
    std::string group_line;                   // the space group, or the Shubnikov operators (first line)
    std::vector<std::string> shubnikov_lines;
    std::string cell_line;
    bool shubnikov = false;
    Real moment_max = 0.0f;
};

// The V_MODES records of phase n held in the table.
Integer Mode_Count(Integer n)
{
    const Phase_Atoms& at = Job().Atoms;
    // A table that is not allocated, or does not reach phase n, counts as no modes. With the clamp
    // below, callers can loop from 1 to the count without testing the bounds of Pol_Vector.
    if (!at.Pol_Vector.allocated() || n > static_cast<Integer>(at.Pol_Vector.upper(2))) return 0;
    return std::clamp<Integer>(at.N_vector_modes(n), 0, static_cast<Integer>(at.Pol_Vector.upper(1)));
}

// Mode i has its amplitude in slot First_Amplitude_Slot - 1 + i of the phase parameters, so mode 1
// sits in the first slot. A number outside the slots gives 0, and such a record moves nothing.
Real Amplitude(Integer n, Integer i)
{
    if (i < 1 || First_Amplitude_Slot - 1 + i > MPAR) return 0.0f;
    return Job().Phase_Params.Phase_Par(n, First_Amplitude_Slot - 1 + i, 1);
}

// The refinement parameter number kept in the same slot as the amplitude. The callers take 0 as an
// amplitude without a standard deviation.
Integer Amplitude_Parameter(Integer n, Integer i)
{
    if (i < 1 || First_Amplitude_Slot - 1 + i > MPAR) return 0;
    return Job().Phase_Params.Phase_Par_Number(n, First_Amplitude_Slot - 1 + i, 1);
}

// The length of a displacement given in cell fractions, from the metric tensor: the square root of
// the sum of d[i] G[i][j] d[j]. In a cubic cell of edge 5, d = (0.1, 0, 0) gives sqrt(0.01 x 25) =
// 0.5. The sum can fall just below zero by rounding, hence the floor at 0 before the root.
Real Distance(const halvane::cells::Cell_Type& cell, const V3& d)
{
    double s = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) s += static_cast<double>(d[i]) * cell.GD[i][j] * d[j];
    return static_cast<Real>(std::sqrt(std::max(0.0, s)));
}

std::string Species_Text(Integer a)
{
    const Phase_Atoms& at = Job().Atoms;
    // N_t of 1 or 3 marks a magnetic atom here, the same test that Write_Block uses for the
    // moments.
    return at.N_t(a) == 1 || at.N_t(a) == 3 ? viewer::Magnetic_Species_Of(at.Typ(a).value) : at.Typ(a).value;
}

// "-x+1/2,y,-z+1/2" gives "-u,v,-w": the displacement of a polar vector under the operator.
std::string Displacement_Text(std::string_view op)
{
    std::string t(op);
    for (char& c : t) {
        if (c == '+' || c == '/' || (c >= '1' && c <= '9')) c = ' ';
        else if (c == 'x') c = 'u';
        else if (c == 'y') c = 'v';
        else if (c == 'z') c = 'w';
    }
    t = strings::Remove_Blanks(t);
    // Removing a negative translation leaves its sign behind: "x-1/2,y,z" has become "u-,v,w"
    // here, and blanking the minus before the comma gives "u,v,w".
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i] == '-' && t[i + 1] == ',') t[i] = ' ';
    return std::string(text::Trimmed(strings::Remove_Blanks(t)));
}

// The phase's place in the atom list.
Mode_Phase Placed(Integer n)
{
    const Phase_Setup& ph = Job().Phases;
    Mode_Phase d;
    d.n = n;
    // The atoms of all phases follow one another in one list, so the offset is the number of atoms
    // in the phases before n.
    for (Integer q = 1; q < n; ++q) d.off += ph.Nat(q);
    d.nat = std::clamp<Integer>(ph.Nat(n), 0, NATS - d.off);
    return d;
}

// Collects once the texts that do not depend on the mode shown, so that every viewer file of the
// phase carries the same group, cell and operators.
Mode_Phase Describe(Integer n)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    Mode_Phase d = Placed(n);
    d.shubnikov = ph.Shubnikov_Group(n);
    const auto& g = ph.Spg(n);
    const auto& mg = ph.MSpg(n);
    const auto line80 = [](std::string_view s) { return text::Pad(s, 80); };
    d.group_line = line80("SPACEG " + text::Pad(g.HM_Symbol.value, 20));
    const auto& cell = ph.Phase_Cell(n);
    d.cell_line = line80(io::Format("(a,3f11.5,3f11.4)", {"CELL ", cell.Cell_Lengths[0], cell.Cell_Lengths[1],
                                                            cell.Cell_Lengths[2], cell.Cell_Angles[0], cell.Cell_Angles[1],
                                                            cell.Cell_Angles[2]}));
    std::size_t count = 0;
    if (d.shubnikov) {
        count = static_cast<std::size_t>(std::max(mg.Multiplicity, 0));
        // The loop below indexes both symbol lists, so the count may not exceed the shorter of
        // them.
        count = std::min({count, mg.Op_Symbols.size(), mg.MOp_Symbols.size()});
        d.shubnikov_lines.push_back("! Symmetry operators of the Shubnikov Group " + std::string(mg.BNS_Symbol.trimmed()));
        for (std::size_t k = 0; k < count; ++k) d.shubnikov_lines.push_back("SYMM  " + std::string(mg.Op_Symbols[k].trimmed()));
        // The closing "!" belongs to the block; Write_Mode_Structures leaves it off for the .kvf
        // file, where it adds its own.
        d.shubnikov_lines.push_back("!");
    } else {
        // A Centring_Kind of 0 would wipe out the product, so twice the reduced operators are
        // taken then. With 4 reduced operators, kind 1 gives 4 symbols, and kinds 2 and 0 both
        // give 8.
        const Integer product = g.Centring_Kind * g.Num_Reduced_Ops;
        count = static_cast<std::size_t>(std::max(product != 0 ? product : 2 * g.Num_Reduced_Ops, 0));
        count = std::min(count, g.Op_Symbols.size());
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::string symbol = d.shubnikov ? mg.Op_Symbols[k].value : g.Op_Symbols[k].value;
        d.operator_lines.push_back(line80("SYMM " + text::Pad(symbol, 50)));
        // The displacement MSYM comes before the moment MSYM. The "SKP 1 1" and "SKP 1 2" lines of
        // Write_Block follow that order, so the two must change together.
        d.operator_lines.push_back(line80("MSYM " + Displacement_Text(symbol) + ", 0.0"));
        if (d.shubnikov) d.operator_lines.push_back(line80("MSYM " + std::string(mg.MOp_Symbols[k].trimmed()) + ", 0.0"));
    }
    // The largest moment of the magnetic modes, which scales their arrows.
    Real mx = -std::numeric_limits<Real>::infinity();
    for (Integer j = 1; j <= 48; ++j)
        for (Integer c = 1; c <= 3; ++c) mx = std::max(mx, std::abs(ph.Moment_Components(c, j, n)));
    d.moment_max = mx;
    return d;
}

// The positions of one block: each atom moved by the records chosen, the displacement arrows
// D = 10 d times the cell length.
struct Block_Atoms {
    std::vector<V3> parent, moved, arrows;
};

// The predicate decides which mode records act: those of one mode, of one representation, or all
// of them. The three lists are filled in atom order, so entry i belongs to atom off + 1 + i.
// Atom_Par is only read and must still hold the parent positions.
template <typename Chosen>
Block_Atoms Move_Atoms(const Mode_Phase& d, Chosen chosen)
{
    const Job_Model& m = Job();
    const Phase_Atoms& at = m.Atoms;
    Block_Atoms b;
    const Integer nmodes = Mode_Count(d.n);
    for (Integer g = d.off + 1; g <= d.off + d.nat; ++g) {
        V3 x{at.Atom_Par(g, 1), at.Atom_Par(g, 2), at.Atom_Par(g, 3)}, p = x;
        for (Integer r = 1; r <= nmodes; ++r) {
            const Mode_Vector& v = at.Pol_Vector(r, d.n);
            // Records are tied to atoms by label, not by index. An atom may have several records,
            // and their shifts add up.
            if (!(v.Atm == at.Atom(g).value) || !chosen(v)) continue;
            const Real a = Amplitude(d.n, v.Nm);
            // A coefficient of 0.5, an amplitude of 0.2 and a component of 0.1 shift the
            // coordinate by 0.01.
            for (int k = 0; k < 3; ++k) p[k] += v.Coeff * a * v.V[k];
        }
        b.parent.push_back(x);
        b.moved.push_back(p);
        V3 arrow{};
        // The same shift of 0.01 along a cell edge of 5 gives an arrow component of 10 x 0.01 x 5
        // = 0.5.
        for (int k = 0; k < 3; ++k) arrow[k] = 10.0f * (p[k] - x[k]) * m.Phase_Params.Cell_Pattern(k + 1, d.n, 1);
        b.arrows.push_back(arrow);
    }
    return b;
}

// One format can yield several records, and each becomes a line of its own.
void Put(std::vector<std::string>& out, std::string_view format, std::initializer_list<io::Out_Item> items)
{
    for (std::string& r : io::Format_Records(format, items)) out.push_back(std::move(r));
}

// The listing block and, when asked, the viewer file of one mode or representation.
void Write_Block(const Mode_Phase& d, const Block_Atoms& b, bool show_parent, bool file, bool arrows,
                 const std::string& title, const std::string& name, bool& ok)
{
    // One pass over the atoms serves both outputs: the listing is written at once, while the
    // viewer lines are collected and reach the disk in one go at the end. The flag ok is only ever
    // lowered, so it gathers the failures of all blocks.
    const Job_Model& m = Job();
    const Phase_Atoms& at = m.Atoms;
    const auto& cell = m.Phases.Phase_Cell(d.n);
    std::vector<std::string> vsr;
    vsr.push_back(title);
    if (d.shubnikov) vsr.insert(vsr.end(), d.shubnikov_lines.begin(), d.shubnikov_lines.end());
    else vsr.push_back(d.group_line);
    vsr.push_back(d.cell_line);
    vsr.push_back("box -0.29 1.29  -0.31 1.31 -0.25 1.25");
    io::Write_Formatted(Listing_Unit, "(a)", {Block_Columns});
    static constexpr std::array<std::size_t, 3> cuts = {16, 28, 40};
    for (Integer i = 0; i < d.nat; ++i) {
        const Integer g = d.off + 1 + i;
        // Both callers ask for parent positions exactly when they ask for arrows, since the arrows
        // start from the parent positions.
        const V3& shown = show_parent ? b.parent[static_cast<std::size_t>(i)] : b.moved[static_cast<std::size_t>(i)];
        // The standard deviation is passed as 0 because these blocks carry none; they are worked
        // out only for the final structure.
        const std::array<std::string, 3> t = {Value_Sigma(shown[0], 0.0f), Value_Sigma(shown[1], 0.0f),
                                              Value_Sigma(shown[2], 0.0f)};
        const std::string line = Placed_Line(at.Atom(g).value, Species_Text(g), t, cuts);
        if (file)
            vsr.push_back(line + "  " + std::string(text::Trimmed(viewer::Comment_Of(at.Atom_Comment(g).value))));
        V3 dd{};
        // The listing shows the true shift in cell fractions, not the tenfold arrow.
        for (int k = 0; k < 3; ++k) dd[k] = b.moved[static_cast<std::size_t>(i)][k] - b.parent[static_cast<std::size_t>(i)][k];
        // The padding keeps the shifts in fixed columns under their heading, whatever the length
        // of the atom line.
        const std::string listed =
            text::Pad(line, 51) + io::Format("(3f10.5,f12.5)", {dd[0], dd[1], dd[2], Distance(cell, dd)});
        io::Write_Formatted(Listing_Unit, "(5x,a)", {text::Trimmed(listed)});
    }
    if (!file) return;
    for (Integer g = d.off + 1; g <= d.off + d.nat; ++g) {
        const std::string& info = at.Atom_Comment(g).value;
        if (text::Is_Blank(info)) continue;
        // The keys are sought in an upper-case copy, but the text is cut from the original, so its
        // own case survives. Index counts from 1, with 0 for not found. A comment holding two of
        // the keys gives two lines.
        const std::string u = strings::U_Case(info);
        for (std::string_view key : {"BOND", "CONN", "POLY"})
            if (const std::size_t p = text::Index(u, key); p > 0) vsr.push_back(viewer::Sub(info, p, 80));
    }
    if (arrows) {
        // One scale serves all atoms, so their arrows keep their relative lengths. It brings the
        // largest component to 1.2: a largest value of 0.5 gives a scale of 2.4.
        Real largest = 0.0f;
        for (const V3& a : b.arrows)
            for (Real c : a) largest = std::max(largest, std::abs(c));
        // Nothing moves: the arrows are all zero and keep a zero scale.
        const Real scale = largest > 0.0f ? 1.2f / largest : 0.0f;
        vsr.push_back("arrow_disp");
        vsr.push_back("{");
        vsr.push_back(d.shubnikov ? std::string("LATTICE  P") : "LATTICE " + m.Phases.Spg(d.n).Lattice_Letter.value);
        vsr.push_back("K   0.0   0.0   0.0");
        vsr.insert(vsr.end(), d.operator_lines.begin(), d.operator_lines.end());
        const std::string zero_tail = "  0.00000  0.00000  0.00000    0.00000";
        // Moments are stored by the running number of the magnetic atom within the phase, not by
        // atom number. The count must therefore advance at every magnetic atom, even one whose
        // moment is not drawn.
        Integer magnetic = 0;
        for (Integer i = 0; i < d.nat; ++i) {
            const Integer g = d.off + 1 + i;
            const V3& x = b.parent[static_cast<std::size_t>(i)];
            const V3& a = b.arrows[static_cast<std::size_t>(i)];
            const std::string head(text::Trimmed("MATOM " + text::Pad(at.Atom(g).value, 6) + " " + text::Pad(Species_Text(g), 4)));
            vsr.push_back(text::Pad(head, 17) + io::Format("(3f10.5,a,f8.4)", {x[0], x[1], x[2], "   Scale ", scale}));
            Put(vsr, "(a,3f10.5,a)", {"SKP    1   1     ", a[0], a[1], a[2], zero_tail});
            // Without a Shubnikov group the operators have no second MSYM line, so no second SKP
            // may follow.
            if (!d.shubnikov) continue;
            if (at.N_t(g) == 1 || at.N_t(g) == 3) {
                ++magnetic;
                V3 mm{};
                // Dividing by the largest component brings the moments into -1 to 1: 3 with a
                // largest value of 4 is drawn as 0.75. Atoms beyond the moment table, and phases
                // whose moments are all zero, keep a zero vector, which also avoids dividing by
                // zero.
                if (magnetic <= N_Moment_Atom_Max && d.moment_max > 0.0f)
                    for (int c = 0; c < 3; ++c) mm[c] = m.Phases.Moment_Components(c + 1, magnetic, d.n) / d.moment_max;
                Put(vsr, "(a,3f10.5,a)", {"SKP    1   2     ", mm[0], mm[1], mm[2], zero_tail});
            } else {
                // A non-magnetic atom still gets its second SKP, with zeros, to match the second
                // MSYM.
                vsr.push_back("SKP    1   2        0.00000   0.00000   0.00000  0.00000  0.00000  0.00000    0.00000");
            }
        }
        vsr.push_back("}");
    }
    if (!Write_Whole_File(name, vsr)) ok = false;
}

// Writes one block per amplitude, moving the atoms by that mode alone.
void Single_Modes(const Mode_Phase& d, const std::string& base, bool& ok)
{
    const Phase_Atoms& at = Job().Atoms;
    for (Integer i = 1; i <= std::min<Integer>(at.N_Amp(d.n), NATS); ++i) {
        // The selection code of the mode: 1 gives a file with parent positions and arrows, 0 a
        // file with the moved positions and no arrows, and a negative code only the listing block.
        const Integer c = at.Amp_Select(i, d.n);
        const std::string name_text(at.Amp_Name(i, d.n).trimmed());
        const Real amp = Amplitude(d.n, i);
        io::Write_Formatted(Listing_Unit, "(/,a,i3,a,f10.5)",
                            {" => Structure corresponding to the single mode #", i, " with amplitude " + name_text + " :", amp});
        // A mode usually spans several records, one for each atom label it moves, so the choice
        // goes by mode number and not by record.
        const Block_Atoms b = Move_Atoms(d, [i](const Mode_Vector& v) { return v.Nm == i; });
        const std::string title = io::Format("(a,i3,a,f10.5)", {"!Title: Structure corresponding to the single mode #", i,
                                                                " with amplitude " + name_text + " :", amp});
        Write_Block(d, b, c == 1, c >= 0, c == 1, title, io::Format("(a,a,i0,a)", {base, "_mode_", i, ".vsr"}), ok);
        io::Write_Formatted(Listing_Unit, "(a)", {""});
    }
}

// Works in three passes: collect the distinct labels, sum a global amplitude for each, then write
// one block per label. The globals are stored in label order, so globals[l] belongs to labels[l].
void Single_Representations(const Mode_Phase& d, const std::string& base, bool& ok)
{
    const Phase_Atoms& at = Job().Atoms;
    const Integer nmodes = Mode_Count(d.n);
    std::vector<std::string> labels;
    for (Integer r = 1; r <= nmodes; ++r) {
        const std::string& q = at.Pol_Vector(r, d.n).Irrep.value;
        // Labels keep the order of their first record, which is also the order of the blocks.
        if (std::find(labels.begin(), labels.end(), q) == labels.end() && labels.size() < Max_Labels) labels.push_back(q);
    }
    // Global amplitudes: each mode counts once, for the first label that holds it.
    std::vector<bool> marked(static_cast<std::size_t>(Max_Marks) + 1, false);
    std::vector<std::string> globals;
    for (const std::string& q : labels) {
        double g2 = 0.0, e2 = 0.0;
        for (Integer r = 1; r <= nmodes; ++r) {
            const Mode_Vector& v = at.Pol_Vector(r, d.n);
            // A mode appears in as many records as it has atoms; without the mark its amplitude
            // would be added once for each of them.
            if (!(v.Irrep == q) || v.Nm < 1 || v.Nm > Max_Marks || marked[static_cast<std::size_t>(v.Nm)]) continue;
            marked[static_cast<std::size_t>(v.Nm)] = true;
            const Integer c = Amplitude_Parameter(d.n, v.Nm);
            const Table<Real, 1>& valx = Job().Refined.VALX;
            // A refined amplitude is read from the parameter table with its standard deviation; a
            // fixed one keeps its stored value and has a deviation of 0.
            const bool refined = c >= 1 && c <= static_cast<Integer>(valx.upper(1));
            const double a = refined ? valx(c) : Amplitude(d.n, v.Nm);
            const double s = refined ? Parameter_Sigma(c) : 0.0;
            g2 += a * a;
            e2 += (a * s) * (a * s);
        }
        const double g = std::sqrt(g2);
        // The global amplitude is the root of the summed squares: 0.3 and 0.4 give 0.5. Its
        // deviation is sqrt(sum of (a s)^2) / g, so with s = 0.01 for both it is sqrt(0.003^2 +
        // 0.004^2) / 0.5 = 0.01. The test on g keeps a vanishing amplitude out of the divisor.
        globals.push_back(Value_Sigma(static_cast<Real>(g), static_cast<Real>(g > 1.0e-6 ? std::sqrt(e2) / g : e2)));
    }
    // The code of the first amplitude rules all representations: 2 gives parent positions with
    // arrows, -2 the moved positions without them. Both write the viewer file.
    const Integer sel = at.Amp_Select(1, d.n);
    for (std::size_t l = 0; l < labels.size(); ++l) {
        const std::string& q = labels[l];
        const std::string heading = "Structure corresponding to the single Irreducible representation:" + std::string(text::Trimmed(q));
        io::Write_Formatted(Listing_Unit, "(/,a)", {" => " + heading});
        const Block_Atoms b = Move_Atoms(d, [&q](const Mode_Vector& v) { return v.Irrep == q; });
        // The global amplitude follows the atoms in the listing: the block is written in two steps.
        Write_Block(d, b, sel == 2, true, sel == 2, "!Title: " + heading,
                    base + "_Irrep_" + std::string(text::Trimmed(q)) + ".vsr", ok);
        const std::string global = "   => Global Amplitude of Representation " + text::Pad(q, 12) + " : " + globals[l];
        io::Write_Formatted(Listing_Unit, "(/,a)", {global});
        io::Write_Formatted(Summary_Unit, "(a)", {global});
        io::Write_Formatted(Listing_Unit, "(a)", {""});
    }
    io::Write_Formatted(Summary_Unit, "(a)", {" "});
}

}  // namespace

std::vector<std::array<Real, 3>> Mode_Moved_Positions(Integer n)
{
    const Job_Model& m = Job();
    if (n < 1 || n > std::min<Integer>(m.Flags.Nph, NPHT)) return {};
    // Only the atom range is needed, so Placed is enough and the texts of Describe are not built.
    // The result holds while Atom_Par has the parent positions: after Write_Mode_Structures has
    // replaced them, the modes would be added a second time.
    return Move_Atoms(Placed(n), [](const Mode_Vector&) { return true; }).moved;
}

// The order matters: the single blocks come first, because Move_Atoms reads Atom_Par as the parent
// structure, and the last loop then overwrites it. For the same reason a second call for the same
// phase would shift its atoms again.
bool Write_Mode_Structures(Integer n)
{
    Job_Model& m = Job();
    Phase_Setup& ph = m.Phases;
    // A phase outside the job has nothing to write, which is not a failure.
    if (n < 1 || n > std::min<Integer>(m.Flags.Nph, NPHT)) return true;
    const Mode_Phase d = Describe(n);
    bool ok = true;

    const std::string heading = "   === FINAL ATOMS POSITIONS CALCULATED FROM SYMMETRY MODES FOR PHASE: ";
    io::Write_Formatted(Listing_Unit, "(/,a)", {Rule});
    io::Write_Formatted(Listing_Unit, "(a,i3)", {heading, n});
    io::Write_Formatted(Listing_Unit, "(a)", {"   ===    Preceded by the structures corresponding to single modes     ==="});
    io::Write_Formatted(Listing_Unit, "(a,/)", {Rule});
    io::Write_Formatted(Summary_Unit, "(/,a)", {Rule});
    io::Write_Formatted(Summary_Unit, "(a,i3)", {heading, n});
    io::Write_Formatted(Summary_Unit, "(a,/)", {Rule});

    // All files of the phase share this stem; mode 12 of phase 1 ends in "_1_mode_12.vsr".
    const std::string base = io::Format("(a,a,i0)", {m.Patterns.Data_File_Name(0).trimmed(), "_", n});
    const auto& cell = ph.Phase_Cell(n);
    std::vector<std::string> kvf = {"!", "Title " + std::string(text::Trimmed(" KVF-file generated from Bremtok for phase: " +
                                                                             ph.Phase_Name(n).value))};
    std::string cell_line = "CELL";
    for (int c = 0; c < 3; ++c) cell_line += " " + Value_Sigma(cell.Cell_Lengths[c], cell.Cell_Lengths_Std[c]);
    for (int c = 0; c < 3; ++c) cell_line += " " + Value_Sigma(cell.Cell_Angles[c], cell.Cell_Angles_Std[c]);
    kvf.push_back(cell_line);
    kvf.push_back("!");
    // The block's own closing "!" is dropped, since one is added below for both kinds of group.
    // The block has at least its title and that "!", so the shortened range is valid.
    if (d.shubnikov) kvf.insert(kvf.end(), d.shubnikov_lines.begin(), d.shubnikov_lines.end() - 1);
    else kvf.push_back("SpGR  " + std::string(ph.Spg(n).HM_Symbol.trimmed()));
    kvf.push_back("!");
    kvf.push_back("!  Atom-strings in the order: Label, Species, x, y, z, Biso, Occ [,2*Spin, charge]");

    if (d.nat > 0) {
        // Only the size of the first code picks the branch: 0 and 1 go mode by mode, 2 by
        // representation, and anything larger writes no single blocks.
        const Integer sel = std::abs(m.Atoms.Amp_Select(1, n));
        if (sel < 2) Single_Modes(d, base, ok);
        else if (sel == 2) Single_Representations(d, base, ok);
    }

    // The final structure: every mode at its amplitude, with the standard deviations of the
    // refined amplitudes carried to the positions.
    io::Write_Formatted(Listing_Unit, "(/,a)", {" => Final Complete Structure with contribution of all modes "});
    io::Write_Formatted(Listing_Unit, "(a)", {"                           X             Y             Z           Biso           Occ"
                                              "             dx        dy        dz       Dist(A)"});
    io::Write_Formatted(Summary_Unit, "(/,a)", {"                           X             Y             Z           Biso           Occ     "});
    const Phase_Atoms& at = m.Atoms;
    const Integer nmodes = Mode_Count(n);
    for (Integer g = d.off + 1; g <= d.off + d.nat; ++g) {
        // Places 0 to 2 hold the position, 3 and 4 the two values headed Biso and Occ, in the
        // order of the Atom_Par columns.
        std::array<Real, 5> v{}, s{};
        std::array<double, 3> s2{};
        for (int k = 0; k < 3; ++k) v[static_cast<std::size_t>(k)] = at.Atom_Par(g, k + 1);
        for (Integer r = 1; r <= nmodes; ++r) {
            const Mode_Vector& mv = at.Pol_Vector(r, n);
            if (!(mv.Atm == at.Atom(g).value)) continue;
            const Real a = Amplitude(n, mv.Nm);
            const Integer c = Amplitude_Parameter(n, mv.Nm);
            for (int k = 0; k < 3; ++k) {
                // The same sum as in Move_Atoms, repeated here because the deviations need each
                // record's parameter number.
                v[static_cast<std::size_t>(k)] += a * mv.V[k] * mv.Coeff;
                if (c != 0) {
                    // The deviations of the records are added as squares, without correlations
                    // between amplitudes. A component of 0.1, a coefficient of 0.5 and a deviation
                    // of 0.02 contribute 0.001; contributions of 0.003 and 0.004 together give
                    // 0.005.
                    const double t = static_cast<double>(mv.V[k]) * mv.Coeff * Parameter_Sigma(c);
                    s2[static_cast<std::size_t>(k)] += t * t;
                }
            }
        }
        for (int k = 0; k < 3; ++k) s[static_cast<std::size_t>(k)] = static_cast<Real>(std::sqrt(s2[static_cast<std::size_t>(k)]));
        for (int k = 3; k < 5; ++k) {
            // The modes act on positions only; these two values are passed on with the deviations
            // of their own parameters.
            v[static_cast<std::size_t>(k)] = at.Atom_Par(g, k + 1);
            s[static_cast<std::size_t>(k)] = Parameter_Sigma(at.Atom_Par_Number(g, k + 1));
        }
        const std::string line = Kvf_Atom_Line(at.Atom(g).value, Kvf_Species(n, g), v, s);
        kvf.push_back(line);
        io::Write_Formatted(Summary_Unit, "(5x,a)", {line});
        V3 dd{};
        // The shift needs the parent position, so it must be taken before Atom_Par is overwritten
        // at the end of this pass.
        for (int k = 0; k < 3; ++k) dd[k] = v[static_cast<std::size_t>(k)] - at.Atom_Par(g, k + 1);
        const std::string listed = text::Pad(line, 87) + io::Format("(3f10.5,f12.5)", {dd[0], dd[1], dd[2], Distance(cell, dd)});
        io::Write_Formatted(Listing_Unit, "(5x,a)", {text::Trimmed(listed)});
        // The table is written through m because at is a read-only view of the same atoms.
        // Replacing one atom does not disturb the next, since each pass reads only its own row.
        for (int k = 0; k < 3; ++k) m.Atoms.Atom_Par(g, k + 1) = v[static_cast<std::size_t>(k)];
    }
    io::Write_Formatted(Summary_Unit, "(a)", {""});
    io::Write_Formatted(Listing_Unit, "(a)", {""});
    kvf.push_back("!");
    const std::vector<std::string> tail = Kvf_Instruction_Lines(n);
    kvf.insert(kvf.end(), tail.begin(), tail.end());
    if (!Write_Whole_File(base + ".kvf", kvf)) ok = false;
    return ok;
}

}  // namespace bremtok::engine
