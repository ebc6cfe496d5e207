// Latview's File > Open on the input file named: Read_Visualiser_Input, the routine the command
// calls, on the headless kit; the output screen and the box it shows on the console, status 1
// when the file was refused.
#include <cstdio>
#include <string>

#include "kit/kit.h"
#include "kit/script.h"
#include "recipview/input_file.h"
#include "recipview/latview_state.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: latview_open file\n", stderr);
        return 2;
    }
    namespace lv = bremtok::latview;
    kit::WInitialise();
    lv::Reset_Program_State();
    lv::Model().Input_File_Name = argv[1];
    lv::Read_Visualiser_Input();
    for (const std::string& box : kit::script::Box_Texts()) std::puts(box.c_str());
    return lv::Model().Reader_Status == 0 ? 0 : 1;
}
