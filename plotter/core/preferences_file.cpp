// The preferences file: one table of its lines serves the writer and the reader, so that the two
// can never disagree on a column.
#include "plotter/core/preferences_file.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/sysutil.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "kit/kit.h"
#include "plotter/core/file_choice.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_preferences.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace reading = halvane::reading;

namespace {

// The message of each run of lines: a read that fails in the run reports it.
enum Range {
    Header_1, Header_2, Main_Title, Main_Values, Environment_Title, Environment, Profiles_Title, Profiles_Data,
    Graph_2D_Title, Graph_2D, Prf, Contour, Graph_3D, Surface, Quick_View
};
constexpr const char* Range_Messages[] = {
    "Error reading line 1 of header",
    "Error reading line 2 of header",
    "Error reading line 1 of main window preferences values",
    "Error reading main window preferences values",
    "Error reading title section environment",
    "Error reading enviroment preferences values",
    "Error reading title section profiles data",
    "Error reading setting of profiles data",
    "Error reading title section graphic 2D",
    "Error reading graphic 2D preferences values",
    "Error reading PRF preferences values",
    "Error reading graphic 2D contour preferences values",
    "Error reading graphic 3D preferences values",
    "Error reading graphic 3D Surface preferences values",
    "Error reading QuickView preferences values",
};

struct Ref {
    int* i = nullptr;
    bool* b = nullptr;
    Ref(int& v) : i(&v) {}
    Ref(bool& v) : b(&v) {}
};

// One value of a line of numbers: an integer of its width (Iw), or a flag of three columns (L3).
struct Field {
    Ref ref;
    std::string_view name;
    int width = 10;
};

struct Line {
    enum Kind { Title, Trimmed_Text, Full_Text, Numbers } kind;
    std::string_view title;          // Title: written as it stands, read and dropped
    std::string* text = nullptr;     // a fixed-length text: read padded to its length, never cut
    std::vector<Field> fields;       // Numbers
    Range range;
    bool checked;  // a bad value here fails the reading; elsewhere the line keeps its values, and says so
};

Line Title_Line(std::string_view title, Range range, bool checked = true)
{
    return {Line::Title, title, nullptr, {}, range, checked};
}
Line Text_Line(std::string& text, Range range, bool full) { return {full ? Line::Full_Text : Line::Trimmed_Text, {}, &text, {}, range, false}; }
Line Number_Line(std::vector<Field> fields, Range range, bool checked = false)
{
    return {Line::Numbers, {}, nullptr, std::move(fields), range, checked};
}
Field Flag(bool& b, std::string_view name) { return {b, name, 3}; }

void Add_Text_Style(std::vector<Line>& lines, Text_Pref& t, Range range, bool checked = false)
{
    lines.push_back(Number_Line({{t.Colour, "colour"}, {t.Position, "position"}, {t.Font, "font"}, {t.Style, "style"},
                                 {t.Size, "size"}},
                                range, checked));
}

// Lines 1 to 13; identity is line 2's text.
std::vector<Line> Head_Lines(Plot_Preferences& p, std::string& identity)
{
    return {
        Title_Line("<<<<< Preferences setting file (do not edit and modify) >>>>>", Header_1),
        Text_Line(identity, Header_2, false),
        Title_Line("<-- Main window Preferences -->", Main_Title),
        Number_Line({{p.Win_Width, "width", 5}, {p.Win_Height, "height", 5}, {p.Win_Background, "start-screen colour 1"},
                     {p.Win_Foreground, "start-screen colour 2"}, Flag(p.Win_Option, "recent-list flag")},
                    Main_Values, true),
        Title_Line("<-- Environment Preferences -->", Environment_Title),
        Number_Line({Flag(p.Always_Save_Context, "always-save-context flag"), Flag(p.Internal_Editor, "internal-editor flag")},
                    Environment),
        Text_Line(p.Suite_Path.value, Environment, false),
        Text_Line(p.Text_Editor.value, Environment, true),
        Text_Line(p.Web_Navigator.value, Environment, true),
        Text_Line(p.PDF_Reader.value, Environment, true),
        Text_Line(p.CIF_Viewer.value, Environment, true),
        Text_Line(p.PS_Viewer.value, Environment, true),
        Text_Line(p.Compression_Program.value, Environment, true),
    };
}

// Lines 16 to 59.
std::vector<Line> Tail_Lines(Plot_Preferences& p)
{
    std::vector<Line> l;
    l.push_back(Title_Line("<-- Profile Data Preferences -->", Profiles_Title));
    for (Line_Pref& s : p.Profile_Line)
        l.push_back(Number_Line({{s.Colour, "line colour"}, {s.Style, "line style"}, {s.Pitch, "pitch"},
                                 {s.Marker_Colour, "marker colour"}, {s.Marker, "marker type"}, {s.Marker_Size, "marker size"},
                                 Flag(s.Match_Colour, "match flag")},
                                Profiles_Data, true));
    l.push_back(Title_Line("<-- Graph 2D Preferences -->", Graph_2D_Title));
    l.push_back(Text_Line(p.G2D_Title_Single.value, Graph_2D, true));
    l.push_back(Text_Line(p.G2D_Title_Multi.value, Graph_2D, true));
    l.push_back(Number_Line({{p.G2D_Background, "background colour"}, {p.G2D_Foreground, "foreground colour"},
                             {p.Excl_Colour, "excluded-region colour"}, Flag(p.Excl_Show, "show-excluded flag")},
                            Graph_2D));
    Add_Text_Style(l, p.G2D_Title, Graph_2D);
    Add_Text_Style(l, p.G2D_Label_X, Graph_2D);
    Add_Text_Style(l, p.G2D_Label_Y, Graph_2D);
    l.push_back(Number_Line({{p.G2D_Legend.Position, "legend position"}, {p.G2D_Legend.Font, "font"},
                             {p.G2D_Legend.Style, "style"}, {p.G2D_Legend.Size, "size"}},
                            Graph_2D));
    Add_Text_Style(l, p.G2D_Scale_X, Graph_2D);
    Add_Text_Style(l, p.G2D_Scale_Y, Graph_2D, true);
    l.push_back(Title_Line("<-- Preferences Profile PRF-->", Prf, false));
    for (Curve_Pref* c : {&p.Ycalc_Curve, &p.Ydif_Curve})
        l.push_back(Number_Line({{c->Colour, "colour"}, {c->Style, "line style"}, {c->Pitch, "pitch"},
                                 {c->Marker, "marker type"}, {c->Marker_Size, "marker size"}},
                                Prf));
    l.push_back(Number_Line({{p.Refl_Colour, "reflection colour"}, {p.Refl_Pitch, "reflection pitch"},
                             Flag(p.Refl_Live, "live flag")},
                            Prf));
    l.push_back(Number_Line({{p.Excl_Colour, "excluded-region colour"}, Flag(p.Excl_Show, "show-excluded flag"),
                             Flag(p.Excl_Ignore_Sides, "ignore-at-sides flag"),
                             Flag(p.Excl_Match_Foreground, "follows-foreground flag"),
                             Flag(p.Hide_Negative_Y, "hide-negative flag")},
                            Prf, true));
    l.push_back(Title_Line("<-- Graph 2D Contour Preferences -->", Contour, false));
    l.push_back(Text_Line(p.Contour_Title.value, Contour, true));
    l.push_back(Number_Line({{p.Contour_Background, "background colour"}, {p.Contour_Foreground, "foreground colour"},
                             {p.Contour_Min_Colour, "minimum-Z colour"}, {p.Contour_Max_Colour, "maximum-Z colour"}},
                            Contour));
    l.push_back(Number_Line({{p.Contour_Type, "graph type"}, {p.Contour_Granularity, "granularity"},
                             {p.Contour_Levels, "number of levels"}},
                            Contour));
    std::vector<Field> palette;
    for (int& c : p.Contour_Palette) palette.push_back({c, "custom colour"});
    l.push_back(Number_Line(std::move(palette), Contour, true));
    l.push_back(Title_Line("<-- Graph 3D Preferences -->", Graph_3D, false));
    l.push_back(Text_Line(p.G3D_Title.value, Graph_3D, true));
    l.push_back(Number_Line({{p.G3D_Background, "background colour"}}, Graph_3D, true));
    l.push_back(Title_Line("<-- Graph 3D Surface Preferences -->", Surface, false));
    l.push_back(Text_Line(p.Surf_Title.value, Surface, true));
    l.push_back(Number_Line({{p.Surf_Background, "background colour"}, {p.Surf_Lattice, "lattice colour"},
                             {p.Surf_Min_Colour, "minimum-Z colour"}, {p.Surf_Max_Colour, "maximum-Z colour"}},
                            Surface));
    l.push_back(Number_Line({{p.Surf_Type, "graph type"}}, Surface, true));
    l.push_back(Title_Line("<-- QuickView PRF Preferences -->", Quick_View, false));
    l.push_back(Number_Line({{p.QV_Background, "background colour"}, {p.QV_Foreground, "foreground colour"}}, Quick_View));
    l.push_back(Number_Line({Flag(p.QV_Show_Excluded, "quick-view flag")}, Quick_View));
    l.push_back(Number_Line({{p.QV_Excluded_Colour, "quick-view integer"}}, Quick_View, true));
    return l;
}

std::string Written(const Line& line)
{
    switch (line.kind) {
    case Line::Title:
        return std::string(line.title);
    case Line::Trimmed_Text:
        return std::string(text::Trimmed(*line.text));
    case Line::Full_Text:
        return *line.text;
    case Line::Numbers:
        break;
    }
    std::string format = "(";
    std::vector<io::Out_Item> items;
    for (const Field& f : line.fields) {
        format += (format.size() > 1 ? "," : "") + std::string(f.ref.i ? "i" : "l") + std::to_string(f.width);
        items.push_back(f.ref.i ? io::Out_Item(*f.ref.i) : io::Out_Item(*f.ref.b));
    }
    return io::Format(format + ")", items);
}

// "" when the line reads, else why not: a text longer than its field (never cut), or a line of
// numbers whose columns do not each hold a value. A line that does not read keeps its values.
std::string Read_Line(const Line& line, const reading::Record& r)
{
    if (line.kind == Line::Title) return {};
    if (line.kind == Line::Trimmed_Text || line.kind == Line::Full_Text) {
        const std::string_view value = text::Trimmed(r.text);
        if (std::string why = reading::Name_Problem(r, "text", value, line.text->size()); !why.empty()) return why;
        text::Assign(*line.text, value);
        return {};
    }
    // Read into copies, so that a line refused leaves every value of it as it was.
    std::vector<int> numbers(line.fields.size());
    const std::unique_ptr<bool[]> flag_store = std::make_unique<bool[]>(line.fields.size());
    std::vector<reading::Column> columns;
    for (std::size_t k = 0; k < line.fields.size(); ++k) {
        const Field& f = line.fields[k];
        if (f.ref.i) columns.push_back({numbers[k], f.width, 0, f.name});
        else columns.push_back({flag_store[k], f.width, 0, f.name});
    }
    if (std::string why = reading::Read_Columns(r, columns, true); !why.empty()) return why;
    for (std::size_t k = 0; k < line.fields.size(); ++k) {
        if (line.fields[k].ref.i) *line.fields[k].ref.i = numbers[k];
        else *line.fields[k].ref.b = flag_store[k];
    }
    return {};
}

bool Section_Title(std::string_view record)
{
    const std::string left = text::Adjust_Left(record);
    return !left.empty() && left[0] == '<';
}

std::string Identity()
{
    const Start_Config_Type& c = Start_Config();
    return std::string(c.Program_Name.trimmed()) + " " + std::string(c.Version_Text.trimmed()) + " " +
           std::string(c.Date_Text.trimmed());
}

}  // namespace

