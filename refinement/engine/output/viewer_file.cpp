// The .vsr writer: the nuclear, magnetic and combined layouts of a phase, the choice of layout by phase kind and the passes that open the files.
#include "refinement/engine/output/viewer_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/output/viewer_magnetic_block.h"
#include "refinement/engine/output/viewer_texts.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;

namespace {

using viewer::Lines;
using viewer::Sub;
using viewer::Work_Length;

constexpr Integer First_Vsr_Unit = 130;   // phase p is written on unit 130 + p

// The view and background commands of a phase, from the name line of its block.
struct Commands {
    std::string view = std::string(Work_Length, ' ');
    std::string background = std::string(Work_Length, ' ');
};

Commands Commands_Of(std::string_view name)
{
    Commands c;
    const std::string upper = strings::U_Case(name.substr(0, std::min(name.size(), Work_Length)));
    // The last keyword found wins: SVIEW after the VIEW inside it.
    for (std::string_view key : {"ROTAX", "VIEW", "SVIEW", "ROTXYZ"})
        if (const std::size_t at = text::Index(upper, key); at > 0) c.view = text::Pad(Sub(name, at, name.size()), Work_Length);
    if (!text::Is_Blank(c.view)) {
        // The case of the name is kept here: a "bkg" in lower case is not a background.
        if (const std::size_t h = text::Index(c.view, "BKG"); h > 0) {
            c.background = text::Pad(Sub(c.view, h + 3, Work_Length), Work_Length);
            c.view = text::Pad(Sub(c.view, 1, h - 1), Work_Length);
        }
    } else if (const std::size_t h = text::Index(upper, "BKG"); h > 0) {
        c.background = text::Pad(Sub(upper, h + 3, upper.size()), Work_Length);
    }
    std::string numbers;
    if (!text::Is_Blank(c.background) && viewer::Find_Colour(c.background, numbers) > 0)
        c.background = text::Pad(numbers, Work_Length);
    return c;
}

// The generators of a phase given by operators: the stored lines but MSYM, then the inversion
// and the centring translations of its lattice.
void Generator_Lines(Lines& out, Integer iph)
{
    const Phase_Setup& ph = Job().Phases;
    const Integer n = std::min<Integer>(ph.N_Mag_Group_Lines(iph), N_Mag_Group_Line_Max);
    for (Integer k = 1; k <= n; ++k) {
        const std::string& line = ph.Mag_Group_Lines(iph, k).value;
        if (text::Index(line, "MSYM") > 0) continue;
        const std::string s = text::Pad(text::Adjust_Left(line), Work_Length);
        const std::size_t w = text::Index(s, " ");
        const std::string rest = w == 0 ? std::string() : strings::Remove_Blanks(s.substr(w));
        out.Put("(a)", {"GENR " + std::string(text::Trimmed(rest))});
    }
    if (ph.Cen(iph) == 2) out.Put("(a)", {"GENR -x,-y,-z"});
    switch (ph.Spg_Symbol(iph).value[0]) {
    case 'A': out.Put("(a)", {"GENR x,y+1/2,z+1/2"}); break;
    case 'B': out.Put("(a)", {"GENR x+1/2,y,z+1/2"}); break;
    case 'C': out.Put("(a)", {"GENR x+1/2,y+1/2,z"}); break;
    case 'I': out.Put("(a)", {"GENR x+1/2,y+1/2,z+1/2"}); break;
    case 'R':
        out.Put("(a)", {"GENR x+2/3,y+1/3,z+1/3"});
        out.Put("(a)", {"GENR x+1/3 ,y+2/3,z+2/3"});
        break;
    case 'F':
        out.Put("(a)", {"GENR x+1/2,y+1/2,z"});
        out.Put("(a)", {"GENR x+1/2,y,z+1/2"});
        break;
    default: break;
    }
}

// Header, cell, box, view and background lines of the nuclear (0), magnetic (-1) and combined
// (-10) layouts, then (but in the magnetic layout) the atom and bond lines.
void Layout(Lines& out, Integer iph, Integer natoff, Integer mode)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const bool combined = mode == Vsr_Combined;
    const auto trim_if = [combined](std::string_view s) { return combined ? std::string(text::Trimmed(s)) : std::string(s); };
    const Commands cmd = Commands_Of(ph.Phase_Name(iph).value);
    out.Put("(a)", {"!   FILE for Vistrom: generated automatically by Bremtok "});
    out.Put("(a,a)", {"!Title: ", trim_if(ph.Phase_Name(iph).value)});
    if (combined && ph.Isy(iph) == -1) {
        Generator_Lines(out, iph);
    } else if (combined && ph.Isy(iph) == 2) {
        out.Put("(a)", {"!Symmetry Operators of the Shubnikov Group: " + std::string(ph.MSpg(iph).BNS_Symbol.trimmed())});
        const auto& g = ph.Spg(iph);
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(g.Multiplicity, 0)), g.Op_Symbols.size());
        for (std::size_t k = 0; k < n; ++k) out.Put("(a)", {"SYMM  " + std::string(g.Op_Symbols[k].trimmed())});
    } else if (mode == Vsr_Magnetic && ph.Cen(iph) != 2) {
        out.Put("(a,a,a)", {"SPACEG ", Sub(ph.Spg_Symbol(iph).value, 1, 1), " 1"});
    } else {
        out.Put("(a,a)", {"SPACEG ", ph.Spg_Symbol(iph).value});
    }

    // The cell line ends with the display text of "#Cell Info"; a BOX there gives the box line.
    const viewer::Cell_Box cb = viewer::Cell_Box_Of(m.Phase_Params.Cell_Info(iph).value);
    const auto& c = m.Phase_Params.Cell_Pattern;
    out.Put("(a,3f12.6,3f9.4,2x,a)", {"CELL ", c(1, iph, 1), c(2, iph, 1), c(3, iph, 1), c(4, iph, 1), c(5, iph, 1),
                                      c(6, iph, 1), trim_if(cb.cell_text)});
    out.Put("(a)", {trim_if(cb.box)});
    if (!text::Is_Blank(cmd.view)) out.Put("(a)", {text::Trimmed(cmd.view)});
    if (!text::Is_Blank(cmd.background)) out.Put("(a)", {"BKG " + std::string(text::Trimmed(cmd.background))});
    if (mode == Vsr_Magnetic) return;

    const Phase_Atoms& a = m.Atoms;
    for (Integer i = natoff + 1; i <= natoff + ph.Nat(iph); ++i) {
        const std::string comment = viewer::Comment_Of(a.Atom_Comment(i).value);
        const bool magnetic = combined && (a.N_t(i) == 1 || a.N_t(i) == 3);
        const std::string species =
            magnetic ? viewer::Magnetic_Species_Of(a.Typ(i).value) : viewer::Species_Of(a.Typ(i).value);
        // A mode phase holds its final positions here: the end of the run stored them.
        out.Put("(a,a,2x,a,2x,3f9.5,a,a)", {"ATOM ", a.Atom(i).value, species, a.Atom_Par(i, 1), a.Atom_Par(i, 2),
                                             a.Atom_Par(i, 3), "  ", text::Trimmed(comment)});
    }
    // The bond, connectivity and polyhedron requests reach the viewer as written.
    for (Integer i = natoff + 1; i <= natoff + ph.Nat(iph); ++i) {
        const std::string& comment = a.Atom_Comment(i).value;
        if (text::Is_Blank(comment)) continue;
        const std::string u = strings::U_Case(comment);
        for (std::string_view key : {"BOND", "CONN", "POLY"})
            if (const std::size_t at = text::Index(u, key); at > 0) out.Put("(a)", {Sub(comment, at, 80)});
    }
}

