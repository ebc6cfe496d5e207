// The command-line file's name splitting and kind.
#include "fourier/gui/argument_file.h"

#include <filesystem>
#include <string>

#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/text_lines.h"
#include "halvane/base/fixed_text.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"

namespace bremtok::quenmap {

namespace text = halvane::text;

void Check_Argument_File()
{
    Main_Window_State& w = Main_State();
    Map_Model& m = Model();
    const char sep = Environment().Path_Sep;
    m.Error_Flag = false;
    std::string rest = Left_Adjusted(w.Code_Name);
    if (const std::size_t at = rest.rfind(sep); at != std::string::npos) {
        w.Work_Dir = rest.substr(0, at);
        rest.erase(0, at + 1);
    }
    if (const std::size_t dot = rest.find('.'); dot != std::string::npos) {
        m.Input_File = std::string(text::Trimmed(rest));
        w.Code_Name = rest.substr(0, dot);
    } else {
        m.Input_File = std::string(text::Trimmed(rest)) + ".inp";
        w.Code_Name = rest;
    }
    const std::string full = w.Work_Dir.empty() ? m.Input_File : w.Work_Dir + sep + m.Input_File;
    std::error_code error;
    const bool exists = std::filesystem::is_regular_file(full, error);
    kit::IOsDirName(w.Work_Dir);
    if (!exists) {
        halvane::message_boxes::Error_Message("Input Control File Not Found");
        m.Input_File.clear();
        w.Code_Name.clear();
        m.Error_Flag = true;
        return;
    }
    const std::size_t dot = m.Input_File.find('.');
    std::string kind = m.Input_File.substr(dot + 1, 3);
    for (char& c : kind) c = text::To_Lower(c);
    if (kind == "inp") {
        m.Input_Kind = Kind_Command_File;
        return;
    }
    const std::string name = m.Input_File;
    if (kind == "bin") {
        m.Input_Kind = Kind_Binary_Map;
        m.Binary_File = name;
    } else if (kind == "asc" || kind == "map") {
        m.Input_Kind = kind == "asc" ? Kind_Ascii_Map : Kind_Density_Map;
        m.Map_File = name;
    } else {
        halvane::message_boxes::Error_Message("Input file type is unknown");
        m.Error_Flag = true;
    }
    m.Input_File.clear();
}

}  // namespace bremtok::quenmap
