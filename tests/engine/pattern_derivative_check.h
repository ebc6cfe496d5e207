// Test helper: every derivative column of a calculated pattern against extrapolated central
// differences of the pattern itself, the parameters moved as the update moves them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/cw_job.h"

namespace bremtok_test {

using namespace bremtok::engine;

// A job to check, with the columns whose shape derivative is an approximation of its own
// and the tolerance they get.
struct Derivative_Case {
    std::string name;
    CW_Description desc;
    std::map<std::string, double> loose;  // column name -> tolerance
    void (*prepare)(Job_Model&) = nullptr;  // changes after the reflections are generated
};

// The pattern is single precision: the extrapolated differences agree with an exact column to
// a few parts in a thousand.
inline constexpr double Exact = 3e-3;


// The relative error of every column: |D - FD| / |FD| over the points (Euclidean norms).
inline std::vector<std::pair<std::string, double>> Column_Errors(const CW_Description& desc)
{
    Job_Model& m = Job();
    const int npts = m.Patterns.NPTS(1), npar = m.Flags.N_Refined_Params;
    std::vector<float> base, deriv;
    Calculate_CW_Pattern(&base, &deriv);
    std::vector<std::pair<std::string, double>> out;
    for (int q = 0; q < npar; ++q) {
        const CW_Parameter& p = desc.refined[static_cast<std::size_t>(q)];
        // The parameter's moves as its first place took them in single precision.
        std::vector<float> kept;
        for (const CW_Place& pl : p.places) kept.push_back(Place_Value(pl));
        auto restore = [&] {
            for (std::size_t j = 0; j < p.places.size(); ++j) Place_Value(p.places[j]) = kept[j];
            Shift_Parameter(p, 0.0f);
        };
        auto pattern_at = [&](float delta, std::vector<float>& y) {
            Shift_Parameter(p, delta);
            const double moved = (static_cast<double>(Place_Value(p.places[0])) - kept[0]) / p.places[0].mult;
            Calculate_CW_Pattern(&y);
            restore();
            return moved;
        };
        // Central differences over h and 2h, extrapolated (error of order h^4): steps large
        // enough to stand out of the single-precision rounding of the pattern.
        std::vector<float> u1, d1, u2, d2;
        const double m1 = pattern_at(p.step, u1) - pattern_at(-p.step, d1);
        const double m2 = pattern_at(2.0f * p.step, u2) - pattern_at(-2.0f * p.step, d2);
        auto fd_at = [&](std::size_t i) {
            const double f1 = (static_cast<double>(u1[i]) - d1[i]) / m1;
            const double f2 = (static_cast<double>(u2[i]) - d2[i]) / m2;
            return (4.0 * f1 - f2) / 3.0;
        };
        double num = 0.0, den = 0.0;
        for (int i = 0; i < npts; ++i) {
            const double fd = fd_at(static_cast<std::size_t>(i));
            const double d = deriv[static_cast<std::size_t>(i) * static_cast<std::size_t>(npar) + static_cast<std::size_t>(q)];
            num += (d - fd) * (d - fd);
            den += fd * fd;
        }
        out.emplace_back(p.name, den > 0.0 ? std::sqrt(num / den) : (num > 0.0 ? 1.0 : -1.0));
    }
    return out;
}

inline void Run_Case(const Derivative_Case& c)
{
    SCOPED_TRACE(c.name);
    Console_Capture quiet;
    Job_Model& m = Build_CW_Job(c.desc);
    if (c.prepare) c.prepare(m);
    // Reflections far beyond the pattern reach it only with the ends of their windows, where the
    // cut makes the pattern jump as the widths move: they are left without intensity.
    for (int k = 1; k <= m.Reflections.Nref_Phase(1, 1); ++k)
        if (m.Reflections.REFS(k, 2, 1) > c.desc.thmax + 5.0f)
            m.Reflections.REFS(k, 3, 1) = m.Reflections.Position_Free_Factor(k, 1) = 0.0f;
    Order_Reflections(1, m.Patterns.NPTS(1));
    for (const auto& [name, err] : Column_Errors(c.desc)) {
        const auto l = c.loose.find(name);
        const double tol = l == c.loose.end() ? Exact : l->second;
        std::printf("  %-12s %-14s %.2e\n", c.name.c_str(), name.c_str(), err);
        EXPECT_GE(err, 0.0) << name << ": the parameter moves nothing";
        EXPECT_LT(err, tol) << name;
    }
}

}  // namespace bremtok_test
