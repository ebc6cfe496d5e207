// The preferences file: written and read back byte for byte, its place on each system, the
// older layouts of the environment lines, and the message of every run of lines by cutting.
#include <cstdlib>
#include <sstream>
#include <vector>

#include "files_session.h"
#include "plotter/core/preferences_file.h"

namespace {

using namespace pendrake_test;

struct Prefs_Session : Files_Session {
    Prefs_Session() : old(std::getenv("HOME") ? std::getenv("HOME") : "") { setenv("HOME", dir.c_str(), 1); }
    ~Prefs_Session() { setenv("HOME", old.c_str(), 1); }
    std::string old;
    std::string File() const { return (dir / ".bks" / "pdrk050.set").string(); }
};

std::vector<std::string> Lines_Of(const std::string& file)
{
    std::istringstream in(Text_Of(file));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines, std::size_t count)
{
    std::string s;
    for (std::size_t i = 0; i < std::min(count, lines.size()); ++i) s += lines[i] + "\n";
    return s;
}

struct Outcome {
    int status = 5;
    std::string message = std::string(180, ' ');
};

struct Outcome_Told : Outcome {
    std::string told;
    // The message's first line: the section's own.
    std::string section() const { return message.substr(0, message.find('\n')); }
};

Outcome_Told Read(const std::string& file)
{
    Outcome_Told o;
    pd::Read_Preferences(file, o.status, o.message, &o.told);
    o.message = std::string(text::Trimmed(o.message));
    return o;
}

Outcome Write(std::string_view where = "global")
{
    Outcome o;
    pd::Write_Preferences(o.status, o.message, where);
    o.message = std::string(text::Trimmed(o.message));
    return o;
}

// Values apart from the defaults in every section, one negative.
void Change_Every_Section()
{
    pd::Plot_Preferences& p = pd::Preferences();
    p.Win_Width = 1234;
    p.Win_Height = 500;
    p.Win_Background = pd::RGB(130, 200, 130);
    p.Win_Foreground = pd::RGB(0, 0, 255);
    p.Win_Option = false;
    p.Internal_Editor = false;
    p.Suite_Path = "/opt/bremtok";
    p.Text_Editor = "vi";
    p.Compression_Program = "xz";
    p.Refinement_Exe = "wbrk2k";
    p.Console_Prefix = "xterm -e";
    p.Profile_Line[11].Marker_Size = 9;
    p.Profile_Line[11].Match_Colour = false;
    p.G2D_Title_Multi = "Several";
    p.G2D_Scale_Y.Size = 14;
    p.Excl_Colour = -7;
    p.Hide_Negative_Y = false;
    p.Contour_Palette[19] = 99;
    p.G3D_Background = 5;
    p.Surf_Type = 4;
    p.QV_Excluded_Colour = 3;
}

TEST(Pendrake_Preferences, WrittenReadWrittenIdentical)
{
    Prefs_Session s;
    Change_Every_Section();
    ASSERT_EQ(Write().status, 0);
    const std::string first = Text_Of(s.File());
    const std::vector<std::string> lines = Lines_Of(s.File());
    ASSERT_EQ(lines.size(), 59u);
    EXPECT_EQ(lines[0], "<<<<< Preferences setting file (do not edit and modify) >>>>>");
    EXPECT_EQ(lines[1], "Pendrake-2006 Version: 0.50 June 2013");
    EXPECT_EQ(lines[3], " 1234  500   8571010  16711680  F");
    EXPECT_EQ(lines[7].size(), 200u);
    EXPECT_EQ(lines[13], "wbrk2k");
    EXPECT_EQ(lines[14], "xterm -e");
    EXPECT_EQ(lines[29].size(), 50u);
    EXPECT_EQ(lines[42], "        -7  T  F  T  F");
    EXPECT_EQ(lines[47].size(), 200u);
    pd::Set_Default_Preferences();
    pd::Preferences().Refinement_Exe = "";
    const Outcome o = Read(s.File());
    ASSERT_EQ(o.status, 0) << o.message;
    EXPECT_EQ(pd::Preferences().Excl_Colour, -7);
    EXPECT_EQ(pd::Preferences().Refinement_Exe, "wbrk2k");
    ASSERT_EQ(Write().status, 0);
    EXPECT_EQ(Text_Of(s.File()), first);
    // A blank command and prefix come back blank, as written.
    pd::Preferences().Refinement_Exe = "";
    pd::Preferences().Console_Prefix = "";
    ASSERT_EQ(Write().status, 0);
    const std::string blank = Text_Of(s.File());
    pd::Preferences().Refinement_Exe = "x";
    ASSERT_EQ(Read(s.File()).status, 0);
    EXPECT_TRUE(pd::Preferences().Refinement_Exe.blank());
    ASSERT_EQ(Write().status, 0);
    EXPECT_EQ(Text_Of(s.File()), blank);
}

TEST(Pendrake_Preferences, PlaceOnEachSystem)
{
    Prefs_Session s;
    std::string path, message(180, ' ');
    for (const char* where : {"global", "local"}) {
        fs::remove_all(s.dir / ".bks");
        ASSERT_TRUE(pd::Preferences_Path(where, path, message));
        EXPECT_EQ(path, s.File());
        EXPECT_TRUE(fs::is_directory(s.dir / ".bks"));
    }
    pd::Configure_For_System(kit::Os_Windows);
    pd::Start_Config().Start_Directory = "C:\\start";
    pd::Start_Config().Suite_Directory = "";
    ASSERT_TRUE(pd::Preferences_Path("global", path, message));
    EXPECT_EQ(path, "C:\\start\\pdrk050.set");
    pd::Start_Config().Suite_Directory = "C:\\suite";
    ASSERT_TRUE(pd::Preferences_Path("global", path, message));
    EXPECT_EQ(path, "C:\\suite\\pdrk050.set");
    std::string here;
    kit::IOsDirName(here);
    ASSERT_TRUE(pd::Preferences_Path("local", path, message));
    EXPECT_EQ(path, here + "\\pdrk050.set");
    // No home: an error, and nothing written at the root.
    pd::Configure_For_System(kit::Os_Linux);
    unsetenv("HOME");
    const Outcome o = Write();
    EXPECT_EQ(o.status, -1);
    EXPECT_EQ(o.message, "HOME is not set: no place for the setting file");
    EXPECT_FALSE(fs::exists("/.bks/pdrk050.set"));
}

TEST(Pendrake_Preferences, OlderEnvironmentLayouts)
{
    Prefs_Session s;
    Change_Every_Section();
    ASSERT_EQ(Write().status, 0);
    std::vector<std::string> lines = Lines_Of(s.File());
    struct Case {
        std::vector<std::string> between;  // the lines between 13 and the profile-data title
        std::string command, prefix;
    } cases[] = {
        {{}, "kept", "kept"},
        {{"xterm -hold -e"}, "kept", "xterm -hold -e"},
        {{"/usr/bin/brk2k"}, "/usr/bin/brk2k", "kept"},
        {{"  mycommand  ", ""}, "mycommand", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> file(lines.begin(), lines.begin() + 13);
        file.insert(file.end(), c.between.begin(), c.between.end());
        file.insert(file.end(), lines.begin() + 15, lines.end());
        const std::string path = s.Write("old.set", Joined(file, file.size()));
        pd::Preferences().Refinement_Exe = "kept";
        pd::Preferences().Console_Prefix = "kept";
        const Outcome o = Read(path);
        EXPECT_EQ(o.status, 0) << o.message;
        EXPECT_EQ(pd::Preferences().Refinement_Exe, c.command);
        EXPECT_EQ(pd::Preferences().Console_Prefix, c.prefix);
        EXPECT_EQ(pd::Preferences().QV_Excluded_Colour, 3);
    }
    // Three lines there are one too many.
    std::vector<std::string> file(lines.begin(), lines.begin() + 15);
    file.push_back("third");
    file.insert(file.end(), lines.begin() + 15, lines.end());
    EXPECT_EQ(Read(s.Write("three.set", Joined(file, file.size()))).message,
              "Error reading enviroment preferences values\n" + s.Path("three.set") +
                  ", line 16: a third line before the profile-data title");
}

TEST(Pendrake_Preferences, EveryRunOfLinesByCutting)
{
    Prefs_Session s;
    ASSERT_EQ(Write().status, 0);
    const std::vector<std::string> lines = Lines_Of(s.File());
    struct Case {
        std::size_t first, last;  // cut after each of these many lines
        const char* message;
    } cases[] = {
        {0, 0, "Error reading line 1 of header"},
        {1, 1, "Error reading line 2 of header"},
        {2, 2, "Error reading line 1 of main window preferences values"},
        {3, 3, "Error reading main window preferences values"},
        {4, 4, "Error reading title section environment"},
        {5, 14, "Error reading enviroment preferences values"},
        {15, 15, "Error reading title section profiles data"},
        {16, 27, "Error reading setting of profiles data"},
        {28, 28, "Error reading title section graphic 2D"},
        {29, 37, "Error reading graphic 2D preferences values"},
        {38, 42, "Error reading PRF preferences values"},
        {43, 47, "Error reading graphic 2D contour preferences values"},
        {48, 50, "Error reading graphic 3D preferences values"},
        {51, 54, "Error reading graphic 3D Surface preferences values"},
        {55, 58, "Error reading QuickView preferences values"},
    };
    const std::string cut_file = s.Path("cut.set");
    for (const Case& c : cases)
        for (std::size_t n = c.first; n <= c.last; ++n) {
            const Outcome_Told o = Read(s.Write("cut.set", Joined(lines, n)));
            EXPECT_EQ(o.status, -1) << n;
            EXPECT_EQ(o.section(), c.message) << n;
            // The section's message, then where the file ends.
            EXPECT_NE(o.message.find(cut_file + ", line " + std::to_string(n + 1) + ": the file ends before this line"),
                      std::string::npos)
                << n << ": " << o.message;
        }
    EXPECT_EQ(Read(s.Path("none.set")).message, "Unable to read setting file\nThe file " + s.Path("none.set") + " does not exist");
    // A bad number on a checked line fails naming the file, the line, the item and the word;
    // elsewhere the line keeps its values, reading goes on, and the user is told.
    std::vector<std::string> bad = lines;
    bad[39] = "       bad         0         1         2         5";
    pd::Preferences().Ycalc_Curve.Colour = 77;
    const std::string bad_file = s.Write("bad.set", Joined(bad, bad.size()));
    const Outcome_Told kept = Read(bad_file);
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(kept.message, "");
    EXPECT_EQ(pd::Preferences().Ycalc_Curve.Colour, 77);
    EXPECT_EQ(kept.told, bad_file + ", line 40, item 1 (colour): \"bad\" is not a number\n"
                                    "The settings of these lines keep their defaults.");
    bad[42] = "       bad  T  F  T  F";
    EXPECT_EQ(Read(s.Write("bad.set", Joined(bad, bad.size()))).message,
              "Error reading PRF preferences values\n" + bad_file + ", line 43, item 1 (excluded-region colour): \"bad\" is not a number\n" +
                  bad_file + ", line 40, item 1 (colour): \"bad\" is not a number");
    // Values read before the failure stay in force.
    pd::Preferences().G3D_Background = 0;
    std::vector<std::string> cut(lines.begin(), lines.begin() + 40);
    pd::Preferences().Ycalc_Curve.Colour = 77;
    EXPECT_EQ(Read(s.Write("cut40.set", Joined(cut, cut.size()))).section(), "Error reading PRF preferences values");
    EXPECT_EQ(pd::Preferences().Ycalc_Curve.Colour, 0);
}

// What the fixed columns read silently before: a value that is no number, off its columns or
// wider than them, a text longer than its field (cut, it would name another program), a number
// line cut in the last line; and a whole file without its last line end reads, with a warning.
TEST(Pendrake_Preferences, DamagedLinesAreToldNeverReadAsAnotherValue)
{
    Prefs_Session s;
    Change_Every_Section();
    ASSERT_EQ(Write().status, 0);
    const std::vector<std::string> lines = Lines_Of(s.File());
    struct Case {
        std::size_t line;  // 1-based
        std::string text;
        std::string told;  // after "<file>, line <n>"
    } cases[] = {
        {33, "   4194432       NaN         1         1        20", ", item 2 (position): \"NaN\" is not a finite number"},
        {36, "         3         1        10", ": \"3         1        10\" ends before item 4 (size)"},
        {46, "  14079702  1e308  15413810   3289835", ", item 2 (foreground colour): \"1e308\" is too large to be a value of this field"},
        {47, "         1        30 2147483648", ", item 3 (number of levels): \"2147483648\" is wider than its columns 21-30 (the values after it stand out of theirs)"},
        {8, std::string(200, 'v') + "i", ": the text \"" + std::string(200, 'v') + "i\" is longer than the 200 characters it may have"},
        {14, "brk2k " + std::string(30, 'x'), ": the command \"brk2k " + std::string(30, 'x') + "\" is longer than the 30 characters it may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> file = lines;
        file[c.line - 1] = c.text;
        pd::Set_Default_Preferences();
        const pd::Plot_Preferences defaults = pd::Preferences();
        const std::string path = s.Write("damaged.set", Joined(file, file.size()));
        const Outcome_Told o = Read(path);
        EXPECT_EQ(o.status, 0) << o.message;
        EXPECT_EQ(o.told, path + ", line " + std::to_string(c.line) + c.told + "\nThe settings of these lines keep their defaults.");
        // The damaged line keeps its defaults; the next reads.
        const pd::Plot_Preferences& p = pd::Preferences();
        if (c.line == 33) { EXPECT_EQ(p.G2D_Title.Colour, defaults.G2D_Title.Colour); }
        if (c.line == 46) { EXPECT_EQ(p.Contour_Background, defaults.Contour_Background); }
        if (c.line == 8) { EXPECT_EQ(p.Text_Editor, defaults.Text_Editor); }
        if (c.line == 14) { EXPECT_EQ(p.Refinement_Exe, defaults.Refinement_Exe); }
        EXPECT_EQ(p.QV_Excluded_Colour, 3);
    }
    // The last line cut inside its number is refused; the whole file without its line end reads.
    const std::string whole = Joined(lines, lines.size());
    const std::string path = s.Write("unended.set", whole.substr(0, whole.size() - 1));
    const Outcome_Told unended = Read(path);
    EXPECT_EQ(unended.status, 0) << unended.message;
    EXPECT_EQ(unended.told, path + ", line 59 has no line end: read as written (a file cut there would end on a shorter value)");
    const Outcome_Told cut = Read(s.Write("unended.set", whole.substr(0, whole.size() - 3)));
    EXPECT_EQ(cut.status, -1);
    EXPECT_EQ(cut.section(), "Error reading QuickView preferences values");
    // A file of bytes is refused before any line is read.
    std::vector<std::string> binary = lines;
    binary[20].insert(5, 1, '\x01');
    const Outcome_Told bytes = Read(s.Write("bytes.set", Joined(binary, binary.size())));
    EXPECT_EQ(bytes.status, -1);
    EXPECT_NE(bytes.message.find("not a text file"), std::string::npos) << bytes.message;
}

}  // namespace
