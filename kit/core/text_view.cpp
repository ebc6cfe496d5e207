// The text viewer the window programs share.
#include "kit/text_view.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "halvane/base/fixed_text.h"
#include "kit/kit.h"

namespace kit {

namespace {

// Room for the window manager's frame beside the screen's edges.
constexpr int Frame_Margin = 40;

}  // namespace

int Show_Text_File(int& window, std::string_view file, std::string_view title, int width, int height)
{
    const std::string name(halvane::text::Trimmed(file));
    std::error_code ec;
    if (name.empty() || !std::filesystem::is_regular_file(name, ec)) {
        WMessageBox(Box_OK, Icon_Information, 1, "The file " + name + " does not exist!", "Information Message");
        return 0;
    }
    if (window <= 0 || !Window_Is_Open(window)) {
        Window_Options o;
        o.title = title;
        o.width = std::min(width, std::max(Screen_Width() - 2 * Frame_Margin, 200));
        o.height = std::min(height, std::max(Screen_Height() - 3 * Frame_Margin, 200));
        // Where the system would put it, it may stand over the main window's close box.
        o.x = std::max(0, Screen_Width() - o.width - Frame_Margin);
        o.y = std::max(2 * Frame_Margin, Screen_Height() - o.height - 2 * Frame_Margin);
        window = WindowOpenChild(o, Child_Editor);
        if (window <= 0) {
            window = 0;
            return 0;
        }
    }
    WindowSelect(window);
    // Read-only: the viewer has no Save, so a text typed into it would be dropped at its close
    // without a word.
    WEditFile(name, Edit_In_Window | Edit_No_Menu | Edit_No_Tool_Bar | Edit_Read_Only, Edit_Fixed_Font);
    WindowSelect(0);
    return window;
}

}  // namespace kit
