// The process-wide job model and its start values.
#include "refinement/engine/job/job_model.h"

#include <memory>

#include "refinement/engine/job/build_constants.h"

namespace bremtok::engine {

namespace {

std::unique_ptr<Job_Model>& Instance()
{
    static std::unique_ptr<Job_Model> model;
    return model;
}

}  // namespace

Job_Model::Job_Model()
{
    Flags.OS_Tag = Build_OS_Tag();
}

Job_Model& Job()
{
    auto& model = Instance();
    if (!model) model = std::make_unique<Job_Model>();
    return *model;
}

Job_Model& New_Job_Model()
{
    auto& model = Instance();
    model.reset();  // the old one goes first: two at once would double the memory
    model = std::make_unique<Job_Model>();
    return *model;
}

std::unique_ptr<Job_Model> Exchange_Job_Model(std::unique_ptr<Job_Model> next)
{
    std::swap(Instance(), next);
    return next;
}

}  // namespace bremtok::engine
