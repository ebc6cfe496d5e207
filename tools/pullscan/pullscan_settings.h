// Pullscan's run settings, the option parser that fills them from one command line, the usage
// help, and the sources of command lines (the process's arguments or an instruction file).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/base/reading.h"

namespace bremtok::pullscan {

inline constexpr int Max_Dashes = 50;
inline constexpr int Max_Option_Numbers = 100;
// Numor files are named by six digits.
inline constexpr int Max_Numor = 999999;
inline constexpr int Max_Excluded_Detectors = 128;
inline constexpr int Max_Excluded_Cells = 6400;

struct Run_Settings {
    std::string instrument;          // at most 4 characters, as typed
    bool powder = true;
    std::array<std::array<int, 2>, 5> blocks{};
    int n_blocks = 0;
    int step = 1;
    bool skip = false;
    int skip_modulus = 0;
    std::string directory;           // ends with the platform separator
    std::string ub_file;
    halvane::math3d::Mat3_SP ub{};   // rows as read
    float ub_wavelength = 0.0f;
    bool ub_read = false, wavelength_read = false;
    bool verbose = false;
    bool add = false;
    int add_block = 0;
    float delta_t = 0.0f;
    std::string calibration_file;
    float zero_shift = 0.0f;
    bool angles = false, permutation = false;
    int format = 1;
    bool format_given = false;
    int year = 0, cycle = 0;
    bool year_cycle = false;
    std::vector<bool> excluded_detectors = std::vector<bool>(Max_Excluded_Detectors, false);
    int n_excluded_detectors = 0;
    std::vector<bool> excluded_cells = std::vector<bool>(Max_Excluded_Cells, false);
    int n_excluded_cells = 0;
    std::string code;
    float normalisation = -1.0f;
    float signed_normalisation = 0.0f;
    float x_min = 0.0f, x_max = 0.0f;
    bool x_min_given = false, x_max_given = false;
    float percentage = 100.0f;
    bool temperature_label = false;
    int detector = 0;
    bool information = false;
};

// The one record of the program; the driver reads it after each parse.
Run_Settings& Settings();
// Back to the values before any option (a new instruction file, or a test).
void Reset_All_Settings();

// Fills the settings from one command line: error 0 when complete, 1 when refused (the reason
// already on the console).
void Parse_Arguments(std::string_view line, int& error);

void Write_Usage();

// The command line of the process after its program name: the arguments joined by blanks,
// an argument holding a blank or a double quote written inside double quotes; cut at the first
// ">" outside that quoting.
std::string Command_Line_Of(const std::vector<std::string>& args);

// The argument after a "-fil" given as a whole argument; nothing when there is none ("-fil"
// alone gives an empty name).
bool Instruction_File_Of(const std::vector<std::string>& args, std::string& name);

// Gathers command lines from an instruction file: "&" continues a line, a line starting "!" or
// "#" (or a blank line with nothing gathered) ends the instructions.
struct Instruction_Reader {
    halvane::reading::Text_File file;
    std::string file_name;
    std::size_t next = 0;
    int processed = 0;
    int first_line = 0, last_line = 0;  // the lines the last command line was gathered from
    // Reads the file through the layer, told from bytes before a line is taken: "" or the refusal.
    std::string Open(const std::string& name);
    // 0: a command line in line; 1: the instructions are over (comment, blank line);
    // -1: end of file (any gathered text dropped).
    int Next(std::string& line);
    // "<file>, line <n>" (or lines n to m) of the last command line.
    std::string Where() const;
};

}  // namespace bremtok::pullscan
