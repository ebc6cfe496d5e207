// tvk's start on the settings file named: Read_Settings_File, the routine Load_Settings calls,
// with what the start's box tells of it on the console. A settings file is never refused: its
// damaged lines keep their defaults, so the status is 0.
#include <cstdio>

#include "kit/kit.h"
#include "launcher/settings.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: tvk_settings_read file\n", stderr);
        return 2;
    }
    using namespace bremtok::launcher;
    Launcher_State s;
    Set_System(s, kit::Os_Linux, '/');
    Set_Defaults(s, "/suite");
    Read_Settings_File(s, argv[1]);
    std::puts(Settings_Notes(s).c_str());
    return 0;
}
