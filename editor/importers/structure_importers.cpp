// The structure importers: the file's lines read whole, its reading checked, then a fresh job
// model reset by the engine and filled with one pattern and one phase.
#include "editor/importers/structure_importers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

#include "editor/importers/structure_readings.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/reflection_generation.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "halvane/symmetry/symmetry_state.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::editor {

namespace eng = bremtok::engine;
namespace text = halvane::text;
namespace boxes = halvane::message_boxes;

namespace {

bool Exists(const std::string& file) { return kit::IOsFileSize(file) >= 0; }

// The float of the shortest decimal within two steps of v: a reader that builds a number digit
// by digit in single precision leaves 8.472 as 8.471999.
float Written_Digits(float v)
{
    if (!std::isfinite(v) || v == 0.0f) return v;
    for (int digits = 1; digits <= 9; ++digits) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        float f = v;
        halvane::reading::Number_Problem(text, f);
        const float up = std::nextafter(std::nextafter(v, HUGE_VALF), HUGE_VALF);
        const float down = std::nextafter(std::nextafter(v, -HUGE_VALF), -HUGE_VALF);
        if (f >= down && f <= up) return f;
    }
    return v;
}

// The powder reflections of the phase to 2theta (at the shorter wavelength), counted up to
// limit + 1.
int Reflections_To(const halvane::cells::Cell_Type& cell, const halvane::symmetry::Space_Group_Type& spg,
                   float lambda, int two_theta, int limit)
{
    const float smax = std::sin(std::min(two_theta, 179) * 3.14159265f / 360.0f) / lambda;
    std::vector<halvane::reflections::Reflection_Entry_Type> entries(static_cast<std::size_t>(limit) + 1);
    int count = 0;
    halvane::reflections::Generate_Hkl_Entries(cell, spg, true, 0.0f, smax, count, entries);
    halvane::reflections::Reflection_Error = false;
    return count;
}

// brk2k lists the reflections to the range's end and beyond it by the peaks' widths: counted to
// the end + 10 degrees, for each wavelength, they must stay within MaxREFLX. Thmax drops to the highest whole degree
// whose count does (a short wavelength at the template's 150 degrees is refused otherwise).
void Fit_Range_To_Reflections()
{
    eng::Job_Model& job = eng::Job();
    eng::Pattern_Setup& p = job.Patterns;
    if (p.Uni(1) != 0 || !(p.Thmin(1) >= 0.0f && p.Thmax(1) > p.Thmin(1) && p.Thmax(1) < 180.0f)) return;
    float lambda = p.Lambda1(1);
    if (p.Lambda2(1) > 0.0f) lambda = std::min(lambda, p.Lambda2(1));
    if (!(lambda > 0.0f)) return;
    halvane::cells::Cell_Type cell;
    const auto& c = job.Phase_Params;
    halvane::cells::Set_Crystal_Cell({c.Cell_Pattern(1, 1, 1), c.Cell_Pattern(2, 1, 1), c.Cell_Pattern(3, 1, 1)},
                                     {c.Cell_Pattern(4, 1, 1), c.Cell_Pattern(5, 1, 1), c.Cell_Pattern(6, 1, 1)}, cell);
    halvane::symmetry::Space_Group_Type spg;
    halvane::symmetry::Set_SpaceGroup(job.Phases.Spg_Symbol(1).trimmed(), spg);
    const bool usable = !halvane::cells::Cell_Error && !halvane::symmetry::Symmetry_Error && spg.Multiplicity > 0;
    halvane::cells::Clear_Cell_Error();
    halvane::symmetry::Clear_Symmetry_Error();
    if (!usable) return;
    // Two wavelengths enter every reflection twice.
    const float l1 = p.Lambda1(1), l2 = p.Lambda2(1);
    const int waves = std::fabs(l2) >= 0.001f && std::fabs(l2 - l1) >= 1.0e-6f ? 2 : 1;
    const int limit = job.Dimensions.MaxREFLX / waves;
    int high = static_cast<int>(std::floor(p.Thmax(1)));
    if (Reflections_To(cell, spg, lambda, high + 10, limit) <= limit) return;
    int low = static_cast<int>(std::ceil(p.Thmin(1)));
    if (Reflections_To(cell, spg, lambda, low + 10, limit) > limit) return;
    // low fits, high does not.
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        (Reflections_To(cell, spg, lambda, mid + 10, limit) <= limit ? low : high) = mid;
    }
    p.Thmax(1) = static_cast<float>(low);
}

