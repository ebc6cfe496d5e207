// Fuzz target: the value(sigma) writer, the numeric-format width reader and the substring
// replacement of the string utilities. Input: "value sigma" on the first line (or, when it
// does not read, its first eight bytes as two floats), a numeric format on the second, then
// a text, the part to replace and its replacement on the next three.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/base/value_sigma.h"

namespace strings = halvane::strings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    const auto lines = bremtok_fuzz::Lines(input);
    {
        const std::string first(bremtok_fuzz::Line(lines, 0));
        char* end = nullptr;
        float value = std::strtof(first.c_str(), &end);
        float sigma = std::strtof(end, &end);
        if (end == first.c_str()) {
            value = bremtok_fuzz::Bytes_Float(input, 0);
            sigma = bremtok_fuzz::Bytes_Float(input, 4);
        }
        for (const std::size_t length : {std::size_t{20}, std::size_t{4}, std::size_t{60}}) {
            std::string text(length, '?');
            strings::Get_Value_Sigma_Text(value, sigma, text);
            bremtok_fuzz::Check(text.size() == length, "Get_Value_Sigma_Text changed the length");
        }
    }
    {
        int columns = -1;
        strings::Clear_String_Error();
        strings::NumCol_from_NumFmt(bremtok_fuzz::Line(lines, 1), columns);
        bremtok_fuzz::Check(strings::String_Error == (columns == 0), "NumCol_from_NumFmt: error and columns disagree");
    }
    {
        std::string text(bremtok_fuzz::Line(lines, 2));
        const std::size_t length = text.size();
        std::string warning(10, '?');
        strings::Replace_Substring(text, bremtok_fuzz::Line(lines, 3), bremtok_fuzz::Line(lines, 4), warning);
        bremtok_fuzz::Check(text.size() == length && warning.size() == 10, "Replace_Substring changed a length");
    }
    return 0;
}
