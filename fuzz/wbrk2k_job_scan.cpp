// Fuzz target: the window program's scans of outside text. Input: a control file (the
// command line's ten-line scan and the Load scan) that is also read as a dimension file (its
// shorten line). Whatever it holds, each scan ends with a result and shorten is a number or
// the value the file cannot change.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "refinement/gui/job_files.h"
#include "refinement/gui/start_up.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(bremtok_fuzz::As_Text(data, size));
    {
        std::istringstream in(text);
        const bremtok::gui::Head_Scan h = bremtok::gui::Scan_Head(in);
        if (h.data_file_is_code && !h.multi_pattern) std::abort();
    }
    {
        std::istringstream in(text);
        const bremtok::gui::Control_Scan c = bremtok::gui::Scan_Control(in);
        if (c.job_read && !c.title_read) std::abort();
    }
    std::istringstream in(text);
    (void)bremtok::gui::Shorten_From(in, 0.7f);
    return 0;
}
