// File > New in the open main window, then what a user gives the job in the dialogs its buttons
// open, each step left out on request: the same steps on the headless kit and on real widgets.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/dialogs/atoms_pages.h"
#include "editor/dialogs/phase_pages.h"
#include "editor/dialogs/phase_pattern_pages.h"
#include "editor/main_program.h"
#include "halvane/base/fixed_text.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "resources/lodsen/atoms_dialogs.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/menu_30001.h"
#include "resources/lodsen/pattern_dialogs.h"
#include "resources/lodsen/phase_dialogs.h"
#include "resources/lodsen/phase_pattern_dialogs.h"

namespace lodsen_walk {

namespace res = bremtok::resources::lodsen;

inline void Menu(int command)
{
    kit::Message m;
    m.value1 = command;
    bremtok::editor::Serve_Message(kit::Menu_Select, m);
}

// The buttons pressed in turn on a dialog the main dialog's button opens.
inline void Main_Button(int button, int dialog, std::initializer_list<int> presses)
{
    for (int field : presses) {
        kit::Message m;
        m.win = dialog;
        m.value1 = field;
        kit::script::Queue(kit::Push_Button, m);
    }
    kit::Message m;
    m.win = res::Dialog_Main;
    m.value1 = button;
    bremtok::editor::Serve_Message(kit::Push_Button, m);
}

// The messages the acts so far posted, answered by the page shown, as its loop would.
template <typename Page>
void Answer_Posted(Page&& page)
{
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) page(kind, m);
}

// The user picks the entry of that text (its blanks aside) from a choice cell's list; false when
// the list has none.
inline bool Choose_Entry(int dialog, int grid, int column, int row, std::string_view text)
{
    const std::vector<std::string> entries = kit::script::Cell_Choices(dialog, grid, column, row);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (halvane::text::Trimmed(entries[i]) == text) {
            kit::script::Choose_Cell_Option(dialog, grid, column, row, static_cast<int>(i) + 1);
            return true;
        }
    return false;
}

struct Given {
    bool pattern = true, phase = true, group = true, cell = true, widths = true, atom = true;
};

// A pattern (Patterns, "Add Pattern", OK); a phase (Phases, "Add Phase") with its space group on
// the page its "Symmetry" button opens, then OK; the scale, the NaCl cell and the widths on the
// profile page of the refinement dialog's phase page, and a Na atom at the origin on its atoms
// page. The nested pages are opened by their own show and serve steps (the scripted kit types
// only into a dialog already shown). False when a step found nothing to act on.
inline bool New_Job_Given(const Given& g)
{
    Menu(res::Menu_New);
    if (g.pattern) Main_Button(res::Button_Patterns, res::Dialog_Patterns, {res::Patterns_Add, 1});
    if (!g.phase) return true;
    using namespace bremtok::editor;
    Show_Phases_Dialog();
    kit::script::Settle();
    kit::script::Click(res::Dialog_Phases, res::Phase_Add);
    Answer_Posted(Phases_Message);
    if (g.group) {
        Show_Symmetry_Page(1, 0);
        kit::script::Settle();
        kit::script::Type(res::Dialog_Symmetry, res::Symmetry_Symbol, "F m -3 m");
        kit::script::Click(res::Dialog_Symmetry, 1);
        Serve_Symmetry_Page(1, 0);
    }
    kit::WDialogSelect(res::Dialog_Phases);
    kit::script::Click(res::Dialog_Phases, 1);
    Serve_Phases_Dialog();
    if (!g.pattern) return true;

    Show_Profile_Page(1, 1);
    kit::script::Settle();
    kit::script::Type_Cell(res::Dialog_Profile, res::Factors_Grid, 1, 1, "1.0");
    if (g.cell) {
        for (int c : {1, 3, 5}) kit::script::Type_Cell(res::Dialog_Profile, res::Profile_Cell_Grid, c, 1, "5.64");
        for (int c : {7, 9, 11}) kit::script::Type_Cell(res::Dialog_Profile, res::Profile_Cell_Grid, c, 1, "90");
    }
    if (g.widths) {
        const char* uvw[] = {"0.02", "-0.02", "0.01"};
        for (int k = 0; k < 3; ++k) kit::script::Type_Cell(res::Page_Fwhm, res::Fwhm_Grid, 2 * k + 1, 1, uvw[k]);
    }
    kit::script::Click(res::Dialog_Profile, 1);
    Serve_Profile_Page(1, 1);
    if (!g.atom) return true;

    Show_Nuclear_Atoms_Page(1);
    kit::script::Settle();
    kit::script::Step_Spinner(res::Dialog_Nuclear_Atoms, res::Atoms_Count, 1);
    Answer_Posted(Nuclear_Atoms_Message);
    const std::pair<int, const char*> cells[] = {{1, "Na1"}, {2, "NA"}, {3, "0"}, {5, "0"}, {7, "0"}, {9, "1.0"}, {11, "1.0"}};
    for (const auto& [column, text] : cells)
        kit::script::Type_Cell(res::Dialog_Nuclear_Atoms, res::Nuclear_Atoms_Grid, column, 1, text);
    const bool chosen = Choose_Entry(res::Dialog_Nuclear_Atoms, res::Nuclear_Atoms_Grid, 13, 1, "Isotropic");
    kit::script::Click(res::Dialog_Nuclear_Atoms, 1);
    Serve_Nuclear_Atoms_Page(1);
    return chosen;
}

}  // namespace lodsen_walk
