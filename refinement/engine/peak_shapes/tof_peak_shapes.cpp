// Time-of-flight peak shapes: the library's profiles with the job's Lorentzian switch of the
// reflection and the repaired width of the reflection preparation.
#include "refinement/engine/peak_shapes/tof_peak_shapes.h"

#include <optional>
#include <span>

#include "halvane/fitting/tof/tof_profiles.h"

namespace bremtok::engine {

namespace {

namespace tof = halvane::tof;

// A width that is not positive is taken as the repaired width of the reflection preparation.
constexpr double Width_Floor = 1.0e-10;

template <std::size_t N>
std::optional<std::span<float, N>> Entries(std::array<float, N>* D)
{
    if (!D) return std::nullopt;
    return std::span<float, N>(*D);
}

}  // namespace

void Tof_Back_To_Back(float delta, float alpha, float beta, float H, float eta, bool lorentz_on,
                      float& value, std::array<float, 6>* D)
{
    tof::Back_To_Back_Exp_PseudoVoigt(delta, alpha, beta, H, eta, tof::Shape_Mode{lorentz_on, Width_Floor}, value,
                                      Entries(D));
}

void Tof_Back_To_Back_Points(const float* delta, int count, float alpha, float beta, float H, float eta,
                             bool lorentz_on, float* value, float* D)
{
    tof::Back_To_Back_Exp_PseudoVoigt_Points(delta, count, alpha, beta, H, eta, tof::Shape_Mode{lorentz_on, Width_Floor},
                                             value, D);
}

void Tof_Back_To_Back_Gauss(float delta, float alpha, float beta, float sigma2, float& value,
                            std::array<float, 5>* D)
{
    tof::Back_To_Back_Exp_Gaussian(delta, alpha, beta, sigma2, Width_Floor, value, Entries(D));
}

void Tof_Ikeda_Carpenter(float delta, float d, float alpha, float beta, float H, float eta,
                         float kappa, float g, bool lorentz_on, float& value,
                         std::array<float, 7>* D)
{
    tof::Ikeda_Carpenter_PseudoVoigt(delta, d, alpha, beta, H, eta, kappa, g, tof::Shape_Mode{lorentz_on, Width_Floor},
                                     value, Entries(D));
}

}  // namespace bremtok::engine
