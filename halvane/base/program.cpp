// Program stops and the common main wrapper.
#include "halvane/base/program.h"

#include <cstdio>
#include <new>

#include "halvane/base/units.h"

namespace halvane::program {

void Stop_Program(int status) { throw Program_Stop{status}; }

int Run_Program(const std::function<void()>& body)
{
    int status = 0;
    try {
        body();
    } catch (const Program_Stop& stop) {
        status = stop.status;
    } catch (const std::bad_alloc&) {
        io::Write_Record(io::Console_Out, " => Not enough memory: the program stops here.");
        status = 2;
    }
    io::Close_All_Units();
    return status;
}

}  // namespace halvane::program
