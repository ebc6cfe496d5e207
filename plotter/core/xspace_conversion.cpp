// X-space conversions: the command over every loaded profile and the per-profile members.
#include "plotter/core/xspace_conversion.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "halvane/base/format.h"
#include "halvane/base/trig.h"
#include "halvane/fitting/message_boxes.h"
#include "plotter/core/axis_titles.h"

namespace bremtok::pendrake {

namespace {

constexpr double Two_Pi = 6.283185307179586;
constexpr float Tiny = 1.0e-6f;
constexpr char CR = '\r';

using Rule = std::function<float(float)>;
using Member = void (*)(Diffraction_Pattern_Type&, Profile_Info&);

// The count is held to the size of X, and a negative count becomes zero, so the loops over X stay
// inside the array even when Num_Points disagrees with it.
std::size_t Points(const Diffraction_Pattern_Type& p)
{
    return std::min(static_cast<std::size_t>(std::max(p.Num_Points, 0)), p.X.size());
}

std::size_t Reflections(const Profile_Info& info)
{
    // Refl_Pos is read from 1 up to this count, so the clamp to its size keeps every index valid.
    return static_cast<std::size_t>(std::clamp<long long>(info.Num_Refl, 0, info.Refl_Pos.size()));
}

int Regions(const Profile_Info& info) { return std::clamp(info.Num_Excl, 0, Max_Excluded_Regions); }

// Must run after the points are converted, since it reads X in place. With no points the minima
// stay at the largest float and the maxima at its negative, so minimum > maximum marks an empty
// profile.
void Set_Extremes(Diffraction_Pattern_Type& p)
{
    constexpr float Huge = std::numeric_limits<float>::max();
    const std::size_t nx = Points(p);
    const std::size_t ny = std::min(static_cast<std::size_t>(std::max(p.Num_Points, 0)), p.Y.size());
    p.X_Min = Huge;
    p.X_Max = -Huge;
    p.Y_Min = Huge;
    p.Y_Max = -Huge;
    for (std::size_t i = 0; i < nx; ++i) {
        // The running value stands first in min and max, so a point that is not a number compares
        // false and is passed over instead of spreading into the extremes.
        p.X_Min = std::min(p.X_Min, p.X[i]);
        p.X_Max = std::max(p.X_Max, p.X[i]);
    }
    for (std::size_t i = 0; i < ny; ++i) {
        p.Y_Min = std::min(p.Y_Min, p.Y[i]);
        p.Y_Max = std::max(p.Y_Max, p.Y[i]);
    }
}

// Excluded regions of the conversions out of 2theta and TOF, counted down so that each box names
// the region by the number it had.
void Convert_Regions_Deleting(Profile_Info& info, const Rule& f, bool swap)
{
    for (int k = Regions(info); k >= 1; --k) {
        float& lo = info.Excl_Min[k - 1];
        float& hi = info.Excl_Max[k - 1];
        if (lo <= 0.0f || hi <= 0.0f) {
            halvane::message_boxes::Error_Message(
                "The excluded region No. " + halvane::io::Format("(i3)", {k}) + " of" + CR +
                std::string(info.File_Name.trimmed()) + " contains an invalid value." + CR +
                "This excluded region will be deleted");
            // The count is read afresh because earlier passes may have shortened the list. With
            // three regions and No. 2 invalid, region 3, already converted, moves into slot 2 and
            // the loop goes on to region 1, so none is converted twice or missed.
            const int n = Regions(info);
            std::copy(info.Excl_Min + k, info.Excl_Min + n, info.Excl_Min + k - 1);
            std::copy(info.Excl_Max + k, info.Excl_Max + n, info.Excl_Max + k - 1);
            info.Num_Excl = n - 1;
            continue;
        }
        // Both limits are computed before either is written, because lo and hi refer to the stored
        // values. A falling conversion turns the lower limit into the upper one, hence the swap.
        const float a = f(lo), b = f(hi);
        lo = swap ? b : a;
        hi = swap ? a : b;
    }
}

void Convert_Regions(Profile_Info& info, const Rule& f, bool swap)
{
    for (int k = 0; k < Regions(info); ++k) {
        const float a = f(info.Excl_Min[k]), b = f(info.Excl_Max[k]);
        info.Excl_Min[k] = swap ? b : a;
        info.Excl_Max[k] = swap ? a : b;
    }
}

// Each mark is converted in its own place and keeps its index. The marks are not reversed with the
// points, so mark i is still the same reflection afterwards.
void Convert_Positions(Profile_Info& info, const Rule& f)
{
    const std::size_t n = Reflections(info);
    for (std::size_t i = 0; i < n; ++i) info.Refl_Pos(static_cast<long long>(i) + 1) = f(info.Refl_Pos(static_cast<long long>(i) + 1));
}

// The common member: points in increasing order, then the order, extremes, marks and regions.
void Convert_Member(Diffraction_Pattern_Type& p, Profile_Info& info, const Rule& f, bool reverse, bool deleting)
{
    // One flag serves both the points and the regions: reverse must be true exactly when f falls
    // as x rises, or the points end up in decreasing order and the region limits change places.
    const std::size_t n = Points(p);
    for (std::size_t i = 0; i < n; ++i) p.X[i] = f(p.X[i]);
    if (reverse) Reverse_Pattern_Points(p);
    Set_Extremes(p);
    Convert_Positions(info, f);
    if (deleting)
        Convert_Regions_Deleting(info, f, reverse);
    else
        Convert_Regions(info, f, reverse);
}

// Bragg's law solved for d, with x the full scattering angle, hence the half. Zero gives a zero
// divisor, so callers keep angles that are not positive away from it.
float Angle_To_D(float x, float lambda) { return lambda / (2.0f * halvane::mathgen::Sind_SP(x / 2.0f)); }

// The ratio is a sine, so an angle exists only for d of at least lambda / 2: with lambda 1.5, d =
// 1.5 gives the sine 0.5, while d = 0.5 would give 1.5.
float D_To_Angle(float d, float lambda) { return 2.0f * halvane::mathgen::Asind_SP(lambda / (2.0f * d)); }

// The same two constants hold wavelengths for an angle profile and dtt1, dtt2 for a time-of-flight
// one; the present conversion decides how they are read.
float Lambda1(const Diffraction_Pattern_Type& p) { return p.Conversion_Constants[0]; }
float Lambda2(const Diffraction_Pattern_Type& p) { return p.Conversion_Constants[1]; }

// Linear where dtt2 is negligible, or where the quadratic term lies below the single precision
// of the result (and c / a could overflow). A bound on a alone would make every real instrument
// linear: dtt2 / dtt1^2 is of the order of 1e-8.
bool Linear(float t, float dtt2, float a) { return std::fabs(dtt2) <= Tiny || std::fabs(a * t) < 1.0e-7f; }

// Tells beforehand whether TOF_To_D would take the root of a negative number, so a, Linear and the
// discriminant must stay the same in both. With dtt1 = 1000 and dtt2 = -50, a is -5e-5 and the
// longest time with a solution is 5000; at 6000 the discriminant is -0.2.
bool Has_Real_Root(float t, float dtt1, float dtt2)
{
    const float a = (dtt2 / dtt1) / dtt1;
    if (Linear(t, dtt2, a)) return true;
    return !(1.0f - 4.0f * a * -t < 0.0f);
}

// The plan for one pair of present and target space: either a refusal text, or the constants to
// check and the conversions to run in order on each profile.
struct Cell {
    const char* refusal = nullptr;
    int check = 0;  // 1 wavelengths, 2 dtt1/dtt2
    std::vector<Member> chain;
};

}  // namespace

// Inverts t = d * (dtt1 + dtt2 * d). With u = dtt1 * d this becomes a * u^2 + u - t = 0, and the
// final division by dtt1 gives d. For dtt1 = 5000, dtt2 = 5 and t = 10020, a is 2e-7, w is 1.004,
// the roots are 10000 and -5010000, and d is 2. The discriminant must not be negative.
float TOF_To_D(float t, float dtt1, float dtt2)
{
    const float a = (dtt2 / dtt1) / dtt1;
    if (Linear(t, dtt2, a)) return t / dtt1;
    const float c = -t;
    const float w = std::sqrt(1.0f - 4.0f * a * c);
    float r1 = (w - 1.0f) / (2.0f * a);
    float r2 = (-1.0f - w) / (2.0f * a);
    // When w is near 1, w - 1 loses most of its digits in single precision. The root of larger
    // magnitude is kept and the other is recomputed from the product of the roots, c / a.
    if (std::fabs(r1) > std::fabs(r2))
        r2 = (c / a) / r1;
    else
        r1 = (c / a) / r2;
    // For positive times and a negative dtt2 both roots are positive; r1 is the smaller, the one
    // that tends to t / dtt1 as dtt2 goes to zero.
    return (r1 > 0.0f ? r1 : r2) / dtt1;
}

// Intensities must turn round together with X, or each would belong to another abscissa. Only the
// first Num_Points elements move; anything stored beyond them stays.
void Reverse_Pattern_Points(Diffraction_Pattern_Type& p)
{
    const auto n = static_cast<std::size_t>(std::max(p.Num_Points, 0));
    const auto flip = [n](std::vector<float>& a) { std::reverse(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(n, a.size()))); };
    flip(p.X);
    flip(p.Y);
    if (p.Ycalc_Given) flip(p.Ycalc);
}

