// Time-of-flight peak shapes: back-to-back exponentials and Ikeda-Carpenter, each with a pseudo-Voigt.
#pragma once

#include <array>

namespace bremtok::engine {

// Value at the time offset delta (microseconds) of back-to-back exponentials (rise alpha, decay
// beta, per microsecond) convolved with a pseudo-Voigt of FWHM H and mixing eta. lorentz_on is
// the job's Tof_Lorentz_On for this reflection: when false the value is the Gaussian convolution
// alone and eta is ignored. D, when present: d/dalpha, d/dbeta, d/ddelta, d/dsigma^2, d/dH, d/deta.
void Tof_Back_To_Back(float delta, float alpha, float beta, float H, float eta, bool lorentz_on,
                      float& value, std::array<float, 6>* D);

// The same at count (at most 8) offsets delta of one peak at once: value[j] and, unless D is
// null, D[6 j .. 6 j + 5].
void Tof_Back_To_Back_Points(const float* delta, int count, float alpha, float beta, float H, float eta,
                             bool lorentz_on, float* value, float* D);

// The Gaussian convolution alone, for the variance sigma2. D, when present: d/dalpha, d/dbeta,
// d/ddelta, d/dsigma^2, d/dH_G (H_G the Gaussian FWHM of sigma2).
void Tof_Back_To_Back_Gauss(float delta, float alpha, float beta, float sigma2, float& value,
                            std::array<float, 5>* D);

// Ikeda-Carpenter moderator pulse (fast decay alpha, slow decay beta, mixing by the wavelength
// lambda = d g through the moderator constant kappa) convolved with a pseudo-Voigt of FWHM H.
// D, when present: d/dalpha, d/dbeta, d/ddelta, d/dsigma^2, d/dH, d/deta, d/dkappa.
void Tof_Ikeda_Carpenter(float delta, float d, float alpha, float beta, float H, float eta,
                         float kappa, float g, bool lorentz_on, float& value,
                         std::array<float, 7>* D);

}  // namespace bremtok::engine
