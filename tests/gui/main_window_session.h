// Test helper: the window program's main window and loop on the headless kit, fresh for each
// test; menu commands queued as the user picks them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "halvane/base/units.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/gui/gui_state.h"
#include "refinement/gui/main_program.h"

namespace bremtok_test {

inline void Menu(int command)
{
    kit::Message m;
    m.value1 = command;
    kit::script::Queue(kit::Menu_Select, m);
}

class Main_Window_Session : public ::testing::Test {
protected:
    void SetUp() override
    {
        using bremtok::engine::Job;
        kit::WInitialise();
        kit::script::Reset();
        bremtok::gui::GUI() = bremtok::gui::GUI_State{};
        bremtok::gui::GUI().os_tag = "UNIX";
        bremtok::gui::GUI().os_flavour = "LIN";
        for (int p : {0, 1}) Job().Patterns.Data_File_Name(p).assign("");
        Job().Patterns.Data_File_Ext(1).assign("");
        Job().Error.Error_Flag = false;
    }
    void TearDown() override
    {
        halvane::io::Close_All_Units();
        kit::script::Reset();
        bremtok::gui::GUI() = bremtok::gui::GUI_State{};
    }
    // The main window opened on dir, its last-directory file there.
    static void Open(const std::filesystem::path& dir)
    {
        bremtok::gui::GUI().working_directory = dir.string() + "/";
        bremtok::gui::GUI().last_directory_file = (dir / "bremtok.dir").string();
        bremtok::gui::GUI().last_directory_kept = true;
        bremtok::gui::Open_Main_Window(bremtok::gui::GUI());
        kit::script::Settle();
    }
};

}  // namespace bremtok_test
