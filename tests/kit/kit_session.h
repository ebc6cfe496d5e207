// The start every kit test shares: real widgets need no display (the offscreen platform, a
// private runtime directory), and each test begins with a fresh kit state and a directory of its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "kit/kit.h"
#include "kit/script.h"
#include "offscreen.h"

namespace kit_tests {

inline void Start_Kit() {
    kit_tests::Use_Offscreen_Platform();
    setenv("XDG_RUNTIME_DIR", KIT_RUNTIME_DIR, 1);
    kit::WInitialise();
    kit::script::Reset();
    kit::Clear_Error();
}

inline std::filesystem::path Test_Directory(const std::string& name) {
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    auto dir = std::filesystem::path(tmp ? tmp : "/tmp") / (name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A main window of width x height pixels, settled at that size, as the drawing target.
inline void Open_Drawing_Window(int width, int height) {
    kit::Window_Options o;
    o.width = width;
    o.height = height;
    kit::WindowOpen(o);
    kit::script::Resize_Window(0, width, height);
    kit::script::Settle();
    kit::IGrSelect(kit::Target_Window, 0);
}

}  // namespace kit_tests
