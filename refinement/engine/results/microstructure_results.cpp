// The peak-shift, strain and size blocks of a phase in a pattern in the cycle results, their
// terms by Laue class held as tables of labels, slots and layouts.
#include <algorithm>
#include <array>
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

// One line group of a Laue-class model: its header, the first of its packed slots and their
// count; the listing's fixed field of each value (width and decimals).
struct Term_Line {
    // A null header marks an unused entry, and the loops over the lines stop there, so used lines
    // must come first in the array.
    const char* header;
    // The line covers the slots first to first + count - 1, and the header must name its terms in
    // the same order.
    Integer first, count;
    // The defaults give F8.4. A line of six terms would then be 1 + 6 x 25 = 151 columns wide;
    // with 7 and 3 it is 1 + 6 x 22 = 133.
    int width = 8, decimals = 4;
};

// One row of the table below, found by the ModS value of the phase. Rows with fewer than four
// lines leave the rest with null headers.
struct Shift_Model {
    std::array<Integer, 5> mods;  // the ModS values it serves (0: none)
    std::array<Term_Line, 4> lines;
};

// Shared by the rows that have all five of these terms in slots 70 to 74.
constexpr const char* D4_5 =
    " =>        D4_400                   D4_040                   D4_004                   D4_220                     D4_202 ";

// The D2 terms start at slot 64 and the D4 terms at slot 70, packed without gaps for each class.
// The same slot can therefore mean different terms: D4_220 is slot 71 for ModS 113 but slot 73 for
// ModS 103. A change to a header, a first slot or a count has to be made together with the other
// two.
const std::array<Shift_Model, 8> Shift_Models{{
    {{113, 114},
     {{{" =>        D2_200", 64, 1}, {" =>        D4_400                   D4_220", 70, 2}}}},
    {{108, 109, 110, 111, 112},
     {{{" =>        D2_200              D2_002", 64, 2},
       {" =>        D4_400                   D4_004                   D4_112", 70, 3}}}},
    {{106, 107},
     {{{" =>        D2_200              D2_002", 64, 2},
       {" =>        D4_400                   D4_004                   D4_112                    D4_211 ", 70, 4}}}},
    {{104, 105},
     {{{" =>        D2_200              D2_002", 64, 2},
       {" =>        D4_400                   D4_004                   D4_220                     D4_202 ", 70, 4}}}},
    {{103},
     {{{" =>        D2_200              D2_020              D2_002", 64, 3}, {D4_5, 70, 5},
       {" =>        D4_022                 ", 75, 1}}}},
    {{102},
     {{{" =>        D2_200              D2_020              D2_002              D2_101", 64, 4}, {D4_5, 70, 5},
       {" =>        D4_022                   D4_121                   D4_301                   D4_103", 75, 4}}}},
    {{-102},
     {{{" =>        D2_200              D2_020              D2_002              D2_110", 64, 4}, {D4_5, 70, 5},
       {" =>        D4_022                   D4_112                   D4_310                   D4_130", 75, 4}}}},
    {{101},
     {{{" =>        D2_200              D2_020              D2_002              D2_011              D2_101              D2_110",
        64, 6, 7, 3},
       {D4_5, 70, 5},
       {" =>        D4_022                   D4_211                   D4_121                   D4_112                     D4_310",
        75, 5},
       {" =>        D4_301                   D4_130                   D4_103                   D4_013                     D4_031",
        80, 5}}}},
}};

// A group of S_HKL strain terms: listing header, summary header, slots; the summary layout
// when the class writes its own.
struct Strain_Group {
    // A null header here ends the groups of a class, as with the shift lines. The listing and
    // summary headers differ only in spacing, since the listing prints three numbers for each term
    // and the summary one.
    const char* out_header;
    const char* sum_header;
    Integer first, count;
    // Left null, the summary layout is built from the count; a count of 4 gives
    // "(4F12.6,/,4F12.6)".
    const char* sum_fmt = nullptr;
};

