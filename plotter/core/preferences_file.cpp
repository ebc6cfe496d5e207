// The preferences file: one table of its lines serves the writer and the reader, so that the two
// can never disagree on a column.
#include "plotter/core/preferences_file.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "halvane/base/format.h"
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

struct Line {
    enum Kind { Title, Trimmed_Text, Full_Text, Numbers } kind;
    std::string_view title;          // Title: written as it stands, read and dropped
    std::string* text = nullptr;     // a fixed-length text: read cut or padded to its length
    std::string_view format;         // Numbers
    std::vector<Ref> refs;
    Range range;
    bool checked;  // a bad value here fails the reading; elsewhere it leaves the line's values
};

Line Title_Line(std::string_view title, Range range, bool checked = true)
{
    return {Line::Title, title, nullptr, {}, {}, range, checked};
}
Line Text_Line(std::string& text, Range range, bool full) { return {full ? Line::Full_Text : Line::Trimmed_Text, {}, &text, {}, {}, range, false}; }
Line Number_Line(std::string_view format, std::vector<Ref> refs, Range range, bool checked = false)
{
    return {Line::Numbers, {}, nullptr, format, std::move(refs), range, checked};
}

void Add_Text_Style(std::vector<Line>& lines, Text_Pref& t, Range range, bool checked = false)
{
    lines.push_back(Number_Line("(5i10)", {t.Colour, t.Position, t.Font, t.Style, t.Size}, range, checked));
}

