// Fuzz target: the plotting program's resolution file grown by a fit (Write_Resolution_File over
// whatever the file held). The old lines stay in order with two peak lines after them; a file
// headed by a comment and a count gets the count of the lines it now lists; one of no text is
// left as it was.
//
// Damage table: the resolution file a fit grows, read back by the fit set-up's Load IRF
//   table: irf_fit_reader
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/reading.h"
#include "plotter/fitting/fit_reports.h"

namespace {

namespace pd = bremtok::pendrake;
using bremtok_fuzz::Check;

std::vector<std::string> Records_Of(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        while (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string base = bremtok_fuzz::Input_File(data, size, "_pf.irf");
    const std::vector<std::string> before = Records_Of(base + "_pf.irf");
    const std::vector<pd::Resolution_Line> lines = {{26.0f, true, 0.08f, 0.04f}, {33.5f, false, 0, 0}};
    const std::string bytes = std::string(bremtok_fuzz::As_Text(data, size));
    const bool text = halvane::reading::Not_Text_Refusal("f", bytes).empty();
    const pd::Pik_Written w = pd::Write_Resolution_File(base, lines, 0.01f, 0.0f);
    // A file of no text is not grown, and stays as it was.
    Check(w.written == text, "a resolution file of text was not grown, or one of no text was");
    if (!text) {
        Check(Records_Of(base + "_pf.irf") == before, "a file of no text was changed");
        return 0;
    }
    const std::vector<std::string> after = Records_Of(base + "_pf.irf");
    if (before.empty()) {
        Check(after.size() == 4, "a new resolution file without its header and two lines");
        return 0;
    }
    Check(after.size() == before.size() + 2, "lines lost or added beyond the two");
    for (std::size_t i = 0; i < before.size(); ++i)
        Check(i == 1 || after[i] == before[i], "an old line changed");
    int count = 0;
    const bool counted = before.size() >= 2 && !before[0].empty() && before[0][0] == '!' &&
                         halvane::io::Read_List_Internal(before[1], {count}) == 0;
    if (counted && after.size() - 2 <= 999)
        Check(halvane::io::Read_List_Internal(after[1], {count}) == 0 && count == static_cast<int>(after.size() - 2),
              "a count that is not the lines listed");
    if (!counted && before.size() >= 2) Check(after[1] == before[1], "a line taken for a count that was none");
    return 0;
}
