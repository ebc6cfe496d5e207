// The COMMANDS block of a phase: kept command lines, content, map grid, layers, magnetic options
// and domains, and the reflection files of FILE_HKL lines.
#include "refinement/engine/control_file/phase_commands.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/math3d.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/crystal/atom_labels.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/symmetry_codes.h"
#include "halvane/symmetry/symmetry_state.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace text = halvane::text;
namespace io = halvane::io;
namespace strings = halvane::strings;
namespace sym = halvane::symmetry;

namespace {

// Reads the optional COMMANDS block of a phase and turns its lines into fields of the job's
// Phase_Setup. Read_Phase_Commands keeps the raw lines up to END and hands each one to
// Apply_Keywords as it is read, so content, grid, layer and magnetic settings take effect at once.
// FILE_HKL lines are only kept there; Read_Hkl_File_Commands goes through the kept lines later and
// must therefore run after the block of the same phase. Failures are left as the pending reading
// error, which callers of these two void functions must test with Pcr_Failed.
constexpr std::size_t Command_Length = Pcr_Line_Length;  // a file name on a FILE_HKL line runs whole
constexpr int Content_Pairs = 16;

// A command line as the keyword tests see it, and the same line with its case kept (same columns).
struct Command_Forms {
    // File names, chemical symbols and operators are cut from this form, so their case survives.
    std::string adjusted;
    // Only searched; a position found here is then used to cut adjusted.
    std::string tested;
};

// Padding to Command_Length lets callers look at column 1 and compare the first eight characters
// even when the line is blank.
Command_Forms Forms_Of(std::string_view raw)
{
    Command_Forms f;
    f.adjusted = text::Adjust_Left(text::Pad(raw, Command_Length));
    f.tested = strings::U_Case(f.adjusted);
    return f;
}

// The text behind a keyword found at the 1-based position pos.
std::string After(const std::string& s, std::size_t pos, std::size_t keyword_length)
{
    // With pos 1 and a keyword of 7 letters, from is 7, so "CONTENT Fe 2" gives " Fe 2". A keyword
    // that ends the text gives an empty string.
    const std::size_t from = pos - 1 + keyword_length;
    return from < s.size() ? s.substr(from) : std::string();
}

// The command results a later file must not inherit: the job-wide content list and domain
// records, and the command results of every phase.
void Clear_Job_Command_Results()
{
    // Mag_Domain_Index is zeroed for every phase up to NPHT, not just those this job will read, so
    // no index is left pointing into the records emptied here.
    Phase_Setup& p = Job().Phases;
    p.Content_Count = 0;
    p.Content_Symbol.fill(Text<2>());
    p.Content_Number.fill(0);
    p.Content_Z.fill(0);
    p.Mag_Domains.fill(Magnetic_Domain_Type{});
    for (int q = 1; q <= NPHT; ++q) {
        p.Has_Content(q) = false;
        p.Mag_Merge(q) = false;
        p.Mag_Domain_Index(q) = 0;
        for (int k = 1; k <= 3; ++k) p.NN_Grid(k, q) = 0;
    }
}

// Leaves Mag_Only alone: the phase header clears it, and may already have set it from the phase
// name before this runs.
void Clear_Phase_Command_Results(int ph)
{
    Phase_Setup& p = Job().Phases;
    for (int k = 1; k <= N_Commands_Max; ++k) p.Phase_Commands(k, ph) = "";
    p.N_Commands(ph) = 0;
    p.Has_Content(ph) = false;
    for (int k = 1; k <= 3; ++k) p.NN_Grid(k, ph) = 0;
    p.Layer_Axis(ph) = 0;
    p.Layer_Order(ph) = 0;
    p.Mag_Merge(ph) = false;
    p.Eff_Moment(ph) = false;
    p.Save_Mag_Strf(ph) = false;
    p.Mag_Domain_Index(ph) = 0;
    for (int m = 1; m <= NPATT; ++m) p.Hkl_File(ph, m) = "";
}

// CONTENT: pairs of a chemical symbol and a count; a list that does not read is ignored.
void Content_Command(int ph, const std::string& list)
{
    std::array<std::string, Content_Pairs> symbols;
    std::array<int, Content_Pairs> counts{};
    std::vector<io::In_Item> items;
    std::string descriptor;
    for (int k = 0; k < Content_Pairs; ++k) {
        symbols[k] = std::string(2, ' ');
        items.emplace_back(symbols[k]);
        items.emplace_back(counts[k]);
        descriptor += "2i";
    }
    // Whole pairs: a symbol without its count does not read.
    const std::size_t words = halvane::reading::Words(list, {.commas = false}).size();
    // Rounds up, so "Fe 2 O" (3 words) counts as 2 pairs and requires 4 items; the missing count
    // then makes the reading fail. Rounding down would drop the O silently.
    const int pairs = static_cast<int>(std::min<std::size_t>((words + 1) / 2, Content_Pairs));
    // Values are read into locals first, so a list that fails leaves an earlier CONTENT result as
    // it was.
    if (!Read_Text_Values(list, descriptor, items, {.required = 2 * pairs})) return;
    Phase_Setup& p = Job().Phases;
    // There is one list for the whole job: a later CONTENT line, of this or another phase,
    // replaces it entirely.
    p.Content_Symbol.fill(Text<2>());
    p.Content_Number.fill(0);
    p.Content_Z.fill(0);
    int n = 0;
    // The first count of 0 ends the list, which also covers the pairs left out, since they read as
    // 0. "Fe 2 O 3" gives a Content_Count of 2.
    while (n < Content_Pairs && counts[n] != 0) {
        std::string symbol(2, ' ');
        std::int32_t z = 0;
        halvane::scattering::Get_Chemical_Symbol(symbols[n], symbol, &z);
        ++n;
        p.Content_Symbol(n) = symbol;
        p.Content_Number(n) = counts[n - 1];
        p.Content_Z(n) = z;
    }
    p.Content_Count = n;
    p.Has_Content(ph) = true;
}

// MAGDOM and MAGDOMT: one more domain of the record the phase takes (none beyond the third).
bool Domain_Command(int ph, const Command_Forms& f, std::size_t pos, bool with_translation)
{
    Phase_Setup& p = Job().Phases;
    int record = p.Mag_Domain_Index(ph);
    if (record == 0) {
        // The first domain line of a phase takes the record after the highest one held by earlier
        // phases: if phase 1 has record 1 and phase 2 none, phase 3 gets record 2. Later lines of
        // the phase find the index set and add to the same record.
        for (int q = 1; q < ph; ++q) record = std::max(record, p.Mag_Domain_Index(q));
        ++record;
        if (record > 3) return true;
        p.Mag_Domain_Index(ph) = record;
        p.Mag_Domains(record) = Magnetic_Domain_Type{};
    }
    Magnetic_Domain_Type& d = p.Mag_Domains(record);
    const std::string population_error =
        io::Format("(a,i3)", {" Error reading population of magnetic domains. Phase: ", ph});
    // Tested before nd grows, because k - 1 indexes the arrays of the record below.
    if (d.nd == N_Domain_Max) {
        Set_Pcr_Error({io::Format("(a,i3,a,i3)",
                                  {" Too many magnetic domains for Phase: ", ph, " # limited to: ", N_Domain_Max})});
        return false;
    }
    const int k = ++d.nd;
    if (text::Index(f.tested, "TWIN") > 0) d.Twin = true;
    const std::size_t colon = text::Index(f.adjusted, ":");
    const std::size_t keyword = with_translation ? 7 : 6;
    const std::size_t from = pos + keyword;  // 0-based: the second character after the keyword
    // colon is 1-based, so colon - 1 is its 0-based place. Without the second test the unsigned
    // length below would wrap when the colon stands before from. For "MAGDOM x,y,z,1 : 0.5 0",
    // from is 7 and colon is 16, which leaves the 8 characters "x,y,z,1 " for op.
    if (colon == 0 || colon - 1 < from) {
        Set_Pcr_Error({population_error});
        return false;
    }
    const std::string op = f.adjusted.substr(from, std::min<std::size_t>(colon - 1 - from, 30));
    halvane::math3d::Mat3_I rot{};
    float phase = 0.0f;
    if (with_translation) {
        halvane::math3d::Vec3_SP tr{};
        sym::Read_Xyz_Operator(op, 1, rot, &tr);
        d.Trans = true;
        d.Dom_Trans[k - 1] = {tr[0], tr[1], tr[2]};
    } else if (strings::L_Case(op).find('u') != std::string::npos) {
        sym::Read_Msym_Operator(op, rot, phase);
        d.Dom_Trans[k - 1] = {0.0f, 0.0f, 0.0f};
    } else {
        // x,y,z and a time inversion after the last comma: the moments turn with det(R) n R.
        const std::size_t comma = op.rfind(',');
        int n = 0;
        if (comma == std::string::npos || !Read_Pcr_List(op.substr(comma + 1), {n}, {.names = "time_inversion"})) {
            // A missing comma has left no error pending, so an empty one is set for the head lines
            // to join. Each Head_Pcr_Error puts its line first, so the report opens with the one
            // added last.
            if (comma == std::string::npos) Set_Pcr_Error({});
            Head_Pcr_Error(" " + std::string(text::Trimmed(op)));
            Head_Pcr_Error(io::Format("(a,i3)", {" Error reading the operator of a magnetic domain. Phase: ", ph}));
            return false;
        }
        halvane::math3d::Vec3_SP tr{};
        sym::Read_Xyz_Operator(op.substr(0, comma), 1, rot, &tr);
        // For -x,-y,-z with time inversion 1 the determinant is -1, so f is -1 and the matrix
        // becomes the identity: inversion alone leaves a moment unchanged. This f hides the
        // command forms f inside this branch only.
        const int f = halvane::math3d::Determinant_3x3_I(rot) * n;
        for (auto& row : rot)
            for (auto& e : row) e *= f;
        d.Dom_Trans[k - 1] = {0.0f, 0.0f, 0.0f};
    }
    // The operator readers report through this shared flag. It is cleared once its message is
    // copied, or the next operator would look failed too.
    if (sym::Symmetry_Error) {
        Set_Pcr_Error({io::Format("(a,i3)", {" Error reading the operator of a magnetic domain. Phase: ", ph}),
                       " " + std::string(text::Trimmed(op)) + ": " +
                           std::string(text::Trimmed(sym::Symmetry_Error_Message.str()))});
        sym::Clear_Symmetry_Error();
        return false;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) d.Dom_Rot[k - 1][r][c] = rot[r][c];
    // Chir belongs to the record, so once one domain has a phase, each later domain of that record
    // must give two populations and two codes instead of one of each.
    if (phase > 0.001f) d.Chir = true;
    // The 1-based colon, used as a 0-based index, is the character just after the colon.
    const std::string values = f.adjusted.substr(colon);
    const bool read = d.Chir ? Read_Pcr_List(values, {d.Pop[k - 1][0], d.Pop[k - 1][1], d.Mpop[k - 1][0], d.Mpop[k - 1][1]},
                                             {.names = "Population Population Code Code"})
                             : Read_Pcr_List(values, {d.Pop[k - 1][0], d.Mpop[k - 1][0]}, {.names = "Population Code"});
    if (!read) {
        Head_Pcr_Error(population_error);
        return false;
    }
    return true;
}

// The keywords of one command line; false after a reading error.
bool Apply_Keywords(int ph, const Command_Forms& f)
{
    // CONTENT and NN_GRID are tested independently of what follows, while the magnetic keywords
    // form one chain in which the first match wins.
    Phase_Setup& p = Job().Phases;
    if (const std::size_t pos = text::Index(f.tested, "CONTENT"); pos > 0)
        Content_Command(ph, After(f.adjusted, pos, 7));
    if (const std::size_t pos = text::Index(f.tested, "NN_GRID"); pos > 0) {
        int n1 = 0, n2 = 0, n3 = 0;
        if (!Read_Pcr_List(After(f.adjusted, pos, 7), {n1, n2, n3}, {.names = "N1 N2 N3"})) {
            Head_Pcr_Error(io::Format("(a,i3)", {" Error reading the grid for density map in phase number: ", ph}));
            return false;
        }
        p.NN_Grid(1, ph) = n1;
        p.NN_Grid(2, ph) = n2;
        p.NN_Grid(3, ph) = n3;
    }
    static constexpr std::array<std::string_view, 3> Layers = {"LAYER_A", "LAYER_B", "LAYER_C"};
    for (int axis = 1; axis <= 3; ++axis) {
        const std::size_t pos = text::Index(f.tested, Layers[axis - 1]);
        if (pos == 0) continue;
        p.Layer_Axis(ph) = axis;
        int order = 0;
        if (!Read_Pcr_List(After(f.adjusted, pos, 7), {order}, {.names = "Order"})) {
            Head_Pcr_Error(io::Format("(a,i3)", {" Error reading the order of the supercell in layered structure. Phase: ", ph}));
            return false;
        }
        p.Layer_Order(ph) = order;
        // A layer command ends the line's handling here, so the magnetic keywords below are not
        // looked for in it.
        return true;
    }
    if (text::Index(f.tested, "MAG_MERGE") > 0) {
        p.Mag_Merge(ph) = true;
    } else if (text::Index(f.tested, "EFF_MOMENT") > 0) {
        p.Eff_Moment(ph) = true;
    } else if (text::Index(f.tested, "SAVE_MAG_STRF") > 0) {
        p.Save_Mag_Strf(ph) = true;
    } else if (text::Index(f.tested, "MAG_ONLY") > 0) {
        p.Mag_Only(ph) = true;
    } else if (const std::size_t pos = text::Index(f.tested, "MAGDOM"); pos > 0) {
        // pos is 1-based, so pos + 5 is the 0-based place right after MAGDOM: index 6 when the
        // keyword opens the line.
        const bool with_translation = pos + 6 <= f.tested.size() && f.tested[pos + 5] == 'T';
        return Domain_Command(ph, f, pos, with_translation);
    }
    return true;
}

}  // namespace

