// The loaded profiles: copies and exchanges of the two records, their resets, the trim and the sort.
#include "plotter/core/profiles.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace bremtok::pendrake {

Loaded_Profiles& Loaded()
{
    static Loaded_Profiles loaded;
    return loaded;
}

// The records own plain vectors, arrays with their bounds and texts, so an assignment is the
// deep copy (absent arrays stay absent) and a swap the exchange.
void Copy_Profile_Data(const Diffraction_Pattern_Type& source, Diffraction_Pattern_Type& target)
{
    if (&source != &target) target = source;
}

void Copy_Profile_Info(const Profile_Info& source, Profile_Info& target)
{
    if (&source != &target) target = source;
}

void Move_Profile_Data(Diffraction_Pattern_Type& a, Diffraction_Pattern_Type& b) { std::swap(a, b); }

void Move_Profile_Info(Profile_Info& a, Profile_Info& b) { std::swap(a, b); }

namespace {

template <typename T>
void Release(std::vector<T>& a)
{
    std::vector<T>().swap(a);
}

}  // namespace

void Free_Profile_Data(Diffraction_Pattern_Type& p)
{
    p.Title = "";
    p.Scattering_Variable = "";
    p.Num_Points = 0;
    p.X_Min = p.X_Max = p.Y_Min = p.Y_Max = 0.0f;
    p.Conversion_Constants.fill(0.0f);
    Release(p.X);
    Release(p.Y);
    Release(p.Ycalc);
    Release(p.Sigma);
    Release(p.Background);
    p.X_Allocated = false;
    p.Y_Given = p.Y_Allocated = false;
    p.Ycalc_Given = p.Ycalc_Allocated = false;
    p.Background_Given = p.Background_Allocated = false;
    p.Sigma_Given = p.Sigma_Allocated = false;
}

void Free_Profile_Info(Profile_Info& info)
{
    info.File_Name = "";
    info.Directory = "";
    info.File_Kind = "";
    info.Format_Name = "";
    info.Num_Phases = 0;
    info.Num_Refl = 0;
    info.Num_Excl = 0;
    std::fill(std::begin(info.Excl_Min), std::end(info.Excl_Min), 0.0f);
    std::fill(std::begin(info.Excl_Max), std::end(info.Excl_Max), 0.0f);
    info.Phase_Num_Kvec.deallocate();
    info.Phase_Kvec.deallocate();
    info.Refl_Code.deallocate();
    info.Refl_Kvec.deallocate();
    info.Refl_Phase.deallocate();
    info.Refl_Pos.deallocate();
    info.Refl_Label.deallocate();
}

void Trim_Profile_Arrays(Diffraction_Pattern_Type& p)
{
    const auto n = static_cast<std::size_t>(std::max(p.Num_Points, 0));
    for (auto [a, allocated] : {std::pair{&p.X, p.X_Allocated}, std::pair{&p.Y, p.Y_Allocated},
                                std::pair{&p.Ycalc, p.Ycalc_Allocated}}) {
        if (!allocated) continue;
        a->resize(n);
        a->shrink_to_fit();
    }
}

namespace {

// The order that passes of neighbour exchanges reach: strict tests keep equal keys in
// their order, so with comparable keys it is the stable sort's; a key that compares with
// nothing (NaN) is met only by the passes themselves, run over indices.
std::vector<std::size_t> Sorted_Order(int mode, std::span<const float> keys)
{
    const std::size_t n = keys.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto before = [&](std::size_t a, std::size_t b) { return mode == 1 ? keys[a] < keys[b] : keys[a] > keys[b]; };
    if (std::none_of(keys.begin(), keys.end(), [](float k) { return std::isnan(k); })) {
        std::stable_sort(order.begin(), order.end(), before);
        return order;
    }
    for (std::size_t pass = 0; pass < n; ++pass)
        for (std::size_t j = 0; j + 1 < n; ++j)
            if (before(order[j + 1], order[j])) std::swap(order[j], order[j + 1]);
    return order;
}

// Slot k takes what slot order[k] held, each record moved once along its cycle.
template <typename T>
void Permute(std::span<T> a, const std::vector<std::size_t>& order)
{
    std::vector<bool> done(order.size(), false);
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (done[start] || order[start] == start) continue;
        T held = std::move(a[start]);
        std::size_t k = start;
        for (;;) {
            done[k] = true;
            const std::size_t next = order[k];
            if (next == start) {
                a[k] = std::move(held);
                break;
            }
            a[k] = std::move(a[next]);
            k = next;
        }
    }
}

}  // namespace

void Sort_Profiles(int mode, std::span<float> keys, std::vector<std::size_t>* moved_from)
{
    Loaded_Profiles& l = Loaded();
    const auto n = static_cast<std::size_t>(std::clamp(l.nperfiles, 0, Max_Profiles));
    if (moved_from) {
        moved_from->resize(n);
        std::iota(moved_from->begin(), moved_from->end(), std::size_t{0});
    }
    if ((mode != 1 && mode != 2) || n < 2 || keys.size() < n) return;
    const std::vector<std::size_t> order = Sorted_Order(mode, keys.first(n));
    if (moved_from) *moved_from = order;
    Permute(std::span(l.Profiles).first(n), order);
    Permute(std::span(l.Profile_Infos).first(n), order);
    Permute(keys.first(n), order);
}

}  // namespace bremtok::pendrake
