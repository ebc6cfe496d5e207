// Fuzz target: the launcher's scan of a control file's first records for "NPATT" and "!Job".
// Input: the control file. The scan ends on any text; what it finds depends only on the records
// it may read, and a file that ends early finds nothing more than the same file made longer.
//
// Damage table: tvk's scan of a control file's head for NPATT and Job, which brk2k reads whole when it runs
//   table: control_file
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "launcher/refinement_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::launcher;
    using bremtok_fuzz::Check;
    std::vector<std::string> records;
    for (std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) records.emplace_back(l);
    const bool found = Scan_Needs_No_Data_File(records);
    if (records.size() > Scan_Records) {
        const std::vector<std::string> first(records.begin(), records.begin() + Scan_Records);
        Check(Scan_Needs_No_Data_File(first) == found, "the scan read past its records");
    }
    std::vector<std::string> longer = records;
    longer.insert(longer.end(), 12, "COMM padding");
    Check(!found || Scan_Needs_No_Data_File(longer), "a longer file lost what the scan found");
    return 0;
}
