// Fuzz target: the plotter's preferences file. Whatever it holds, the reading ends with status 0
// and its message untouched or -1 and one of its messages (never shorter than passed), every text
// keeps its length, and a file that reads is written, read and written again byte for byte.
//
// Damage table: Pendrake's preferences file (pdrk050.set), read at the start
//   run: pendrake_read preferences pdrk050.set
//   fixture: pendrake_preferences
//   damage: pdrk050.set
//   kept: defaults
//   texts: 2
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "kit/kit.h"
#include "plotter/core/preferences_file.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    namespace pd = bremtok::pendrake;
    using bremtok_fuzz::Check;
    static const bremtok_fuzz::Process_Temp_Dir home;
    static const bool ready = [] {
        kit::WInitialise();
        pd::Configure_For_System(kit::Os_Linux);
        setenv("HOME", home.path.c_str(), 1);
        return true;
    }();
    (void)ready;
    const std::string name = bremtok_fuzz::Input_File(data, size, ".set") + ".set";
    pd::Set_Default_Preferences();
    int status = 5;
    std::string message(180, ' ');
    pd::Read_Preferences(name, status, message);
    Check(message.size() >= 180, "the message is shorter than passed");
    const pd::Plot_Preferences& p = pd::Preferences();
    Check(p.Suite_Path.str().size() == 512 && p.Text_Editor.str().size() == 200 && p.Contour_Title.str().size() == 120 &&
              p.Refinement_Exe.str().size() == 30 && p.Console_Prefix.str().size() == 30,
          "a text of another length");
    Check(status == 0 || status == -1, "a status besides 0 and -1");
    Check((status == 0) == halvane::text::Is_Blank(message), "a message on success, or a failure without one");
    message.assign(180, ' ');
    if (status != 0) return 0;
    const std::string file = (home.path / ".bks" / "pdrk050.set").string();
    pd::Write_Preferences(status, message, "global");
    Check(status == 0, "a file read could not be written");
    std::ifstream first_in(file, std::ios::binary);
    const std::string first{std::istreambuf_iterator<char>(first_in), {}};
    pd::Read_Preferences(file, status, message);
    Check(status == 0, "a file written does not read");
    pd::Write_Preferences(status, message, "global");
    std::ifstream second_in(file, std::ios::binary);
    const std::string second{std::istreambuf_iterator<char>(second_in), {}};
    Check(first == second, "written, read and written again differs");
    return 0;
}