bool Preferences_Path(std::string_view where, std::string& path, std::string& message)
{
    const Start_Config_Type& c = Start_Config();
    const std::string sep(1, c.Separator);
    const std::string file(c.Preferences_File.trimmed());
    if (c.OS_Tag == "WIND") {
        std::string directory;
        if (where == "local")
            kit::IOsDirName(directory);
        else
            directory = c.Suite_Directory.blank() ? c.Start_Directory.trimmed() : c.Suite_Directory.trimmed();
        path = std::string(text::Trimmed(directory)) + sep + file;
        return true;
    }
    std::string home;
    if (!kit::IOsVariable("HOME", home) || text::Is_Blank(home)) {
        // Without HOME the path would be "/.bks": the root is no place for one user's settings.
        text::Assign(message, "HOME is not set: no place for the setting file");
        return false;
    }
    const std::string bks = std::string(text::Trimmed(home)) + sep + ".bks";
    if (!halvane::sysutil::Directory_Exists(bks)) kit::IOsDirMake(bks);
    path = bks + sep + file;
    return true;
}

void Write_Preferences(int& status, std::string& message, std::string_view where)
{
    status = -1;
    std::string path;
    if (!Preferences_Path(where, path, message)) return;
    Plot_Preferences& p = Preferences();
    std::string identity = Identity();
    std::vector<std::string> records;
    for (const Line& line : Head_Lines(p, identity)) records.push_back(Written(line));
    records.emplace_back(p.Refinement_Exe.trimmed());
    records.emplace_back(p.Console_Prefix.trimmed());
    for (const Line& line : Tail_Lines(p)) records.push_back(Written(line));
    if (io::Write_Whole_File(path, records) != 0) {
        message = "Unable to write setting file\n" + io::Write_Failure_Message(path);
        return;
    }
    status = 0;
}

