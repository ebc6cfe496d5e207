// A stand-in for Normix in gnormix's tests: it writes its argument vector and whether its console
// input was at its end into normix_argv.txt, then, with GNORMIX_STUB_STATUS unset or 0, a report
// code.out with a line wider than any window and status 0; else a last error line and that status.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::ofstream record("normix_argv.txt");
    for (int i = 0; i < argc; ++i) record << argv[i] << '\n';
    char c = 0;
    record << (read(STDIN_FILENO, &c, 1) == 0 ? "stdin: end" : "stdin: open") << '\n';
    const char* s = std::getenv("GNORMIX_STUB_STATUS");
    const int status = s ? std::atoi(s) : 0;
    if (status != 0) {
        std::printf(" => Reading the reflections\n => Stub: the reflection file cannot be read\n\n");
        return status;
    }
    if (argc > 1) {
        std::ofstream out(std::string(argv[1]) + ".out");
        out << "       DATA REDUCTION PROGRAM: Normix (stub)\n" << std::string(300, '=') << "\n => END\n";
    }
    std::printf(" => Normix stub done\n");
    return 0;
}
