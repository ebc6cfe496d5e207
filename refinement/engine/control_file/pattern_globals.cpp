// Pattern global parameters and background coefficients, the phase loop, and the parameter
// limits, search and single-crystal settings and linear restraints after the phases.
#include "refinement/engine/control_file/pattern_globals.h"

#include "refinement/engine/job/messages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/trig.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/control_file/phase_readers.h"
#include "refinement/engine/control_file/profile_intensity_file.h"
#include "refinement/engine/control_file/vary_fix_lines.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace mathgen = halvane::mathgen;

namespace {

// First slot of the scale coefficients of the background profiles.
constexpr int Bkg_Profile_Slot = 291;

// The default format right-aligns in six columns, so 12 comes out as four blanks and "12"; the
// messages below therefore put no blank before the number.
std::string I_Text(int n, std::string_view format = "(i6)") { return io::Format(format, {n}); }

// A code a VARY keyword switches on: 1.0 unless it is already in use.
void Switch_On(Real& code)
{
    // A code read from the file, negative ones included, keeps its codeword here; just a code
    // within 0.001 of zero becomes 1.0.
    if (std::abs(code) < 0.001f) code = 1.0f;
}

// Value and Code return references into the shared job tables, so a reader given one as an item,
// or an assignment to it, changes the model directly. Both take the slot first and the pattern
// second; background coefficients start at slot 14.
Real& Value(int s, int m) { return Job().Globals.Pattern_Par(s, m); }
Real& Code(int s, int m) { return Job().Globals.Pattern_Par_Code(s, m); }

// One entry per keyword. Two keywords may name the same slot, as sycos and dtt1 do with slot 2,
// and then either word switches it.
struct Keyword_Slot {
    std::string_view keyword;
    int slot;
};

// The keyword switches of the pattern's VARY line, then those of its FIX line, so that a FIX
// wins over a VARY of the same code.
void Apply_Switches(int m, std::initializer_list<Keyword_Slot> switches)
{
    // Two full passes are needed because keywords can share a slot. With dtt1 on the VARY line and
    // sycos on the FIX line, both slot 2, a single pass would clear the code at sycos and set it
    // again at dtt1.
    for (const Keyword_Slot& k : switches)
        if (Vary_Has(m, k.keyword)) Switch_On(Code(k.slot, m));
    for (const Keyword_Slot& k : switches)
        if (Fix_Has(m, k.keyword)) Code(k.slot, m) = 0.0f;
}

// Six values into slots k..k+5, then their codes.
bool Read_Block(int m, int k)
{
    // Takes two data lines in a fixed order, values before codes; the code line is not touched
    // when the value line fails. A call with k = 14 fills slots 14 to 19.
    return Read_Pcr_Values("ffffff", {Value(k, m), Value(k + 1, m), Value(k + 2, m), Value(k + 3, m), Value(k + 4, m),
                                      Value(k + 5, m)}) &&
           Read_Pcr_Values("ffffff", {Code(k, m), Code(k + 1, m), Code(k + 2, m), Code(k + 3, m), Code(k + 4, m),
                                      Code(k + 5, m)});
}

// True when the next line is present and is no comment; the line stays for the next reader.
bool Block_Follows()
{
    // When no line can be read there is nothing to put back, so the step back comes after that
    // test. Callers use the answer to decide whether an optional block is there.
    std::string line;
    if (!Read_Pcr_Raw_Line(line, false)) return false;
    Step_Back_Pcr_Line();
    return text::Adjust_Left(line)[0] != '!';
}

// The count after a keyword of the VARY or FIX line: no value when absent, an error when it
// cannot be read or leaves the background slots.
bool Background_Count(std::optional<int> count, std::string_view line_kind, int m, int& n)
{
    // The preset -1 makes the callers' loop from slot 14 to 13 + n empty, so an absent keyword
    // changes no code. A count of 0 has the same effect.
    n = -1;
    if (!count) return true;
    // NGL - 13 is the number of slots from 14 to NGL, so an accepted count keeps 13 + n inside the
    // tables that the callers index without a further test.
    if (*count == Bad_Count || *count < 0 || *count > NGL - 13) {
        const Pattern_Setup& p = Job().Patterns;
        const std::string_view line = line_kind == "VARY" ? p.Vary_Line(m).trimmed() : p.Fix_Line(m).trimmed();
        Set_Pcr_Error({" The count after back_ must be a number of background coefficients (0 to" + I_Text(NGL - 13, "(i4)") +
                           ") -> Pattern#" + I_Text(m, "(i3)"),
                       " " + std::string(line)});
        return false;
    }
    n = *count;
    return true;
}

// Both counts start at slot 14, and FIX is applied after VARY. VARY back_ 6 switches on slots 14
// to 19; with FIX back_ 2 as well, slots 14 and 15 go back to 0 and 16 to 19 stay on. It has to
// run after the code lines are read, which would otherwise overwrite the switches.
bool Apply_Background_Counts(int m)
{
    int n = -1;
    if (!Background_Count(Vary_Count(m, "back_"), "VARY", m, n)) return false;
    for (int s = 14; s <= 13 + n; ++s) Switch_On(Code(s, m));
    if (!Background_Count(Fix_Count(m, "back_"), "FIX", m, n)) return false;
    for (int s = 14; s <= 13 + n; ++s) Code(s, m) = 0.0f;
    return true;
}

// Nba and the sign kept in Bkg_Sign choose how many lines are read. A combination without a branch
// reads nothing here: backgrounds given as points were already read by Read_Background_Points,
// into the same slots from 14 on.
bool Read_Background_Kind(int m)
{
    Pattern_Setup& p = Job().Patterns;
    const Integer nba = p.Nba(m);
    const bool minus = p.Bkg_Sign(m) == -1;
    bool polynomial = false;  // block 14..19 was read
    if (nba == 0) {
        if (!Read_Block(m, 14)) return false;
        polynomial = true;
    } else if (nba == 1 && !minus) {
        for (int s = 14; s <= 17; ++s) {
            Code(s, m) = 0.0f;
            Value(s, m) = 0.0f;
        }
        // Slot 14 starts at 1 and is put back to 1 after the read when the value is below 1.0e-10,
        // so a zero or negative entry in the file ends up as 1.
        Value(14, m) = 1.0f;
        if (!Read_Pcr_Values("ffff", {Value(14, m), Value(15, m), Value(16, m), Value(17, m)}) ||
            !Read_Pcr_Values("ffff", {Code(14, m), Code(15, m), Code(16, m), Code(17, m)}))
            return false;
        if (Value(14, m) < 1.0e-10f) Value(14, m) = 1.0f;
    } else if (nba == 1) {
        // The lines come as values and codes of slots 14 to 19, values and codes of 26 to 31, then
        // values and codes of 32 to 37. Slots 20 to 25 are left as they are in this layout.
        if (!Read_Block(m, 14) || !Read_Block(m, 26)) return false;
        if (!Read_Pcr_Values("ffffff", {Value(32, m), Value(33, m), Value(34, m), Value(35, m), Value(36, m), Value(37, m)}))
            return false;
        // These six values never stay at zero or below: an entry of 0 becomes 1, while 0.02 is
        // kept.
        for (int s = 32; s <= 37; ++s)
            if (Value(s, m) < 1.0e-5f) Value(s, m) = 1.0f;
        if (!Read_Pcr_Values("ffffff", {Code(32, m), Code(33, m), Code(34, m), Code(35, m), Code(36, m), Code(37, m)}))
            return false;
        polynomial = true;
    } else if (nba == 2 && minus) {
        // This kind has one number and no line of codes, so the back_ counts do not apply to it.
        if (!Read_Pcr_Values("f", {p.Bkg_Window(m)})) return false;
    } else if ((nba == 3 || nba == 4 || nba == 5) && minus) {
        if (!Read_Block(m, 14) || !Read_Block(m, 20)) return false;
        // Slots 14 to 25 are required, and the higher blocks are optional for Nba 4 and 5. A
        // comment line straight after a block ends the background. The tests are nested because
        // slots 32 to 37 can follow only when 26 to 31 were present: with Nba 5 the file may hold
        // 12, 18 or 24 coefficients.
        if (nba >= 4 && Block_Follows()) {
            if (!Read_Block(m, 26)) return false;
            if (nba == 5 && Block_Follows() && !Read_Block(m, 32)) return false;
        }
        polynomial = true;
    }
    // The back_ keywords act on the kinds that read whole blocks from slot 14; for the others they
    // are passed over without an error.
    return !polynomial || Apply_Background_Counts(m);
}

bool Read_Background_Profiles(int m)
{
    Pattern_Setup& p = Job().Patterns;
    // The names are cleared before the test of MORE, so that a pattern without such profiles, or a
    // return halfway, keeps no name from an earlier job.
    for (int k = 1; k <= N_Bkg_Profile_Max; ++k) p.Bkg_Profile_File(k, m) = "";
    if (p.MORE(m) != 2 && p.MORE(m) != 3) return true;
    std::array<float, N_Bkg_Profile_Max> v{};
    Integer& n = p.N_Bkg_Profiles(m);
    // The count, then as many values; the line of their codes holds as many (none: no line).
    if (!Read_Pcr_Data_Line("iffffffffff") || !Read_Pcr_Line_Values({n}, {.names = "N_profiles"})) return false;
    // The count is checked before it is used as the number of required items and as an index into
    // v, which holds N_Bkg_Profile_Max values.
    if (n < 0 || n > N_Bkg_Profile_Max) {
        Set_Pcr_Error({" Too many profiles contributing to background of pattern# " + I_Text(m, "(i3)")});
        return false;
    }
    // The line already fetched is parsed a second time, now that the count is known. With n = 3 it
    // must hold four items, the count and three values.
    if (!Read_Pcr_Line_Values({n, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]},
                              {.required = 1 + n, .names = "N_profiles"}))
        return false;
    // Profile 1 goes to slot 291 and profile 3 to slot 293. The values must be stored before the
    // next read, which uses v again for the codes.
    for (int k = 1; k <= n; ++k) Value(Bkg_Profile_Slot - 1 + k, m) = v[static_cast<std::size_t>(k - 1)];
    if (n > 0 && !Read_Pcr_Values("ffffffffff", {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]}, {.required = n}))
        return false;
    // The keyword add_back acts on all n profiles of the pattern together; FIX is tested last and
    // so wins over VARY.
    for (int k = 1; k <= n; ++k) {
        Real& code = Code(Bkg_Profile_Slot - 1 + k, m);
        code = v[static_cast<std::size_t>(k - 1)];
        if (Vary_Has(m, "add_back")) Switch_On(code);
        if (Fix_Has(m, "add_back")) code = 0.0f;
    }
    // The file codes of the profiles follow their comment, when it is there.
    std::string line;
    // The end of the file is no error at this point: the file codes are optional and their names
    // then stay empty.
    if (!Read_Pcr_Raw_Line(line, false)) return true;
    // A line without the word "Codes" belongs to the next reader, so it is put back. Without that
    // step the background lines would start one line too late.
    if (text::Index(line, "Codes") == 0) {
        Step_Back_Pcr_Line();
        return true;
    }
    Copy_To_Debug(line);
    std::array<std::string, N_Bkg_Profile_Max> codes;
    // Each string is given the nine characters that its item in the format stands for.
    for (std::string& c : codes) c.assign(9, ' ');
    if (!Read_Pcr_Values("9999999999", {codes[0], codes[1], codes[2], codes[3], codes[4], codes[5], codes[6], codes[7],
                                        codes[8], codes[9]},
                         {.required = n}))
        return false;
    for (int k = 1; k <= n; ++k) p.Bkg_Profile_File(k, m) = codes[static_cast<std::size_t>(k - 1)];
    return true;
}

