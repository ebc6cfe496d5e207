// A fixed pseudo-random sequence for the synthetic structures of the benchmarks: the same numbers
// on every run and machine.
#pragma once

#include <cstdint>

namespace bremtok_bench {

struct Lcg {
    std::uint64_t s;
    float next()
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>((s >> 40) & 0xFFFFFF) / 16777216.0f;
    }
};

}  // namespace bremtok_bench
