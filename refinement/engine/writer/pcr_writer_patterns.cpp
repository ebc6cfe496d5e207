// The pattern blocks of the refined control file: instrument or Laue lines with VARY and FIX,
// cycle control and ranges, background points, scattering factors and global parameters.
#include <cmath>
#include <cstdlib>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/control_file/pattern_lines.h"
#include "refinement/engine/writer/pcr_writer_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Slot of the first background-profile coefficient. Profile k sits at Bkg_Profile_Slot - 1 + k, so
// k = 1 gives 291 and k = 3 gives 293, for the value and the codeword alike.
constexpr int Bkg_Profile_Slot = 291;

// Copies the trimmed text into a string of its own, so callers can join it to other text.
std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// Shorthand for one pattern-global slot and its codeword. The slot comes first and the pattern
// second, both counted from 1. What a slot means depends on the kind of pattern: slot 14 is a
// background term in one and an absorption coefficient in a Laue one.
Real Value(int s, int m) { return Job().Globals.Pattern_Par(s, m); }
Real Code(int s, int m) { return Job().Globals.Pattern_Par_Code(s, m); }

// Values of the slots first..last on one line, with the format given.
void Put_Global_Values(Pcr_Lines& out, std::string_view format, int m, int first, int last)
{
    Out_Items items;
    for (int s = first; s <= last; ++s) items.emplace_back(Value(s, m));
    out.Put(format, items);
}

void Put_Global_Codes(Pcr_Lines& out, std::string_view format, int m, int first, int last)
{
    Out_Items items;
    for (int s = first; s <= last; ++s) items.emplace_back(Code(s, m));
    out.Put(format, items);
}

// Values of six consecutive slots and, on the next line, their codewords.
void Put_Coefficient_Pair(Pcr_Lines& out, int m, int first)
{
    // The values must all be queued before the codewords, because the "/" in the format splits the
    // twelve items into a line of six values and a line of six codewords.
    Out_Items items;
    for (int s = first; s < first + 6; ++s) items.emplace_back(Value(s, m));
    for (int s = first; s < first + 6; ++s) items.emplace_back(Code(s, m));
    out.Put("(6f12.3,/,6f12.2)", items);
}

// Writes the pattern's VARY line if it has one and nothing at all otherwise, not even the "!"
// line. The FIX line is left to the callers, which put it after this one.
void Put_Vary_Line(Pcr_Lines& out, int m, bool comment_first)
{
    const Pattern_Setup& p = Job().Patterns;
    if (!p.Has_Vary(m)) return;
    if (comment_first) out.Text("!");
    out.Text(Trim(p.Vary_Line(m).value));
}

