// Latview's input file and the files it names.
#include "recipview/input_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/annealing/structure_factors/hkl_structure_factor.h"
#include "halvane/annealing/structure_factors/reflection_structure_factors.h"
#include "halvane/annealing/structure_factors/scatterer_factors.h"
#include "halvane/annealing/structure_factors/structure_factor_tables.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/crystal/reflection_generation.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "kit/kit.h"
#include "recipview/ed_planes.h"
#include "recipview/latview_state.h"

namespace bremtok::latview {

namespace {

namespace text = halvane::text;
namespace reading = halvane::reading;
namespace io = halvane::io;
namespace sfac = halvane::sfac;
namespace refl = halvane::reflections;

constexpr const char* Not_Found = "Reflection file not found. Please check it!";
constexpr double Largest_Box = 16.0e6;  // index-box points of generated reflections

// Ends the read after its message was shown in the error box.
struct Stop {};

[[noreturn]] void Fail(const std::string& message)
{
    halvane::message_boxes::Error_Message(message);
    throw Stop{};
}

std::string Adjusted(std::string_view s) { return std::string(text::Trimmed(text::Adjust_Left(s))); }

// The first line whose first word is the keyword, whole, in any case (a title's text is never
// scanned), from line from (1-based) on: its number and the text after the keyword; 0 when none.
int Find(const reading::Text_File& file, std::string_view keyword, std::string_view& rest, int from = 1)
{
    for (int n = std::max(from, 1); n <= static_cast<int>(file.lines.size()); ++n)
        if (reading::Is_Keyword(file.lines[static_cast<std::size_t>(n - 1)], keyword, &rest)) return n;
    return 0;
}

// The values after a keyword on its line into the items, none left out and none more; the
// program's own message, then the layer's refusal, when they do not hold.
void Key_Values(const reading::Text_File& file, int line, std::string_view rest, std::string_view message,
                std::initializer_list<reading::Item> items)
{
    if (const std::string why = reading::Read_Items({file.name, line, rest}, items, {.comment = "!"}, true); !why.empty())
        Fail(std::string(message) + "\n" + why);
}

// A data file named by the job, told from bytes and read whole; a file of other bytes than text
// is refused before any line is read, and one whose last line has no line end is read with the
// warning on the output screen.
reading::Text_File Data_File(const std::string& name)
{
    if (kit::IOsFileSize(name) < 0) Fail(std::string(Not_Found) + "\nFile: " + name);
    reading::Text_File file;
    if (const std::string refusal = reading::Read_Text_File(name, file); !refusal.empty()) Fail(refusal);
    if (file.lines.empty()) Fail("No lines could be read for " + name);
    if (file.unended) io::Write_Record(6, " => " + reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size())));
    return file;
}

// The reflection file: h k l F sigma, or h k l Fobs Fcalc sigma, each value whole; true when
// its last line held five values.
bool Read_Reflection_File(const std::string& name)
{
    Visualiser_Model& m = Model();
    m.HKL_File_Name = name;
    const reading::Text_File file = Data_File(name);
    refl::Allocate_Reflection_List(m.Model_Reflections, static_cast<int>(file.lines.size()));
    std::size_t count = 0;
    for (std::size_t j = 0; j < file.lines.size(); ++j) {
        const reading::Record r = reading::Line_Of(file, j);
        count = reading::Words(r.text).size();
        refl::Reflection_Type& ref = m.Model_Reflections.Ref[j];
        if (count != 0) {
            // A line of other words would put a reflection 0 0 0 into the picture.
            if (count != 5 && count != 6)
                Fail("The reflection file " + name + ", line " + std::to_string(j + 1) +
                     ": h k l F sigma or h k l Fobs Fcalc sigma expected (" + std::string(text::Trimmed(r.text)).substr(0, 60) + ")");
            int h = 0, k = 0, l = 0;
            float f = 0, calc = 0, sigma = 0;
            const std::string why = count == 6 ? reading::Read_Items(r, {{h, "h"}, {k, "k"}, {l, "l"}, {f, "Fobs"}, {calc, "Fcalc"},
                                                                        {sigma, "sigma", reading::Non_Negative_Range}})
                                               : reading::Read_Items(r, {{h, "h"}, {k, "k"}, {l, "l"}, {f, "F"},
                                                                        {sigma, "sigma", reading::Non_Negative_Range}});
            if (!why.empty()) Fail("Error reading the reflection file " + name + "\n" + why);
            ref.Hkl = {h, k, l};
            ref.Fobs = f;
            ref.Fcalc = count == 6 ? calc : 0.0f;
            ref.SFobs = sigma;
        }
        ref.Stl = refl::Get_Hkl_S_I(ref.Hkl, m.Cells[0]);
    }
    return count == 5;
}