// Does the steps of Convert_Member itself, because points at or below zero have no d-spacing and
// need a substitute. It relies on Check_Positive_Angle: with no positive point, X would not be
// converted at all.
void Convert_2Theta_To_D(Diffraction_Pattern_Type& p, Profile_Info& info)
{
    const float lambda = Lambda1(p);
    const Rule f = [lambda](float x) { return Angle_To_D(x, lambda); };
    const std::size_t n = Points(p);
    // Points at the high end that are not positive take the nearest positive one before them.
    std::size_t last = n;
    while (last > 0 && !(p.X[last - 1] > 0.0f)) --last;
    if (last > 0) {
        const float top = f(p.X[last - 1]);
        for (std::size_t i = n; i > last; --i) p.X[i - 1] = top;
        // Going down, X[i] already holds the converted neighbour, which a point that is not
        // positive copies. From -1, 0, 10, 20 the first three all become the d of 10. The first
        // pass meets a positive point, so X[last] is never read, even when last equals n.
        for (std::size_t i = last; i >= 1; --i) p.X[i - 1] = p.X[i - 1] > 0.0f ? f(p.X[i - 1]) : p.X[i];
    }
    Reverse_Pattern_Points(p);
    Set_Extremes(p);
    Convert_Positions(info, f);
    Convert_Regions_Deleting(info, f, true);
}

