// Fuzz target: the format engine writing an item list with a format text from outside.
// Input: the format on the first line, then one item a line: "i 12", "w 12" (an INTEGER(8)),
// "r 1.5" (REAL(4)), "d 1.5" (REAL(8)), "l T", "t any text".
//
// Damage table: none, the format engine writing: it reads no file
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/format.h"

namespace {

using halvane::io::Out_Item;

constexpr std::size_t Max_Items = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto lines = bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size));
    const std::string format(bremtok_fuzz::Line(lines, 0));

    std::vector<std::string> texts;  // the text items, kept alive while the items point at them
    texts.reserve(Max_Items);
    std::vector<Out_Item> items;
    for (std::size_t k = 1; k < lines.size() && items.size() < Max_Items; ++k) {
        const std::string_view l = lines[k];
        if (l.empty()) continue;
        const std::string value(l.substr(std::min<std::size_t>(2, l.size())));
        switch (l[0]) {
        case 'i': items.emplace_back(static_cast<int>(std::strtol(value.c_str(), nullptr, 10))); break;
        case 'w': items.emplace_back(std::strtoll(value.c_str(), nullptr, 10)); break;
        case 'r': items.emplace_back(std::strtof(value.c_str(), nullptr)); break;
        case 'd': items.emplace_back(std::strtod(value.c_str(), nullptr)); break;
        case 'l': items.emplace_back(!value.empty() && (value[0] == 'T' || value[0] == 't')); break;
        default: items.emplace_back(std::string_view(texts.emplace_back(value))); break;
        }
    }

    int status = 0;
    const std::vector<std::string> records = halvane::io::Format_Records(format, items, &status);
    const std::string one = halvane::io::Format(format, items);
    std::string appended = "head:";
    halvane::io::Format_Append(appended, format, items);

    // An internal write keeps the text's declared length whatever happens.
    std::string internal(40, ' ');
    halvane::io::Write_Internal(internal, format, items);
    bremtok_fuzz::Check(internal.size() == 40, "Write_Internal changed the declared length");

    // The three ways of writing give the same records.
    std::string joined;
    for (std::size_t k = 0; k < records.size(); ++k) joined += (k ? "\n" : "") + records[k];
    bremtok_fuzz::Check(one == joined, "Format differs from Format_Records");
    bremtok_fuzz::Check(appended == "head:" + one, "Format_Append differs from Format");
    return 0;
}
