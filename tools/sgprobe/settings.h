// Sgprobe's settings: the job's fields that the dialog, the keyword input file and the test
// share, the command-line word and the keyword file's reading and checks.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bremtok::sgprobe {

// Texts are kept trimmed and cut to their declared lengths.
inline constexpr std::size_t Title_Length = 80;
inline constexpr std::size_t Code_Length = 40;
inline constexpr std::size_t File_Length = 256;
inline constexpr std::size_t Work_Dir_Length = 512;
inline constexpr std::size_t Suite_Dir_Length = 150;

struct Sgprobe_Settings {
    std::string Title;
    std::string Code;
    std::string Hkl_File;
    std::string Cmd_File;
    std::string Work_Dir;
    std::string Suite_Dir;
    std::string Os_Tag = "UNIX";
    char Dir_Sep = '/';
    char Syst_Letter = 'M';
    char Cent_Answer = 'y';
    bool Check_Centred = true;
    float Thre_Percent = 3.0f;
    float N_Sigma = 3.0f;
    int Hkl_Format = 0;
    bool Powder_Data = false;
    bool Cif_Input = false;
    float Wavelength = 0.0f;
    std::array<float, 6> Cell_Par{};
    float Ang_Max = 40.0f;
    float Dfwh = 1.5f;
    int Run_Error = 0;
    // The warning of a file read whole whose last line had no line end ("" else).
    std::string Read_Warning;
};

// The text cut to n characters and trimmed.
std::string Cut_Trimmed(std::string_view text, std::size_t n);

// The first command-line word into Cmd_File, Code and Work_Dir; true when it names a directory
// (Work_Dir then ends with the separator and is where the program works).
bool Read_Command_Line(std::string_view word, Sgprobe_Settings& s);

// The keyword file's lines into the settings, then the checks; the text of the stop message
// on failure, else empty.
std::string Read_Input_Lines(std::span<const std::string> lines, Sgprobe_Settings& s, bool unended = false);
// The same from the file Cmd_File names ("Error opening the file: " when it is missing).
std::string Read_Input_File(Sgprobe_Settings& s);

// The lines of a text file told from bytes and read whole (line ends, CR LF too, off); false
// when it cannot be read or is no text, why then the reading layer's refusal naming it.
bool Read_Text_Lines(std::string_view file, std::vector<std::string>& lines);
bool Read_Text_Lines(std::string_view file, std::vector<std::string>& lines, std::string& why, bool* unended = nullptr);

}  // namespace bremtok::sgprobe
