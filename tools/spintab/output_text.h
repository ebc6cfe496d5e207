// The one answer text of the symmetry calculators: lines joined by CR LF, each addition appended
// after the text's trailing blanks are dropped. It holds a whole answer, however long: the
// orthorhombic and tetragonal lists pass 65,500 characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bremtok::spintab {

inline constexpr std::string_view CR_LF = "\r\n";

struct Output_Text {
    std::string text;
};

// The text becomes the addition.
void Set_Text(Output_Text& out, std::string_view more);
// The text without its trailing blanks, then the addition.
void Append(Output_Text& out, std::string_view more);
// The line and CR LF.
void Append_Line(Output_Text& out, std::string_view line);
// The text without its trailing blanks: what the output field shows and the file logs.
std::string Shown_Text(const Output_Text& out);

}  // namespace bremtok::spintab
