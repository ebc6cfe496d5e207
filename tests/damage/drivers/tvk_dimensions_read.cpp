// tvk's BRK Dimensions on the dimension file named: Read_Dimension_File, the routine the
// dialog opens with, and the box it shows before the dialog, on the console. The file is never
// refused: a value that does not read keeps brk2k's, so the status is 0.
#include <cstdio>

#include "launcher/dimension_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: tvk_dimensions_read file\n", stderr);
        return 2;
    }
    using namespace bremtok::launcher;
    std::puts(Dimension_Notes(Read_Dimension_File(argv[1])).c_str());
    return 0;
}
