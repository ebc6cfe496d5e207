// Latview's start on the settings file named: Read_Settings_File, the routine the start calls,
// with what the start's box tells of it on the console. A settings file is never refused: its
// damaged lines keep their defaults, so the status is 0.
#include <cstdio>

#include "kit/kit.h"
#include "recipview/settings.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: latview_settings_read file\n", stderr);
        return 2;
    }
    kit::WInitialise();
    bremtok::latview::Read_Settings_File(argv[1]);
    std::puts(bremtok::latview::Settings_Notes().c_str());
    return 0;
}
