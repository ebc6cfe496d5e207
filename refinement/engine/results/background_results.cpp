// The background of a pattern in the cycle results: its model's coefficients listed from the
// pattern's shifted slots, and the reset of transforming coefficients that ran away.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/results/cycle_results.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

using Items = std::vector<io::Out_Item>;

// Prints the background parameters of one pattern to the listing, the summary and, in the last
// cycle with Rpa > 0, the results records. List_Background_Parameters folds the sign into the
// model number nba and picks the blocks to print from it and from the pattern's flags. The blocks
// reach their numbers through one small view: values come live from the job's Pattern_Par, shifts
// and sigmas from the caller's arrays, which must outlive it. The slots are only read, except for
// nba = 1, where a reset may zero a value and overwrite its sigma; it has to come before the rows
// are collected.
struct Background_Work {
    Integer n = 0;
    const std::array<Real, NGL + 1>* shift = nullptr;
    std::array<Real, NGL + 1>* sigma = nullptr;

    Real value(Integer s) const { return Job().Globals.Pattern_Par(s, n); }
    Real d(Integer s) const { return (*shift)[static_cast<std::size_t>(s)]; }
    Real sd(Integer s) const { return (*sigma)[static_cast<std::size_t>(s)]; }
};

// Value, shift and sigma (with_shift) or value and sigma of slots first..last, after a head.
Items Rows(const Background_Work& w, Integer first, Integer last, bool with_shift, const char* head = nullptr)
{
    Items items;
    if (head != nullptr) items.emplace_back(head);
    // An empty range gives the head alone, as 291 to 290 does when there are no user profiles.
    for (Integer s = first; s <= last; ++s) {
        items.emplace_back(w.value(s));
        if (with_shift) items.emplace_back(w.d(s));
        items.emplace_back(w.sd(s));
    }
    return items;
}

// A keyword record of six values, then its "SIGM " record of their sigmas.
void Record_Pair(const Background_Work& w, const char* key, Integer first, Integer last)
{
    Items v{key}, s{"SIGM "};
    for (Integer q = first; q <= last; ++q) {
        v.emplace_back(w.value(q));
        s.emplace_back(w.sd(q));
    }
    // Callers pass exactly six slots, such as 14 to 19 or 26 to 31, so that values and sigmas each
    // fill one record of this layout.
    io::Write_Formatted(Results_Unit, "(A,6G12.4)", v);
    io::Write_Formatted(Results_Unit, "(A,6G12.4)", s);
}

// The coefficient models: header and groups of six slots from 14, the groups of .rpa records.
struct Series {
    Integer nba;  // as the control file gives it
    const char* out_head;
    const char* sum_head;
    Integer groups;      // groups of six slots listed
    Integer rpa_groups;  // groups of six slots in BACK/SIGM records
};
// Matched against the signed nba, so each number may stand here only once, or its coefficients
// would be printed twice. The two group counts can differ: for -5 the listing covers slots 14 to
// 37 (4 groups), the records slots 14 to 25 (2 groups).
constexpr std::array<Series, 5> Models{{
    {0, " => Background Polynomial Parameters ==>", " => Background Polynomial Parameters ==>", 1, 1},
    {-1, " => Background Polynomial Parameters ==>", " => Background Polynomial Parameters ==>", 1, 1},
    {-3, " => Background Polynomial Parameters ==>", " => Background Polynomial Parameters ==>", 2, 2},
    {-4, " =>  Cosine Fourier Background Parameters ==>", " => Cosine Fourier Background Parameters ==>", 3, 2},
    {-5, " =>  Chebychev Polynomials Background Parameters ==>", " => Chebychev Polynomials Background Parameters ==>", 4, 2},
}};

