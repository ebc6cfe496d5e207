// The .vsr writer: the nuclear layout of a phase, the choice of layout by phase kind and the passes that open the files.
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
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;

namespace {

constexpr std::size_t Work_Length = 132;  // the view, background and comment texts
constexpr Integer First_Vsr_Unit = 130;   // phase p is written on unit 130 + p

struct Colour {
    std::string_view name;
    Real red, green, blue;
};

// Tried from the last row up, so that DARKGREEN is found before GREEN and DEEPPINK before PINK.
constexpr std::array<Colour, 19> Colours = {{
    {"BLACK", 0.00f, 0.00f, 0.00f},     {"WHITE", 1.00f, 1.00f, 1.00f},    {"YELLOW", 1.00f, 1.00f, 0.00f},
    {"RED", 1.00f, 0.00f, 0.00f},       {"GREEN", 0.00f, 1.00f, 0.00f},    {"BLUE", 0.00f, 0.00f, 1.00f},
    {"GREY", 0.50f, 0.50f, 0.50f},      {"VIOLET", 0.90f, 0.50f, 0.90f},   {"CYAN", 0.00f, 1.00f, 1.00f},
    {"BROWN", 0.54f, 0.27f, 0.07f},     {"DARKGREEN", 0.00f, 0.39f, 0.00f}, {"SEAGREEN", 0.18f, 0.54f, 0.34f},
    {"ORANGE", 1.00f, 0.64f, 0.00f},    {"SALMON", 0.97f, 0.50f, 0.44f},   {"PINK", 1.00f, 0.75f, 0.79f},
    {"DEEPPINK", 1.00f, 0.08f, 0.57f},  {"MAGENTA", 1.00f, 0.00f, 1.00f},  {"PURPLE", 0.63f, 0.12f, 0.94f},
    {"GOLD", 1.00f, 0.84f, 0.00f},
}};

// Characters from..to (1-based, inclusive) of s; empty when from > to.
std::string Sub(std::string_view s, std::size_t from, std::size_t to)
{
    to = std::min(to, s.size());
    if (from < 1 || from > to) return {};
    return std::string(s.substr(from - 1, to - from + 1));
}

std::string Colour_Numbers(const Colour& c) { return io::Format("(4f5.2)", {c.red, c.green, c.blue, 1.00f}); }

// The first colour, from the last row up, whose 9-character padded name stands in s; its
// position (1-based) and row, or 0.
std::size_t Find_Colour(std::string_view s, const Colour*& found)
{
    for (auto it = Colours.rbegin(); it != Colours.rend(); ++it) {
        const std::size_t at = text::Index(s, text::Pad(it->name, 9));
        if (at > 0) {
            found = &*it;
            return at;
        }
    }
    return 0;
}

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
    const Colour* colour = nullptr;
    if (!text::Is_Blank(c.background) && Find_Colour(c.background, colour) > 0)
        c.background = text::Pad(Colour_Numbers(*colour), Work_Length);
    return c;
}

// The comment of an atom line: the atom's comment after its "#", up to BOND (or else CONN, or
// else POLY), with a colour name after COLOR turned into its numbers.
std::string Comment_Of(std::string_view info)
{
    const std::string upper = strings::U_Case(info);
    const std::size_t b = text::Index(upper, "BOND"), c = text::Index(upper, "CONN"), o = text::Index(upper, "POLY");
    const std::size_t h = text::Index(upper, "#");
    const std::size_t e = b > 0 ? b : c > 0 ? c : o > 0 ? o : 81;
    std::string comment = text::Pad(Sub(info, h + 1, e - 1), Work_Length);
    const std::string upper_comment = strings::U_Case(comment);
    const Colour* colour = nullptr;
    if (text::Index(upper_comment, "COLOR") > 0)
        if (const std::size_t s = Find_Colour(upper_comment, colour); s > 0)
            comment = text::Pad(Sub(comment, 1, s - 1) + Colour_Numbers(*colour), Work_Length);
    return comment;
}

// The species of an atom line: "Typ" with its first letter in upper and its second in lower
// case, a digit in second place blanked.
std::string Species_Of(std::string_view typ)
{
    std::string s = text::Pad(typ, 4);
    s[0] = text::To_Upper(s[0]);
    s[1] = text::To_Lower(s[1]);
    if (s[1] >= '0' && s[1] <= '9') s[1] = ' ';
    return s;
}

