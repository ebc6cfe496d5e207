// What Pendrake's window test programs share: waiting for the window's first resize, which gives
// its drawing area's size, as the program's loop would.
#pragma once

#include "kit/kit.h"

namespace pendrake_test {

inline void Wait_For_First_Resize(int opened_height)
{
    for (int i = 0; i < 50 && kit::Window_Height(0) == opened_height; ++i) {
        kit::Serve_Repaints();
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) {
        }
    }
}

}  // namespace pendrake_test
