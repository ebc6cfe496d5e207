// The mode block of a symmetry-mode phase: polarisation vectors, the amplitude selection, the
// optional maximum amplitude and the amplitudes, which become phase parameters from 98 on.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Reads one phase's mode block line by line and stores it in the shared job model.
// Read_Symmetry_Modes drives the helpers in the order of the lines: the vector count and vectors
// (with a second set when Jbt is -6), the amplitude count with its selection flags, an optional
// maximum and the amplitudes. For a magnetic phase a count, a maximum and amplitudes follow once
// more. A count has to be in place before the table or loop that depends on it. A failing step
// ends the reading at once, and what was stored up to then stays in the job.
constexpr int Max_Selection_Values = 100;

bool Read_Count_Line(Integer& count)
{
    Text<8> keyword;
    return Read_Pcr_Values("8i", {keyword, count}, {.names = "Keyword Count"});
}

// The table of vectors is made by the first phase; a later phase may not need more rows.
bool Size_Vector_Table(int ph, Table<Mode_Vector, 2>& table, const Table<Integer, 1>& count)
{
    // Phase 1 drops the table of an earlier read and sizes the new one with a column for each
    // phase, so it has to be read before the others. A negative count gives zero rows.
    if (ph == 1) {
        table.deallocate();
        const int columns = std::max<int>(Job().Flags.Nph, 1);
        if (!table.allocate(std::max<int>(count(1), 0), columns)) {
            Set_Pcr_Error({" Not enough memory for the polarisation vectors"});
            return false;
        }
        return true;
    }
    // The count is compared with that of the phase just before, not with the number of rows, so
    // counts may only stay equal or fall: 12, 8, 8 passes, while 12, 8, 10 stops at the third
    // phase.
    if (count(ph) > count(ph - 1) || !table.allocated() || ph > table.extent(2)) {
        Set_Pcr_Error({" Allocation problem: The first phase must have the highest number of modes! ",
                       " Change the order of phases in order to have N_vector_modes(Phase-1) > N_vector_modes(Phase-n) "});
        return false;
    }
    return true;
}

bool Read_Vectors(int ph, Table<Mode_Vector, 2>& table, int n, std::string_view question)
{
    for (int i = 1; i <= n; ++i) {
        Mode_Vector& v = table(i, ph);
        if (!Read_Pcr_Values("i6cffff", {v.Nm, v.Atm, v.Irrep, v.V[0], v.V[1], v.V[2], v.Coeff},
                             {.names = "Nm Atm Irrep Vx Vy Vz Coeff"})) {
            Add_Pcr_Error_Line(std::string(question) + io::Format("(i6)", {i}));
            return false;
        }
    }
    return true;
}

// The optional "Max_Amplitude" line: looked at whole, comments included, and left when it is
// not one.
void Read_Max_Amplitude(Real& value, Logical& given)
{
    std::string line;
    given = false;
    if (!Read_Pcr_Raw_Line(line, false)) return;
    // Only the first 80 characters are searched, so a keyword further right does not count. The
    // position found is then used on the line as written.
    const std::string lower = halvane::strings::L_Case(line.substr(0, 80));
    const std::size_t at = lower.find("max_amplitude");
    if (at == std::string::npos) {
        Step_Back_Pcr_Line();
        return;
    }
    Copy_To_Debug(line);
    given = true;
    // The keyword alone keeps the usual maximum.
    value = 2.0f;
    std::string keyword;
    Read_Pcr_List(std::string_view(line).substr(at), {keyword, value}, {.required = 1, .names = "Max_Amplitude"});
}

bool Read_Amplitudes(int ph, int first, int n, std::string_view question)
{
    Phase_Atoms& at = Job().Atoms;
    for (int i = 1; i <= n; ++i) {
        // k runs on through both kinds of amplitudes: after 5 ordinary ones the magnetic ones
        // start with first = 6, and the first of them goes to slot 97 + 6 = 103.
        const int k = first + i - 1;
        if (!Read_Pcr_Data_Line("eff")) {
            Add_Pcr_Error_Line(std::string(question) + io::Format("(i6)", {i}));
            return false;
        }
        if (First_Amplitude_Slot - 1 + k > MPAR) {
            Set_Pcr_Error({" Too many amplitudes ! Maximum number: " + io::Format("(i6)", {N_Amplitude_Max})});
            return false;
        }
        if (!Read_Pcr_Line_Values({at.Amp_Name(k, ph), at.Amp_Value(k, ph), at.Amp_Code(k, ph)})) return false;
        // The amplitude is refined as phase slot 97 + k of the first pattern.
        Phase_Pattern_Params& pp = Job().Phase_Params;
        pp.Phase_Par(ph, First_Amplitude_Slot - 1 + k, 1) = at.Amp_Value(k, ph);
        pp.Phase_Par_Code(ph, First_Amplitude_Slot - 1 + k, 1) = at.Amp_Code(k, ph);
    }
    return true;
}

bool Check_Amplitude_Count(int ph, int n, int limit)
{
    if (n >= 0 && n <= limit) return true;
    Set_Pcr_Error_At_Line(io::Format("(a,i2,a,i8,a,i5)", {" Phase ", ph, ": number of mode amplitudes", n,
                                                          " outside 0 to", limit}));
    return false;
}

