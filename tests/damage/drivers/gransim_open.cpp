// Gransim's File > Open on the file named: Read_Job_File, the routine the command calls, on the
// headless kit; the boxes it shows on the console, status 1 when the job was refused.
#include <cstdio>
#include <string>

#include "halvane/symmetry/spacegroup_table.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "tools/gransim/job_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: gransim_open file\n", stderr);
        return 2;
    }
    kit::WInitialise();
    halvane::symtab::Load_SpaceGroup_Table();
    bremtok::gransim::Gransim_State s;
    bremtok::gransim::Set_Defaults(s);
    s.Input_File = argv[1];
    bremtok::gransim::Read_Job_File(s);
    for (const std::string& box : kit::script::Box_Texts()) std::puts(box.c_str());
    return s.Status == 0 ? 0 : 1;
}
