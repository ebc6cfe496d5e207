// The Reflections menu: asymmetric unit, absences, equivalents, multiplicities and the file of
// unique reflections, all through the library's reflection routines.
#include "tools/keltam/reflection_tools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/math3d.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/reciprocal_asu.h"
#include "halvane/crystal/reciprocal_asu_text.h"
#include "halvane/crystal/reflection_generation.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/crystal/reflection_type.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "tools/keltam/menus.h"

namespace bremtok::keltam {

namespace io = halvane::io;
namespace text = halvane::text;
namespace sym = halvane::symmetry;
namespace refl = halvane::reflections;
using halvane::math3d::Vec3_I;

namespace {

constexpr std::string_view Arrow_Prompt = " => Space Group (HM/Hall/Num): ";
using Header = std::array<std::string_view, 7>;

// Beyond this many entries (a file of some 7 MB) the list is refused, as the tools' other counts are.
constexpr std::int32_t Max_Unique_Reflections = 200'000;

// The generator scans the index box of the upper limit: beyond this many points it would run
// for minutes.
constexpr double Max_Index_Box_Points = 4.0e8;

std::string Too_Many_Reflections()
{
    return io::Format("(a,i0,a)", {" => Too many reflections in this interval (more than ", Max_Unique_Reflections,
                                   "): give a narrower one"});
}

double Index_Box_Points(const halvane::cells::Cell_Type& cell, float s_high)
{
    double points = 1.0;
    for (const float length : cell.Cell_Lengths) points *= 2.0 * std::round(2.0 * double(length) * s_high + 1.0) + 1.0;
    return points;
}

std::string Reflection_Text(20, ' ');
std::string Output_Name(80, ' ');
halvane::cells::Cell_Type Reflection_Cell;

struct Equivalent {
    Vec3_I h{};
    float phase = 0.0f;
};

// The typed reflection first, then each distinct h R_k with the phase of the first operator
// that gives it.
std::vector<Equivalent> Equivalents_List(const Vec3_I& h, float phase, const sym::Space_Group_Type& spg)
{
    std::vector<Equivalent> list;
    list.reserve(static_cast<std::size_t>(std::max(spg.Multiplicity, 1)));
    list.push_back({h, phase});
    const int n = std::min<int>(spg.Multiplicity, static_cast<int>(spg.Ops.size()));
    for (int k = 1; k < n; ++k) {
        Equivalent e;
        refl::Get_Hkl_Equivalent_Phase_I(h, phase, spg.Ops[static_cast<std::size_t>(k)], e.h, e.phase);
        const bool known = std::any_of(list.begin(), list.end(), [&](const Equivalent& q) { return refl::Is_Equal_Hkl(q.h, e.h); });
        if (!known) list.push_back(e);
    }
    return list;
}

// The start of a pass of tools [2] to [6]: the screen, the group on the first pass of a visit,
// and the group line where the tool has one.
enum class Pass { Leave, Again, Go };
Pass Start_Pass(Console& con, const Header& header, std::string_view prompt, sym::Space_Group_Type& spg, bool& known,
                bool group_line = true)
{
    Show_Screen(con, header);
    if (!known) {
        const Entry e = Enter_Space_Group(con, prompt, 20, spg);
        if (e == Entry::Leave) return Pass::Leave;
        if (e == Entry::Again) return Pass::Again;
        known = true;
    }
    if (group_line) {
        con.Free(" ");
        con.Line("  Space Group: " + std::string(spg.HM_Symbol.trimmed()));
    }
    return Pass::Go;
}

// What a reflection tool asks and what it does with the answer.
struct Reflection_Question {
    std::string_view group_prompt = Arrow_Prompt;
    bool with_phase = false;  // "h k l phase" rather than "h k l"
    int blank_lines = 1;      // written after the answer
};

// Tools [2], [3], [4] and [6]: the group once per visit, then a reflection per pass until 0 0 0;
// each answer is followed by a blank line and a pause.
template <class Answer>
void Reflection_Loop(Console& con, const Header& header, const Reflection_Question& q, Answer answer)
{
    sym::Space_Group_Type spg;
    bool known = false;
    for (;;) {
        const Pass p = Start_Pass(con, header, q.group_prompt, spg, known);
        if (p == Pass::Leave) return;
        if (p == Pass::Again) continue;
        Vec3_I h{};
        float phase = 0.0f;
        if (q.with_phase) con.Ask_List("  Reflection hkl and phase (0 0 0 0 for exit): ", {h[0], h[1], h[2], phase});
        else con.Ask_List("  Reflection hkl (0 0 0 for exit): ", {h[0], h[1], h[2]});
        for (int i = 0; i < q.blank_lines; ++i) con.Free(" ");
        if (refl::Is_Equal_Hkl(h, {0, 0, 0})) return;
        answer(h, phase, spg);
        con.Free(" ");
        con.Pause();
    }
}

std::string Hkl_Text(const Vec3_I& h) { return io::Format("(3i4)", {h[0], h[1], h[2]}); }

}  // namespace

void Reflections_Menu(Console& con)
{
    static constexpr std::array<std::string_view, 16> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "     Reflections Menu ", " ========================", " ",
        " ", " [0] Back...", " ", " [1] Asymmetric Unit in Reciprocal Space",
        " [2] Change an arbitrary reflection to the Asymmetric Unit", " [3] Systematic Absence of Reflections",
        " [4] List of Equivalent Reflections",
        " [5] List of unique reflections within a range of S or D (output to a File)", " [6] Multiplicity of reflections",
        " "};
    static constexpr std::array<Menu_Tool, 6> tools{Reciprocal_Asu_Tool,         Reflection_To_Asu_Tool,
                                               Systematic_Absence_Tool,     Equivalent_Reflections_Tool,
                                               Unique_Reflections_File_Tool, Reflection_Multiplicity_Tool};
    Run_Menu(con, screen, tools);
}