void Put_Laue_Group(Pcr_Lines& out, int m)
{
    const Job_Model& job = Job();
    const Pattern_Setup& p = job.Patterns;
    // The choice affects just the two comment lines. The data line below has the same seven fields
    // in both cases, four integers and three reals.
    if (p.Inc_Spect(m) == 0 && p.Abs_Model(m) == 0 && p.Det_Eff(m) == 0) {
        out.Text("!   Information about Monochromatic multiphasic single crystals");
        out.Text("! SXtal_Sets  Inc_Spect. Abs_Model  Det_Eff  SinTheta/L(min)   SinTheta/L(max)    Delta(SinT/Lamb)");
    } else {
        out.Text("!   Information about Laue patterns");
        out.Text("! Laue_Sets   Inc_Spect. Abs_Model  Det_Eff  SinTheta/L(min)   SinTheta/L(max)    Delta(SinT/Lamb)");
    }
    out.Put("(4i10,3f17.5)",
            {p.Laue_Sets(m), p.Inc_Spect(m), p.Abs_Model(m), p.Det_Eff(m), p.Thmin(m), p.Thmax(m), p.Delta_Stl(m)});
    out.Text("!   List of Intensity files:");
    // The file table may be unallocated or have fewer columns than there are patterns, so both are
    // tested before it is indexed. The loop also stops at the table's first extent when Laue_Sets
    // is larger.
    const bool files = p.Laue_File.allocated() && m <= p.Laue_File.extent(2);
    for (int k = 1; files && k <= std::min<int>(p.Laue_Sets(m), p.Laue_File.extent(1)); ++k)
        out.Text("     " + Seen_From_Control_File(Trim(p.Laue_File(k, m).value)));
    Put_Vary_Line(out, m, true);
    if (p.Has_Fix(m)) {
        out.Text(Trim(p.Fix_Line(m).value));
        out.Text("!");
    }

    // Inc_Spect is a mode and a count in one: 1 is a Chebychev series, 2 a histogram file, and
    // another positive value, say 10, is the number of histogram points that follow.
    const int spectrum = p.Inc_Spect(m);
    if (spectrum == 1) {
        out.Text("!");
        out.Text("! Chebychev coefficients for modelling the incident spectrum (up to 60 values) ");
        out.Text("! Codes are hidden, for refining use: VARY flux_n (max: VARY flux_60)");
        out.Text("!   Lambda_min     Lambda_max    Lambda_norm");
        out.Put("(3f15.5)", {p.Lambda_Min(m), p.Lambda_Max(m), p.Lambda_Norm(m)});
        out.Text("!");
        // Ten lines of six, starting at slots 41, 47 and so on up to 95, cover slots 41 to 100:
        // the 60 coefficients named in the comment line above.
        for (int first = 41; first <= 95; first += 6) Put_Global_Values(out, "(6f12.5)", m, first, first + 5);
    } else if (spectrum == 2) {
        out.Text("! The incident spectrum is fixed and stored in the file below");
        out.Text("W_HISTOGRAM  " + Seen_From_Control_File(Trim(p.Histogram_File(m).value)));
        out.Text("!");
    } else if (spectrum != 0) {
        out.Text("!");
        out.Text("! Histogram coefficients for interpolating the incident spectrum ");
        out.Text("!    Wavelength         Flux             Code");
        // Point k takes its flux and codeword from slot 40 + k, so the count is capped at NGL - 40
        // to stay within the slots. The wavelength comes from Bkg_Pos, the array that holds the
        // background positions in block 13, and its index is held at IBACP.
        for (int k = 1; k <= std::min<int>(spectrum, NGL - 40); ++k)
            out.Put("(2f15.5,f15.2)", {p.Bkg_Pos(std::min<int>(k, IBACP), m), Value(40 + k, m), Code(40 + k, m)});
    }

    // The two absorption models share slots from 13 on but divide them differently. Model 1 uses
    // 13 to 16 with codewords, then 17 to 28 (horizontal) and 29 to 40 (vertical) without; model 2
    // uses 13 to 18 with codewords. Slots 1 to 12 belong to the detector efficiency and 41 upwards
    // to the incident spectrum.
    if (p.Abs_Model(m) == 1) {
        out.Text("!");
        out.Text("! Coefficients for modelling the absorption correction");
        out.Text("! A, B, C, D coefficients (exponential) and codes");
        Put_Global_Values(out, "(4f12.5)", m, 13, 16);
        Put_Global_Codes(out, "(4f12.2)", m, 13, 16);
        out.Text("! Absorption Chebychev coefficients for horizontal variable ");
        out.Text("! Codes are hidden, for refining use: VARY abs_n (max: VARY abs_12)");
        Put_Global_Values(out, "(6f12.5)", m, 17, 22);
        Put_Global_Values(out, "(6f12.5)", m, 23, 28);
        out.Text("! Absorption Chebychev coefficients for vertical variable ");
        Put_Global_Values(out, "(6f12.5)", m, 29, 34);
        Put_Global_Values(out, "(6f12.5)", m, 35, 40);
        out.Text("!");
    } else if (p.Abs_Model(m) == 2) {
        out.Text("!");
        out.Text("! Absorption Coefficients for pseudo-spherical correction ");
        Put_Global_Values(out, "(6f12.5)", m, 13, 18);
        Put_Global_Codes(out, "(6f12.2)", m, 13, 18);
    }

    if (p.Det_Eff(m) == 1) {
        out.Text("!");
        out.Text("! Detector Efficiency correction coefficients ... (codes hidden, use VARY eff_n)");
        // Adds a comment line for these two job types; the twelve coefficients are written the
        // same way in every case.
        if (p.Job(m) == 0 || p.Job(m) == 2) out.Text("! The First coefficient is the synchrotron polarisation: rho ");
        Put_Global_Values(out, "(6f12.5)", m, 1, 6);
        Put_Global_Values(out, "(6f12.5)", m, 7, 12);
    }
}

