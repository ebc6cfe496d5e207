// Links the editor-facing stages alone: a program that reads a control file, sets the job up and
// writes it back. It builds only while none of those stages needs the cycles, the results, the
// output or the searches.
#include "halvane/base/program.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/setup/setup_run.h"
#include "refinement/engine/writer/control_file_writer.h"

int main()
{
    return halvane::program::Run_Program([] {
        bremtok::engine::Read_Control_File();
        bremtok::engine::Setup_Run();
        bremtok::engine::Write_Control_File();
    });
}
