// The reference problems of the Levenberg-Marquardt tests: data, starts and minima read from
// fixtures/lm_reference.txt (scripts/make_fitting_fixtures.py), residuals and Jacobians in float.
#pragma once

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "halvane/fitting/lsq/levenberg_marquardt.h"

namespace lm_test {

// Reads named fitting problems from a text fixture and supplies their residuals and analytic
// derivatives as callbacks for the least-squares drivers. Read_Problems fills a map keyed by
// problem name; Residuals and Jacobian pick their formulas by that same name, and an unmatched
// name ends in the last branch. Both formula functions work in double and narrow only the stored
// results. Der_Model and Dif_Model wrap them and hold a reference to the Problem, which must
// outlive the callback.
struct Problem {
    std::string name;
    int m = 0;
    int n = 0;
    std::vector<double> u, y;
    std::vector<float> start;
    std::vector<double> x, certified;
    double ssq = 0.0;
};

inline std::map<std::string, Problem> Read_Problems()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/lm_reference.txt");
    if (!in) throw std::runtime_error("lm_reference.txt missing");
    std::map<std::string, Problem> problems;
    // Points at the entry being filled and stays null until the first "problem" line, so data
    // lines must follow one. Entries of a std::map do not move when others are inserted, so the
    // pointer stays good.
    Problem* p = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        if (key == "problem") {
            Problem q;
            ls >> q.name >> q.m >> q.n;
            // Takes the address of the stored copy, not of the local q. A repeated name replaces
            // the earlier entry as a whole.
            p = &(problems[q.name] = q);
            continue;
        }
        std::vector<double> v;
        // Stops at the first word that is not a number; the count is not compared with m or n.
        for (double d; ls >> d;) v.push_back(d);
        auto floats = [&] { return std::vector<float>(v.begin(), v.end()); };
        if (key == "u") p->u = v;
        else if (key == "y") p->y = v;
        else if (key == "start") p->start = floats();
        else if (key == "x") p->x = v;
        else if (key == "ssq") p->ssq = v.at(0);
        else if (key == "certified") p->certified = v;
    }
    return problems;
}

// Residuals at x, computed in double and returned in single precision: the drivers, not the
// rounding inside a float model, decide how close the fit comes to the reference minimum.
inline void Residuals(const Problem& p, std::span<const float> xf, std::span<float> f)
{
    const std::vector<double> x(xf.begin(), xf.end());
    const std::string& k = p.name;
    auto put = [&](int i, double v) { f[i] = static_cast<float>(v); };
    if (k == "rosenbrock") {
        put(0, 10.0 * (x[1] - x[0] * x[0]));
        put(1, 1.0 - x[0]);
    } else if (k == "powell_singular") {
        put(0, x[0] + 10.0 * x[1]);
        put(1, std::sqrt(5.0) * (x[2] - x[3]));
        put(2, (x[1] - 2.0 * x[2]) * (x[1] - 2.0 * x[2]));
        put(3, std::sqrt(10.0) * (x[0] - x[3]) * (x[0] - x[3]));
    } else if (k == "bard") {
        for (int i = 0; i < p.m; ++i) {
            // Here u comes from the index and p.u is not read: i = 0 gives 1, 15, 1, i = 7 gives
            // 8, 8, 8 and i = 14 gives 15, 1, 1.
            const double ui = i + 1, vi = 16.0 - ui, wi = std::min(ui, vi);
            put(i, p.y[i] - (x[0] + ui / (x[1] * vi + x[2] * wi)));
        }
    } else if (k == "kowalik_osborne") {
        for (int i = 0; i < p.m; ++i) {
            const double ui = p.u[i];
            put(i, p.y[i] - x[0] * (ui * ui + ui * x[1]) / (ui * ui + ui * x[2] + x[3]));
        }
    } else {  // misra1a
        for (int i = 0; i < p.m; ++i) put(i, p.y[i] - x[0] * (1.0 - std::exp(-x[1] * p.u[i])));
    }
}

inline void Jacobian(const Problem& p, std::span<const float> xf, halvane::mathgen::Matrix_Ref<float> J)
{
    const std::vector<double> x(xf.begin(), xf.end());
    const std::string& k = p.name;
    auto put = [&](int i, int j, double v) { J(i, j) = static_cast<float>(v); };
    // The first two branches store only their nonzero entries. Without this clearing, J(1, 1) of
    // rosenbrock would keep whatever the caller's matrix held before.
    for (int j = 0; j < p.n; ++j)
        for (int i = 0; i < p.m; ++i) J(i, j) = 0.0f;
    if (k == "rosenbrock") {
        put(0, 0, -20.0 * x[0]);
        put(0, 1, 10.0);
        put(1, 0, -1.0);
    } else if (k == "powell_singular") {
        const double s5 = std::sqrt(5.0), s10 = std::sqrt(10.0);
        put(0, 0, 1.0);
        put(0, 1, 10.0);
        put(1, 2, s5);
        put(1, 3, -s5);
        // Chain rule on the squared difference: x[1] = 3 and x[2] = 1 give a difference of 1,
        // hence 2 here and -4 in the next column.
        put(2, 1, 2.0 * (x[1] - 2.0 * x[2]));
        put(2, 2, -4.0 * (x[1] - 2.0 * x[2]));
        put(3, 0, 2.0 * s10 * (x[0] - x[3]));
        put(3, 3, -2.0 * s10 * (x[0] - x[3]));
    } else if (k == "bard") {
        for (int i = 0; i < p.m; ++i) {
            const double ui = i + 1, vi = 16.0 - ui, wi = std::min(ui, vi);
            const double den = x[1] * vi + x[2] * wi;
            put(i, 0, -1.0);
            // Positive because the residual is data minus model and the model falls as den grows.
            // With x[1] = x[2] = 1 and i = 0, den is 16 and the entry 15/256.
            put(i, 1, ui * vi / (den * den));
            put(i, 2, ui * wi / (den * den));
        }
    } else if (k == "kowalik_osborne") {
        for (int i = 0; i < p.m; ++i) {
            const double ui = p.u[i];
            const double num = ui * ui + ui * x[1], den = ui * ui + ui * x[2] + x[3];
            put(i, 0, -num / den);
            put(i, 1, -x[0] * ui / den);
            put(i, 2, x[0] * num * ui / (den * den));
            put(i, 3, x[0] * num / (den * den));
        }
    } else {
        for (int i = 0; i < p.m; ++i) {
            const double e = std::exp(-x[1] * p.u[i]);
            put(i, 0, -(1.0 - e));
            put(i, 1, -x[0] * p.u[i] * e);
        }
    }
}

inline halvane::lsq::LM_Der_Model Der_Model(const Problem& p)
{
    // The sizes passed in are ignored, since p carries its own. Flag 1 fills only f and flag 2
    // only J; other values leave both untouched.
    return [&p](int, int, std::span<const float> x, std::span<float> f, halvane::mathgen::Matrix_Ref<float> J,
                int& iflag) {
        if (iflag == 1) Residuals(p, x, f);
        else if (iflag == 2) Jacobian(p, x, J);
    };
}

inline halvane::lsq::LM_Dif_Model Dif_Model(const Problem& p)
{
    return [&p](int, int, std::span<const float> x, std::span<float> f, int& iflag) {
        // Unlike the derivative model, any nonzero flag asks for residuals here; zero leaves f as
        // it was.
        if (iflag != 0) Residuals(p, x, f);
    };
}

}  // namespace lm_test