void Put_Wavelength_Group(Pcr_Lines& out, int m)
{
    Pattern_Setup& p = Job().Patterns;
    // The wavelength line has no Iabscor field, so model 4 is marked by a negative muR. Taking
    // -fabs makes this repeatable: 0.8 becomes -0.8, and -0.8 stays as it is. The change is made
    // in the shared job model and remains there after writing.
    if (p.Iabscor(m) == 4) p.muR(1, m) = -std::fabs(p.muR(1, m));
    out.Put("(a,a,i2)", {"! Lambda1  Lambda2    Ratio",
                         "    Bkpos    Wdt    Cthm     muR   AsyLim   Rpolarz  2nd-muR -> Patt#", m});
    // Ten reals in the order of the headings. Lambda_Weight(2, m) is the Ratio column, and
    // Put_Pattern_Groups has already settled its sign.
    out.Put("(2f9.6,f9.5,f9.3,3f8.4,f8.2,1x,f9.4,f8.4)",
            {p.Lambda1(m), p.Lambda2(m), p.Lambda_Weight(2, m), p.Bkpos(m), p.Wdt(m), p.Cthm(m), p.muR(1, m),
             p.AsyLim(m), p.Rpolarz(m), p.muR(2, m)});
    Put_Vary_Line(out, m, true);
    if (p.Has_Fix(m)) out.Text(Trim(p.Fix_Line(m).value));
    out.Text("!");
}

// Used for Uni 1 and 2. This line does carry Iabscor as a field, so muR needs no sign change as in
// the wavelength group.
void Put_Background_Position_Group(Pcr_Lines& out, int m)
{
    const Pattern_Setup& p = Job().Patterns;
    out.Put("(a,i3)", {"!  Bkpos        Wdt    Iabscor for Pattern#", m});
    out.Put("(f12.3,f8.2,i6)", {p.Bkpos(m), p.Wdt(m), p.Iabscor(m)});
    Put_Vary_Line(out, m, true);
    if (p.Has_Fix(m)) out.Text(Trim(p.Fix_Line(m).value));
}

// Block 10.
void Put_Pattern_Groups(Pcr_Lines& out)
{
    Job_Model& job = Job();
    Pattern_Setup& p = job.Patterns;
    for (int m = 1; m <= job.Flags.N_Patterns; ++m) {
        // A pattern with Int set gets no block 10 lines unless it is a Laue one (Uni 10).
        if (p.Int(m) && p.Uni(m) != 10) continue;
        // Puts back the minus sign of a ratio that was given as negative, for example 0.5 to -0.5.
        // It must happen before Put_Wavelength_Group writes the Ratio column, and it changes the
        // job model itself.
        if (p.Ratio_Negative(m) == 1) p.Lambda_Weight(2, m) = -std::fabs(p.Lambda_Weight(2, m));
        // With Cry non-zero, Laue patterns are the only ones to write a group here; the others
        // pass without a line.
        if (job.Flags.Cry != 0) {
            if (p.Uni(m) == 10) Put_Laue_Group(out, m);
        } else if (p.Uni(m) == 1 || p.Uni(m) == 2) {
            Put_Background_Position_Group(out, m);
        } else if (p.Uni(m) == 10) {
            Put_Laue_Group(out, m);
        } else {
            Put_Wavelength_Group(out, m);
        }
    }
}

