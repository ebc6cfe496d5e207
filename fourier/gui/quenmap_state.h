// Quenmap's main-window state: the working directory, the code and listing names and the flags
// the commands share, one instance per process. Names are kept trimmed; a blank name is empty.
#pragma once

#include <string>

namespace bremtok::quenmap {

inline constexpr std::size_t Name_Length = 150;

struct Main_Window_State {
    std::string Work_Dir;     // the command file's directory, made current before files are opened
    std::string Code_Name;    // the argument, then the file name without directory and extension
    std::string Output_File;  // the listing of fourier to view
    bool Cancel_Flag = false;
    bool Data_Changed = false;
    bool Settings_Changed = false;
    bool Run_Ok = false;
    bool End_Asked = false;  // the graphics window's close box: the program ends when it has left
    int Output_Window = 0;  // the output viewer's child window; -1 (or 0 before its first use) none
};

Main_Window_State& Main_State();

}  // namespace bremtok::quenmap