// One row of the strain table, found by the Strain-Model value. Its groups are written in order,
// each under its own header.
struct Strain_Class {
    std::array<Integer, 5> models;  // the Strain-Model values it serves (0: none)
    std::array<Strain_Group, 3> groups;
};

// The summary header shared by models 2, -2 and 1, whose first group holds the same five terms.
constexpr const char* S5_Sum = " =>    S_400       S_040       S_004       S_220       S_202 ";

// The terms are packed from slot 18, so their places depend on the class: S_220 is slot 19 for
// model 13 but slot 21 for model 2. The largest class, model 1, uses 18 to 32 and ends just before
// slot 33, which List_Strain_Model prints as the mixing parameter.
const std::array<Strain_Class, 8> Strain_Classes{{
    {{13, 14}, {{{" =>             S_400                        S_220", " =>    S_400       S_220", 18, 2}}}},
    {{8, 9, 10, 11, 12},
     {{{" =>             S_400                        S_004                        S_112", " =>    S_400       S_004       S_112",
        18, 3}}}},
    {{6, 7},
     {{{" =>             S_400                        S_004                        S_112                        S_211",
        " =>    S_400       S_004       S_112       S_211", 18, 4}}}},
    {{4, 5},
     {{{" =>             S_400                        S_004                        S_220                        S_202",
        " =>    S_400       S_004       S_220       S_202", 18, 4}}}},
    {{3},
     {{{" =>            S_400                       S_040                       S_004                       S_220                         "
        "S_202                       S_022",
        " =>    S_400       S_040       S_004       S_220       S_202       S_022", 18, 6}}}},
    {{2},
     {{{" =>           S_400                      S_040                      S_004                      S_220                      S_202 ",
        S5_Sum, 18, 5},
       {" =>           S_022                      S_121                      S_301                      S_103",
        " =>    S_022       S_121       S_301       S_103", 23, 4}}}},
    {{-2},
     {{{" =>           S_400                      S_040                      S_004                      S_220                        S_202 ",
        S5_Sum, 18, 5},
       {" =>           S_022                      S_112                      S_310                      S_130",
        " =>    S_022       S_112       S_310       S_130", 23, 4}}}},
    {{1},
     {{{" =>           S_400                      S_040                      S_004                      S_220                        S_202 ",
        S5_Sum, 18, 5, "(5F12.6,/,5F12.5)"},
       {" =>           S_022                      S_211                      S_121                      S_112                        S_310",
        " =>    S_022       S_211       S_121       S_112       S_310", 23, 5, "(5F12.5,/,5F12.6)"},
       {" =>           S_301                      S_130                      S_103                      S_013                        S_031",
        " =>    S_301       S_130       S_103       S_013       S_031", 28, 5, "(5F12.6,/,5F12.6)"}}}},
}};

// Reads the slots of one phase in one pattern for the listings below. It holds a reference to the
// work record, so it must not outlive that record, whose shift and sigma pointers must be set
// before either is read.
struct View {
    const Phase_Slot_Work& w;
    // The value is read from the job's parameters at each call, while shift and sigma come from
    // the work record. All three take the same slot number, with no offset of one.
    Real value(Integer s) const { return Job().Phase_Params.Phase_Par(w.phase, s, w.pattern); }
    Real shift(Integer s) const { return (*w.shift)[static_cast<std::size_t>(s)]; }
    Real sigma(Integer s) const { return (*w.sigma)[static_cast<std::size_t>(s)]; }

    // Value, shift and sigma of count slots from first.
    Items triples(Integer first, Integer count) const
    {
        // Three numbers for each slot, to suit the repeated 3F fields of the listing: slots 18 and
        // 19 give value, shift, sigma of 18 and then the same of 19.
        Items items;
        for (Integer s = first; s < first + count; ++s) items.insert(items.end(), {value(s), shift(s), sigma(s)});
        return items;
    }
    // The values, then the sigmas, of count slots from first, after an optional keyword.
    Items values_then_sigmas(Integer first, Integer count, const char* key = nullptr, const char* key2 = nullptr) const
    {
        // With the keywords "GSTR " and "SIGM ", slots 18 and 19 give GSTR, two values, SIGM, two
        // sigmas. Each keyword needs an A field in the layout, and without keywords the layout
        // must have none.
        Items items;
        if (key != nullptr) items.emplace_back(key);
        for (Integer s = first; s < first + count; ++s) items.emplace_back(value(s));
        if (key2 != nullptr) items.emplace_back(key2);
        for (Integer s = first; s < first + count; ++s) items.emplace_back(sigma(s));
        return items;
    }
};