// Block 11. Q and 1/d patterns (Uni 3, 4) are written like 2theta ones, with their own names.
void Put_Cycle_Control(Pcr_Lines& out)
{
    const Job_Model& job = Job();
    const Job_Flags& f = job.Flags;
    const Pattern_Setup& p = job.Patterns;
    constexpr std::string_view ncy = "!NCY  Eps  R_at  R_an  R_pr  R_gl";
    // With a single pattern the range shares the line of the cycle control, so the range items are
    // appended to the six control items and written in one Put. Otherwise the control line stands
    // alone and each range has its own line further down.
    if (Single_Pattern_File()) {
        const int uni = p.Uni(1);
        Out_Items items{f.NCY, f.Eps, f.R_at, f.R_an, f.R_pr, f.R_gl};
        if (uni == 1) {
            out.Put("(a,a)", {ncy, "    TOF-min      <Step>       TOF-max "});
            items.insert(items.end(), {p.Thmin(1), p.Step(1), p.Thmax(1)});
            out.Put("(I3,1X,5(F5.2,1X),3f12.4)", items);
        } else if (uni == 10) {
            // A Laue pattern has its limits on its block 10 line, so just the six control items
            // are given. Output stops at the first descriptor that has no item, which leaves the
            // trailing 3f12.4 unused.
            out.Text(ncy);
            out.Put("(I3,1X,5(F5.2,1X),3f12.4)", items);
        } else if (uni == 0 || uni == 3 || uni == 4) {
            out.Put("(a,a)", {ncy, uni == 0 ? "     Thmin       Step       Thmax    PSD    Sent0"
                                            : (uni == 3 ? "      Qmin       Step        Qmax    PSD    Sent0"
                                                        : "    1/dmin       Step      1/dmax    PSD    Sent0")});
            items.insert(items.end(), {p.Thmin(1), p.Step(1), p.Thmax(1), p.PSD(1), p.Sent0(1)});
            out.Put("(I3,1X,5(F5.2,1X),f11.4,f11.6,f11.4,2F8.3)", items);
        } else if (uni == 2) {
            out.Put("(a,a)", {ncy, "      Emin       <Step>       Emax    "});
            items.insert(items.end(), {p.Thmin(1), p.Step(1), p.Thmax(1)});
            out.Put("(I3,1X,5(F5.2,1X),f11.4,f11.6,f11.4)", items);
        }
        return;
    }
    out.Text(ncy);
    out.Put("(i3,1x,5(f5.2,1x))", {f.NCY, f.Eps, f.R_at, f.R_an, f.R_pr, f.R_gl});
    for (int m = 1; m <= f.N_Patterns; ++m) {
        // Has_Range_Line decides which patterns have a range line; the branches below then choose
        // its heading and number of fields by Uni.
        if (!Has_Range_Line(Job(), m)) continue;
        const int uni = p.Uni(m);
        if (uni == 1) {
            out.Put("(a,i2)", {"!    TOF-min      <Step>       TOF-max  -> Patt#:", m});
            out.Put("(3f12.4)", {p.Thmin(m), p.Step(m), p.Thmax(m)});
        } else if (uni == 0 || uni == 3 || uni == 4) {
            out.Put("(a,i2)", {uni == 0   ? "!     Thmin       Step       Thmax    PSD    Sent0  -> Patt#:"
                               : uni == 3 ? "!      Qmin       Step        Qmax    PSD    Sent0  -> Patt#:"
                                          : "!    1/dmin       Step      1/dmax    PSD    Sent0  -> Patt#:",
                               m});
            out.Put("(f11.4,f11.6,f11.4,2f8.3)", {p.Thmin(m), p.Step(m), p.Thmax(m), p.PSD(m), p.Sent0(m)});
        } else if (uni == 2) {
            out.Put("(a,i2)", {"!      Emin      <Step>       Emax    -> Patt#:", m});
            // Three items are given, so the closing 2f8.3 prints nothing: an energy range has no
            // PSD or Sent0 columns.
            out.Put("(f11.4,f11.6,f11.4,2f8.3)", {p.Thmin(m), p.Step(m), p.Thmax(m)});
        }
    }
}

