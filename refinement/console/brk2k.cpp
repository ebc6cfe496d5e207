// brk2k: the console refinement program.
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "halvane/base/program.h"
#include "refinement/engine/shell/shell.h"

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // The job's large tables mapped fresh and given back whole: fewer page faults than growing
    // and trimming the heap (NaCl 7.7k to 6.6k).
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    const std::vector<std::string> words(argv + 1, argv + argc);
    return halvane::program::Run_Program([&] { bremtok::engine::Main_Program(words); });
}
