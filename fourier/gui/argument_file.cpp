// Name splitting, kinds and the opening of the file Quenmap works on.
#include "fourier/gui/argument_file.h"

#include <filesystem>
#include <string>

#include "fourier/gui/command_states.h"
#include "fourier/gui/input_file.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/text_lines.h"
#include "fourier/gui/view_state.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "resources/quenmap/menu_30001.h"

namespace bremtok::quenmap {

namespace text = halvane::text;
namespace io = halvane::io;
namespace fs = std::filesystem;
namespace res = resources::quenmap;

namespace {

// The command file a chosen name opens (".inp" added to a name without a point, as the opening
// does); "" when it names a map or no file.
std::string Command_File_Of(const std::string& chosen)
{
    const std::string path(text::Trimmed(chosen));
    const std::size_t sep = path.rfind(Environment().Path_Sep);
    const std::size_t dot = path.find('.', sep == std::string::npos ? 0 : sep + 1);
    std::string kind = dot == std::string::npos ? "inp" : path.substr(dot + 1, 3);
    for (char& c : kind) c = text::To_Lower(c);
    const std::string file = dot == std::string::npos ? path + ".inp" : path;
    std::error_code error;
    // A name that is no file is the opening's to refuse.
    return kind == "inp" && fs::is_regular_file(file, error) ? file : std::string();
}

// Code_Name split as the table of kinds needs it; true when the file exists, Work_Dir then its
// directory (absolute) and the process in it. A missing file blanks the names and sets Error_Flag.
bool Split_Code_Name()
{
    Main_Window_State& w = Main_State();
    Map_Model& m = Model();
    const char sep = Environment().Path_Sep;
    std::string rest = Left_Adjusted(w.Code_Name);
    std::string dir;
    if (const std::size_t at = rest.rfind(sep); at != std::string::npos) {
        dir = rest.substr(0, at + (at == 0 ? 1 : 0));
        rest.erase(0, at + 1);
    }
    if (const std::size_t dot = rest.find('.'); dot != std::string::npos) {
        m.Input_File = std::string(text::Trimmed(rest));
        w.Code_Name = rest.substr(0, dot);
    } else {
        m.Input_File = std::string(text::Trimmed(rest)) + ".inp";
        w.Code_Name = rest;
    }
    const std::string full = dir.empty() ? m.Input_File : dir + sep + m.Input_File;
    std::error_code error;
    if (!fs::is_regular_file(full, error)) {
        halvane::message_boxes::Error_Message("Input Control File Not Found");
        m.Input_File.clear();
        w.Code_Name.clear();
        kit::IOsDirName(w.Work_Dir);
        m.Error_Flag = true;
        return false;
    }
    if (!dir.empty()) kit::IOsDirChange(fs::absolute(dir, error).lexically_normal().string());
    kit::IOsDirName(w.Work_Dir);
    return true;
}

// The kind from the three characters after the first "."; an unknown one blanks Input_File.
void Take_Kind()
{
    Map_Model& m = Model();
    std::string kind = m.Input_File.substr(m.Input_File.find('.') + 1, 3);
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

// The file opened in the status bar, the edits and calculations on offer.
void Show_Opened(const std::string& shown)
{
    kit::WindowOutStatusBar(2, "File: " + shown);
    Set_Command_State(res::Popup_Edit, true);
    Set_Command_State(res::Popup_Calculations, true);
}

bool Can_Read(const std::string& file)
{
    const int unit = io::Lowest_Free_Unit();
    if (unit < 0 || io::Open_Unit(unit, file, {io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind}) != 0)
        return false;
    io::Close_Unit(unit);
    return true;
}

}  // namespace

void Check_Argument_File()
{
    Model().Error_Flag = false;
    if (Split_Code_Name()) Take_Kind();
}

void Open_Input_File()
{
    Main_Window_State& w = Main_State();
    Map_Model& m = Model();
    const std::string sep(1, Environment().Path_Sep);
    // With no job's folder yet (no settings, or a Cancel), the working folder: a bare separator
    // would open the selector at the root.
    std::string folder(text::Trimmed(w.Work_Dir));
    if (folder.empty()) kit::IOsDirName(folder);
    std::string name = std::string(text::Trimmed(folder)) + sep;
    kit::WSelectFile("Fourier Input File|*.inp;*.bin;*.asc;*.map|", kit::Load_Dialog, name, "Load Input File");
    if (kit::Exit_State() != kit::Common_OK) {
        w.Work_Dir.clear();
        w.Cancel_Flag = true;
        Draw_Start_Screen();
        return;
    }
    // A command file that cannot be a job leaves the one shown as it was.
    if (const std::string chosen = Command_File_Of(Left_Adjusted(name)); !chosen.empty()) {
        if (const std::string fault = Command_File_Fault(chosen); !fault.empty()) {
            halvane::message_boxes::Error_Message(fault);
            return;
        }
    }
    Reset_Map_Model();
    Reset_View_State();
    w.Code_Name = Left_Adjusted(name);
    if (Split_Code_Name()) Take_Kind();
    if (m.Error_Flag) return Draw_Start_Screen();
    if (m.Input_Kind == Kind_Command_File) {
        Open_Command_File();
        return;
    }
    Draw_Start_Screen();
    Load_Binary_Map(false);
    if (m.Error_Flag) return;
    // A map opened has no command file to run.
    Set_Command_State(res::Cmd_Fourier_Program, false);
    Set_Command_State(res::Cmd_Plot, true);
    Show_Opened(m.Input_Kind == Kind_Binary_Map ? m.Binary_File : m.Map_File);
}

bool Open_Command_File()
{
    Map_Model& m = Model();
    const bool readable = Can_Read(m.Input_File);
    if (!readable) {
        halvane::message_boxes::Error_Message("Error opening the input file");
        m.Error_Flag = true;
    }
    Draw_Start_Screen();
    if (!readable) return false;
    Read_Input_File(m.Input_File);
    Set_Command_State(res::Cmd_Fourier_Program, true);
    Set_Command_State(res::Cmd_Plot, false);
    Show_Opened(m.Input_File);
    return !m.Error_Flag;
}

}  // namespace bremtok::quenmap
