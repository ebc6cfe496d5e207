// Random and semirandom layer sequences.
#include "stacking/sequences.h"

#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace bremtok::stacking {

namespace io = halvane::io;

namespace {

// The smallest layer whose cumulative probability reaches a uniform draw; 0 when none does.
template <class Prob>
int Draw(Stacking_Model& m, Prob prob)
{
    // The draw is compared with a running sum. With probabilities 0.2, 0.5 and 0.3 a draw of 0.6
    // passes 0.2, stops at 0.7 and gives layer 2.
    double x = m.uniform_draw();
    // A draw of exactly 1 would miss a sum that rounding has left just under 1, so it is lowered
    // to 0.9999999.
    if (x == 1.0) x -= 1e-7;
    int k = 1;
    double cum = prob(1);
    while (x > cum) {
        if (++k > m.n_layers) return 0;
        cum += prob(k);
    }
    return k;
}

int Draw_After(Stacking_Model& m, int p)
{
    return Draw(m, [&](int k) { return m.alpha_ij(k, p); });
}

bool Failed_At(int position)
{
    io::Write_Formatted(io::Console_Out, "(a,a,i4,a)", {" ERROR: ", "GETLAY could not generate layer ", position, ".$"});
    return false;
}

}  // namespace

bool GETLAY(Stacking_Model& m)
{
    if (!Check_Stacking_Capacities(m)) return false;
    io::Write_List(io::Console_Out, {" => Generating a random sequence of ", m.l_cnt, " layers."});
    const int n = static_cast<int>(std::lround(m.l_cnt));
    auto& seq = m.l_seq;

    int pos = 2;
    if (seq(1) == 0) {
        seq(1) = Draw(m, [&](int k) { return m.exist_prob(k); });
        if (seq(1) == 0) {
            io::Write_Formatted(io::Console_Out, "(a,a)", {" ERROR: ", "GETLAY could not generate the first layer."});
            return false;
        }
    } else {
        int m0 = 2;
        while (m0 <= n && seq(m0) != 0) ++m0;
        // A sequence given in full is kept as it stands and uses up no random draws.
        if (m0 > n) return true;
        seq(m0) = Draw_After(m, seq(m0 - 1));
        if (seq(m0) == 0) return Failed_At(m0);
        pos = m0 + 1;
    }

    while (pos <= n) {
        if (seq(pos) == 0) {
            seq(pos) = Draw_After(m, seq(pos - 1));
            if (seq(pos) == 0) return Failed_At(pos);
            ++pos;
        } else if (m.alpha_ij(seq(pos), seq(pos - 1)) != 0.0) {
            ++pos;
        } else {
            // The run of given layers from pos moves one place down over its predecessor.
            int r = pos;
            while (r + 1 <= n && seq(r + 1) != 0) ++r;
            // Copying upward from pos is what keeps the run intact, since each entry is read
            // before it is overwritten. With n = 5, layers 1 2 3 3 0 and pos = 3, a 3 that cannot
            // follow 2 gives 1 3 3 0 0. The freed place 4 is then drawn after the last 3, and pos
            // never moves back.
            for (int q = pos; q <= r; ++q) seq(q - 1) = seq(q);
            seq(r) = 0;
            pos = r;
        }
    }
    return true;
}

}  // namespace bremtok::stacking
