// The uniform source: xoshiro256** seeded through SplitMix64, and the seed routines.
#include "halvane/base/random.h"

#include <chrono>

#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace halvane::random {

namespace {

// xoshiro256** (D. Blackman and S. Vigna, "Scrambled linear pseudorandom number generators",
// ACM Trans. Math. Software 47, 2021): 256 bits of state, period 2^256 - 1. The state is
// filled from the 64-bit seed by SplitMix64 (G. Steele, D. Lea and C. Flood, OOPSLA 2014), as
// the authors recommend, so that no seed leaves the state zero or badly mixed.
struct Xoshiro256 {
    std::uint64_t s[4];
};

constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint64_t Split_Mix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr Xoshiro256 Seeded(const Random_Seed& seed)
{
    std::uint64_t x = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed[0])) << 32) |
                      static_cast<std::uint32_t>(seed[1]);
    Xoshiro256 g{};
    for (std::uint64_t& w : g.s) w = Split_Mix(x);
    return g;
}

constexpr std::uint64_t Next(Xoshiro256& g)
{
    const std::uint64_t result = Rotl(g.s[1] * 5, 7) * 9;
    const std::uint64_t t = g.s[1] << 17;
    g.s[2] ^= g.s[0];
    g.s[3] ^= g.s[1];
    g.s[1] ^= g.s[2];
    g.s[0] ^= g.s[3];
    g.s[2] ^= t;
    g.s[3] = Rotl(g.s[3], 45);
    return result;
}

constinit Xoshiro256 generator = Seeded(Default_Random_Seed);

}  // namespace

void Uniform_Random(float& u)
{
    // The top 24 bits fill a float's mantissa exactly; 0 is drawn again so that every value
    // lies strictly between 0 and 1.
    std::uint64_t k = 0;
    do {
        k = Next(generator) >> 40;
    } while (k == 0);
    u = static_cast<float>(k) * 0x1.0p-24f;
}

void Uniform_Random_Seed(std::optional<Random_Seed> seed, int* seed_length)
{
    if (seed_length) *seed_length = Random_Seed_Length;
    if (!seed) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const auto ns = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
        seed = Random_Seed{static_cast<std::int32_t>(ns >> 32), static_cast<std::int32_t>(ns & 0xffffffffULL)};
    }
    generator = Seeded(*seed);
}

void Read_Random_Seed(std::optional<int> input_unit, std::optional<int> output_unit)
{
    const int in = input_unit.value_or(io::Console_In);
    const int out = output_unit.value_or(io::Console_Out);
    io::Write_Formatted(io::Console_Out, "(a,i2,a)",
                        {" Enter ", Random_Seed_Length, " integers for random no. seeds: "});
    io::Flush_Unit(io::Console_Out);
    int s1 = Default_Random_Seed[0];
    int s2 = Default_Random_Seed[1];
    io::Read_List(in, {s1, s2});  // at end of input the integers not read keep their defaults
    io::Write_Formatted(out, "(a,7i10)", {" Random no. seeds: ", s1, s2});
    Uniform_Random_Seed(Random_Seed{s1, s2});
}

}  // namespace halvane::random
