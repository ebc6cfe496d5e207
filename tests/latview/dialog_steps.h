// What the tests of Latview's dialogs share: a model of one cell and group with its frames, the
// queued messages served as the loop serves them, a check box toggled as the Qt back end reports
// it, and a modal show left by a button.
#pragma once

#include <array>

#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "recipview/lattice_points.h"
#include "recipview/latview_state.h"
#include "recipview/main_window.h"

namespace latview_test {

inline void Model_Of(const std::array<float, 6>& c, const char* group)
{
    bremtok::latview::Visualiser_Model& m = bremtok::latview::Model();
    halvane::cells::Set_Crystal_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, m.Cells[0]);
    halvane::symmetry::Set_SpaceGroup(group, m.Space_Group);
    m.N_Cells = 1;
    bremtok::latview::Set_Cell_Axes();
}

inline void Serve_Queue()
{
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) bremtok::latview::Serve_Message(kind, m);
}

// Both values of the message its field (the headless Click leaves the second 0, which the loop
// ignores as a move between two fields).
inline void Toggle(int dialog, int field)
{
    kit::WDialogSelect(dialog);
    bool on = false;
    kit::WDialogGetCheckBox(field, on);
    kit::WDialogPutCheckBox(field, !on);
    kit::Message m;
    m.win = dialog;
    m.value1 = m.value2 = field;
    kit::script::Queue(kit::Field_Changed, m);
}

// The modal show of the dialog left by OK (1) or Cancel (2) with what it now holds.
inline void Press(int dialog, int button)
{
    kit::script::Click(dialog, button);
    kit::WDialogSelect(dialog);
    kit::WDialogShow(-1, -1, 0, kit::Modal);
}

}  // namespace latview_test
