// A dialog's GL picture is a GL window inside the dialog: the same calls, messages, size query
// and export answer it as they answer a GL child window, it is open while its dialog is loaded,
// and its dialog owns it.
#include <gtest/gtest.h>

#include <string>

#include "kit/gl.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "kit_session.h"

namespace {

using namespace kit;

constexpr int Dialog_Id = 4100, Picture = 4101, Caption = 4102;
constexpr Field_Template Fields[] = {
    {Picture, Field_Kind::Gl_Picture, "", {}, {}, 0, 0, 320, 200},
    {Caption, Field_Kind::Label, "A picture"},
};
constexpr Dialog_Template Dialogs[] = {{Dialog_Id, "GL field", Fields}};

void Paint(int) {
    gl::Clear_Colour(0.9f, 0.9f, 0.9f);
    gl::Clear();
}

struct Answers {
    int width = 0, height = 0;
    int select_error = 0;
    std::string painted;
    int wheel_kind = 0, wheel_window = 0, wheel_button = 0;
    int resize_window = 0;
    int export_error = 0;
};

// What the kit answers for a GL window of 320 x 200, whatever holds it.
Answers Ask(int window, const std::string& file) {
    Answers a;
    Clear_Error();
    gl::Size(window, a.width, a.height);
    gl::Set_Painter(window, Paint);
    script::Settle();
    if (!gl::Recorded().empty()) a.painted = gl::Recorded().back();
    Clear_Error();
    gl::Select(window);
    a.select_error = Info_Error();
    Clear_Error();
    script::Mouse(window, Mouse_Button_Down, 10, 20, Wheel_Forwards);
    Message m;
    WMessage(a.wheel_kind, m);
    a.wheel_window = m.win, a.wheel_button = m.button;
    script::Resize_Window(window, 400, 300);
    int kind = 0;
    while (WMessagePeek(kind, m))
        if (kind == Resize) a.resize_window = m.win;
    IGrSelect(Target_Window, window);
    IGrSaveImage(file);
    a.export_error = Info_Error();
    Clear_Error();
    return a;
}

TEST(GlField, AnswersAsAGlChildWindowOfItsSize) {
    kit_tests::Start_Kit();
    Register_Dialogs(Dialogs);
    WindowOpen({});
    for (int k : {Mouse_Button_Down, Resize}) WMessageEnable(k, true);
    const auto dir = kit_tests::Test_Directory("gl_field");
    Window_Options o;
    o.width = 320, o.height = 200;
    const int child = WindowOpenChild(o, Child_OpenGL);
    const int child_error = Info_Error();
    Clear_Error();
    WDialogLoad(Dialog_Id);
    EXPECT_EQ(Info_Error(), child_error);  // no GL: the same error at the load
    Clear_Error();
    const int field = Dialog_Gl_Window(Picture);
    EXPECT_EQ(field != 0, child != 0);
    if (child == 0) GTEST_SKIP() << "no OpenGL here";
    WDialogShow(-1, -1, 0, Modeless);
    script::Settle();
    const Answers want = Ask(child, (dir / "child.bmp").string());
    const Answers got = Ask(field, (dir / "field.bmp").string());
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.select_error, want.select_error);
    EXPECT_EQ(got.painted, want.painted);
    EXPECT_EQ(got.wheel_kind, Mouse_Button_Down);
    EXPECT_EQ(got.wheel_window, field);
    EXPECT_EQ(got.wheel_button, Wheel_Forwards);
    EXPECT_EQ(want.resize_window, child);
    EXPECT_EQ(got.resize_window, field);
    EXPECT_EQ(got.export_error, want.export_error);
#ifndef KIT_QT_BACKEND
    EXPECT_EQ(want.width, 320);
    EXPECT_EQ(want.height, 200);
    EXPECT_EQ(got.painted, "clear");
#endif
    script::Reset();
}

// The picture goes with its dialog, not before; another field has no GL window.
TEST(GlField, IsOpenWhileItsDialogIsLoaded) {
    kit_tests::Start_Kit();
    Register_Dialogs(Dialogs);
    WindowOpen({});
    WDialogLoad(Dialog_Id);
    const int field = Dialog_Gl_Window(Picture);
    if (field == 0) GTEST_SKIP() << "no OpenGL here";
    EXPECT_TRUE(Window_Is_Open(field));
    struct Row {
        int field;
        int window;
        int error;
    };
    const Row rows[] = {{Picture, field, Err_None}, {Caption, 0, Err_No_Field}, {Picture + 50, 0, Err_No_Field}};
    for (const Row& r : rows) {
        Clear_Error();
        EXPECT_EQ(Dialog_Gl_Window(r.field), r.window) << r.field;
        EXPECT_EQ(Info_Error(), r.error) << r.field;
    }
    Clear_Error();
    WindowCloseChild(field);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    EXPECT_TRUE(Window_Is_Open(field));
    Clear_Error();
    WDialogUnload(Dialog_Id);
    EXPECT_FALSE(Window_Is_Open(field));
    gl::Select(field);
    EXPECT_EQ(Info_Error(), Err_No_Window);
    Clear_Error();
    WDialogLoad(Dialog_Id);  // a fresh picture with the dialog loaded again
    EXPECT_TRUE(Window_Is_Open(Dialog_Gl_Window(Picture)));
    script::Reset();
}

}  // namespace
