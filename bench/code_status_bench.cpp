// The status of every value/check pair of a full-size job (830 atoms, 16 phases, 7 patterns:
// about 260,000 codewords), both ways in one run: from one count of the parameter numbers per
// fill, and by a scan of every codeword for each refined pair. The statuses must agree; the best
// time of each way over the rounds is printed. bench/code_status_bench.sh runs it on one core.
//   code_status_bench [rounds] [refined fraction, 1 in N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "editor/code_cells.h"
#include "refinement/engine/job/job_model.h"

namespace {

namespace en = bremtok::engine;
using bremtok::editor::Code_Counts;

// One codeword in every `every` refined, numbers shared in threes, some with a multiplier.
std::vector<float*> Full_Size_Job(int every)
{
    en::New_Job_Model();
    en::Job_Model& job = en::Job();
    job.Flags.N_Patterns = 7;
    job.Flags.Nph = 16;
    std::vector<float*> codes;
    for (int ph = 1; ph <= 16; ++ph) {
        job.Phases.Nat(ph) = ph <= 14 ? 52 : 51;
        job.Phases.Nvk(ph) = 1;
    }
    int atoms = 0;
    for (int ph = 1; ph <= 16; ++ph) atoms += job.Phases.Nat(ph);
    for (int i = 1; i <= std::min(atoms, en::NATS); ++i)
        for (int s = 1; s <= en::NAT_P; ++s) codes.push_back(&job.Atoms.Atom_Code(i, s));
    for (int ph = 1; ph <= 16; ++ph)
        for (int c = 1; c <= 3; ++c) codes.push_back(&job.Phases.Kvec_Code(ph, 1, c));
    for (int m = 1; m <= 7; ++m)
        for (int ph = 1; ph <= 16; ++ph)
            for (int s = 1; s <= en::MPAR; ++s) codes.push_back(&job.Phase_Params.Phase_Par_Code(ph, s, m));
    for (int m = 1; m <= 7; ++m)
        for (int s = 1; s <= en::NGL; ++s) codes.push_back(&job.Globals.Pattern_Par_Code(s, m));
    int k = 0;
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (i % static_cast<std::size_t>(every) == 0) {
            const int number = 1 + k / 3;
            *codes[i] = bremtok::editor::Make_Codeword(number, k % 2 ? 1.0f : -0.5f);
            ++k;
        }
    return codes;
}

double Seconds_Since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int every = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    const std::vector<float*> codes = Full_Size_Job(every);
    std::vector<std::string_view> counted(codes.size()), scanned(codes.size());
    double best_count = 1e30, best_scan = 1e30;
    for (int r = 1; r <= rounds; ++r) {
        auto t = std::chrono::steady_clock::now();
        const Code_Counts counts = bremtok::editor::Count_Code_Numbers();
        for (std::size_t i = 0; i < codes.size(); ++i) counted[i] = bremtok::editor::Code_Status(*codes[i], counts);
        best_count = std::min(best_count, Seconds_Since(t));
        t = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < codes.size(); ++i) scanned[i] = bremtok::editor::Code_Status(*codes[i]);
        best_scan = std::min(best_scan, Seconds_Since(t));
        if (counted != scanned) {
            std::fprintf(stderr, "the two ways give different statuses\n");
            return 1;
        }
    }
    const auto shared = std::count(counted.begin(), counted.end(), bremtok::editor::Status_Shared);
    std::printf("pairs %zu, refined 1 in %d, shared %td: one count %.6f s, scan per pair %.6f s (best of %d)\n",
                codes.size(), every, shared, best_count, best_scan, rounds);
    return 0;
}
