// Keltam: the console crystallographic calculator.
#include "halvane/base/program.h"
#include "tools/keltam/console.h"
#include "tools/keltam/menus.h"

int main()
{
    bremtok::keltam::Console con;
    return halvane::program::Run_Program([&] { bremtok::keltam::Keltam_Main(con); });
}
