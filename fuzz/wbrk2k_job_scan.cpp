// Fuzz target: the window program's scans of outside text. Input: a control file (the
// command line's ten-line scan and the Load scan) that is also read as a dimension file (its
// shorten line). Whatever it holds, each scan ends with a result or a refusal naming the file
// and the line, and shorten is a share of the screen.
//
// Damage table: wbrk2k's scans of a control file's job line, which brk2k reads whole when it runs
//   table: control_file
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "refinement/gui/job_files.h"
#include "refinement/gui/start_up.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halvane::reading::Text_File file;
    if (!halvane::reading::Take_Text("input.pcr", bremtok_fuzz::As_Text(data, size), file).empty()) return 0;
    const bremtok::gui::Head_Scan h = bremtok::gui::Scan_Head(file);
    if (h.data_file_is_code && !h.multi_pattern) std::abort();
    if (!h.refusal.empty() && !h.refusal.starts_with("input.pcr, line ")) std::abort();
    const bremtok::gui::Control_Scan c = bremtok::gui::Scan_Control(file);
    if (c.job_read && !c.title_read) std::abort();
    if (c.job_read && !c.refusal.empty()) std::abort();
    std::string note;
    const float shorten = bremtok::gui::Shorten_From(file, 0.7f, &note);
    if (!(shorten > 0.0f && shorten <= 1.0f)) std::abort();
    return 0;
}
