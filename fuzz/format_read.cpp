// Fuzz target: the format engine reading records with a format text from outside.
// Input: the format on the first line, the item kinds on the second (see Input_List), then
// the records, read as one record, as an internal file and from a unit.
//
// Damage table: none, the format engine under every fixed-column reader: each reader's own table reaches it
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    const auto lines = bremtok_fuzz::Lines(input);
    const std::string format(bremtok_fuzz::Line(lines, 0));
    const std::string_view kinds = bremtok_fuzz::Line(lines, 1);
    std::vector<std::string> records;
    for (std::size_t k = 2; k < lines.size(); ++k) records.emplace_back(lines[k]);

    {
        bremtok_fuzz::Input_List list(kinds);
        halvane::io::Read_Internal(records.empty() ? std::string_view{} : records[0], format, list.items);
        list.Check_Lengths();
    }
    {
        bremtok_fuzz::Input_List list(kinds);
        halvane::io::Read_Internal_Records(records, format, list.items);
        list.Check_Lengths();
    }
    {
        bremtok_fuzz::Input_List list(kinds);
        bremtok_fuzz::Memory_Unit unit(bremtok_fuzz::Fuzz_Unit, bremtok_fuzz::After_Lines(input, 2));
        halvane::io::Read_Formatted(unit.unit(), format, list.items);
        list.Check_Lengths();
    }
    return 0;
}
