// The template dialog: its imports go through the editor's importers, its OK settles pattern 1
// of the job, read from a resolution file when one is named.
#include "editor/dialogs/template_pages.h"

#include <algorithm>

#include "editor/dialogs/page_loop.h"
#include "editor/dialogs/pattern_pages.h"
#include "editor/dialogs/resolution_pages.h"
#include "editor/importers/structure_importers.h"
#include "editor/job_files.h"
#include "editor/settings.h"
#include "halvane/base/fixed_text.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/template_dialogs.h"

namespace bremtok::editor {

namespace eng = bremtok::engine;
namespace text = halvane::text;
namespace res = resources::lodsen;

namespace {

// The pages show a structure an import put into the job (then OK keeps the job's phase).
bool Structure_Shown = false;
// The magnetic box as last answered: Field_Change keeps it, since the atoms page needs it to
// enable the moments grid while the box itself sits on the cell page.
bool Magnetic = false;
// Set by the answer to OK and returned after each message, so a true value ends the loop; after a
// cancel it is still false.
bool Closed_By_Ok = false;

// Leaves the cell page selected, which Field_Change relies on.
void Colour_Operator_Count()
{
    kit::WDialogSelect(res::Page_Template_Cell);
    kit::WDialogColour(res::Template_Operator_Count, -1, 65535);
}

// A count of 0 disables the grid and leaves its rows as they were. The count may go up to 300, so
// the rows are capped at Template_Max_Rows.
void Show_Operators(int n)
{
    kit::WDialogSelect(res::Page_Template_Cell);
    Enable_If(res::Template_Operators, n >= 1);
    if (n >= 1) kit::WGridRows(res::Template_Operators, std::min(n, res::Template_Max_Rows));
}

// False after a cancel or a refusal. The job may still have been replaced then: a refused reading
// marked reset_anyway goes into a fresh job before false comes back.
bool Import_By(int button)
{
    Editor_State& s = State();
    if (button == res::Template_Cif) return Import_Cif_File(s);
    if (button == res::Template_Shelx) return Import_Shx_File(s);
    return Import_Free_Format_File(s);
}

// What the OK gives pattern 1; false when the dialog stays open.
bool Settle_Template()
{
    Editor_State& s = State();
    if (!Structure_Shown) {
        // The job in hand is replaced: an edited one is settled first (a cancel keeps the dialog).
        if (!Settle_Modified_Job(s)) return false;
        // A blank reason means the fresh model is in place; otherwise the reason is shown and the
        // dialog stays open.
        const std::string reason = Fresh_Job_Model();
        if (!reason.empty()) {
            halvane::message_boxes::Error_Message(reason);
            return false;
        }
        // Has to follow Fresh_Job_Model, because it writes the one pattern and one phase into the
        // model now in hand.
        Set_New_Job_Shape();
        eng::Job_Flags& f = eng::Job().Flags;
        if (f.Title.blank()) f.Title = "COMM ";
        // Assigned through the reference, so the editor's shared state is reset and nothing of the
        // replaced job's state carries over; job_open must be set after it.
        s = Editor_State{};
        s.job_open = true;
    }
    // Fetched after the branch above, so that it refers to the fresh model when one was made.
    eng::Job_Model& job = eng::Job();
    eng::Pattern_Setup& ps = job.Patterns;
    // Marks the job as never saved, so that its first save chooses a file.
    s.new_job = true;
    ps.Ls2(1) = 4;
    kit::WDialogSelect(res::Dialog_Calculation_Template);
    int type = 0;
    kit::WDialogGetRadioButton(res::Template_Xray, type);
    // Neutrons give 3, time of flight -3, and X-rays, as the remaining choice, 2.
    ps.Job(1) = type == res::Template_Neutron ? 3 : type == res::Template_Tof ? -3 : 2;
    if (type == res::Template_Tof) ps.Uni(1) = 1;
    int source = 0;
    kit::WDialogGetRadioButton(res::Template_Default, source);
    if (source == res::Template_Irf) {
        std::string name;
        kit::WDialogGetString(res::Template_Irf_Name, name, 150);
        if (text::Is_Blank(name)) {
            halvane::message_boxes::Error_Message("Instrumental Resolution File is neccesary...");
            return false;
        }
        ps.Irf_File(1) = std::string(text::Trimmed(name));
        ps.Res(1) = Get_Resolution_Kind(std::string(text::Trimmed(name)));
        // Kind 0 skips the reading and leaves the phase's Npr alone. Kinds 5 and 6 also set Npr of
        // phase 1, to 9 and 10; other kinds keep the value it has.
        if (ps.Res(1) != 0) {
            Read_Resolution_For_New_Job(1, 1);
            if (ps.Res(1) == 5) job.Phases.Npr(1, 1) = 9;
            if (ps.Res(1) == 6) job.Phases.Npr(1, 1) = 10;
        }
    }
    ps.Prf(1) = 3;
    return true;
}

// A cancelled or blank choice leaves chosen empty, so the name field is cleared even if it held a
// name before.
void Browse_Resolution_File()
{
    std::string name = Blank_Proposal();
    kit::WSelectFile("Name of Intrumental Resolution File|*.irf|", kit::Load_Dialog, name, "IRF Files");
    std::string chosen;
    if (kit::Exit_State() == kit::Common_OK && !text::Is_Blank(name)) {
        chosen = std::string(text::Trimmed(name));
        const std::size_t slash = chosen.rfind(Settings().separator);
        // The dot is looked for after the last separator, so one in a folder name does not count:
        // with "/" as separator, "runs.old/inst" becomes "runs.old/inst.irf", while "inst.dat"
        // stays as it is.
        if (chosen.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) chosen += ".irf";
    }
    kit::WDialogSelect(res::Dialog_Calculation_Template);
    kit::WDialogPutString(res::Template_Irf_Name, chosen);
}

void Field_Change(const kit::Message& m)
{
    if (m.win == res::Dialog_Calculation_Template && (m.value1 == res::Template_Default || m.value1 == res::Template_Irf)) {
        int source = 0;
        // The group is read afresh instead of trusting the message, so either button's message
        // leads to the same enabled state.
        kit::WDialogGetRadioButton(res::Template_Default, source);
        Enable_If(res::Template_Irf_Name, source == res::Template_Irf);
        Enable_If(res::Template_Browse, source == res::Template_Irf);
    }
    if (m.win == res::Page_Template_Cell) {
        // Also selects the cell page, which the reads and enables below work on.
        Colour_Operator_Count();
        if (m.value1 == res::Template_Magnetic) {
            Magnetic = Checked(res::Template_Magnetic);
            Enable_If(res::Template_Operator_Count, Magnetic);
            // Ticking the box again brings the grid back with the count still in the field; a
            // count of 0 keeps it disabled.
            if (Magnetic) Show_Operators(Spin_Value(res::Template_Operator_Count));
            else Enable_If(res::Template_Operators, false);
        }
        if (m.value1 == res::Template_Operator_Count) Show_Operators(Spin_Value(res::Template_Operator_Count));
    }
    if (m.win == res::Page_Template_Atoms) {
        kit::WDialogSelect(res::Page_Template_Atoms);
        Enable_If(res::Template_Moments, Magnetic);
    }
}

}  // namespace

// Without a phase the cell and group fields stay untouched and the atoms grid gets no rows. The
// atoms page is left selected, so callers select the main dialog again.
void Show_Imported_Structure()
{
    const eng::Job_Model& job = eng::Job();
    kit::WDialogSelect(res::Page_Template_Cell);
    if (job.Flags.Nph >= 1) {
        for (int c = 1; c <= 6; ++c)
            kit::WGridPutCellReal(res::Template_Cell, c, 1, job.Phase_Params.Cell_Pattern(c, 1, 1),
                                  c <= 3 ? "(f11.6)" : "(f11.3)");
        kit::WDialogPutString(res::Template_Group, job.Phases.Spg_Symbol(1).trimmed());
    }
    Enable_If(res::Template_Operator_Count, false);
    Enable_If(res::Template_Operators, false);
    kit::WDialogSelect(res::Page_Template_Atoms);
    // Atoms beyond Template_Max_Rows stay in the job but are not shown.
    const int atoms = job.Flags.Nph >= 1 ? std::clamp(job.Phases.Nat(1), 0, res::Template_Max_Rows) : 0;
    kit::WGridRows(res::Template_Atoms, atoms);
    for (int k = 1; k <= atoms; ++k) {
        kit::WGridPutCellString(res::Template_Atoms, 1, k, job.Atoms.Atom(k).trimmed());
        kit::WGridPutCellString(res::Template_Atoms, 2, k, job.Atoms.Typ(k).trimmed());
        // Parameters 1 to 5 go to columns 3 to 7: the three coordinates, then biso and occupancy,
        // as the importers store them.
        for (int c = 1; c <= 5; ++c) kit::WGridPutCellReal(res::Template_Atoms, 2 + c, k, job.Atoms.Atom_Par(k, c), "(f10.5)");
    }
    Enable_If(res::Template_Moments, false);
}

void Show_Template_Dialog(bool import_mode)
{
    kit::Register_Dialogs(res::Template_Dialogs);
    kit::WDialogLoad(res::Dialog_Calculation_Template);
    // The flags outlive one dialog, so each show starts them again.
    Structure_Shown = false;
    Magnetic = false;
    Closed_By_Ok = false;
    kit::WDialogSelect(res::Page_Template_Cell);
    kit::WGridRows(res::Template_Cell, 1);
    kit::WDialogRangeInteger(res::Template_Operator_Count, 0, 300);
    Colour_Operator_Count();
    Enable_If(res::Template_Operator_Count, false);
    Enable_If(res::Template_Operators, false);
    kit::WDialogSelect(res::Page_Template_Atoms);
    for (int g : {res::Template_Atoms, res::Template_Moments}) {
        kit::WGridRows(g, res::Template_Max_Rows);
        for (int r = 1; r <= 5; ++r) kit::WGridLabelRow(g, r, "Atom #" + std::to_string(r));
    }
    kit::WDialogSelect(res::Dialog_Calculation_Template);
    kit::WDialogPutRadioButton(res::Template_Xray);
    kit::WDialogPutRadioButton(res::Template_Default);
    Enable_If(res::Template_Irf_Name, false);
    Enable_If(res::Template_Browse, false);
    // Comes after the default setup, because it replaces the atoms grid's full row count with the
    // number of atoms.
    if (import_mode) {
        Show_Imported_Structure();
        Structure_Shown = true;
    }
    kit::WDialogSelect(res::Dialog_Calculation_Template);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

bool Answer_Template_Dialog(int kind, const kit::Message& m)
{
    if (kind == kit::Field_Changed) Field_Change(m);
    if (kind == kit::Push_Button && m.win == res::Dialog_Calculation_Template) {
        switch (m.value1) {
            // Button 1 is OK; when Settle_Template returns false, the flag stays false and the
            // dialog remains open.
            case 1: Closed_By_Ok = Settle_Template(); break;
            case res::Template_Help: Open_Manual("dialog_template.htm"); break;
            case res::Template_Browse: Browse_Resolution_File(); break;
            case res::Template_Ascii:
            case res::Template_Cif:
            case res::Template_Shelx:
                // Only a structure an import made is shown as one.
                if (Import_By(m.value1)) {
                    Show_Imported_Structure();
                    Structure_Shown = true;
                }
                break;
            default: break;
        }
    }
    // The handlers may leave a page selected, so the main dialog is selected again before the loop
    // goes on.
    kit::WDialogSelect(res::Dialog_Calculation_Template);
    return Closed_By_Ok;
}

bool Serve_Template_Dialog()
{
    Closed_By_Ok = false;
    // A cancel is not handled by the answer function; it ends in the page loop with the flag still
    // false.
    Serve_Page(res::Dialog_Calculation_Template, Answer_Template_Dialog);
    return Closed_By_Ok;
}

bool Template_Dialog(bool import_mode)
{
    Show_Template_Dialog(import_mode);
    return Serve_Template_Dialog();
}

}  // namespace bremtok::editor