void Convert_D_To_2Theta(Diffraction_Pattern_Type& p, Profile_Info& info)
{
    const float lambda = Lambda1(p);
    Convert_Member(p, info, [lambda](float x) { return D_To_Angle(x, lambda); }, true, false);
}

void Convert_TOF_To_D(Diffraction_Pattern_Type& p, Profile_Info& info)
{
    const float dtt1 = Lambda1(p), dtt2 = Lambda2(p);
    Convert_Member(p, info, [dtt1, dtt2](float t) { return TOF_To_D(t, dtt1, dtt2); }, false, true);
}

// The points keep their order, which holds as long as the time rises with d, that is while dtt1 +
// 2 * dtt2 * d is positive.
void Convert_D_To_TOF(Diffraction_Pattern_Type& p, Profile_Info& info)
{
    const float dtt1 = Lambda1(p), dtt2 = Lambda2(p);
    Convert_Member(p, info, [dtt1, dtt2](float d) { return d * (dtt2 * d + dtt1); }, false, false);
}

// 2 pi / x is its own inverse, so Convert_Q_To_D uses this too, and the second reversal restores
// the first order. The division is done in double and rounded once.
void Convert_D_To_Q(Diffraction_Pattern_Type& p, Profile_Info& info)
{
    Convert_Member(p, info, [](float x) { return static_cast<float>(Two_Pi / static_cast<double>(x)); }, true, false);
}

