// The Space Groups menu and the tools that build, describe and compare groups.
#include "tools/keltam/space_group_tools.h"

#include <array>
#include <string>
#include <string_view>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/string_error.h"
#include "halvane/base/words.h"
#include "halvane/symmetry/derive_hall_symbol.h"
#include "halvane/symmetry/laue_class.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/symmetry_state.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "tools/keltam/menus.h"
#include "tools/keltam/wyckoff_tools.h"

namespace bremtok::keltam {

namespace text = halvane::text;
namespace sym = halvane::symmetry;
namespace symtab = halvane::symtab;
namespace strings = halvane::strings;

namespace {

// Asked by the two tools that take a whole group in one answer; the other three tools defined here
// start from Generator_Dialogue.
constexpr std::string_view SG_Prompt = " Space Group (HM/Hall/Num): ";

// The tools' own storage: answers kept from one call to the next.
std::string From_Generators_Symbol(30, ' ');
// Each generator tool has its own symbol and set, so running one tool does not overwrite the
// answers another one keeps.
Generator_Set From_Generators_Set;
std::string Hall_Tool_Symbol(30, ' ');
Generator_Set Hall_Tool_Set;
// Both sets of one comparison pass through this pair, and so does the symbol found in the table.
// Set 2 therefore overwrites set 1, which does no harm because set 1 has already been built into
// its own record by then.
std::string Compare_Symbol(20, ' ');
Generator_Set Compare_Set;

// Builds a group from the dialogue's generators in mode "gen"; the error is shown.
bool Build_From_Generators(Console& con, std::string_view symbol, const Generator_Set& set, sym::Space_Group_Type& spg,
                           std::string_view mode = "gen")
{
    // The span covers the whole text array, while set.count tells the builder how many of its
    // entries hold generators.
    sym::Set_SpaceGroup(symbol, spg, std::span<const std::string>(set.texts), set.count, mode);
    // The builder reports failure through the shared Symmetry_Error flag and not through a result,
    // so the flag is read straight after the call. On false, spg must not be used; the callers go
    // back to their screen.
    if (sym::Symmetry_Error) {
        Show_Error(con, sym::Symmetry_Error_Message);
        return false;
    }
    return true;
}

}  // namespace

void Space_Groups_Menu(Console& con)
{
    static constexpr std::array<std::string_view, 19> screen{
        "     CRYSTRALLOGRAPHIC CALCULATOR ",
        " ",
        "     Space Groups Menu ",
        " =========================",
        " ",
        " ",
        " [0] Back...",
        " ",
        " [ 1] Space Group Information (Complete information on the Screen)",
        " [ 2] List of the full list of Symmetry Operators (File/Screen)",
        " [ 3] Construct a Space Group from a set of Generators",
        " [ 4] Hall Symbol from a set of Generators",
        " [ 5] Comparison of Two Space Groups",
        " [ 6] Determination of the Laue class and Point Group",
        " [ 7] Determination of the Symbol for Symmetry Operators",
        " [ 8] Conversions: IT -> Kovalev, Miller&Love, Zack, etc...",
        " [ 9] Non-conventional space groups",
        " [10] Space Group in a new base and origin",
        " "};
    // The order has to follow the numbers on the screen above: entry 0 is [ 1] and entry 9 is
    // [10]. [0] has no entry. A tool added or moved here needs its screen line changed with it.
    static constexpr std::array<Menu_Tool, 10> tools{
        Space_Group_Information, List_Symmetry_Operators, Space_Group_From_Generators, Hall_Symbol_From_Generators,
        Compare_Space_Groups, Laue_Class_And_Point_Group, Symmetry_Operation_Symbols, Setting_Conversions,
        NonConventional_Space_Groups, Space_Group_New_Basis};
    Run_Menu(con, screen, tools);
}

// Keeps asking for groups until the entry says Leave; Again redraws the screen without printing
// anything. The same record is filled anew on each round.
void Space_Group_Information(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{
        " ", "                   GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
        "     Space Groups Information (Complete information on the Screen)",
        "   ==================================================================", " ", " "};
    sym::Space_Group_Type spg;
    for (;;) {
        Show_Screen(con, screen);
        const Entry e = Enter_Space_Group(con, SG_Prompt, 20, spg);
        if (e == Entry::Leave) return;
        if (e == Entry::Again) continue;
        Identify_Table_Setting(spg);
        sym::Write_SpaceGroup_Info(spg, std::nullopt, true);
        con.Line(" ");
        con.Pause();
    }
}

// Loops only while the entry or the build fails. One group listed in full ends the tool, unlike
// Space_Group_Information, which asks for the next one.
void Space_Group_From_Generators(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
        "     Space Group from Generators (Jones Faithful representation)",
        " ===================================================================", " ", " "};
    const Generator_Prompts prompts{.symbol = " Give the space group symbol: ", .symbol_length = 30};
    sym::Space_Group_Type spg;
    for (;;) {
        Show_Screen(con, screen);
        const Entry e = Generator_Dialogue(con, prompts, From_Generators_Symbol, From_Generators_Set);
        if (e == Entry::Leave) return;
        if (e == Entry::Again) continue;
        // The error has been shown by the time this returns false, so the loop only has to start
        // over.
        if (!Build_From_Generators(con, From_Generators_Symbol, From_Generators_Set, spg)) continue;
        sym::Write_SpaceGroup_Info(spg, std::nullopt, true);
        con.Line(" ");
        con.Pause();
        return;
    }
}

