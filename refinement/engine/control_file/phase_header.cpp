// The phase header: name line, commands, phase flag lines, distance and bond-valence lines, the
// space-group line and the choice of the phase's symmetry.
#include "refinement/engine/control_file/phase_header.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/magnetic/group_from_pcr.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/phase_commands.h"
#include "refinement/engine/control_file/phase_readers.h"
#include "refinement/engine/control_file/symmetry_block.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace text = halvane::text;
namespace io = halvane::io;
namespace strings = halvane::strings;
namespace sym = halvane::symmetry;

namespace {

// Reads the head of one phase in the order its lines stand in the control file, from the name line
// to the symmetry description, and fills the phase's entries in the job's Phase_Setup.
// Read_Phase_Header drives the steps and stops at the first that leaves a reading error pending.
// The flag lines come first because they decide which later lines exist; their counts are then
// checked and their defaults filled in before anything else relies on them. The last step builds
// the symmetry from a space-group symbol, a symmetry block or the lines of a magnetic group. For a
// magnetic group, Copy_Magnetic_To_Space_Group also fills the ordinary space-group record.
constexpr std::size_t Group_Line_Length = 256;
// Words on one line of ion names. Read_Distance_Lines holds both ion counts to this before
// Read_Bvs_Names indexes its words with them.
constexpr int Bvs_Names = 16;

// What an earlier file left in the fields this reader sets only on some paths.
void Clear_Phase_Symmetry_State(int ph)
{
    Phase_Setup& p = Job().Phases;
    // Must be cleared before the name line is read, since both that line and a MAG_ONLY command
    // can set it.
    p.Mag_Only(ph) = false;
    p.Shubnikov_Group(ph) = false;
    p.Mag_Symmetry_Below(ph) = false;
    p.Fixed_Operators(ph) = false;
    p.Symmetry_Source(ph) = 0;
    p.Symm_Factor(ph) = 0.0f;
    p.Symm_Factor_Sq(ph) = 0;
    p.N_Mag_Group_Lines(ph) = 0;
}

// Passes over lines whose first non-blank character is "!" and takes the next one as the name,
// exactly as written. A blank line is therefore a valid, empty name.
bool Read_Name_Line(int ph)
{
    Phase_Setup& p = Job().Phases;
    std::string raw;
    do {
        if (int status = 0; !Read_Pcr_Raw_Line(raw, true, &status)) {
            Set_Pcr_Read_Failure(status, io::Format("(a,i3)", {" Error reading the phase name in PCR file. Phase: ", ph}));
            return false;
        }
    } while (text::Adjust_Left(raw)[0] == '!');
    p.Phase_Name(ph) = raw;
    // The keyword counts in any case, but only within the first 132 characters of the
    // left-adjusted line.
    const std::string tested = strings::U_Case(text::Adjust_Left(raw).substr(0, 132));
    if (text::Index(tested, "MAG_ONLY") > 0) p.Mag_Only(ph) = true;
    return true;
}

// A profile-matching phase without intensities to match cannot be calculated.
bool Check_Intensities_Without_Atoms(int ph, int m, bool name_pattern)
{
    const Job_Model& job = Job();
    const Phase_Setup& p = job.Phases;
    // Refused only when all three hold: Jbt is 2 or -2, Irf is 0 and the pattern's job type is 2
    // or more. It has to see Irf as read, because Complete_Phase_Flags may change it afterwards.
    if (std::abs(p.Jbt(ph)) != 2 || p.Irf(ph, m) != 0 || job.Patterns.Job(m) < 2) return true;
    const std::string_view first =
        "  ERROR: You are trying to perform a calculation of intensities without atoms for phase ";
    Set_Pcr_Error(
        {name_pattern ? io::Format("(a,i2,a,i2)", {first, ph, " and pattern #", m}) : io::Format("(a,i2)", {first, ph}),
         "  Introduce atoms or, if you have experimental data, just do a Profile Matching refinement!!! "});
    return false;
}

// The layout for one pattern: phase flags and pattern values share one line of 15 items, and a
// second line of 14 follows only when More is not 0.
bool Read_Single_Pattern_Flags(int ph)
{
    Job_Model& job = Job();
    Phase_Setup& p = job.Phases;
    // Each descriptor letter belongs to the item at the same place, here and in the calls below,
    // so an item added or moved needs its letter and its name changed with it.
    if (!Read_Pcr_Values("iiifffiiiiifiii", {p.Nat(ph), p.Dis(ph), p.Ang(ph), p.Pr1(ph, 1), p.Pr2(ph, 1), p.Pr3(ph, 1),
                                             p.Jbt(ph), p.Irf(ph, 1), p.Isy(ph), p.Str(ph), p.Furth(ph), p.ATZ(ph),
                                             p.Nvk(ph), p.Npr(ph, 1), p.More(ph)},
                         {.names = "Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth ATZ Nvk Npr More"}))
        return false;
    p.Jtyp(ph, 1) = job.Patterns.Job(1);
    if (!Check_Intensities_Without_Atoms(ph, 1, false)) return false;
    if (p.More(ph) != 0) {
        if (!Read_Pcr_Values("iiiiiiffffiiii", {p.Jvi(ph), p.Jdi(ph), p.Hel(ph), p.Sol(ph), p.Mom(ph), p.Ter(ph),
                                                p.Brind(ph, 1), p.RMua(ph, 1), p.RMub(ph, 1), p.RMuc(ph, 1),
                                                p.Jtyp(ph, 1), p.Nsp_Ref(ph, 1), p.Ph_Shift(ph, 1), p.N_Domains(ph)},
                             {.names = "Jvi Jdi Hel Sol Mom Ter Brind RMua RMub RMuc Jtyp Nsp_Ref Ph_Shift N_Domains"}))
            return false;
        // Any_Domains is shared by the phases and is only ever raised here, so a phase without
        // domains does not undo an earlier one.
        if (p.N_Domains(ph) != 0) p.Any_Domains = true;
        // The second line has just overwritten Jtyp with its own item; the pattern's job type is
        // put back.
        p.Jtyp(ph, 1) = job.Patterns.Job(1);
    }
    // This layout has no contribution flags, so the phase counts for its one pattern.
    p.Contributes(ph, 1) = 1;
    return true;
}

// The layout for several patterns: phase-wide flags, an optional second line when More is not 0, a
// line of contribution flags, then two lines for each pattern the phase contributes to.
bool Read_Multi_Pattern_Flags(int ph)
{
    Job_Model& job = Job();
    Phase_Setup& p = job.Phases;
    if (!Read_Pcr_Values("iiiiiiifii", {p.Nat(ph), p.Dis(ph), p.Ang(ph), p.Jbt(ph), p.Isy(ph), p.Str(ph), p.Furth(ph),
                                        p.ATZ(ph), p.Nvk(ph), p.More(ph)},
                         {.names = "Nat Dis Ang Jbt Isy Str Furth ATZ Nvk More"}))
        return false;
    if (p.More(ph) != 0) {
        if (!Read_Pcr_Values("iiiiiii",
                             {p.Jvi(ph), p.Jdi(ph), p.Hel(ph), p.Sol(ph), p.Mom(ph), p.Ter(ph), p.N_Domains(ph)},
                             {.names = "Jvi Jdi Hel Sol Mom Ter N_Domains"}))
            return false;
        if (p.N_Domains(ph) != 0) p.Any_Domains = true;
    }
    // One flag per pattern of the job; the line has room for the table's patterns and two more
    // items, which are not used.
    std::array<int, 2> spare{};
    std::vector<io::In_Item> items;
    for (int m = 1; m <= NPATT; ++m) items.emplace_back(p.Contributes(ph, m));
    items.emplace_back(spare[0]);
    items.emplace_back(spare[1]);
    // Only the job's own patterns need a flag. With 2 patterns "1 0" is enough, and the items left
    // out read as 0.
    if (!Read_Pcr_Values(std::string(NPATT + 2, 'i'), items, {.required = job.Flags.N_Patterns})) return false;
    for (int m = 1; m <= NPATT; ++m) {
        // Only the job's patterns have blocks to read.
        if (m > job.Flags.N_Patterns) p.Contributes(ph, m) = 0;
        // A pattern with flag 0 has no lines in the file; reading for it would take those of the
        // next pattern.
        if (p.Contributes(ph, m) == 0) continue;
        if (!Read_Pcr_Values("iiiii", {p.Irf(ph, m), p.Npr(ph, m), p.Jtyp(ph, m), p.Nsp_Ref(ph, m), p.Ph_Shift(ph, m)},
                             {.names = "Irf Npr Jtyp Nsp_Ref Ph_Shift"}))
            return false;
        if (!Check_Intensities_Without_Atoms(ph, m, true)) return false;
        // The pattern's job type replaces the Jtyp item just read.
        p.Jtyp(ph, m) = job.Patterns.Job(m);
        if (!Read_Pcr_Values("fffffff", {p.Pr1(ph, m), p.Pr2(ph, m), p.Pr3(ph, m), p.Brind(ph, m), p.RMua(ph, m),
                                         p.RMub(ph, m), p.RMuc(ph, m)},
                             {.names = "Pr1 Pr2 Pr3 Brind Rmua Rmub Rmuc"}))
            return false;
    }
    return true;
}

// Counts of the flag lines that size tables: refused before anything indexes with them.
bool Check_Phase_Counts(int ph)
{
    const Phase_Setup& p = Job().Phases;
    // Refusing a negative number here also keeps it from lowering the running total of this and
    // later phases.
    if (p.Nat(ph) < 0) {
        Set_Pcr_Error({io::Format("(a,i2,a,i8)", {" Wrong number of atoms in phase ", ph, ": ", p.Nat(ph)})});
        return false;
    }
    // The limit covers all phases together: with 40 atoms in phase 1 and 30 in phase 2, the check
    // for phase 2 compares 70 with NATS.
    long total = 0;
    for (int q = 1; q <= ph; ++q) total += p.Nat(q);
    if (total > NATS) {
        Set_Pcr_Error({io::Format("(a,i2,a,i8,a,i4)",
                                  {" Too many atoms: phases 1 to ", ph, " hold", total, " atoms, limited to", NATS})});
        return false;
    }
    const std::array<std::pair<int, std::string_view>, 3> counts = {
        {{p.Dis(ph), " distance"}, {p.Ang(ph), " angle"}, {p.Mom(ph), " moment"}}};
    for (const auto& [n, kind] : counts) {
        if (n <= NCONST) continue;
        Set_Pcr_Error({" Too many soft" + std::string(kind) +
                       io::Format("(a,i2,a,i6,a,i4)", {" constraints in phase ", ph, ":", n, ", limited to", NCONST})});
        return false;
    }
    // A negative Nvk is allowed at this point, so its size is what is compared;
    // Complete_Phase_Flags later splits off the sign.
    if (std::abs(p.Nvk(ph)) > N_EQ) {
        Set_Pcr_Error({io::Format("(a,i2,a,i8,a,i4)", {" Too many propagation vectors in phase ", ph, ":", p.Nvk(ph),
                                                       ", limited to", N_EQ})});
        return false;
    }
    return true;
}

// "FIX xyz" in the name of a symmetry-mode phase, and no "VARY xyz".
void Fix_Mode_Positions(int ph)
{
    std::string& name = Job().Phases.Phase_Name(ph).value;
    // Eight characters are replaced by eight blanks, so the columns behind them do not move. The
    // match is case-sensitive, unlike that of MAG_ONLY.
    if (const std::size_t pos = text::Index(name, "VARY xyz"); pos > 0) name.replace(pos - 1, 8, 8, ' ');
    if (text::Index(name, "FIX xyz") > 0) return;
    const std::size_t n = text::Len_Trim(name);
    // Measured after VARY xyz is blanked, so a name that ended with it counts as shorter. A name
    // of 12 characters gets the words at index 31, one of 40 characters at index 41.
    const std::size_t at = n <= 30 ? 31 : n + 1;  // 0-based: columns 32-38, or after one blank
    if (at >= name.size()) return;
    const std::string_view fix = "FIX xyz";
    // Near the end of the name only the letters that fit are written, so its length stays the
    // same.
    const std::size_t room = std::min(fix.size(), name.size() - at);
    name.replace(at, room, fix.substr(0, room));
}

// Turns the flags as read into the ones the rest of the job uses: marks magnetic-group phases,
// fills defaults and settles values that depend on each other. It runs after the count check and
// before the distance and space-group lines, which use its results.
bool Complete_Phase_Flags(int ph, int& nat)
{
    Job_Model& job = Job();
    Phase_Setup& p = job.Phases;
    const Pattern_Setup& pat = job.Patterns;
    const int cry = job.Flags.Cry;

    // True for Jbt 10 or -10 with Isy 2, and for Jbt -6 whatever Isy is. The space-group line and
    // Choose_Symmetry both branch on it, so it must be settled before them.
    p.Shubnikov_Group(ph) = (std::abs(p.Jbt(ph)) == 10 && p.Isy(ph) == 2) || p.Jbt(ph) == -6;
    // The end of the run writes such a phase's magnetic CIF by this flag.
    job.Phases.Mag_Space_Group_Phase(ph) = p.Shubnikov_Group(ph);
    if (std::abs(p.Jbt(ph)) == 6) Fix_Mode_Positions(ph);
    if (p.Isy(ph) == -2 && p.Jbt(ph) == -1) p.Jbt(ph) = 1;
    if (std::abs(p.Jbt(ph)) == 3) {
        // Hkl_File is filled only for these phases, and has to be before
        // Symbol_From_Reflection_Files looks the names up.
        Read_Hkl_File_Commands(ph);
        if (Pcr_Failed()) return false;
    }
    nat = p.Nat(ph);
    for (int m = 1; m <= NPATT; ++m) {
        // This and the next three lines settle Irf for the pattern; the tests on it further down
        // rely on the result, so the order matters. The loop runs over the whole table, including
        // patterns the phase does not contribute to.
        if (pat.Int(m)) p.Irf(ph, m) = 4;
        if (std::abs(p.Irf(ph, m)) == 4 || cry == 4) p.Irf4_Used = true;
        if (std::abs(p.Jbt(ph)) == 1 && p.Irf(ph, m) == -4) p.Irf(ph, m) = 4;
        // With Cry neither 0 nor 4, each Irf other than 4 or -4 becomes 4.
        if (std::abs(p.Irf(ph, m)) != 4 && cry != 0 && cry != 4) p.Irf(ph, m) = 4;
        // A vector 0 0 0 has no direction, so it becomes 0 0 1. Absolute values are summed so that
        // 1 -1 0 is not taken for zero.
        if (std::abs(p.Pr1(ph, m)) + std::abs(p.Pr2(ph, m)) + std::abs(p.Pr3(ph, m)) < 0.01f) p.Pr3(ph, m) = 1.0f;
        // Fou belongs to the pattern, so this phase switches it off for the pattern as a whole.
        if (p.Sol(ph) == 1 && p.Irf(ph, m) == 1) job.Patterns.Fou(m) = 0;
        if (std::abs(p.Irf(ph, m)) == 4 || cry == 4) {
            // Sol belongs to the phase, not the pattern: one pattern that meets the test clears it
            // for the whole phase.
            p.Sol(ph) = 0;
            if (std::abs(p.Irf(ph, m)) == 4 && p.RMua(ph, m) < 1.0e-5f) p.RMua(ph, m) = 1.0f;
        }
        // A Brind left at 0 becomes 1. In the same way, an Npr of 0 on the next line takes the
        // pattern's value.
        if (p.Brind(ph, m) < 1.0e-15f) p.Brind(ph, m) = 1.0f;
        if (p.Npr(ph, m) == 0) p.Npr(ph, m) = pat.Npr(m);
        if (p.Jtyp(ph, m) == 0 && p.More(ph) == 0) p.Jtyp(ph, m) = pat.Job(m);
    }
    if (p.Dis(ph) != 0 || p.Ang(ph) != 0 || p.Mom(ph) != 0) p.Has_Soft_Constraints = true;
    // Nvk is a plain count from here on, and the sign survives in Nvk_Negative: -2 becomes 2 with
    // "Y".
    if (p.Nvk(ph) < 0) {
        p.Nvk_Negative(ph) = "Y";
        p.Nvk(ph) = -p.Nvk(ph);
    } else {
        p.Nvk_Negative(ph) = "N";
    }
    return true;
}

// Takes one line of up to 16 words of 4 characters, of which the first n are required and stored;
// words beyond n are ignored. A line is asked for even when n is 0.
bool Read_Bvs_Names(int ph, int n, Table<Text<4>, 2>& names)
{
    std::array<std::string, Bvs_Names> words;
    std::vector<io::In_Item> items;
    for (std::string& w : words) {
        w = std::string(4, ' ');
        items.emplace_back(w);
    }
    if (!Read_Pcr_Values(std::string(Bvs_Names, '4'), items, {.required = n})) return false;
    for (int k = 1; k <= n; ++k) names(k, ph) = words[static_cast<std::size_t>(k - 1)];
    return true;
}

bool Read_Distance_Lines(int ph)
{
    Phase_Setup& p = Job().Phases;
    // Jdi is an item of the second flag line, which exists only when More is not 0, so More is
    // tested as well.
    if (p.More(ph) == 0 || (p.Jdi(ph) != 3 && p.Jdi(ph) != 4)) return true;
    std::string word(3, ' ');
    // The third word may be left out. It then stays blank, does not equal BVS, and no ion lines
    // are expected.
    if (!Read_Pcr_Values("ff3", {p.Max_Dist(ph), p.Max_Angle(ph), word}, {.required = 2, .names = "Dmax Angmax BVS"}))
        return false;
    p.Bvs_Word(ph) = strings::U_Case(word);
    if (!(p.Bvs_Word(ph) == "BVS")) return true;
    if (!Read_Pcr_Values("iif", {p.N_Cations(ph), p.N_Anions(ph), p.Bvs_Tolerance(ph)}, {.names = "N_cations N_anions Tolerance"}))
        return false;
    // Both counts are checked before either line of names is read, since each count says how many
    // words to index.
    for (const int n : {p.N_Cations(ph), p.N_Anions(ph)}) {
        if (n >= 0 && n <= Bvs_Names) continue;
        Set_Pcr_Error({io::Format("(a,i2,a,i6,a,i3)", {" Wrong number of ions for the bond-valence sums of phase ", ph,
                                                       ":", n, ", limited to", Bvs_Names})});
        return false;
    }
    // The cation line comes first in the file; if it fails, the anion line is not read.
    return Read_Bvs_Names(ph, p.N_Cations(ph), p.Cation_Names) && Read_Bvs_Names(ph, p.N_Anions(ph), p.Anion_Names);
}

// The symbol as written: a trailing remark from "<" off, runs of blanks inside made one.
std::string Clean_Symbol(std::string_view written)
{
    std::string s(written);
    // "P n m a   <-- Space" is cut at "<" and its run of blanks shrinks to one, giving "P n m a "
    // with one blank left at the end.
    if (const std::size_t lt = s.find('<'); lt != std::string::npos) s.erase(lt);
    s = text::Adjust_Left(s);
    std::string out;
    for (char c : s)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

// A reflection file of a profile-matching phase may name the group on its second line, after a
// colon and before a semicolon: that symbol is the one the reflections were made with.
bool Symbol_From_Reflection_Files(int ph)
{
    Phase_Setup& p = Job().Phases;
    for (int m = 1; m <= NPATT; ++m) {
        // Patterns without a FILE_HKL name are passed over, so a phase without such commands keeps
        // its symbol as written.
        if (p.Hkl_File(ph, m).blank()) continue;
        const std::string name(p.Hkl_File(ph, m).trimmed());
        std::vector<std::string> head;
        std::string refusal;
        if (!Read_Head_Lines(name, 2, head, refusal)) {
            Set_Pcr_Error({" => Error opening the file " + name + " when checking space group"});
            return false;
        }
        if (!refusal.empty()) {
            Set_Pcr_Error({" => The reflection file of phase " + std::to_string(ph) + " cannot be read", " " + refusal});
            return false;
        }
        if (head.size() < 2) continue;
        const std::string& second = head[1];
        const std::size_t colon = second.find(':');
        const std::size_t semicolon = second.find(';');
        // A second line without a colon followed by a semicolon names no group; that is not an
        // error, and the symbol stays.
        if (colon == std::string::npos || semicolon == std::string::npos || colon > semicolon) continue;
        const std::string between = second.substr(colon + 1, semicolon - colon - 1);
        // With "P n m a" in the control file, a second line holding ": P n m a ;" changes nothing,
        // while ": P 21/c ;" replaces the symbol. Files are taken in pattern order, so a later one
        // is compared with a symbol an earlier one may have replaced.
        if (text::Index(between, p.Spg_Symbol(ph).trimmed()) == 0) p.Spg_Symbol(ph) = text::Adjust_Left(between);
    }
    return true;
}

bool Read_Space_Group_Line(int ph, std::string& tag)
{
    Phase_Setup& p = Job().Phases;
    std::string line;
    if (int status = 0; !Read_Pcr_Raw_Non_Comment(line, false, &status)) {
        Set_Pcr_Read_Failure(status, io::Format("(a,i2)", {"  Error reading the space group symbol of phase ", ph}));
        return false;
    }
    if (p.Shubnikov_Group(ph)) Store_Mag_Group_Line(ph, 1, line.substr(0, Group_Line_Length));
    // Columns 21 to 30, in which Choose_Symmetry looks for "Mag". The symbol itself is taken from
    // columns 1 to 20.
    tag = line.substr(20, 10);
    // A magnetic group's symbol is kept as written, while an ordinary one loses its remark and
    // repeated blanks.
    p.Spg_Symbol(ph) = p.Shubnikov_Group(ph) ? line.substr(0, 20) : Clean_Symbol(line.substr(0, 20));
    if (std::abs(p.Jbt(ph)) == 3) return Symbol_From_Reflection_Files(ph);
    return true;
}

// The group from the symbol; a symbol the symmetry library cannot build is refused here, so no
// later reader meets an incomplete record.
bool Build_Group_From_Symbol(int ph)
{
    Phase_Setup& p = Job().Phases;
    const std::string symbol(p.Spg_Symbol(ph).value);
    // "Hall -P 2ac 2n" passes "-P 2ac 2n" to the library as a Hall symbol; without the prefix the
    // text goes in unchanged. Symmetry_Source records which way was taken, 1 or 0.
    if (strings::U_Case(symbol.substr(0, 4)) == "HALL") {
        p.Symmetry_Source(ph) = 1;
        sym::Set_SpaceGroup(text::Adjust_Left(symbol.substr(4)), p.Spg(ph), std::nullopt, std::nullopt, "HAL");
    } else {
        p.Symmetry_Source(ph) = 0;
        sym::Set_SpaceGroup(symbol, p.Spg(ph));
    }
    if (sym::Symmetry_Error) {
        Set_Pcr_Error({io::Format("(a,i2)", {"  Error in the space group symbol of phase ", ph}) + ": " +
                           std::string(text::Trimmed(symbol)),
                       " " + std::string(text::Trimmed(sym::Symmetry_Error_Message.str()))});
        // The flag is shared with other users of the symmetry library, so it is cleared once its
        // message is in the report.
        sym::Clear_Symmetry_Error();
        return false;
    }
    p.Nsym(ph) = p.Spg(ph).Num_Reduced_Ops;
    return true;
}

// The description lines of a magnetic space group, kept up to the atoms' header line, and the
// group built from them.
void Read_Magnetic_Group_Lines(int ph)
{
    Phase_Setup& p = Job().Phases;
    // The group's line, the first of the block, is the one just read.
    const int first_line = Pcr_Line_Number();
    int n = 1;
    std::string raw;
    for (;;) {
        if (int status = 0; !Read_Pcr_Raw_Line(raw, true, &status)) {
            Set_Pcr_Read_Failure(status, "Error trying to read Shubnikov Group information ");
            return;
        }
        // The header line that ends the block is consumed, not stepped back, so the next reader
        // starts on the line after it.
        if (text::Index(raw, "Atom") > 0) break;
        // Tested before n grows, so the table can be filled to its last line but not past it.
        if (n == N_Mag_Group_Line_Max) {
            Set_Pcr_Error({io::Format("(a,i2,a,i5)", {" Too many magnetic space-group lines in phase ", ph,
                                                      ", limited to", N_Mag_Group_Line_Max})});
            return;
        }
        Store_Mag_Group_Line(ph, ++n, raw.substr(0, Group_Line_Length));
    }
    p.N_Mag_Group_Lines(ph) = n;

    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) lines.emplace_back(p.Mag_Group_Lines(ph, k).value);
    namespace mag = halvane::magnetic;
    // An error left over from an earlier call would otherwise be taken for one of this group.
    mag::Clear_Magnetic_Error();
    mag::Magnetic_Space_Group_Type& g = p.MSpg(ph);
    g = mag::Magnetic_Space_Group_Type{};
    const std::string file(text::Trimmed(io::Unit_File_Name(Pcr_Unit)));
    mag::Set_Magnetic_Group_From_Pcr(lines, 1, n, g, "PCR", "uvw", mag::Group_Lines_Source{file, first_line});
    if (mag::Mag_Error) {
        Set_Pcr_Error({std::string(text::Trimmed(mag::Mag_Error_Message.str()))});
        if (!mag::Magnetic_Group_Refusal().empty()) Add_Pcr_Error_Line(" " + mag::Magnetic_Group_Refusal());
        mag::Clear_Magnetic_Error();
        return;
    }
    // At least 1, so a Centring_Kind of 0 does not make the factors below vanish.
    p.Cen(ph) = std::max(1, g.Centring_Kind);
    const int lattice = g.Num_Centring + g.Num_Anti_Centring;
    // The factor counts centring and anti-centring translations alike: Cen 2 with 1 of each gives
    // 2 * 2 = 4, and a square of 16.
    p.Symm_Factor(ph) = static_cast<Real>(p.Cen(ph) * lattice);
    p.Symm_Factor_Sq(ph) = (p.Cen(ph) * lattice) * (p.Cen(ph) * lattice);
    // Current_Lattice is state shared across the symmetry library, not a field of this phase, so
    // the next group that sets it replaces this value.
    sym::Current_Lattice.Num_Lattice_Points = std::max(1, lattice);
    Copy_Magnetic_To_Space_Group(g, p.Spg(ph));
}

// Picks the source of the symmetry by Isy and the magnetic-group flag: 0 means the symbol,
// anything else means operators or magnetic-group lines that follow in the file. Errors stay
// pending for the caller of Read_Phase_Header.
void Choose_Symmetry(int ph, const std::string& tag)
{
    Job_Flags& flags = Job().Flags;
    Phase_Setup& p = Job().Phases;
    const int a = std::abs(p.Jbt(ph));
    p.Mag_Symmetry_Below(ph) = false;
    // Ias and Dum are job flags, so one phase with Jbt 2 or -2 sets them for all phases. A Dum
    // already chosen is kept.
    if (a == 2) {
        flags.Ias = 1;
        if (flags.Dum == 0) flags.Dum = 1;
    }
    if (a == 10 || a == 15 || p.Shubnikov_Group(ph)) {
        const std::size_t at = text::Index(tag, "Mag");
        // The tag has ten characters, so "Mag" must begin at place 8 or earlier to fit.
        if (at >= 1 && at <= 8) p.Mag_Symmetry_Below(ph) = true;
    }
    if (p.Isy(ph) == 0) {
        // For a magnetic-group phase with Isy 0 the symbol is the whole description, so no
        // symmetry block is read.
        if (!Build_Group_From_Symbol(ph) || p.Shubnikov_Group(ph)) return;
        p.Symm_Factor_Sq(ph) = 1;
        p.Symm_Factor(ph) = 1.0f;
        Read_Symmetry_Block(ph, p.Spg_Symbol(ph).value);
    } else if (p.Shubnikov_Group(ph)) {
        Read_Magnetic_Group_Lines(ph);
    } else {
        // Source 2 marks symmetry given by the block that follows, as opposed to 0 for a symbol
        // and 1 for a Hall symbol.
        p.Symmetry_Source(ph) = 2;
        p.Symm_Factor_Sq(ph) = 1;
        p.Symm_Factor(ph) = 1.0f;
        Read_Symmetry_Block(ph, p.Spg_Symbol(ph).value);
    }
}

}  // namespace

