/*
 * Sends each uniform deviate of the searches through one replaceable function held in a local
 * static, and draws from the shared generator while that function is empty.
 */
#include "refinement/engine/searches/search_random.h"

#include <utility>

#include "halvane/annealing/search/run_support.h"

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
    return halvane::annealing::run::Draw();
}

void Set_Search_Random_Source(std::function<Real()> source) { Source() = std::move(source); }

}  // namespace bremtok::engine
