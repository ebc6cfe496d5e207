// The walks of the calculators' forms (Spintab, Symview, Sgprobe have no menu): each push button
// of a form, pressed as the user presses it, is greyed or acts as the menu walks count acting,
// a change of what a loaded dialog shows (a field's text, a check, a state, a grid's rows) and
// the end of the program among it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/menu_walk.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"

namespace form_walk {

// What the loaded dialogs show, as one text.
inline std::string Shown_Dialogs()
{
    std::string all;
    for (const auto& [id, d] : kit::model::S().dialogs) {
        all += "dialog " + std::to_string(id) + (d->shown ? " shown\n" : " hidden\n");
        for (const auto& [field, f] : d->fields) {
            all += std::to_string(field) + ' ' + f.text + ' ' + std::to_string(f.value) + ' ' + std::to_string(f.on) + ' ' +
                   std::to_string(f.state) + ' ' + std::to_string(f.rows) + '\n';
            for (const auto& row : f.cells)
                for (const auto& c : row) all += c.text + '\n';
        }
    }
    return all;
}

// Each push button of the form: prepare() puts the program in the state the walk starts from,
// press(id) clicks the button and serves its message as the program's loop does, true when the
// program ended. A button acts as a menu walk's item acts (the end of the program among it).
inline std::vector<bremtok_test::Menu_Walk_Item> Walk_Buttons(int dialog, const std::function<void()>& prepare,
                                                            const std::function<bool(int)>& press,
                                                            const std::filesystem::path& folder = std::filesystem::current_path())
{
    std::vector<bremtok_test::Menu_Walk_Item> walked;
    prepare();
    const kit::Dialog_Template* form = kit::model::S().dialogs.at(dialog)->tmpl;
    for (const kit::Field_Template& f : form->fields) {
        if (f.kind != kit::Field_Kind::Push_Button) continue;
        prepare();
        bremtok_test::Menu_Walk_Item w{f.id, std::string(f.caption), false, false, {}, {}};
        kit::WDialogSelect(dialog);
        w.greyed = kit::Field_State(f.id) == kit::Field_Disabled;
        if (!w.greyed) {
            bool ended = false;
            bremtok_test::Watch_Into(
                w,
                [&] {
                    ended = press(f.id);
                    if (ended) bremtok_test::walk_detail::Loop_Ended() = true;
                },
                folder,
                                     [&] { return std::to_string(ended) + Shown_Dialogs(); });
        }
        walked.push_back(w);
    }
    return walked;
}

}  // namespace form_walk