void Read_Phase_Commands(int ph)
{
    // Only at phase 1: the domain records are shared out among the phases, and clearing them later
    // would drop those of earlier phases.
    if (ph == 1) Clear_Job_Command_Results();
    Clear_Phase_Command_Results(ph);
    Phase_Setup& p = Job().Phases;
    const std::string read_error = io::Format("(a,i3)", {" Error reading the command lines of Phase: ", ph});

    std::string raw;
    Command_Forms f;
    for (;;) {
        // Not copied to the debug copy yet: if the line turns out not to be COMMANDS it is stepped
        // back and read again by the next reader.
        if (int status = 0; !Read_Pcr_Raw_Line(raw, false, &status)) {
            Set_Pcr_Read_Failure(status, read_error);
            return;
        }
        f = Forms_Of(raw);
        if (f.tested[0] != '!' && f.tested[0] != '#') break;
        Copy_To_Debug(raw);
    }
    if (f.tested.compare(0, 8, "COMMANDS") != 0) {
        // Only this one line goes back; comment lines passed before it stay consumed.
        Step_Back_Pcr_Line();
        return;
    }
    Copy_To_Debug(raw);

    int count = 0;
    for (;;) {
        // The block must be closed: a file that ends inside it is an error of the block.
        if (int status = 0; !Read_Pcr_Raw_Line(raw, true, &status)) {
            Set_Pcr_Read_Failure(status, read_error);
            return;
        }
        f = Forms_Of(raw);
        // The first three letters decide, in either case, and the END line itself is neither kept
        // nor counted.
        if (f.tested.compare(0, 3, "END") == 0) break;
        ++count;
        // Lines beyond the limit are still read and applied but not kept; the refusal comes after
        // the loop, once END has been reached.
        if (count <= N_Commands_Max) p.Phase_Commands(count, ph) = raw;
        if (!Apply_Keywords(ph, f)) return;
    }
    if (count > N_Commands_Max) {
        Set_Pcr_Error({io::Format("(a,i3,a,i3)",
                                  {" Too many command lines for Phase: ", ph, " # limited to: ", N_Commands_Max})});
        return;
    }
    // Set only after the block has closed without error; until then it stays 0 from the clearing
    // above.
    p.N_Commands(ph) = count;
}

