// Fuzz target: Pendrake's probe of a control file for "NPATT" and a simulation's "!Job" before a
// refinement run. Input: the control file. The probe of the file answers as the probe of its
// records, reads no further than its first records, and ends on any text.
// Its answer only chooses the refinement's words; the refinement then reads the same file.
//
// Damage table: Pendrake's probe of a control file before a refinement run
//   table: control_file
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "plotter/tools/refinement_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pd = bremtok::pendrake;
    using bremtok_fuzz::Check;
    std::vector<std::string> records;
    for (std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) {
        if (l.ends_with('\r')) l.remove_suffix(1);
        records.emplace_back(l);
    }
    const bool needs = pd::Probe_Needs_Data_Word(records);
    const std::string file = bremtok_fuzz::Input_File(data, size, ".pcr") + ".pcr";
    Check(pd::Control_File_Needs_Data_Word(file) == needs, "the file's probe differs from its records'");
    std::vector<std::string> longer = records;
    longer.insert(longer.end(), 20, "NPATT !Job");
    if (records.size() >= 16) Check(pd::Probe_Needs_Data_Word(longer) == needs, "the probe read past its records");
    return 0;
}
