// What an annealing run calls back: the caller's cost routine and the viewer-file refresh.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace halvane::annealing {

// The cost routine of a run, viewed, not owned: it sets cost for the values v (80 slots when a
// run passes a configuration, n values when Random_Direction_Search passes a trial) and leaves
// v alone. A lambda written in the call lives as long as the run does.
class Cost_Function {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Cost_Function> &&
                 std::is_invocable_v<F&, std::span<const float>, float&>)
    Cost_Function(F&& f)  // NOLINT: converts from any callable
    {
        if constexpr (std::is_pointer_v<std::remove_cvref_t<F>> || std::is_function_v<std::remove_reference_t<F>>) {
            function_ = f;
            call_ = [](const Cost_Function& self, std::span<const float> v, float& cost) { self.function_(v, cost); };
        } else {
            object_ = const_cast<void*>(static_cast<const void*>(std::addressof(f)));
            call_ = [](const Cost_Function& self, std::span<const float> v, float& cost) {
                (*static_cast<std::remove_reference_t<F>*>(self.object_))(v, cost);
            };
        }
    }

    void operator()(std::span<const float> v, float& cost) const { call_(*this, v, cost); }

private:
    using Plain = void (*)(std::span<const float>, float&);
    void* object_ = nullptr;
    Plain function_ = nullptr;
    void (*call_)(const Cost_Function&, std::span<const float>, float&) = nullptr;
};

// The refresh of the 3D-viewer file that a program hands the module: the viewer text (file name
// and commands), then the best configuration and its cost, from which it rebuilds its model
// (the model the cost routine saw last may be a failed probe).
using Viewer_Writer = std::function<void(std::string_view text, std::span<const float> best_conf, float best_cost)>;

// Puts the program's writer; an empty function takes it away. The runs call it, when they are
// given a viewer text, after each improvement of the best configuration.
void Set_Viewer_Writer(Viewer_Writer writer);

// Calls the writer put by Set_Viewer_Writer, when there is one.
void Write_Viewer_File(std::string_view text, std::span<const float> best_conf, float best_cost);

}  // namespace halvane::annealing