void Read_Hkl_File_Commands(int ph)
{
    Phase_Setup& p = Job().Phases;
    for (int k = 1; k <= std::min(p.N_Commands(ph), N_Commands_Max); ++k) {
        const Command_Forms f = Forms_Of(p.Phase_Commands(k, ph).value);
        if (f.tested.compare(0, 8, "FILE_HKL") != 0) continue;
        // FILE_HKL [pattern] file: the file's name whole after the pattern number (1 when the
        // command holds the name alone).
        int m = 1;
        std::string name(text::Trimmed(text::Adjust_Left(After(f.adjusted, 1, 8))));
        const std::string first(halvane::reading::First_Word(name));
        // A number counts as a pattern only when more text follows it. "FILE_HKL 2 data.hkl" gives
        // pattern 2 and data.hkl, while "FILE_HKL 12" names a file called 12 for pattern 1.
        if (first.size() < name.size() && halvane::reading::Meant_As_Number(first)) {
            if (const std::string why = halvane::reading::Number_Problem(first, m); !why.empty()) {
                const std::string file(text::Trimmed(io::Unit_File_Name(Pcr_Unit)));
                Set_Pcr_Error({io::Format("(a,i3)", {" Wrong pattern number in a FILE_HKL command of Phase: ", ph}),
                               " " + halvane::reading::Refusal(file, 0, 0, "FILE_HKL", first, why)});
                return;
            }
            name = std::string(text::Trimmed(text::Adjust_Left(name.substr(first.size()))));
        }
        // Holds m to the table before it indexes Hkl_File.
        if (m < 1 || m > NPATT) {
            Set_Pcr_Error(
                {io::Format("(a,i6,a,i3)", {" Wrong pattern number", m, " in a FILE_HKL command of Phase: ", ph})});
            return;
        }
        // A later line for the same pattern replaces the earlier name.
        p.Hkl_File(ph, m) = name;
    }
}

}  // namespace bremtok::engine