std::string N(Integer n) { return std::to_string(n); }

// Five slots from first, "((1X,5(3F8.2,1X)))" in the listing, values over sigmas in the summary.
void Five_Terms(const View& v, bool listing, bool last, const char* out_title, const char* sum_title, Integer first,
                const char* out_fmt, const char* sum_fmt)
{
    if (listing) {
        // A null title leaves out the heading, so that a second call can continue the block begun
        // by the first.
        if (out_title != nullptr) io::Write_Formatted(Listing_Unit, "(/,/,A,/,/)", {out_title});
        io::Write_Formatted(Listing_Unit, out_fmt, v.triples(first, 5));
    }
    if (last) {
        if (sum_title != nullptr) io::Write_Formatted(Summary_Unit, "(/,A,/)", {sum_title});
        io::Write_Formatted(Summary_Unit, sum_fmt, v.values_then_sigmas(first, 5));
    }
}

}  // namespace

// Lists the three phase-dependent shift terms, slots 95 to 97, in the order of the labels. Nothing
// is written when Ph_Shift is 0 for this phase and pattern.
void List_Phase_Shift_Parameters(const Phase_Slot_Work& w, const Cycle_Results_State& s)
{
    if (Job().Phases.Ph_Shift(w.phase, w.pattern) == 0) return;
    const View v{w};
    static constexpr std::array<const char*, 3> Labels{"       Zero_Ph: ", "      SyCos_Ph: ", "      SySin_Ph: "};
    const char* title = " =>  Phase-dependent shift parameters ";
    if (s.Listing) {
        io::Write_Formatted(Listing_Unit, "(/,/,A)", {title});
        for (Integer q = 0; q < 3; ++q)
            io::Write_Formatted(Listing_Unit, "(A,3F14.6)", {Labels[static_cast<std::size_t>(q)], v.value(95 + q), v.shift(95 + q), v.sigma(95 + q)});
    }
    if (s.Last) {
        io::Write_Formatted(Summary_Unit, "(/,/,A)", {title});
        for (Integer q = 0; q < 3; ++q)
            io::Write_Formatted(Summary_Unit, "(A,2F14.6)", {Labels[static_cast<std::size_t>(q)], v.value(95 + q), v.sigma(95 + q)});
    }
}

