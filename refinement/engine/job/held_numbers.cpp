// Numbers of the job's text inputs that the program cannot hold.
#include "refinement/engine/job/held_numbers.h"

#include <cmath>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Decides whether a number from a text input can be held, answering with the reason or an empty
// text. Written reals are parsed and then judged by the same test as reals already read, against
// this bound; the word count of a line works apart from both.
constexpr double Largest_Held_Real = 2147483648.0;

}  // namespace

std::string Unheld_Number(std::string_view written, bool integer)
{
    const std::size_t first = written.find_first_not_of(' ');
    // A blank field is not refused.
    if (first == std::string_view::npos) return {};
    const std::string_view w = halvane::text::Trimmed(written.substr(first));
    // The field is as wide as the trimmed word: "1234" is read with (i4).
    const std::string width = std::to_string(w.size());
    if (integer) {
        int v = 0;
        if (io::Read_Internal(w, "(i" + width + ")", {v}) != 0)
            return "is no integer the program holds (-2147483648 to 2147483647)";
        return {};
    }
    double v = 0.0;
    // Text that fails to read is passed as NaN, which the finite test refuses.
    if (io::Read_Internal(w, "(f" + width + ".0)", {v}) != 0) return Unheld_Real(NAN);
    return Unheld_Real(v);
}

Line_Words Read_Line_Words(std::string_view line)
{
    Line_Words c;
    std::string word;
    auto take = [&] {
        // Adjacent separators leave an empty word, so "1.0,, 2" counts two words.
        if (word.empty()) return;
        ++c.words;
        float v = 0.0f;
        if (io::Read_List_Internal(word, {v}) == 0) {
            ++c.numbers;
            if (c.words == 1) c.first_is_number = true;
        }
        word.clear();
    };
    for (const char ch : line) {
        if (ch == '!' || ch == '#') break;
        if (ch == ' ' || ch == ',' || ch == '\t') take();
        else word += ch;
    }
    // The last word may have no separator after it.
    take();
    return c;
}

std::string Unheld_Real(double value)
{
    // The bound is strict, so -2147483648 is refused as a real though it lies in the integer
    // range.
    if (std::isfinite(value) && std::isfinite(static_cast<float>(value)) && std::fabs(value) < Largest_Held_Real)
        return {};
    return "is no real number the program holds (a finite value of magnitude below 2147483648)";
}

}  // namespace bremtok::engine
