// Fuzz target: gnormix's .red reader (keyword lines and the twin-law block), then the writer on
// what was read. Input: a .red file. Checks: a refusal has its message; texts within their
// declared lengths, counts and kinds within their ranges; a saved file reads back and saves to
// the same lines, unless a number too wide for its field was written as asterisks.
//
// Damage table: gnormix's .red reader (File > Open), beside Normix's own
//   table: normix_red
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tools/gnormix/red_file.h"

namespace gn = bremtok::gnormix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines;
    for (const std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) lines.emplace_back(l);
    gn::Red_Input_Type d;
    std::string message;
    if (!gn::Read_Red_Lines(lines, d, message)) {
        bremtok_fuzz::Check(!message.empty(), "refusal without message");
        return 0;
    }
    const gn::Twin_Law_Input& t = d.Twin_Law;
    bremtok_fuzz::Check(d.Title.size() <= gn::Title_Length && d.Space_Group.size() <= gn::Space_Group_Length &&
                            d.Reflection_File.size() <= gn::Path_Length && d.Output_Name.size() <= gn::Path_Length &&
                            t.Twin_Name.size() <= gn::Twin_Name_Length &&
                            t.Twin_Diffractometer.size() <= gn::Diffractometer_Length &&
                            t.Twin_Space_Group.size() <= gn::Twin_Space_Group_Length,
                        "a text over its declared length");
    bremtok_fuzz::Check(d.Data_Type >= 0 && d.Data_Type <= gn::Max_Data_Type, "data type outside 0..9");
    bremtok_fuzz::Check(t.Domain_Count >= 0 && t.Domain_Count <= gn::Max_Domains, "domains outside 0..24");
    bremtok_fuzz::Check(t.Twin_Type >= 0 && t.Twin_Type <= 3, "twin type outside 0..3");
    const std::vector<std::string> saved = gn::Red_File_Lines(d, "fz");
    gn::Red_Input_Type back;
    if (!gn::Read_Red_Lines(saved, back, message)) {
        bool starred = false;
        for (const std::string& l : saved) starred = starred || l.find('*') != std::string::npos;
        bremtok_fuzz::Check(starred, "a saved file that does not read back");
        return 0;
    }
    bremtok_fuzz::Check(gn::Red_File_Lines(back, "fz") == saved, "open-save-open changed the file");
    return 0;
}
