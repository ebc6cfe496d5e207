// brk2k: the console refinement program.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "halvane/base/program.h"
#include "refinement/engine/shell/shell.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRK2K_UNDER_ASAN 1
#endif
#endif

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // The job's large tables mapped fresh and given back whole: fewer page faults than growing
    // and trimming the heap (NaCl 7.7k to 6.6k).
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    const std::vector<std::string> words(argv + 1, argv + argc);
    const int status = halvane::program::Run_Program([&] { bremtok::engine::Main_Program(words); });
#if !defined(__SANITIZE_ADDRESS__) && !defined(BRK2K_UNDER_ASAN)
    // Every unit is closed by now and its file whole: once the console streams are flushed, the
    // job model's hundreds of tables need not be freed one by one (the leak check of the
    // sanitizer build still sees them freed).
    if (std::fflush(nullptr) == 0) std::_Exit(status);
#endif
    return status;
}
