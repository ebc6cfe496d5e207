// Fuzz target: the word and number readers of the string utilities on outside lines
// (Cut_String, Split_Words, GETNUM, Get_Values_With_Sigma). Input: any text; every line is
// given to each reader.
//
// Damage table: none, the word and number routines under the keyword readers: each reader's own table reaches them
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/words.h"

namespace strings = halvane::strings;

namespace {

// The words of a line when every one is a plain decimal (-ddd.ddd, at most seven digits on
// either side of the point); none otherwise.
std::vector<std::string> Plain_Decimals(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t k = 0;
    while (k < line.size()) {
        if (line[k] == ' ') {
            ++k;
            continue;
        }
        std::size_t e = k;
        while (e < line.size() && line[e] != ' ') ++e;
        const std::string_view w = line.substr(k, e - k);
        std::size_t p = w[0] == '-' ? 1 : 0;
        std::size_t before = 0, after = 0;
        while (p < w.size() && std::isdigit(static_cast<unsigned char>(w[p]))) ++p, ++before;
        if (p < w.size() && w[p] == '.') {
            ++p;
            while (p < w.size() && std::isdigit(static_cast<unsigned char>(w[p]))) ++p, ++after;
        }
        if (p != w.size() || before == 0 || before > 7 || after > 7) return {};
        words.emplace_back(w);
        k = e;
    }
    return words;
}

void Check_Count(int count, std::size_t capacity, const char* what)
{
    bremtok_fuzz::Check(count >= 0 && static_cast<std::size_t>(count) <= capacity, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) {
        {
            // Word by word, as the control-file readers take a line apart.
            std::string line(l);
            std::string word(6, ' ');
            for (int guard = 0; guard <= static_cast<int>(l.size()); ++guard) {
                int rest = -1;
                int word_length = -1;
                strings::Cut_String(line, &rest, &word, &word_length);
                bremtok_fuzz::Check(line.size() == l.size() && word.size() == 6, "Cut_String changed a length");
                bremtok_fuzz::Check(rest >= 0 && static_cast<std::size_t>(rest) <= line.size(), "Cut_String rest length");
                bremtok_fuzz::Check(word_length >= 0 && static_cast<std::size_t>(word_length) <= l.size(),
                                    "Cut_String word length");
                if (word_length == 0) break;
                bremtok_fuzz::Check(guard < static_cast<int>(l.size()), "Cut_String never empties the line");
            }
            std::string alone(l);
            strings::Cut_String(alone);
        }
        {
            std::array<std::string, 4> dire;
            for (auto& d : dire) d.assign(10, ' ');
            int count = -1;
            strings::Split_Words(l, dire, count);
            bremtok_fuzz::Check(count >= 0 && count <= 5, "Split_Words count");
            for (const auto& d : dire) bremtok_fuzz::Check(d.size() == 10, "Split_Words changed a length");
        }
        {
            std::array<float, 6> values{};
            std::array<int, 5> ivalues{};
            int count = -1;
            strings::GETNUM(l, values, ivalues, count);
            Check_Count(count, ivalues.size(), "GETNUM count");
            if (strings::String_Error) bremtok_fuzz::Check(!strings::String_Error_Message.blank(), "GETNUM error without message");
            const std::vector<std::string> words = Plain_Decimals(l);
            if (!words.empty() && words.size() <= ivalues.size()) {
                // Plain decimals read as the C library reads them, and truncate to their integer part.
                bremtok_fuzz::Check(!strings::String_Error && count == static_cast<int>(words.size()),
                                    "GETNUM refuses plain decimals");
                for (std::size_t k = 0; k < words.size(); ++k) {
                    const double x = std::strtod(words[k].c_str(), nullptr);
                    bremtok_fuzz::Check(std::fabs(values[k] - x) <= 2.0e-6 * std::fabs(x) + 1.0e-7, "GETNUM reads another value");
                    bremtok_fuzz::Check(ivalues[k] == static_cast<int>(std::trunc(x)), "GETNUM reads another integer part");
                }
            }
        }
        {
            std::array<float, 5> values{};
            std::array<float, 6> sigmas{};
            int count = -1;
            strings::Get_Values_With_Sigma(l, values, sigmas, count);
            Check_Count(count, values.size(), "Get_Values_With_Sigma count");
        }
    }
    return 0;
}
