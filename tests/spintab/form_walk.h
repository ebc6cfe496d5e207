// The walks of the calculators' forms (Spintab, Symview, Sgprobe have no menu): each push button
// of a form, pressed as the user presses it, is greyed or acts. Acting is what the user can see:
// a kit call (a box, a selector, a window), a file written in the folder, a change of what a
// loaded dialog shows (a field's text, a check, a state, a dialog shown or hidden), or the end of
// the program.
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

struct Walked_Button {
    int id = 0;
    std::string caption;
    bool greyed = false;
    bool acted = false;
};

// Each push button of the form: prepare() puts the program in the state the walk starts from,
// press(id) clicks the button and serves its message as the program's loop does, true when the
// program ended.
inline std::vector<Walked_Button> Walk_Buttons(int dialog, const std::function<void()>& prepare,
                                               const std::function<bool(int)>& press,
                                               const std::filesystem::path& folder = std::filesystem::current_path())
{
    std::vector<Walked_Button> walked;
    const kit::Dialog_Template* form = nullptr;
    prepare();
    form = kit::model::S().dialogs.at(dialog)->tmpl;
    for (const kit::Field_Template& f : form->fields) {
        if (f.kind != kit::Field_Kind::Push_Button) continue;
        prepare();
        Walked_Button w{f.id, std::string(f.caption)};
        kit::WDialogSelect(dialog);
        w.greyed = kit::Field_State(f.id) == kit::Field_Disabled;
        if (!w.greyed) {
            const std::size_t calls = kit::script::Calls().size(), boxes = kit::script::Boxes().size();
            const auto files = bremtok_test::Folder_State(folder);
            const std::string shown = Shown_Dialogs();
            const bool ended = press(f.id);
            w.acted = ended || kit::script::Calls().size() != calls || kit::script::Boxes().size() != boxes ||
                      bremtok_test::Folder_State(folder) != files || Shown_Dialogs() != shown;
        }
        walked.push_back(w);
    }
    return walked;
}

// The buttons that neither act nor are greyed, as "id caption" lines.
inline std::vector<std::string> Idle_Buttons(const std::vector<Walked_Button>& walked)
{
    std::vector<std::string> idle;
    for (const Walked_Button& w : walked)
        if (!w.greyed && !w.acted) idle.push_back(std::to_string(w.id) + " " + w.caption);
    return idle;
}

}  // namespace form_walk
