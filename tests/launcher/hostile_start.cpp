// The launcher's starts on one code, for a process trace: the runner's console form, the starts on
// the current code, the editor, the browser, help and fourier (waited), then the end of every child.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "kit/kit.h"
#include "launcher/runner.h"
#include "launcher/settings.h"
#include "launcher/starts.h"

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    using namespace bremtok::launcher;
    kit::WInitialise();
    Launcher_State s;
    Set_System(s, kit::Os_Linux, '/');
    Set_Defaults(s, std::getenv("BREMTOK") ? std::getenv("BREMTOK") : "");
    s.Editor = "myeditor";
    s.VESTA = "vesta";
    s.Current_Code = argv[1];
    const std::string code = argv[1];
    const std::string sat[] = {code + ".sat"};
    Run_Suite_Program(s, "propfind", 0, sat, true);
    Start_Pendrake_2006(s, true);
    Start_Vistrom(s, true);
    Start_VESTA(s, true);
    Start_Quenmap(s, true);
    Edit_File(s, code + ".pcr");
    Open_In_Browser(s, code + ".html");
    Open_Help_File(s, code + ".pdf");
    Run_Fourier_Program(s);
    while (wait(nullptr) > 0 || errno == EINTR) {}
    return 0;
}
