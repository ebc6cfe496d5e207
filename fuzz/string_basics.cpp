// Fuzz target: the small text routines of the string utilities on outside texts (positions,
// counts, file-name fragments). Input: a text on the first line, a substring on the second.
//
// Damage table: none, small text routines: no file is read
#include <array>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"

namespace strings = halvane::strings;

// Runs the routines in turn on one text and substring, checking only lengths, counts and position
// ranges, so a wrong but in-range match passes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto lines = bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size));
    const std::string_view text = bremtok_fuzz::Line(lines, 0);
    const std::string_view sub = bremtok_fuzz::Line(lines, 1);

    // The expected size drops only trailing blanks, not inner ones: "a b  " must give 3
    // characters, not 2.
    bremtok_fuzz::Check(strings::Remove_Blanks(text).size() == halvane::text::Len_Trim(text), "Remove_Blanks length");
    std::array<int, 6> positions{};
    // Starting at -1 makes the check below fail if the search never sets the count.
    int count = -1;
    // An empty substring has no first character to read, so a comma is searched for instead.
    strings::Find_Char_Positions(text, sub.empty() ? ',' : sub[0], positions, count);
    // Six is the size of the positions array; this check comes first because the loop indexes the
    // array by count.
    bremtok_fuzz::Check(count >= 0 && count <= 6, "Find_Char_Positions count");
    // Positions count from 1, so in "a,b" the comma is at 2 and the last valid position equals the
    // text's size.
    for (int k = 0; k < count; ++k)
        bremtok_fuzz::Check(positions[static_cast<std::size_t>(k)] >= 1 &&
                                static_cast<std::size_t>(positions[static_cast<std::size_t>(k)]) <= text.size(),
                            "Find_Char_Positions position outside the text");
    strings::Find_Substring_Positions(text, sub, positions, count);
    bremtok_fuzz::Check(count >= 0 && count <= 6, "Find_Substring_Positions count");
    for (int k = 0; k < count; ++k)
        bremtok_fuzz::Check(positions[static_cast<std::size_t>(k)] >= 1 &&
                                static_cast<std::size_t>(positions[static_cast<std::size_t>(k)]) <= text.size(),
                            "Find_Substring_Positions position outside the text");
    bremtok_fuzz::Check(strings::Count_Substring(text, sub) >= 0, "Count_Substring count");
    strings::Get_Text_Before_Last(text, sub);
    // The caller's string fixes the output length, so each routine must fit its result into 0, 3
    // or 40 characters without resizing it.
    for (const std::size_t length : {std::size_t{0}, std::size_t{3}, std::size_t{40}}) {
        std::string out(length, '?');
        strings::Get_Text_After_Last(text, sub, out);
        strings::Get_Text_Before_Backslash(text, out);
        strings::Get_Extension(text, out);
        strings::Get_Extension(text, out, false);
        bremtok_fuzz::Check(out.size() == length, "a file-name fragment changed the declared length");
    }
    const std::string upper = strings::U_Case(text);
    const std::string lower = strings::L_Case(text);
    bremtok_fuzz::Check(upper.size() == text.size() && lower.size() == text.size(), "case change length");
    return 0;
}