struct Lines {
    std::vector<std::string> records;
    void Put(std::string_view format, std::initializer_list<io::Out_Item> items)
    {
        for (std::string& r : io::Format_Records(format, items)) records.push_back(std::move(r));
    }
};

void Nuclear_Layout(Lines& out, Integer iph, Integer natoff)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Commands cmd = Commands_Of(ph.Phase_Name(iph).value);
    out.Put("(a)", {"!   FILE for Vistrom: generated automatically by Bremtok "});
    out.Put("(a,a)", {"!Title: ", ph.Phase_Name(iph).value});
    out.Put("(a,a)", {"SPACEG ", ph.Spg_Symbol(iph).value});

    // The cell line ends with the display text of "#Cell Info"; a BOX there gives the box line.
    const std::string& info = m.Phase_Params.Cell_Info(iph).value;
    const std::string upper = strings::U_Case(info);
    const std::size_t q = text::Index(upper, "BOX"), p = text::Index(upper, "#");
    std::string cell_text, box = "BOX   -0.15  1.15   -0.15  1.15    -0.15  1.15 ";
    if (q == 0) {
        cell_text = p == 0 ? std::string(" DISPLAY MULTIPLE") : Sub(info, p + 1, 80);
    } else {
        cell_text = Sub(info, p + 1, q - 1);
        box = Sub(info, q, 80);
    }
    const auto& c = m.Phase_Params.Cell_Pattern;
    out.Put("(a,3f12.6,3f9.4,2x,a)",
            {"CELL ", c(1, iph, 1), c(2, iph, 1), c(3, iph, 1), c(4, iph, 1), c(5, iph, 1), c(6, iph, 1), cell_text});
    out.Put("(a)", {box});
    if (!text::Is_Blank(cmd.view)) out.Put("(a)", {text::Trimmed(cmd.view)});
    if (!text::Is_Blank(cmd.background)) out.Put("(a)", {"BKG " + std::string(text::Trimmed(cmd.background))});

    const Phase_Atoms& a = m.Atoms;
    for (Integer i = natoff + 1; i <= natoff + ph.Nat(iph); ++i) {
        const std::string comment = Comment_Of(a.Atom_Comment(i).value);
        out.Put("(a,a,2x,a,2x,3f9.5,a,a)", {"ATOM ", a.Atom(i).value, Species_Of(a.Typ(i).value), a.Atom_Par(i, 1),
                                             a.Atom_Par(i, 2), a.Atom_Par(i, 3), "  ", text::Trimmed(comment)});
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

void Note_Magnetic_Skip(Integer p, Integer mode)
{
    if (mode >= 1)
        Write_Message(io::Format("(a,i0,a,i0,a)", {" => Viewer structure file: the magnetic block of phase ", p,
                                                   " (linked to the file of phase ", mode,
                                                   ") is not written: magnetic blocks are not available yet"}));
    else
        Write_Message(io::Format("(a,i0,a)", {" => Viewer structure file of phase ", p,
                                              " not written: the phase is magnetic and magnetic blocks are not available yet"}));
}

bool Write_Pass(Pass pass, bool note_skipped)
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
        const Integer mode = Mode_Of(m, p, pass);
        if (mode != Vsr_Nuclear) {
            if (note_skipped) Note_Magnetic_Skip(p, mode);
            continue;
        }
        const std::string name = io::Format("(a,i0,a)", {code, p, ".vsr"});
        io::Open_Options o{io::Open_Status::Replace, io::Open_Action::Write};
        o.atomic_replace = true;
        const Integer unit = First_Vsr_Unit + p;
        io::Close_Unit(unit);
        if (io::Open_Unit(unit, name, o) != 0) {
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
    if (mode != Vsr_Nuclear) {
        Note_Magnetic_Skip(iph, mode);
        return false;
    }
    Lines out;
    Nuclear_Layout(out, iph, natoff);
    for (const std::string& r : out.records)
        if (io::Write_Record(unit, r) != 0) return false;
    return true;
}

bool Write_Cycle_Viewer_Files(Integer cycle) { return Write_Pass(Pass::Cycle, cycle == 1); }

bool Write_Final_Viewer_Files() { return Write_Pass(Pass::Final, true); }

}  // namespace bremtok::engine
