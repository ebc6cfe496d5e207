// brk2k as shipped (its own main, refinement/console/brk2k.cpp, is compiled beside this file) with
// the call of its cycles wrapped at the link (-Wl,--wrap): the CPU seconds of the cycles are
// appended to the file BREMTOK_CYCLE_CPU names, so that a run's CPU less its cycles' is what the
// run costs outside them, a part of one process's time and never below zero.
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double Cpu_Seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1.0e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace

// bremtok::engine::Refinement_Cycles(Integer&, Integer), under the names the linker gives it.
extern "C" void __real__ZN7bremtok6engine17Refinement_CyclesERii(int& abort_flag, int ncy);

extern "C" void __wrap__ZN7bremtok6engine17Refinement_CyclesERii(int& abort_flag, int ncy)
{
    const double start = Cpu_Seconds();
    __real__ZN7bremtok6engine17Refinement_CyclesERii(abort_flag, ncy);
    const double cycles = Cpu_Seconds() - start;
    if (const char* name = std::getenv("BREMTOK_CYCLE_CPU")) {
        if (std::FILE* f = std::fopen(name, "a")) {
            std::fprintf(f, "%.3f\n", cycles * 1000.0);
            std::fclose(f);
        }
    }
}