void Convert_Q_To_D(Diffraction_Pattern_Type& p, Profile_Info& info) { Convert_D_To_Q(p, info); }

void Convert_D_To_S(Diffraction_Pattern_Type& p, Profile_Info& info)
{
    Convert_Member(p, info, [](float x) { return 1.0f / x; }, true, false);
}

void Convert_S_To_D(Diffraction_Pattern_Type& p, Profile_Info& info) { Convert_D_To_S(p, info); }

void Convert_S_To_Q(Diffraction_Pattern_Type& p, Profile_Info& info)
{
    Convert_Member(p, info, [](float x) { return static_cast<float>(Two_Pi * static_cast<double>(x)); }, false, false);
}

void Convert_Q_To_S(Diffraction_Pattern_Type& p, Profile_Info& info)
{
    Convert_Member(p, info, [](float x) { return static_cast<float>(static_cast<double>(x) / Two_Pi); }, false, false);
}

// One positive point is enough, since Convert_2Theta_To_D fills in the others from it. An empty
// profile passes, and on success the message is left untouched.
void Check_Positive_Angle(const Diffraction_Pattern_Type& p, const Profile_Info& info, int& status, std::string& message)
{
    const std::size_t n = Points(p);
    if (n == 0 || std::any_of(p.X.begin(), p.X.begin() + static_cast<std::ptrdiff_t>(n), [](float x) { return x > 0.0f; })) {
        status = 0;
        return;
    }
    status = -1;
    text::Assign(message, "No positive 2theta value in " + std::string(info.File_Name.trimmed()) + CR +
                              "Conversion of xspace cancelled");
}

void Check_TOF_Roots(const Diffraction_Pattern_Type& p, const Profile_Info& info, int& status, std::string& message)
{
    const float dtt1 = Lambda1(p), dtt2 = Lambda2(p);
    bool real = true;
    const std::size_t n = Points(p);
    for (std::size_t i = 0; i < n; ++i) real = real && Has_Real_Root(p.X[i], dtt1, dtt2);
    const std::size_t nr = Reflections(info);
    for (std::size_t i = 1; i <= nr; ++i) real = real && Has_Real_Root(info.Refl_Pos(static_cast<long long>(i)), dtt1, dtt2);
    // Regions with a limit at or below zero are not tested, because Convert_Regions_Deleting
    // removes them before converting; they must not block the whole command.
    for (int k = 0; k < Regions(info); ++k)
        if (info.Excl_Min[k] > 0.0f && info.Excl_Max[k] > 0.0f)
            real = real && Has_Real_Root(info.Excl_Min[k], dtt1, dtt2) && Has_Real_Root(info.Excl_Max[k], dtt1, dtt2);
    if (real) {
        status = 0;
        return;
    }
    status = -1;
    text::Assign(message, "No d-spacing gives the time of flight of " + std::string(info.File_Name.trimmed()) +
                              " (dtt2 < 0)" + CR + "Conversion of xspace cancelled");
}

