// The higher atom slots in the cycle results: displacement waves of modulated phases, internal
// coordinates of rigid-body atoms and anisotropic displacements with their ellipsoids.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "refinement/engine/results/cycle_results.h"
#include "refinement/engine/results/thermal_ellipsoids.h"

namespace bremtok::engine {

namespace io = halvane::io;
using Items = std::vector<io::Out_Item>;

namespace {

// Passes atom slots 9 and up through the shift rule and prints what they become, in the listing
// and, in the last cycle, in the summary. Both listing functions walk the atoms offset + 1 to
// offset + Nat(v) of one phase and call Move_Slots before they read Atom_Par, so the printed
// values are those the rule leaves behind. Move_Slots also runs when nothing is printed, so
// skipping these calls in a quiet cycle would skip the rule for their slots. The state s is shared
// with the other result sections and carries the Listing and Last switches.
constexpr double Degrees = 57.29577951308232;

// Indexed by the slot number itself, hence the extra element: entry 0 is not used. Slots outside
// the range given to Move_Slots keep shift and sigma 0.
struct Slot_Work {
    std::array<Real, NAT_P + 1> shift{}, sigma{};
};

// An empty range (first > last) calls the rule for no slot and returns zeros. The caller chooses
// the relaxation: R_at for waves, R_an for rigid-body and anisotropic slots.
Slot_Work Move_Slots(Integer i, Integer first, Integer last, Real relaxation, Cycle_Results_State& s)
{
    Phase_Atoms& at = Job().Atoms;
    Slot_Work w;
    for (Integer q = first; q <= last; ++q) {
        const Slot_Change c = Apply_Shift_Rule(at.Atom_Par(i, q), at.Atom_Par_Number(i, q), at.Atom_Code(i, q), relaxation, s);
        w.shift[static_cast<std::size_t>(q)] = c.shift;
        w.sigma[static_cast<std::size_t>(q)] = c.sigma;
    }
    return w;
}

// Layered phases list the stacking coordinate in angstrom (as the atom table does).
std::array<Real, 3> Layer_Factors(Integer v)
{
    const Phase_Setup& ph = Job().Phases;
    std::array<Real, 3> f{1.0f, 1.0f, 1.0f};
    // A layer axis outside 1 to 3 leaves all factors at 1. With axis 3 and c = 14 the factors are
    // 1, 1, 14, so a fractional shift of 0.01 is listed as 0.14.
    const Integer layer = ph.Layer_Axis(v);
    if (layer >= 1 && layer <= 3) f[static_cast<std::size_t>(layer - 1)] = ph.Phase_Cell(v).Cell_Lengths[static_cast<std::size_t>(layer - 1)];
    return f;
}

}  // namespace

// Each wave takes seven slots from 19 on: three components, three imaginary components and a
// phase. Wave 1 has slots 19 to 25, wave 2 slots 26 to 32.
void List_Displacement_Waves(Integer v, Integer offset, Cycle_Results_State& s)
{
    Job_Model& m = Job();
    Phase_Atoms& at = m.Atoms;
    if (s.Listing)
        io::Write_Formatted(Listing_Unit, "(/,/,A,/,/,A)",
                            {" => Atomic Displacement parameters, shifts, and standard deviations",
                             " Atom      Dx     dDx    sDx     Dy     dDy    sDy     Dz     dDz    sDz         DPhas  dDPhas sDPhas"});
    if (s.Last)
        io::Write_Formatted(Summary_Unit, "(/,A,/,/,A,/)",
                            {" ==> Atomic Displacement parameters:",
                             "  Name     Dx    sDx    Dy    sDy    Dz    sDz    sD     DPhas   sDPhas"});
    for (Integer i = offset + 1; i <= offset + m.Phases.Nat(v); ++i) {
        // Nki is clamped because it sets the last slot, 18 + 7 * waves. Two waves give slots 19 to
        // 32; no wave gives 19 to 18, an empty range.
        const Integer waves = std::clamp<Integer>(at.Nki(i), 0, N_Harmonic_Max);
        Slot_Work w = Move_Slots(i, 19, 18 + 7 * waves, m.Flags.R_at, s);
        // Wave deviations of 1 or more are shown as 0.999999. The cap belongs to this function:
        // List_Rigid_Or_Anisotropic prints its sigmas as Move_Slots returns them.
        for (Real& g : w.sigma)
            if (g >= 1.0f) g = 0.999999f;
        auto triples = [&](Items& items, Integer from, Integer to) {
            for (Integer q = from; q <= to; ++q)
                items.insert(items.end(), {at.Atom_Par(i, q), w.shift[static_cast<std::size_t>(q)], w.sigma[static_cast<std::size_t>(q)]});
        };
        auto pairs = [&](Items& items, Integer from, Integer to) {
            // The summary shows the deviation in units of the fifth decimal of its F8.5 value,
            // truncated: 0.001234 gives 123.4 and prints as (123).
            for (Integer q = from; q <= to; ++q)
                items.insert(items.end(), {at.Atom_Par(i, q), halvane::mathgen::Int_Toward_Zero(w.sigma[static_cast<std::size_t>(q)] * 100000.0f)});
        };
        // An atom without waves still lists its first wave's slots.
        for (Integer k = 1; k <= std::max<Integer>(waves, 1); ++k) {
            // For k = 3 this is slot 33; q to q + 2 fill the first row and q + 3 to q + 6 the
            // second.
            const Integer q = 19 + 7 * (k - 1);
            if (s.Listing) {
                Items a, b;
                if (k == 1) a.emplace_back(at.Atom(i)); else a.emplace_back("         ");
                triples(a, q, q + 2);
                b.emplace_back(k == 1 ? "    " : "         ");
                triples(b, q + 3, q + 6);
                b.emplace_back("  <-- imaginary component+phase");
                io::Write_Formatted(Listing_Unit, k == 1 ? "(1X,A,2X,3(3F8.5,1X))" : "(A,3(3F8.5,1X))", a);
                io::Write_Formatted(Listing_Unit, k == 1 ? "(1X,A,2X,4(3F8.5,1X),A)" : "(A,4(3F8.5,1X),A)", b);
            }
            if (s.Last) {
                Items a{at.Atom(i)}, b{k == 1 ? "      " : "    "};
                pairs(a, q, q + 2);
                pairs(b, q + 3, q + 6);
                b.emplace_back(" <-- imaginary components");
                io::Write_Formatted(Summary_Unit, "(1X,A,2X,3(F8.5,'(',I4,') '))", a);
                io::Write_Formatted(Summary_Unit, "(1X,A,2X,4(F8.5,'(',I4,') '),A)", b);
            }
        }
    }
}

// The phase type decides what is listed: |Jbt| = 4 gives the internal coordinates, every other
// type the six anisotropic betas. Headers need a pattern in use, but the atom rows and the shift
// rule do not depend on that.
void List_Rigid_Or_Anisotropic(Integer v, Integer offset, Cycle_Results_State& s)
{
    Job_Model& m = Job();
    Phase_Atoms& at = m.Atoms;
    const bool rigid = std::abs(m.Phases.Jbt(v)) == 4;
    bool any_pattern = false;
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) any_pattern = any_pattern || m.Flags.Pattern_Flag(p) != 0;
    if (any_pattern && rigid) {
        if (s.Listing)
            io::Write_Formatted(Listing_Unit, "(/,2A,/,2A,/,A,/)",
                                {" Atom        r9       dr9       sr9", "     the10      dt10      st10     phi11      dP11      sP11",
                                 "           Xo12      dX12      sX12      Yo13      dY13      sY13", "      Zo14      dZ14      sZ14",
                                 "          Chi15      dC15      sC15"});
        if (s.Last)
            io::Write_Formatted(Summary_Unit, "(/,A,/,/,A,/,A,/)",
                                {" =>  Rigid Body parameters (internal coordinates, Xo,Yo,Zo and CHI_RGB):",
                                 " Name     r9     the10     phi11      Xo12      Yo13      Zo14     Chi15",
                                 "         sr9      sr10      sp11      sX12      sY13      sZ14      sC15"});
    } else if (any_pattern) {
        if (s.Listing)
            io::Write_Formatted(Listing_Unit, "(/,2A,/,2A)",
                                {" Atom         B11      DB11      SB11       B22      DB22", "      SB22       B33      DB33      SB33",
                                 "              B12      DB12      ", "SB12       B13      DB13      SB13       B23      DB23      SB23"});
        if (s.Last)
            io::Write_Formatted(Summary_Unit, "(/,A,/,/,A,/,A,/)",
                                {" =>   Anisotropic Betas*1E04", " Name        B11     B22     B33     B12     B13     B23  ",
                                 "            sB11    sB22    sB33    sB12    sB13    sB23  "});
    }
    // The two ranges overlap in slots 13 to 15, which hold Yo, Zo and Chi for a rigid-body phase
    // but B11, B22 and B33 otherwise. The slots must therefore not be read without the phase type.
    const Integer first = rigid ? 9 : 13, last = rigid ? 15 : 18;
    const std::array<Real, 3> f = Layer_Factors(v);
    for (Integer i = offset + 1; i <= offset + m.Phases.Nat(v); ++i) {
        // Called outside the Listing and Last tests, so the slots go through the rule in every
        // cycle that reaches this function.
        const Slot_Work w = Move_Slots(i, first, last, m.Flags.R_an, s);
        auto x = [&](Integer q) { return at.Atom_Par(i, q); };
        auto d = [&](Integer q) { return w.shift[static_cast<std::size_t>(q)]; };
        auto g = [&](Integer q) { return w.sigma[static_cast<std::size_t>(q)]; };
        if (!rigid) {
            if (s.Listing) {
                Items items{at.Atom(i)};
                for (Integer q = 13; q <= 18; ++q) items.insert(items.end(), {x(q), d(q), g(q)});
                io::Write_Formatted(Listing_Unit, "(1X,A,9F10.6,/,7X,9F10.6)", items);
            }
            if (s.Last) {
                Items items{at.Atom(i)};
                std::array<Real, 6> betas{};
                // One expression fills both the printed row and betas, so Thermal_Ellipsoids
                // receives the coefficients already multiplied by 10000, in the order 11, 22, 33,
                // 12, 13, 23. A stored 0.00123 is printed and passed on as 12.3.
                for (Integer q = 13; q <= 18; ++q) items.emplace_back(betas[static_cast<std::size_t>(q - 13)] = x(q) * 10000.0f);
                for (Integer q = 13; q <= 18; ++q) items.emplace_back(g(q) * 10000.0f);
                io::Write_Formatted(Summary_Unit, "(1X,A,1X,6F8.1,/,8X,6F8.1)", items);
                Thermal_Ellipsoids(v, betas);
            }
            continue;
        }
        // Factors of each internal slot: degrees for the angles of the kind, layers for Xo..Zo.
        std::array<double, 7> k{1, 1, 1, f[0], f[1], f[2], Degrees};
        // With Vek below 1 the slots are listed as stored, so the layer factors and the degrees of
        // Chi are dropped too.
        const bool plain = at.Vek(i) < 1;
        if (plain) k = {1, 1, 1, 1, 1, 1, 1};
        else if (at.Mag(i) == 2) k[1] = Degrees;
        else if (at.Mag(i) != 1) k[1] = k[2] = Degrees;
        // Value, shift and sigma of a slot take the same factor, so they stay in one unit. The
        // stored slot remains in radians or cell fractions.
        auto scaled = [&](Integer q, Real y) { return static_cast<Real>(y * k[static_cast<std::size_t>(q - 9)]); };
        if (s.Listing) {
            Items items{at.Atom(i)};
            for (Integer q = 9; q <= 15; ++q) items.insert(items.end(), {scaled(q, x(q)), scaled(q, d(q)), scaled(q, g(q))});
            // The second layout follows the factors: slot 9 with six decimals, slots 10 and 11
            // with three, slots 12 to 14 with six and slot 15 with three. A change in the slot
            // order has to be made in the layout as well.
            io::Write_Formatted(Listing_Unit,
                                plain ? "(1X,A,9F10.6,/,7X,9F10.6,/,7X,9F10.6,/,7X,9F10.6)"
                                      : "(1X,A,3F10.6,6F10.3,/,7X,9F10.6,/,7X,3F10.3,6F10.6,/,7X,9F10.6)",
                                items);
        }
        if (s.Last) {
            Items items{at.Atom(i)};
            if (plain) {
                for (Integer q = 9; q <= 15; ++q) items.emplace_back(x(q));
                for (Integer q = 9; q <= 15; ++q) items.emplace_back(g(q));
                io::Write_Formatted(Summary_Unit, "(1X,A,6(1X,F9.5),/,7X,8(1X,F9.5))", items);
            } else {
                // Here each value is followed by its own sigma, unlike the plain branch, which
                // writes seven values and then seven sigmas. The layout counts on these pairs: 2
                // numbers for slot 9, 4 for slots 10 and 11, 6 for slots 12 to 14 and 2 for slot
                // 15.
                for (Integer q = 9; q <= 15; ++q) items.insert(items.end(), {scaled(q, x(q)), scaled(q, g(q))});
                io::Write_Formatted(Summary_Unit, "(1X,A,2(1X,F9.5),4(1X,F9.3),/,7X,6(1X,F9.5),2(1X,F9.3))", items);
            }
        }
    }
}

}  // namespace bremtok::engine
