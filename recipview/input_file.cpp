// Latview's input file and the files it names.
#include "recipview/input_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "halvane/annealing/structure_factors/hkl_structure_factor.h"
#include "halvane/annealing/structure_factors/reflection_structure_factors.h"
#include "halvane/annealing/structure_factors/scatterer_factors.h"
#include "halvane/annealing/structure_factors/structure_factor_tables.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/keywords.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"
#include "halvane/crystal/reflection_generation.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/structure/file_lines.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "kit/kit.h"
#include "recipview/ed_planes.h"
#include "recipview/latview_state.h"

namespace bremtok::latview {

namespace {

namespace text = halvane::text;
namespace str = halvane::strings;
namespace io = halvane::io;
namespace sfac = halvane::sfac;
namespace refl = halvane::reflections;

constexpr std::size_t Data_Line_Length = 80;
constexpr const char* Not_Found = "Reflection file not found. Please check it!";
constexpr double Largest_Box = 16.0e6;  // index-box points of generated reflections
using Reals = std::array<float, 20>;
using Integers = std::array<int, 20>;

// Ends the read after its message was shown in the error box.
struct Stop {};

[[noreturn]] void Fail(const std::string& message)
{
    halvane::message_boxes::Error_Message(message);
    throw Stop{};
}

std::string Adjusted(std::string_view s) { return std::string(text::Trimmed(text::Adjust_Left(s))); }

// A line the keyword search would take for the keyword.
bool Line_Holds(const std::string& line, std::string_view keyword)
{
    const std::string adjusted = Adjusted(line);
    if (adjusted.empty() || adjusted[0] == '!') return false;
    return halvane::strings::U_Case(line).find(halvane::strings::U_Case(keyword)) != std::string::npos;
}

// The keyword search from line from on: the rest of the first line holding it and its number.
bool Find(const std::vector<std::string>& lines, std::string_view keyword, std::string& rest, int from = 1, int* at = nullptr)
{
    const int n = static_cast<int>(lines.size());
    int i = from;
    rest.assign(halvane::structure_files::File_Line_Length, ' ');  // the search fills a text of its length
    str::Find_Key_Text(lines, i, n, keyword, rest);
    const bool found = i != from || (from >= 1 && from <= n && Line_Holds(lines[static_cast<std::size_t>(from - 1)], keyword));
    if (found && at) *at = i;
    return found;
}

// GETNUM's count of the numbers on a text, -1 when it cannot read them.
int Numbers(std::string_view line, Reals& values, Integers& ivalues)
{
    int count = 0;
    str::GETNUM(line, values, ivalues, count);
    return str::String_Error ? -1 : count;
}

// The numbers behind a keyword; -2 when it is absent.
int Key_Numbers(const std::vector<std::string>& lines, std::string_view keyword, Reals& values, Integers& ivalues,
                int from = 1, int* at = nullptr)
{
    std::string rest;
    values.fill(0.0f);
    ivalues.fill(0);
    if (!Find(lines, keyword, rest, from, at)) return -2;
    return Numbers(rest, values, ivalues);
}

// The lines of a data file, each cut to 80 characters; a file of other bytes than text is refused.
std::vector<std::string> Data_Lines(const std::string& name)
{
    if (kit::IOsFileSize(name) < 0) Fail(std::string(Not_Found) + "\nFile: " + name);
    std::vector<std::string> lines;
    str::Read_All_File_Lines(name, Data_Line_Length, lines);
    if (lines.empty()) Fail("No lines could be read for " + name);
    for (std::string& line : lines) {
        if (io::Holds_Non_Text_Byte(line)) Fail("The file " + name + " is not a text file");
        line = std::string(text::Trimmed(line));
    }
    return lines;
}

// The reflection file; true when its last line held five numbers.
bool Read_Reflection_File(const std::string& name)
{
    Visualiser_Model& m = Model();
    m.HKL_File_Name = name;
    const std::vector<std::string> lines = Data_Lines(name);
    refl::Allocate_Reflection_List(m.Model_Reflections, static_cast<int>(lines.size()));
    int count = 0;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        Reals v{};
        Integers iv{};
        count = Numbers(lines[j], v, iv);
        // A line of other words would put a reflection 0 0 0 into the picture.
        if (count != 5 && count != 6 && !text::Is_Blank(lines[j]))
            Fail("The reflection file " + name + ", line " + std::to_string(j + 1) +
                 ": h k l F sigma or h k l Fobs Fcalc sigma expected (" + lines[j].substr(0, 60) + ")");
        refl::Reflection_Type& r = m.Model_Reflections.Ref[j];
        if (count == 5 || count == 6) {
            r.Hkl = {iv[0], iv[1], iv[2]};
            r.Fobs = v[3];
            r.Fcalc = count == 6 ? v[4] : 0.0f;
            r.SFobs = count == 6 ? v[5] : v[4];
        }
        r.Stl = refl::Get_Hkl_S_I({iv[0], iv[1], iv[2]}, m.Cells[0]);
    }
    return count == 5;
}

void Read_Observed_Points(const std::string& name)
{
    Visualiser_Model& m = Model();
    m.Ref_File_Name = name;
    const std::vector<std::string> lines = Data_Lines(name);
    kit::WCursorShape(kit::Cursor_Wait);
    std::vector<std::array<float, 7>> points;
    for (const std::string& line : lines) {
        Reals v{};
        Integers iv{};
        if (Numbers(line, v, iv) == 4) points.push_back({v[0], v[1], v[2], 0.0f, 0.0f, 0.0f, v[3]});
    }
    kit::WCursorShape(kit::Cursor_Arrow);
    if (points.empty()) Fail("No valid reflections information could be read for " + name);
    m.Observed_Points = std::move(points);
    m.N_Observed = static_cast<int>(m.Observed_Points.size());
}

void Read_Angle_File(const std::string& name)
{
    struct Geometry {
        int numbers;
        std::array<int, 6> slots;  // the record's places of the numbers in order (-1 none)
        const char* message;
    };
    // Records: gamma, nu, omega, chi, phi, detector x, detector y, then the scattering vector.
    static constexpr Geometry Geometries[] = {
        {3, {2, 3, 4, -1, -1, -1}, "Error reading the angles for (bisecting geometry)"},
        {4, {0, 2, 3, 4, -1, -1}, "Error reading the angles for (4C+0D)"},
        {6, {0, 2, 3, 4, 5, 6}, "Error reading the angles for (4C+2D)"},
        {3, {0, 1, 2, -1, -1, -1}, "Error reading the angles for (NB+0D)"},
        {5, {0, 1, 2, 5, 6, -1}, "Error reading the angles for (NB+2D)"},
    };
    Visualiser_Model& m = Model();
    m.HKL_File_Name = name;
    const std::vector<std::string> lines = Data_Lines(name);
    m.Angle_Records.assign(lines.size(), {});
    m.N_Observed = static_cast<int>(lines.size());
    const int code = m.Geometry_Code;
    if (code < 0 || code > 5) Fail("Diffractometer Geometry not known!");
    if (code < 5)
        for (std::size_t j = 0; j < lines.size(); ++j) {
            const Geometry& g = Geometries[code];
            Reals v{};
            Integers iv{};
            if (Numbers(lines[j], v, iv) != g.numbers) Fail(g.message);
            for (int k = 0; k < g.numbers; ++k) m.Angle_Records[j][static_cast<std::size_t>(g.slots[static_cast<std::size_t>(k)])] = v[static_cast<std::size_t>(k)];
        }
    m.Angles_Loaded = true;
}

std::string Radiation_Code_Of(const std::string& radiation)
{
    if (radiation.find("neu") != std::string::npos) return "NUC";
    if (radiation.find("elec") != std::string::npos) return "ELE";
    return "XRA";
}

// The calculated values of the reflections read (squared structure factors), or of reflections
// generated to s_max.
void Calculate(bool file_read, bool five_numbers, float s_max)
{
    Visualiser_Model& m = Model();
    const std::optional<float> lambda = m.Radiation_Code == "XRA" ? std::optional<float>(m.Wavelength) : std::nullopt;
    if (file_read) {
        if (!five_numbers) return;
        sfac::Setup_Scattering_Factors(m.Model_Atoms, m.Radiation_Code, lambda);
        if (sfac::SFac_Error) Fail(std::string(sfac::SFac_Error_Message.trimmed()));
        for (refl::Reflection_Type& r : m.Model_Reflections.Ref) {
            float f2 = 0.0f;
            sfac::Calc_Hkl_Structure_Factor("S", m.Radiation_Code, r.Hkl, r.Stl * r.Stl, m.Model_Atoms, m.Space_Group, f2);
            r.Fcalc = f2;
        }
        return;
    }
    const halvane::symmetry::Space_Group_Type& g = m.Space_Group;
    // The library's generator sizes its list by the whole index box: a box beyond any view is
    // refused here, before it is allocated.
    double box = 1.0;
    for (float length : m.Cells[0].Cell_Lengths) box *= 2.0 * std::lround(2.0 * length * s_max + 1.0) + 1.0;
    if (!(box <= Largest_Box)) Fail("Too many reflections to generate up to the minimum d-spacing");
    int count = 0;
    refl::Generate_Sxtal_Reflections(m.Cells[0], g, 0.0001f, s_max, count, m.Model_Reflections);
    if (refl::Reflection_Error) Fail(std::string(refl::Reflection_Error_Message.trimmed()));
    sfac::Setup_Structure_Factor_Tables(m.Model_Reflections, m.Model_Atoms, g, m.Radiation_Code, lambda);
    if (sfac::SFac_Error) Fail(std::string(sfac::SFac_Error_Message.trimmed()));
    sfac::Calc_Structure_Factors(m.Model_Atoms, g, m.Model_Reflections, m.Radiation_Code, lambda);
}

void Read_Keywords()
{
    Visualiser_Model& m = Model();
    std::vector<std::string> lines;
    {
        const std::string name(text::Trimmed(m.Input_File_Name));
        // A file of other bytes than text would read as a bad cell: it is named for what it is.
        std::ifstream in(name, std::ios::binary);
        for (std::string line; std::getline(in, line);)
            if (io::Holds_Non_Text_Byte(line)) Fail("The file " + name + " is not a text file");
        halvane::structure_files::File_Lines_Type file;
        halvane::structure_files::Read_Structure_File(name, m.Cells[0], m.Space_Group, m.Model_Atoms, "KVF", std::nullopt,
                                                      nullptr, &file);
        if (halvane::structure_files::Structure_File_Error) {
            std::string message(halvane::structure_files::Structure_File_Message.trimmed());
            if (message.find(name) == std::string::npos) message += "\nFile: " + name;
            Fail(message);
        }
        lines = std::move(file.Lines);
    }
    std::string rest;
    m.Title.clear();
    if (Find(lines, "TITLE", rest)) m.Title = Adjusted(rest).substr(0, 80);

    Reals v{};
    Integers iv{};
    m.N_Cells = 0;
    for (int from = 1;;) {
        int at = 0;
        const int count = Key_Numbers(lines, "CELL", v, iv, from, &at);
        if (count == -2) break;
        if (count != 6) Fail("The number of items for defining the Cell Parameters is wrong");
        ++m.N_Cells;
        if (m.N_Cells > 1)
            halvane::cells::Set_Crystal_Cell({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, m.Cells[static_cast<std::size_t>(m.N_Cells - 1)]);
        if (at >= static_cast<int>(lines.size()) || m.N_Cells == 3) break;
        from = at + 1;
    }

    if (text::Is_Blank(m.Space_Group.Laue_Class.str()) && Find(lines, "LAUE", rest)) m.Laue_Text = Adjusted(rest).substr(0, 5);
    m.Radiation_Text.clear();
    if (Find(lines, "RADIATION", rest)) m.Radiation_Text = halvane::strings::L_Case(Adjusted(rest)).substr(0, 10);

    m.D_Max = 50.0f;
    m.D_Min = 1.0f;
    int count = Key_Numbers(lines, "D_MIN", v, iv);
    if (count == -2) count = Key_Numbers(lines, "DMIN", v, iv);
    if (count >= 1) m.D_Min = v[0];
    if (!(m.D_Min > 0.0f) || m.D_Min > 1e6f) Fail("The minimum d-spacing must be a positive number");
    const float s_max = 1.0f / m.D_Min;
    m.View_Box = {-s_max, -s_max, -s_max, s_max, s_max, s_max};

    m.Wavelength = 1.54056f;
    count = Key_Numbers(lines, "WAVE", v, iv);
    if (count == 1) m.Wavelength = v[0];
    else if (count != -2 && count != 0) Fail("Error reading the Wavelength");
    else if (count == -2 && Key_Numbers(lines, "LAMBDA", v, iv) >= 1) m.Wavelength = v[0];

    // An area-detector block ("psd_data") changes nothing here.
    bool file_read = false, five_numbers = false;
    if (Find(lines, "HKLFIL", rest) && !Adjusted(rest).empty()) {
        five_numbers = Read_Reflection_File(Adjusted(rest));
        file_read = true;
    }
    m.Observed_Given = file_read;
    if (m.Model_Atoms.Num_Atoms > 0) {
        m.Radiation_Code = Radiation_Code_Of(m.Radiation_Text);
        Calculate(file_read, five_numbers, s_max);
    }

    if (Find(lines, "REFFIL", rest) && !Adjusted(rest).empty()) Read_Observed_Points(Adjusted(rest));

    m.Detector_Distance = 0.0f;
    count = Key_Numbers(lines, "DETSAMP", v, iv);
    if (count == 1) m.Detector_Distance = v[0];
    else if (count > 1 || count == -1) Fail("Error reading the Distance between Detector and Sample");

    m.Geometry_Code = -1;
    count = Key_Numbers(lines, "DIFGEOM", v, iv);
    if (count == 1) m.Geometry_Code = iv[0];
    else if (count > 1 || count == -1) Fail("Error reading the Diffractometer Geometry");

    if (Find(lines, "ELDFIL", rest) && !Adjusted(rest).empty()) {
        m.ED_File_Name = Adjusted(rest);
        if (kit::IOsFileSize(m.ED_File_Name) < 0 || !Read_ED_File(m.ED_File_Name))
            Fail("Electron diffraction file not found. Please check it!\nFile: " + m.ED_File_Name);
    }

    if (Find(lines, "ANGFIL", rest) && !Adjusted(rest).empty()) Read_Angle_File(Adjusted(rest));
}

}  // namespace

void Read_Visualiser_Input()
{
    Visualiser_Model& m = Model();
    const std::string dashes(49, '-');
    io::Write_Record(6, " ");
    io::Write_Record(6, dashes);
    io::Write_Record(6, "-----  Output screen of the program Latview  -----");
    io::Write_Record(6, dashes);
    io::Write_Record(6, " ");
    m.Reader_Status = 0;
    m.Angles_Loaded = m.ED_Loaded = false;
    if (text::Is_Blank(m.Input_File_Name)) {
        m.Reader_Status = -1;
        return;
    }
    try {
        Read_Keywords();
    } catch (const Stop&) {
        m.Reader_Status = -1;
    }
}

void Set_Reflection_Index_Limits()
{
    Visualiser_Model& m = Model();
    m.Layer_Index = {};
    m.Index_Limits = {};
    if (m.Model_Reflections.Ref.empty()) return;
    for (std::size_t a = 0; a < 3; ++a) {
        int low = m.Model_Reflections.Ref[0].Hkl[a], high = low;
        for (const refl::Reflection_Type& r : m.Model_Reflections.Ref) {
            low = std::min(low, r.Hkl[a]);
            high = std::max(high, r.Hkl[a]);
        }
        m.Index_Limits[2 * a] = low;
        m.Index_Limits[2 * a + 1] = high;
        m.Layer_Index[a] = std::max(0, low);
    }
}

}  // namespace bremtok::latview
