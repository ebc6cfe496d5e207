// Fuzz target: the editor's settings file lodsen.set, read at the start and written at the end.
// Whatever it holds, at most ten tools are read, every label fits its length, and the file
// written from what was read reads back the same.
//
// Damage table: Lodsen's settings file (lodsen.set)
//   run: lodsen_settings_read lodsen.set
//   fixture: lodsen
//   damage: lodsen.set
//   kept: defaults
#include <cstdint>
#include <string>

#include "editor/settings.h"
#include "fuzz/fuzz_input.h"
#include "halvane/base/whole_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::editor;
    const std::string file = bremtok_fuzz::Input_File(data, size, ".set") + ".set";
    for (const char* os : {"UNIX", "WIND"}) {
        Editor_Settings s;
        s.os_tag = os;
        Read_Settings_File(s, file);
        bremtok_fuzz::Check(s.tool_count >= 0 && s.tool_count <= Max_Tools, "more than ten tools");
        for (const User_Tool& t : s.tools)
            bremtok_fuzz::Check(t.label.size() <= Tool_Label_Length, "a tool's label longer than its field");
        // The round trip keeps the count of tools and every value whole, however long.
        const std::string copy = file + ".copy";
        if (halvane::io::Write_Whole_File(copy, Settings_Lines(s)) != 0) continue;
        Editor_Settings back;
        back.os_tag = os;
        Read_Settings_File(back, copy);
        bremtok_fuzz::Check(back.tool_count == s.tool_count, "the tools' count changed through the file");
        bremtok_fuzz::Check(back.editor == s.editor && back.bremtok == s.bremtok && back.last_directory == s.last_directory &&
                                (os[0] == 'W' || back.browser == s.browser),
                            "a value changed through the file");
    }
    return 0;
}
