// A stand-in for every program the launcher starts (installed under each program's name): appends
// one line to the file TVK_ARGV_LOG names, argv[0] as it was given and each argument after a "|".
// As fourier or a refinement program with TVK_STUB_SLEEP set it first sleeps a second, so a
// caller's wait shows; a refinement program with TVK_STUB_GATE naming a file first waits until
// that file exists (a window job its user has not closed yet), and ends with the status
// TVK_STUB_EXIT gives.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    const char* log = std::getenv("TVK_ARGV_LOG");
    if (!log) return 97;
    const std::string self = argv[0];
    const std::string name = self.substr(self.rfind('/') + 1);
    const bool refinement = name == "wbrk2k" || name == "brk2k";
    if ((name == "fourier" || refinement) && std::getenv("TVK_STUB_SLEEP"))
        std::this_thread::sleep_for(std::chrono::seconds(1));
    if (const char* gate = std::getenv("TVK_STUB_GATE"); gate && refinement)
        while (!std::filesystem::exists(gate)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string line = self;
    for (int i = 1; i < argc; ++i) line += std::string("|") + argv[i];
    std::ofstream(log, std::ios::app) << line << '\n';
    const char* status = std::getenv("TVK_STUB_EXIT");
    return refinement && status ? std::atoi(status) : 0;
}