// Block 13: read only for powder patterns, so written only for them.
void Put_Background_Points(Pcr_Lines& out)
{
    const Job_Model& job = Job();
    const Pattern_Setup& p = job.Patterns;
    if (job.Flags.Cry != 0) return;
    for (int m = 1; m <= job.Flags.N_Patterns; ++m) {
        if (p.Int(m)) continue;
        const int nba = p.Nba(m);
        // Nba outside -5 to 1 means a list of points, and its size is their number. Nba = 20
        // writes 20 points with codewords, Nba = -20 writes 20 points without. The values from -5
        // to 1 select a model and are handled in block 16.
        if (nba < -5 || nba >= 2) {
            const int n = std::min(std::abs(nba), IBACP);
            out.Put("(a,i3)", {"!2Theta/TOF/E(Kev)   Background  for Pattern#", m});
            // The whole list goes out in one Put. The format holds the items of one point and is
            // used again from its start for the next, so 12 points with codewords, 36 items, make
            // 12 lines. The items per point must therefore match the format chosen below.
            Out_Items items;
            for (int k = 1; k <= n; ++k) {
                items.emplace_back(p.Bkg_Pos(k, m));
                // Point k has its height in slot 13 + k, so the list starts at slot 14, where the
                // polynomial models also keep their first coefficient.
                items.emplace_back(Value(13 + k, m));
                if (nba >= 2) items.emplace_back(Code(13 + k, m));
            }
            out.Put(nba >= 2 ? "(2(1x,f14.4),f14.2)" : "(2(1x,f14.4))", items);
            out.Text("! ");
        }
        if (p.Nex(m) >= 1) {
            out.Put("(a,i3)", {"! Excluded regions (LowT  HighT) for Pattern#", m});
            Out_Items items;
            // As with the points, the two-field format is used again for each region, giving one
            // low and high pair per line.
            for (int k = 1; k <= std::min(p.Nex(m), IEXCL); ++k) {
                items.emplace_back(p.Excl_Low(k, m));
                items.emplace_back(p.Excl_High(k, m));
            }
            out.Put("(2f12.2)", items);
            out.Text("! ");
        }
    }
}

// Block 14. Entries of type 0 and 2 have no further line: the reader reads none for them.
void Put_Scattering_Factors(Pcr_Lines& out)
{
    const Job_Model& job = Job();
    const Pattern_Setup& p = job.Patterns;
    for (int m = 1; m <= job.Flags.N_Patterns; ++m) {
        // The size of Nsc is the number of entries and its sign their form: negative for tables of
        // x and coefficient pairs, positive for nine coefficients on one line. Nsc = -2 thus
        // writes two entries, each with a table if its type calls for one.
        const int nsc = p.Nsc(m);
        if (nsc == 0) continue;
        out.Put("(a,i3)", {"! Additional scattering factors for Pattern#", m});
        for (int e = 1; e <= std::min(std::abs(nsc), N_SPE); ++e) {
            const int type = p.Scat_Type(e, m);
            out.Put("(a,1x,f10.5,1x,f10.5,i4)", {p.Scat_Name(e, m), p.Scat_Value(1, e, m), p.Scat_Value(2, e, m), type});
            if (type == 0 || type == 2) continue;
            if (nsc < 0) {
                for (int k = 1; k <= std::min(p.Scat_Count(e, m), N_FORM); ++k)
                    out.Put("(f8.3,1x,f12.5)", {p.Scat_X(k, e, m), p.Scat_Coef(k, e, m)});
                // The number of table rows is not written anywhere in the entry, so this line is
                // what marks the end of the table. It is needed even when the table is empty.
                out.Text("  -100.0");
            } else {
                Out_Items items;
                for (int k = 1; k <= 9; ++k) items.emplace_back(p.Scat_Coef(k, e, m));
                out.Put("(8(f12.5,1x),f12.5)", items);
            }
        }
    }
}

