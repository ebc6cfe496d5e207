// fourier: the console Fourier-map program.
#include <string>
#include <vector>

#include "fourier/console/fourier_main.h"
#include "halvane/base/program.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    return halvane::program::Run_Program([&] {
        static bremtok::fourier::Fourier_Job job;
        const int status = bremtok::fourier::Fourier_Main(job, words);
        if (status != 0) halvane::program::Stop_Program(status);
    });
}
