// Spherical-particle envelope of G(r).
#include "pairdist/spherical_envelope.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bremtok::pairdist {

void Spherical_Envelope(std::span<const float> r, float size, int terms, std::span<float> envelope,
                        std::span<float> derivative)
{
    std::fill(envelope.begin(), envelope.end(), 0.0f);
    std::fill(derivative.begin(), derivative.end(), 0.0f);
    const int n_terms = std::max(terms, 3);
    const double nn = n_terms;
    // The coefficients of the sphere's shape function: the minus before the cubic term keeps
    // the envelope positive and falling for every number of terms.
    std::vector<double> c(static_cast<std::size_t>(n_terms - 1));
    for (int m = 0; m <= n_terms - 2; ++m)
        c[static_cast<std::size_t>(m)] =
            1.0 - (m / nn) * (1.5 - (m - 1.0) * (m - 2.0) / (2.0 * (nn - 1.0) * (nn - 2.0)));
    const std::size_t n = std::min(r.size(), envelope.size());
    for (std::size_t l = 0; l < n; ++l) {
        const double x = static_cast<double>(r[l]) / size;
        // Poisson weights e^-x x^m / m! by their logarithms: no overflow for many terms.
        double p_sum = 0.0, q_sum = 0.0;
        if (x <= 0.0) {
            p_sum = c[0];
        } else {
            const double lx = std::log(x);
            double lp = -x;
            for (int m = 0; m <= n_terms - 2; ++m) {
                if (m > 0) lp += lx - std::log(static_cast<double>(m));
                const double w = std::exp(lp);
                p_sum += c[static_cast<std::size_t>(m)] * w;
                q_sum += c[static_cast<std::size_t>(m)] * m * w;
            }
        }
        envelope[l] = static_cast<float>(p_sum);
        if (l < derivative.size()) derivative[l] = static_cast<float>((x * p_sum - q_sum) / size);
    }
}

}  // namespace bremtok::pairdist
