// Quenmap's environment and settings: the system tag, the suite directory, quenmap.set (colours,
// level styles and on Unix the browser), the last-directory files, help, about, the start screen,
// the start-up of the main window and the program's own palette.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bremtok::quenmap {

inline constexpr int Levels = 20;
inline constexpr int Level_Palette_Base = 197;
inline constexpr int Palette_Background = 0;
inline constexpr int Palette_Foreground = 120;
inline constexpr std::string_view Version_Tag = "04.06";
inline constexpr std::string_view Version_Date = "March - 2007";

struct Level_Style_Type {
    int Colour = 0;  // palette entry
    int Line_Type = 0;
    int Line_Width = 1;
};

// The kit draws in RGB only, so the palette entries Quenmap names live here.
struct Quenmap_Environment {
    std::string OS_Tag = "UNIX";  // "WIND" on Windows
    char Path_Sep = '/';
    std::string Suite_Dir;  // BREMTOK's value, blank when unset
    std::string Browser;
    std::string Settings_File;
    int Background_RGB = 0;
    int Foreground_RGB = 0;
    int Level_Colour_Mode = 1;  // 1 table A, 2 table B, 3 the user's colours
    std::array<int, Levels + 1> Level_Red{}, Level_Green{}, Level_Blue{};  // 1..20
    std::array<Level_Style_Type, Levels + 1> Level_Style{};               // 1..20
    std::array<int, 5> Saved_Menu_State{};
    std::array<int, 256> Palette{};
    std::vector<std::string> Settings_Notes;  // the lines of quenmap.set that kept their values
    std::string Settings_Warning;             // its last line without a line end
};

Quenmap_Environment& Environment();

// red + 256 green + 65536 blue, and back (red the lowest byte).
int Pack_RGB(int red, int green, int blue);
void Unpack_RGB(int rgb, int& red, int& green, int& blue);
// A packed colour as the kit draws it (0xRRGGBB).
int Kit_Colour(int rgb);

// Red, green, blue of levels 1 to 20 (index 0 unused).
extern const std::array<std::array<int, 3>, Levels + 1> Level_Table_A;
extern const std::array<std::array<int, 3>, Levels + 1> Level_Table_B;

// Palette entries 197 to 216 from a table, mode 1 and every level's style (196 + i, 0, 1).
void Set_Default_Levels(Quenmap_Environment& env);

// The settings file's name: on Windows the directory the variable env_name names (the bare name
// when it is blank), elsewhere HOME/.bks/quenmap.set; nullopt on Unix when HOME is unset.
std::optional<std::string> Settings_File_Name(const Quenmap_Environment& env, std::string_view env_name);

// The reading rules of quenmap.set over its lines (each left-adjusted first, never cut): colours,
// mode, level lines (comments not skipped) and on Unix the Browser line. A line whose values do
// not each read (a word, a value left out, one past its range) keeps the values before it and
// adds a note naming the file, the line, the item and the word to Settings_Notes.
void Apply_Settings_Lines(Quenmap_Environment& env, std::span<const std::string> lines, std::string_view file = "quenmap.set");
// The file read through the reading layer and its colours applied; a missing file changes
// nothing, one of no text is not read and says so, a last line without its line end is warned of.
void Read_Settings_File(Quenmap_Environment& env, const std::string& file);
// What the start tells of the file read ("" nothing), and the box that tells it.
std::string Settings_Notes(const Quenmap_Environment& env);
void Tell_Settings_Notes(const Quenmap_Environment& env);
// Palette 0, 120 and, by the mode, 197 to 216 from the values read.
void Apply_Colours(Quenmap_Environment& env);
std::vector<std::string> Settings_Lines(const Quenmap_Environment& env);

void Read_Settings(std::string_view env_name);
// Written whole (.bks made first on Unix); a failed write is reported in an error box.
void Write_Settings(std::string_view env_name);

// Its mode's first character, left-adjusted and in lower case: "w" writes the current directory,
// anything else (or none) restores the last one: tvk.set's LastD first, else Quenmap's own file.
void Last_Directory(std::optional<std::string_view> mode = std::nullopt);

// Quenmap's page of the suite's documents: on Unix in the Browser's words (the page added as the
// last word, started without a shell), else in the kit's help window; a box says a missing page.
void Show_Help();
void Show_About();
void Reset_Graphics_Area();
void Draw_Start_Screen();
// "Date: " and the day-month-year text (" 2- 3-2007").
std::string Date_Text(int year, int month, int day);

// The main window with its menu, tool bar and status bar, the first command states, the date,
// the default levels, the settings (which set the suite directory) and the view reset.
void Start_Up(int argc, char** argv);

}  // namespace bremtok::quenmap
