// Fuzz target: the free-format data-line reader on outside descriptors and lines, and the
// read of each line with the format it builds. Input: the field descriptor on the first line
// ("4iff"), the lines of the file after it.
//
// Damage table: none, the data-line reader under the control file: the control file's table reaches it
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/findfmt.h"
#include "halvane/base/format.h"

namespace strings = halvane::strings;

namespace {

// The items a descriptor asks for.
std::string Kinds_Of(std::string_view descriptor)
{
    std::string kinds;
    for (const char c : descriptor) {
        const char u = halvane::text::To_Upper(c);
        if (u == 'I') kinds += 'i';
        else if (u == 'F') kinds += 'r';
        else if ((u >= '1' && u <= '9') || (u >= 'A' && u <= 'E')) kinds += "t14";
    }
    return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    const auto lines = bremtok_fuzz::Lines(input);
    const std::string_view descriptor = bremtok_fuzz::Line(lines, 0);
    bremtok_fuzz::Memory_Unit unit(bremtok_fuzz::Fuzz_Unit, bremtok_fuzz::After_Lines(input, 1));
    strings::Reset_FindFMT();
    for (std::size_t k = 0; k <= lines.size(); ++k) {
        std::string line(132, ' ');
        std::string format(64, ' ');
        strings::FindFMT(unit.unit(), line, descriptor, format);
        bremtok_fuzz::Check(line.size() == 132 && format.size() == 64, "FindFMT changed a length");
        bremtok_fuzz::Check(strings::FindFMT_Messages.Count >= 0 &&
                                strings::FindFMT_Messages.Count <= strings::FindFMT_Max_Message_Lines,
                            "FindFMT message count");
        if (strings::FindFMT_Error_Code == -1) break;
        if (strings::FindFMT_Error_Code == 0) {
            // The format built reads the line it was built for; the scan lets some misplaced
            // exponents and signs through, which the read then refuses as a bad value.
            bremtok_fuzz::Input_List list(Kinds_Of(descriptor));
            const int status = halvane::io::Read_Internal(line, format, list.items);
            if (status != 0 && status != halvane::io::Iostat_Bad_Value)
                std::fprintf(stderr, "line [%s]\nformat [%s]\nstatus %d\n", line.c_str(), format.c_str(), status);
            bremtok_fuzz::Check(status == 0 || status == halvane::io::Iostat_Bad_Value,
                                "a line does not read with the format FindFMT built for it");
        } else {
            strings::FindFMT_Error_Message(line, 1);
        }
    }

    // A line given directly, with a short line and format text.
    std::string line(bremtok_fuzz::Line(lines, 1));
    std::string format(12, ' ');
    strings::FindFMT(0, line, descriptor, format);
    std::string tiny(1, ' ');
    strings::FindFMT(0, line, descriptor, tiny);
    return 0;
}
