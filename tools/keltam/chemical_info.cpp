// The Chemical Information menu: an element of the library's table by symbol or atomic number.
#include "tools/keltam/chemical_info.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/crystal/elements.h"
#include "tools/keltam/menus.h"

namespace bremtok::keltam {

namespace io = halvane::io;
namespace text = halvane::text;
namespace scat = halvane::scattering;

namespace {

// Looks up one chemical element at a time and prints its data. The menu fills the library's
// element table and enters Element_Table_Tool, which reads an entry, decides whether it is an
// atomic number or a symbol, searches the table and passes the match to Write_Element. The kind of
// entry travels along, because it also selects the print layout. The loop ends on a blank entry.
std::string Element_Text(20, ' ');

// The non-zero states, each as I3 after the last non-blank character, in a text of 20.
std::string Oxidation_States_Text(const scat::Element_Type& e)
{
    std::string states;
    for (const std::int32_t s : e.Oxidation_States) {
        // A zero marks no state and is skipped. States -4, 2 and 4 come out three characters each,
        // nine in all, before the padding.
        if (s != 0) states += io::Format("(i3)", {s});
    }
    return text::Pad(states, 20);
}

// by_number changes the layout and not the data: the weight gets five decimals instead of four,
// and the radii lose two leading blanks.
void Write_Element(Console& con, const scat::Element_Type& e, bool by_number)
{
    con.Free(" ");
    con.Free(" ");
    con.Line("     " "            Name: " + e.Name.value);
    con.Line("     " "          Symbol: " + e.Symbol.value);
    con.Line(io::Format("(5x,a,i3)", {"   Atomic Number: ", e.Z}));
    if (by_number) {
        con.Line(io::Format("(5x,a,f10.5)", {"   Atomic Weight: ", e.Atomic_Weight}));
        con.Line(io::Format("(5x,a,f6.3)", {" Covalent Radius: ", e.Covalent_Radius}));
        con.Line(io::Format("(5x,a,f6.3)", {"    Waals Radius: ", e.Waals_Radius}));
    } else {
        con.Line(io::Format("(5x,a,f8.4)", {"   Atomic Weight: ", e.Atomic_Weight}));
        con.Line(io::Format("(5x,a,2x,f6.3)", {" Covalent Radius: ", e.Covalent_Radius}));
        con.Line(io::Format("(5x,a,2x,f6.3)", {"    Waals Radius: ", e.Waals_Radius}));
    }
    con.Line("     " "Oxidation States: " + Oxidation_States_Text(e));
    con.Free(" ");
    con.Free(" ");
}

}  // namespace

void Chemical_Info_Menu(Console& con)
{
    static constexpr std::array<std::string_view, 11> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "            Chemical Information ",
        "        ============================", " ", " ", " [0] Back...", " ", " [1] International Table", " "};
    // The table is filled again each time the item is chosen.
    static constexpr std::array<Menu_Tool, 1> tools{[](Console& c) {
        // The lambda captures nothing, which lets it stand in a constexpr table beside plain
        // functions.
        scat::Set_Element_Table();
        Element_Table_Tool(c);
    }};
    Run_Menu(con, screen, tools);
}

void Element_Table_Tool(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "     International Chemical Table ",
        " ====================================", " ", " "};
    // Covers a call that does not come through the menu; after the menu's own fill this does
    // nothing.
    if (!scat::Element_Table_Allocated()) scat::Set_Element_Table();
    for (;;) {
        Show_Screen(con, screen);
        Element_Text = con.Ask_Text(" => Enter chemical symbol or atomic number of the Element: ", 20);
        if (text::Is_Blank(Element_Text)) return;
        // Shifted left first, because the symbol is taken from the first two characters below.
        Element_Text = text::Adjust_Left(Element_Text);
        std::array<float, 20> values{};
        std::array<int, 20> ivalues{};
        int n = 0;
        halvane::strings::GETNUM(Element_Text, values, ivalues, n);
        // Exactly one number in the entry makes it an atomic number, so 14 is compared with Z;
        // anything else is treated as a symbol.
        const bool by_number = n == 1;
        // Upper case makes si, Si and SI the same entry.
        const std::string symbol = halvane::strings::U_Case(Element_Text.substr(0, 2));
        const scat::Element_Type* found = nullptr;
        for (const scat::Element_Type& e : scat::Element_Table) {
            if (by_number ? e.Z == ivalues[0] : e.Symbol.value == symbol) {
                // The pointer leads into the shared table and is used before anything can refill
                // it. The first match ends the search.
                found = &e;
                break;
            }
        }
        // Without a match nothing is printed; the pause is followed by a new prompt.
        if (found) Write_Element(con, *found, by_number);
        con.Pause();
    }
}

}  // namespace bremtok::keltam
