// The tools that list operators: the full operator list, operator symbols, setting conversions,
// non-conventional settings and a group in a new basis and origin.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/string_error.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/base/vector3d.h"
#include "halvane/base/words.h"
#include "halvane/symmetry/convention_conversion.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/setting_change.h"
#include "halvane/symmetry/spacegroup_copy.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/symmetry_elements.h"
#include "halvane/symmetry/symmetry_state.h"
#include "tools/keltam/menus.h"
#include "tools/keltam/space_group_tools.h"

namespace bremtok::keltam {

namespace text = halvane::text;
namespace io = halvane::io;
namespace sym = halvane::symmetry;
namespace symtab = halvane::symtab;
namespace strings = halvane::strings;
namespace math3d = halvane::math3d;

namespace {

// Shared by the three tools that start from a whole group; the other two start from generators.
constexpr std::string_view SG_Prompt = " Space Group (HM/Hall/Num): ";

// Symbols_Tool_Symbol only serves the dialogue's parameter. The tool itself reads nothing but the
// count and texts of the set below.
std::string Symbols_Tool_Symbol(12, ' ');
Generator_Set Symbols_Tool_Set;

// The two columns of Operator_Line_Buffer, 39 and 41 characters, add up to this width.
constexpr std::size_t Buffer_Width = 80;

// The operator lines two to a line: operator 2j-1 in columns 1-39, 2j in columns 40-80.
std::vector<std::string> Operator_Line_Buffer(const sym::Space_Group_Type& spg)
{
    const int mult = spg.Multiplicity;
    std::vector<std::string> lines(static_cast<std::size_t>(std::max(96, mult / 2 + 1)), std::string(Buffer_Width, ' '));
    // The second bound keeps the loop inside Ops if the multiplicity is larger than the number of
    // operators stored.
    for (int i = 1; i <= mult && i <= static_cast<int>(spg.Ops.size()); ++i) {
        const auto& op = spg.Ops[static_cast<std::size_t>(i - 1)];
        std::string xyz(40, ' ');
        sym::Build_Xyz_String(op.Rot, op.Tr, xyz);
        const std::string entry = io::Format("(a,i3,a)", {" => SYMM(", i, "): "}) + std::string(text::Trimmed(xyz));
        std::string& line = lines[static_cast<std::size_t>((i - 1) / 2)];
        if (i % 2 == 1) line.replace(0, 39, text::Pad(entry, 39));
        else line.replace(39, 41, text::Pad(entry, 41));
    }
    // Keeps mult / 2 + 1 lines: 3 for a multiplicity of 5, all of them used, and 3 for a
    // multiplicity of 4, where the last one stays blank and closes the list.
    lines.resize(static_cast<std::size_t>(mult / 2 + 1));
    return lines;
}

// The lattice of a new cell must fit the record's 192 lattice points. The setting change looks
// for them among the points of a box as wide as the cell is large, so a matrix of a much larger
// cell would keep it searching for minutes before it refuses: refuse it at once.
bool New_Cell_Fits(Console& con, const math3d::Mat3_SP& p, const sym::Space_Group_Type& spg)
{
    // The determinant of P is the ratio of the new cell's volume to the old one, and each old cell
    // holds Num_Centring points. With 4 centrings, doubling all three axes gives 8 x 4 = 32 points
    // and fits; quadrupling them gives 64 x 4 = 256 and is refused. The absolute value covers
    // matrices that change handedness, and the maximum counts at least one point per cell.
    const float points = std::abs(math3d::Determinant_3x3_R(p)) * static_cast<float>(std::max(spg.Num_Centring, 1));
    // The small margin lets a cell of exactly 192 points pass when rounding puts the product
    // slightly above. This is an upper limit only: a determinant of zero goes on to the setting
    // change.
    if (points <= static_cast<float>(sym::Max_Lattice_Points) + 1.0e-3f) return true;
    con.Line(" => The new cell would hold more than 192 lattice points");
    con.Pause();
    return false;
}

}  // namespace

// Lists one group and returns to the menu, whichever output was chosen; only an entry of Again
// repeats the loop. All outputs share the same writing code and differ in the unit number alone.
void List_Symmetry_Operators(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{
        " ", "              GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
        "     List of the full list of Symmetry Operators (File/Screen) ",
        " ==================================================================", " ", " "};
    sym::Space_Group_Type spg;
    for (;;) {
        Show_Screen(con, screen);
        const Entry e = Enter_Space_Group(con, SG_Prompt, 20, spg);
        if (e == Entry::Leave) return;
        if (e == Entry::Again) continue;
        con.Free(" ");
        std::string answer = con.Ask_Text(" Output on Screen or File ([S]/F)? ", 20);
        strings::U_Case_In_Place(answer);
        // A blank answer takes the default shown in brackets, the screen. It also guarantees that
        // answer[0] is a letter for the tests below.
        if (text::Is_Blank(answer)) answer = text::Pad("S", 20);
        int unit = io::Console_Out;
        // Only the first letter counts, already in upper case: "file" selects the file, "s" the
        // screen, and any other letter the error unit.
        const bool to_file = answer[0] == 'F';
        if (to_file) {
            unit = io::Lowest_Free_Unit();
            // A negative unit means none is free, and the test order keeps it from reaching the
            // open call. Nothing has been opened on this path, so there is nothing to close before
            // leaving.
            if (unit < 0 || io::Open_Whole_File(unit, "symoper.dat") != 0) {
                con.Refused_File(" => " + io::Write_Failure_Message("symoper.dat"));
                con.Pause();
                return;
            }
        } else if (answer[0] != 'S') {
            unit = io::Error_Unit;
        }
        io::Write_Record(unit, " Full list of Symmetry Operators for space group: " + std::string(spg.HM_Symbol.trimmed()));
        io::Write_Record(unit, " ============================================================");
        io::Write_Record(unit, io::Format("(a,i4)", {" General Multiplicity: ", spg.Multiplicity}));
        io::Write_Record(unit, "");
        for (const std::string& line : Operator_Line_Buffer(spg)) io::Write_Record(unit, line);
        if (to_file) {
            // The result of the close is checked as well, because a write failure may not show
            // before the file is finished. The unit is closed here only if it was opened above;
            // the console and error units stay open.
            if (io::Close_Unit(unit) != 0) {
                con.Line(" => " + io::Write_Failure_Message("symoper.dat"));
                con.Pause();
            }
            return;
        }
        con.Pause();
        return;
    }
}

// Works in two passes over the generators. The first reads every text into a rotation and a
// translation, the second prints them, so an unreadable generator stops the round before any
// symbol appears. The tool repeats until the dialogue answers Leave.
void Symmetry_Operation_Symbols(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "     Derivation symbols for symmetry operations",
        " ==================================================", " ", " "};
    const Generator_Prompts prompts{};
    for (;;) {
        Show_Screen(con, screen);
        const Entry e = Generator_Dialogue(con, prompts, Symbols_Tool_Symbol, Symbols_Tool_Set);
        if (e == Entry::Leave) return;
        if (e == Entry::Again) continue;
        const int count = Symbols_Tool_Set.count;
        // Sized for the largest set the dialogue accepts, so count must not exceed Max_Generators.
        std::array<math3d::Mat3_I, Max_Generators> rot{};
        std::array<math3d::Vec3_SP, Max_Generators> tr{};
        bool readable = true;
        // The flag ends this loop at the first bad generator and then restarts the outer one; a
        // continue in here would only move on to the next generator.
        for (int n = 0; n < count && readable; ++n) {
            sym::Read_Xyz_Operator(Symbols_Tool_Set.texts[static_cast<std::size_t>(n)], 1, rot[static_cast<std::size_t>(n)],
                                   &tr[static_cast<std::size_t>(n)]);
            if (sym::Symmetry_Error) {
                Show_Error(con, sym::Symmetry_Error_Message);
                readable = false;
            }
        }
        if (!readable) continue;
        for (int n = 1; n <= count; ++n) {
            const std::size_t k = static_cast<std::size_t>(n - 1);
            std::string xyz(80, ' '), symbol(80, ' ');
            // Rebuilds the text from the parsed operator, so the Symbol line shows how the
            // generator was understood, next to the text as typed on the line above it.
            sym::Build_Xyz_String(rot[k], tr[k], xyz);
            con.Free(" ");
            con.Line(" Generator: " + std::to_string(n) + "     : " + text::Pad(Symbols_Tool_Set.texts[k], Generator_Length));
            // Takes the text as typed, not the rebuilt one; the first pass has already shown that
            // it can be read.
            sym::Get_Symmetry_Symbol_Xyz(Symbols_Tool_Set.texts[k], symbol);
            con.Line("    Symbol:       " + std::string(text::Trimmed(xyz)) + "   " + std::string(text::Trimmed(symbol)));
        }
        con.Free(" ");
        con.Pause();
    }
}

