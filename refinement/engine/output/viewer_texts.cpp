// Texts shared by the viewer structure files: atom comments, colours, species, cell and box texts.
#include "refinement/engine/output/viewer_texts.h"

#include <algorithm>
#include <array>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"

namespace bremtok::engine::viewer {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;

namespace {

// Cuts the free text of atoms and cells into the pieces a viewer file needs. Keywords are found in
// an upper-case copy and the positions then cut the original text, so both must keep the same
// length. Positions count from 1, with 0 for nothing found, and Sub counts the same way.
// Comment_Of hands its cut text to Find_Colour, and Lines gathers the formatted records.
struct Colour {
    std::string_view name;
    Real red, green, blue;
};

// Row order matters: Find_Colour reads from the bottom, so a name that ends in another must stand
// below it, as DEEPPINK does below PINK.
constexpr std::array<Colour, 19> Colours = {{
    {"BLACK", 0.00f, 0.00f, 0.00f},     {"WHITE", 1.00f, 1.00f, 1.00f},    {"YELLOW", 1.00f, 1.00f, 0.00f},
    {"RED", 1.00f, 0.00f, 0.00f},       {"GREEN", 0.00f, 1.00f, 0.00f},    {"BLUE", 0.00f, 0.00f, 1.00f},
    {"GREY", 0.50f, 0.50f, 0.50f},      {"VIOLET", 0.90f, 0.50f, 0.90f},   {"CYAN", 0.00f, 1.00f, 1.00f},
    {"BROWN", 0.54f, 0.27f, 0.07f},     {"DARKGREEN", 0.00f, 0.39f, 0.00f}, {"SEAGREEN", 0.18f, 0.54f, 0.34f},
    {"ORANGE", 1.00f, 0.64f, 0.00f},    {"SALMON", 0.97f, 0.50f, 0.44f},   {"PINK", 1.00f, 0.75f, 0.79f},
    {"DEEPPINK", 1.00f, 0.08f, 0.57f},  {"MAGENTA", 1.00f, 0.00f, 1.00f},  {"PURPLE", 0.63f, 0.12f, 0.94f},
    {"GOLD", 1.00f, 0.84f, 0.00f},
}};

}  // namespace

std::string Sub(std::string_view s, std::size_t from, std::size_t to)
{
    to = std::min(to, s.size());
    // A keyword at position 1 gives an end of 0 and so an empty text; without this test the
    // unsigned length could wrap round.
    if (from < 1 || from > to) return {};
    return std::string(s.substr(from - 1, to - from + 1));
}

std::size_t Find_Colour(std::string_view s, std::string& numbers)
{
    for (auto it = Colours.rbegin(); it != Colours.rend(); ++it) {
        // The padding counts in the match: RED is found only with six blanks after it.
        const std::size_t at = text::Index(s, text::Pad(it->name, 9));
        if (at > 0) {
            numbers = io::Format("(4f5.2)", {it->red, it->green, it->blue, 1.00f});
            return at;
        }
    }
    return 0;
}

std::string Comment_Of(std::string_view info, bool poly_ends)
{
    const std::string upper = strings::U_Case(info);
    const std::size_t b = text::Index(upper, "BOND"), c = text::Index(upper, "CONN");
    const std::size_t o = poly_ends ? text::Index(upper, "POLY") : 0;
    const std::size_t h = text::Index(upper, "#");
    // BOND wins even over an earlier CONN; with no keyword, 81 makes character 80 the last one
    // kept.
    const std::size_t e = b > 0 ? b : c > 0 ? c : o > 0 ? o : 81;
    std::string comment = text::Pad(Sub(info, h + 1, e - 1), Work_Length);
    const std::string upper_comment = strings::U_Case(comment);
    std::string numbers;
    // "# COLOR RED BOND" is cut to " COLOR RED "; RED stands at 8, so seven characters stay and "
    // 1.00 0.00 0.00 1.00" follows. Text behind the colour name is dropped, and an unknown colour
    // leaves the comment unchanged.
    if (text::Index(upper_comment, "COLOR") > 0)
        if (const std::size_t s = Find_Colour(upper_comment, numbers); s > 0)
            comment = text::Pad(Sub(comment, 1, s - 1) + numbers, Work_Length);
    return comment;
}

std::string Species_Of(std::string_view typ)
{
    std::string s = text::Pad(typ, 4);
    s[0] = text::To_Upper(s[0]);
    s[1] = text::To_Lower(s[1]);
    // Only the second character is tested: O1 loses its digit, FE3+ becomes Fe3+.
    if (s[1] >= '0' && s[1] <= '9') s[1] = ' ';
    return s;
}

std::string Magnetic_Species_Of(std::string_view typ)
{
    std::string s = text::Pad(Sub(text::Pad(typ, 4), 2, 3), 4);
    if (s[1] >= '0' && s[1] <= '9') s = text::Pad(s.substr(0, 1), 4);
    s[0] = text::To_Upper(s[0]);
    s[1] = text::To_Lower(s[1]);
    return s;
}

Cell_Box Cell_Box_Of(std::string_view info)
{
    const std::string upper = strings::U_Case(info);
    const std::size_t q = text::Index(upper, "BOX"), p = text::Index(upper, "#");
    Cell_Box c{{}, "BOX   -0.15  1.15   -0.15  1.15    -0.15  1.15 "};
    if (q == 0) {
        c.cell_text = p == 0 ? std::string(" DISPLAY MULTIPLE") : Sub(info, p + 1, 80);
    } else {
        // Without a "#", p is 0 and the cell text starts at the first character.
        c.cell_text = Sub(info, p + 1, q - 1);
        c.box = Sub(info, q, 80);
    }
    return c;
}

void Lines::Put(std::string_view format, std::initializer_list<io::Out_Item> items)
{
    for (std::string& r : io::Format_Records(format, items)) records.push_back(std::move(r));
}

}  // namespace bremtok::engine::viewer
