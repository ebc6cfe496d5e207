// A window program for the screenshot check: two lines in the information window, a question
// with a 100-character title asked twice (the answers printed as "answer 1", "answer 2"), the
// window closed, then a last box "Closed" that ends it.
#include <cstdio>
#include <string>

#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"

int main(int argc, char** argv) {
    namespace mb = halvane::message_boxes;
    kit::WInitialise(argc, argv);
    kit::Window_Options o;
    o.x = 900;  // apart from the others: without a window manager everything else is at 0,0
    o.y = 600;
    o.width = 200;
    o.height = 100;
    o.title = "Messages demo";
    kit::WindowOpen(o);
    mb::Write_Info_Window("a");
    mb::Write_Info_Window("b");
    std::printf("info %s\n", kit::Edit_Text(mb::Info_Window_Handle()) == "a\r\nb\r\n" ? "ok" : "wrong");
    std::fflush(stdout);
    const std::string title = std::string(80, 'Q') + std::string(20, 'x');
    for (int i = 0; i < 2; ++i) {
        mb::Question_Message("Fit the peaks?", title);
        std::printf("answer %d\n", kit::Exit_State());
        std::fflush(stdout);
    }
    mb::Close_Info_Window();
    kit::WMessageBox(kit::Box_OK, kit::Icon_Information, 1, "The information window is closed.", "Closed");
    kit::WindowClose();
    return 0;
}
