// The map model, its resets, the binary map reader and the DENSITY_MAP conversion.
#include "fourier/gui/map_model.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "fourier/console/binary_map.h"
#include "fourier/console/fourier_job.h"
#include "fourier/gui/command_states.h"
#include "fourier/gui/input_file.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/run_fourier.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/text_lines.h"
#include "fourier/gui/view_state.h"
#include "fourier/gui/work_map.h"
#include "halvane/base/binary_record.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/crystal/atom_listing.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/fitting/maps/density_maps.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/spacegroup_record_io.h"
#include "kit/kit.h"
#include "resources/quenmap/menu_30001.h"

namespace bremtok::quenmap {

namespace io = halvane::io;
namespace text = halvane::text;
namespace res = resources::quenmap;

namespace {

constexpr std::size_t Files_Bytes = 4 * Name_Length + 4 * (9 + 1 + 3);
constexpr std::size_t Variables_Bytes = 28;
constexpr std::size_t Grid_Bytes = 56;
constexpr std::size_t Statistics_Bytes = 8;

void Fail(std::string_view message)
{
    if (!message.empty()) halvane::message_boxes::Error_Message(message);
    Model().Error_Flag = true;
}

// The binary map being opened and read: its Files block replaces the model's names.
std::string Binary_Being_Read;

// A fault of the binary map being opened or read: the box names the file.
void Fail_Binary(std::string_view message)
{
    const std::string file(text::Trimmed(Binary_Being_Read.empty() ? Model().Binary_File : Binary_Being_Read));
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(file, ec);
    Fail(std::string(message) + "\nFile: " + (ec ? file : full.lexically_normal().string()));
}

// The block's bytes as far as the file holds them; true when all n were there.
bool Read_Block(int unit, std::size_t n, std::vector<unsigned char>& bytes)
{
    bytes.assign(n, 0);
    std::size_t got = 0;
    const int status = io::Read_Bytes(unit, bytes, &got);
    bytes.resize(std::min(got, n));
    return status == 0 && got == n;
}

// Items taken while the block lasts; those read before its end keep their values.
struct Items {
    io::Binary_Reader r;
    void Int(int& v) { const std::int32_t x = r.Get_Int(); if (!r.failed()) v = x; }
    void Real(float& v) { const float x = r.Get_Real(); if (!r.failed()) v = x; }
    void Text(std::string& v, std::size_t width)
    {
        const std::string x = r.Get_Text(width);
        if (!r.failed()) v = std::string(text::Trimmed(x));
    }
    template <typename T, std::size_t N>
    void Array(std::array<T, N>& a)
    {
        for (T& x : a) {
            if constexpr (std::is_same_v<T, int>) Int(x);
            else Real(x);
        }
    }
};

// True when nx * ny * nz items fit in `items`, the product never formed beyond it.
bool Grid_Fits(const std::array<int, 3>& grid, std::uint64_t items)
{
    std::uint64_t n = 1;
    for (int d : grid) {
        if (d < 1 || static_cast<std::uint64_t>(d) > items / n) return false;
        n *= static_cast<std::uint64_t>(d);
    }
    return true;
}

}  // namespace

Map_Model& Model()
{
    static Map_Model model;
    return model;
}

std::string With_Extension(std::string_view name, std::string_view ext, bool first_dot)
{
    const std::string trimmed(text::Trimmed(name));
    const std::size_t dot = first_dot ? trimmed.find('.') : trimmed.rfind('.');
    return (dot == std::string::npos ? trimmed + "." : trimmed.substr(0, dot + 1)) + std::string(ext);
}

void Reset_Map_Model()
{
    Map_Model& m = Model();
    Main_Window_State& w = Main_State();
    View_State& v = View();
    m.Input_File.clear();
    m.Binary_File.clear();
    m.Reflection_File.clear();
    m.Atom_File.clear();
    m.Map_File.clear();
    w.Work_Dir.clear();
    w.Code_Name.clear();
    w.Output_File.clear();
    v.Metafile_Name.clear();
    v.PostScript_Name.clear();
    Quenmap_Environment& env = Environment();
    env.OS_Tag = kit::Info_Op_System() == kit::Os_Windows ? "WIND" : "UNIX";
    env.Path_Sep = kit::Path_Separator();
    m.Error_Flag = w.Settings_Changed = w.Data_Changed = w.Cancel_Flag = w.Run_Ok = v.Cell_Atoms_Ready = false;
    m.Input_Kind = Kind_Command_File;
    m.Title = std::string(Default_Title);
    m.N_Peaks = 0;
    m.Grid = {};
    m.F000 = 0.0f;
    m.X_Lim = m.Y_Lim = m.Z_Lim = {};
    m.Step = {};
    m.List_Mode = 0;
    m.Column_Order = {};
    m.List_Dist = {};
    m.List_Dist_Given = 3;
    m.Scale = 1.0f;
}

void Read_Map_Header(int unit)
{
    Map_Model& m = Model();
    std::vector<unsigned char> bytes;
    bool whole = Read_Block(unit, 80, bytes);
    Items{{bytes}}.Text(m.Title, 80);
    if (!whole) return Fail_Binary("Error reading the binary file...(Title)");
    whole = Read_Block(unit, 5, bytes);
    Items{{bytes}}.Text(m.Version_Read, 5);
    if (!whole) return Fail_Binary("Version of Fourier-Quenmap NOT FOUND in the binary file");
    bool ok = false;
    halvane::cells::Read_Cell_Unformatted(m.Cell, unit, ok);
    if (!ok) return Fail_Binary("Error reading the binary file...(Cell...)");
    halvane::symmetry::Read_SpaceGroup_Unformatted(m.SpG, unit, ok);
    if (!ok) return Fail_Binary("Error reading the binary file...(Symmetry...)");
    halvane::atoms::Read_Atom_List_Unformatted(m.Map_Atoms, unit, ok);
    if (!ok) return Fail_Binary("Error reading the binary file...(Number of Atoms ...)");
    m.Atoms = m.Map_Atoms;
    whole = Read_Block(unit, Files_Bytes, bytes);
    {
        Items b{{bytes}};
        for (std::string* name : {&m.Input_File, &m.Binary_File, &m.Reflection_File, &m.Atom_File}) b.Text(*name, Name_Length);
        b.Array(m.Column_Order);
        b.Int(m.List_Mode);
        b.Array(m.List_Dist);
    }
    if (!whole) return Fail_Binary("Error reading the binary file...(Files...)");
    whole = Read_Block(unit, Variables_Bytes, bytes);
    {
        Items b{{bytes}};
        b.Real(m.F000);
        b.Real(m.Scale);
        b.Int(m.Fourier_Kind);
        b.Real(m.S_Min);
        b.Real(m.S_Max);
        b.Real(m.Sigma_Cut);
        b.Int(m.N_Peaks);
    }
    if (!whole) return Fail_Binary("Error reading the binary file...(Variables...)");
    whole = Read_Block(unit, Grid_Bytes, bytes);
    {
        Items b{{bytes}};
        b.Array(m.Grid);
        b.Real(m.Rho_Min);
        b.Real(m.Rho_Max);
        b.Array(m.X_Lim);
        b.Array(m.Y_Lim);
        b.Array(m.Z_Lim);
        b.Array(m.Step);
    }
    // A grid without points would leave nothing to draw and nothing to index.
    if (!whole || m.Grid[0] < 1 || m.Grid[1] < 1 || m.Grid[2] < 1)
        return Fail_Binary("Error reading the binary file...(Grid size of FFT...)");
    whole = Read_Block(unit, Statistics_Bytes, bytes);
    {
        Items b{{bytes}};
        b.Real(m.Rho_Average);
        b.Real(m.Rho_Sigma);
    }
    if (!whole) return Fail_Binary("Error reading the binary file...(Statistics...)");
}

void Allocate_Map_Arrays(int unit)
{
    Map_Model& m = Model();
    // The counts come from the file: its density must be there before anything is sized to them.
    const long long left = io::Bytes_Left(unit);
    if (left < 0 || !Grid_Fits(m.Grid, static_cast<std::uint64_t>(left) / 4))
        return Fail_Binary("Error reading the binary file...(Density Map...)");
    auto fit = [](halvane::arrays::Array<float, 3>& a, int n1, int n2, int n3) {
        if (a.allocated() && (a.extent(1) != n1 || a.extent(2) != n2 || a.extent(3) != n3)) a.deallocate();
        return a.allocated() || a.allocate(n1, n2, n3);
    };
    if (!fit(m.Rho, m.Grid[0], m.Grid[1], m.Grid[2]) || !fit(m.Work_Map, m.Grid[0] + 1, m.Grid[1] + 1, m.Grid[2] + 1))
        Fail_Binary("There is not memory enough for the map of the binary file");
}

void Read_Density(int unit)
{
    Map_Model& m = Model();
    const auto n = static_cast<std::size_t>(m.Rho.size());
    std::vector<unsigned char> bytes;
    if (!m.Rho.allocated() || !Read_Block(unit, 4 * n, bytes)) return Fail_Binary("Error reading the binary file...(Density Map...)");
    io::Binary_Reader r{bytes};
    float* rho = m.Rho.data();
    for (std::size_t p = 0; p < n; ++p) rho[p] = r.Get_Real();
    Build_Work_Map();
}

void Read_Peaks(int unit)
{
    Map_Model& m = Model();
    if (m.N_Peaks < 1) return;
    bool ok = false;
    halvane::atoms::Read_Atom_List_Unformatted(m.Map_Atoms, unit, ok);
    if (!ok) Fail_Binary("Error reading the binary file...( Peaks data...)");
}

namespace {

// What a command file's job says beyond the map's grid, cell, group and density.
struct Command_Words {
    std::string Title, Input_File, Reflection_File, Atom_File;
    halvane::atoms::Atom_List_Type Atoms;
    std::array<int, 9> Column_Order{};
    int List_Mode = 0, Fourier_Kind = 1, N_Peaks = 0;
    std::array<float, 3> List_Dist{};
    float F000 = 0.0f, Scale = 1.0f, S_Min = 0.0f, S_Max = 0.0f, Sigma_Cut = 0.0f;
};

Command_Words Words_Of(const Map_Model& m)
{
    return {m.Title,     m.Input_File, m.Reflection_File, m.Atom_File, m.Atoms, m.Column_Order, m.List_Mode, m.Fourier_Kind,
            m.N_Peaks,   m.List_Dist,  m.F000,            m.Scale,     m.S_Min, m.S_Max,        m.Sigma_Cut};
}

void Put_Words(const Command_Words& w, Map_Model& m)
{
    m.Title = w.Title, m.Input_File = w.Input_File, m.Reflection_File = w.Reflection_File, m.Atom_File = w.Atom_File;
    m.Atoms = w.Atoms;
    m.Column_Order = w.Column_Order, m.List_Mode = w.List_Mode, m.Fourier_Kind = w.Fourier_Kind, m.N_Peaks = w.N_Peaks;
    m.List_Dist = w.List_Dist;
    m.F000 = w.F000, m.Scale = w.Scale, m.S_Min = w.S_Min, m.S_Max = w.S_Max, m.Sigma_Cut = w.Sigma_Cut;
}

// A map opened on its own holds fourier's reading of its job (the sites' occupancies, the third
// distance it defaults): the job is its command file when the map's folder holds it, else the
// map's words without what fourier made of them, so that a save writes no job it did not hold.
void Take_Job_Of_Map(Map_Model& m)
{
    namespace fs = std::filesystem;
    const fs::path named(std::string(text::Trimmed(m.Input_File)));
    Map_Model job;
    std::error_code ec;
    for (const fs::path& file : {fs::path(m.Binary_File).parent_path() / named, named})
        if (!named.empty() && fs::is_regular_file(file, ec) && Read_Job_File(file.string(), job)) {
            job.Input_File = m.Input_File;  // the name the map gives its job
            Put_Words(Words_Of(job), m);
            m.List_Dist_Given = job.List_Dist_Given;
            m.Spg_Symbol = job.Spg_Symbol;
            return;
        }
    for (int i = 0; i < m.Atoms.Num_Atoms; ++i) m.Atoms.Atoms[static_cast<std::size_t>(i)].Occ = 0.0f;
    m.List_Dist_Given = m.List_Dist[2] == 0.0f || m.List_Dist[2] == m.List_Dist[1] ? 2 : 3;
}

}  // namespace

void Check_Ascii_File()
{
    std::vector<std::string> lines;
    if (!Read_Text_Lines(Model().Map_File, lines)) Fail("Opening the Ascii File");
}

namespace {

// The densities as free-format numbers over the lines from index first, n of them; "" when all
// are there, else the refusal naming the file, the line and the word (or the last line, which
// ends before the density missing).
std::string Read_Densities(const halvane::reading::Text_File& f, std::size_t first, std::size_t n,
                           std::vector<float>& values)
{
    namespace rd = halvane::reading;
    values.clear();
    std::vector<rd::Word> words;
    std::size_t last = first;
    for (std::size_t l = first; l < f.lines.size() && values.size() < n; ++l) {
        rd::Split(f.lines[l], {}, words);
        if (!words.empty()) last = l;
        for (const rd::Word& w : words) {
            if (values.size() == n) break;
            float v = 0.0f;
            if (const std::string why = rd::Number_Problem(w.text, v); !why.empty())
                return rd::Refusal(f.name, static_cast<int>(l) + 1, static_cast<int>(values.size()) + 1, "density", w.text, why);
            values.push_back(v);
        }
    }
    if (values.size() == n) return {};
    if (last >= f.lines.size()) return "The file " + f.name + " ends before its densities";
    return rd::Missing_Item_Refusal(rd::Line_Of(f, last), static_cast<int>(values.size()) + 1, "density");
}

}  // namespace

void Convert_Density_Map()
{
    Map_Model& m = Model();
    namespace sf = halvane::structure_files;
    namespace rd = halvane::reading;
    // Told from bytes once, before any line is read: the structure's lines, then the map's.
    rd::Text_File f;
    if (const std::string why = rd::Read_Text_File(m.Map_File, f); !why.empty())
        return Fail("Opening the Ascii File\n" + why);
    const std::vector<std::string>& lines = f.lines;
    // The structure stands before the GRID line: its reader gets those lines alone.
    sf::File_Lines_Type structure;
    for (const std::string& l : lines) {
        if (rd::Is_Keyword(l, "GRID")) break;
        structure.Lines.push_back(l);
    }
    structure.Num_Lines = static_cast<std::int32_t>(structure.Lines.size());
    structure.Unended = f.unended && structure.Lines.size() == lines.size();
    if (structure.Num_Lines == 0) return Fail(rd::Naming_File("The MAP file has no title line", f.name));
    sf::Read_Structure_File(m.Map_File, m.Cell, m.SpG, m.Atoms, "kvf", std::nullopt, nullptr, &structure);
    if (sf::Structure_File_Error) {
        const std::string note = rd::Cut_Note(f);
        return Fail(rd::Naming_File(text::Trimmed(sf::Structure_File_Message.str()), f.name) + (note.empty() ? "" : "\n" + note));
    }
    // A refusal with the system's words first, the layer's after, and the cut a last line may show.
    const auto refuse = [&](std::string_view what, const std::string& why) {
        const std::string note = rd::Cut_Note(f);
        Fail(std::string(what) + (why.empty() ? "" : "\n" + why) + (note.empty() ? "" : "\n" + note));
    };
    if (lines.size() < 2) return refuse("The MAP file has no title line", "");
    m.Title = std::string(text::Trimmed(lines[1].substr(0, std::min<std::size_t>(80, lines[1].size()))));
    std::size_t at = 2;
    std::string_view rest;
    while (at < lines.size() && !rd::Is_Keyword(lines[at], "GRID", &rest)) ++at;
    if (at >= lines.size()) return refuse("No GRID line in the MAP file", "");
    m.Fourier_Kind = 1;
    m.F000 = 0.0f;
    m.Scale = 1.0f;
    {
        // ndimx, ndimy, ndimz, then the index ranges 0 to ndim-1 of each, as the maps write them.
        constexpr rd::Range Extent{1, (1 << 30) - 1, "1 to 1073741823"};
        std::array<float, 6> ranges{};
        const rd::Record r{f.name, static_cast<int>(at) + 1, rest};
        std::size_t taken = 0;
        const std::string why = rd::Read_Items(r, {{m.Grid[0], "ndimx", Extent}, {m.Grid[1], "ndimy", Extent},
                                                   {m.Grid[2], "ndimz", Extent}, {ranges[0], "i from"},
                                                   {ranges[1], "i to"}, {ranges[2], "j from"}, {ranges[3], "j to"},
                                                   {ranges[4], "k from"}, {ranges[5], "k to"}},
                                               {}, false, &taken);
        if (!why.empty()) {
            m.Grid = {0, 0, 0};
            return refuse(taken < 3 ? "Opening the Ascii File in MAP format (Grid Dimensions)"
                                    : "Opening the Ascii File in MAP format (GRID line with fewer than nine numbers)",
                          why);
        }
    }
    if (m.Grid[0] < 1 || m.Grid[1] < 1 || m.Grid[2] < 1) return Fail("Opening the Ascii File in MAP format (Grid Dimensions)");
    ++at;
    // The keyword stands at the record's start, a whole word.
    if (at >= lines.size() || lines[at].rfind("DENSITY_MAP", 0) != 0 || rd::First_Word(lines[at]) != "DENSITY_MAP")
        return refuse("Keyword DENSITY_MAP not provided!", "");
    ++at;
    // Every density takes a character and a separator: a count the rest of the file cannot hold
    // is refused before the array is sized to it.
    std::uint64_t left = 0;
    for (std::size_t l = at; l < lines.size(); ++l) left += lines[l].size() + 1;
    std::vector<float> values;
    const std::size_t n = static_cast<std::size_t>(m.Grid[0]) * static_cast<std::size_t>(m.Grid[1]) * static_cast<std::size_t>(m.Grid[2]);
    if (!Grid_Fits(m.Grid, (left + 1) / 2))
        return refuse("Error reading the Ascii File in MAP format (data)",
                      "The file " + f.name + " cannot hold the " + std::to_string(n) + " densities of its grid");
    if (const std::string why = Read_Densities(f, at, n, values); !why.empty())
        return refuse("Error reading the Ascii File in MAP format (data)", why);
    auto job = std::make_unique<fourier::Fourier_Job>();
    fourier::Init_Fourier_Job(*job);
    if (!job->Rho.allocate(m.Grid[0], m.Grid[1], m.Grid[2])) return Fail("Error reading the Ascii File in MAP format (data)");
    std::copy(values.begin(), values.end(), job->Rho.data());
    if (f.unended && !text::Is_Blank(lines.back()))
        halvane::message_boxes::Warning_Message(rd::Unended_Line_Warning(f.name, static_cast<int>(lines.size())));
    halvane::maps::Get_Map_Statistics(job->Rho, m.Rho_Max, m.Rho_Min, m.Rho_Average, m.Rho_Sigma);
    m.X_Lim = m.Y_Lim = m.Z_Lim = {0.0f, 1.0f};
    m.Step = {1.0f / static_cast<float>(m.Grid[0]), 1.0f / static_cast<float>(m.Grid[1]), 1.0f / static_cast<float>(m.Grid[2])};
    job->Title = m.Title;
    job->Version_Tag = std::string(Version_Tag);
    job->Cell = m.Cell;
    job->SpG = m.SpG;
    job->Atoms = m.Atoms;
    job->Input_File.clear();
    job->Binary_File = m.Binary_File;
    job->Reflection_File.clear();
    job->Atom_File = m.Atom_File;
    job->Column_Order = m.Column_Order;
    job->List_Mode = m.List_Mode;
    job->List_Dist = m.List_Dist;
    job->F000 = m.F000;
    job->Scale = m.Scale;
    job->Fourier_Kind = m.Fourier_Kind;
    job->S_Min = m.S_Min;
    job->S_Max = m.S_Max;
    job->Sigma_Cut = m.Sigma_Cut;
    job->N_Peaks_Found = 0;
    job->Grid = m.Grid;
    job->Rho_Min = m.Rho_Min;
    job->Rho_Max = m.Rho_Max;
    job->X_Lim = m.X_Lim;
    job->Y_Lim = m.Y_Lim;
    job->Z_Lim = m.Z_Lim;
    job->Step = m.Step;
    job->Rho_Average = m.Rho_Average;
    job->Rho_Sigma = m.Rho_Sigma;
    fourier::Write_Binary_Map(*job);
    if (job->Run_Error) Fail(job->Last_Message.rfind("Opening", 0) == 0 ? "Opening the Binary File" : job->Last_Message);
}

void Load_Binary_Map(bool just_run)
{
    Map_Model& m = Model();
    switch (m.Input_Kind) {
    case Kind_Command_File:
        if (!just_run) {
            Run_Fourier();
            if (m.Error_Flag) return;
        }
        // The map the command file names, else the one fourier names after it.
        if (m.Binary_File.empty()) m.Binary_File = With_Extension(m.Input_File, "bin", true);
        break;
    case Kind_Ascii_Map:
        m.Binary_File = With_Extension(m.Map_File, "bin");
        Check_Ascii_File();
        if (m.Error_Flag) return;
        break;
    case Kind_Density_Map:
        // Named on the command line, a density map reaches the loader unconverted.
        if (m.Binary_File.empty()) {
            m.Binary_File = With_Extension(m.Map_File, "bin", true);
            Convert_Density_Map();
            if (m.Error_Flag) return;
        }
        break;
    default:
        break;
    }
    const int unit = io::Lowest_Free_Unit();
    Binary_Being_Read = m.Binary_File;
    if (unit < 0 || io::Open_Unit(unit, m.Binary_File, {io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind}) != 0)
        return Fail_Binary("Error opening the binary file");
    Reset_View_State();
    // A command file's job stays as the user wrote it: the map brings its grid, cell, group and
    // density, not fourier's reading of the words (nor its peaks as atoms).
    const Command_Words job = Words_Of(m);
    for (void (*step)(int) : {Read_Map_Header, Allocate_Map_Arrays, Read_Density, Read_Peaks}) {
        step(unit);
        if (m.Error_Flag) {
            io::Close_Unit(unit);
            return;
        }
    }
    io::Close_Unit(unit);
    // The header names the map as it was written; the one read is the file opened.
    m.Binary_File = Binary_Being_Read;
    if (m.Input_Kind == Kind_Command_File) Put_Words(job, m);
    if (m.Input_Kind == Kind_Binary_Map) Take_Job_Of_Map(m);
    // The map's group stands for the command file's symbol, so that the input dialog finds it.
    if (m.Spg_Symbol.empty()) m.Spg_Symbol = halvane::strings::U_Case(text::Trimmed(m.SpG.HM_Symbol.str()));
    for (int command : {res::Cmd_Plot, res::Popup_Calculations, res::Popup_Edit, res::Cmd_Save, res::Cmd_Print_File})
        Set_Command_State(command, true);
    // A command file's job can be edited and run again.
    Set_Command_State(res::Cmd_Fourier_Program, true);
}

}  // namespace bremtok::quenmap
