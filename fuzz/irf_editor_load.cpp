// Fuzz target: the resolution-file dialog's loader and the kind of a first line. The input's
// first byte chooses the kind the file is loaded for; whatever the file holds, the store keeps
// within its room, and the lines written from it read back within it too.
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
    std::vector<std::string> lines;
    for (std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data + 1, size - 1))) {
        if (l.ends_with('\r')) l.remove_suffix(1);
        lines.emplace_back(l);
    }
    if (!lines.empty()) Resolution_Kind_Of(lines[0]);
    Irf_Store s;
    const bool read = Read_Resolution_Lines(lines, ireso, s);
    bremtok_fuzz::Check(read == !lines.empty(), "a file with a first line was refused");
    auto within = [](const Irf_Store& t) {
        return t.points >= 0 && t.points <= t.stored && t.stored <= Irf_Max_Table && t.uvw_rows >= 0 &&
               t.uvw_rows <= Irf_Max_Rows && t.title.size() <= Irf_Line_Length;
    };
    bremtok_fuzz::Check(within(s), "the store went past its room");
    const std::vector<std::string> written = Resolution_Lines(s, ireso);
    bremtok_fuzz::Check(written.size() <= 4 + 2 * 17 + Irf_Max_Table, "more lines written than the store holds");
    Irf_Store back;
    Read_Resolution_Lines(written, ireso, back);
    bremtok_fuzz::Check(within(back), "the written lines read past the store's room");
    return 0;
}
