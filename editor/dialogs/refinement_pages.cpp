/*
 * Shows the refinement dialog, serves its messages and opens the pages of a pattern's refinable
 * values, all of them working directly on the shared job model. The fill functions copy job values
 * into the fields and grey what the job does not allow. On OK, Store_Refinement_Dialog reads the
 * main fields back, while the instrumental and micro-absorption pages store their own grids. The
 * pattern and phase last chosen by tab live in one static state, set by the show step and followed
 * by the serve step, so show must run first. Kit calls act on the selected dialog, so the
 * functions select a page before touching its fields and then return to the main dialog.
 */
#include "editor/dialogs/refinement_pages.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "editor/code_cells.h"
#include "editor/dialogs/atoms_pages.h"
#include "editor/dialogs/background_pages.h"
#include "editor/dialogs/page_loop.h"
#include "editor/dialogs/phase_pattern_pages.h"
#include "editor/settings.h"
#include "halvane/fitting/message_boxes.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/refinement_dialogs.h"

namespace bremtok::editor {

namespace res = resources::lodsen;
using engine::Job;

namespace {

// Held within the model's array limits, so a negative count in the job reads as 0 and one above
// NPATT cannot drive a loop past the arrays.
int Pattern_Count() { return std::clamp<int>(Job().Flags.N_Patterns, 0, engine::NPATT); }
int Phase_Count() { return std::clamp<int>(Job().Flags.Nph, 0, engine::NPHT); }

// Acts on whichever dialog is selected at the time, so the caller must select the page that owns
// the fields first.
void Grey(std::initializer_list<int> fields)
{
    for (int f : fields) kit::WDialogFieldState(f, kit::Field_Disabled);
}

// The dialog's real fields in the order OK stores them.
constexpr std::pair<int, Real engine::Job_Flags::*> Real_Fields[] = {
    {res::Refinement_Eps, &engine::Job_Flags::Eps},        {res::Refinement_Atomic, &engine::Job_Flags::R_at},
    {res::Refinement_Anisotropic, &engine::Job_Flags::R_an}, {res::Refinement_Profile, &engine::Job_Flags::R_pr},
    {res::Refinement_Global, &engine::Job_Flags::R_gl},
};

// The radio of a group selected, as 0 for the first of first..last; -1 when none is.
int Selected_Radio(int first, int last)
{
    // Starting from 0 makes a group with nothing chosen fall outside first..last and give -1. The
    // offset needs the group's identifiers to be consecutive: with first 100 and last 102, a
    // selected 102 gives 2.
    int selected = 0;
    kit::WDialogGetRadioButton(first, selected);
    return selected >= first && selected <= last ? selected - first : -1;
}

// The 1-based position of a page in its tab's list, which is also its pattern or phase number. 0
// means the page belongs to another list, and the message loop uses that to tell pattern pages
// from phase pages.
int Page_Index(std::span<const int> pages, int page)
{
    const auto it = std::find(pages.begin(), pages.end(), page);
    return it == pages.end() ? 0 : static_cast<int>(it - pages.begin()) + 1;
}

// The tab's pages beyond the first count are disabled.
void Disable_Pages(int tab, std::span<const int> pages, int count)
{
    // With two patterns the loop starts at pages[2], the third page. A negative count is raised to
    // 0 before the conversion, which would otherwise turn it into a huge index and disable
    // nothing.
    for (std::size_t k = static_cast<std::size_t>(std::max(count, 0)); k < pages.size(); ++k)
        Enable_Tab_If(res::Dialog_Refinement, tab, pages[k], false);
}

// c is the pattern and f the phase whose page was last shown, both counted from 1 and 0 when the
// job has none.
struct Dialog_State {
    int c = 0, f = 0;
};
// One instance for the whole program: Show_Refinement_Dialog resets it, and the serve loop updates
// it on a tab change and reads it when a button is pushed.
Dialog_State& Refinement_State()
{
    static Dialog_State s;
    return s;
}

}  // namespace

// The dialogs are registered before the load that names one of them, and the title then goes to
// the dialog just loaded.
void Load_Refinement_Page(int dialog, std::string_view title)
{
    kit::Register_Dialogs(res::Refinement_Dialogs);
    kit::WDialogLoad(dialog);
    kit::WDialogTitle(title);
}

// Runs when the dialog is shown and again at each change to a pattern tab, so greying follows the
// job as it stands then.
void Fill_Pattern_Page(int c)
{
    engine::Job_Model& job = Job();
    if (Pattern_Count() == 0) {
        // With no pattern the first page still stands in the tab, so its fields are greyed there
        // and nothing is read from the job.
        kit::WDialogSelect(res::Pattern_Pages[0]);
        Grey({res::Pattern_Background, res::Pattern_Instrumental, res::Pattern_Microabsorption, res::Pattern_Reduction,
              res::Weight_Least_Squares, res::Weight_Likelihood, res::Weight_Unit});
        kit::WDialogSelect(res::Dialog_Refinement);
        return;
    }
    const int page = res::Pattern_Pages[std::clamp(c, 1, 7) - 1];
    kit::WDialogSelect(res::Dialog_Refinement);
    // The tab is a field of the main dialog and is set while that is selected; the page is
    // selected next because the calls below address the page's own fields.
    kit::WDialogSetTab(res::Pattern_Tabs, page);
    kit::WDialogSelect(page);
    kit::WDialogRangeInteger(res::Pattern_Reduction, 0, 1000);
    kit::WDialogPutInteger(res::Pattern_Reduction, job.Patterns.Ste(c));
    // The weighting codes 0, 1 and 2 map to three consecutive radio identifiers. A code outside
    // that range selects none here.
    if (const int w = job.Patterns.Iwg(c); w >= 0 && w <= 2) kit::WDialogPutRadioButton(res::Weight_Least_Squares + w);
    // Agrees with Pattern_Button, which has no background page to open for -2.
    if (job.Patterns.Nba(c) == -2) Grey({res::Pattern_Background});
    if (job.Flags.Cry != 0) Grey({res::Pattern_Background, res::Pattern_Instrumental, res::Pattern_Microabsorption});
    // The micro-absorption button stays usable only when Job is 0 or 2 and Ilo is 0.
    if ((job.Patterns.Job(c) != 0 && job.Patterns.Job(c) != 2) || job.Patterns.Ilo(c) != 0)
        Grey({res::Pattern_Microabsorption});
    kit::WDialogSelect(res::Dialog_Refinement);
}

// Sets which buttons and pattern radios of a phase page can be used, from the phase's
// contributions and its Irf and Jbt codes.
void Fill_Phase_Page(int f)
{
    engine::Job_Model& job = Job();
    const int patterns = Pattern_Count();
    if (Phase_Count() == 0) {
        kit::WDialogSelect(res::Phase_Pages[0]);
        Grey({res::Phase_Atoms_Button, res::Phase_Vectors, res::Phase_Profile, res::Phase_Microstructure,
              res::Phase_Hkl_Shifts, res::Phase_Further});
        for (int k = 0; k < 7; ++k) Grey({res::Phase_Pattern_Radio_1 + k});
        kit::WDialogSelect(res::Dialog_Refinement);
        return;
    }
    if (f <= 8) {
        kit::WDialogSelect(res::Dialog_Refinement);
        kit::WDialogSetTab(res::Phase_Tabs, res::Phase_Pages[f - 1]);
        kit::WDialogSelect(res::Phase_Pages[f - 1]);
    }
    // Radios past the job's last pattern are greyed: with 2 patterns, those of 3 to 7.
    for (int k = patterns + 1; k <= 7; ++k) Grey({res::Phase_Pattern_Radio_1 + k - 1});
    // The lowest pattern the phase contributes to, or 0 when there is none. Contributions 0, 1, 1
    // grey the first radio and give 2, which is then the radio preselected.
    int first = 0;
    for (int k = 1; k <= patterns; ++k) {
        if (job.Phases.Contributes(f, k) == 0) Grey({res::Phase_Pattern_Radio_1 + k - 1});
        else if (first == 0) first = k;
    }
    if (first > 0) {
        kit::WDialogPutRadioButton(res::Phase_Pattern_Radio_1 + first - 1);
        // When |Irf| is 4 in the preselected pattern, the profile button is relabelled for the
        // intensities and microstructure is closed.
        if (std::abs(job.Phases.Irf(f, first)) == 4) {
            kit::WDialogPutString(res::Phase_Profile, "Intensities");
            Grey({res::Phase_Microstructure});
        }
    } else {
        // These four buttons work on one pattern of the phase, so without a contributing pattern
        // they have nothing to open. The vectors button takes no pattern and is left alone.
        Grey({res::Phase_Profile, res::Phase_Microstructure, res::Phase_Hkl_Shifts, res::Phase_Further});
    }
    if (const int j = std::abs(job.Phases.Jbt(f)); j == 2 || j == 3) Grey({res::Phase_Atoms_Button});
    kit::WDialogSelect(res::Dialog_Refinement);
}

// Resets the dialog state, fills the main fields and the first pattern and phase pages, then shows
// the window without waiting for input.
void Show_Refinement_Dialog()
{
    engine::Job_Model& job = Job();
    kit::Register_Dialogs(res::Refinement_Dialogs);
    kit::WDialogLoad(res::Dialog_Refinement);
    Dialog_State& s = Refinement_State();
    s.c = Pattern_Count() >= 1 ? 1 : 0;
    s.f = Phase_Count() >= 1 ? 1 : 0;
    // With one pattern and one phase the phase is made to contribute. This is done before
    // Fill_Phase_Page, which would otherwise grey the only radio and the buttons that depend on
    // it.
    if (Pattern_Count() == 1 && Phase_Count() == 1) job.Phases.Contributes(1, 1) = 1;
    Disable_Pages(res::Pattern_Tabs, res::Pattern_Pages, Pattern_Count());
    Disable_Pages(res::Phase_Tabs, res::Phase_Pages, Phase_Count());
    kit::WDialogRangeInteger(res::Refinement_Cycles, 0, 100000);
    kit::WDialogPutInteger(res::Refinement_Cycles, job.Flags.NCY);
    for (const auto& [field, value] : Real_Fields) kit::WDialogPutReal(field, job.Flags.*value, "(f5.2)");
    const std::vector<std::string> others = {"None", "Criterion of Convergence is NOT applied (Profile Matching Mode)",
                                             "Local Divergence (Increase Chi**2)"};
    const int dum = job.Flags.Dum;
    // Dum 0, 1 and 2 are menu entries 1, 2 and 3. Other values show "None"; 3 is not in the menu
    // and is carried by the check box below.
    kit::WDialogPutMenu(res::Refinement_Others, others, dum >= 0 && dum <= 2 ? dum + 1 : 1);
    if (dum == 3) {
        Grey({res::Refinement_Others});
        kit::WDialogPutCheckBox(res::Refinement_Bragg_Excluded, true);
    }
    if (job.Flags.Ias == 0) kit::WDialogPutRadioButton(res::Ordering_First);
    if (job.Flags.Ias == 1) kit::WDialogPutRadioButton(res::Ordering_Each);
    Fill_Pattern_Page(s.c);
    Fill_Phase_Page(s.f);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    // Tab messages are asked for once both tabs are filled and the window is shown; the serve step
    // switches them off again when it ends.
    kit::WMessageEnable(kit::Tab_Changed, true);
}

namespace {

// Copies the main dialog and the pattern pages into the job. A radio group or menu without a valid
// choice leaves the job's value as it was.
void Store_Refinement_Dialog()
{
    engine::Job_Model& job = Job();
    kit::WDialogSelect(res::Dialog_Refinement);
    kit::WDialogGetInteger(res::Refinement_Cycles, job.Flags.NCY);
    // Walks the same table, with the same format, as the show step, so each field returns to the
    // member it came from.
    for (const auto& [field, value] : Real_Fields) Get_Real_Field(field, job.Flags.*value, "(f5.2)");
    if (const int ias = Selected_Radio(res::Ordering_First, res::Ordering_Each); ias >= 0) job.Flags.Ias = ias;
    bool excluded = false;
    kit::WDialogGetCheckBox(res::Refinement_Bragg_Excluded, excluded);
    // The ticked box takes precedence over the menu, which is greyed while it is ticked. Otherwise
    // entry 3, for example, is stored as Dum 2.
    if (excluded) {
        job.Flags.Dum = 3;
    } else {
        int option = 0;
        kit::WDialogGetMenu(res::Refinement_Others, option);
        if (option >= 1 && option <= 3) job.Flags.Dum = option - 1;
    }
    // The tab has seven pattern pages, so the loop stops at 7 even when the job holds more
    // patterns.
    for (int p = 1; p <= std::min(Pattern_Count(), 7); ++p) {
        kit::WDialogSelect(res::Pattern_Pages[p - 1]);
        kit::WDialogGetInteger(res::Pattern_Reduction, job.Patterns.Ste(p));
        if (const int w = Selected_Radio(res::Weight_Least_Squares, res::Weight_Unit); w >= 0) job.Patterns.Iwg(p) = w;
    }
    kit::WDialogSelect(res::Dialog_Refinement);
}

// Opens the page behind a pattern button. The background button depends on Nba: 2 and above or -5
// and below open the points, -2 opens nothing, and the rest, such as 0 or -3, open the
// coefficients.
void Pattern_Button(int button, int c)
{
    const int nba = Job().Patterns.Nba(c);
    if (button == res::Pattern_Background && (nba >= 2 || nba <= -5)) Background_Points_Page(c);
    else if (button == res::Pattern_Background && nba != -2) Background_Coefficients_Page(c);
    else if (button == res::Pattern_Instrumental) Edit_Instrumental_Parameters(c);
    else if (button == res::Pattern_Microabsorption) Microabsorption_Page(c);
    // The main loop needs field-change messages for the Bragg check box, so they are switched on
    // again once a page has returned.
    kit::WMessageEnable(kit::Field_Changed, true);
    kit::WDialogSelect(res::Dialog_Refinement);
}

}  // namespace

// Answers messages until OK. A handler result of true ends the loop; the paths that return false
// keep the dialog open.
void Serve_Refinement_Dialog()
{
    Dialog_State& s = Refinement_State();
    Serve_Page(res::Dialog_Refinement, [&](int kind, const kit::Message& m) {
        if (kind == kit::Tab_Changed) {
            // value2 carries the page that was turned to. Both lists are searched because pattern
            // and phase tabs send the same kind of message.
            if (const int c = Page_Index(res::Pattern_Pages, m.value2); c > 0) {
                s.c = c;
                Fill_Pattern_Page(c);
            } else if (const int f = Page_Index(res::Phase_Pages, m.value2); f > 0) {
                s.f = f;
                Fill_Phase_Page(f);
            }
            kit::WDialogSelect(res::Dialog_Refinement);
            return false;
        }
        if (kind == kit::Field_Changed && m.win == res::Dialog_Refinement && m.value1 == res::Refinement_Bragg_Excluded) {
            bool on = false;
            kit::WDialogGetCheckBox(res::Refinement_Bragg_Excluded, on);
            // Keeps the menu greyed exactly while the box is ticked, as the show step and the
            // store expect.
            kit::WDialogFieldState(res::Refinement_Others, on ? kit::Field_Disabled : kit::Field_Enabled);
            return false;
        }
        if (kind != kit::Push_Button) return false;
        // Tested before the general phase branch below, so the atoms button is handled here and
        // does not reach Phase_Button.
        if (Page_Index(res::Phase_Pages, m.win) > 0 && m.value1 == res::Phase_Atoms_Button) {
            Atoms_Page(s.f);
            kit::WMessageEnable(kit::Field_Changed, true);
            kit::WDialogSelect(res::Dialog_Refinement);
            return false;
        }
        // A button inside a tab page arrives with the page as its window, not the main dialog, so
        // the pages are searched before the main dialog's own buttons.
        if (Page_Index(res::Pattern_Pages, m.win) > 0) {
            Pattern_Button(m.value1, s.c);
            return false;
        }
        if (const int f = Page_Index(res::Phase_Pages, m.win); f > 0) {
            Phase_Button(m.value1, f);
            kit::WMessageEnable(kit::Field_Changed, true);
            kit::WDialogSelect(res::Dialog_Refinement);
            return false;
        }
        if (m.win != res::Dialog_Refinement) return false;
        if (m.value1 == res::Help_Button) Open_Manual("dialog_refinement.htm");
        // Button 1 stores the fields and closes; the others handled here leave the dialog open.
        if (m.value1 != 1) return false;
        Store_Refinement_Dialog();
        return true;
    });
    kit::WMessageEnable(kit::Tab_Changed, false);
}

void Refinement_Dialog()
{
    Show_Refinement_Dialog();
    Serve_Refinement_Dialog();
}

// ---- Instrumental parameters

namespace {

struct Instrumental_Layout {
    int uni = 0;
    bool thermal = false;
    std::string_view format;
};

// Derived from the job by both the show and the serve step, so cells are read with the format they
// were written in. The thermal grid belongs to Uni 1 with Npr 10 only.
Instrumental_Layout Layout_Of(int p)
{
    const engine::Job_Model& job = Job();
    const int uni = job.Patterns.Uni(p);
    return {uni, uni == 1 && job.Patterns.Npr(p) == 10, uni == 0 ? "(f11.6)" : "(f10.4)"};
}

// The pattern parameter slot behind each of the four pairs when Uni is 0; the fourth pair is slot
// 9, not 4.
constexpr std::array<int, 4> Cw_Slots = {1, 2, 3, 9};

}  // namespace

// Fills one grid row with pairs of a value column and a check box column, plus a second row of
// five pairs for the thermal layout.
void Show_Instrumental_Page(int p)
{
    engine::Job_Model& job = Job();
    const Instrumental_Layout l = Layout_Of(p);
    Load_Refinement_Page(res::Dialog_Instrumental, Pattern_Title("Instrumental Parameters Refinement: ", p));
    const Code_Counts counts = Count_Code_Numbers();
    auto& g = job.Globals;
    kit::WDialogHeight(l.thermal ? res::Instrumental_Full : res::Instrumental_Short);
    kit::WGridRows(res::Instrumental_Grid, 1);
    kit::WGridRows(res::Thermal_Grid, 1);
    // For Uni 0 no headings are put, so the grid keeps those it was loaded with.
    if (l.uni == 1 || l.uni == 2) {
        const auto& headings = l.uni == 2 ? res::Energy_Headings : l.thermal ? res::Epithermal_Headings : res::Tof_Headings;
        Head_Pairs(res::Instrumental_Grid, headings);
    }
    switch (l.uni) {
        case 0:
            kit::WDialogPutString(res::Instrumental_Group, "2_Theta");
            for (int k = 0; k < 4; ++k) {
                const int s = Cw_Slots[static_cast<std::size_t>(k)];
                // Pair k, counted from 0, starts at column 2k + 1: the last one, k = 3, puts slot
                // 9 in column 7.
                Put_Code_Cell(res::Instrumental_Grid, 2 * k + 1, 1, g.Pattern_Par(s, p),
                              Code_Status(g.Pattern_Par_Code(s, p), counts), l.format);
            }
            break;
        case 1:
        case 2:
            kit::WDialogPutString(res::Instrumental_Group,
                                  l.uni == 2 ? "Energy" : l.thermal ? res::Thermal_Title
                                                                    : "T.O.F. (TOF vs D_Spacing -> quadratic)");
            // The fourth pair holds the bank angle, which has no codeword: its check box is
            // read-only, and the serve step reads back its value alone.
            kit::WGridStateCell(res::Instrumental_Grid, 8, 1, kit::Field_Read_Only);
            for (int s = 1; s <= 3; ++s)
                Put_Code_Cell(res::Instrumental_Grid, 2 * s - 1, 1, g.Pattern_Par(s, p),
                              Code_Status(g.Pattern_Par_Code(s, p), counts), l.format);
            Put_Code_Cell(res::Instrumental_Grid, 7, 1, job.Patterns.TwoTheta_Bank(p), Status_Fixed, l.format);
            if (l.thermal)
                for (int k = 1; k <= 5; ++k)
                    Put_Code_Cell(res::Thermal_Grid, 2 * k - 1, 1, g.Pattern_Par(3 + k, p),
                                  Code_Status(g.Pattern_Par_Code(3 + k, p), counts), "(f14.6)");
            break;
        default: break;
    }
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

// Runs the page until it closes, redrawing cells on clicks and on Refine All or Fix All, and
// writes the grids into the job on OK.
void Serve_Instrumental_Page(int p)
{
    engine::Job_Model& job = Job();
    const Instrumental_Layout l = Layout_Of(p);
    auto& g = job.Globals;
    Serve_Page(res::Dialog_Instrumental, [&](int kind, const kit::Message& m) {
        if (m.win != res::Dialog_Instrumental) return false;
        if (Same_Cell(kind, m)) {
            On_Code_Cell_Clicked(m, 2, m.value2 == res::Thermal_Grid ? "(f14.6)" : l.format);
            return false;
        }
        if (kind != kit::Push_Button) return false;
        const bool enabled = kit::Field_State(res::Instrumental_Grid) == kit::Field_Enabled;
        if (m.value1 == res::Help_Button)
            Open_Manual(l.uni != 0 ? "dialog_refpatinstrum2.htm" : "dialog_refpatinstrum.htm");
        if ((m.value1 == res::Refine_All || m.value1 == res::Fix_All) && enabled) {
            const std::string_view status = m.value1 == res::Refine_All ? Status_Refined : Status_Fixed;
            Redraw_Code_Cells(res::Instrumental_Grid, {1, 3, 5, 7}, 1, 1, status, l.format);
            if (job.Patterns.Npr(p) == 10)
                Redraw_Code_Cells(res::Thermal_Grid, {1, 3, 5, 7, 9}, 1, 1, status, "(f14.6)");
        }
        if (m.value1 != 1) return false;
        // A greyed grid is not read: OK closes the page and the job keeps its values.
        if (!enabled) return true;
        // Clears any earlier kit error, so that Fields_Read below judges only the reads made here.
        kit::Clear_Error();
        // Reads pair k back into slot s, the value from column 2k - 1 and the codeword from column
        // 2k. The slots passed below must match those the show step used.
        auto pair = [&](int grid, int k, int s, std::string_view format) {
            Get_Value_Cell(grid, 2 * k - 1, 1, g.Pattern_Par(s, p), format);
            Get_Code_Cell(grid, 2 * k, 1, g.Pattern_Par_Code(s, p));
        };
        if (l.uni == 0) {
            for (int k = 1; k <= 4; ++k) pair(res::Instrumental_Grid, k, Cw_Slots[static_cast<std::size_t>(k - 1)], l.format);
        } else if (l.uni == 1 || l.uni == 2) {
            for (int k = 1; k <= 3; ++k) pair(res::Instrumental_Grid, k, k, l.format);
            Get_Value_Cell(res::Instrumental_Grid, 7, 1, job.Patterns.TwoTheta_Bank(p), l.format);
            if (l.thermal)
                for (int k = 1; k <= 5; ++k) pair(res::Thermal_Grid, k, 3 + k, "(f14.6)");
        }
        // A cell that does not read keeps the page open for correction.
        if (!Fields_Read()) return false;
        return true;
    });
}

void Edit_Instrumental_Parameters(int pattern)
{
    Show_Instrumental_Page(pattern);
    Serve_Instrumental_Page(pattern);
}

// ---- Micro-absorption

void Show_Microabsorption_Page(int p)
{
    engine::Job_Model& job = Job();
    Load_Refinement_Page(res::Dialog_Microabsorption, Pattern_Title("Micro-absorption parameters: ", p));
    kit::WGridRows(res::Microabsorption_Grid, 1);
    // MORE carries the micro-absorption choice as its odd part: 1 and 3 mean active, 0 and 2
    // inactive.
    const int more = job.Patterns.MORE(p);
    // The pairs are drawn greyed as well, so that ticking the box and OK store what they show.
    const Code_Counts counts = Count_Code_Numbers();
    // The three pairs are parameter slots 10, 11 and 12, in columns 1, 3 and 5.
    for (int k = 0; k < 3; ++k)
        Put_Code_Cell(res::Microabsorption_Grid, 2 * k + 1, 1, job.Globals.Pattern_Par(10 + k, p),
                      Code_Status(job.Globals.Pattern_Par_Code(10 + k, p), counts), "(f10.5)");
    if (more == 1 || more == 3) kit::WDialogPutCheckBox(res::Microabsorption_Active, true);
    else kit::WDialogFieldState(res::Microabsorption_Grid, kit::Field_Disabled);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

// Serves the page; the grid is open to Refine All and Fix All only while the check box has it
// enabled.
void Serve_Microabsorption_Page(int p)
{
    engine::Job_Model& job = Job();
    Serve_Page(res::Dialog_Microabsorption, [&](int kind, const kit::Message& m) {
        if (m.win != res::Dialog_Microabsorption) return false;
        const bool enabled = kit::Field_State(res::Microabsorption_Grid) == kit::Field_Enabled;
        if (kind == kit::Field_Changed && m.value1 == res::Microabsorption_Active) {
            bool on = false;
            kit::WDialogGetCheckBox(res::Microabsorption_Active, on);
            kit::WDialogFieldState(res::Microabsorption_Grid, on ? kit::Field_Enabled : kit::Field_Disabled);
            return false;
        }
        if (Same_Cell(kind, m)) {
            On_Code_Cell_Clicked(m, 2, "(g12.5)");
            return false;
        }
        if (kind != kit::Push_Button) return false;
        if (m.value1 == res::Help_Button) Open_Manual("dialog_refpatmicroabs.htm");
        if ((m.value1 == res::Refine_All || m.value1 == res::Fix_All) && enabled)
            Redraw_Code_Cells(res::Microabsorption_Grid, {1, 3, 5}, 1, 1,
                              m.value1 == res::Refine_All ? Status_Refined : Status_Fixed, "(f10.5)");
        if (m.value1 != 1) return false;
        int& more = job.Patterns.MORE(p);
        bool on = false;
        kit::WDialogGetCheckBox(res::Microabsorption_Active, on);
        if (!on) {
            // Takes off the active part and keeps the rest, so 3 becomes 2 and 1 becomes 0. The
            // grid is not read, and the stored parameters stay.
            if (more == 1 || more == 3) more -= 1;
            return true;
        }
        kit::Clear_Error();
        for (int k = 0; k < 3; ++k) {
            Get_Value_Cell(res::Microabsorption_Grid, 2 * k + 1, 1, job.Globals.Pattern_Par(10 + k, p), "(f10.5)");
            Get_Code_Cell(res::Microabsorption_Grid, 2 * k + 2, 1, job.Globals.Pattern_Par_Code(10 + k, p));
        }
        if (!Fields_Read()) return false;
        // Raised only after the cells have read, so a refused page does not switch the correction
        // on. 2 becomes 3, and a value already at 1 or 3 stays.
        if (more == 0 || more == 2) more += 1;
        return true;
    });
}

void Microabsorption_Page(int pattern)
{
    Show_Microabsorption_Page(pattern);
    Serve_Microabsorption_Page(pattern);
}

}  // namespace bremtok::editor