// Asks for one group, lists it as entered, then lists it again for each of the four target
// conventions. A conversion that fails prints its message and the next one still runs.
void Setting_Conversions(Console& con)
{
    static constexpr std::array<std::string_view, 8> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "     Conversion of Symmetry Operators of Space Groups",
        "          ONLY CALCULATIONS ON SYMMETRY OPERATORS", " ========================================================",
        " ", " "};
    // Loaded ahead of everything else, so the table is in place for the conversions whichever way
    // the group is entered.
    symtab::Load_SpaceGroup_Table();
    sym::Space_Group_Type spg;
    for (;;) {
        Show_Screen(con, screen);
        const Entry e = Enter_Space_Group(con, SG_Prompt, 20, spg);
        if (e == Entry::Leave) return;
        // Done alone leads on to the conversions; Again falls through to the next round of the
        // loop.
        if (e == Entry::Done) break;
    }
    sym::Write_SpaceGroup_Info(spg);
    con.Line(" ");
    con.Pause();
    for (const std::string_view code : {"ML", "KO", "ZA", "BC"}) {
        con.Line(" ");
        con.Free(" IT -> " + std::string(code));
        sym::Space_Group_Type work = spg;  // every conversion from the group as entered
        std::string applied(35, ' '), inverse(35, ' ');
        sym::Convert_Setting_Convention("IT", code, work, applied, inverse);
        if (sym::Symmetry_Error) {
            // The record would still hold the operators as entered.
            con.Line(sym::Symmetry_Error_Message.trimmed());
        } else {
            con.Free("            Applied Transformation: " + text::Pad(applied, 35));
            con.Free(" Inverse of Applied Transformation: " + text::Pad(inverse, 35));
            sym::Write_SpaceGroup_Info(work);
        }
        con.Line(" ");
        con.Pause();
    }
}