// Lines 1 to 13; identity is line 2's text.
std::vector<Line> Head_Lines(Plot_Preferences& p, std::string& identity)
{
    return {
        Title_Line("<<<<< Preferences setting file (do not edit and modify) >>>>>", Header_1),
        Text_Line(identity, Header_2, false),
        Title_Line("<-- Main window Preferences -->", Main_Title),
        Number_Line("(2i5,2i10,l3)", {p.Win_Width, p.Win_Height, p.Win_Background, p.Win_Foreground, p.Win_Option},
                    Main_Values, true),
        Title_Line("<-- Environment Preferences -->", Environment_Title),
        Number_Line("(2l3)", {p.Always_Save_Context, p.Internal_Editor}, Environment),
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
        l.push_back(Number_Line("(6i10,l3)", {s.Colour, s.Style, s.Pitch, s.Marker_Colour, s.Marker, s.Marker_Size,
                                              s.Match_Colour},
                                Profiles_Data, true));
    l.push_back(Title_Line("<-- Graph 2D Preferences -->", Graph_2D_Title));
    l.push_back(Text_Line(p.G2D_Title_Single.value, Graph_2D, true));
    l.push_back(Text_Line(p.G2D_Title_Multi.value, Graph_2D, true));
    l.push_back(Number_Line("(3i10,l3)", {p.G2D_Background, p.G2D_Foreground, p.Excl_Colour, p.Excl_Show}, Graph_2D));
    Add_Text_Style(l, p.G2D_Title, Graph_2D);
    Add_Text_Style(l, p.G2D_Label_X, Graph_2D);
    Add_Text_Style(l, p.G2D_Label_Y, Graph_2D);
    l.push_back(Number_Line("(4i10)", {p.G2D_Legend.Position, p.G2D_Legend.Font, p.G2D_Legend.Style, p.G2D_Legend.Size},
                            Graph_2D));
    Add_Text_Style(l, p.G2D_Scale_X, Graph_2D);
    Add_Text_Style(l, p.G2D_Scale_Y, Graph_2D, true);
    l.push_back(Title_Line("<-- Preferences Profile PRF-->", Prf, false));
    for (Curve_Pref* c : {&p.Ycalc_Curve, &p.Ydif_Curve})
        l.push_back(Number_Line("(5i10)", {c->Colour, c->Style, c->Pitch, c->Marker, c->Marker_Size}, Prf));
    l.push_back(Number_Line("(2i10,l3)", {p.Refl_Colour, p.Refl_Pitch, p.Refl_Live}, Prf));
    l.push_back(Number_Line("(i10,4l3)", {p.Excl_Colour, p.Excl_Show, p.Excl_Ignore_Sides, p.Excl_Match_Foreground,
                                          p.Hide_Negative_Y},
                            Prf, true));
    l.push_back(Title_Line("<-- Graph 2D Contour Preferences -->", Contour, false));
    l.push_back(Text_Line(p.Contour_Title.value, Contour, true));
    l.push_back(Number_Line("(4i10)", {p.Contour_Background, p.Contour_Foreground, p.Contour_Min_Colour,
                                       p.Contour_Max_Colour},
                            Contour));
    l.push_back(Number_Line("(3i10)", {p.Contour_Type, p.Contour_Granularity, p.Contour_Levels}, Contour));
    std::vector<Ref> palette(p.Contour_Palette.begin(), p.Contour_Palette.end());
    l.push_back(Number_Line("(20i10)", std::move(palette), Contour, true));
    l.push_back(Title_Line("<-- Graph 3D Preferences -->", Graph_3D, false));
    l.push_back(Text_Line(p.G3D_Title.value, Graph_3D, true));
    l.push_back(Number_Line("(i10)", {p.G3D_Background}, Graph_3D, true));
    l.push_back(Title_Line("<-- Graph 3D Surface Preferences -->", Surface, false));
    l.push_back(Text_Line(p.Surf_Title.value, Surface, true));
    l.push_back(Number_Line("(4i10)", {p.Surf_Background, p.Surf_Lattice, p.Surf_Min_Colour, p.Surf_Max_Colour}, Surface));
    l.push_back(Number_Line("(i10)", {p.Surf_Type}, Surface, true));
    l.push_back(Title_Line("<-- QuickView PRF Preferences -->", Quick_View, false));
    l.push_back(Number_Line("(2i10)", {p.QV_Background, p.QV_Foreground}, Quick_View));
    l.push_back(Number_Line("(l3)", {p.QV_Show_Excluded}, Quick_View));
    l.push_back(Number_Line("(i10)", {p.QV_Excluded_Colour}, Quick_View, true));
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
    std::vector<io::Out_Item> items;
    for (const Ref& r : line.refs) items.push_back(r.i ? io::Out_Item(*r.i) : io::Out_Item(*r.b));
    return io::Format(line.format, items);
}

// False when the line's read fails the whole reading.
bool Read_Line(const Line& line, const std::string& record)
{
    if (line.kind == Line::Trimmed_Text || line.kind == Line::Full_Text) {
        text::Assign(*line.text, record);
        return true;
    }
    if (line.kind == Line::Title) return true;
    std::vector<io::In_Item> items;
    for (const Ref& r : line.refs) items.push_back(r.i ? io::In_Item(*r.i) : io::In_Item(*r.b));
    return io::Read_Internal(record, line.format, items) == 0 || !line.checked;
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

void Read_Preferences(std::string_view path, int& status, std::string& message)
{
    status = -1;
    int unit = -1;
    halvane::strings::Get_Free_Unit(unit);
    if (unit < 0 || io::Open_Unit(unit, text::Trimmed(path), {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
        const std::string why = io::File_Reading_Problem(text::Trimmed(path));
        message = "Unable to read setting file\n" + (why.empty() ? io::Open_Failure_Reason() : why);
        return;
    }
    std::vector<std::string> records;
    for (std::string record; io::Read_Record(unit, record) == 0;) records.push_back(record);
    io::Close_Unit(unit);
    std::size_t next = 0;
    const auto fail = [&](Range range) { text::Assign(message, Range_Messages[range]); };
    const auto read_lines = [&](const std::vector<Line>& lines) {
        for (const Line& line : lines) {
            if (next >= records.size() || !Read_Line(line, records[next])) {
                fail(line.range);
                return false;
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
    std::vector<std::string> optional;
    while (next < records.size() && !Section_Title(records[next]) && optional.size() <= 2)
        optional.push_back(records[next++]);
    // A file that ends before the prefix line fails as one without it would.
    if (optional.size() > 2 || (next >= records.size() && optional.size() < 2)) return fail(Environment);
    if (optional.size() == 2) {
        p.Refinement_Exe = text::Trimmed(text::Adjust_Left(optional[0]));
        p.Console_Prefix = text::Trimmed(text::Adjust_Left(optional[1]));
    } else if (optional.size() == 1 && optional[0].find("brk2k") != std::string::npos) {
        p.Refinement_Exe = text::Trimmed(text::Adjust_Left(optional[0]));
    } else if (optional.size() == 1 && !text::Is_Blank(optional[0])) {
        p.Console_Prefix = text::Trimmed(text::Adjust_Left(optional[0]));
    }
    if (!read_lines(Tail_Lines(p))) return;
    status = 0;
}

}  // namespace bremtok::pendrake