// Works in two stages that can each fail: the generators are built into spg, then the Hall symbol
// is derived from that record. Either failure shows its message and returns to the dialogue; the
// first success prints the symbol and ends the tool.
void Hall_Symbol_From_Generators(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "     Hall Symbol from a set of Generators",
        " ============================================", " ", " "};
    const Generator_Prompts prompts{.symbol = " Give the number or the space group symbol : ", .symbol_length = 30};
    sym::Space_Group_Type spg;
    for (;;) {
        Show_Screen(con, screen);
        const Entry e = Generator_Dialogue(con, prompts, Hall_Tool_Symbol, Hall_Tool_Set);
        if (e == Entry::Leave) return;
        if (e == Entry::Again) continue;
        if (!Build_From_Generators(con, Hall_Tool_Symbol, Hall_Tool_Set, spg)) continue;
        // Writes its answer into spg.Hall_Symbol, which is read below only once the error flag has
        // been checked.
        sym::Derive_Hall_Symbol(spg);
        if (sym::Symmetry_Error) {
            Show_Error(con, sym::Symmetry_Error_Message);
            continue;
        }
        con.Free(" ");
        con.Free("  Calculated Hall Symbol : " + spg.Hall_Symbol.str());
        con.Free(" ");
        con.Pause();
        return;
    }
}

namespace {

// Option 2's second group: a number, an H-M or a Hall symbol of the table of settings; an error
// of the build is shown (Failed).
enum class Second_Group { Unmatched, Failed, Built };

// Looks the answer up in three ways: as a table number if it holds exactly one number, otherwise
// as an H-M symbol, and as a Hall symbol if no H-M symbol matched. The row found supplies
// Compare_Symbol and the build mode, and spg is built from these two. The caller passes an answer
// that is not blank and is already left-adjusted.
Second_Group Build_Table_Group(Console& con, std::string_view answer, sym::Space_Group_Type& spg)
{
    // Must come before the searches below, which walk the table's rows.
    symtab::Load_SpaceGroup_Table();
    Compare_Symbol = std::string(20, ' ');
    std::array<float, 3> values{};
    std::array<int, 3> ivalues{};
    int numbers = 0;
    strings::GETNUM(answer, values, ivalues, numbers);
    // Text that is not a number is a normal answer here, so an error left by GETNUM is dropped
    // before it can be taken for one of a later string call.
    strings::Clear_String_Error();
    // The H-M symbols of the table are built in the builder's H-M mode; those holding ":" (an
    // origin or axes choice) from their Hall symbol.
    std::string_view mode;
    // An answer of "62" gives one number, and the first row with IT_Number 62 is used. Further
    // settings of the same number are reached only by their symbol.
    if (numbers == 1) {
        for (const auto& row : symtab::SpaceGroup_Table) {
            if (row.IT_Number == ivalues[0]) {
                Compare_Symbol = text::Pad(row.HM_Symbol.str(), 20);
                mode = "HMS";
                break;
            }
        }
    } else {
        // The answer is upper-cased and padded to 12 characters, while the row's H-M symbol is
        // compared as stored: "P n m a" is searched as "P N M A".
        const std::string hm = strings::U_Case(text::Pad(answer, 12));
        for (const auto& row : symtab::SpaceGroup_Table) {
            if (row.HM_Symbol == hm) {
                const bool choice = row.HM_Symbol.str().find(':') != std::string::npos;
                Compare_Symbol = text::Pad(choice ? row.Hall_Symbol.str() : row.HM_Symbol.str(), 20);
                mode = choice ? "hall" : "HMS";
                break;
            }
        }
        // An empty mode means that no H-M symbol matched, so the H-M reading wins whenever an
        // answer could be read both ways.
        if (mode.empty()) {
            const std::string hall = strings::U_Case(text::Pad(answer, 16));
            for (const auto& row : symtab::SpaceGroup_Table) {
                // Both sides are upper-cased here, since Hall symbols mix cases: "-P 2ac 2n" is
                // compared as "-P 2AC 2N". The symbol passed on to the builder keeps the table's
                // own case.
                if (strings::U_Case(row.Hall_Symbol.str()) == hall) {
                    Compare_Symbol = text::Pad(row.Hall_Symbol.str(), 20);
                    mode = "hall";
                    break;
                }
            }
        }
    }
    // No row matched: Compare_Symbol is left blank and spg is untouched.
    if (mode.empty()) return Second_Group::Unmatched;
    sym::Set_SpaceGroup(Compare_Symbol, spg, std::nullopt, std::nullopt, mode);
    if (sym::Symmetry_Error) {
        Show_Error(con, sym::Symmetry_Error_Message);
        return Second_Group::Failed;
    }
    return Second_Group::Built;
}

}  // namespace

