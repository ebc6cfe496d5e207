// A GL window for the Xvfb harness: a yellow square over the middle half of a blue background,
// its viewport from the size query. Each message of the GL window is printed as a line
//   KIND win=ID button=B x=X y=Y size=WxH model=WxH
// (the size query's answer and the kit's width and height). kit_gl_demo FILE: after a click, a
// wheel notch and a resize it writes FILE from the window, prints "saved ERROR", tries FILE.svg
// ("svg ERROR") and ends.
// kit_gl_demo FILE close: a close request is printed with "open=1|0" and the window kept; the
// next click closes the window and ends the program.
// kit_gl_demo FILE field: as the first, the square in the GL picture of a dialog "Kit GL field"
// (the picture alone, 200 x 160) at 300,0; the dialog unloaded at the end.
#include <cstdio>
#include <string>
#include <utility>

#include "kit/gl.h"
#include "kit/kit.h"
#include "demo_windows.h"

namespace {

void Square(int window) {
    int width = 0, height = 0;
    kit::gl::Size(window, width, height);
    kit::gl::Viewport(0, 0, width, height);
    kit::gl::Clear_Colour(0, 0, 1);
    kit::gl::Clear();
    kit::gl::Ortho(-1, 1, -1, 1, -1, 1);
    kit::gl::Colour(1, 1, 0);
    kit::gl::Begin(kit::gl::Quads);
    for (auto [x, y] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) kit::gl::Vertex(x, y);
    kit::gl::End();
}

const char* Kind_Name(int kind, const kit::Message& m) {
    switch (kind) {
    case kit::Mouse_Button_Down: return m.button == kit::Wheel_Forwards || m.button == kit::Wheel_Backwards ? "wheel" : "down";
    case kit::Mouse_Button_Up: return "up";
    case kit::Mouse_Move: return "move";
    case kit::Resize: return "resize";
    case kit::Close_Request: return "close";
    default: return nullptr;
    }
}

constexpr int Field_Dialog = 10, Field_Picture = 11;
constexpr kit::Field_Template Field_Fields[] = {
    {Field_Picture, kit::Field_Kind::Gl_Picture, "", {}, {}, 0, 0, 200, 160},
};
constexpr kit::Dialog_Template Field_Dialogs[] = {{Field_Dialog, "Kit GL field", Field_Fields}};

int Open_Field(int argc, char** argv) {
    using namespace kit;
    kit_tests::Open_Demo_Main(argc, argv);
    Register_Dialogs(Field_Dialogs);
    WDialogLoad(Field_Dialog);
    WDialogShow(300, 0, 0, Modeless);
    return Dialog_Gl_Window(Field_Picture);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kit;
    if (argc < 2) return 2;
    const bool close_mode = argc > 2 && std::string(argv[2]) == "close";
    const bool field_mode = argc > 2 && std::string(argv[2]) == "field";
    const int window = field_mode ? Open_Field(argc, argv)
                                  : kit_tests::Open_Demo_Child(argc, argv, Child_OpenGL, 200, 160, "Kit GL");
    if (window == 0) {
        std::printf("no window %d\n", Info_Error());
        return 1;
    }
    gl::Set_Painter(window, Square);
    for (int kind : {Mouse_Button_Down, Mouse_Button_Up, Mouse_Move}) WMessageEnable(kind, true);
    std::printf("ready %d\n", Info_Error());
    std::fflush(stdout);
    bool clicked = false, wheeled = false, resized = false, close_asked = false;
    for (;;) {
        int kind = 0;
        Message m;
        WMessage(kind, m);
        const char* name = Kind_Name(kind, m);
        if (!name || m.win != window) continue;
        int width = 0, height = 0;
        gl::Size(window, width, height);
        std::printf("%s win=%d button=%d x=%d y=%d size=%dx%d model=%dx%d", name, m.win, m.button, m.x, m.y, width,
                    height, Window_Width(window), Window_Height(window));
        if (kind == Close_Request) std::printf(" open=%d", Window_Is_Open(window) ? 1 : 0);
        std::printf("\n");
        std::fflush(stdout);
        if (close_mode) {
            close_asked = close_asked || kind == Close_Request;
            if (close_asked && kind == Mouse_Button_Down) break;
            continue;
        }
        clicked = clicked || (kind == Mouse_Button_Down && m.button == 1);
        wheeled = wheeled || (kind == Mouse_Button_Down && m.button == Wheel_Forwards);
        resized = resized || kind == Resize;
        if (clicked && wheeled && resized) {
            IGrSelect(Target_Window, window);
            IGrSaveImage(argv[1]);
            std::printf("saved %d\n", Info_Error());
            // A framebuffer is no vector picture: refused, nothing written.
            Clear_Error();
            IGrSaveImage(std::string(argv[1]) + ".svg");
            std::printf("svg %d\n", Info_Error());
            break;
        }
    }
    if (field_mode)
        WDialogUnload(Field_Dialog);
    else
        WindowCloseChild(window);
    std::printf("closed open=%d\n", Window_Is_Open(window) ? 1 : 0);
    WindowClose();
    return 0;
}