// The viewer files are a by-product of the run: their failures are told on the console and
// leave Job_Error alone, so that no later check of it stops the refinement.
bool Refuse(std::string_view why, Integer iph)
{
    Write_Message(io::Format("(a,i0,a,a)", {" => Viewer structure file of phase ", iph, " not written: ", why}));
    return false;
}

// ---- The passes ----------------------------------------------------------------------------

enum class Pass { Cycle, Final };

// The first earlier phase whose name holds "magph" and p (a blank after one digit), else 0.
Integer Linked_Phase(const Job_Model& m, Integer p)
{
    const std::string key = p < 10 ? io::Format("(a,i1,a)", {"magph", p, " "}) : io::Format("(a,i2)", {"magph", p});
    for (Integer q = 1; q < p; ++q)
        if (text::Index(m.Phases.Phase_Name(q).value, key) > 0) return q;
    return 0;
}

// The layout of phase p in the pass.
Integer Mode_Of(const Job_Model& m, Integer p, Pass pass)
{
    const Integer jbt = m.Phases.Jbt(p);
    const Integer kind = std::abs(jbt);
    if (kind == 1 || kind == 5) {
        const Integer owner = Linked_Phase(m, p);
        return owner > 0 ? owner : Vsr_Magnetic;
    }
    if (kind == 10 || (pass == Pass::Final && jbt == -6)) return Vsr_Combined;
    return Vsr_Nuclear;
}

