// The stacking-loop check.
#include "stacking/loop_check.h"

#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace bremtok::stacking {

namespace io = halvane::io;

namespace {

// Sums the z-components of the stacking vectors around closed loops of layer types and decides
// whether the heights share a common unit. L_STEP lists the loops from one layer up to four and
// goes to a longer length only while no shorter one gave a height. Loop_Search carries the
// reference height and the outcome from loop to loop, and CHECK_Z_RATIO compares each new height
// with that reference. Rz turns a from-to pair into the (to, from) index order of the table.
double Rz(const Stacking_Model& m, int from, int to) { return m.stack_vec(3, to, from); }

// One instance serves a whole L_STEP call. A z1 of 0 means that no reference height has been taken
// yet, and found turns true with the first non-zero height.
struct Loop_Search {
    Stacking_Model& m;
    bool& ok;
    double z1 = 0.0;
    bool found = false;
    bool commensurate = true;
    bool failed = false;

    // Examines the closed loop path[0] -> ... -> path[n-1] -> path[0] when it may be examined.
    void Loop(std::initializer_list<int> layers)
    {
        // After a zero height or a height that does not fit, the outcome is settled, so the
        // remaining loops return at once.
        if (failed || !commensurate) return;
        const int* path = layers.begin();
        const int n = static_cast<int>(layers.size());
        // The modulo closes the loop: {1, 3} needs 1 to 3 and 3 to 1 both allowed, and a single
        // layer must be able to follow itself.
        for (int t = 0; t < n; ++t)
            if (!m.can_stack(path[(t + 1) % n], path[t])) return;
        double z = 0.0;
        for (int t = 0; t < n; ++t) z += Rz(m, path[t], path[(t + 1) % n]);
        if (z == 0.0) {
            CHECK_Z_RATIO(z1, z, ok);
            failed = true;
            if (n == 1) {
                io::Write_Formatted(io::Console_Out, "(1x,a)", {"L_STEP: Non-physical z-component of stacking vector."});
                io::Write_Formatted(io::Console_Out, "(1x,a,i2,a,i2,a)", {"Rz(", path[0], ",", path[0], ") = 0.0"});
            } else {
                io::Write_Formatted(io::Console_Out, "(1x,a)", {"L_STEP:Non-physical z-components of stacking vectors"});
                std::string terms;
                for (int t = 0; t < n; ++t) {
                    if (t > 0) terms += " + ";
                    terms += io::Format("(a,i2,a,i2,a)", {"Rz(", path[t], ",", path[(t + 1) % n], ")"});
                }
                io::Write_Formatted(io::Console_Out, "(1x,a)", {terms + " = 0.0"});
            }
            return;
        }
        // This has to be read before the call, which stores z in a z1 that is still 0.
        const bool first = z1 == 0.0;
        const bool whole = CHECK_Z_RATIO(z1, z, ok);
        if (!first) commensurate = commensurate && whole;
        found = true;
    }
};

}  // namespace

bool CHECK_Z_RATIO(double& z1, double z, bool& ok)
{
    if (z == 0.0) {
        ok = false;
        return false;
    }
    if (z1 == 0.0) {
        z1 = z;
        return true;
    }
    const double r = z / z1;
    // The tolerance grows with the ratio: r = 5.004 is off by 0.004 and passes against 0.005004,
    // while r = 1.5 is off by 0.5 and fails.
    return std::fabs(std::round(r) - r) <= 0.001 * r;
}

void L_STEP(bool& ok, Stacking_Model& m)
{
    const int n = m.n_layers;
    Loop_Search s{m, ok};
    for (int i = 1; i <= n; ++i) s.Loop({i});
    if (n >= 2 && !s.found)
        for (int i = 1; i < n; ++i)
            for (int j = i + 1; j <= n; ++j) s.Loop({i, j});
    if (n >= 3 && !s.found)
        for (int i = 1; i <= n; ++i)
            for (int j = i + 1; j <= n; ++j)
                for (int k = j + 1; k <= n; ++k) {
                    // Rotating a loop leaves its height unchanged, so i stays first; three
                    // different layers then have two distinct orders, one for each sense of going
                    // round.
                    s.Loop({i, j, k});
                    s.Loop({i, k, j});
                }
    if (n >= 4 && !s.found)
        for (int i = 1; i <= n; ++i)
            for (int j = i + 1; j <= n; ++j)
                for (int k = j + 1; k <= n; ++k)
                    for (int q = k + 1; q <= n; ++q) {
                        // With i held first, the other three layers can follow in 3! = 6 orders,
                        // all listed here.
                        s.Loop({i, j, k, q});
                        s.Loop({i, j, q, k});
                        s.Loop({i, k, j, q});
                        s.Loop({i, k, q, j});
                        s.Loop({i, q, j, k});
                        s.Loop({i, q, k, j});
                    }
    if (s.failed) return;
    m.sharp_features = s.found && s.commensurate;
}

}  // namespace bremtok::stacking
