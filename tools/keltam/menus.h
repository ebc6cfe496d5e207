// The calculator's principal menu and the conventions every menu and tool follows: menu answers,
// the space-group entry, error display and the generator dialogue.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/base/error_pair.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "tools/keltam/console.h"

namespace bremtok::keltam {

inline constexpr int Max_Generators = 10;
inline constexpr std::size_t Generator_Length = 30;
inline constexpr std::size_t Table_Generators_Length = 140;

// Writes each header line as it is, one record each, after clearing the screen.
void Show_Screen(Console& con, std::span<const std::string_view> lines);

// " OPTION: " and the 2-character answer, left-adjusted and trimmed ("" for blanks). Only the first
// two characters of the line count, so "1x" is "1x" and "1 0" is "1".
std::string Menu_Answer(Console& con);

// A sub-menu until it is left: the screen, then the answer; a blank or "0" leaves, "1" to "n"
// run tools[0..n-1] and the menu comes back; anything else shows the menu again.
using Menu_Tool = void (*)(Console&);
void Run_Menu(Console& con, std::span<const std::string_view> screen, std::span<const Menu_Tool> tools);

// What the space-group entry or the generator dialogue came to.
enum class Entry { Leave, Again, Done };

// Convention 6: prompt, a line of `length` characters; blank leaves; otherwise Set_SpaceGroup
// without a mode into spg; its error is shown with a pause (Again).
Entry Enter_Space_Group(Console& con, std::string_view prompt, std::size_t length, halvane::symmetry::Space_Group_Type& spg);

// Convention 7: the trimmed message on a line of its own, then a pause.
void Show_Error(Console& con, const halvane::Error_Message& message);

// The prompts of one generator dialogue.
struct Generator_Prompts {
    std::string_view question = " Generators from International Tables ?(Y/[N]): ";
    std::string_view symbol = " Give the space group symbol : ";
    std::size_t symbol_length = 12;
    std::string_view count = " Give the number of generators (max 10): ";
};

// A tool's generators: the count (0 leaves; negative passed on) and the texts (30 characters).
struct Generator_Set {
    int count = 0;
    std::array<std::string, Max_Generators> texts{};
};

// The generator texts of a ";"-separated text: the text before each ";", cut or padded to `length`, at
// most texts.size() of them; a non-blank rest without ";" is the last one, a blank rest ends.
int Split_Generators(std::string_view line, std::span<std::string> texts, std::size_t length);

// Convention 8. symbol_text is the tool's own storage: it keeps the last answer to the symbol
// prompt. Table look-up errors are shown (Again); a count of 0 is Leave.
Entry Generator_Dialogue(Console& con, const Generator_Prompts& prompts, std::string& symbol_text, Generator_Set& set);

// The principal menu's sub-menus, [1] to [5]; an empty one does nothing (the menu comes back).
struct Principal_Menus {
    std::array<std::function<void(Console&)>, 5> items;
};

// The principal menu until it is left, then the closing pause and a last clear.
void Principal_Menu(Console& con, const Principal_Menus& menus);

// The menus this program has: Space Groups [1], Reflections [2], Atomistics [3], Chemical Information [4],
// Geometry calculations [5].
Principal_Menus Keltam_Menus();

// The program: the principal menu over the console units.
void Keltam_Main(Console& con);

}  // namespace bremtok::keltam