// Picks a plan from the present and target space, runs its checks on every loaded profile, then
// converts them all and sets the axis titles. Each refusal returns before the first profile is
// changed, so the profiles never end up in different spaces. Error is true from the start and is
// cleared only at the end.
void Convert_XSpace(std::string_view Target, bool& Error, std::string& Message)
{
    Error = true;
    Plot_State_Type& s = Plot_State();
    const std::string_view target = text::Trimmed(Target);
    const std::string present(s.XSpace.trimmed());
    if (target == present) return text::Assign(Message, "Same xspace...");
    static const std::vector<std::string_view> targets = {"2theta", "TOF", "d-space", "q-space", "s-space"};
    if (std::find(targets.begin(), targets.end(), target) == targets.end())
        return text::Assign(Message, "Unknown Xspace target");
    if ((target == "2theta" || target == "TOF") && s.Mixed_Scat_Var)
        return text::Assign(Message, std::string("Profiles with diferent scat_var were loaded.") + CR +
                                         "Unable to converter xspace to scar_var of origin.");
    Cell cell;
    const bool to_angle = target == "2theta", to_tof = target == "TOF";
    if (present == "2theta" || present == "TOF") {
        const bool angle = present == "2theta";
        // Equal spaces have already returned, so either flag here means the other measured space.
        if (to_angle || to_tof)
            cell.refusal = angle ? "Fault in Pendrake: Impossible to convert 2theta -> TOF"
                                 : "Fault in Pendrake: Impossible to convert TOF -> 2theta";
        cell.check = angle ? 1 : 2;
        // d-space is the hub: leaving 2theta or TOF starts with d, and q or s follows as a second
        // step. TOF to q-space thus runs Convert_TOF_To_D, then Convert_D_To_Q.
        cell.chain = {angle ? Member{Convert_2Theta_To_D} : Member{Convert_TOF_To_D}};
        if (target == "q-space") cell.chain.push_back(Convert_D_To_Q);
        if (target == "s-space") cell.chain.push_back(Convert_D_To_S);
    } else if (present == "d-space" || present == "q-space" || present == "s-space") {
        if (present == "q-space" && target != "s-space") cell.chain = {Convert_Q_To_D};
        if (present == "s-space" && target != "q-space") cell.chain = {Convert_S_To_D};
        if (present == "q-space" && target == "s-space") cell.chain = {Convert_Q_To_S};
        if (present == "s-space" && target == "q-space") cell.chain = {Convert_S_To_Q};
        // Appends to the step back to d chosen above, so q-space to 2theta becomes Convert_Q_To_D,
        // then Convert_D_To_2Theta. From d-space the chain is still empty and this is its only
        // step.
        if (to_angle) cell.chain.push_back(Convert_D_To_2Theta);
        if (to_tof) cell.chain.push_back(Convert_D_To_TOF);
        if (present == "d-space" && target == "q-space") cell.chain = {Convert_D_To_Q};
        if (present == "d-space" && target == "s-space") cell.chain = {Convert_D_To_S};
    } else if (present == "mono") {
        cell.refusal = target == "s-space" ? "Conversion not posible" : "Conversion not possible";
    } else {
        const std::string text = (target == "q-space" ? "Pendrake in unknown xspace  : " : "Pendrake in unknown xspace : ") + present;
        return text::Assign(Message, text);
    }
    if (cell.refusal) return text::Assign(Message, cell.refusal);
    if (cell.check == 1) Check_Wavelengths(Error, Message);
    if (cell.check == 2) Check_Dtt1_Dtt2(Error, Message);
    if (cell.check != 0 && Error) return;
    // A passed check of the constants has left Error false; it is set again so that a return from
    // the loop below reports failure.
    Error = true;
    Loaded_Profiles& l = Loaded();
    // A separate pass before any conversion: if the third profile failed inside a joint loop, the
    // first two would already be converted.
    for (int i = 0; i < l.nperfiles && cell.check != 0; ++i) {
        int status = 0;
        if (cell.check == 1) Check_Positive_Angle(l.Profiles[i], l.Profile_Infos[i], status, Message);
        if (cell.check == 2) Check_TOF_Roots(l.Profiles[i], l.Profile_Infos[i], status, Message);
        if (status != 0) return;
    }
    for (int i = 0; i < l.nperfiles; ++i)
        for (Member m : cell.chain) m(l.Profiles[i], l.Profile_Infos[i]);
    Set_Axis_Titles(target);
    Error = false;
}

}  // namespace bremtok::pendrake
