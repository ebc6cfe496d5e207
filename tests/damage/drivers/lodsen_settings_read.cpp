// Lodsen's start on the settings file named: Read_Settings_File, the routine the start calls,
// with what the start's box tells of it on the console. A settings file is never refused: its
// damaged lines keep their defaults, so the status is 0.
#include <cstdio>

#include "editor/settings.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: lodsen_settings_read file\n", stderr);
        return 2;
    }
    bremtok::editor::Editor_Settings s;
    bremtok::editor::Read_Settings_File(s, argv[1]);
    std::puts(bremtok::editor::Settings_Notes(s).c_str());
    return 0;
}
