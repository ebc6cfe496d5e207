// The main of every benchmark program on the benchmark library: the registered benchmarks run,
// and a run that ends in an error (SkipWithError: a job that does not set up, a cycle that ends
// abnormally) fails the program with its reason, so a benchmark that no longer measures cannot
// pass for one that does; so does a program that ran no benchmark at all. With a dump routine,
// --dump=PATH calls dump(PATH) and ends (the companion scripts' inputs and results).
#pragma once

#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace bremtok_bench {

// The display reporter the format flag asks for, with the runs that failed noted on the way.
class Failure_Watch : public benchmark::BenchmarkReporter {
public:
    explicit Failure_Watch(std::unique_ptr<benchmark::BenchmarkReporter> inner) : inner_(std::move(inner)) {}
    bool ReportContext(const Context& context) override { return inner_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.error_occurred) failures.push_back(r.benchmark_name() + ": " + r.error_message);
        ran += runs.size();
        inner_->ReportRuns(runs);
    }
    void Finalize() override { inner_->Finalize(); }
    std::vector<std::string> failures;
    std::size_t ran = 0;

private:
    std::unique_ptr<benchmark::BenchmarkReporter> inner_;
};

// As the library's own would be: colour on a terminal, counters in columns when asked.
inline std::unique_ptr<benchmark::BenchmarkReporter> Display_Reporter(int argc, char** argv)
{
    std::string format = "console";
    bool tabular = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0) format = argv[i] + 19;
        if (std::strcmp(argv[i], "--benchmark_counters_tabular=true") == 0) tabular = true;
    }
    if (format == "json") return std::make_unique<benchmark::JSONReporter>();
    int options = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None;
    if (tabular) options |= benchmark::ConsoleReporter::OO_Tabular;
    return std::make_unique<benchmark::ConsoleReporter>(static_cast<benchmark::ConsoleReporter::OutputOptions>(options));
}

inline int Benchmark_Main(int argc, char** argv, const std::function<void(const std::string&)>& dump = {})
{
    for (int i = 1; dump && i < argc; ++i)
        if (std::strncmp(argv[i], "--dump=", 7) == 0) {
            dump(argv[i] + 7);
            return 0;
        }
    Failure_Watch watch(Display_Reporter(argc, argv));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&watch);
    benchmark::Shutdown();
    for (const std::string& f : watch.failures) std::cerr << "benchmark failed: " << f << "\n";
    if (watch.ran == 0) std::cerr << "benchmark failed: no benchmark ran\n";
    return watch.failures.empty() && watch.ran > 0 ? 0 : 1;
}

}  // namespace bremtok_bench
