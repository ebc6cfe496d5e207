// Fuzz target: the resolution-file dialog's loader and the kind of a first line. The input's
// first byte chooses the kind the file is loaded for; whatever the file holds, the store keeps
// within its room, and the lines written from it read back within it too.
//
// Damage table: Lodsen's resolution file (.irf), loaded by its resolution-file dialog
//   run: lodsen_read irf r.irf
//   fixture: lodsen_irf
//   damage: r.irf
//   texts: 1
#include <cstdint>
#include <string>
#include <vector>

#include "editor/dialogs/resolution_pages.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::editor;
    if (size == 0) return 0;
    const int ireso = static_cast<int>(data[0] % 8) - 1;
    const std::string file = bremtok_fuzz::Input_File(data + 1, size - 1, ".irf") + ".irf";
    // The kind of the file as the template reads it, and of its first line as the loader does.
    Get_Resolution_Kind(file);
    halvane::reading::Text_File f;
    const bool text = halvane::reading::Take_Text("f.irf", bremtok_fuzz::As_Text(data + 1, size - 1), f).empty();
    if (text && !f.lines.empty()) Resolution_Kind_Of(f.lines[0]);
    Irf_Store s;
    const std::string why = text ? Read_Resolution_Lines(f, ireso, s) : std::string("no text");
    bremtok_fuzz::Check(!text || f.lines.empty() == (why == "f.irf: the file is empty"), "a file with a first line was refused as empty");
    auto within = [](const Irf_Store& t) {
        return t.points >= 0 && t.points <= t.stored && t.stored <= Irf_Max_Table && t.uvw_rows >= 0 &&
               t.uvw_rows <= Irf_Max_Rows && t.title.size() <= Irf_Line_Length;
    };
    bremtok_fuzz::Check(within(s), "the store went past its room");
    const std::vector<std::string> written = Resolution_Lines(s, ireso);
    bremtok_fuzz::Check(written.size() <= 4 + 2 * 17 + Irf_Max_Table, "more lines written than the store holds");
    Irf_Store back;
    Read_Resolution_Lines({"back.irf", written, false}, ireso, back);
    bremtok_fuzz::Check(within(back), "the written lines read past the store's room");
    return 0;
}
