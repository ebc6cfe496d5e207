// What gnormix's tests share: a fresh headless kit with the program's resources and a
// cleared .red record, in a working folder of the test's own.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "tools/gnormix/red_file.h"

namespace gnormix_test {

class Session {
public:
    explicit Session(const std::string& name) : dir_("gnormix_" + name)
    {
        kit::WInitialise();
        kit::script::Reset();
        kit::Clear_Error();
        bremtok::gnormix::Clear_Red_Input(bremtok::gnormix::Red_Input());
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    bremtok_test::Work_Dir dir_;
};

// The texts of the boxes shown since the last reset.
using kit::script::Box_Texts;

}  // namespace gnormix_test

#include "resources/gnormix/dialogs.h"
#include "resources/gnormix/menu_30001.h"
#include "tools/gnormix/gnormix_state.h"
#include "tools/gnormix/main_dialog.h"

namespace gnormix_test {

namespace res = bremtok::resources::gnormix;

// The main window with its menu and the main dialog loaded, as the program opens them.
inline void Open_Main_Dialog()
{
    kit::Register_Dialogs(res::Dialogs);
    kit::Register_Menus(res::Menus);
    kit::Window_Options o;
    o.menu = res::Menu_Main;
    o.title = "GUI Normix Program";
    o.dialog = res::Dialog_Main;
    kit::WindowOpen(o);
    kit::WMessageEnable(kit::Field_Changed, true);
    bremtok::gnormix::State() = bremtok::gnormix::Gnormix_State{};
    bremtok::gnormix::Load_Main_Dialog();
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
}

// The field changes queued so far, handed to the dialog as the message loop does.
inline void Serve_Field_Changes()
{
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m))
        if (kind == kit::Field_Changed) bremtok::gnormix::Handle_Field_Change(m.value1, m.value2);
}

inline std::string Text_Of(int field)
{
    std::string t;
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogGetString(field, t);
    return t;
}

inline bool Checked(int field)
{
    bool on = false;
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogGetCheckBox(field, on);
    return on;
}

// The background a field is drawn in, RGB (-1: the dialog's own), as the kit holds it.
inline int Field_Background(int field)
{
    kit::WDialogSelect(res::Dialog_Main);
    const kit::model::Field* f = field ? kit::model::Find_Field(field) : nullptr;
    return f ? f->background : -1;
}

inline bool Enabled(int command) { return kit::WMenuGetState(command, kit::Item_Enabled) == 1; }

}  // namespace gnormix_test