// Builds set 1 from generators, then set 2 from generators or from the table, and compares the two
// finished records. A blank option, a blank table answer or a Leave ends the tool; any other
// failure goes back to the option question, so set 1 has to be entered again. After a comparison
// the loop offers the next one.
void Compare_Space_Groups(Console& con)
{
    static constexpr std::array<std::string_view, 10> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "       Comparison of Two Space Groups",
        "   ======================================", " ", " ", " [1] Generators <-> Generators",
        " [2] Generators <-> International Tables", " "};
    const Generator_Prompts set1{.question = " Generators from International Tables SET1 ?(Y/[N]): ",
                                 .symbol = " Give the space group symbol (SET1)  : ",
                                 .symbol_length = 20,
                                 .count = " Give the number of generators SET 1 (max 10): "};
    const Generator_Prompts set2{.question = " Generators from International Tables SET2 ?(Y/[N]): ",
                                 .symbol = " Give the space group symbol (SET2)  : ",
                                 .symbol_length = 20,
                                 .count = " Give the number of generators SET 2 (max 10): "};
    sym::Space_Group_Type first, second;
    for (;;) {
        Show_Screen(con, screen);
        const std::string option = con.Ask_Text(" OPTION: ", 1);
        if (text::Is_Blank(option)) return;
        if (option != "1" && option != "2") {
            con.Free(" Wrong Option");
            continue;
        }
        con.Free(" ");
        Entry e = Generator_Dialogue(con, set1, Compare_Symbol, Compare_Set);
        if (e == Entry::Leave) return;
        if (e == Entry::Again) continue;
        // first must be complete before set 2 is asked for, because the next dialogue reuses
        // Compare_Symbol and Compare_Set.
        if (!Build_From_Generators(con, Compare_Symbol, Compare_Set, first, "gen ")) continue;
        if (option == "1") {
            con.Free(" ");
            e = Generator_Dialogue(con, set2, Compare_Symbol, Compare_Set);
            if (e == Entry::Leave) return;
            if (e == Entry::Again) continue;
            if (!Build_From_Generators(con, Compare_Symbol, Compare_Set, second, "gen ")) continue;
        } else {
            con.Free(" ");
            const std::string answer = con.Ask_Text(" Space Group SET2 (HM/Hall/Num): ", 80);
            if (text::Is_Blank(answer)) return;
            // Unmatched and Failed are treated alike: second holds no usable group, so no
            // comparison is made.
            if (Build_Table_Group(con, text::Adjust_Left(answer), second) != Second_Group::Built) continue;
        }
        con.Free(" ");
        con.Free(sym::Same_SpaceGroup(first, second) ? "  These Space Groups are EQUAL" : "  These Space Groups are NOT EQUAL");
        con.Free(" ");
        con.Pause();
    }
}

void Laue_Class_And_Point_Group(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "     Determination of the Laue class and Point Group ",
        " =======================================================", " ", " "};
    sym::Space_Group_Type spg;
    for (;;) {
        Show_Screen(con, screen);
        const Entry e = Enter_Space_Group(con, SG_Prompt, 20, spg);
        if (e == Entry::Leave) return;
        if (e == Entry::Again) continue;
        std::string laue(5, ' '), point(5, ' ');
        // Fills the two strings from the group in spg and leaves the record's own Laue_Class and
        // Point_Group to be printed beside them.
        sym::Find_Laue_And_Point_Group(spg, laue, point);
        con.Line(" ");
        con.Line(" ");
        con.Line("             Table                       Calculated");
        con.Line("    Laue Group   Point Group       Laue Group   Point Group");
        con.Line("   =========================================================");
        // The left pair comes from the record and the right pair from the calculation, so a
        // disagreement shows on one line. The runs of blanks place the values under the headings
        // and must change together with them.
        con.Line(std::string(6, ' ') + spg.Laue_Class.str() + std::string(10, ' ') + spg.Point_Group.str() +
                 std::string(13, ' ') + text::Pad(laue, 5) + std::string(10, ' ') + text::Pad(point, 5));
        con.Line(" ");
        con.Pause();
    }
}

}  // namespace bremtok::keltam
