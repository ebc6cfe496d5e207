// quenmap.set, the last-directory files, help, about, the start screen and the start-up.
#include "fourier/gui/settings.h"

#include <algorithm>
#include <ctime>

#include "fourier/gui/command_states.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/text_lines.h"
#include "fourier/gui/view_state.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/help_pages.h"
#include "kit/kit.h"
#include "resources/quenmap/dialogs.h"
#include "resources/quenmap/menu_30001.h"

namespace bremtok::quenmap {

namespace text = halvane::text;
namespace io = halvane::io;
namespace reading = halvane::reading;
namespace res = resources::quenmap;

// The level colours of the program's two tables, as its documentation gives them.
const std::array<std::array<int, 3>, Levels + 1> Level_Table_A = {{
    {0, 0, 0},       {128, 255, 255}, {55, 255, 255}, {0, 255, 255},  {181, 218, 255}, {77, 166, 255}, {6, 131, 255},
    {153, 153, 255}, {94, 94, 255},   {0, 0, 249},    {0, 0, 170},    {231, 81, 16},    {241, 107, 50}, {255, 128, 0},
    {255, 152, 49},  {230, 169, 9},   {247, 189, 36}, {249, 205, 89}, {206, 191, 2},    {251, 232, 2},  {254, 240, 73},
}};
// Used for mode 2, where Apply_Colours copies rows 1 to 20 over palette entries 197 to 216. Both
// tables have a zero row 0 so that a level's number is its index.
const std::array<std::array<int, 3>, Levels + 1> Level_Table_B = {{
    {0, 0, 0},      {68, 120, 57},  {73, 150, 57},  {76, 186, 54},  {44, 252, 3},   {166, 163, 72}, {199, 194, 55},
    {224, 218, 33}, {250, 242, 0},  {120, 48, 6},   {158, 67, 14},  {214, 91, 19},  {250, 144, 82}, {238, 167, 242},
    {223, 99, 230}, {226, 50, 235}, {242, 3, 255},  {31, 95, 115},  {37, 132, 161}, {18, 161, 204}, {3, 204, 255},
}};

namespace {

// Takes a line already left-adjusted; with leading blanks in place the '!' would not be found. An
// empty line counts as a comment.
bool Is_Comment(const std::string& adjusted) { return adjusted.empty() || adjusted[0] == '!'; }

// An unset variable and an empty one both come back as an empty string, so callers need only test
// for empty.
std::string Variable(std::string_view name)
{
    std::string value;
    if (!kit::IOsVariable(name, value)) return {};
    return value;
}

// Level i goes to entry 196 + i: row 1 to entry 197, row 20 to entry 216. Set_Default_Levels gives
// each level's style that same number as its Colour, so the two must change together.
void Set_Level_Palette(Quenmap_Environment& env, const std::array<std::array<int, 3>, Levels + 1>& table)
{
    for (int i = 1; i <= Levels; ++i)
        env.Palette[static_cast<std::size_t>(Level_Palette_Base + i - 1)] = Pack_RGB(table[i][0], table[i][1], table[i][2]);
}

}  // namespace

// The one environment the program shares, made at the first call. It is handed out by reference,
// so a change made through it is seen by each later caller.
Quenmap_Environment& Environment()
{
    static Quenmap_Environment env;
    return env;
}

// Each part must lie in 0 to 255, as nothing is masked here: a red of 256 would read back as green
// 1. Orange (255, 128, 0) gives 255 + 32768 = 33023.
int Pack_RGB(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }

// Takes the bytes from the lowest up, so 33023 gives red 255, green 128 and blue 0, the reverse of
// Pack_RGB.
void Unpack_RGB(int rgb, int& red, int& green, int& blue)
{
    red = rgb & 0xff;
    green = (rgb >> 8) & 0xff;
    blue = (rgb >> 16) & 0xff;
}

int Kit_Colour(int rgb)
{
    return kit::Swap_Red_Blue(rgb);
}

// Sets the ground that a settings file then changes. Apply_Colours writes no level colours for
// mode 1, so table A must be in the palette before the file is read. The user's own level colours
// and the two drawing colours are left alone.
void Set_Default_Levels(Quenmap_Environment& env)
{
    Set_Level_Palette(env, Level_Table_A);
    env.Level_Colour_Mode = 1;
    for (int i = 1; i <= Levels; ++i) env.Level_Style[static_cast<std::size_t>(i)] = {196 + i, 0, 1};
}

// Builds the name only and does not look for the file. The variable env_name counts on Windows
// alone; elsewhere a HOME of /home/u gives /home/u/.bks/quenmap.set.
std::optional<std::string> Settings_File_Name(const Quenmap_Environment& env, std::string_view env_name)
{
    if (env.OS_Tag == "WIND") {
        const std::string dir = Left_Adjusted(Variable(env_name));
        return dir.empty() ? std::string("quenmap.set") : dir + env.Path_Sep + "quenmap.set";
    }
    const std::string home = std::string(text::Trimmed(Variable("HOME")));
    if (home.empty()) return std::nullopt;
    return home + env.Path_Sep + ".bks" + env.Path_Sep + "quenmap.set";
}

// Walks the lines once, in the order Settings_Lines writes them: the two colours, the mode, the
// level lines, then the browser. The lines carry no keys before the browser, so their order alone
// tells what they mean. A file that ends early leaves the remaining values as they were.
void Apply_Settings_Lines(Quenmap_Environment& env, std::span<const std::string> lines, std::string_view file)
{
    // Packed colours are three bytes; the other values hold to the columns they are written in.
    static constexpr reading::Range Colour{0, 16777215, "0 to 16777215"};
    static constexpr reading::Range Mode{-99, 999, "-99 to 999"};
    static constexpr reading::Range Style{-9999, 99999, "-9999 to 99999"};
    std::size_t at = 0;
    // Moves the shared position at past each line it looks at, skipped comments included. After a
    // call, at is therefore the 1-based number of the line returned, which is what the notes
    // quote.
    auto next_line = [&](bool skip_comments, std::string& line) {
        while (at < lines.size()) {
            // Whole lines: a browser's command longer than the old 150 columns reads back whole.
            line = Left_Adjusted(lines[at++]);
            if (!skip_comments || !Is_Comment(line)) return true;
        }
        return false;
    };
    // A line whose values do not all read keeps the ones before it, and says so.
    auto read = [&](const std::string& line, std::initializer_list<reading::Item> items, bool extra_refused) {
        const std::string why =
            reading::Read_Items({file, static_cast<int>(at), line}, items, {.commas = false}, extra_refused);
        if (!why.empty()) env.Settings_Notes.push_back(why);
        return why.empty();
    };
    std::string line;
    if (!next_line(true, line)) return;
    // Read into locals first, so a line with one good and one bad colour changes neither.
    int background = 0, foreground = 0;
    if (read(line, {{background, "background colour", Colour}, {foreground, "foreground colour", Colour}}, false)) {
        env.Background_RGB = background;
        env.Foreground_RGB = foreground;
    }
    if (!next_line(true, line)) return;
    // The mode is taken only from a line of one number.
    int mode = env.Level_Colour_Mode;
    if (read(line, {{mode, "level colour mode", Mode}}, true)) env.Level_Colour_Mode = mode;
    // Taken again from the environment, because a refused line may have left something else in the
    // local. The mode in force decides whether level lines follow and what columns they hold.
    mode = env.Level_Colour_Mode;
    if (mode >= 1 && mode <= 3) {
        // Comments are not skipped here, so each line, blank or not, uses up one level. A line
        // that fails its read also uses up its level, which keeps the later lines with the right
        // levels.
        for (int i = 1; i <= Levels && next_line(false, line); ++i) {
            const auto l = static_cast<std::size_t>(i);
            int rgb = 0, type = 0, width = 0;
            if (mode == 3) {
                // Mode 3 lines begin with the packed colour, while those of modes 1 and 2 hold
                // only type and width. A line "33023 0 1" gives its level red 255, green 128, blue
                // 0, line type 0 and width 1.
                if (!read(line, {{rgb, "level colour", Colour}, {type, "line type", Style}, {width, "line width", Style}}, false))
                    continue;
                Unpack_RGB(rgb, env.Level_Red[l], env.Level_Green[l], env.Level_Blue[l]);
            } else if (!read(line, {{type, "line type", Style}, {width, "line width", Style}}, false)) {
                continue;
            }
            // Colour is left out on purpose of the file: it stays the palette entry given by
            // Set_Default_Levels.
            env.Level_Style[l].Line_Type = type;
            env.Level_Style[l].Line_Width = width;
        }
    }
    if (env.OS_Tag == "WIND") return;
    while (next_line(true, line)) {
        // Only the first four letters are compared, at the start of the left-adjusted line. The
        // first match ends the reading.
        if (line.compare(0, 4, "Brow") != 0) continue;
        const std::size_t equal = line.find('=');
        // Everything after the first '=' is the command, so it may hold blanks and further '='
        // signs. A line with no '=' is taken whole.
        env.Browser = equal == std::string::npos ? line : Left_Adjusted(line.substr(equal + 1));
        return;
    }
}

// Reads, applies and then carries the colours into the palette, in that order, since Apply_Colours
// works from the values just read. When the read fails the method ends early and the palette stays
// untouched.
void Read_Settings_File(Quenmap_Environment& env, const std::string& file)
{
    // Cleared first so that a second read does not repeat the notes of the one before.
    env.Settings_Notes.clear();
    env.Settings_Warning.clear();
    // No file yet (the first start) changes nothing.
    reading::Text_File text;
    if (!reading::Read_Settings_Text(file, text, env.Settings_Notes)) return;
    Apply_Settings_Lines(env, text.lines, text.name);
    if (text.unended) env.Settings_Warning = reading::Unended_Line_Warning(text.name, static_cast<int>(text.lines.size()));
    Apply_Colours(env);
}

std::string Settings_Notes(const Quenmap_Environment& env)
{
    return reading::Defaults_Kept_Text(env.Settings_Notes, env.Settings_Warning);
}

void Tell_Settings_Notes(const Quenmap_Environment& env)
{
    if (const std::string notes = Settings_Notes(env); !notes.empty()) halvane::message_boxes::Warning_Message(notes);
}

// Copies the environment's colours into the palette that the drawing uses. Modes other than 2 and
// 3 leave entries 197 to 216 as they stand, which after Set_Default_Levels is table A.
void Apply_Colours(Quenmap_Environment& env)
{
    env.Palette[Palette_Background] = env.Background_RGB;
    env.Palette[Palette_Foreground] = env.Foreground_RGB;
    if (env.Level_Colour_Mode == 2) Set_Level_Palette(env, Level_Table_B);
    if (env.Level_Colour_Mode == 3)
        for (int i = 1; i <= Levels; ++i) {
            const auto l = static_cast<std::size_t>(i);
            env.Palette[static_cast<std::size_t>(Level_Palette_Base + i - 1)] =
                Pack_RGB(env.Level_Red[l], env.Level_Green[l], env.Level_Blue[l]);
        }
}

// The write side of Apply_Settings_Lines: a change of order or columns here needs the same change
// there. No heading may stand between the mode and the level lines, because the reader does not
// skip comments among them.
std::vector<std::string> Settings_Lines(const Quenmap_Environment& env)
{
    std::vector<std::string> lines = {"!---- Background /Foreground ----!",
                                      io::Format("(2i20)", {env.Background_RGB, env.Foreground_RGB}),
                                      "!---- Levels ----!", io::Format("(i3)", {env.Level_Colour_Mode})};
    const int mode = env.Level_Colour_Mode;
    // The same test of the mode as in the reader, so level lines are written exactly when they
    // will be read.
    if (mode >= 1 && mode <= 3)
        for (int i = 1; i <= Levels; ++i) {
            const auto l = static_cast<std::size_t>(i);
            const Level_Style_Type& s = env.Level_Style[l];
            // In mode 3 the colour takes 15 columns and the type and width 5 each: red 255, green
            // 128, blue 0 is written as 33023, right-adjusted. The 5 columns are why the reader
            // limits these two to -9999 to 99999.
            lines.push_back(mode == 3 ? io::Format("(i15,2i5)", {Pack_RGB(env.Level_Red[l], env.Level_Green[l], env.Level_Blue[l]),
                                                                 s.Line_Type, s.Line_Width})
                                      : io::Format("(2i5)", {s.Line_Type, s.Line_Width}));
        }
    if (env.OS_Tag != "WIND") {
        lines.emplace_back("!---- Browser for Linux version ----!");
        // Padded to its field as ever; a longer command is written whole, not cut.
        lines.push_back("  Browser = " + text::Pad(env.Browser, std::max(Name_Length, env.Browser.size())));
        lines.emplace_back(" ");
    }
    return lines;
}

// Sets the suite directory and file name in the environment before reading. Notes are only
// gathered here; Tell_Settings_Notes shows them.
void Read_Settings(std::string_view env_name)
{
    Quenmap_Environment& env = Environment();
    env.Suite_Dir = env.OS_Tag == "WIND" ? Left_Adjusted(Variable(env_name)) : std::string(text::Trimmed(Variable(env_name)));
    env.Settings_File = Settings_File_Name(env, env_name).value_or("");
    Read_Settings_File(env, env.Settings_File);
}

// Works out the file name afresh and does not rely on an earlier Read_Settings. Both ways of
// failing end in an error box, and the caller gets no result.
void Write_Settings(std::string_view env_name)
{
    Quenmap_Environment& env = Environment();
    const std::optional<std::string> name = Settings_File_Name(env, env_name);
    if (!name) {
        halvane::message_boxes::Error_Message("The settings are not saved: HOME is not set, so there is no folder for quenmap.set");
        return;
    }
    env.Settings_File = *name;
    if (env.OS_Tag != "WIND") {
        const std::string home = std::string(text::Trimmed(Variable("HOME")));
        // The folder is made only when the count finds none, and before the write, which needs it
        // to exist.
        if (kit::IOsDirCount(home, ".bks", kit::Dir_Directories) == 0) kit::IOsDirMake(home + env.Path_Sep + ".bks");
    }
    if (io::Write_Whole_File(env.Settings_File, Settings_Lines(env)) != 0)
        halvane::message_boxes::Error_Message("The settings file " + env.Settings_File + " could not be written");
}

// Both branches first settle the two file names, then the mode chooses between writing and
// restoring. With no usable directory variable, or no HOME on Unix, nothing is read, written or
// told.
void Last_Directory(std::optional<std::string_view> mode)
{
    const Quenmap_Environment& env = Environment();
    std::string dir_file, launcher_file;
    if (env.OS_Tag == "WIND") {
        std::string dir = Left_Adjusted(Variable("BREMTOK"));
        if (dir.empty()) dir = Left_Adjusted(Variable("QUENMAP"));
        if (dir.empty()) return;
        dir_file = dir + env.Path_Sep + "quenmap.dir";
        launcher_file = dir + env.Path_Sep + "tvk.set";
    } else {
        const std::string home = std::string(text::Trimmed(Variable("HOME")));
        if (home.empty()) return;
        dir_file = home + env.Path_Sep + ".quenmap_dir";
        launcher_file = home + env.Path_Sep + ".bks" + env.Path_Sep + "tvk.set";
    }
    const std::string word = mode ? Left_Adjusted(*mode) : std::string();
    // Only the first letter counts, so "W", "write" and " w" all write.
    if (!word.empty() && text::To_Lower(word[0]) == 'w') {
        std::string current;
        kit::IOsDirName(current);
        const std::string lines[] = {std::string(text::Trimmed(current))};
        if (io::Write_Whole_File(dir_file, lines) != 0)
            halvane::message_boxes::Error_Message("The last directory could not be written to " + dir_file);
        return;
    }
    std::vector<std::string> lines;
    // A tvk.set that can be opened decides alone: the first LastD line with a value is followed,
    // and without one the directory stays as it is. Quenmap's own file is read only when tvk.set
    // cannot be opened.
    if (Read_Text_Lines(launcher_file, lines)) {
        for (const std::string& line : lines) {
            const std::size_t equal = line.find('=');
            if (line.find("LastD") == std::string::npos) continue;
            const std::string value = equal == std::string::npos ? std::string() : Left_Adjusted(line.substr(equal + 1));
            if (value.empty()) continue;
            kit::IOsDirChange(value);
            return;
        }
        return;
    }
    // Only the first line counts, as the write branch puts down a single line.
    if (Read_Text_Lines(dir_file, lines) && !lines.empty() && !text::Is_Blank(lines[0]))
        kit::IOsDirChange(Left_Adjusted(lines[0]));
}

void Show_Help()
{
    // The suite's own page, found with its documents (no suite folder needed); on Unix in the
    // settings' browser.
    const Quenmap_Environment& env = Environment();
    kit::Show_Program_Help("Quenmap", env.OS_Tag == "WIND" ? std::string() : std::string(text::Trimmed(env.Browser)));
}

void Show_About()
{
    kit::WDialogLoad(res::Dialog_About);
    // The texts go in before the dialog is shown, because it is modal.
    kit::WDialogPutString(res::About_Date, Version_Date);
    kit::WDialogPutString(res::About_Version, Version_Tag);
    kit::WDialogShow(-1, -1, 0, kit::Modal);
}

// Sets the drawing area and its units both to 0 to 1 over the whole window before clearing, so the
// clear is not confined to a smaller area left by an earlier drawing.
void Reset_Graphics_Area()
{
    kit::IGrArea(0.0f, 0.0f, 1.0f, 1.0f);
    kit::IGrUnits(0.0f, 0.0f, 1.0f, 1.0f);
    kit::IGrAreaClear();
}

void Draw_Start_Screen()
{
    const Quenmap_Environment& env = Environment();
    kit::IGrSelect(kit::Target_Window, 0);
    kit::IGrArea(0.0f, 0.0f, 1.0f, 1.0f);
    kit::IGrUnits(0.0f, 0.0f, 1.0f, 1.0f);
    // Cleared in the background, palette entry 0.
    kit::IGrClearColourN(Kit_Colour(env.Palette[Palette_Background]));
    kit::IGrAreaClear();
    kit::IGrCharJustify('C');
    kit::WGrTextFont("", 0.1f);
    kit::IGrColour("Blue");
    // With units of 0 to 1 and centred text, x = 0.5 puts each line in the middle of the window.
    kit::IGrCharOut(0.5f, 0.6f, "Quenmap Program " + std::string(Version_Tag));
    kit::WGrTextFont("", 0.05f);
    kit::IGrCharOut(0.5f, 0.5f, "A graphical tool for Fourier Maps");
    kit::IGrCharOut(0.5f, 0.45f, "(X-ray & Neutron Data)");
    kit::WGrTextFont("", 0.04f);
    kit::IGrColour("Black");
}

// Day and month take two columns, blank-filled: 2 March 2007 gives "Date:  2- 3-2007". The month
// counts from 1.
std::string Date_Text(int year, int month, int day)
{
    return io::Format("(a,i2,a,i2,a,i4)", {"Date: ", day, "-", month, "-", year});
}

// The window is opened before its menu, status bar and any message box. The default levels come
// before the settings, so the file's values replace them and not the other way round.
void Start_Up(int argc, char** argv)
{
    kit::WInitialise(argc, argv);
    kit::Register_Menus(res::Menus);
    kit::Register_Dialogs(res::Dialogs);
    kit::Window_Options o;
    o.menu = res::Menu_Main;
    o.title = "Quenmap Program";
    kit::WindowOpen(o);
    kit::WMenu(res::Menu_Main);
    kit::WMenuToolbar(res::Tool_Bar_30101);
    constexpr int widths[] = {5000, 3000, -1};
    kit::WindowStatusBarParts(widths);
    Reset_Command_States();
    for (int command : {res::Popup_Edit, res::Popup_Calculations, res::Cmd_Plot, res::Cmd_Save, res::Cmd_Fourier_Program,
                        res::Cmd_Output_Fourier})
        Set_Command_State(command, false);
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions: 107 and 2 stand for
    // March 2007.
    kit::WindowOutStatusBar(3, Date_Text(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday));
    Set_Default_Levels(Environment());
    Read_Settings("BREMTOK");
    // Told only now, when the main window is open and the whole file has been read.
    Tell_Settings_Notes(Environment());
    Reset_View_State();
}

}  // namespace bremtok::quenmap
