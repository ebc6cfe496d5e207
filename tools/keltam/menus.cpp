// The principal menu and the conventions shared by every menu and tool.
#include "tools/keltam/menus.h"

#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/symmetry/it_generators.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "tools/keltam/atomistics.h"
#include "tools/keltam/chemical_info.h"
#include "tools/keltam/geometry.h"
#include "tools/keltam/reflection_tools.h"
#include "tools/keltam/space_group_tools.h"

namespace bremtok::keltam {

namespace text = halvane::text;
namespace io = halvane::io;
namespace sym = halvane::symmetry;
namespace symtab = halvane::symtab;

// Holds the principal menu and the loop, answer and entry conventions that the other menus build
// on. A menu shows its screen, reads a short answer, runs the matching tool and draws itself
// again, until an empty answer or 0 goes back one level. Dialogues that fill in a space group or a
// set of generators report through Entry whether the caller should go on, ask again or leave.
// Leaving the principal menu ends the program through the console, so that refused files reach the
// exit status.
void Show_Screen(Console& con, std::span<const std::string_view> lines)
{
    con.Clear();
    for (const std::string_view l : lines) con.Line(l);
}

std::string Menu_Answer(Console& con)
{
    // Two characters leave room for options such as 10 to 12. A blank typed before a single digit
    // is removed below, and "123" is read as "12".
    const std::string answer = con.Ask_Text(" OPTION: ", 2);
    return std::string(text::Trimmed(text::Adjust_Left(answer)));
}

void Run_Menu(Console& con, std::span<const std::string_view> screen, std::span<const Menu_Tool> tools)
{
    for (;;) {
        Show_Screen(con, screen);
        const std::string answer = Menu_Answer(con);
        if (answer.empty() || answer == "0") return;
        for (std::size_t i = 0; i < tools.size(); ++i) {
            // The comparison is between texts, so "03" does not select option 3; an answer that
            // matches nothing just shows the screen again.
            if (answer == std::to_string(i + 1)) {
                tools[i](con);
                break;
            }
        }
    }
}

void Show_Error(Console& con, const halvane::Error_Message& message)
{
    con.Line(message.trimmed());
    con.Pause();
}

Entry Enter_Space_Group(Console& con, std::string_view prompt, std::size_t length, sym::Space_Group_Type& spg)
{
    const std::string answer = con.Ask_Text(prompt, length);
    if (text::Is_Blank(answer)) return Entry::Leave;
    sym::Set_SpaceGroup(text::Adjust_Left(answer), spg);
    // The flag is read straight after the call that sets it. On an error the message is shown and
    // paused here, so a caller that gets Again only has to repeat its question.
    if (sym::Symmetry_Error) {
        Show_Error(con, sym::Symmetry_Error_Message);
        return Entry::Again;
    }
    return Entry::Done;
}

// Cuts the line at semicolons, pads each piece to length and returns how many were stored, at most
// texts.size(). An empty piece between two semicolons counts, but a blank tail does not: "a;b; "
// gives 2 and "a;;b" gives 3.
int Split_Generators(std::string_view line, std::span<std::string> texts, std::size_t length)
{
    int n = 0;
    std::string_view rest = line;
    while (static_cast<std::size_t>(n) < texts.size()) {
        const std::size_t semi = rest.find(';');
        if (semi == std::string_view::npos) {
            if (!text::Is_Blank(rest)) texts[static_cast<std::size_t>(n++)] = text::Pad(rest, length);
            break;
        }
        texts[static_cast<std::size_t>(n++)] = text::Pad(rest.substr(0, semi), length);
        rest = rest.substr(semi + 1);
    }
    return n;
}

Entry Generator_Dialogue(Console& con, const Generator_Prompts& prompts, std::string& symbol_text, Generator_Set& set)
{
    if (con.Ask_Yes(prompts.question)) {
        symbol_text = con.Ask_Text(prompts.symbol, prompts.symbol_length);
        std::string table(Table_Generators_Length, ' ');
        symtab::Lookup_IT_Generators(symbol_text, table);
        if (symtab::Symbol_Tables_Error) {
            con.Line(" => " + symtab::Symbol_Tables_Message.str());
            con.Line(" ");
            con.Pause();
            return Entry::Again;
        }
        set.count = Split_Generators(table, set.texts, Generator_Length);
        for (int n = 1; n <= set.count; ++n) {
            con.Line(io::Format("(a,i3,a)", {"  => Generator #", n, ": "}) +
                     std::string(text::Trimmed(set.texts[static_cast<std::size_t>(n - 1)])));
        }
        return Entry::Done;
    }
    con.Line(" ");
    set.count = con.Ask_Integer(prompts.count);
    if (set.count == 0) return Entry::Leave;
    // The cap comes before the loop because the count typed by the user sets how far texts is
    // indexed.
    set.count = std::min(set.count, Max_Generators);
    for (int n = 1; n <= set.count; ++n) {
        set.texts[static_cast<std::size_t>(n - 1)] =
            con.Ask_Text(" -> Give the generator number " + std::to_string(n) + ": ", Generator_Length);
    }
    return Entry::Done;
}

void Principal_Menu(Console& con, const Principal_Menus& menus)
{
    static constexpr std::array<std::string_view, 15> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "     Principal Menu ", " ======================", " ",
        " ", " [0] Exit", " ", " [1] Space Groups", " [2] Reflections", " [3] Atomistics Calculations",
        " [4] Chemical Information", " [5] Geometry calculations", " "};
    for (;;) {
        Show_Screen(con, screen);
        const std::string answer = Menu_Answer(con);
        if (answer.empty() || answer == "0") break;
        // Exactly one digit from 1 to 5 passes, which keeps the index computed below between 0 and
        // 4.
        if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '5') {
            const auto& item = menus.items[static_cast<std::size_t>(answer[0] - '1')];
            // A slot left empty is ignored and the menu is shown again.
            if (item) item(con);
        }
    }
    con.Pause(" => Press <enter> to close the program ...");
    con.Clear();
}

Principal_Menus Keltam_Menus()
{
    Principal_Menus menus;
    // Slot i answers option i + 1 of the principal screen, so the order here has to follow that
    // text.
    menus.items[0] = Space_Groups_Menu;
    menus.items[1] = Reflections_Menu;
    menus.items[2] = Atomistics_Menu;
    menus.items[3] = Chemical_Info_Menu;
    menus.items[4] = Geometry_Menu;
    return menus;
}

void Keltam_Main(Console& con)
{
    Principal_Menu(con, Keltam_Menus());
    // Does not return: it stops the program with status 1 if any file was refused during the
    // session, otherwise 0.
    con.End();
}

}  // namespace bremtok::keltam
