// A stand-in for the programs Pendrake runs (installed as wbrk2k, brk2k, Pairdist): appends its
// folder and argument vector, argv[0] as given and each argument after a "|", to the file
// PDRK_STUB_LOG names; copies PDRK_STUB_PRF to the name PDRK_STUB_WRITE gives (when set) in its
// folder, and ends with the status PDRK_STUB_EXIT gives; PDRK_STUB_SLEEP_MS first makes it wait.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    const char* log = std::getenv("PDRK_STUB_LOG");
    if (!log) return 97;
    if (const char* ms = std::getenv("PDRK_STUB_SLEEP_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
    std::string line = std::filesystem::current_path().string() + "|" + argv[0];
    for (int i = 1; i < argc; ++i) line += std::string("|") + argv[i];
    std::ofstream(log, std::ios::app) << line << '\n';
    const char* prf = std::getenv("PDRK_STUB_PRF");
    const char* write = std::getenv("PDRK_STUB_WRITE");
    if (prf && write && *write)
        std::filesystem::copy_file(prf, write, std::filesystem::copy_options::overwrite_existing);
    const char* status = std::getenv("PDRK_STUB_EXIT");
    return status ? std::atoi(status) : 0;
}