bool& Started_Without_Preferences()
{
    static bool flag = false;
    return flag;
}

void Write_Missing_Preferences()
{
    if (!Started_Without_Preferences()) return;
    std::string path, message(200, ' ');
    std::error_code ec;
    if (!Preferences_Path("global", path, message) || std::filesystem::exists(path, ec)) return;
    int status = 0;
    Write_Preferences(status, message, "global");
}

void Read_Preferences(std::string_view path, int& status, std::string& message, std::string* told)
{
    status = -1;
    if (told) told->clear();
    // A message longer than the caller's room is given whole: a cut one would lose the line.
    const auto tell = [&](const std::string& m) {
        const std::size_t room = message.size();
        message = m;
        if (message.size() < room) message.resize(room, ' ');
    };
    reading::Text_File file;
    if (const std::string refusal = reading::Read_Text_File(text::Trimmed(path), file); !refusal.empty())
        return tell("Unable to read setting file\n" + refusal);
    const std::vector<std::string>& records = file.lines;
    std::size_t next = 0;
    std::vector<std::string> notes;
    // The failure, then what the file's end and the lines before it that did not read tell.
    const auto fail = [&](Range range, const std::string& why) {
        std::string m = std::string(Range_Messages[range]) + "\n" + why;
        if (const std::string cut = reading::Cut_Note(file); !cut.empty() && why.find(cut) == std::string::npos) m += "\n" + cut;
        for (const std::string& note : notes) m += "\n" + note;
        tell(m);
    };
    const auto read_lines = [&](const std::vector<Line>& lines) {
        for (const Line& line : lines) {
            if (next >= records.size()) {
                fail(line.range, reading::Where(file.name, static_cast<int>(next) + 1) + ": the file ends before this line");
                return false;
            }
            if (std::string why = Read_Line(line, reading::Line_Of(file, next)); !why.empty()) {
                if (line.checked) {
                    fail(line.range, why);
                    return false;
                }
                notes.push_back(why);
            }
            ++next;
        }
        return true;
    };
    Plot_Preferences& p = Preferences();
    std::string identity(100, ' ');
    if (!read_lines(Head_Lines(p, identity))) return;
    // The lines before the next section title: the refinement command and the console prefix,
    // or, in older files, one of them or neither.
    const std::size_t first = next;
    while (next < records.size() && !Section_Title(records[next]) && next - first <= 2) ++next;
    const std::size_t count = next - first;
    // A file that ends before the prefix line fails as one without it would.
    if (count > 2 || (next >= records.size() && count < 2))
        return fail(Environment, reading::Where(file.name, static_cast<int>(next) + (count > 2 ? 0 : 1)) +
                                     (count > 2 ? ": a third line before the profile-data title" : ": the file ends before this line"));
    // A command is taken whole or not at all: one cut to its length would run another program.
    const auto take = [&](text::Fixed_Text<30>& command, std::size_t k) {
        const std::string value = text::Adjust_Left(records[k]);
        const std::string why = reading::Name_Problem(reading::Line_Of(file, k), "command", text::Trimmed(value), command.value.size());
        if (why.empty()) command = text::Trimmed(value);
        else notes.push_back(why);
    };
    if (count == 2) {
        take(p.Refinement_Exe, first);
        take(p.Console_Prefix, first + 1);
    } else if (count == 1 && records[first].find("brk2k") != std::string::npos) {
        take(p.Refinement_Exe, first);
    } else if (count == 1 && !text::Is_Blank(records[first])) {
        take(p.Console_Prefix, first);
    }
    if (!read_lines(Tail_Lines(p))) return;
    status = 0;
    const std::string warning =
        file.unended && next == records.size() ? reading::Unended_Line_Warning(file.name, static_cast<int>(records.size())) : "";
    if (told) *told = reading::Defaults_Kept_Text(notes, warning);
}

Start_Preferences Read_Start_Preferences(std::string_view path)
{
    int status = -1;
    std::string message(500, ' ');
    Start_Preferences read;
    Read_Preferences(path, status, message, &read.text);
    read.refused = status != 0;
    if (!read.refused) return read;
    Set_Default_Preferences();
    read.text = std::string(text::Trimmed(message));
    return read;
}

void Show_Start_Preferences(const Start_Preferences& read)
{
    if (read.refused)
        kit::WMessageBox(kit::Box_OK, kit::Icon_Stop, 1,
                         "ERROR: loading preferences file.\r" + read.text + "\rDefault preferences will be used",
                         "Loading preferences file");
    else if (!read.text.empty())
        kit::WMessageBox(kit::Box_OK, kit::Icon_Exclamation, 1, "WARNING: loading preferences file.\r" + read.text,
                         "Loading preferences file");
}

}  // namespace bremtok::pendrake
