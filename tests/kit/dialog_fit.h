// A shown dialog measured on the two screens of the offscreen platform the kit tests set up
// (1600 x 1000 and 1280 x 800), as a user meets it there: every misfit the kit finds is a
// failure, and each page of its tabs is measured while it is the page shown.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "kit/model.h"
#include "kit/script.h"

namespace kit_tests {

// The step run with the program's windows on each of the two screens, then on the first again.
inline void On_Each_Screen(const std::function<void()>& step) {
    struct Home {
        ~Home() { kit::script::Use_Screen(1600, 1000); }
    } home;
    for (const auto& [width, height] : {std::pair{1600, 1000}, std::pair{1280, 800}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        ASSERT_TRUE(kit::script::Use_Screen(width, height));
        step();
    }
}

inline void Expect_Dialog_Fits(int dialog) {
    // Later cases open on the primary screen again, whatever this one met.
    struct Home {
        ~Home() { kit::script::Use_Screen(1600, 1000); }
    } home;
    auto& dialogs = kit::model::S().dialogs;
    auto& queue = kit::model::S().queue;
    const auto before = static_cast<std::ptrdiff_t>(queue.size());
    ASSERT_TRUE(dialogs.count(dialog)) << dialog;
    // One the program shows modal by its command is measured shown modeless, then hidden again.
    int outer = dialog;
    while (dialogs.at(outer)->parent) outer = dialogs.at(outer)->parent;
    const bool hidden = !dialogs.at(outer)->shown;
    const int current = kit::Dialog_Current();
    if (hidden) {
        kit::WDialogSelect(outer);
        kit::WDialogShow(-1, -1, 0, kit::Modeless);
    }
    for (const auto& [width, height] : {std::pair{1600, 1000}, std::pair{1280, 800}}) {
        const std::string where = "dialog " + std::to_string(dialog) + " on " + std::to_string(width) + " x " + std::to_string(height);
        ASSERT_TRUE(kit::script::Use_Screen(width, height)) << where;
        for (const std::string& misfit : kit::script::Dialog_Misfits(dialog)) ADD_FAILURE() << where << ": " << misfit;
        for (const kit::Field_Template& f : dialogs.at(dialog)->tmpl->fields) {
            if (f.kind != kit::Field_Kind::Tab) continue;
            const int shown = dialogs.at(dialog)->fields.at(f.id).value;
            for (std::size_t p = 0; p < f.pages.size(); ++p) {
                if (!dialogs.count(f.pages[p]) || !kit::script::Tab_Enabled(dialog, f.id, static_cast<int>(p) + 1)) continue;
                kit::script::Choose_Tab(dialog, f.id, static_cast<int>(p) + 1);
                for (const std::string& misfit : kit::script::Dialog_Misfits(f.pages[p]))
                    ADD_FAILURE() << where << ", page " << f.pages[p] << ": " << misfit;
            }
            if (shown >= 1) kit::script::Choose_Tab(dialog, f.id, shown);
        }
    }
    if (hidden) {
        kit::WDialogSelect(outer);
        kit::WDialogHide();
    }
    if (current) kit::WDialogSelect(current);
    // The pages chosen to be measured are no user's choice: the program hears nothing of them.
    queue.erase(std::remove_if(queue.begin() + before, queue.end(), [](const auto& q) { return q.first == kit::Tab_Changed; }), queue.end());
}

}  // namespace kit_tests