// Joins the values of the control file with those of the resolution file. It needs slots 2, 3 and
// 9 already read, and leaves the bank both as an angle in TwoTheta_Bank and as 2 sin(theta) in
// slot 9.
void Apply_Time_Of_Flight_Terms(int m)
{
    Job_Model& job = Job();
    Pattern_Setup& p = job.Patterns;
    const Resolution_Tables& r = job.Resolution;
    p.Dtt1_Total(m) = Value(2, m) + r.Dtt1_i(m);
    p.Dtt2_Total(m) = Value(3, m) + r.Dtt2_i(m);
    const Integer res = p.Res(m);
    // For these three kinds of resolution file the bank angle comes from that file and replaces
    // what the global line gave. This has to precede the conversion below, which works on slot 9.
    if (res == 1 || res == 5 || res == 6) Value(9, m) = r.Bank_Angle_i(m);
    Real& bank = Value(9, m);
    // The bank may be given in two forms, told apart by size: 2 sin(theta) cannot exceed 2, so a
    // larger number is taken as 2theta in degrees. An entry of 90 gives TwoTheta_Bank 90 and slot
    // 9 = 2 sin(45) = 1.41421; an entry of 1.41421 gives back 90.
    if (bank > 2.0f) {
        p.TwoTheta_Bank(m) = bank;
        bank = 2.0f * mathgen::Sind_SP(bank / 2.0f);
    } else {
        p.TwoTheta_Bank(m) = 2.0f * mathgen::Asind_SP(bank / 2.0f);
    }
    // The bank is not refined: a code read for it, whatever its value, is dropped.
    Code(9, m) = 0.0f;
    // Without a resolution file and with no usable total, slot 2 is derived from the bank. This
    // relies on slot 9 holding 2 sin(theta) by now: 1.41421 gives 12.398419 / 1.41421 = 8.767. The
    // lower limit on the bank keeps the divisor away from zero.
    if (p.Uni(m) == 2 && res == 0 && p.Dtt1_Total(m) <= 1.0e-6f && bank >= 0.001f) {
        Value(2, m) = 12.398419f / bank;
        p.Dtt1_Total(m) = Value(2, m);
    }
}