bool Write_Pass(Pass pass)
{
    Job_Model& m = Job();
    const Integer nph = std::clamp<Integer>(m.Flags.Nph, 0, NPHT);
    const std::string code(m.Patterns.Data_File_Name(0).trimmed());
    std::array<std::string, NPHT + 1> names{};
    std::array<bool, NPHT + 1> failed{};
    bool ok = true;
    Integer offset = 0;
    for (Integer p = 1; p <= nph; ++p) {
        const Integer natoff = offset;
        offset += m.Phases.Nat(p);
        const Integer kind = std::abs(m.Phases.Jbt(p));
        if (pass == Pass::Final && (kind == 2 || kind == 3 || m.Phases.Jvi(p) == 1 || m.Phases.Jvi(p) == 2)) continue;
        Integer mode = Mode_Of(m, p, pass);
        if (mode >= 1) {
            if (!names[static_cast<std::size_t>(mode)].empty()) {
                if (!Write_Phases_VSR(p, natoff, First_Vsr_Unit + mode, mode)) failed[static_cast<std::size_t>(mode)] = true;
                continue;
            }
            // The linked phase has no file open in this pass: the block gets a file of its own.
            mode = Vsr_Magnetic;
        }
        const std::string name = io::Format("(a,i0,a)", {code, p, ".vsr"});
        const Integer unit = First_Vsr_Unit + p;
        io::Close_Unit(unit);
        if (io::Open_Whole_File(unit, name) != 0) {
            Write_Message(io::Format("(a,a,a,i0)", {" => Error opening file: ", name, " Unit:", unit}));
            ok = false;
            continue;
        }
        names[static_cast<std::size_t>(p)] = name;
        if (!Write_Phases_VSR(p, natoff, unit, mode)) failed[static_cast<std::size_t>(p)] = true;
    }
    // Closed after the loop, as appended blocks may still go into an earlier phase's file.
    for (Integer p = 1; p <= nph; ++p) {
        const std::string& name = names[static_cast<std::size_t>(p)];
        if (name.empty()) continue;
        const Integer unit = First_Vsr_Unit + p;
        const bool write_failed = failed[static_cast<std::size_t>(p)];
        if (io::Close_Unit(unit, write_failed) == 0 && !write_failed) continue;
        Write_Message(Write_Failure_Text(name));
        ok = false;
    }
    return ok;
}

}  // namespace

bool Write_Phases_VSR(Integer iph, Integer natoff, Integer unit, Integer mode)
{
    const Job_Model& m = Job();
    if (iph < 1 || iph > std::min<Integer>(m.Flags.Nph, NPHT)) return Refuse("no such phase", iph);
    if (natoff < 0 || m.Phases.Nat(iph) < 0 || natoff + m.Phases.Nat(iph) > NATS)
        return Refuse("its atoms lie outside the atom table", iph);
    if (mode != Vsr_Nuclear && mode != Vsr_Magnetic && mode != Vsr_Combined && (mode < 1 || mode > NPHT))
        return Refuse("no such layout", iph);
    Lines out;
    if (mode < 1) Layout(out, iph, natoff, mode);
    if (mode == Vsr_Magnetic) viewer::Magnetic_Block(out, iph, natoff, viewer::Block_Place::Magnetic);
    else if (mode == Vsr_Combined) viewer::Magnetic_Block(out, iph, natoff, viewer::Block_Place::Combined);
    else if (mode >= 1) viewer::Magnetic_Block(out, iph, natoff, viewer::Block_Place::Appended);
    for (const std::string& r : out.records)
        if (io::Write_Record(unit, r) != 0) return false;
    return true;
}

bool Write_Cycle_Viewer_Files(Integer) { return Write_Pass(Pass::Cycle); }

bool Write_Final_Viewer_Files() { return Write_Pass(Pass::Final); }

}  // namespace bremtok::engine