// nat is 0 until the flag lines have been read and then holds the number as read, even when the
// count check refuses it. The caller must therefore test Pcr_Failed before using it.
void Read_Phase_Header(int ph, int& nat)
{
    nat = 0;
    // Every table below is indexed with ph, so it is checked before the first access.
    if (ph < 1 || ph > NPHT) {
        Set_Pcr_Error({io::Format("(a,i6,a,i3)", {" Wrong phase number", ph, ", limited to", NPHT})});
        return;
    }
    Clear_Phase_Symmetry_State(ph);
    if (!Read_Name_Line(ph)) return;
    Read_Phase_Commands(ph);
    if (Pcr_Failed()) return;
    const Job_Flags& flags = Job().Flags;
    // Both conditions are needed: a file in the single layout with more than one pattern is read
    // by the multi-pattern reader.
    const bool single = flags.Single_Pattern_Layout && flags.N_Patterns == 1;
    if (!(single ? Read_Single_Pattern_Flags(ph) : Read_Multi_Pattern_Flags(ph))) return;
    nat = Job().Phases.Nat(ph);
    if (!Check_Phase_Counts(ph)) return;
    if (!Complete_Phase_Flags(ph, nat)) return;
    if (!Read_Distance_Lines(ph)) return;
    std::string tag;
    if (!Read_Space_Group_Line(ph, tag)) return;
    Choose_Symmetry(ph, tag);
}

