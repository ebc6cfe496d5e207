// wbrk2k: the refinement program in a window.
#include "halvane/base/program.h"
#include "refinement/gui/main_program.h"

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] { bremtok::gui::GUI_Main_Program(argc, argv); });
}
