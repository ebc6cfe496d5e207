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
    Fixed_Tables_Scope.close();
}

namespace detail {

Job_Model* Current_Job = nullptr;

Job_Model& Make_Job()
{
    auto& model = Instance();
    if (!model) model = std::make_unique<Job_Model>();
    Current_Job = model.get();
    return *model;
}

}  // namespace detail

Job_Model& New_Job_Model()
{
    auto& model = Instance();
    detail::Current_Job = nullptr;
    model.reset();  // the old one goes first: two at once would double the memory
    model = std::make_unique<Job_Model>();
    detail::Current_Job = model.get();
    return *model;
}

std::unique_ptr<Job_Model> Exchange_Job_Model(std::unique_ptr<Job_Model> next)
{
    std::swap(Instance(), next);
    detail::Current_Job = Instance().get();
    return next;
}

}  // namespace bremtok::engine
