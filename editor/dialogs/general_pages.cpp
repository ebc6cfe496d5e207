/*
 * Fills two dialogs from the job and writes them back on OK: the general one (title, kind of
 * calculation, optimise flag) and the annealing options opened from its button. Each has a show
 * step, which loads the dialog and copies the job's values into its fields, and a serve step,
 * which handles messages until the page ends and stores the fields on OK; the edit functions run
 * both in that order. Both steps work directly on Job().Flags and Job().Search. The annealing pair
 * also shares the opening seed, so its show step must run before its serve step.
 */
#include "editor/dialogs/general_pages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/dialogs/page_loop.h"
#include "halvane/base/fixed_text.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/general_dialogs.h"

namespace bremtok::editor {

namespace res = resources::lodsen;
namespace text = halvane::text;
using engine::Job;

namespace {

constexpr int Title_Length = 80;

// Drops leading blanks only; an empty or all-blank text gives an empty string, so callers can test
// the first word without checking the length.
std::string Left_Adjusted(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}


// The result is compared with the res::Calculation_ identifiers; it stays 0 when the call sets
// nothing, which OK stores as Cry 0.
int Selected_Calculation()
{
    int selected = 0;
    kit::WDialogGetRadioButton(res::Calculation_Powder, selected);
    return selected;
}

// The seed as the dialog opened, so that OK stores only a changed one.
int& Opened_Seed()
{
    static int seed = 0;
    return seed;
}

void Label_Switch_Rows(int rows)
{
    kit::WGridRows(res::Annealing_Switch_Grid, rows);
    for (int n = 1; n <= rows; ++n) kit::WGridLabelRow(res::Annealing_Switch_Grid, n, "Coefficient #" + std::to_string(n));
}

// Rows for coefficients 1..n, each ticked when the stored list names it.
void Show_Switch_Rows(int n)
{
    // The ticks are taken from the stored list on each call, also when the count field changes
    // while the dialog is open.
    const engine::Search_Settings& s = Job().Search;
    Label_Switch_Rows(n);
    Enable_If(res::Annealing_Switch_Grid, n > 0);
    // The stored count is limited to 0..Switch_Rows before it bounds the loop over
    // Real_Imag_Switch, so a negative count reads no entry.
    const int listed = std::clamp<int>(s.Var_Real_Imag, 0, res::Switch_Rows);
    for (int q = 1; q <= n; ++q) {
        bool on = false;
        for (int k = 0; k < listed; ++k) on = on || s.Real_Imag_Switch[static_cast<std::size_t>(k)] == q;
        kit::WGridPutCellCheckBox(res::Annealing_Switch_Grid, 1, q, on);
    }
}

}  // namespace

void Show_Annealing_Options()
{
    const engine::Search_Settings& s = Job().Search;
    kit::Register_Dialogs(res::General_Dialogs);
    kit::WDialogLoad(res::Dialog_Annealing);
    kit::WDialogColour(res::Annealing_Switch_Count, -1, 0xFFFF00);
    const std::pair<int, int> ranges[] = {
        {res::Annealing_Temperatures, 10000}, {res::Annealing_Cycles, 10000}, {res::Annealing_Excluded, 1000},
        {res::Annealing_Reflections, 10000},  {res::Annealing_Seed, 1000000}, {res::Annealing_Swap_Cycles, 10000},
        {res::Annealing_Switch_Count, res::Switch_Rows}};
    // These fields all start at 0; the number of solutions is set apart because its lowest value
    // is 1.
    for (const auto& [field, high] : ranges) kit::WDialogRangeInteger(field, 0, high);
    kit::WDialogRangeInteger(res::Annealing_Solutions, 1, 1000);
    Enable_If(res::Annealing_Swap_Cycles, false);
    Enable_If(res::Annealing_Switch_Grid, false);
    std::vector<std::string> algorithms;
    for (const auto& a : res::Algorithm_Items) algorithms.emplace_back(a.text);
    // Menu items count from 1, so table entry k becomes item k + 1. An NAlgor that is not in the
    // table leaves 0, and then the accept label is not replaced either.
    int algorithm = 0;
    for (std::size_t k = 0; k < std::size(res::Algorithm_Items); ++k)
        if (res::Algorithm_Items[k].nalgor == s.NAlgor) algorithm = static_cast<int>(k) + 1;
    kit::WDialogPutMenu(res::Annealing_Algorithm, algorithms, algorithm);
    if (algorithm > 0) kit::WDialogPutString(res::Annealing_Accept_Label, res::Algorithm_Items[algorithm - 1].accept_label);
    const std::vector<std::string> starts(std::begin(res::Start_Items), std::end(res::Start_Items));
    // The menu order is the reverse of the stored value: InitConf 1 is item 1 and InitConf 0 is
    // item 2. Any other value gives 0, and OK changes InitConf only for item 1 or 2.
    kit::WDialogPutMenu(res::Annealing_Start, starts, s.InitConf == 0 ? 2 : s.InitConf == 1 ? 1 : 0);
    // ISwap is both switch and count: 0 means no swapping, any other value ticks the box and fills
    // the cycles field.
    if (s.ISwap != 0) {
        kit::WDialogPutCheckBox(res::Annealing_Swap, true);
        Enable_If(res::Annealing_Swap_Cycles, true);
        kit::WDialogPutInteger(res::Annealing_Swap_Cycles, s.ISwap);
    }
    kit::WDialogPutInteger(res::Annealing_Solutions, s.Nsolu);
    kit::WDialogPutInteger(res::Annealing_Reflections, s.Num_Ref);
    kit::WDialogPutCheckBox(res::Annealing_Scale, s.Nscalef != 0);
    kit::WDialogPutReal(res::Annealing_Temperature, s.T_ini, "(f8.3)");
    kit::WDialogPutReal(res::Annealing_Cooling, s.Anneal, "(f8.3)");
    kit::WDialogPutInteger(res::Annealing_Temperatures, s.NumTemps);
    kit::WDialogPutInteger(res::Annealing_Cycles, s.Nconfg);
    kit::WDialogPutReal(res::Annealing_Accept, s.Accept, "(f8.3)");
    kit::WDialogPutInteger(res::Annealing_Excluded, s.NumThCyc);
    // Only the first seed is remembered and shown; the field is not filled for a value below 1.
    Opened_Seed() = s.Seed_Random[0];
    if (s.Seed_Random[0] >= 1) kit::WDialogPutInteger(res::Annealing_Seed, s.Seed_Random[0]);
    // The list holds coefficient numbers: the rows reach the highest one listed.
    int highest = 0;
    for (int k = 0; k < std::clamp<int>(s.Var_Real_Imag, 0, res::Switch_Rows); ++k)
        highest = std::max<int>(highest, s.Real_Imag_Switch[static_cast<std::size_t>(k)]);
    highest = std::min(highest, res::Switch_Rows);
    if (highest > 0) {
        kit::WDialogPutInteger(res::Annealing_Switch_Count, highest);
        Show_Switch_Rows(highest);
    }
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

// Stores the options in Job().Search when button 1 (OK) is pushed; the result of Fields_Read then
// decides what the page loop is told. The other messages only adjust the dialog or open the
// manual, and return false.
void Serve_Annealing_Options()
{
    engine::Search_Settings& s = Job().Search;
    bool field_messages = false;
    kit::WDialogSelect(res::Dialog_Annealing);
    Serve_Page(res::Dialog_Annealing, [&](int kind, const kit::Message& m) {
        field_messages = true;
        if (m.win != res::Dialog_Annealing) return false;
        if (kind == kit::Field_Changed) {
            if (m.value1 == res::Annealing_Swap) Enable_If(res::Annealing_Swap_Cycles, Checked(res::Annealing_Swap));
            if (m.value1 == res::Annealing_Algorithm)
                if (const int item = Menu_Item(res::Annealing_Algorithm); item >= 1 && item <= 3)
                    kit::WDialogPutString(res::Annealing_Accept_Label, res::Algorithm_Items[item - 1].accept_label);
            if (m.value1 == res::Annealing_Switch_Count) Show_Switch_Rows(Spin_Value(res::Annealing_Switch_Count));
            return false;
        }
        if (kind != kit::Push_Button) return false;
        if (m.value1 == res::Help_Button) Open_Manual("dialog_simann.htm");
        if (m.value1 != 1) return false;
        // Cleared before the first field is read, so that an error left by an earlier call is not
        // taken for one of these reads.
        kit::Clear_Error();
        if (const int item = Menu_Item(res::Annealing_Algorithm); item >= 1 && item <= 3)
            s.NAlgor = res::Algorithm_Items[item - 1].nalgor;
        if (const int item = Menu_Item(res::Annealing_Start); item == 1 || item == 2) s.InitConf = item == 1 ? 1 : 0;
        // A ticked box with 0 cycles is stored as 0, the same as an unticked one.
        s.ISwap = Checked(res::Annealing_Swap) ? Spin_Value(res::Annealing_Swap_Cycles) : 0;
        s.Num_Ref = Spin_Value(res::Annealing_Reflections);
        s.Nscalef = Checked(res::Annealing_Scale) ? 1 : 0;
        s.Nsolu = Spin_Value(res::Annealing_Solutions);
        Get_Real_Field(res::Annealing_Temperature, s.T_ini, "(f8.3)");
        Get_Real_Field(res::Annealing_Cooling, s.Anneal, "(f8.3)");
        s.NumTemps = Spin_Value(res::Annealing_Temperatures);
        s.Nconfg = Spin_Value(res::Annealing_Cycles);
        Get_Real_Field(res::Annealing_Accept, s.Accept, "(f8.3)");
        s.NumThCyc = Spin_Value(res::Annealing_Excluded);
        // Fill gives every element of Seed_Random the same number, so an unchanged field must skip
        // it to keep elements that differ from the first.
        if (const int seed = Spin_Value(res::Annealing_Seed); seed != Opened_Seed()) s.Seed_Random.fill(seed);
        // The ticked rows are the coefficient numbers the engine switches.
        if (const int n = Spin_Value(res::Annealing_Switch_Count); n != 0) {
            // The list is cleared and packed from the front: ticks on rows 2 and 5 store 2, 5 and
            // a count of 2. A row count of 0 skips this block and keeps the stored list.
            s.Real_Imag_Switch = {};
            int listed = 0;
            for (int q = 1; q <= n; ++q) {
                bool on = false;
                kit::WGridGetCellCheckBox(res::Annealing_Switch_Grid, 1, q, on);
                if (on) s.Real_Imag_Switch[static_cast<std::size_t>(listed++)] = q;
            }
            s.Var_Real_Imag = listed;
        }
        return Fields_Read();
    });
    (void)field_messages;
}

void Edit_Annealing_Options()
{
    Show_Annealing_Options();
    Serve_Annealing_Options();
}

void Show_General_Dialog()
{
    const engine::Job_Flags& f = Job().Flags;
    kit::Register_Dialogs(res::General_Dialogs);
    kit::WDialogLoad(res::Dialog_General);
    Enable_If(res::Annealing_Options, false);
    // Set first so that a button is chosen even for a Cry that the switch below gives none, such
    // as 2.
    kit::WDialogPutRadioButton(res::Calculation_Powder);
    std::string title = Left_Adjusted(f.Title.value);
    // The COMM word is hidden from the user: "COMM Quartz" is shown as "Quartz". The serve step
    // puts it back where the layout needs it.
    if (title.compare(0, 4, "COMM") == 0) title = Left_Adjusted(title.substr(4));
    kit::WDialogPutString(res::General_Title, std::string(text::Trimmed(title.substr(0, std::min<std::size_t>(title.size(), Title_Length)))));
    switch (f.Cry) {
        case 0: kit::WDialogPutRadioButton(res::Calculation_Powder); break;
        case 1: kit::WDialogPutRadioButton(res::Calculation_Crystal); break;
        case 2: halvane::message_boxes::Info_Message("Option not available in Lodsen"); break;
        case 3:
            Enable_If(res::Annealing_Options, true);
            kit::WDialogPutRadioButton(res::Calculation_Annealing);
            break;
        default: break;
    }
    kit::WDialogPutCheckBox(res::General_Optimise, f.Opt);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

void Serve_General_Dialog()
{
    engine::Job_Flags& f = Job().Flags;
    Serve_Page(res::Dialog_General, [&](int kind, const kit::Message& m) {
        if (m.win != res::Dialog_General) return false;
        if (kind == kit::Field_Changed) {
            // This test needs the identifiers of the calculation buttons to lie between those of
            // powder and annealing.
            if (m.value1 >= res::Calculation_Powder && m.value1 <= res::Calculation_Annealing)
                Enable_If(res::Annealing_Options, Selected_Calculation() == res::Calculation_Annealing);
            return false;
        }
        if (kind != kit::Push_Button) return false;
        if (m.value1 == res::Help_Button) Open_Manual("dialog_general.htm");
        if (m.value1 == res::Annealing_Options) {
            // The options are stored by that dialog's own OK, independently of how this one ends.
            // It also selects its own dialog, so this one must be selected again before its fields
            // are read.
            Edit_Annealing_Options();
            kit::WMessageEnable(kit::Field_Changed, true);
            kit::WDialogSelect(res::Dialog_General);
        }
        if (m.value1 != 1) return false;
        std::string title;
        kit::WDialogGetString(res::General_Title, title);
        title = std::string(text::Trimmed(title.substr(0, std::min<std::size_t>(title.size(), Title_Length))));
        // The writer keeps the single-pattern layout only for a title with its COMM word: one
        // without it (as read) keeps being written in the layout of many patterns.
        const bool comm = f.Single_Pattern_Layout && f.N_Patterns == 1 && Left_Adjusted(f.Title.value).compare(0, 4, "COMM") == 0;
        // The old title has to be tested for COMM before this line overwrites it. The prefix is
        // added after the cut to Title_Length, so it takes none of the user's 80 characters.
        f.Title = comm ? "COMM " + title : title;
        const int selected = Selected_Calculation();
        // Crystal gives 1, annealing 3 and anything else 0; the value 2 is never stored here.
        f.Cry = selected == res::Calculation_Crystal ? 1 : selected == res::Calculation_Annealing ? 3 : 0;
        f.Opt = Checked(res::General_Optimise);
        return true;
    });
}

void Edit_General()
{
    Show_General_Dialog();
    Serve_General_Dialog();
}

}  // namespace bremtok::editor
