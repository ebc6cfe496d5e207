// The form-factor parameters of atoms with refinable form factors (N_t 4 or 5) in the cycle
// results: runaway shifts frozen, the coefficients listed and the moment of a moment model.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/results/cycle_results.h"

namespace bremtok::engine {

namespace io = halvane::io;
using Items = std::vector<io::Out_Item>;

// Moves, records and lists the form-factor slots of a phase's atoms, one atom at a time. A first
// pass over the slots from 13 up collects shift and sigma of each in d and g; the listing, the
// summary and the moment are then built from those arrays and from the values already moved. It
// has to run after List_Rigid_Or_Anisotropic, which moves the lower slots. Listing and Last only
// choose what is printed: the slots are moved whatever they say.
void List_Form_Factor_Parameters(Integer v, Integer offset, Cycle_Results_State& s)
{
    Job_Model& m = Job();
    Phase_Atoms& at = m.Atoms;
    const bool rigid = m.Phases.Jbt(v) == 4;
    if (s.Listing) {
        io::Write_Formatted(Listing_Unit, "(/,1X,A,/)", {"=>", "Form-Factor Parameters and ADPs:"});
        io::Write_Formatted(Listing_Unit, "(/,1X,A)", {"Atom      f1,3..     df1,3..     sf1,3..      f2,4..     df2,4..     sf2,4.."});
        io::Write_Formatted(Listing_Unit, "(/,1X,A,/)", {"Atom      beta11    dbeta11    sbeta11   .... beta23    dbeta23      sbeta23"});
    }
    if (s.Last) {
        io::Write_Formatted(Summary_Unit, "(/,1X,A,A,/)", {"=>", "Form-Factor Parameters and ADPs:"});
        for (const char* t : {"Atom        f1        f2        f3        f4        f5        f6        f7",
                              "           sf1       sf2       sf3       sf4       sf5       sf6       sf7",
                              "            f8        f9       f10       f11       f12       f13       f14",
                              "           sf8       sf9      sf10      sf11      sf12      sf13      sf14",
                              "         bet11     bet22     bet33     bet12     bet13     bet23",
                              "        sbet11    sbet22    sbet33    sbet12    sbet13    sbet23"})
            io::Write_Formatted(Summary_Unit, "(A)", {t});
    }
    // The anisotropic section moved the displacement slots already (13 to 18; 13 to 15 of a
    // rigid-body atom): they are listed here with the shifts they got, not moved again.
    const Integer moved_up_to = rigid ? 15 : 18;
    for (Integer i = offset + 1; i <= offset + m.Phases.Nat(v); ++i) {
        // In a rigid-body phase the atoms may be of mixed kinds, and those with N_t below 4 are
        // left out here; in other phases no atom is tested.
        if (rigid && at.N_t(i) < 4) continue;
        // Indexed by slot number, so d[19] and g[19] belong to slot 19; entries below 13 are not
        // used.
        std::array<Real, NAT_P + 1> d{}, g{};
        for (Integer p = 13; p <= NAT_P; ++p) {
            const Integer k = at.Atom_Par_Number(i, p);
            const Real mult = at.Atom_Code(i, p);
            // Only works out the change: the slot's value is not passed in, so the size of the
            // shift can be judged before anything is moved.
            Slot_Change c = Slot_Shift_Of(k, mult, m.Flags.R_an);
            // Slots with parameter number 0 are not refined, so they are neither moved nor
            // recorded, but they still enter d and g for the listing.
            if (p > moved_up_to && k != 0) {
                // The comparison is strict and ignores the sign: a shift of 10 is applied, one of
                // -10.5 is frozen.
                if (std::fabs(c.shift) > 10.0f) {
                    // A runaway shift keeps the previous value for this cycle.
                    c = {};
                    Write_Message(" Warning! A form-factor parameter is undergoing a crazy variation!");
                    Write_Message(" Program is fixing such parameter to its previous value! ");
                    // Written even when Listing is off, once for each frozen slot, so the warning
                    // is not lost in cycles that print no tables.
                    io::Write_Formatted(Listing_Unit, "(/,A,/,A)",
                                        {" ----> Warning! Some form-factor parameter is undergoing a crazy variation!",
                                         "       Program is fixing such parameter to its previous value (s.d. unreliable)"});
                } else {
                    c = Shift_Slot(at.Atom_Par(i, p), k, mult, m.Flags.R_an, s);
                }
                // Runs for frozen slots too, and after the move, so what is recorded is the value
                // the slot now holds together with the change it really got.
                Record_Slot(k, mult, at.Atom_Par(i, p), c, s);
            }
            d[static_cast<std::size_t>(p)] = c.shift;
            g[static_cast<std::size_t>(p)] = c.sigma;
        }
        auto x = [&](Integer q) { return at.Atom_Par(i, q); };
        // Value, shift and sigma side by side for each slot; at six numbers to a line, two slots
        // share a line, as in the listing's headings.
        auto triples = [&](Integer from, Integer to) {
            Items items;
            for (Integer q = from; q <= to; ++q) items.insert(items.end(), {x(q), d[static_cast<std::size_t>(q)], g[static_cast<std::size_t>(q)]});
            return items;
        };
        // All values first, then all sigmas, to fit the summary's paired headings: 19 to 25 gives
        // f1 to f7 followed by sf1 to sf7. It appends, so several ranges can share one record.
        auto values_sigmas = [&](Items& items, Integer from, Integer to) {
            for (Integer q = from; q <= to; ++q) items.emplace_back(x(q));
            for (Integer q = from; q <= to; ++q) items.emplace_back(g[static_cast<std::size_t>(q)]);
        };
        if (s.Listing) {
            Items items{at.Atom(i)};
            const Items t = triples(13, 32);
            items.insert(items.end(), t.begin(), t.end());
            io::Write_Formatted(Listing_Unit, "(1X,A,6F12.6,/,6(7X,6F12.6,/))", items);
        }
        if (s.Last) {
            Items items{at.Atom(i)};
            values_sigmas(items, 19, 25);
            values_sigmas(items, 26, 32);
            io::Write_Formatted(Summary_Unit, "(1X,A,7(1X,F9.5),/,3(7X,7(1X,F9.5),/))", items);
        }
        const std::string type(at.Typ(i).trimmed());
        bool model = true;
        Real moment = 0.0f, sigma = 0.0f;
        if (type == "DIPO" || type == "DISP" || type == "HXAP" || type == "QUAD") {
            moment = x(19);
            sigma = g[19];
        } else if (type == "MULT") {
            // The moment is the sum of two slots, and the sigmas are added directly, not in
            // quadrature: 0.03 and 0.04 give 0.07, the largest deviation the sum can have, reached
            // at full correlation.
            moment = x(19) + x(21);
            sigma = g[19] + g[21];
            // The common block stops at slot 32, so the further coefficients of this model are
            // printed only here.
            if (s.Listing) io::Write_Formatted(Listing_Unit, "(9(5X,6F12.6,/))", triples(33, 50));
            if (s.Last) {
                Items items;
                values_sigmas(items, 33, 39);
                values_sigmas(items, 40, 46);
                values_sigmas(items, 47, 50);
                io::Write_Formatted(Summary_Unit, "(4(5X,7(1X,F9.5),/),2(5X,4(1X,F9.5),/))", items);
            }
        } else {
            model = false;
        }
        if (at.N_t(i) == 5) {
            if (s.Listing) {
                Items items{at.Atom(i)};
                const Items t = triples(13, 18);
                items.insert(items.end(), t.begin(), t.end());
                io::Write_Formatted(Listing_Unit, "(1X,A,6F12.6,/,6(7X,6F12.6,/))", items);
            }
            // The summary's common block starts at slot 19, so the betas in 13 to 18 reach it only
            // through this branch.
            if (s.Last) {
                Items items{at.Atom(i)};
                values_sigmas(items, 13, 18);
                io::Write_Formatted(Summary_Unit, "(1X,A,6(1X,F9.5),/,3(5X,6(1X,F9.5),/))", items);
            }
        }
        // Other form-factor types have no moment to report; anything to be printed for every atom
        // must stay above this line.
        if (!model) continue;
        const Items line{"Magnetic Moment: ", moment, " (+/- ", sigma, ") Bohr magnetons"};
        if (s.Listing) io::Write_Formatted(Listing_Unit, "(8X,A,F10.4,A,F10.4,A,/)", line);
        if (s.Last) io::Write_Formatted(Summary_Unit, "(8X,A,F10.4,A,F10.4,A,/)", line);
    }
}

}  // namespace bremtok::engine
