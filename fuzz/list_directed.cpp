// Fuzz target: list-directed reading of outside text, from one record and from a unit.
// Input: the item kinds on the first line (see Input_List), then the data.
//
// Damage table: none, the list-directed engine under the free-format readers: each reader's own table reaches it
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    const auto lines = bremtok_fuzz::Lines(input);
    const std::string_view kinds = bremtok_fuzz::Line(lines, 0);
    {
        bremtok_fuzz::Input_List list(kinds);
        halvane::io::Read_List_Internal(bremtok_fuzz::Line(lines, 1), list.items);
        list.Check_Lengths();
    }
    {
        bremtok_fuzz::Input_List list(kinds);
        bremtok_fuzz::Memory_Unit unit(bremtok_fuzz::Fuzz_Unit, bremtok_fuzz::After_Lines(input, 1));
        halvane::io::Read_List(unit.unit(), list.items);
        list.Check_Lengths();
        // What was read, written in list form, reads back as the same numbers.
        std::vector<halvane::io::Out_Item> out;
        for (int v : list.ints) out.emplace_back(v);
        for (float v : list.reals) out.emplace_back(v);
        for (double v : list.doubles) out.emplace_back(v);
        const std::string record = halvane::io::List_Record(out);
        std::vector<int> ints(list.ints.size());
        std::vector<float> reals(list.reals.size());
        std::vector<double> doubles(list.doubles.size());
        std::vector<halvane::io::In_Item> in;
        for (int& v : ints) in.emplace_back(v);
        for (float& v : reals) in.emplace_back(v);
        for (double& v : doubles) in.emplace_back(v);
        bremtok_fuzz::Check(halvane::io::Read_List_Internal(record, in) == 0, "a list record written does not read back");
        bremtok_fuzz::Check(ints == list.ints, "a list record reads back other integers");
        for (std::size_t k = 0; k < reals.size(); ++k)
            bremtok_fuzz::Check(reals[k] == list.reals[k] || (std::isnan(reals[k]) && std::isnan(list.reals[k])),
                                "a list record reads back another REAL(4)");
        for (std::size_t k = 0; k < doubles.size(); ++k)
            bremtok_fuzz::Check(doubles[k] == list.doubles[k] || (std::isnan(doubles[k]) && std::isnan(list.doubles[k])),
                                "a list record reads back another REAL(8)");
        for (const std::string& t : list.texts) out.emplace_back(t);
        halvane::io::List_Record(out);
    }
    return 0;
}
