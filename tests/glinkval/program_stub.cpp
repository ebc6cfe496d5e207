// A stand-in for the programs glinkval starts. It appends one line to the file GLINKVAL_STUB_LOG
// names: "stdin=null" or "stdin=other", then argv[0]'s file name and each argument after a "|".
// Started as Linkval it writes the code's listing, or, with GLINKVAL_STUB_EXIT set, prints an
// error and its closing line on the console and ends with that status.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>

int main(int argc, char** argv)
{
    const char* log = std::getenv("GLINKVAL_STUB_LOG");
    if (!log) return 97;
    struct stat in{}, null{};
    const bool is_null = fstat(0, &in) == 0 && stat("/dev/null", &null) == 0 && in.st_rdev == null.st_rdev &&
                         S_ISCHR(in.st_mode);
    const std::string self = argv[0];
    const std::string name = self.substr(self.rfind('/') + 1);
    std::string line = std::string(is_null ? "stdin=null" : "stdin=other") + "|" + name;
    for (int i = 1; i < argc; ++i) line += std::string("|") + argv[i];
    std::ofstream(log, std::ios::app) << line << '\n';
    if (name != "Linkval" || argc < 2) return 0;
    if (const char* status = std::getenv("GLINKVAL_STUB_EXIT")) {
        std::cout << " => The stub was asked to fail\n\n => PROGRAM Linkval finished in error!\n";
        return std::atoi(status);
    }
    std::ofstream(std::string(argv[1]) + ".bvs") << " Listing of the stub for " << argv[1] << '\n';
    return 0;
}
