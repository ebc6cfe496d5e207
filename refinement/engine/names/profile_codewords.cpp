// The codeword listing of a phase's parameters in one pattern, and the one-time limiting of its
// symmetry-mode amplitudes.
#include "refinement/engine/names/profile_codewords.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/reflections/integrated_slots.h"

namespace bremtok::engine {

namespace io = halvane::io;
using namespace setup_lines;

namespace {

constexpr int L = Listing_Unit;

Real Value(Integer ph, Integer s, Integer p) { return Job().Phase_Params.Phase_Par(ph, s, p); }
Real Code(Integer ph, Integer s, Integer p) { return Job().Phase_Params.Phase_Par_Code(ph, s, p); }

// A label and the items of a list of slots, in one record of the given format.
void Slots(std::string_view format, std::string_view label, std::vector<Real> items)
{
    // The label is the first item written, so each format passed in must start with an "a" field,
    // even where the label is empty.
    std::vector<io::Out_Item> out{label};
    for (Real v : items) out.emplace_back(v);
    Write(L, format, std::span<const io::Out_Item>(out));
}

// Both ends are included, and a first slot above the last gives an empty list.
std::vector<Real> Codes(Integer ph, Integer p, Integer first, Integer last)
{
    std::vector<Real> c;
    for (Integer s = first; s <= last; ++s) c.push_back(Code(ph, s, p));
    return c;
}

// All values come before all codes, to suit formats with one line for each: slots 18 to 22 give
// ten items, five values and then their five codes.
std::vector<Real> Values_Then_Codes(Integer ph, Integer p, Integer first, Integer last)
{
    std::vector<Real> v;
    for (Integer s = first; s <= last; ++s) v.push_back(Value(ph, s, p));
    for (Integer s = first; s <= last; ++s) v.push_back(Code(ph, s, p));
    return v;
}

// The bounds here are scale-factor numbers, not slots; Scale_Slot translates each one.
std::vector<Real> Scale_Codes(Integer ph, Integer p, Integer first, Integer last)
{
    std::vector<Real> c;
    for (Integer s = first; s <= last; ++s) c.push_back(Code(ph, Scale_Slot(s), p));
    return c;
}

// Without domains, the numbered scale factors are listed in rows of six. With domains, the first
// scale factor stands alone and the others serve as domain fractions. The extinction codes close
// both forms.
void Single_Crystal_Scales(Integer ph, Integer p)
{
    const Job_Model& m = Job();
    const Integer nd = m.Phases.N_Domains(ph);
    if (nd == 0) {
        Write(L, "(/,a,i2)", {" ==> CODEWORDS FOR Scale and Extinction PARAMETERS for Pattern ", p});
        Slots("(/,a,6f8.3)", " => Scale factors ( 1: 6): ", Scale_Codes(ph, p, 1, 6));
        const Integer nsf = m.Phase_Params.Num_ScaleFact(ph, p);
        static constexpr std::array<std::string_view, 3> more = {
            " => Scale factors ( 7:12): ", " => Scale factors (13:18): ", " => Scale factors (19:24): "};
        // A further row appears once the number of scale factors passes the end of the row before,
        // and is then listed with all six codes. With 8 factors, row 7 to 12 is written and row 13
        // to 18 is not.
        for (Integer k = 0; k < 3; ++k)
            if (nsf > 6 * (k + 1)) Slots("(/,a,6f8.3)", more[k], Scale_Codes(ph, p, 6 * k + 7, 6 * k + 12));
    } else {
        Line(L, "");
        Line(L, " ==> CODEWORDS FOR Scale, Domain Fractons and Extinction PARAMETERS:");
        Slots("(/,a,f8.3)", " => Scale factor : ", {Code(ph, 1, p)});
        // Fraction d sits at scale slot d + 1; the fractions listed are 1 .. nd - 1.
        auto fractions = [&](Integer first, Integer last) {
            // Asking for more than exists is allowed, because the end is cut at nd - 1. With nd =
            // 10, fractions 7 to 12 become 7 to 9, read from scale factors 8 to 10.
            return Scale_Codes(ph, p, first + 1, std::min(last, nd - 1) + 1);
        };
        if (nd <= 6) {
            Slots("(/,a,5f8.3)", " => Domain Fractions ( 1: 5): ", fractions(1, 5));
        } else if (nd <= 24) {
            Slots("(/,a,6f8.3)", " => Domain Fractions ( 1: 6): ", fractions(1, 6));
            static constexpr std::array<std::string_view, 3> more = {
                "                     ( 7:12): ", "                     (13:18): ", "                     (19:24): "};
            for (Integer k = 0; k < 3; ++k)
                if (nd >= 6 * k + 7) Slots("(a,6f8.3)", more[k], fractions(6 * k + 7, 6 * k + 12));
        }
    }
    // Extinction takes slots 13 to 19, which in a powder pattern carry other parameters; only the
    // branch chosen in Write_Profile_Codewords decides how they are read.
    Slots("(/,a,7f8.3,/)", " => Extinction parameters: ", Codes(ph, p, 13, 19));
}

// Labels and codes are gathered into one list and written with a single format. Each add call must
// match one "a" group of that format in order and count, or the later codes land under the wrong
// label.
void Constant_Wavelength_Codes(Integer ph, Integer p)
{
    // When Str is not 0, these slots are not listed here as plain strain parameters. Three zeros
    // take their place so that the item count still fits the format.
    const bool strain = Job().Phases.Str(ph) == 0;
    const std::vector<Real> s = strain ? Codes(ph, p, 18, 20) : std::vector<Real>{0.0f, 0.0f, 0.0f};
    std::vector<io::Out_Item> out;
    auto add = [&](std::string_view label, const std::vector<Real>& codes) {
        out.emplace_back(label);
        for (Real c : codes) out.emplace_back(c);
    };
    add(" => Overall scale factor: ", Codes(ph, p, 1, 1));
    add(" => ETA (p-Voigt) OR M (Pearson VII): ", Codes(ph, p, 17, 17));
    add(" => Overall temperature factor: ", Codes(ph, p, 2, 2));
    add(" => Halfwidth U,V,W: ", Codes(ph, p, 3, 5));
    add(" => X and Y parameters: ", Codes(ph, p, 15, 16));
    add(" => Direct cell parameters: ", Codes(ph, p, 6, 11));
    add(" => Preferred orientation parameters: ", Codes(ph, p, 12, 13));
    // These four parameters are not consecutive: the first is slot 14 and the rest are 35 to 37,
    // so they are named one by one.
    add(" => Asymmetry parameters     : ", {Code(ph, 14, p), Code(ph, 35, p), Code(ph, 36, p), Code(ph, 37, p)});
    add(" => Strain parameters        : ", s);
    add(" => Size   parameters        : ", {Code(ph, 34, p), Code(ph, 51, p)});
    Write(L,
          "(/,a,f8.3,/,a,f8.3,/,a,f8.3,/,a,3f8.3,/,a,2f8.3,/,a,6f8.3,/,a,2f8.3,/,a,4f8.3,/,a,3f8.3,/,a,2f8.3)",
          std::span<const io::Out_Item>(out));
}

// Works like the constant-wavelength listing, but reads the same slots under their time-of-flight
// meaning and adds slots 46 to 50. The order of the add calls is again tied to the one format
// below.
void Time_Of_Flight_Codes(Integer ph, Integer p)
{
    std::vector<io::Out_Item> out;
    auto add = [&](std::string_view label, const std::vector<Real>& codes) {
        out.emplace_back(label);
        for (Real c : codes) out.emplace_back(c);
    };
    add(" => Codeword - Overall scale factor: ", Codes(ph, p, 1, 1));
    add(" => Codeword  - T.O.F. Extinction parameter: ", Codes(ph, p, 17, 17));
    add(" => Codeword  - Overall temperature factor: ", Codes(ph, p, 2, 2));
    add(" => Codewords - T.O.F. Gaussian variances Sig-2, Sig-1, Sig-0: ", Codes(ph, p, 3, 5));
    add(" => Codewords - T.O.F. <Unused> Xt,Yt parameters: ", Codes(ph, p, 15, 16));
    add(" => Codewords - T.O.F. Gaussian and <unused> Size parameters Z1,Z0  : ", {Code(ph, 34, p), Code(ph, 51, p)});
    add(" => Codewords - T.O.F. Lorentzian FWHM Gam-2, Gam-1, Gam-0: ", Codes(ph, p, 46, 48));
    add(" => Codewords - T.O.F. Lorentzian strain and size parameters (LStr,LSiz): ", Codes(ph, p, 49, 50));
    add(" => Codewords - Direct cell parameters: ", Codes(ph, p, 6, 11));
    add(" => Codewords - Preferred orientation parameters: ", Codes(ph, p, 12, 13));
    add(" => Codewords - T.O.F. Peak shape parameter alpha0,beta0,alpha1,beta1/kappa: ",
        {Code(ph, 14, p), Code(ph, 35, p), Code(ph, 36, p), Code(ph, 37, p)});
    add(" => Codewords - Strain parameters s2,s1,s0: ", Codes(ph, p, 18, 20));
    Write(L,
          "(/,a,e13.6,/,a,f8.4,/,a,f12.5,/,a,3f12.5,/,a,2f12.4,/,a,2f12.5,/,a,3f12.5,/,a,2f12.5,/,a,6f9.4,/,"
          "a,2f8.4,/,a,4f12.5,/,a,3f12.5,/)",
          std::span<const io::Out_Item>(out));
    // The four thermal coefficients are listed only for profile function 10.
    if (Job().Phases.Npr(ph, p) == 10)
        Slots("(a,4f10.4)", " => Codewords - T.O.F. thermal coefficients alpha0t,beta0t,alpha1t,beta1t: ",
              Codes(ph, p, 60, 63));
}

// Adds the lines that depend on the profile function or on a second wavelength, after either of
// the two main listings. Most patterns get none of them.
void Profile_Extras(Integer ph, Integer p)
{
    const Job_Model& m = Job();
    const Integer npr = m.Phases.Npr(ph, p);
    if (m.Patterns.Ratio_Negative(p) == 1) Slots("(a,3f8.3)", " => CU2,CV2,CW2 for lambda(2) :", Codes(ph, p, 43, 45));
    if (npr == 11) {
        Slots("(a,3f8.3)", " => Split pV right halfwidth parameters CUr,CVr,CWr: ", Codes(ph, p, 46, 48));
        Slots("(a,2f8.3)", " => Split pV right CEtaR0 and CXr parameters: ", Codes(ph, p, 49, 50));
        Slots("(a,2f8.3)", " => Left and right CPar (FWHM~Par/TanT):", Codes(ph, p, 41, 42));
    } else if (npr == 4) {
        Slots("(a,2f8.3)", " => Further shape parameters :", Codes(ph, p, 41, 42));
    }
}

void Further_Parameters(Integer ph, Integer p)
{
    const Job_Model& m = Job();
    const Integer furth = m.Phases.Furth(ph), jbt = m.Phases.Jbt(ph);
    if (furth == 0) return;
    if (Abs_Is(jbt, 4)) {
        Write(L, "(/,/,a,/,/)", {" => TLS parameters : "});
        // Parameter i sits in slot 97 + i, the same rule by which Phase_Pattern_Slot decodes its
        // name. The loop stops at N_Amplitude_Max even if the phase declares more.
        for (Integer i = 1; i <= std::min(furth, N_Amplitude_Max); ++i)
            Write(L, "(2x,a,f12.4,f12.4)",
                  {m.Phase_Params.Furth_Label(i, ph), Value(ph, 97 + i, p), Code(ph, 97 + i, p)});
    } else if (Abs_Is(jbt, 6)) {
        const Phase_Atoms& at = m.Atoms;
        // The limits are reported from the given flag, not from the value. Limit_Mode_Amplitudes
        // tests the same flag, so the listing agrees with what was applied.
        if (at.Max_Amplitude_Given(ph))
            Write(L, "(a,2f8.4,a)",
                  {" => Amplitudes of symmetry modes limited to interval: (", -at.Max_Amplitude(ph),
                   at.Max_Amplitude(ph), " )"});
        else
            Line(L, " => Amplitudes of symmetry modes not constrained ");
        // Magnetic mode amplitudes exist only for type -6; type 6 ends here.
        if (jbt != -6) return;
        if (at.Mag_Max_Amplitude_Given(ph))
            Write(L, "(a,2f8.4,a)",
                  {" => Amplitudes of magnetic symmetry modes limited to interval: (", -at.Mag_Max_Amplitude(ph),
                   at.Mag_Max_Amplitude(ph), " )"});
        else
            Line(L, " => Amplitudes of magnetic symmetry modes not constrained ");
    }
}

// Laue-class symbols of the S_HKL strain models 1..14; other models show the marker.
constexpr std::array<std::string_view, 14> Laue_Symbol = {" -1  ", " 2/m ", " mmm ", " 4/m ",  "4/mmm",
                                                         " -3 R", "-3m R", " -3  ", " -3m1", " -31m",
                                                         " 6/m ", "6/mmm", " m3  ", " m3m "};
// Five characters wide, like the symbols above, so the heading keeps its layout.
constexpr std::string_view Unknown_Symbol = " ??? ";

// The count sets the number of columns, the format built for the row and how far the slot
// advances, so it must equal the number of terms named in the header.
struct Strain_Row {
    std::string_view header;
    Integer count;
};

// The header rows of an S_HKL strain model; none for a model without a row.
std::vector<Strain_Row> Strain_Rows(Integer model)
{
    constexpr std::string_view h5 = "    S_400         S_040         S_004         S_220         S_202";
    switch (model) {
        case 1:
            return {{h5, 5},
                    {"    S_022         S_211         S_121         S_112         S_310", 5},
                    {"    S_301         S_130         S_103         S_013         S_031", 5}};
        case 2: return {{h5, 5}, {"        S_022         S_121         S_301         S_103", 4}};
        // Model -2 has nine terms like model 2, but names partly different ones, so it needs its
        // own rows.
        case -2:
            return {{"        S_400         S_040         S_004         S_220         S_202", 5},
                    {"        S_022         S_112         S_310         S_130", 4}};
        case 3: return {{"       S_400        S_040        S_004        S_220        S_202        S_022", 6}};
        case 4:
        case 5: return {{"        S_400         S_004         S_220         S_202", 4}};
        case 6:
        case 7: return {{"        S_400         S_004         S_112         S_211", 4}};
        case 8:
        case 9:
        case 10:
        case 11:
        case 12: return {{"        S_400         S_004         S_112", 3}};
        case 13:
        case 14: return {{"        S_400         S_220", 2}};
        // Other negative models, and those above 14, end here; Strain_Block then writes its
        // heading without any rows.
        default: return {};
    }
}

void Strain_Block(Integer ph, Integer p)
{
    const Integer model = Job().Phase_Params.Strain_Model(ph);
    // Without a model there are no named terms, so the ten slots 18 to 27 are written as two
    // groups of five values over five codes.
    if (model == 0) {
        Write(L, "(/,/,a,/,/)", {" => Generalized Strain parameters and codes"});
        Slots("(a,5e14.6,/,5f14.6)", "", Values_Then_Codes(ph, p, 18, 22));
        Slots("(a,5e14.6,/,5f14.6)", "", Values_Then_Codes(ph, p, 23, 27));
        return;
    }
    const bool known = !Abs_Above(model, 14);
    // Model 0 has already returned, so the index cannot fall below 0. The sign is dropped: model
    // -2 takes entry 1, " 2/m ".
    const std::string_view symbol = known ? Laue_Symbol[static_cast<std::size_t>(std::abs(model) - 1)] : Unknown_Symbol;
    Write(L, "(/,/,a,a)", {" => Generalized S_HKL Strain parameters and codes for Laue Class ", symbol});
    Integer slot = 18;
    // Model 3 is the one with six terms in a row, and uses narrower columns for them.
    const std::string format = model == 3 ? "F13.6" : "F14.6";
    for (const Strain_Row& row : Strain_Rows(model)) {
        Line(L, row.header);
        const std::string k = std::to_string(row.count);
        // A row of 4 terms builds "(a,4F14.6,/,4F14.6)": the values on one line and their codes
        // below.
        Slots("(a," + k + format + ",/," + k + format + ")", "", Values_Then_Codes(ph, p, slot, slot + row.count - 1));
        // Rows take up consecutive slots from 18: model 1 uses 18 to 22, 23 to 27 and 28 to 32.
        slot += row.count;
    }
}

void Microstructure(Integer ph, Integer p)
{
    const Integer str = Job().Phases.Str(ph);
    if (str == 0) return;
    // Str = 2 means size only, larger values mean strain and size, and the remaining nonzero
    // values mean strain only.
    if (str != 2) Strain_Block(ph, p);
    if (str == 2 || str > 2) {
        Write(L, "(/,/,a,/,/)", {" => Generalized Size parameters and codes"});
        Slots("(a,6e14.6,/,6f14.6)", "", Values_Then_Codes(ph, p, 51, 56));
    }
}

}  // namespace

// The range check stands in front of Scale_Slot so that a decoded name such as SCALE25 gives 0,
// the mark for no slot.
Integer Scale_Factor_Slot(Integer n) { return n >= 1 && n <= 24 ? Scale_Slot(n) : 0; }

// Chooses the main listing by the kind of data, then appends the parts that depend on the phase:
// extra strain terms, further parameters, microstructure and the Lorentzian strain. A phase that
// does not contribute to the pattern writes nothing.
void Write_Profile_Codewords(Integer ph, Integer p)
{
    const Job_Model& m = Job();
    if (m.Phases.Contributes(ph, p) == 0) return;
    if (Abs_Is(m.Phases.Irf(ph, p), 4) || m.Flags.Cry == 4) {
        Single_Crystal_Scales(ph, p);
    } else {
        Write(L, "(/,a,i3)", {" ==> CODEWORDS FOR PROFILE PARAMETERS of PATTERN#", p});
        if (m.Patterns.Uni(p) == 1)
            Time_Of_Flight_Codes(ph, p);
        else
            Constant_Wavelength_Codes(ph, p);
        Profile_Extras(ph, p);
    }
    // These are slots 21 to 25, written as five values and then five codes.
    if (m.Phase_Params.Strain_Model(ph) > 8)
        Slots("(a,/,5e14.5,/,5e14.5)", " => Additional strain parameters and codes: ", Values_Then_Codes(ph, p, 21, 25));
    Further_Parameters(ph, p);
    Microstructure(ph, p);
    if (m.Phase_Params.Strain_Model(ph) != 0 && m.Phases.Npr(ph, p) >= 7) {
        Line(L, " =>  Lorentzian strain coeff.+ code ");
        Write(L, "(2f14.6)", {Value(ph, 33, p), Code(ph, 33, p)});
    }
}

void Limit_Mode_Amplitudes(Integer ph)
{
    Job_Model& m = Job();
    if (!Abs_Is(m.Phases.Jbt(ph), 6)) return;
    Phase_Atoms& at = m.Atoms;
    auto clamp = [&](Integer first, Integer count, Real limit) {
        // The cap on k matters for the magnetic modes, whose start is shifted by the number of
        // ordinary ones and may run past the array.
        for (Integer k = first; k < first + count && k <= N_Amplitude_Max; ++k) {
            // std::clamp needs a lower bound no greater than the upper one, which is why both
            // calls pass the absolute value of the limit. With a limit of 1.5, an amplitude of
            // -1.7 becomes -1.5.
            at.Amp_Value(k, ph) = std::clamp(at.Amp_Value(k, ph), -limit, limit);
            // The refined copy in its phase slot is what the structure factors use.
            const Integer j = First_Amplitude_Slot - 1 + k;
            // The copy is updated for pattern 1. Amplitudes whose slot would lie past MPAR have no
            // copy to update.
            if (j <= MPAR) m.Phase_Params.Phase_Par(ph, j, 1) = at.Amp_Value(k, ph);
        }
    };
    // Ordinary amplitudes come first and magnetic ones follow directly, so n also fixes where the
    // second range starts. With n = 4 and 3 magnetic modes, that range is 5 to 7.
    const Integer n = std::clamp(at.N_Amp(ph), 0, N_Amplitude_Max);
    if (at.Max_Amplitude_Given(ph)) clamp(1, n, std::abs(at.Max_Amplitude(ph)));
    if (m.Phases.Jbt(ph) == -6 && at.Mag_Max_Amplitude_Given(ph))
        clamp(n + 1, std::clamp(at.N_Mag_Amp(ph), 0, N_Amplitude_Max), std::abs(at.Mag_Max_Amplitude(ph)));
}

}  // namespace bremtok::engine