// Observed points: x y z intensity a line; a line that does not begin with a number (a title)
// is passed over, one that does holds the four values.
void Read_Observed_Points(const std::string& name)
{
    Visualiser_Model& m = Model();
    m.Ref_File_Name = name;
    const reading::Text_File file = Data_File(name);
    kit::WCursorShape(kit::Cursor_Wait);
    std::vector<std::array<float, 7>> points;
    std::string why;
    for (std::size_t j = 0; j < file.lines.size() && why.empty(); ++j) {
        const reading::Record r = reading::Line_Of(file, j);
        if (!reading::Meant_As_Number(reading::First_Word(r.text))) continue;
        std::array<float, 4> v{};
        why = reading::Read_Items(r, {{v[0], "x"}, {v[1], "y"}, {v[2], "z"}, {v[3], "intensity"}}, {}, true);
        if (why.empty()) points.push_back({v[0], v[1], v[2], 0.0f, 0.0f, 0.0f, v[3]});
    }
    kit::WCursorShape(kit::Cursor_Arrow);
    if (!why.empty()) Fail("Error reading the observed points of " + name + "\n" + why);
    if (points.empty()) Fail("No valid reflections information could be read for " + name);
    m.Observed_Points = std::move(points);
    m.N_Observed = static_cast<int>(m.Observed_Points.size());
}