// Group g starts at slot 14 + 6g, so g = 2 covers 26 to 31. Only group 0 carries the heading; the
// inner parentheses of its layout repeat, which puts one slot on each line below it.
void Coefficients(const Background_Work& w, const Series& m, bool listing, bool last, bool rpa)
{
    for (Integer g = 0; g < m.groups; ++g) {
        const Integer first = 14 + 6 * g;
        if (listing)
            io::Write_Formatted(Listing_Unit, g == 0 ? "(A,/,(5X,3G12.5))" : "(5X,3G12.5)",
                                Rows(w, first, first + 5, true, g == 0 ? m.out_head : nullptr));
        if (last)
            io::Write_Formatted(Summary_Unit, g == 0 ? "(A,/,(29X,2G12.5))" : "(29X,2G12.5)",
                                Rows(w, first, first + 5, false, g == 0 ? m.sum_head : nullptr));
    }
    if (last) io::Write_Formatted(Summary_Unit, "(A)", {" "});
    if (rpa)
        for (Integer g = 0; g < m.rpa_groups; ++g) Record_Pair(w, "BACK ", 14 + 6 * g, 19 + 6 * g);
}

// Bc(k) in slot 25 + k with d(k) in slot 31 + k.
void Debye_Terms(const Background_Work& w, bool listing, bool last, bool rpa)
{
    // Each line pairs two slots six apart: k = 1 joins 26 with 32, k = 6 joins 31 with 37. The
    // items must alternate in this way because the layout holds one Bc group and one d group per
    // line.
    auto rows = [&](bool with_shift, const char* head, const char* columns) {
        Items items{head, columns};
        for (Integer k = 1; k <= 6; ++k) {
            const Items a = Rows(w, 25 + k, 25 + k, with_shift), b = Rows(w, 31 + k, 31 + k, with_shift);
            items.insert(items.end(), a.begin(), a.end());
            items.insert(items.end(), b.begin(), b.end());
        }
        return items;
    };
    if (listing)
        io::Write_Formatted(Listing_Unit, "(/,A,/,/,A,/,/,(3F10.4,2X,3F10.4))",
                            rows(true, " => Background Debye-Parameters ==>",
                                 "     Bc       DBc       SBc           d       Dd        Sd"));
    if (last) {
        io::Write_Formatted(Summary_Unit, "(/,A,/,/,A,/,/,(2F10.4,2X,2F10.4))",
                            rows(false, " => Background Debye-Parameters ==>", "      Bc        SBc            d       Sd"));
        io::Write_Formatted(Summary_Unit, "(A)", {" "});
    }
    // These records follow the BACK pair that Coefficients has already written for nba = -1, so
    // slots 14 to 19 come first in the results.
    if (rpa) {
        Record_Pair(w, "BACQ ", 26, 31);
        Record_Pair(w, "BACD ", 32, 37);
    }
}

// A refined stretch |c| above 0.1 or shift |d| above 3 goes back to 0, marked by sigma 0.9999.
void Reset_Transforming_Coefficients(const Background_Work& w)
{
    Pattern_Globals& g = Job().Globals;
    auto reset = [&](Integer s, Real bound) {
        // Slots without a parameter number keep the user's value, however large. The bound itself
        // is still accepted, and a NaN is not reset because its comparison is false.
        if (g.Pattern_Par_Number(s, w.n) == 0 || !(std::fabs(g.Pattern_Par(s, w.n)) > bound)) return;
        // The zero goes into the job's parameters and not just into the printout, so later
        // calculations start from it. A refined slot 16 at 0.15 becomes 0, while 0.08 stays.
        g.Pattern_Par(s, w.n) = 0.0f;
        (*w.sigma)[static_cast<std::size_t>(s)] = 0.9999f;
    };
    // Only the third and fourth coefficients are bounded; slots 14 and 15 are listed whatever
    // their size.
    reset(16, 0.1f);
    reset(17, 3.0f);
}

