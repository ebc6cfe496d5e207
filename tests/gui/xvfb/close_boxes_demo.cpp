// A window program for the close boxes of top-level children under a window manager: the
// information window with one line and an editor child on editor.txt. Its loop answers each
// child's close request as the programs' loops do (Close_Info_Window, WindowCloseChild) and
// prints "closed info 0" or "closed editor 0" (0: the kit no longer has the window); a click
// into the main window writes the next line and prints "info <text>" (line ends as "|"), a
// right click asks a question and prints "answer <exit state>"; the main window's close request
// ends it with "end".
#include <cstdio>
#include <fstream>
#include <string>

#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"

int main(int argc, char** argv) {
    namespace mb = halvane::message_boxes;
    kit::WInitialise(argc, argv);
    kit::Window_Options o;
    o.width = 300;
    o.height = 200;
    o.title = "Close boxes demo";
    kit::WindowOpen(o);
    kit::WMessageEnable(kit::Mouse_Button_Down, true);
    mb::Write_Info_Window("line 1");
    std::ofstream("editor.txt") << "some text\n";
    kit::WEditFile("editor.txt");
    const int editor = kit::Window_Current();
    kit::WindowSelect(0);
    std::printf("ready\n");
    std::fflush(stdout);
    for (int line = 2;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Close_Request && m.win == 0) break;
        if (kind == kit::Close_Request && m.win == editor && kit::Window_Is_Open(editor)) {
            kit::WindowCloseChild(editor);
            std::printf("closed editor %d\n", kit::Window_Is_Open(editor) ? 1 : 0);
        } else if (kind == kit::Close_Request && mb::Info_Window_Open() && m.win == mb::Info_Window_Handle()) {
            const int id = mb::Info_Window_Handle();
            mb::Close_Info_Window();
            std::printf("closed info %d\n", kit::Window_Is_Open(id) ? 1 : 0);
        } else if (kind == kit::Mouse_Button_Down && m.win == 0 && m.button == 2) {
            mb::Question_Message("Close this box?", "Close boxes question");
            std::printf("answer %d\n", kit::Exit_State());
        } else if (kind == kit::Mouse_Button_Down && m.win == 0) {
            mb::Write_Info_Window("line " + std::to_string(line++));
            std::string text = kit::Edit_Text(mb::Info_Window_Handle());
            for (std::size_t p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, "|");
            std::printf("info %s\n", text.c_str());
        }
        std::fflush(stdout);
    }
    kit::WindowClose();
    std::printf("end\n");
    return 0;
}
