// The close boxes of top-level windows on real widgets (the offscreen platform): the close event
// a window manager sends for a click on a frame's close box asks the program with a close request
// of that window, and the window stays until the program closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "kit/kit.h"
#include "kit/script.h"
#include "kit_session.h"
#include "qt_windows.h"

namespace {

using kit_tests::Shown;

TEST(Close_Boxes, ATopLevelWindowsCloseBoxAsksTheProgram) {
    kit_tests::Start_Kit();
    kit::Window_Options o;
    o.title = "Close box main";
    kit::WindowOpen(o);
    o.title = "Close box editor";
    const int editor = kit::WindowOpenChild(o, kit::Child_Editor);
    // A child made an editor in its own window, as the information window of the message boxes is.
    o.title = "Close box in window";
    const int in_window = kit::WindowOpenChild(o, kit::Child_Graphics);
    kit::WEditFile(" ", kit::Edit_In_Window | kit::Edit_Read_Only, kit::Edit_Fixed_Font);
    o.title = "Close box canvas";
    const int canvas = kit::WindowOpenChild(o, kit::Child_Graphics);
    kit::script::Settle();
    struct Case {
        const char* title;
        int win;
    };
    for (const Case c : {Case{"Close box main", 0}, Case{"Close box editor", editor}, Case{"Close box in window", in_window},
                         Case{"Close box canvas", canvas}}) {
        QWidget* w = Shown(c.title);
        ASSERT_NE(w, nullptr) << c.title;
        EXPECT_FALSE(w->close()) << c.title;  // refused: the program decides
        int kind = 0;
        kit::Message m;
        ASSERT_TRUE(kit::WMessagePeek(kind, m)) << c.title;
        EXPECT_EQ(kind, kit::Close_Request) << c.title;
        EXPECT_EQ(m.win, c.win) << c.title;
        EXPECT_FALSE(kit::WMessagePeek(kind, m)) << c.title;
        EXPECT_EQ(Shown(c.title), w) << c.title;
    }
    // The program's answer to the request: the child and its widget are gone.
    kit::WindowCloseChild(editor);
    EXPECT_EQ(Shown("Close box editor"), nullptr);
    EXPECT_EQ(kit::Info_Error(), kit::Err_None);
    kit::WindowClose();
    EXPECT_EQ(Shown("Close box main"), nullptr);
}

}  // namespace