// Lists the extra shift terms in one of three forms chosen by ModS: three user slots, a row for
// each reflection condition, or the Laue-class table. Sol 0 suppresses the whole block, titles
// included.
void List_Additional_Shifts(const Phase_Slot_Work& w, const Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    if (m.Phases.Sol(w.phase) == 0) return;
    const View v{w};
    const Integer mods = m.Phase_Params.ModS(w.phase);
    // The condition range ends at -10, so the table's -102 is not taken for a count of conditions.
    const bool user = mods == 1 || mods == 2, conditions = mods <= -2 && mods >= -10;
    // The negated ModS is the number of conditions: -4 gives four rows, held to N_Cond_Max.
    const Integer nc = conditions ? std::min<Integer>(-mods, N_Cond_Max) : 0;
    // Builds one condition row: five numbers, each followed by its text, then the parameter of
    // slot 63 + i, so the first condition reads slot 64. The with_shift flag must agree with the
    // layout, which has three real fields in the listing and two in the summary.
    auto condition_row = [&](Integer i, bool with_shift) {
        Items items;
        static constexpr std::array<const char*, 5> Texts{"H + ", "K + ", "L = ", "n +/- ", "   Shift-param:"};
        for (Integer q = 1; q <= 5; ++q)
            items.insert(items.end(), {m.Phase_Params.Shift_Condition(q, i, w.phase), Texts[static_cast<std::size_t>(q - 1)]});
        items.emplace_back(v.value(63 + i));
        if (with_shift) items.emplace_back(v.shift(63 + i));
        items.emplace_back(v.sigma(63 + i));
        return items;
    };
    if (s.Listing) {
        io::Write_Formatted(Listing_Unit, "(/,/,A,/)", {" => Additional Shift Parameters"});
        if (user) {
            io::Write_Formatted(Listing_Unit, "(A)", {"    Shift1   delta   Sigma   Shift2   delta   Sigma   Shift3   delta   Sigma "});
            io::Write_Formatted(Listing_Unit, "((1X,5(3F8.4,1X)))", v.triples(38, 3));
        }
        for (Integer i = 1; i <= nc; ++i) io::Write_Formatted(Listing_Unit, "((3X,5(I3,A),3F12.5))", condition_row(i, true));
        // The table pads its unused ModS entries with 0, so 0 has to be excluded or it would match
        // the first row that has padding.
        auto model = std::find_if(Shift_Models.begin(), Shift_Models.end(), [&](const Shift_Model& r) {
            return std::find(r.mods.begin(), r.mods.end(), mods) != r.mods.end() && mods != 0;
        });
        // A ModS value that the table does not hold simply writes no term lines.
        if (model != Shift_Models.end())
            for (const Term_Line& line : model->lines) {
                if (line.header == nullptr) break;
                io::Write_Formatted(Listing_Unit, "(A)", {line.header});
                // The layout follows from the line's own fields: a count of 4 with the defaults
                // gives "((1X,4(3F8.4,1X)))".
                io::Write_Formatted(Listing_Unit,
                                    "((1X," + N(line.count) + "(3F" + N(line.width) + "." + N(line.decimals) + ",1X)))",
                                    v.triples(line.first, line.count));
            }
        io::Write_Formatted(Listing_Unit, "(/,/)", Items{});
    }
    if (s.Last) {
        io::Write_Formatted(Summary_Unit, "(/,A,/)", {" => Additional Shift Parameters"});
        if (user) {
            io::Write_Formatted(Summary_Unit, "(22X,A)", {" Shift1    Shift2    Shift3"});
            io::Write_Formatted(Summary_Unit, "(22X,3F10.5,/,22X,3F10.5)", v.values_then_sigmas(38, 3));
        }
        for (Integer i = 1; i <= nc; ++i) io::Write_Formatted(Summary_Unit, "((3X,5(I3,A),2F12.5))", condition_row(i, false));
    }
}

// Lists slots 21 to 25 when Strain-Model is above 8 and Str is 0. With Str 1, 3 or 4 these same
// slots belong to the blocks of List_Strain_Model, so the Str test keeps them from being printed
// under two titles.
void List_Additional_Strain(const Phase_Slot_Work& w, const Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    if (!(m.Phase_Params.Strain_Model(w.phase) > 8 && m.Phases.Str(w.phase) == 0)) return;
    const View v{w};
    if (s.Listing) {
        io::Write_Formatted(Listing_Unit, "(/,/,A,/,/)", {" => Additional strain parameters:"});
        io::Write_Formatted(Listing_Unit, "((1X,5(3F8.2,1X)))", v.triples(21, 5));
        io::Write_Formatted(Listing_Unit, "(/,/)", Items{});
    }
    if (s.Last) {
        io::Write_Formatted(Summary_Unit, "(/,A,/)", {" => Additional strain parameters ==>"});
        io::Write_Formatted(Summary_Unit, "(5F10.5,/,5F10.5)", v.values_then_sigmas(21, 5));
    }
}