// Builds a group from typed generators, lists it, then applies a typed change of axes and origin
// and lists the centring vectors and operators of the result. Every error restarts from the
// generators. A blank first line, an unchanged setting or a finished listing ends the tool.
void NonConventional_Space_Groups(Console& con)
{
    static constexpr std::array<std::string_view, 9> screen{
        " ",
        "                  GENERAL CRYSTALLOGRAPHY CALCULATOR ",
        " ",
        "                Generation of Non-standard Space Groups     ",
        "     Provided generators should be in string form separated by ';' and",
        " Tranformations in form: m1a+m2b+m3c, m4a+m5b+m6c, m7a+m8b+m9c ; t1,t2,t3",
        " ==========================================================================",
        " ",
        " "};
    for (;;) {
        Show_Screen(con, screen);
        const std::string line = con.Ask_Text(" Give the string with generators: ", 200);
        if (text::Is_Blank(line)) return;
        std::array<std::string, Max_Generators> gens{};
        const int count = Split_Generators(text::Adjust_Left(line), gens, 60);
        sym::Space_Group_Type spg;
        // The symbol is passed blank, so the group rests on the generators alone, the first count
        // entries of gens.
        sym::Set_SpaceGroup("  ", spg, std::span<const std::string>(gens), count, "gen");
        if (sym::Symmetry_Error) {
            Show_Error(con, sym::Symmetry_Error_Message);
            continue;
        }
        sym::Write_SpaceGroup_Info(spg, std::nullopt, true);
        con.Pause();
        std::string setting = con.Ask_Text(" Give the string with setting transformation: ", 90);
        // No answer means no change of setting, which the test below turns into an early end: the
        // group has already been listed.
        if (text::Is_Blank(setting)) setting = "a,b,c;0,0,0";
        // Blanks are removed before the comparison, so "a, b, c ; 0, 0, 0" is reduced to the 11
        // characters tested next.
        setting = strings::Remove_Blanks(setting);
        if (setting.substr(0, 11) == "a,b,c;0,0,0") {
            con.Pause();
            return;
        }
        halvane::mathgen::Matrix<float> m;
        std::array<float, 3> origin{};
        strings::Get_Setting_Transformation(setting, m, origin);
        if (strings::String_Error) {
            Show_Error(con, strings::String_Error_Message);
            continue;
        }
        math3d::Mat3_SP mat{};
        // Copies the matrix into the fixed 3x3 form the setting change takes. The bounds on rows
        // and cols guard against a smaller matrix, whose missing elements stay zero.
        for (std::size_t i = 0; i < 3 && i < m.rows; ++i)
            for (std::size_t j = 0; j < 3 && j < m.cols; ++j) mat[i][j] = m(i, j);
        // Has to run before the setting change, whose search grows with the cell. The refusal has
        // been shown by then.
        if (!New_Cell_Fits(con, mat, spg)) continue;
        sym::NonConv_Space_Group_Type spgn;
        sym::Setting_Change_NonConv(mat, origin, spg, spgn);
        if (sym::Symmetry_Error) {
            Show_Error(con, sym::Symmetry_Error_Message);
            continue;
        }
        con.Line(" => Setting: " + std::string(spgn.Setting_Type.trimmed()));
        // Starts at 1, so Centring_Vectors[0] is not listed: a Num_Centring of 4 prints vectors 1
        // to 3, and a value of 1 prints none.
        for (int j = 1; j < spgn.Num_Centring && j < static_cast<int>(spgn.Centring_Vectors.size()); ++j) {
            std::string v(90, ' ');
            strings::Get_Vector_Text_Denom24(spgn.Centring_Vectors[static_cast<std::size_t>(j)], v);
            con.Line(io::Format("(a,i3,a)", {"   Lattice centring vector # ", j, "   "}) + std::string(text::Trimmed(v)));
        }
        for (int i = 1; i <= spgn.Multiplicity && i <= static_cast<int>(spgn.Op_Symbols.size()); ++i) {
            const std::string& op = spgn.Op_Symbols[static_cast<std::size_t>(i - 1)].str();
            bool valid = false;
            std::string kind(90, ' ');
            // kind has two uses. For an operator that is not valid, the text written here is what
            // gets printed; for a valid one it is blanked and replaced by the operator's symbol.
            sym::Get_Operator_Type_Xyz(op, valid, &kind);
            if (valid) {
                kind = std::string(90, ' ');
                sym::Get_Symmetry_Symbol_Xyz(op, kind);
            }
            // The tab stops keep the columns in line: the label and number take 11 columns, the
            // operator starts at column 14 and its symbol at column 62.
            con.Line(io::Format("(a,i4,a,t14,a,t62,a)",
                                {"SymmOp", i, ":", op, "Symbol: " + std::string(text::Trimmed(kind))}));
        }
        con.Pause();
        return;
    }
}