// Reads the lines of one pattern in file order. The first line gives MORE, which decides whether
// the P0, Cp, Tau line and the background profiles follow, so nothing after it can be placed until
// it has been read.
bool Read_Globals_Of(int m)
{
    Job_Model& job = Job();
    Pattern_Setup& p = job.Patterns;
    const Resolution_Tables& r = job.Resolution;
    if (!Read_Pcr_Values("ffffffffi", {Value(1, m), Code(1, m), Value(2, m), Code(2, m), Value(3, m), Code(3, m),
                                       Value(9, m), Code(9, m), p.MORE(m)},
                         {.names = "Zero Code SyCos Code SySin Code Lambda Code MORE"}))
        return false;
    // The switches follow the read because the read fills the same codes; applied earlier they
    // would be overwritten.
    Apply_Switches(m, {{"zero", 1}, {"sycos", 2}, {"dtt1", 2}, {"sysin", 3}, {"dtt2", 3}});

    const bool tof = p.Uni(m) == 1 || p.Uni(m) == 2;
    if (tof) Apply_Time_Of_Flight_Terms(m);
    // Two more lines, values then codes, are present just for profile function 10.
    // Read_Short_Instrument_Line may have changed Npr to 9 by now, and then these lines are not
    // expected.
    if (tof && p.Npr(m) == 10) {
        if (!Read_Pcr_Values("fffff", {Value(4, m), Value(5, m), Value(6, m), Value(7, m), Value(8, m)}) ||
            !Read_Pcr_Values("fffff", {Code(4, m), Code(5, m), Code(6, m), Code(7, m), Code(8, m)}))
            return false;
        Apply_Switches(m, {{"Zt", 4}, {"dtt1t", 5}, {"dtt2t", 6}, {"xcross", 7}, {"width", 8}});
        p.Dtt1t_Total(m) = Value(5, m) + r.Dtt1t_i(m);
        p.Dtt2t_Total(m) = Value(6, m) + r.Dtt2t_i(m);
    }
    // MORE 1 asks for this line, 2 for the background profiles and 3 for both, in which case this
    // line stands first.
    if (p.MORE(m) == 1 || p.MORE(m) == 3) {
        if (!Read_Pcr_Values("ffffff", {Value(10, m), Code(10, m), Value(11, m), Code(11, m), Value(12, m), Code(12, m)},
                             {.names = "P0 Cod_P0 Cp Cod_Cp Tau Cod_Tau"}))
            return false;
        Apply_Switches(m, {{"P0", 10}, {"Cp", 11}, {"Tau", 12}});
        // Microabs fixes the three slots at once. It comes after the single keywords, so it also
        // overrides a VARY of P0, Cp or Tau.
        if (Fix_Has(m, "Microabs"))
            for (int s = 10; s <= 12; ++s) Code(s, m) = 0.0f;
    }
    // The order is that of the file: the profile lines stand before the background coefficients.
    return Read_Background_Profiles(m) && Read_Background_Kind(m);
}