// The size model picks the block: -9 to -2 lists reflection conditions, 15 and above lists nine
// coefficients, and values between write nothing.
void List_Size_Model(const Phase_Slot_Work& w, const Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    const Integer model = m.Phase_Params.Size_Model(w.phase);
    const View v{w};
    if (model >= -9 && model <= -2) {
        // Model -3 means three conditions, whose parameters are slots 51 to 53.
        const Integer n = std::min<Integer>(-model, N_Cond_Max);
        static constexpr std::array<const char*, 5> Texts{" H + ", " K + ", " L = ", " n +/- ", "   Size-param:"};
        // Same pattern as the shift conditions, but the five condition numbers are reals here,
        // which is why the layouts use F6.2 for them and not I3.
        auto row = [&](Integer i, bool with_shift) {
            Items items;
            for (Integer q = 1; q <= 5; ++q)
                items.insert(items.end(), {m.Phase_Params.Size_Condition_Real(q, i, w.phase), Texts[static_cast<std::size_t>(q - 1)]});
            items.emplace_back(v.value(50 + i));
            if (with_shift) items.emplace_back(v.shift(50 + i));
            items.emplace_back(v.sigma(50 + i));
            return items;
        };
        const char* title = " => Size-broadening parameters + hkl-conditions:";
        if (s.Listing) {
            io::Write_Formatted(Listing_Unit, "(/,A)", {title});
            for (Integer i = 1; i <= n; ++i) io::Write_Formatted(Listing_Unit, "((3X,5(F6.2,A),3F12.5))", row(i, true));
        }
        if (s.Last) {
            io::Write_Formatted(Summary_Unit, "(/,A)", {title});
            for (Integer i = 1; i <= n; ++i) io::Write_Formatted(Summary_Unit, "((3X,5(F6.2,A),2F12.5))", row(i, false));
        }
        // The conditions share their slots with the coefficients below, so only one of the two
        // blocks may be written.
        return;
    }
    if (model < 15) return;
    // Model 30 changes only the title; the slots and layouts are the same as for the other models
    // from 15 up.
    const char* title = model == 30 ? " => Quadratic form coefficients (size): h2  k2  l2  2hk  2hl  2kl"
                                    : " => Spherical Harmonics coeff.(size):";
    if (s.Listing) {
        io::Write_Formatted(Listing_Unit, "(/,A)", {title});
        // Nine slots of three numbers each, set out as three lines of three terms.
        io::Write_Formatted(Listing_Unit, "(3(/,3(1X,3F14.6)))", v.triples(51, 9));
    }
    if (s.Last) {
        Items items;
        // The summary puts each sigma beside its value, as its 2F11.5 pairs require, so the helper
        // that writes all values before the sigmas does not fit here.
        for (Integer q = 51; q <= 59; ++q) items.insert(items.end(), {v.value(q), v.sigma(q)});
        io::Write_Formatted(Summary_Unit, "(/,A)", {title});
        io::Write_Formatted(Summary_Unit, "(3(/,3(1X,2F11.5)))", items);
    }
}

