// A small window program on the kit for the screenshot harness: menus, a dialog with a grid, a
// tree and tabs, a GL child with a red square on black, then two Yes/No boxes whose answers
// it prints ("box 1", "box 2"); it ends after the second.
#include <cstdio>
#include <string>
#include <utility>

#include "kit/gl.h"
#include "kit/kit.h"

namespace {

using namespace kit;

constexpr Column_Template Columns[] = {{Column_Kind::String, "Atom"}, {Column_Kind::Check_Box, "Refine"}};
constexpr int Pages[] = {301, 302};
constexpr Field_Template Fields[] = {
    {1, Field_Kind::Push_Button, "OK"},
    {1008, Field_Kind::Grid, "", Columns},
    {1009, Field_Kind::Tab, "", {}, Pages},
    {1011, Field_Kind::Tree, ""},
};
constexpr Field_Template No_Fields[] = {{2001, Field_Kind::Label, ""}};
constexpr Dialog_Template Dialogs[] = {{200, "Kit dialog", Fields}, {301, "Pattern", No_Fields}, {302, "Phase", No_Fields}};
constexpr Menu_Item_Template Items[] = {{0, "File", 0}, {101, "Question", 1}, {103, "Exit", 1}};
constexpr Menu_Template Menus[] = {{10, Items}};

void Square(int) {
    gl::Clear_Colour(0, 0, 0);
    gl::Clear();
    gl::Ortho(-1, 1, -1, 1, -1, 1);
    gl::Colour(1, 0, 0);
    gl::Begin(gl::Quads);
    for (auto [x, y] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) gl::Vertex(x, y);
    gl::End();
    gl::Flush();
}

}  // namespace

int main(int argc, char** argv) {
    WInitialise(argc, argv);
    Register_Dialogs(Dialogs);
    Register_Menus(Menus);
    Window_Options o;
    o.width = 320;
    o.height = 240;
    o.menu = 10;
    o.title = "Kit demo";
    WindowOpen(o);
    Window_Options g;
    g.x = 500;  // apart from the others: without a window manager everything else is at 0,0
    g.y = 0;
    g.width = 200;
    g.height = 200;
    g.title = "Kit GL";
    const int gl_window = WindowOpenChild(g, Child_OpenGL);
    if (gl_window) gl::Set_Painter(gl_window, Square);
    else std::printf("no GL %d\n", Info_Error());
    WDialogLoad(200);
    WGridRows(1008, 2);
    WGridPutCellString(1008, 1, 1, "Na");
    WGridPutCellCheckBox(1008, 2, 1, true);
    WGridPutCellString(1008, 1, 2, "Cl");
    const int phase = WDialogInsertTreeViewItem(1011, 0, "Phase 1");
    WDialogInsertTreeViewItem(1011, phase, "Atoms");
    WDialogShow(-1, -1, 0, Modeless);
    std::printf("ready\n");
    std::fflush(stdout);
    int boxes = 0;
    WMessageTimer(200, 1);
    for (;;) {
        int kind = 0;
        Message m;
        WMessage(kind, m);
        if (kind == Timer_Expired || (kind == Menu_Select && m.value1 == 101)) {
            WMessageBox(Box_Yes_No, Icon_Question, 1, "Answer me", "Question");
            std::printf("box %d\n", Exit_State());
            std::fflush(stdout);
            if (++boxes == 2) break;
            WMessageTimer(200, 1);
        } else if (kind == Close_Request || (kind == Menu_Select && m.value1 == 103)) {
            break;
        }
    }
    WindowClose();
    return 0;
}
