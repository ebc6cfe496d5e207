// The diffraction pattern record: allocation, purge and the module's error pair.
#include "halvane/patterns/diffraction_pattern.h"

#include <algorithm>

#include "halvane/base/string_basics.h"

namespace halvane::patterns {

void Clear_Patterns_Error() { Clear_Error(Patterns_Error, Patterns_Error_Message); }

void Set_Patterns_Error(std::string_view message) { Set_Error(Patterns_Error, Patterns_Error_Message, message); }

// A given n replaces Num_Points even when it is then refused. On success all earlier contents are
// overwritten, so values to keep must be copied out first.
void Allocate_Diffraction_Pattern(Diffraction_Pattern_Type& p, std::optional<int> n)
{
    if (n) p.Num_Points = *n;
    if (p.Num_Points <= 0) {
        Set_Patterns_Error(" Attempt to allocate Diffraction_Pattern with 0-dimension ");
        return;
    }
    const auto m = static_cast<std::size_t>(p.Num_Points);
    p.Y.assign(m, 0.0f);
    // The Given flags go up with the allocation, while the values are still zeros; they don't show
    // that data was read.
    p.Y_Given = p.Y_Allocated = true;
    p.Ycalc.assign(m, 0.0f);
    p.Ycalc_Given = p.Ycalc_Allocated = true;
    p.Background.assign(m, 0.0f);
    p.Background_Given = p.Background_Allocated = true;
    p.X.assign(m, 0.0f);
    p.X_Allocated = true;
    p.Sigma.assign(m, 0.0f);
    p.Sigma_Given = p.Sigma_Allocated = true;
    p.Status.assign(m, 1);
    p.Status_Allocated = true;
    p.Contributions.assign(m, 0);
}

namespace {

template <typename T>
void Free(std::vector<T>& a)
{
    // clear alone keeps the capacity; shrink_to_fit asks for the memory back.
    a.clear();
    a.shrink_to_fit();
}

}  // namespace

// "DATA" keeps X and Y, "DATAS" also Sigma, "GRAPH" also Sigma and Status, while "RIETV" loses
// just Status. Contributions and Num_Points stay in every case, so check the flags before indexing
// an array by the count.
void Purge_Diffraction_Pattern(Diffraction_Pattern_Type& p, std::string_view kind)
{
    const std::string k = strings::U_Case(kind);
    const bool data = text::Equal(k, "DATA"), datas = text::Equal(k, "DATAS");
    const bool rietv = text::Equal(k, "RIETV"), graph = text::Equal(k, "GRAPH");
    if (data || datas || graph) {
        Free(p.Ycalc);
        p.Ycalc_Given = p.Ycalc_Allocated = false;
        Free(p.Background);
        p.Background_Given = p.Background_Allocated = false;
    }
    if (data) {
        Free(p.Sigma);
        p.Sigma_Given = p.Sigma_Allocated = false;
    }
    if (data || datas || rietv) {
        Free(p.Status);
        p.Status_Allocated = false;
    }
}

void Set_Intensity_Range(Diffraction_Pattern_Type& p)
{
    // Bounded by the array as well as the count: Num_Points 5 with three values in Y scans three,
    // and a negative count scans none.
    const auto n = std::min(static_cast<std::size_t>(std::max(p.Num_Points, 0)), p.Y.size());
    if (n == 0) return;
    const auto [lo, hi] = std::minmax_element(p.Y.begin(), p.Y.begin() + static_cast<std::ptrdiff_t>(n));
    p.Y_Min = *lo;
    p.Y_Max = *hi;
}

}  // namespace halvane::patterns