void Reciprocal_Asu_Tool(Console& con)
{
    static constexpr Header header{" ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
                                   "     Asymmetric Unit in Reciprocal Space", " ===========================================",
                                   " ", " "};
    sym::Space_Group_Type spg;
    for (;;) {
        Show_Screen(con, header);
        const Entry e = Enter_Space_Group(con, Arrow_Prompt, 20, spg);
        if (e == Entry::Leave) return;
        if (e == Entry::Again) continue;
        halvane::reflections::Write_Hkl_Asu_Text(spg);
        con.Free(" ");
        con.Pause();
        for (;;) {
            Reflection_Text = con.Ask_Text(" Enter a reflection [3 integers] <cr> -> stops: ", 20);
            if (text::Is_Blank(Reflection_Text)) break;
            Vec3_I h{};
            if (io::Read_List_Internal(Reflection_Text, {h[0], h[1], h[2]}) != 0) continue;
            con.Line(" Input reflection: " + Hkl_Text(h) + "   Equivalent reflection in A.U.: " +
                     Hkl_Text(refl::Get_Asu_Hkl(h, spg)));
        }
    }
}

void Reflection_To_Asu_Tool(Console& con)
{
    static constexpr Header header{" ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
                                   "     Put Reflections in the Asymmetric Unit",
                                   " ==============================================", " ", " "};
    Reflection_Loop(con, header, {.with_phase = true, .blank_lines = 2},
                    [&](const Vec3_I& h, float phase, const sym::Space_Group_Type& spg) {
                        for (const Equivalent& q : Equivalents_List(h, phase, spg)) {
                            const Vec3_I r = refl::Select_Asu_Hkl(q.h, spg);
                            // Listed only when the entry itself, not its Friedel mate, lies in the unit.
                            if (refl::Is_Equal_Hkl(r, {0, 0, 0}) || refl::Is_Equal_Hkl(r, {-q.h[0], -q.h[1], -q.h[2]}))
                                continue;
                            con.Line(" Reflection in asymmetric unit: " + Hkl_Text(r) + io::Format("(f8.1)", {q.phase}));
                        }
                    });
}

void Systematic_Absence_Tool(Console& con)
{
    static constexpr Header header{" ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
                                   "     Systematic Absence of Reflections", "  =======================================",
                                   " ", " "};
    Reflection_Loop(con, header, {}, [&](const Vec3_I& h, float, const sym::Space_Group_Type& spg) {
        con.Line(refl::Is_Hkl_Absent_I(h, spg) ? " This reflexion IS a Systematic Absence"
                                               : " This reflexion IS NOT a Systematic Absence");
    });
}

void Equivalent_Reflections_Tool(Console& con)
{
    static constexpr Header header{" ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
                                   "     List of equivalent reflections ", " ======================================", " ",
                                   " "};
    Reflection_Loop(con, header, {.with_phase = true}, [&](const Vec3_I& h, float phase, const sym::Space_Group_Type& spg) {
        const std::vector<Equivalent> list = Equivalents_List(h, phase, spg);
        int lines = 0;
        for (std::size_t i = 0; i < list.size(); i += 2) {
            const Equivalent& a = list[i];
            std::string line = io::Format("(5x,3i4,f8.1)", {a.h[0], a.h[1], a.h[2], a.phase});
            if (i + 1 < list.size()) {
                const Equivalent& b = list[i + 1];
                line += io::Format("(10x,3i4,f8.1)", {b.h[0], b.h[1], b.h[2], b.phase});
            }
            con.Line(line);
            if (++lines % 12 == 0) {
                con.Free(" ");
                con.Pause();
                con.Free(" ");
            }
        }
    });
}

