// The global-parameter section of the cycle results: zero point, wavelengths, instrument
// constants and microabsorption of a pattern moved with R_gl, listed, and its agreement factors.
#include <array>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/cycle/agreement_factors.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/results/cycle_results.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Carries the pattern number and the shift and deviation of each global slot from the shift loop
// to the repairs and listings. The arrays have NGL + 1 entries so that slot numbers index them
// directly.
struct Globals_Work {
    Integer n = 0;
    std::array<Real, NGL + 1> Shift{}, Sigma{};
};

// Returns a reference into the job model, so an assignment through it changes the stored parameter
// even though w is const.
Real& Value(const Globals_Work& w, Integer s) { return Job().Globals.Pattern_Par(s, w.n); }
bool Refined(const Globals_Work& w, Integer s) { return Job().Globals.Pattern_Par_Number(s, w.n) != 0; }

// Value, shift and deviation of a slot (with_shift) or value and deviation.
std::vector<io::Out_Item> Of(const Globals_Work& w, std::initializer_list<Integer> slots, bool with_shift)
{
    std::vector<io::Out_Item> items;
    // The order of the slots is the order of the numbers in the output, so it has to match the
    // edit descriptors of the caller's format.
    for (Integer s : slots) {
        items.emplace_back(Value(w, s));
        if (with_shift) items.emplace_back(w.Shift[static_cast<std::size_t>(s)]);
        items.emplace_back(w.Sigma[static_cast<std::size_t>(s)]);
    }
    return items;
}

// Listing and summary lines of one pattern term: the listing layout ends in 3Fw.d, the
// summary's in 2Fw.d.
void Term(const Globals_Work& w, bool listing, bool summary, const std::string& out_fmt, const std::string& sum_fmt,
          const char* text, Integer slot)
{
    auto with_text = [&](bool shift) {
        std::vector<io::Out_Item> items;
        // A null text means that the label already stands as a literal inside the format. An item
        // for it would then take the place of the first number.
        if (text != nullptr) items.emplace_back(text);
        const auto v = Of(w, {slot}, shift);
        items.insert(items.end(), v.begin(), v.end());
        return items;
    };
    if (listing) io::Write_Formatted(Listing_Unit, out_fmt, with_text(true));
    if (summary) io::Write_Formatted(Summary_Unit, sum_fmt, with_text(false));
}

// The microabsorption repairs: P0 above 1, then the first negative of P0, Cp, Tau.
void Microabsorption_Repairs(const Globals_Work& w)
{
    Pattern_Globals& g = Job().Globals;
    // Going back means subtracting the shift kept in w. Halving the code makes the next shift half
    // as large for the same solution, because the code is the multiplier given to
    // Apply_Shift_Rule. The deviation in w is left as computed for the undone shift, which is why
    // the messages call it unreliable.
    auto back = [&](Integer s) {
        Value(w, s) -= w.Shift[static_cast<std::size_t>(s)];
        g.Pattern_Par_Code(s, w.n) *= 0.5f;
    };
    // This test comes before the loop for negatives, so a P0 that was put back here is tested
    // again below with its restored value.
    if (Value(w, 10) > 1.0f) {
        back(10);
        Write_Message(" Warning! Microabsorption parameter P0 > 1, fixed to previous value !");
        io::Write_Formatted(Listing_Unit, "(/,A,/,A)",
                            {" ----> Warning! Microabsorption parameter P0 >1 !",
                             "       Program is fixing P0 to previous value (s.d. unreliable)"});
    }
    for (Integer s = 10; s <= 12; ++s) {
        if (!(Value(w, s) < 0.0f)) continue;
        back(s);
        Write_Message(" Warning! Some microabsorption parameter < 0");
        Write_Message(" Program is fixing such parameters to previous values! ");
        io::Write_Formatted(Listing_Unit, "(/,A,/,A)",
                            {" ----> Warning! Some microabsorption parameter is negative!",
                             "    Program is fixing such parameters to previous values (s.d. unreliables)"});
        break;
    }
}

}  // namespace

