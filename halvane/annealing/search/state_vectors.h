// The state vectors of the annealing runs: one configuration or up to 30 side by side, their
// set-up from a program's parameter tables, checks, repairs and listings; the boundary rule and
// the seeding of the uniform generator.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/annealing/search/conditions.h"
#include "halvane/base/fixed_text.h"

namespace halvane::annealing {

inline constexpr int Max_Parameters = 80;
inline constexpr int Max_Configurations = 30;
// Monte Carlo cycles of one temperature: each moves every parameter once, so a count past this
// would keep a run going for days; a file asking for more is refused.
inline constexpr int Max_MC_Cycles = 100000;

using Slots = std::array<float, Max_Parameters>;
using Int_Slots = std::array<std::int32_t, Max_Parameters>;
using Name_Slots = std::array<text::Fixed_Text<15>, Max_Parameters>;

// Slot k holds parameter k+1.
struct SimAnn_State_Vector_Type {
    std::int32_t NPAR = 0;
    Int_Slots Code{};    // 0 fixed, else varied
    Int_Slots BCond{};   // 0 hard limits, else periodic
    Slots State{};
    Slots Step{};
    Slots Low_Lim{};
    Slots High_Lim{};
    Slots Best_Conf{};
    float Cost = 0.0f;   // cost of Best_Conf
    Name_Slots Par_Name{};
};

// State[j][k] and Step[j][k]: parameter k+1 of configuration j+1, so a configuration is one
// block of 80 slots, as the cost routine takes it.
struct SimAnn_MultiState_Vector_Type {
    std::int32_t NPAR = 0;
    std::int32_t Nconf = 0;
    Int_Slots Code{};
    Int_Slots BCond{};
    std::array<Slots, Max_Configurations> State{};
    std::array<Slots, Max_Configurations> Step{};
    std::array<float, Max_Configurations> Cost{};
    Slots Low_Lim{};
    Slots High_Lim{};
    Slots Best_Conf{};
    Slots Sigma{};
    Name_Slots Par_Name{};
};

// bounds[k] = {lower limit, upper limit, step} of parameter k+1. More than 80 parameters (and,
// for the multi-state, a count of configurations outside 1..30) set SimAnn_Error and leave the
// record as it was. Names are cut or padded to 15 characters and stored right-adjusted; codes,
// when given, replace the default code 1.
void Setup_SimAnn_State(int n, std::span<const std::int32_t> bcond, std::span<const std::array<float, 3>> bounds,
                        std::span<const std::string> names, std::span<const float> values,
                        SimAnn_State_Vector_Type& vs, std::optional<std::span<const std::int32_t>> codes = std::nullopt);
void Setup_SimAnn_Multi_State(int n, int nconf, std::span<const std::int32_t> bcond,
                              std::span<const std::array<float, 3>> bounds, std::span<const std::string> names,
                              std::span<const float> values, SimAnn_MultiState_Vector_Type& mvs,
                              std::optional<std::span<const std::int32_t>> codes = std::nullopt);

// Refuse a record a run cannot use (no parameters, fewer than two Monte Carlo cycles, no cycle
// left after the thermalisation ones, and for the multi-state a count of configurations outside
// 1..30): SimAnn_Error is set and nothing is repaired. Otherwise SimAnn_Error is cleared and
// out-of-range conditions, blank names and parameters with equal limits are repaired.
void Check_SimAnn_State(SimAnn_Conditions_Type& c, SimAnn_State_Vector_Type& vs);
void Check_SimAnn_Multi_State(SimAnn_Conditions_Type& c, SimAnn_MultiState_Vector_Type& mvs);

// text names the state ("INITIAL STATE", "FINAL STATE"); with cost_flag the configurations' costs follow.
void List_SimAnn_State(int unit, const SimAnn_State_Vector_Type& vs, std::string_view text);
void List_SimAnn_Multi_State(int unit, const SimAnn_MultiState_Vector_Type& mvs, std::string_view text,
                             std::optional<bool> cost_flag = std::nullopt);

// Brings each of the n values back between its limits: clamped under hard limits (bcond 0),
// one range added or subtracted at most each way under periodic ones.
void Apply_Boundary_Conditions(int n, std::span<float> x, std::span<const float> low, std::span<const float> high,
                               std::span<const std::int32_t> bcond);

// Seeds the uniform generator: seed[0] = 0 takes the clock of Clock_Date_Time (so a test that
// fixes the clock fixes the run), any other array is the seed itself.
void Set_SimAnn_Seed(std::span<const std::int32_t> seed);

}  // namespace halvane::annealing