// Reads a group, the three rows of P and an origin, changes the setting and lists the result as an
// ordinary group record. It repeats until the group entry says Leave; a refused cell or an error
// goes back to that entry, so matrix and origin are typed again.
void Space_Group_New_Basis(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{
        " ", "                   GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "     Space Group in a new base and origin",
        "   ==========================================", " ", " "};
    // Reads one line of up to three numbers. The vector is zeroed first, so a component that
    // GETNUM does not set counts as 0, and the string error is cleared so that it does not reach
    // later string calls.
    const auto Read_Three = [&con](std::array<float, 3>& v) {
        v = {0.0f, 0.0f, 0.0f};
        std::array<int, 3> iv{};
        int n = 0;
        strings::GETNUM(con.Read_Text(80), v, iv, n);
        strings::Clear_String_Error();
    };
    sym::Space_Group_Type spg, moved;
    for (;;) {
        Show_Screen(con, screen);
        const Entry e = Enter_Space_Group(con, SG_Prompt, 80, spg);
        if (e == Entry::Leave) return;
        if (e == Entry::Again) continue;
        con.Line(" ");
        con.Line(" Write the P Matrix (3x3)");
        math3d::Mat3_SP p{};
        // One input line per row of P, in order, so a row cannot be spread over two lines.
        for (auto& row : p) Read_Three(row);
        con.Line(" ");
        con.Line(" Write the new Origin");
        math3d::Vec3_SP origin{};
        Read_Three(origin);
        if (!New_Cell_Fits(con, p, spg)) continue;
        sym::NonConv_Space_Group_Type spgn;
        sym::Setting_Change_NonConv(p, origin, spg, spgn, "IT");
        // The copy runs only after a successful change, since spgn is not usable otherwise. It can
        // set the same flag, so the single test that follows covers both steps, and moved is
        // listed only if both succeeded.
        if (!sym::Symmetry_Error) sym::Copy_SpgN_To_Spg(spgn, moved);
        if (sym::Symmetry_Error) {
            Show_Error(con, sym::Symmetry_Error_Message);
            continue;
        }
        sym::Write_SpaceGroup_Info(moved, std::nullopt, true);
        con.Free(" ");
        con.Pause();
    }
}

}  // namespace bremtok::keltam
