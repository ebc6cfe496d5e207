// Pendrake's start-up configuration: identity texts, system tag and separator, the outside and
// suite programs it starts, its directories (suite, settings, last working directory and control
// file), the preferences and recent-list file names and the recent files of the File menu.
#pragma once

#include <array>
#include <string_view>

#include "halvane/base/fixed_text.h"

namespace bremtok::pendrake {

namespace text = halvane::text;

struct Start_Config_Type {
    text::Fixed_Text<30> Program_Name;
    text::Fixed_Text<30> Version_Text;
    text::Fixed_Text<30> Date_Text;
    text::Fixed_Text<100> Subtitle_1, Subtitle_2;
    text::Fixed_Text<100> Web_Site, Download_Page;
    text::Fixed_Text<4> OS_Tag;
    char Separator = '/';
    text::Fixed_Text<2> Line_End;
    // Outside programs.
    text::Fixed_Text<200> Editor, File_Manager, Browser, PDF_Reader, CIF_Viewer, PS_Viewer, Compression, Terminal;
    text::Fixed_Text<30> Prefix;
    // Suite programs.
    text::Fixed_Text<30> Refinement_GUI, Control_Editor, Viewer_3D, Bond_Valence_GUI, Irreps_GUI, Fourier_GUI;
    text::Fixed_Text<30> Dicvol, Propagation_Search, Treor, Numor_Retrieval, Ito, Pdf_Program;
    text::Fixed_Text<20> Preferences_File;
    text::Fixed_Text<20> Recent_List_File;
    text::Fixed_Text<512> Start_Directory;
    text::Fixed_Text<512> Suite_Directory;
    text::Fixed_Text<512> Settings_Directory;
    // Kept whole: they go back to files (pendrake.dir) and to other programs' command lines.
    std::string Last_Directory;
    std::string Last_Control_File;
    text::Fixed_Text<512> Refinement_Path;  // the path the main window's refinement run uses
    std::array<std::string, 5> Recent_Files;  // whole, trimmed; "-" for none
    int Window_Width = 800, Window_Height = 500;
    int Colour_1 = 0, Colour_2 = 0;  // RGB of the start screen
    bool Clipboard_Dialog_Open = false;
    bool Recent_List = true;
};

Start_Config_Type& Start_Config();

// Fills the configuration for the system the kit reports; an unknown system, or a version text
// without a point, stops the program with its fault text.
void init_configure();
// The same for a system given by its kit code (kit::Os_Windows, Os_Linux, Os_Mac; any other is
// unknown).
void Configure_For_System(int os_code);
// Suite and settings directories, the last working directory (made current) and control file
// from tvk.set, pendrake.dir and bremtok.dir. HOME unset on Linux or Mac is reported and no
// settings directory is used.
void Init_Directories();
void Update_Recent_Files_Menu();

}  // namespace bremtok::pendrake
