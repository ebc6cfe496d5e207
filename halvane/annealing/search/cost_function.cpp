// The viewer-file writer a program puts for the annealing runs.
#include "halvane/annealing/search/cost_function.h"

#include <utility>

namespace halvane::annealing {

namespace {
Viewer_Writer& Writer()
{
    static Viewer_Writer writer;
    return writer;
}
}  // namespace

void Set_Viewer_Writer(Viewer_Writer writer) { Writer() = std::move(writer); }

void Write_Viewer_File(std::string_view text, std::span<const float> best_conf, float best_cost)
{
    if (Writer()) Writer()(text, best_conf, best_cost);
}

}  // namespace halvane::annealing
