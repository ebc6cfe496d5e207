// The helpers of the calculations on loaded profiles.
#include "plotter/plot/new_profiles.h"

#include <algorithm>
#include <cmath>

namespace bremtok::pendrake {

bool Is_Prf_Kind(const Profile_Info& info) { return info.File_Kind == "PRF" || info.File_Kind == "MONO"; }

std::string Profile_Message(const Profile_Info& info, std::string_view second_line)
{
    return "Profile " + std::string(info.File_Name.trimmed()) + '\r' + std::string(second_line);
}

float Variance_At(const Diffraction_Pattern_Type& p, std::size_t i)
{
    // Sigma may be shorter than Y or empty, so a missing entry reads as variance 0 and a write to
    // it is dropped.
    if (i >= p.Sigma.size()) return 0.0f;
    return p.Sigma_Is_Variance ? p.Sigma[i] : p.Sigma[i] * p.Sigma[i];
}

void Set_Variance_At(Diffraction_Pattern_Type& p, std::size_t i, float variance)
{
    if (i >= p.Sigma.size()) return;
    // A negative variance is raised to 0 before the root, which would otherwise give NaN; a record
    // that keeps variances stores it unclamped. Variance 9 is stored as deviation 3 and reads back
    // as 9.
    p.Sigma[i] = p.Sigma_Is_Variance ? variance : std::sqrt(std::max(variance, 0.0f));
}

void Set_Profile_Limits(Diffraction_Pattern_Type& p)
{
    // The smallest of the three counts bounds the scan, so Num_Points may exceed the arrays or be
    // negative. With no points the old limits stay.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(p.Num_Points, 0)), std::min(p.X.size(), p.Y.size()));
    if (n == 0) return;
    const auto [xlo, xhi] = std::minmax_element(p.X.begin(), p.X.begin() + static_cast<std::ptrdiff_t>(n));
    const auto [ylo, yhi] = std::minmax_element(p.Y.begin(), p.Y.begin() + static_cast<std::ptrdiff_t>(n));
    p.X_Min = *xlo;
    p.X_Max = *xhi;
    p.Y_Min = *ylo;
    p.Y_Max = *yhi;
}

int Append_Profile_Copy(int source, std::string& refusal)
{
    Loaded_Profiles& l = Loaded();
    if (l.nperfiles >= Max_Profiles) {
        text::Assign(refusal, "ERROR: the profile store is full (2000 profiles): no new profile made");
        return 0;
    }
    // The source number is not checked here: the caller must pass 1..nperfiles. With nperfiles at
    // 5 the copy fills element 5, which is profile 6.
    const auto s = static_cast<std::size_t>(source - 1);
    const auto t = static_cast<std::size_t>(l.nperfiles);
    Copy_Profile_Data(l.Profiles[s], l.Profiles[t]);
    Copy_Profile_Info(l.Profile_Infos[s], l.Profile_Infos[t]);
    return ++l.nperfiles;
}

}  // namespace bremtok::pendrake
