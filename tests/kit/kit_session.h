// The start every kit test shares: real widgets need no display (the offscreen platform, a
// private runtime directory), and each test begins with a fresh kit state and a directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "offscreen.h"

namespace kit_tests {

inline void Start_Kit() {
    kit_tests::Use_Offscreen_Platform();
    setenv("XDG_RUNTIME_DIR", KIT_RUNTIME_DIR, 1);
    kit::WInitialise();
    kit::script::Reset();
    // As a program started anew: no dialog or menu that an earlier test's program registered.
    kit::model::S().dialog_templates.clear();
    kit::model::S().menu_templates.clear();
    kit::Clear_Error();
}

// A directory of the running test's own, made empty: neither another test of the process nor
// the same test's earlier repeat left anything there.
inline std::filesystem::path Test_Directory(const std::string& name) {
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string own = test ? std::string("_") + test->test_suite_name() + "." + test->name() : std::string();
    auto dir = std::filesystem::path(tmp ? tmp : "/tmp") / (name + own + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A main window of width x height pixels, settled at that size, as the drawing target.
inline void Open_Drawing_Window(int width, int height) {
    kit::Window_Options o;
    o.width = width;
    o.height = height;
    kit::WindowOpen(o);
    // Qt may lay the frame out again after the first resize (a loaded machine shows it): the
    // drawing area is asked again until it has the size.
    for (int i = 0; i < 100; ++i) {
        kit::script::Resize_Window(0, width, height);
        kit::script::Settle();
        if (kit::Window_Width(0) == width && kit::Window_Height(0) == height) break;
        ::usleep(2000);
    }
    kit::IGrSelect(kit::Target_Window, 0);
}

// A pointer message as a program pulls it: its kind, button, keys and buttons held, and its x
// (-1: any).
struct Pointer_Expected {
    int kind, button, held, x = -1;
};

// The queue's pointer messages, whatever the window system sends besides, are those expected
// from the window, and no more.
inline void Expect_Pointer_Messages(int window, std::initializer_list<Pointer_Expected> expected) {
    auto Next = [](int& kind, kit::Message& m) {
        while (kit::WMessagePeek(kind, m))
            if (kind == kit::Mouse_Button_Down || kind == kit::Mouse_Button_Up || kind == kit::Mouse_Move) return true;
        return false;
    };
    for (const Pointer_Expected& e : expected) {
        int kind = 0;
        kit::Message m;
        ASSERT_TRUE(Next(kind, m)) << e.kind << " " << e.button;
        EXPECT_EQ(kind, e.kind);
        EXPECT_EQ(m.win, window);
        EXPECT_EQ(m.button, e.button) << e.kind;
        EXPECT_EQ(m.value2, e.held) << e.kind << " " << e.button;
        if (e.x >= 0) {
            EXPECT_EQ(m.x, e.x) << e.kind;
        }
    }
    int kind = 0;
    kit::Message m;
    EXPECT_FALSE(Next(kind, m));
}

}  // namespace kit_tests
