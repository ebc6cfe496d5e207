// The random-direction descent of the annealing module.
#include "halvane/annealing/search/random_direction_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "halvane/annealing/search/run_support.h"

namespace halvane::annealing {

namespace {
constexpr int Directions = 100;
constexpr int Budget = 10000;
constexpr float Small = 1.0e-5f;
}  // namespace

void Random_Direction_Search(Cost_Function cost_function, int n, std::span<float> v, float& cost,
                             std::span<const float> low, std::span<const float> high,
                             std::span<const std::int32_t> bcond, std::span<const std::int32_t> codes)
{
    // A negative n counts as 0 and the shortest span sets the limit, so no loop below indexes past
    // the end of one.
    const std::size_t m = std::min({static_cast<std::size_t>(std::max(n, 0)), v.size(), low.size(), high.size(),
                                    bcond.size(), codes.size()});
    // x views the caller's own storage, so values copied into it are the result.
    const std::span<float> x = v.first(m);
    cost_function(x, cost);
    // With nothing free every direction would be empty and the search would never end.
    if (std::none_of(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(m), [](std::int32_t c) { return c != 0; }))
        return;

    std::vector<float> set(static_cast<std::size_t>(Directions) * m), trial(m);
    // The sign of s is the side tried first. g starts at 1 so that the gain test cannot stop the
    // search before a first improvement.
    float s = 0.001f, g = 1.0f, c = 0.0f;
    int e = 0, f = 0;
    auto probe = [&](const float* d) {
        for (std::size_t p = 0; p < m; ++p) {
            if (codes[p] == 0) {
                trial[p] = x[p];
                continue;
            }
            float t = x[p] + s * d[p];
            if (bcond[p] == 0) {
                t = std::min(high[p], std::max(low[p], t));
            } else {
                if (t < low[p]) t += high[p] - low[p];
                if (t > high[p]) t -= high[p] - low[p];
            }
            trial[p] = t;
        }
        cost_function(trial, c);
        ++e;
    };

    for (;;) {
        for (float& u : set) u = run::Draw();
        for (int j = 0; j < Directions; ++j) {
            float* d = set.data() + static_cast<std::size_t>(j) * m;
            float sum = 0.0f;
            for (std::size_t p = 0; p < m; ++p) {
                d[p] = codes[p] == 0 ? 0.0f : d[p] - 0.5f;
                sum += d[p] * d[p];
            }
            // A zero vector has no unit direction, and the division below would be by zero.
            if (!(sum > 0.0f)) continue;
            const float norm = std::sqrt(sum);
            for (std::size_t p = 0; p < m; ++p) d[p] /= norm;

            probe(d);
            if (!(c < cost)) {
                // The budget is tested only after a probe that failed, so a run of gains may pass
                // it. x and cost change together, so they match on return.
                if (e > Budget) return;
                s = -s;
                probe(d);
                if (!(c < cost)) {
                    if (e > Budget) return;
                    // f counts directions that failed both ways; a success does not reset it. From
                    // 0.001 without any gain, seven halvings (14 failed directions) bring the step
                    // to about 7.8e-6 and end the search.
                    if (++f == 2) {
                        s /= 2.0f;
                        if (g < Small || std::abs(s) < Small) return;
                        f = 0;
                    }
                    continue;
                }
            }
            // On entry trial holds the better point; it must be copied to x before the next probe
            // overwrites it.
            do {
                std::copy(trial.begin(), trial.end(), x.begin());
                // A new cost of exactly 0 would be a zero divisor, so the gain then counts as
                // huge.
                g = c == 0.0f ? std::numeric_limits<float>::max() : (cost - c) / std::abs(c);
                cost = c;
                s *= 2.0f;
                probe(d);
            } while (c < cost);
            if (e > Budget) return;
            // Takes back the last doubling, which failed: gains at 0.001 and 0.002 and a failure
            // at 0.004 leave 0.002, made positive again.
            s = std::abs(s / 2.0f);
        }
    }
}

}  // namespace halvane::annealing