// Str and Strain-Model together choose the block. Str 1 or 3 with model 0 lists ten generalized
// terms and returns, Str 1 or 3 with another model uses the Laue-class table, and Str 4 lists ten
// harmonic terms. Apart from the early return, every path goes on to the test for the mixing
// parameter.
void List_Strain_Model(const Phase_Slot_Work& w, const Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    const Integer str = m.Phases.Str(w.phase), model = m.Phase_Params.Strain_Model(w.phase);
    // The keyword records for Results_Unit are written only on the last call, and only with Rpa
    // above 0.
    const bool rpa = s.Last && m.Flags.Rpa > 0;
    const View v{w};
    if ((str == 1 || str == 3) && model == 0) {
        // The ten terms go out as two fives, slots 18 to 22 here and 23 to 27 in the untitled call
        // below.
        Five_Terms(v, s.Listing, s.Last, " => Generalized strain parameters:", " => Generalized strain parameters ==>", 18,
                   "((1X,5(3F8.2,1X)))", "(5F10.5,/,5F10.5)");
        if (s.Listing) io::Write_Formatted(Listing_Unit, "(/,/)", Items{});
        Five_Terms(v, s.Listing, s.Last, nullptr, nullptr, 23, "((1X,5(3F8.2,1X)))", "(5F10.5,/,5F10.5)");
        if (s.Last) io::Write_Formatted(Summary_Unit, "(A)", {" "});
        if (rpa) {
            // Each five gets its own GSTR line of values and SIGM line of sigmas, so ten terms
            // make four lines.
            io::Write_Formatted(Results_Unit, "(A,5F10.5,/,A,5F10.5)", v.values_then_sigmas(18, 5, "GSTR ", "SIGM "));
            io::Write_Formatted(Results_Unit, "(A,5F10.5,/,A,5F10.5)", v.values_then_sigmas(23, 5, "GSTR ", "SIGM "));
        }
        return;  // no mixing parameter after the generalized strain
    }
    if (str == 1 || str == 3) {
        // The titles come before the search, so a model that the table does not hold still shows
        // its title, with no terms below it.
        if (s.Listing) io::Write_Formatted(Listing_Unit, "(/,A,/)", {" => Generalized S_HKL strain parameters:"});
        if (s.Last) io::Write_Formatted(Summary_Unit, "(/,A,/)", {" => Generalized S_HKL strain parameters ==>"});
        // Looks up the class as in the shift table; 0 is padding there too and must not match.
        auto cls = std::find_if(Strain_Classes.begin(), Strain_Classes.end(), [&](const Strain_Class& c) {
            return model != 0 && std::find(c.models.begin(), c.models.end(), model) != c.models.end();
        });
        if (cls != Strain_Classes.end()) {
            for (const Strain_Group& g : cls->groups) {
                if (g.out_header == nullptr) break;
                const std::string n = N(g.count);
                if (s.Listing) {
                    io::Write_Formatted(Listing_Unit, "(A)", {g.out_header});
                    io::Write_Formatted(Listing_Unit, "((1X," + n + "(3F12.6,1X)))", v.triples(g.first, g.count));
                }
                if (s.Last) {
                    io::Write_Formatted(Summary_Unit, "(A)", {g.sum_header});
                    // A layout given by the group takes precedence over the one built from the
                    // count.
                    io::Write_Formatted(Summary_Unit, g.sum_fmt != nullptr ? std::string(g.sum_fmt) : "(" + n + "F12.6,/," + n + "F12.6)",
                                        v.values_then_sigmas(g.first, g.count));
                }
            }
            // The groups are passed over a second time for the keyword records, which have one
            // fixed layout: the group's own summary layout is not used here, because it has no
            // fields for the keywords.
            if (rpa)
                for (const Strain_Group& g : cls->groups) {
                    if (g.out_header == nullptr) break;
                    const std::string n = N(g.count);
                    io::Write_Formatted(Results_Unit, "(A," + n + "F12.6,/,A," + n + "F12.6)",
                                        v.values_then_sigmas(g.first, g.count, "GSTR ", "SIGM "));
                }
        }
    } else if (str == 4) {
        // Same slots and same split into two fives as the generalized terms, but with six
        // decimals.
        Five_Terms(v, s.Listing, s.Last, " => Spherical harmonics strain parameters:", " => Spherical harmonics strain parameters ==>",
                   18, "((1X,5(3F12.6,1X)))", "(5F12.6,/,5F12.6)");
        if (s.Listing) io::Write_Formatted(Listing_Unit, "(/,/)", Items{});
        Five_Terms(v, s.Listing, s.Last, nullptr, nullptr, 23, "((1X,5(3F12.6,1X)))", "(5F12.6,/,5F12.6)");
        if (s.Last) io::Write_Formatted(Summary_Unit, "(A)", {" "});
    }
    // This test does not depend on Str, so the mixing parameter in slot 33 is also listed for a
    // phase whose Str matched none of the branches above.
    if (model != 0 && m.Phases.Npr(w.phase, w.pattern) >= 7) {
        const char* title = " =>   Lorentzian-Anisotropic-Strain Mixing Parameter";
        if (s.Listing) {
            io::Write_Formatted(Listing_Unit, "(/,A)", {title});
            io::Write_Formatted(Listing_Unit, "(5X,3F12.6)", v.triples(33, 1));
        }
        if (s.Last) {
            io::Write_Formatted(Summary_Unit, "(/,A)", {title});
            io::Write_Formatted(Summary_Unit, "(5X,2F12.6)", {v.value(33), v.sigma(33)});
        }
    }
}