// The zero and conversion line of a time-of-flight or energy pattern. The codeword of slot 9
// stands before MORE, so that the line holds the eight reals and the integer it is read as.
void Put_Tof_Constants(Pcr_Lines& out, int m, std::string_view conversion, std::string_view values_format)
{
    // Serves both time-of-flight (Uni 1) and energy (Uni 2) patterns. The caller passes the rest
    // of the heading and the format, since energy values are written with five decimals instead of
    // three.
    Job_Model& job = Job();
    const Pattern_Setup& p = job.Patterns;
    const Resolution_Tables& r = job.Resolution;
    const bool energy = p.Uni(m) == 2;
    // Slot 9 must receive the bank angle before the constants line is written, because that line
    // takes the angle from Value(9, m).
    job.Globals.Pattern_Par(9, m) = p.TwoTheta_Bank(m);
    const int res = p.Res(m);
    // When the constants come from the resolution tables, the slots hold shifts from them. These
    // "!" lines show the sums for the user, so a table zero of -5.0 with a shift of 0.2 appears as
    // -4.8, while the data line below still carries the bare shift 0.2.
    if (!energy && res == 5) {
        out.Text("!    Zero_i+SHF    Dtt1_i+SHF    Dtt2_i+SHF    TwoThetaBank (Only shifts are refined)");
        out.Put("(a,4f14.5)", {"!", r.Zero_i(m) + Value(1, m), r.Dtt1_i(m) + Value(2, m), r.Dtt2_i(m) + Value(3, m),
                               r.Bank_Angle_i(m)});
    } else if (!energy && res == 6) {
        out.Text("! Zero_i+SHF      Dtt1_i+SHF     TwoThetaBank (Only shifts are refined)");
        out.Put("(a,3f14.5)", {"!", r.Zero_i(m) + Value(1, m), r.Dtt1_i(m) + Value(2, m), r.Bank_Angle_i(m)});
    } else if (energy && res != 0) {
        out.Text("!    Zero_i+SHF    StE1_i+SHF    StE2_i+SHF    TwoThetaBank (Only shifts are refined)");
        out.Put("(a,4f14.5)", {"!", r.Zero_i(m) + Value(1, m), r.Dtt1_i(m) + Value(2, m), r.Dtt2_i(m) + Value(3, m),
                               r.Bank_Angle_i(m)});
    }
    out.Put("(a,a,i2)", {energy ? "!    Zero    Code      StE1    Code" : "!    Zero    Code      Dtt1    Code",
                         conversion, m});
    out.Put(values_format, {Value(1, m), Code(1, m), Value(2, m), Code(2, m), Value(3, m), Code(3, m), Value(9, m),
                            Code(9, m), p.MORE(m)});
    // The second set of constants, slots 4 to 8, is written for time-of-flight patterns with
    // profile 10 and no others.
    if (energy || p.Npr(m) != 10) return;
    if (res == 6) {
        out.Text("! Zerot_i+SHF    Dtt1t_i+SHF    Dtt2t_i+SHF   xcross_i+SHF   wcross_i+SHF");
        out.Put("(a,5f14.5)", {"!", r.Zerot_i(m) + Value(4, m), r.Dtt1t_i(m) + Value(5, m), r.Dtt2t_i(m) + Value(6, m),
                               r.xcross_i(m) + Value(7, m), r.wcross_i(m) + Value(8, m)});
    }
    out.Text("!   Zerot/Code    Dtt1t/Code    Dtt2t/Code    x-cross/Code   Width/Code");
    Out_Items items;
    // Five values, then five codewords: the order has to follow the "/" in the format, as in
    // Put_Coefficient_Pair.
    Append_Global_Values(items, m, {4, 5, 6, 7, 8});
    Append_Global_Codes(items, m, {4, 5, 6, 7, 8});
    out.Put("(5f14.4,/,5f14.2)", items);
}

