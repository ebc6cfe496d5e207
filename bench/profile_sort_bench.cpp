// The plotter's sort of 2000 loaded profiles of 5000 points each by keys in reverse order with
// ties (each key twice), timed over the sort alone in CPU time; prints the time and the order reached (the
// slot each profile came from). bench/profile_sort_bench.sh runs it beside Python's sorted. A
// sort that reaches another order than a stable one, or leaves a profile's points behind its
// name, fails the run: "benchmark failed: profile_sort: <reason>" and status 1.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/cpu_seconds.h"
#include "plotter/core/profiles.h"

namespace pd = bremtok::pendrake;

int main()
{
    constexpr int n = pd::Max_Profiles;
    constexpr int points = 5000;
    pd::Loaded_Profiles& l = pd::Loaded();
    std::vector<float> keys(n);
    for (int i = 0; i < n; ++i) {
        pd::Diffraction_Pattern_Type& p = l.Profiles[i];
        p.Num_Points = points;
        for (auto* a : {&p.X, &p.Y, &p.Ycalc, &p.Sigma}) a->assign(points, static_cast<float>(i));
        p.X_Allocated = p.Y_Allocated = p.Ycalc_Allocated = p.Sigma_Allocated = true;
        l.Profile_Infos[i].File_Name = std::to_string(i + 1);
        keys[i] = static_cast<float>((n - 1 - i) / 2);
    }
    l.nperfiles = n;
    const double start = bench::Cpu_Seconds();
    pd::Sort_Profiles(1, keys);
    const double ms = 1e3 * (bench::Cpu_Seconds() - start);
    std::printf("ours_sort_ms %.4f\norder", ms);
    for (int i = 0; i < n; ++i) std::printf("%s%s", i ? "," : " ", std::string(l.Profile_Infos[i].File_Name.trimmed()).c_str());
    std::printf("\n");
    std::vector<int> from(n);
    for (int i = 0; i < n; ++i) from[i] = i;
    std::stable_sort(from.begin(), from.end(), [](int a, int b) { return (n - 1 - a) / 2 < (n - 1 - b) / 2; });
    for (int i = 0; i < n; ++i) {
        const pd::Diffraction_Pattern_Type& p = l.Profiles[i];
        std::string why;
        if (l.Profile_Infos[i].File_Name.trimmed() != std::to_string(from[i] + 1))
            why = "slot " + std::to_string(i + 1) + " holds profile " + std::string(l.Profile_Infos[i].File_Name.trimmed()) +
                  ", not " + std::to_string(from[i] + 1);
        else if (p.Num_Points != points || p.Y.size() != static_cast<std::size_t>(points) || p.Y[0] != static_cast<float>(from[i]))
            why = "the points of profile " + std::to_string(from[i] + 1) + " did not follow its name";
        if (!why.empty()) {
            std::fprintf(stderr, "benchmark failed: profile_sort: %s\n", why.c_str());
            return 1;
        }
    }
    return 0;
}