// Annealing limits (Cry 3) of rigid-body angles the atom reader turned from radians to degrees
// were given in the same radians: they follow their angles, once per line.
void Limits_Of_Radian_Angles_To_Degrees()
{
    // Runs after both the atoms and the limit lines are in, since it matches the codewords of the
    // angles with the parameter numbers of the lines.
    Job_Model& job = Job();
    if (job.Flags.Cry != 3) return;
    Refined_Parameters& rp = job.Refined;
    const Phase_Atoms& at = job.Atoms;
    constexpr double Degrees = 180.0 / 3.14159265358979323846;
    // One flag per limit line, indexed from 1. Several angles can share one parameter number, and
    // without the flag a line would be multiplied once for each of them: 0.5 rad must become 28.65
    // degrees and stay there.
    std::vector<bool> converted(static_cast<std::size_t>(job.Flags.Nre) + 1, false);
    Integer offset = 0;
    for (int ph = 1; ph <= std::min<Integer>(job.Flags.Nph, NPHT); ++ph) {
        const Integer nat = job.Phases.Nat(ph);
        if (std::abs(job.Phases.Jbt(ph)) == 4)
            for (Integer a = offset + 1; a <= std::min<Integer>(offset + nat, NATS); ++a)
                for (int s = 1; s <= NAT_P; ++s) {
                    if (!at.Angle_Read_In_Radians(a, s)) continue;
                    // A number below 1 means that no parameter is attached to this angle, and the
                    // loop below then passes over it.
                    const Integer number = Decode_Codeword(at.Atom_Code(a, s)).number;
                    for (int t = 1; t <= job.Flags.Nre; ++t) {
                        const Integer n = rp.ILI(t);
                        if (number < 1 || n != number || converted[static_cast<std::size_t>(t)]) continue;
                        converted[static_cast<std::size_t>(t)] = true;
                        // The limits are stored by parameter number n, the step by line number t,
                        // so the three assignments use different indices.
                        rp.VLIM1(n) = static_cast<Real>(rp.VLIM1(n) * Degrees);
                        rp.VLIM2(n) = static_cast<Real>(rp.VLIM2(n) * Degrees);
                        rp.DVX(t) = static_cast<Real>(rp.DVX(t) * Degrees);
                    }
                }
        // The atoms of all phases lie one after another in the atom tables. The offset must grow
        // for phases of another type as well, or later phases would be looked up at the wrong
        // atoms.
        offset += nat;
    }
}

