// The main of a benchmark program whose companion script needs its inputs or results:
// --dump=PATH calls dump(PATH) and ends; otherwise the registered benchmarks run.
#pragma once

#include <cstring>
#include <functional>
#include <string>

#include <benchmark/benchmark.h>

namespace bremtok_bench {

inline int Benchmark_Main(int argc, char** argv, const std::function<void(const std::string&)>& dump)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--dump=", 7) == 0) {
            dump(argv[i] + 7);
            return 0;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bremtok_bench
