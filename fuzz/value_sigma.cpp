// Fuzz target: the value(sigma) writer, the numeric-format width reader and the substring
// replacement of the string utilities. Input: "value sigma" on the first line (or, when it
// does not read, its first eight bytes as two floats), a numeric format on the second, then
// a text, the part to replace and its replacement on the next three.
//
// Damage table: none, writers of numbers and small text routines: no file is read
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/base/value_sigma.h"
#include "halvane/base/words.h"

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
        const float s = std::fabs(sigma);
        if (std::isfinite(value) && std::fabs(value) < 1.0e6f && s >= 1.0e-6f && s < 1.0e3f) {
            // The text reads back as value(sigma): the value to within half its last digit
            // (a quarter of the sigma shown at most), the sigma rounded to its two digits or so.
            std::string text(60, ' ');
            strings::Get_Value_Sigma_Text(value, sigma, text);
            std::array<float, 2> v{};
            std::array<float, 2> e{};
            int n = 0;
            strings::Get_Values_With_Sigma(text, v, e, n);
            bremtok_fuzz::Check(!strings::String_Error && n == 1, "a value(sigma) text does not read back");
            bremtok_fuzz::Check(e[0] > 0.5f * s && e[0] < 1.5f * s, "a value(sigma) text reads back another sigma");
            bremtok_fuzz::Check(std::fabs(v[0] - value) <= 0.3f * e[0] + 1.0e-6f * std::fabs(value),
                                "a value(sigma) text reads back another value");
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