bool Read_Parameter_Limits()
{
    Job_Model& job = Job();
    const Job_Flags& f = job.Flags;
    Refined_Parameters& rp = job.Refined;
    const Integer max_param = job.Dimensions.MaxPARAM;
    // Clears the limits of the refined parameters first, so that a parameter without a line shows
    // NUMPAR 0 and limits of 0.
    for (int n = 1; n <= std::min(f.N_Refined_Params, max_param); ++n) {
        rp.NUMPAR(n) = 0;
        rp.VLIM1(n) = 0.0f;
        rp.VLIM2(n) = 0.0f;
    }
    for (int t = 1; t <= f.Nre; ++t) {
        int n = 0, jpout = 0;
        float low = 0, high = 0, step = 0;
        // The name as the writer gives it, up to the table's length (the line's last word runs whole).
        std::string name(20, ' ');
        if (!Read_Pcr_Values("ifffi8", {n, low, high, step, jpout, name}, {.names = "Number Low High Step BoundCond Name"}))
            return false;
        // The number serves as an index into the limit tables below, so it is checked before
        // anything is stored.
        if (n < 1 || n > max_param) {
            Set_Pcr_Error_At_Line(" Parameter number of a limit line:" + I_Text(n) + "  (1 to MaxPARAM =" +
                                  I_Text(max_param) + ")");
            return false;
        }
        rp.ILI(t) = n;
        rp.VLIM1(n) = low;
        rp.VLIM2(n) = high;
        rp.JPOUT(t) = jpout;
        rp.NAMPAR(n) = name;
        // Marks parameter n as one with a limit line; the loop at the top had set it to 0.
        rp.NUMPAR(n) = 1;
        // The sign of the step is a switch: -0.02 stores a step of 0.02 and sets VX of the line to
        // 1.
        if (step < 0.0f) {
            step = -step;
            rp.VX(t) = 1.0f;
        }
        rp.DVX(t) = step;
    }
    // Waits until the last line is stored. The marks of angles given in radians were left by the
    // atom reader during Read_Phases, which has to run earlier.
    Limits_Of_Radian_Angles_To_Degrees();
    return true;
}