// Writes the coefficients of the background model chosen by Nba, starting at slot 14. Point lists
// and the Fourier filter (Nba = -2) fall through to the default, because block 13 and the window
// line of Put_Global_Parameters write them.
void Put_Background_Coefficients(Pcr_Lines& out, int m)
{
    const Pattern_Setup& p = Job().Patterns;
    constexpr std::string_view header = "!   Background coefficients/codes  for Pattern#";
    const int nba = p.Nba(m);
    auto head = [&](std::string_view model) { out.Put("(a,i3,a)", {header, m, model}); };
    switch (nba) {
        case 0:
            head("  (Polynomial of 6th degree)");
            Put_Coefficient_Pair(out, m, 14);
            break;
        case -1:
            head("  (Debye-like + Polynomial of 6th degree)");
            Put_Coefficient_Pair(out, m, 14);
            out.Put("(a,i3)", {"!  Additional background coefficients/codes for Pattern#", m});
            // The additional terms occupy slots 26 to 37. They do not follow on from the
            // polynomial in 14 to 19: slots 20 to 25 are left out in this model.
            Put_Coefficient_Pair(out, m, 26);
            Put_Coefficient_Pair(out, m, 32);
            break;
        case -3:
            head("  (Polynomial of 9th degree + terms 1/T, 1/T^2, and 1/T^3)");
            Put_Coefficient_Pair(out, m, 14);
            // Slots 14 to 25 make twelve coefficients in two pairs of lines.
            Put_Coefficient_Pair(out, m, 20);
            break;
        case -4:
            out.Text("!");
            head("  (Fourier cosine series, up to 18 coefficients)");
            // Starts at 14, 20 and 26: three pairs of lines, 18 coefficients, ending at slot 31.
            for (int s = 14; s <= 26; s += 6) Put_Coefficient_Pair(out, m, s);
            break;
        case -5:
            out.Text("!");
            head("  (Chebychev polynomials, up to 24 coefficients)");
            // One step more than the cosine series: starts at 14, 20, 26 and 32, so 24
            // coefficients ending at slot 37.
            for (int s = 14; s <= 32; s += 6) Put_Coefficient_Pair(out, m, s);
            break;
        case 1: {
            out.Put("(a,i3)", {"!   Background Tranf_coefficients/codes for Pattern#", m});
            Out_Items items;
            Append_Global_Values(items, m, {14, 15, 16, 17});
            Append_Global_Codes(items, m, {14, 15, 16, 17});
            out.Put("(4f14.5,/,4f14.5)", items);
            break;
        }
        default: break;
    }
}