// Fills an ordinary space-group record from a magnetic group, so code that knows only the ordinary
// kind can work with the phase. The record is reset first, so nothing of an earlier group remains
// in it.
void Copy_Magnetic_To_Space_Group(const halvane::magnetic::Magnetic_Space_Group_Type& mspg, sym::Space_Group_Type& spg)
{
    sym::Reset_SpaceGroup(spg);
    spg.Spg_Number = mspg.Parent_Number;
    spg.HM_Symbol = mspg.Parent_Symbol.value;
    spg.Crystal_System = mspg.Crystal_System.value;
    spg.Lattice_Symbol = mspg.BNS_Symbol.value.substr(0, 2);
    spg.Setting_Type = mspg.Trn_From_Parent.trimmed();
    spg.Centring_Vectors = mspg.Centring_Vectors;
    // The stored vectors are cut to the number the group declares, and a negative number counts as
    // 0.
    spg.Centring_Vectors.resize(static_cast<std::size_t>(std::max(mspg.Num_Centring, 0)));
    std::vector<halvane::math3d::Vec3_SP> anti = mspg.Anti_Centring_Vectors;
    anti.resize(static_cast<std::size_t>(std::max(mspg.Num_Anti_Centring, 0)));
    // Anti-centring vectors follow the centring ones in one list, and Num_Centring then counts
    // both: 2 and 2 give 4.
    spg.Centring_Vectors.insert(spg.Centring_Vectors.end(), anti.begin(), anti.end());
    spg.Num_Centring = static_cast<std::int32_t>(spg.Centring_Vectors.size());
    spg.Bravais_Text = mspg.BNS_Symbol.value;
    spg.Centre_Text = mspg.Centre_Text.value;
    spg.Centring_Kind = mspg.Centring_Kind;
    spg.Centre_Coord = mspg.Centre_Coord;
    spg.Num_Reduced_Ops = mspg.Num_Reduced_Ops;
    spg.Multiplicity = mspg.Multiplicity;
    spg.Ops = mspg.Ops;
    spg.Op_Symbols.clear();
    for (const auto& s : mspg.Op_Symbols) spg.Op_Symbols.emplace_back(s.value);
}

}  // namespace bremtok::engine