void List_Pattern_Globals(Integer pattern, Integer cycle, Cycle_Results_State& s)
{
    Job_Model& m = Job();
    Pattern_Globals& g = m.Globals;
    Pattern_Setup& p = m.Patterns;
    const Resolution_Tables& res = m.Resolution;
    Globals_Work w;
    w.n = pattern;
    // All slots are moved before anything is written or repaired. The code below reads the shifts
    // and deviations from w and the moved values from the job model, so this loop has to stay
    // first.
    for (Integer q = 1; q <= NGL; ++q) {
        const Slot_Change c =
            Apply_Shift_Rule(g.Pattern_Par(q, pattern), g.Pattern_Par_Number(q, pattern), g.Pattern_Par_Code(q, pattern), m.Flags.R_gl, s);
        w.Shift[static_cast<std::size_t>(q)] = c.shift;
        w.Sigma[static_cast<std::size_t>(q)] = c.sigma;
    }
    // The results file is written only on the last call, and only when the job asks for it with
    // Rpa above 0.
    const bool rpa = s.Last && m.Flags.Rpa > 0;
    if (s.Listing) io::Write_Formatted(Listing_Unit, "(/,A,I3,/)", {" ==> GLOBAL PARAMETERS FOR PATTERN#", pattern});
    if (s.Last) io::Write_Formatted(Summary_Unit, "(/,A,I3,/)", {" ==> GLOBAL PARAMETERS FOR PATTERN#", pattern});
    // These patterns have a listing of their own. The return skips everything below, including the
    // wavelength update, the background list and the call of Agreement_Factors.
    if (p.Uni(pattern) == 10) {
        List_Laue_Globals(pattern, w.Shift, w.Sigma, s);
        return;
    }

    // The refined wavelength is copied to where the pattern set-up keeps it. One refined value
    // serves as both Lambda1 and Lambda2; a value of zero or below is not copied, so the set-up
    // keeps its previous wavelengths.
    if (Refined(w, 9) && Value(w, 9) > 0.0f) p.Lambda1(pattern) = p.Lambda2(pattern) = Value(w, 9);
    if (Refined(w, 13) && Value(w, 13) > 0.0f) p.Lambda_Weight(2, pattern) = Value(w, 13);

    const bool micro = p.MORE(pattern) == 1 || p.MORE(pattern) == 3;
    if (s.Listing) {
        io::Write_Formatted(Listing_Unit, "(/,' => Zero-point: ',3F10.4)", Of(w, {1}, true));
        if (Refined(w, 9)) Term(w, true, false, "(A,3F10.6)", "", " => Refined wavelength: ", 9);
        if (Refined(w, 13)) Term(w, true, false, "(A,3F10.6)", "", " => Refined ratio(Lamba2/Lambda1): ", 13);
    }
    // The repairs run whether or not a listing is wanted, since they change the model. They stand
    // before the output so that the listing, summary and results rows show the repaired values.
    if (micro) {
        Microabsorption_Repairs(w);
        if (s.Listing) {
            std::vector<io::Out_Item> items{" => Microabsorption parameters ==> "};
            const auto v = Of(w, {10, 11, 12}, true);
            items.insert(items.end(), v.begin(), v.end());
            io::Write_Formatted(Listing_Unit, "(/,A,/,3(1X,3F12.5,/))", items);
        }
    }
    // The summary repeats the listing with value and deviation only, so its formats take two
    // numbers per slot where the listing takes three.
    if (s.Last) {
        io::Write_Formatted(Summary_Unit, "(/,' => Zero-point: ',2F10.4)", Of(w, {1}, false));
        if (Refined(w, 9)) Term(w, false, true, "", "(A,2F10.6)", " => Refined wavelength: ", 9);
        if (Refined(w, 13)) Term(w, false, true, "", "(A,2F10.6)", " => Refined ratio(Lamba2/Lambda1): ", 13);
        if (micro) {
            std::vector<io::Out_Item> items{" => Microabsorption parameters ==> "};
            const auto v = Of(w, {10, 11, 12}, false);
            items.insert(items.end(), v.begin(), v.end());
            io::Write_Formatted(Summary_Unit, "(/,A,/,3(29X,2F12.5,/))", items);
        }
    }
    if (rpa) {
        // Writes one keyword record: the key, then value and deviation of each slot. MICR, for
        // instance, has three slots and so fills the six fields of its format.
        auto record = [&](const char* key, std::initializer_list<Integer> slots, const char* fmt) {
            std::vector<io::Out_Item> items{key};
            const auto v = Of(w, slots, false);
            items.insert(items.end(), v.begin(), v.end());
            io::Write_Formatted(Results_Unit, fmt, items);
        };
        record("ZERO ", {1}, "(A,2F10.5)");
        if (Refined(w, 9)) record("LAMB ", {9}, "(A,2F10.5)");
        if (micro) record("MICR ", {10, 11, 12}, "(A,6F10.5)");
    }
    // Takes the same shift and deviation arrays, so it has to follow the shift loop above.
    List_Background_Parameters(pattern, w.Shift, w.Sigma, s);

    const Integer uni = p.Uni(pattern);
    if (uni == 1) {
        Term(w, s.Listing, s.Last, "(/,A,3F10.2)", "(/,A,2F10.2)", " => T.O.F.- dtt1 (    TOFo=dtt1*dsp    ):", 2);
        Term(w, s.Listing, s.Last, "(A,3F10.2)", "(A,2F10.2)", " => T.O.F.- dtt2 (TOF=TOFo+dtt2*dsp*dsp):", 3);
        // The totals add the refined slot to the constant held in the resolution tables. They are
        // renewed in every call, listed or not, so that they follow the shifts just made.
        p.Dtt1_Total(pattern) = Value(w, 2) + res.Dtt1_i(pattern);
        p.Dtt2_Total(pattern) = Value(w, 3) + res.Dtt2_i(pattern);
        if (p.Npr(pattern) == 10) {
            static constexpr std::array<const char*, 5> Thermal{
                " => T.O.F.- Zero-Thermal component      :", " => T.O.F.- dtt1t(    TOFo=dtt1t*dsp   ):",
                " => T.O.F.- dtt2t(TOF= TOFo - dtt2t/dsp):", " => T.O.F.- X-cross-over (in 1/dsp)     :",
                " => T.O.F.- Width of cross-over in  dsp :"};
            for (Integer q = 4; q <= 8; ++q) {
                // The label is quoted into the format itself, so the slot's numbers are the only
                // items and Term gets a null text. For q = 4 the listing format becomes the first
                // Thermal text in quotes followed by 3F10.4. A label containing an apostrophe
                // would end the literal too early.
                const std::string label = std::string("('") + Thermal[static_cast<std::size_t>(q - 4)] + "',";
                Term(w, s.Listing, s.Last, label + "3F10.4)", label + "2F10.4)", nullptr, q);
            }
            // Of the five thermal slots only 5 and 6 have a constant in the resolution tables to
            // be added; 4, 7 and 8 are listed alone.
            p.Dtt1t_Total(pattern) = Value(w, 5) + res.Dtt1t_i(pattern);
            p.Dtt2t_Total(pattern) = Value(w, 6) + res.Dtt2t_i(pattern);
        }
    } else if (uni == 2) {
        Term(w, s.Listing, s.Last, "(/,A,3F12.5)", "(/,A,2F12.5)", " => Energy-StE1 (       Eo=StE1*s       ):", 2);
        Term(w, s.Listing, s.Last, "(A,3F12.5)", "(A,2F12.5)", " => Energy-StE2 (E(Kev)=Eo(Kev)+StE2*s^2):", 3);
        // The energy case stores its two sums in the same totals as time of flight, so the meaning
        // of Dtt1_Total and Dtt2_Total depends on Uni.
        p.Dtt1_Total(pattern) = Value(w, 2) + res.Dtt1_i(pattern);
        p.Dtt2_Total(pattern) = Value(w, 3) + res.Dtt2_i(pattern);
    } else {
        // Slot 2 has a different angular dependence for the two kinds of pattern, and only the
        // label tells the reader which one applies.
        const char* cos_text = p.Neutron_Pattern(pattern) ? " => Cos(2theta)-shift parameter : " : " => Cos( theta)-shift parameter : ";
        Term(w, s.Listing, s.Last, "(/,A,3F8.4)", "(A,2F8.4)", cos_text, 2);
        Term(w, s.Listing, s.Last, "(A,3F8.4)", "(A,2F8.4)", " => Sin(2theta)-shift parameter : ", 3);
    }
    // Stands last, after the wavelengths and totals have been brought up to date. The tag is the
    // one chosen by Start_Cycle_Results for this pattern.
    Agreement_Factors(pattern, s.Listing, s.Last, cycle, s.Weighting_Tag(pattern).str());
}

}  // namespace bremtok::engine