// Lists the six size terms in slots 51 to 56 for Str 2 or 3. Str 3 has generalized strain as well,
// which List_Strain_Model writes.
void List_Generalized_Size(const Phase_Slot_Work& w, const Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    const Integer str = m.Phases.Str(w.phase);
    if (str != 2 && str != 3) return;
    const View v{w};
    if (s.Listing) {
        io::Write_Formatted(Listing_Unit, "(/,/,A,/,/)", {" => Generalized size parameters ==>"});
        // Six slots of three numbers make 18 fields, so each of the two lines holds three terms.
        io::Write_Formatted(Listing_Unit, "(2X,9F12.4,/,2X,9F12.4)", v.triples(51, 6));
    }
    if (s.Last) {
        io::Write_Formatted(Summary_Unit, "(/,A,/)", {" => Generalized size parameters ==>"});
        const Items record = v.values_then_sigmas(51, 6);
        io::Write_Formatted(Summary_Unit, "(6F12.6,/,6F12.6)", record);
        io::Write_Formatted(Summary_Unit, "(A)", {" "});
        if (m.Flags.Rpa > 0) io::Write_Formatted(Summary_Unit, "(6F12.6,/,6F12.6)", record);
    }
}

// Lists the corrections of the user's special reflections, five to a reflection, from slots that
// the phases of a pattern share one after another. It writes to the listing only, whether or not
// this is the last call.
void List_Special_Reflections(const Phase_Slot_Work& w, const Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    const Phase_Pattern_Params& pp = m.Phase_Params;
    const Integer n = m.Phases.Nsp_Ref(w.phase, w.pattern);
    const auto& hkl = pp.Special_Hkl;
    // The phase and pattern are checked against the index table here, before the loop reads it
    // with them.
    if (n <= 0 || !s.Listing || !hkl.allocated() || w.phase > hkl.upper(3) || w.pattern > hkl.upper(4)) return;
    io::Write_Formatted(Listing_Unit, "(/,/,A,/,A,A)",
                        {" => Parameters of special reflections selected by the user:",
                         "   h   k   l  nvk      D-HG^2      Sigma       D-HL       Sigma       Shift       Sigma",
                         "     Del_U/sig1    Sigma     Del_Y/gam2    Sigma"});
    // The corrections of the lower phases in the pattern come first.
    Integer before = 0;
    // A negative count is taken as 0, so that it cannot move the start of the slots backwards.
    for (Integer p = 1; p < w.phase; ++p) before += std::max<Integer>(0, m.Phases.Nsp_Ref(p, w.pattern));
    // If one lower phase has 3 special reflections, this phase starts 5 x 3 = 15 slots after its
    // base, and the first correction of its second reflection is slot b + 6.
    const Integer b = pp.Phase_Par_Base(w.phase) + 5 * before;
    // With Uni 1 the first value and its sigma are printed with three decimals, the other eight
    // numbers with five. Both layouts take 4 integers and 10 reals.
    const char* fmt = m.Patterns.Uni(w.pattern) == 1 ? "(3i4,i5,2f12.3,8f12.5)" : "(3i4,i5,10f12.5)";
    const View v{w};
    // The count is held to the size of the index table, so reflections beyond it are not listed.
    for (Integer j = 1; j <= std::min<Integer>(n, static_cast<Integer>(hkl.upper(2))); ++j) {
        Items items;
        for (Integer i = 1; i <= 4; ++i) items.emplace_back(hkl(i, j, w.phase, w.pattern));
        for (Integer k = 1; k <= 5; ++k) {
            const Integer slot = b + 5 * (j - 1) + k;
            // A slot beyond MPAR does not exist and is listed as 0, which keeps the row at its
            // full ten numbers.
            items.emplace_back(slot <= MPAR ? v.value(slot) : 0.0f);
            items.emplace_back(slot <= MPAR ? v.sigma(slot) : 0.0f);
        }
        io::Write_Formatted(Listing_Unit, fmt, items);
    }
}

}  // namespace bremtok::engine