void Read_Angle_File(const std::string& name)
{
    struct Geometry {
        std::size_t numbers;
        std::array<int, 6> slots;  // the record's places of the numbers in order (-1 none)
        std::array<std::string_view, 6> names;
        const char* message;
    };
    // Records: gamma, nu, omega, chi, phi, detector x, detector y, then the scattering vector.
    static constexpr Geometry Geometries[] = {
        {3, {2, 3, 4, -1, -1, -1}, {"omega", "chi", "phi"}, "Error reading the angles for (bisecting geometry)"},
        {4, {0, 2, 3, 4, -1, -1}, {"gamma", "omega", "chi", "phi"}, "Error reading the angles for (4C+0D)"},
        {6, {0, 2, 3, 4, 5, 6}, {"gamma", "omega", "chi", "phi", "x", "y"}, "Error reading the angles for (4C+2D)"},
        {3, {0, 1, 2, -1, -1, -1}, {"gamma", "nu", "omega"}, "Error reading the angles for (NB+0D)"},
        {5, {0, 1, 2, 5, 6, -1}, {"gamma", "nu", "omega", "x", "y"}, "Error reading the angles for (NB+2D)"},
    };
    Visualiser_Model& m = Model();
    m.HKL_File_Name = name;
    const reading::Text_File file = Data_File(name);
    m.Angle_Records.assign(file.lines.size(), {});
    m.N_Observed = static_cast<int>(file.lines.size());
    const int code = m.Geometry_Code;
    if (code < 0 || code > 5) Fail("Diffractometer Geometry not known!");
    if (code < 5)
        for (std::size_t j = 0; j < file.lines.size(); ++j) {
            const Geometry& g = Geometries[code];
            std::array<float, 6> v{};
            std::vector<reading::Item> items;
            for (std::size_t k = 0; k < g.numbers; ++k) items.push_back({v[k], g.names[k]});
            if (const std::string why = reading::Read_Items(reading::Line_Of(file, j), items, {}, true); !why.empty())
                Fail(std::string(g.message) + "\n" + why);
            for (std::size_t k = 0; k < g.numbers; ++k) m.Angle_Records[j][static_cast<std::size_t>(g.slots[k])] = v[k];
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
    // Text told from bytes before anything is read: a binary file is named for what it is, not
    // taken for bad cell parameters.
    reading::Text_File file;
    const std::string name(text::Trimmed(m.Input_File_Name));
    if (const std::string refusal = reading::Read_Text_File(name, file); !refusal.empty()) Fail(refusal);
    std::string_view rest;
    const auto read_cell = [&](int at, std::string_view values, std::array<float, 6>& c) {
        constexpr reading::Range length{0x1p-126, 1000.0, "above 0, at most 1000 A"}, angle{0x1p-126, 179.999, "above 0 and below 180 degrees"};
        Key_Values(file, at, values, "The number of items for defining the Cell Parameters is wrong",
                   {{c[0], "a", length}, {c[1], "b", length}, {c[2], "c", length}, {c[3], "alpha", angle}, {c[4], "beta", angle},
                    {c[5], "gamma", angle}});
    };
    // The first cell is the structure reader's too, read here first: a length past Latview's own
    // limit is refused at its value, not by the metric check of a cell that value made wrong.
    if (const int at = Find(file, "CELL", rest); at != 0) {
        std::array<float, 6> c{};
        read_cell(at, rest, c);
    }
    halvane::structure_files::Read_Structure_File(name, m.Cells[0], m.Space_Group, m.Model_Atoms, "KVF");
    if (halvane::structure_files::Structure_File_Error) {
        std::string message(halvane::structure_files::Structure_File_Message.trimmed());
        if (message.find(name) == std::string::npos) message += "\nFile: " + name;
        if (const std::string cut = reading::Cut_Note(file); !cut.empty()) message += "\n" + cut;
        Fail(message);
    }
    m.Title.clear();
    if (Find(file, "TITLE", rest)) m.Title = Adjusted(rest).substr(0, 80);

    // Up to three cells, each of its six values; the first is the structure reader's too.
    m.N_Cells = 0;
    for (int at = Find(file, "CELL", rest); at != 0 && m.N_Cells < 3; at = Find(file, "CELL", rest, at + 1)) {
        std::array<float, 6> c{};
        read_cell(at, rest, c);
        ++m.N_Cells;
        if (m.N_Cells > 1)
            halvane::cells::Set_Crystal_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, m.Cells[static_cast<std::size_t>(m.N_Cells - 1)]);
    }

    if (text::Is_Blank(m.Space_Group.Laue_Class.str()) && Find(file, "LAUE", rest)) m.Laue_Text = Adjusted(rest).substr(0, 5);
    m.Radiation_Text.clear();
    if (Find(file, "RADIATION", rest)) m.Radiation_Text = halvane::strings::L_Case(Adjusted(rest)).substr(0, 10);

    m.D_Max = 50.0f;
    m.D_Min = 1.0f;
    int at = Find(file, "D_MIN", rest);
    if (at == 0) at = Find(file, "DMIN", rest);
    if (at != 0)
        Key_Values(file, at, rest, "The minimum d-spacing must be a positive number", {{m.D_Min, "d_min", {0x1p-126, 1.0e6, "above 0, at most 1E6"}}});
    const float s_max = 1.0f / m.D_Min;
    m.View_Box = {-s_max, -s_max, -s_max, s_max, s_max, s_max};

    m.Wavelength = 1.54056f;
    constexpr reading::Range wavelength{0x1p-126, 100.0, "above 0, below 100"};
    if (at = Find(file, "WAVE", rest); at != 0) Key_Values(file, at, rest, "Error reading the Wavelength", {{m.Wavelength, "wavelength", wavelength}});
    else if (at = Find(file, "LAMBDA", rest); at != 0)
        Key_Values(file, at, rest, "Error reading the Wavelength", {{m.Wavelength, "wavelength", wavelength}});

    // An area-detector block ("psd_data") changes nothing here.
    bool file_read = false, five_numbers = false;
    if (Find(file, "HKLFIL", rest) && !Adjusted(rest).empty()) {
        five_numbers = Read_Reflection_File(Adjusted(rest));
        file_read = true;
    }
    m.Observed_Given = file_read;
    if (m.Model_Atoms.Num_Atoms > 0) {
        m.Radiation_Code = Radiation_Code_Of(m.Radiation_Text);
        Calculate(file_read, five_numbers, s_max);
    }

    if (Find(file, "REFFIL", rest) && !Adjusted(rest).empty()) Read_Observed_Points(Adjusted(rest));

    m.Detector_Distance = 0.0f;
    if (at = Find(file, "DETSAMP", rest); at != 0)
        Key_Values(file, at, rest, "Error reading the Distance between Detector and Sample",
                   {{m.Detector_Distance, "distance", reading::Non_Negative_Range}});

    m.Geometry_Code = -1;
    if (at = Find(file, "DIFGEOM", rest); at != 0)
        Key_Values(file, at, rest, "Error reading the Diffractometer Geometry", {{m.Geometry_Code, "geometry", {0, 5, "0 to 5"}}});

    if (Find(file, "ELDFIL", rest) && !Adjusted(rest).empty()) {
        m.ED_File_Name = Adjusted(rest);
        if (kit::IOsFileSize(m.ED_File_Name) < 0) Fail("Electron diffraction file not found. Please check it!\nFile: " + m.ED_File_Name);
        if (const std::string refusal = Read_ED_File(m.ED_File_Name); !refusal.empty()) Fail(refusal);
    }

    if (Find(file, "ANGFIL", rest) && !Adjusted(rest).empty()) Read_Angle_File(Adjusted(rest));
    // A whole job whose last line has no line end is read, and the output screen tells where a
    // cut would fall.
    if (file.unended) io::Write_Record(6, " => " + reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size())));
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
