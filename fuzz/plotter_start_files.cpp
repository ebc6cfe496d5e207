// Fuzz target: the plotter's start-up files in its settings directory. The input holds three
// parts separated by NUL bytes, tvk.set, pendrake.dir and bremtok.dir in that order (a missing
// part: no such file). Whatever they hold, the directories are kept whole without trailing blanks,
// and the working directory is only ever changed to a directory.
//
// Damage table: Pendrake's start-up files (the launcher's tvk.set), read at its start
//   run: pendrake_read start .bks/tvk.set
//   fixture: pendrake_start
//   damage: .bks/tvk.set
//   texts: 1-3
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "plotter/core/start_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    namespace pd = bremtok::pendrake;
    static const bool ready = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        kit::WInitialise();
        return true;
    }();
    (void)ready;
    kit::script::Reset();
    static const bremtok_fuzz::Process_Temp_Dir temp;
    const fs::path root = temp.path / "plotter_start";
    fs::remove_all(root);
    fs::create_directories(root / ".bks");
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    const char* names[] = {"tvk.set", "pendrake.dir", "bremtok.dir"};
    std::size_t start = 0;
    for (const char* name : names) {
        if (start > input.size()) break;
        const std::size_t end = std::min(input.find('\0', start), input.size());
        std::ofstream(root / ".bks" / name, std::ios::binary) << input.substr(start, end - start);
        start = end + 1;
    }
    setenv("HOME", root.c_str(), 1);
    setenv("BREMTOK", root.c_str(), 1);
    const fs::path here = fs::current_path();
    pd::Configure_For_System(kit::Os_Linux);
    pd::Start_Config().Suite_Directory = "";
    pd::Init_Directories();
    const pd::Start_Config_Type& c = pd::Start_Config();
    bremtok_fuzz::Check(c.Last_Directory == halvane::text::Trimmed(c.Last_Directory) &&
                            c.Last_Control_File == halvane::text::Trimmed(c.Last_Control_File),
                        "a directory with trailing blanks");
    bremtok_fuzz::Check(c.Settings_Directory == (root / ".bks").string(), "the settings directory moved");
    bremtok_fuzz::Check(fs::is_directory(fs::current_path()), "the working directory is no directory");
    fs::current_path(here);
    return 0;
}