void Store_Reading(const Structure_Reading& r)
{
    eng::Job_Model& job = eng::Job();
    eng::Job_Flags& f = job.Flags;
    Set_New_Job_Shape();
    f.Title = "COMM " + r.title;
    if (r.names_phase) job.Phases.Phase_Name(1) = r.title;
    if (r.cell_read)
        for (int c = 1; c <= 6; ++c)
            job.Phase_Params.Cell_Pattern(c, 1, 1) = Written_Digits(r.cell[static_cast<std::size_t>(c - 1)]);
    if (r.has_wavelength) {
        job.Patterns.Lambda1(1) = r.wavelength;
        job.Patterns.Lambda2(1) = r.wavelength;
        job.Patterns.Lambda_Weight(2, 1) = 1.0f;
    }
    job.Phases.Spg_Symbol(1) = r.symbol;
    job.Phases.Nat(1) = static_cast<int>(r.atoms.size());
    eng::Phase_Atoms& at = job.Atoms;
    for (int k = 1; k <= static_cast<int>(r.atoms.size()); ++k) {
        const Imported_Atom& a = r.atoms[static_cast<std::size_t>(k - 1)];
        at.Atom(k) = a.label;
        at.Typ(k) = a.type;
        for (int c = 1; c <= 3; ++c) at.Atom_Par(k, c) = a.x[static_cast<std::size_t>(c - 1)];
        at.Atom_Par(k, 4) = a.biso;
        at.Atom_Par(k, 5) = a.occ;
        at.N_t(k) = a.n_t;
        if (a.n_t == 2)
            for (int c = 0; c < 6; ++c) at.Atom_Par(k, 13 + c) = a.beta[static_cast<std::size_t>(c)];
    }
}

struct Import_Undo {
    bool held = false;
    std::unique_ptr<eng::Job_Model> job;  // the job an import replaced; none yet
    Editor_State state;
};

Import_Undo& Undo()
{
    static Import_Undo u;
    return u;
}

// The reading becomes the job: a new one, never saved, so that its first save chooses a file.
bool Take_Reading(Editor_State& s, const Structure_Reading& r)
{
    if (!r.refusal.empty() && !r.reset_anyway) {
        boxes::Error_Message(r.refusal);
        return false;
    }
    std::unique_ptr<eng::Job_Model> open;
    const std::string reason = Fresh_Job_Model(&open);
    if (!reason.empty()) {
        eng::Exchange_Job_Model(std::move(open));
        boxes::Error_Message(reason);
        return false;
    }
    if (Import_Undo& u = Undo(); u.held && !u.job) {
        u.job = std::move(open);
        u.state = s;
    }
    Store_Reading(r);
    Fit_Range_To_Reflections();
    s = Editor_State{};
    s.new_job = true;
    s.job_open = true;
    const eng::Job_Flags& f = eng::Job().Flags;
    const bool complete = f.N_Patterns >= 1 && f.Nph >= 1;
    Enable_Main_Buttons(complete);
    Enable_File_Menu(complete, s);
    Update_View_Menu(s);
    Update_Status_Bar(s);
    Show_Default_Picture();
    if (!r.refusal.empty()) {
        boxes::Error_Message(r.refusal);
        return false;
    }
    return true;
}

bool Import_Lines(Editor_State& s, const std::string& file, std::size_t length,
                  Structure_Reading (*read)(std::span<const std::string>))
{
    bool unended = false;
    std::string no_text;
    const std::vector<std::string> lines = Import_File_Lines(file, length, &unended, &no_text);
    // Bytes of no text are told before any line is read, never shown.
    if (!no_text.empty() && kit::IOsFileSize(file) > 0 && halvane::io::File_Reading_Problem(file).empty()) {
        boxes::Error_Message("This file cannot be imported: " + no_text);
        return false;
    }
    if (lines.empty()) {
        boxes::Error_Message("No lines could be read\r" + file + (kit::IOsFileSize(file) == 0 ? ": the file is empty" : ": it cannot be read"));
        return false;
    }
    // The box names the file it refuses: the reader's reason names only its line.
    Structure_Reading r = read(lines);
    // The last-line rule: a last line without its line end is read as any line; a refused file may
    // be cut there, and says so.
    if (!r.refusal.empty() && unended && !text::Is_Blank(lines.back()))
        r.refusal += "\r" + halvane::reading::Cut_Refusal(file, static_cast<int>(lines.size()), lines.back());
    if (!r.refusal.empty() && r.refusal.find(file) == std::string::npos) r.refusal += "\r" + file;
    return Take_Reading(s, r);
}