void Transforming_Coefficients(const Background_Work& w, bool listing, bool last, bool rpa)
{
    // Not tied to the output switches, so a cycle that prints nothing still resets.
    Reset_Transforming_Coefficients(w);
    if (listing)
        io::Write_Formatted(Listing_Unit, "(/,A,/,(10X,3F16.6))",
                            Rows(w, 14, 17, true, " => Background transforming coefficients ==>"));
    if (last) {
        // Both texts, four values and four sigmas travel in one list; their order has to match the
        // layout, which puts the sigmas on a line below the values.
        Items items{" => Background transforming coefficients  ==>", "         a/Sa          b/Sb          c/Sc          d/Sd "};
        for (Integer s = 14; s <= 17; ++s) items.emplace_back(w.value(s));
        for (Integer s = 14; s <= 17; ++s) items.emplace_back(w.sd(s));
        io::Write_Formatted(Summary_Unit, "(/,A,/,/,A,/,/,4(F14.5),/,4(F14.5))", items);
        io::Write_Formatted(Summary_Unit, "(A)", {" "});
    }
    if (rpa) {
        Items v{"BACT "}, s{"SIGM "};
        for (Integer q = 14; q <= 17; ++q) {
            v.emplace_back(w.value(q));
            s.emplace_back(w.sd(q));
        }
        io::Write_Formatted(Results_Unit, "(A,6G12.4)", v);
        io::Write_Formatted(Results_Unit, "(A,6G12.4)", s);
    }
}

}  // namespace

// sigma is not const because the reset for nba = 1 marks its slots there; the caller sees that
// change.
void List_Background_Parameters(Integer pattern, const std::array<Real, NGL + 1>& shift, std::array<Real, NGL + 1>& sigma,
                                const Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    const Pattern_Setup& p = m.Patterns;
    Background_Work w;
    w.n = pattern;
    w.shift = &shift;
    w.sigma = &sigma;
    const bool listing = s.Listing, last = s.Last, rpa = s.Last && m.Flags.Rpa > 0;
    // A sign of -1 selects the negative models: Nba = 5 becomes -5, the Chebychev row of the
    // table. Any other sign leaves Nba as it is.
    const Integer nba = p.Bkg_Sign(pattern) == -1 ? -p.Nba(pattern) : p.Nba(pattern);

    // The absolute value is needed below because nba may be negative here. Forty heights take
    // slots 14 to 53.
    if (p.Bkg_Refined(pattern)) {
        // Interpolation heights in slots 14 on; their count cannot pass the slots before 291.
        const Integer last_slot = 13 + std::min<Integer>(std::abs(nba), IBACP);
        const char* head = " => Background Parameters (linear interpolation)  ==>";
        if (listing) io::Write_Formatted(Listing_Unit, "(A,/,(5X,3G15.6))", Rows(w, 14, last_slot, true, head));
        if (last) io::Write_Formatted(Summary_Unit, "(A,/,(29X,2G15.6))", Rows(w, 14, last_slot, false, head));
    }
    // A number that is not in the table prints nothing here.
    for (const Series& model : Models)
        if (model.nba == nba) Coefficients(w, model, listing, last, rpa);
    if (nba == -1) Debye_Terms(w, listing, last, rpa);

    if (p.MORE(pattern) == 2 || p.MORE(pattern) == 3) {
        // The upper bound makes 290 + count at most NGL, the last valid index of the shift and
        // sigma arrays; a negative count becomes 0.
        const Integer count = std::clamp<Integer>(p.N_Bkg_Profiles(pattern), 0, NGL - 290);
        const char* head = " => Additional background coefficients (linear combination of user-given profiles)";
        if (listing) io::Write_Formatted(Listing_Unit, "(A,/,(5X,3F15.6))", Rows(w, 291, 290 + count, true, head));
        if (last) io::Write_Formatted(Summary_Unit, "(A,/,(29X,2F15.6))", Rows(w, 291, 290 + count, false, head));
    }
    if (nba == 1) Transforming_Coefficients(w, listing, last, rpa);
}

}  // namespace bremtok::engine