// Block 16 for pattern m.
void Put_Global_Parameters(Pcr_Lines& out, int m)
{
    const Pattern_Setup& p = Job().Patterns;
    out.Text("!");
    switch (p.Uni(m)) {
        case 0:
        case 3:
        case 4:
            out.Put("(a,a,i2)", {p.Uni(m) == 0   ? "!  Zero    Code    SyCos    Code   SySin"
                                 : p.Uni(m) == 3 ? "!  Zero    Code    Dtq1     Code   Dtq2 "
                                                 : "!  Zero    Code    Dtd1     Code   Dtd2 ",
                                 "    Code  Lambda     Code MORE ->Patt#", m});
            // Here slot 9 holds the wavelength, whereas for time-of-flight and energy patterns the
            // same slot holds the bank angle. MORE closes the line and tells which of the optional
            // groups below follow.
            out.Put("(3(F9.5,f7.1),f9.6,f8.2,i4)", {Value(1, m), Code(1, m), Value(2, m), Code(2, m), Value(3, m),
                                                   Code(3, m), Value(9, m), Code(9, m), p.MORE(m)});
            break;
        case 1: Put_Tof_Constants(out, m, "      Dtt2    Code   2ThetaBank  -> Patt#", "(3(F10.3,f8.2),f10.3,f8.2,i4)"); break;
        case 2: Put_Tof_Constants(out, m, "      StE2    Code    2ThetaBank  -> Patt#", "(3(F10.5,f8.2),f10.3,f8.2,i4)"); break;
        default: break;
    }
    // MORE combines two options: 1 asks for microabsorption, 2 for background profiles, 3 for
    // both, with microabsorption first.
    if (p.MORE(m) == 1 || p.MORE(m) == 3) {
        out.Text("!");
        out.Put("(a,i3)", {"! Microabsorption coefficients for Pattern#", m});
        out.Text("!   P0    Cod_P0    Cp   Cod_Cp     Tau  Cod_Tau");
        out.Put("(3(f8.4,f8.2))", {Value(10, m), Code(10, m), Value(11, m), Code(11, m), Value(12, m), Code(12, m)});
    }
    if (p.MORE(m) == 2 || p.MORE(m) == 3) {
        // The clamp bounds the slots and file codes read below; a negative count becomes 0 and
        // leaves the loops empty.
        const int n = std::clamp<int>(p.N_Bkg_Profiles(m), 0, N_Bkg_Profile_Max);
        out.Text("!");
        out.Put("(a,i3)", {"! Number and coefficients of profiles contributing to background of Pattern#", m});
        Out_Items items{p.N_Bkg_Profiles(m)};
        for (int k = 1; k <= n; ++k) items.emplace_back(Value(Bkg_Profile_Slot - 1 + k, m));
        out.Put("(i4,10f12.4)", items);
        items.clear();
        for (int k = 1; k <= n; ++k) items.emplace_back(Code(Bkg_Profile_Slot - 1 + k, m));
        // The 4x leaves the width of the i4 count on the line above, so each codeword stands under
        // its coefficient.
        out.Put("(4x,10f12.4)", items);
        // The first file code decides for the whole line: if it is blank, no codes are written.
        if (!p.Bkg_Profile_File(1, m).blank()) {
            out.Text("! Codes of files containing additional background profiles");
            // The strings are completed before items are made from them, since a later push_back
            // could move them while an item still refers to their text. The two blanks added to
            // each keep neighbouring codes apart in the output.
            std::vector<std::string> codes;
            for (int k = 1; k <= n; ++k) codes.push_back(Trim(p.Bkg_Profile_File(k, m).value) + "  ");
            items.clear();
            for (const std::string& c : codes) items.emplace_back(c);
            out.Put("(4x,10a)", items);
        }
    }
    if (p.Nba(m) == -2) {
        out.Text("!");
        out.Put("(f10.2,a,i3)", {p.Bkg_Window(m), "    Window for Fourier filtering for Pattern#", m});
    }
    Put_Background_Coefficients(out, m);
}

}  // namespace

// Block order is fixed by the order of these calls. Put_Pattern_Groups also adjusts the signs of
// ratios and muR in the job model as it writes.
void Write_Pattern_Blocks(Pcr_Lines& out)
{
    const Job_Model& job = Job();
    Put_Pattern_Groups(out);
    Put_Cycle_Control(out);
    out.Text("!");
    Put_Background_Points(out);
    Put_Scattering_Factors(out);
    out.Text("!");
    out.Put("(i8,a)", {job.Flags.N_Refined_Params, "    !Number of refined parameters"});
    // With Cry non-zero the pattern part ends at the parameter count; block 16 is written for
    // powder jobs, and there just for patterns without Int.
    if (job.Flags.Cry != 0) return;
    for (int m = 1; m <= job.Flags.N_Patterns; ++m)
        if (!job.Patterns.Int(m)) Put_Global_Parameters(out, m);
}

}  // namespace bremtok::engine