// The chosen file's path, the last directory moved to its folder; blank when cancelled.
std::string Choose_File(std::string_view filter, std::string_view title)
{
    Editor_Settings& st = Settings();
    // The folder of this run, where a bare name typed is looked for too.
    const std::string folder = Selector_Folder();
    std::string name = text::Is_Blank(folder) ? std::string() : std::string(text::Trimmed(folder)) + st.separator;
    kit::WSelectFile(filter, kit::Load_Dialog, name, title);
    if (kit::Exit_State() != kit::Common_OK || text::Is_Blank(name)) return {};
    const std::string chosen(text::Trimmed(name));
    st.last_directory = Dir_Part(chosen, st.separator);
    st.directory_chosen = true;
    return chosen;
}

}  // namespace

void Hold_Import_Undo()
{
    Undo() = Import_Undo{};
    Undo().held = true;
}

void Drop_Import_Undo() { Undo() = Import_Undo{}; }

void Undo_Import(Editor_State& s)
{
    Import_Undo& u = Undo();
    if (u.job) {
        eng::Exchange_Job_Model(std::move(u.job));
        s = u.state;
        Enable_Main_Buttons(s.job_open);
        Enable_File_Menu(s.job_open, s);
        Update_View_Menu(s);
        Update_Status_Bar(s);
        if (s.job_open) Show_Job_Picture(s);
        else Show_Default_Picture();
    }
    Drop_Import_Undo();
}

void Set_New_Job_Shape()
{
    eng::Job_Model& job = eng::Job();
    eng::Job_Flags& f = job.Flags;
    f.Single_Pattern_Layout = true;
    f.Aut = true;
    f.Nph = 1;
    f.N_Patterns = 1;
    f.Pcr = 1;
    f.NCY = New_Job_Cycles;
    job.Patterns.Data_File_Name(1) = "";
    job.Phases.Contributes(1, 1) = 1;
}

bool Import_Shx(Editor_State& s, const std::string& code)
{
    if (text::Is_Blank(code)) return false;
    const std::string stem(text::Trimmed(code));
    std::string file = stem + ".ins";
    if (!Exists(file)) file = stem + ".res";
    if (!Exists(file)) {
        boxes::Error_Message("The required input file wasn't found\r" + Missing_File_Line(stem + ".ins"));
        return false;
    }
    return Import_Lines(s, file, Shx_Line_Length, Read_Shx_Lines);
}

bool Import_Cif(Editor_State& s, const std::string& code)
{
    if (text::Is_Blank(code)) return false;
    const std::string file = std::string(text::Trimmed(code)) + ".cif";
    if (!Exists(file)) {
        boxes::Error_Message("The required input file wasn't found\r" + Missing_File_Line(file));
        return false;
    }
    return Import_Lines(s, file, Cif_Line_Length, Read_Cif_Lines);
}

bool Import_Free_Format(Editor_State& s, const std::string& path)
{
    return Import_Lines(s, std::string(text::Trimmed(path)), Free_Format_Line_Length, Read_Free_Format_Lines);
}

bool Import_Shx_File(Editor_State& s)
{
    if (!Settle_Modified_Job(s)) return false;
    const std::string chosen = Choose_File("SHX Input File|*.ins;*.res|", "SHX Files (INS, RES)");
    return !chosen.empty() && Import_Shx(s, Code_Of_Path(chosen, Settings().separator));
}

bool Import_Cif_File(Editor_State& s)
{
    if (!Settle_Modified_Job(s)) return false;
    const std::string chosen = Choose_File("CIF Input File|*.cif|", "CIF Files (CIF)");
    return !chosen.empty() && Import_Cif(s, Code_Of_Path(chosen, Settings().separator));
}

bool Import_Free_Format_File(Editor_State& s)
{
    if (!Settle_Modified_Job(s)) return false;
    const std::string chosen = Choose_File("Ascii Input File|*.*|", "Free Format Files");
    return !chosen.empty() && Import_Free_Format(s, chosen);
}

}  // namespace bremtok::editor