// The largest parameter number of the limit lines (0 without any).
Integer Highest_Limit_Parameter()
{
    const Job_Model& job = Job();
    Integer n = 0;
    for (int t = 1; t <= job.Flags.Nre; ++t) n = std::max(n, job.Refined.ILI(t));
    return n;
}

bool Read_Single_Crystal_Settings()
{
    Xtal_Settings& x = Job().Xtal;
    int ub = 0;
    if (!Read_Pcr_Values("fiiffi", {x.Lambda, x.itypd, x.ipow, x.Polarp, x.Polarm, ub})) return false;
    // The last item of the line tells whether three lines with the rows of the matrix follow; with
    // 0 the block ends here.
    if (ub == 0) return true;
    for (int i = 1; i <= 3; ++i)
        if (!Read_Pcr_Values("fff", {x.UB_mat(i, 1), x.UB_mat(i, 2), x.UB_mat(i, 3)})) return false;
    // Set after the third row, so the flag is never raised for a matrix read halfway.
    x.UB_Given = true;
    return true;
}

// More kept solutions than the tables hold are cut to NSOL, with a warning; fewer than none are
// refused (Nsolu is item 2 of the search line just read).
bool Clamp_Kept_Solutions()
{
    Search_Settings& s = Job().Search;
    if (s.Nsolu < 0) {
        Set_Pcr_Range_Error(2, "Nsolu", "0 or more solutions kept (at most " + std::to_string(NSOL) + ")");
        return false;
    }
    // A count equal to NSOL is still accepted unchanged.
    if (s.Nsolu <= NSOL) return true;
    Write_Message(" => Warning: Nsolu =" + I_Text(s.Nsolu) + " is above the" + I_Text(NSOL) +
                  " solutions that can be kept: Nsolu =" + I_Text(NSOL) + " is used");
    s.Nsolu = NSOL;
    return true;
}

// Reads the lines of an annealing run (Cry 3) in file order. The limit lines must be in before it,
// because they give the number of parameters.
bool Read_Annealing_Settings()
{
    Job_Model& job = Job();
    Search_Settings& s = job.Search;
    // The highest number on the limit lines replaces the count read at the top of the file: lines
    // for parameters 3, 7 and 5 give 7.
    job.Flags.N_Refined_Params = Highest_Limit_Parameter();
    // The writer leaves the seed out when it is 0 (a seed from the clock).
    s.Seed_Random[0] = 0;
    if (!Read_Pcr_Values("fffiiii", {s.T_ini, s.Anneal, s.Accept, s.NumTemps, s.NumThCyc, s.InitConf, s.Seed_Random[0]},
                         {.required = 6, .names = "T_ini Anneal Accept NumTemps NumThCyc InitConf Seed_Random"}))
        return false;
    // The single seed read above is copied to every element of the seed array.
    s.Seed_Random.fill(s.Seed_Random[0]);
    // The sign is a flag of its own and must be saved before it is removed: -0.1 gives
    // Accept_Negative true and Accept 0.1.
    s.Accept_Negative = s.Accept < 0.0f;
    if (s.Accept < 0.0f) s.Accept = -s.Accept;
    if (!Read_Pcr_Values("iiiii", {s.Nconfg, s.Nsolu, s.Num_Ref, s.Nscalef, s.NAlgor},
                         {.names = "NCyclM Nsolu Num_Ref Nscalef NAlgor"}) ||
        !Clamp_Kept_Solutions())
        return false;
    if (!Read_Pcr_Values("iiiii", {s.ISwap, s.Var_Real_Imag}, {.names = "ISwap Var-Real/Imag"})) return false;
    const int n = s.Var_Real_Imag;
    // The line of switches is expected when their number is not 0 and the first phase has Isy -2;
    // otherwise the number is kept and no line is read.
    if (n != 0 && job.Phases.Isy(1) == -2) {
        // Checked before the read, since the count is later the loop limit for writing into the
        // fixed array of switches.
        if (n > static_cast<int>(s.Real_Imag_Switch.size())) {
            Set_Pcr_Error_At_Line(" Number of real/imaginary switches (Var-Real/Imag):" + I_Text(n) + "  (at most 12)");
            return false;
        }
        std::array<int, 12> v{};
        if (!Read_Pcr_Values("iiiiiiiiiiii", {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]},
                             {.required = n}))
            return false;
        for (int k = 0; k < n; ++k) s.Real_Imag_Switch[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)];
    }
    // The reader's outcome is not taken from the call; the test of Pcr_Failed below turns an error
    // it set into a false return.
    const Integer ipr = job.Patterns.Ipr(1);
    if (ipr == -1 || ipr == -2) Read_Profile_Intensity_File(1);
    return !Pcr_Failed();
}