void Unique_Reflections_File_Tool(Console& con)
{
    static constexpr Header header{" ", "         GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
                                   "     Output List of Unique Reflections to a file  ",
                                   "   ===============================================", " ", " "};
    sym::Space_Group_Type spg;
    bool known = false;
    std::vector<refl::Reflection_Entry_Type> entries;
    for (;;) {
        if (!known) {
            const Pass p = Start_Pass(con, header, Arrow_Prompt, spg, known, false);
            if (p == Pass::Leave) return;
            if (p == Pass::Again) continue;
            halvane::math3d::Vec3_SP lengths{}, angles{};
            con.Ask_List(" Unit Cell Parameters ( a b c alpha beta gamma): ",
                         {lengths[0], lengths[1], lengths[2], angles[0], angles[1], angles[2]});
            halvane::cells::Set_Crystal_Cell(lengths, angles, Reflection_Cell);
            // A cell of no volume (or of a NaN) would give a list of reflections of no crystal.
            if (halvane::cells::Cell_Error) {
                con.Line(halvane::cells::Cell_Error_Message.trimmed());
                con.Pause();
                continue;
            }
        } else {
            Show_Screen(con, header);
        }
        con.Free(" ");
        float s1 = 0.0f, s2 = 0.0f;
        con.Ask_List(" INTERVAL in Sin_Theta/Lambda (0 0 for exit): ", {s1, s2});
        if (s1 < 1.0e-5f && s2 < 1.0e-5f) return;
        con.Free(" ");
        // Sized from the estimate for the group; grown when the estimate falls short, so that no
        // reflection of the interval is lost.
        const float s_high = std::max(s1, s2);
        const std::int32_t estimate =
            refl::Estimate_Num_Reflections(s_high, Reflection_Cell.Volume, std::min(s1, s2), spg.Multiplicity);
        if (estimate > Max_Unique_Reflections || Index_Box_Points(Reflection_Cell, s_high) > Max_Index_Box_Points) {
            con.Line(Too_Many_Reflections());
            con.Pause();
            continue;
        }
        // One entry beyond the limit tells a full list from one cut at it.
        std::int32_t capacity = std::max<std::int32_t>(estimate, 64);
        int n = 0;
        for (;;) {
            entries.assign(static_cast<std::size_t>(capacity), {});
            refl::Generate_Sorted_Hkl_Entries(Reflection_Cell, spg, true, s1, s2, "s", n, entries);
            if (n < capacity || capacity > Max_Unique_Reflections) break;
            capacity = std::min(2 * capacity, Max_Unique_Reflections + 1);
        }
        if (n > Max_Unique_Reflections) {
            con.Line(Too_Many_Reflections());
            con.Pause();
            continue;
        }
        con.Free(" ");
        // One name for one list: a name refused is said with its reason, and the next line is the
        // next interval, never taken for another name.
        Output_Name = con.Ask_Text(" Name of the output file: ", 80);
        std::string name(text::Trimmed(Output_Name));
        if (con.output_path) name = con.output_path(name);
        const int unit = io::Lowest_Free_Unit();
        // A directory of the name would only be refused by the rename at the close.
        std::error_code ec;
        std::string refusal;
        if (text::Is_Blank(name))
            refusal = " => No name of the output file: the list is not written";
        else if (std::filesystem::is_directory(name, ec))
            refusal = " => " + io::File_Reading_Problem(name);
        else if (unit < 0 || io::Open_Whole_File(unit, name) != 0)
            refusal = " => " + io::Write_Failure_Message(name);
        if (!refusal.empty()) {
            con.Refused_File(refusal);
            con.Pause();
            continue;
        }
        io::Write_Record(unit, "    LIST OF UNIQUE REFLECTIONS");
        io::Write_Record(unit, " ================================");
        sym::Write_SpaceGroup_Info(spg, unit);
        halvane::cells::Write_Crystal_Cell(Reflection_Cell, unit);
        io::Write_Record(unit, "");
        io::Write_Record(unit, io::Format("(a,2f8.4,a)", {" => List of reflections within: ", s1, s2, " 1/Ang"}));
        io::Write_Record(unit, "");
        io::Write_Record(unit, "");
        io::Write_Record(unit, "   h   k   l    m     1/d         #");
        io::Write_Record(unit, "   ================================");
        for (int i = 0; i < n; ++i) {
            const auto& r = entries[static_cast<std::size_t>(i)];
            // The column is headed 1/d, and holds it: 2 sin(theta)/lambda.
            io::Write_Record(unit, io::Format("(3i4,i5,f10.5,i8)", {r.Hkl[0], r.Hkl[1], r.Hkl[2], r.Mult, 2.0f * r.Stl, i + 1}));
        }
        if (io::Close_Unit(unit) != 0) {
            con.Refused_File(" => " + io::Write_Failure_Message(name));
            con.Pause();
        }
    }
}

void Reflection_Multiplicity_Tool(Console& con)
{
    static constexpr Header header{" ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
                                   "        Multiplicity of Reflections", "  ======================================", " ",
                                   " "};
    Reflection_Loop(con, header, {.group_prompt = " Space Group (HM/Hall/Num): "},
                    [&](const Vec3_I& h, float, const sym::Space_Group_Type& spg) {
                        const int m = refl::Get_Hkl_Multiplicity(h, spg, true);
                        con.Line(io::Format("(6x,a,3i4,a,i6)", {"Multiplicity of reflection: ", h[0], h[1], h[2], " : ", m}));
                    });
}

}  // namespace bremtok::keltam
