// Real widgets without a display: the offscreen platform, with the two screens the dialogs are
// measured on where the test names them (1600 x 1000, the primary one, and 1280 x 800 beside it).
#pragma once

#include <cstdlib>

namespace kit_tests {

inline void Use_Offscreen_Platform() {
#ifdef KIT_SCREENS
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" KIT_SCREENS, 1);
#else
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
}

}  // namespace kit_tests