bool Read_Monte_Carlo_Settings()
{
    Job_Model& job = Job();
    Search_Settings& s = job.Search;
    // As for annealing, the parameter count is the highest number on the limit lines, so those
    // lines have to be read earlier.
    job.Flags.N_Refined_Params = Highest_Limit_Parameter();
    return Read_Pcr_Values("iiii", {s.Nconfg, s.Nsolu, s.Num_Ref, s.Nscalef}, {.names = "NCyclM Nsolu Num_Ref Nscalef"}) &&
           Clamp_Kept_Solutions();
}

// Takes two lines per restraint: name, count, value and sigma, then pairs of a coefficient and a
// parameter number. Nothing is read when NLI is 0.
bool Read_Linear_Restraints()
{
    Job_Flags& f = Job().Flags;
    for (int t = 1; t <= f.NLI; ++t) {
        int count = 0;
        float value = 0, sigma = 0;
        std::string name(8, ' ');
        std::array<float, 10> coef{};
        std::array<int, 10> par{};
        const bool head = Read_Pcr_Values("8iff", {name, count, value, sigma}, {.names = "Name Count Value Sigma"});
        // The count must be known to be 0 to 10 before the second line, where it sets the number
        // of required items: 3 coefficients need 6 numbers.
        if (head && (count < 0 || count > 10)) {
            Set_Pcr_Error_At_Line(" Number of coefficients of linear restraint" + I_Text(t, "(i3)") + ":" + I_Text(count) +
                                  "  (at most 10)");
            return false;
        }
        if (!head || !Read_Pcr_Values("fifififififififififi",
                                      {coef[0], par[0], coef[1], par[1], coef[2], par[2], coef[3], par[3], coef[4], par[4],
                                       coef[5], par[5], coef[6], par[6], coef[7], par[7], coef[8], par[8], coef[9],
                                       par[9]},
                                      {.required = 2 * count})) {
            Head_Pcr_Error(" Error reading the" + I_Text(f.NLI, "(i3)") + " linear restraints# ");
            return false;
        }
        // Stored after both lines were accepted, so a restraint that fails leaves its entry as it
        // was.
        f.Lres_Name(t) = name;
        f.Lres_Count(t) = count;
        f.Lres_Value(t) = value;
        f.Lres_Sigma(t) = sigma;
        for (int k = 1; k <= count; ++k) {
            f.Lres_Coef(k, t) = coef[static_cast<std::size_t>(k - 1)];
            f.Lres_Par(k, t) = par[static_cast<std::size_t>(k - 1)];
        }
    }
    return true;
}

}  // namespace

bool Read_Global_Lines()
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    const Pattern_Setup& p = job.Patterns;
    if (!Read_Pcr_Values("i", {f.N_Refined_Params}, {.names = "Number_of_refined_parameters"})) return false;
    // One pattern whose Job is not 0, 1 or 4 in magnitude sets the count to 0 for the whole run,
    // not just for itself.
    for (int m = 1; m <= f.N_Patterns; ++m) {
        const Integer j = std::abs(p.Job(m));
        if (j != 0 && j != 1 && j != 4) f.N_Refined_Params = 0;
    }
    // With Nre at 0 as well, Read_Limits_And_Settings expects no limit lines for this kind of run.
    if (f.Cry == 4) {
        f.N_Refined_Params = 0;
        f.Nre = 0;
    }
    // Tested after the resets above, so a count that the run does not use cannot stop the reading.
    if (f.N_Refined_Params > job.Dimensions.MaxPARAM) {
        Set_Pcr_Error_At_Line(" Number of refined parameters:" + I_Text(f.N_Refined_Params) + " above MaxPARAM:" +
                              I_Text(job.Dimensions.MaxPARAM));
        return false;
    }
    // The global and background lines belong to runs with Cry 0; for the others the phases follow
    // at once.
    if (f.Cry != 0) return true;
    // Patterns of integrated intensities have no global lines in the file and are passed over.
    for (int m = 1; m <= f.N_Patterns; ++m)
        if (!p.Int(m) && !Read_Globals_Of(m)) return false;
    return true;
}

