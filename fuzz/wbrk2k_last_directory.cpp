// Fuzz target: the window program's last-directory file (bremtok.dir: the working directory on
// its first line, the code after it), read at a start without arguments. Whatever it holds, the
// working directory read is blank or ends with the separator, and written back with a code it
// reads the same.
//
// Damage table: none, wbrk2k reads no value of bremtok.dir: it writes it for Pendrake (plotter_start_files)
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "refinement/gui/gui_state.h"
#include "refinement/gui/start_up.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::gui;
    const std::string file = bremtok_fuzz::Input_File(data, size, "bremtok.dir") + "bremtok.dir";
    for (const char separator : {'/', '\\'}) {
        GUI_State state;
        state.separator = separator;
        state.last_directory_file = file;
        Set_Working_Directory(state, false, "/unused");
        const std::string read = state.working_directory;
        bremtok_fuzz::Check(read.empty() || read.back() == separator, "a working directory without its separator");
        if (!state.last_directory_kept) continue;
        // The round trip goes through a copy: the input stays for the other separator.
        GUI_State copy = state;
        copy.last_directory_file = file + ".copy";
        if (!Write_Last_Directory(copy, "job")) continue;
        copy.working_directory.clear();
        Set_Working_Directory(copy, false, "/unused");
        bremtok_fuzz::Check(copy.working_directory == read, "the working directory changed through the file");
    }
    return 0;
}
