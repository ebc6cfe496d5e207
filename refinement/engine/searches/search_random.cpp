#include "refinement/engine/searches/search_random.h"

#include <utility>

#include "halvane/base/random_uniform.h"
#include "refinement/engine/job/timer.h"

namespace bremtok::engine {

namespace {
std::function<Real()>& Source()
{
    static std::function<Real()> source;
    return source;
}
}  // namespace

Real Search_Uniform()
{
    if (Source()) return Source()();
    float u = 0.0f;
    halvane::random::Uniform_Random(u);
    return u;
}

void Seed_Search_Random(std::span<const Integer> seed) { Set_Random_Seed(seed); }

void Set_Search_Random_Source(std::function<Real()> source) { Source() = std::move(source); }

}  // namespace bremtok::engine