// A reading error in a phase's atom block, or just after it, most often comes from an atom count
// that does not match the atom lines: the report points at the block (a file that ends there
// is cut short, as the end-of-file report says). Always false.
bool Atom_Count_Hint(int ph, int nat, int header_end)
{
    if (Job().Error.Read_Error_Code == -1) return false;
    // The explanation is added to the error already set and does not replace it.
    Add_Pcr_Error_Line(io::Format("(a,i0,a,a,a,i0,a,i0,a)",
                                  {" => Phase ", ph, " (", std::string(Job().Phases.Phase_Name(ph).trimmed()),
                                   ") gives Nat = ", nat, " on its phase line; its atom block follows line ",
                                   header_end, ": each atom is a line of values and a line of codes (and the lines "
                                   "its N_t asks for), as many atoms as Nat says"}));
    return false;
}

namespace {

// The line last read begins as an atom's line does (a label, then a word): a value of it was
// refused, not a line of another block read as an atom's.
bool Atom_Line_Refused()
{
    const std::string line = text::Adjust_Left(Job().Flags.FMT_Line.value);
    const int code = Job().Error.Read_Error_Code;
    return code != -1 && !line.empty() && std::isalpha(static_cast<unsigned char>(line[0])) != 0;
}

}  // namespace

// For each phase the header, the atoms, the pattern parameters and the soft constraints are read
// in that order. The readers report through the shared error state, so Pcr_Failed is asked after
// each one before the next may use the file.
bool Read_Phases()
{
    Job_Model& job = Job();
    Phase_Setup& ph_setup = job.Phases;
    ph_setup.Has_Soft_Constraints = false;
    ph_setup.Irf4_Used = false;
    job.Reflections.Nref_Phase.fill(0);
    for (int ph = 1; ph <= job.Flags.Nph; ++ph) {
        job.Setup_Work.Phase_Form_Lookup(ph) = 0;
        int nat = 0;
        Read_Phase_Header(ph, nat);
        if (Pcr_Failed()) return false;
        const Integer jbt = std::abs(ph_setup.Jbt(ph));
        // The line number after the header is kept for the error report. It also starts atoms_end,
        // so equal numbers later mean that no atom block was read.
        const int header_end = Pcr_Line_Number();
        int atoms_end = header_end;
        // Phases of type 3, and of type 2 with no atoms, have no atom block; the sign of Jbt does
        // not matter. Other phases with Nat 0 still go through the atom reader.
        if (!(jbt == 3 || (jbt == 2 && ph_setup.Nat(ph) == 0))) {
            Read_Phase_Atoms(ph, nat);
            // A refused value of an atom's own line is that line's fault, not the count's.
            if (Pcr_Failed() && Atom_Line_Refused()) return false;
            if (Pcr_Failed()) return Atom_Count_Hint(ph, nat, header_end);
            atoms_end = Pcr_Line_Number();
        }
        Read_Phase_Pattern_Params(ph);
        // Atom lines left over stop the next block at its first line.
        if (Pcr_Failed()) return atoms_end > header_end && Pcr_Line_Number() <= atoms_end + 3
                                     ? Atom_Count_Hint(ph, nat, header_end)
                                     : false;
        Read_Soft_Constraints(ph);
        if (Pcr_Failed()) return false;
    }
    return true;
}

bool Read_Limits_And_Settings()
{
    const Job_Flags& f = Job().Flags;
    // The limits must come first: the search settings derive their parameter count from them.
    if (f.Nre != 0 && !Read_Parameter_Limits()) return false;
    bool ok = true;
    if (f.Cry == 4) ok = Read_Single_Crystal_Settings();
    else if (f.Cry == 3) ok = Read_Annealing_Settings();
    // Cry -2 runs the same search under another title: its line is read as well.
    else if (f.Cry == 2 || f.Cry == -2) ok = Read_Monte_Carlo_Settings();
    // The restraints stand last in the file and are read for every kind of run, unless the
    // settings before them failed.
    return ok && Read_Linear_Restraints();
}

void Read_Pattern_Globals()
{
    if (Read_Global_Lines() && Read_Phases()) Read_Limits_And_Settings();
}

}  // namespace bremtok::engine
