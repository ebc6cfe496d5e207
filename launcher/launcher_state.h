// The launcher's program-wide state: the system, the suite's directories, the settings of tvk.set,
// the working directory and the current file. Values are kept trimmed; the fixed lengths are
// applied where a value is read or cut.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace bremtok::launcher {

inline constexpr std::size_t Tool_Label_Length = 20;
inline constexpr std::size_t Behaviour_Length = 10;
inline constexpr std::size_t Type_Length = 5;
inline constexpr int Max_Tools = 3;

struct Tool_Type {
    std::string Tool_Label;    // the menu text
    std::string Tool_Command;  // the command, split into words when started
};

struct Launcher_State {
    std::string Os_Tag;  // "WIND", "LINU" or "MACO"
    char Path_Sep = '/';
    std::string Suite_Dir;  // with its trailing separator, blank when BREMTOK is unset
    std::string Help_Dir, Docs_Dir, Dim_File, Settings_File;
    std::string Web_Site, Calculator_Site;  // the web pages' hosts, with their trailing "/"
    std::string Editor, Browser, PDFViewer, PSViewer, Prefix, VESTA;
    std::string Behaviour;
    std::string Terminal, File_Manager;
    std::string Refinement_Program;
    std::string Last_Directory;
    bool Run_Fourier = false, Run_Pendrake_2006 = false, Run_Pendrake = false, Run_Vistrom = false,
         Run_VESTA = false, Use_Console_Refinement = false;
    int Tool_Count = 0;
    std::array<Tool_Type, Max_Tools> Tools;
    // What the start read of tvk.set that it could not take (the default kept), and the warning
    // of a last line without its line end, for the user.
    std::vector<std::string> Settings_Notes;
    std::string Settings_Warning;
    std::string Working_Dir;  // with its trailing separator
    std::string Current_File, Current_Code, Current_Type, Data_File;
    // The refinement run a timer follows while the tool bar serves on: the child (0 when none),
    // where and on what it runs, how it was started. Its end starts the after-run programs.
    struct Refinement_Run {
        int child = 0;
        std::string folder, code;
        bool behind_terminal = false;
        std::filesystem::file_time_type started{};
    } Run;
    int Quit_Requested = 0;
    int Edit_Window = -1;  // the kit's editor window, -1 when none
    // Its file (absolute; blank for a text of no file), its text as last read or saved with
    // plain line ends, and whether the file's lines end in CR LF.
    std::string Edit_File_Name, Edit_Saved_Text;
    bool Edit_Crlf = false;
};

Launcher_State& Launcher();

}  // namespace bremtok::launcher
