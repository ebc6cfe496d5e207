// Fuzz target: the launcher's reader of tvk.set, line by line on the defaults of a system. Input:
// the first byte picks the system (Windows, Linux, Mac), the rest is the file. The reader keeps
// its lengths (a tool's label 20 characters, Behaviour 10; a command whole), takes three tools at
// most, and what the writer writes of the state reads back the same, however long its lines (tools
// whose command holds "Text=" aside).
//
// Damage table: tvk's settings file (tvk.set)
//   run: tvk_settings_read tvk.set
//   fixture: tvk_settings
//   damage: tvk.set
//   kept: defaults
//   texts: 14
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "kit/kit.h"
#include "launcher/settings.h"

namespace {

using namespace bremtok::launcher;

bool Same(const Launcher_State& a, const Launcher_State& b)
{
    bool same = a.Editor == b.Editor && a.Browser == b.Browser && a.PDFViewer == b.PDFViewer && a.PSViewer == b.PSViewer &&
                a.Prefix == b.Prefix && a.VESTA == b.VESTA && a.Behaviour == b.Behaviour &&
                a.Refinement_Program == b.Refinement_Program && a.Run_Fourier == b.Run_Fourier &&
                a.Run_Pendrake_2006 == b.Run_Pendrake_2006 && a.Run_Pendrake == b.Run_Pendrake &&
                a.Run_Vistrom == b.Run_Vistrom && a.Run_VESTA == b.Run_VESTA &&
                a.Use_Console_Refinement == b.Use_Console_Refinement && a.Tool_Count == b.Tool_Count;
    for (int t = 0; same && t < a.Tool_Count; ++t)
        same = a.Tools[static_cast<std::size_t>(t)].Tool_Command == b.Tools[static_cast<std::size_t>(t)].Tool_Command &&
               a.Tools[static_cast<std::size_t>(t)].Tool_Label == b.Tools[static_cast<std::size_t>(t)].Tool_Label;
    return same;
}

Launcher_State Defaults(int os)
{
    Launcher_State s;
    Set_System(s, os, os == kit::Os_Windows ? '\\' : '/');
    Set_Defaults(s, "/suite");
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using bremtok_fuzz::Check;
    if (size < 1) return 0;
    const int os = 1 + data[0] % 3;
    std::vector<std::string> lines;
    for (std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data + 1, size - 1))) lines.emplace_back(l);
    Launcher_State s = Defaults(os);
    Apply_Settings_Lines(s, lines);
    Check(s.Tool_Count >= 0 && s.Tool_Count <= Max_Tools, "more than three tools");
    for (int t = 0; t < s.Tool_Count; ++t) {
        Check(s.Tools[static_cast<std::size_t>(t)].Tool_Label.size() <= Tool_Label_Length, "a tool's label too long");
    }
    Check(s.Behaviour.size() <= Behaviour_Length, "Behaviour too long");

    const std::vector<std::string> written = Settings_Lines(s, "/work/run");
    bool comparable = true;
    for (int t = 0; t < s.Tool_Count; ++t)
        comparable = comparable && s.Tools[static_cast<std::size_t>(t)].Tool_Command.find("Text=") == std::string::npos;
    Launcher_State again = Defaults(os);
    Apply_Settings_Lines(again, written);
    if (comparable) Check(Same(s, again), "the written settings read back differently");
    Check(again.Last_Directory == std::string("/work/run") + (os == kit::Os_Windows ? "\\" : "/"), "the last directory read back");
    return 0;
}