// The selection flags from the integers after the count.
void Select_Amplitudes(int ph, int n_amp, const std::array<Integer, Max_Selection_Values>& written)
{
    Phase_Atoms& at = Job().Atoms;
    // The column is cleared up to NATS, not just to n_amp, so no flag of a longer earlier list
    // survives.
    for (int i = 1; i <= NATS; ++i) at.Amp_Select(i, ph) = 0;
    const int given = std::min(n_amp, Max_Selection_Values);
    bool any = false;
    for (int i = 1; i <= given; ++i) {
        at.Amp_Select(i, ph) = written[static_cast<std::size_t>(i - 1)];
        any = any || written[static_cast<std::size_t>(i - 1)] != 0;
    }
    if (n_amp <= 0) return;
    // A list without a non-zero flag is treated as if it began with -3: with five amplitudes and
    // no flags, all five end at -1.
    if (!any) at.Amp_Select(1, ph) = -3;
    const int t = at.Amp_Select(1, ph);
    auto set_all = [&](int v) {
        for (int i = 1; i <= n_amp; ++i) at.Amp_Select(i, ph) = v;
    };
    // The first integer decides how the list is read. From -2 to 2 it is an ordinary flag, and the
    // list stands as written, one flag for each amplitude.
    if (std::abs(t) <= 2) return;
    // A larger first integer is a count: with six amplitudes, 6 sets all the flags to 1 and -6
    // sets them all to 0.
    if (t == n_amp) return set_all(1);
    if (t == -n_amp) return set_all(0);
    set_all(-1);
    if (t < 0) return;
    // t names the flags that follow it; names beyond the amplitudes are ignored.
    for (int k = 2; k <= std::min(t + 1, given); ++k) {
        // The names come from written because set_all has just overwritten Amp_Select. With six
        // amplitudes and the integers 3 1 -4 5, the flags become 1 -1 -1 0 1 -1.
        const int v = written[static_cast<std::size_t>(k - 1)];
        if (v == 0 || std::abs(v) > n_amp) continue;
        at.Amp_Select(std::abs(v), ph) = v > 0 ? 1 : 0;
    }
}

}  // namespace

void Read_Symmetry_Modes(int ph)
{
    Job_Model& job = Job();
    Phase_Atoms& at = job.Atoms;
    const bool magnetic = job.Phases.Jbt(ph) == -6;
    at.Symmetry_Modes_Read = true;

    if (!Read_Count_Line(at.N_vector_modes(ph))) return;
    if (at.N_vector_modes(ph) <= 0) {
        Set_Pcr_Error({" Number of vector modes equal to ZERO ! "});
        return;
    }
    if (!Size_Vector_Table(ph, at.Pol_Vector, at.N_vector_modes)) return;
    if (!Read_Vectors(ph, at.Pol_Vector, at.N_vector_modes(ph),
                      " Is the number of given polarisation vectors correct? Reading pol.vec. # "))
        return;
    if (magnetic) {
        if (!Read_Count_Line(at.N_Mag_Modes(ph))) return;
        if (!Size_Vector_Table(ph, at.Mag_Pol_Vector, at.N_Mag_Modes)) return;
        if (!Read_Vectors(ph, at.Mag_Pol_Vector, at.N_Mag_Modes(ph),
                          " Is the number of given magnetic polarisation vectors correct? Reading mag.vec. # "))
            return;
    }

    // Starts at zero, so flags the user leaves out count as 0.
    std::array<Integer, Max_Selection_Values> written{};
    Text<8> keyword;
    Integer& n_amp = at.N_Amp(ph);
    std::vector<io::In_Item> items{keyword, n_amp};
    for (Integer& w : written) items.emplace_back(w);
    // The keyword and the count; the selection flags after them as many as the user gives.
    if (!Read_Pcr_Values("8" + std::string(Max_Selection_Values + 1, 'i'), items, {.required = 2, .names = "A_MODES N_amp"}))
        return;
    // Has to come before Select_Amplitudes, which writes n_amp flags into a column it clears only
    // up to NATS.
    if (!Check_Amplitude_Count(ph, n_amp, NATS)) return;
    Select_Amplitudes(ph, n_amp, written);

    Read_Max_Amplitude(at.Max_Amplitude(ph), at.Max_Amplitude_Given(ph));
    // Read_Max_Amplitude returns nothing, so a bad number on its line shows only in the error
    // state.
    if (Pcr_Failed()) return;
    if (!Read_Amplitudes(ph, 1, n_amp, " Is the number of given amplitudes correct? Reading amplitude # ")) return;
    // The base is the last slot in use: four amplitudes fill 98 to 101 and give 101; three
    // magnetic ones then move it to 104.
    job.Phase_Params.Phase_Par_Base(ph) = First_Amplitude_Slot - 1 + n_amp;
    if (!magnetic) return;

    Integer& n_mag = at.N_Mag_Amp(ph);
    if (!Read_Count_Line(n_mag)) return;
    if (!Check_Amplitude_Count(ph, n_mag, N_Amplitude_Max)) return;
    Read_Max_Amplitude(at.Mag_Max_Amplitude(ph), at.Mag_Max_Amplitude_Given(ph));
    if (Pcr_Failed()) return;
    if (!Read_Amplitudes(ph, n_amp + 1, n_mag,
                         " Is the number of given magnetic amplitudes correct? Reading amplitude # "))
        return;
    job.Phase_Params.Phase_Par_Base(ph) = First_Amplitude_Slot - 1 + n_amp + n_mag;
}

}  // namespace bremtok::engine
