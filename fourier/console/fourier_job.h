// The state of one run of the console Fourier-map program: names, commands, model, reflections,
// grid and map, with the routing of the run's messages to its listing.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/reading.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/fitting/maps/density_maps.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok::fourier {

namespace cells = halvane::cells;
namespace symmetry = halvane::symmetry;
namespace atoms = halvane::atoms;
namespace maps = halvane::maps;

inline constexpr int Max_Atoms = 800;
inline constexpr int Max_Reflections = 100000;
inline constexpr int Max_Numbers = 15;
// Bounds on what outside text may ask for, checked before anything is sized by it: an index
// beyond this would need a grid axis of over 2000 points, a fractional coordinate beyond this
// is no site of a cell, and a peak list longer than this is no search.
inline constexpr int Max_Index = 1000;
inline constexpr float Max_Coordinate = 1000.0f;
inline constexpr int Max_Peaks = 100000;

// One reflection as the synthesis uses it.
struct Fourier_Reflection {
    std::array<std::int32_t, 3> HKL{};
    std::int32_t Mult = 0;
    float F_Obs = 0.0f;
    float F_Calc = 0.0f;
    float F_Obs_Std = 0.0f;
    float S = 0.0f;  // sin(theta)/lambda
    float Weight = 1.0f;
    float Phase = 0.0f;  // degrees in [0, 360)
    float A_Part = 0.0f;
    float B_Part = 0.0f;
};

// Commands whose presence later steps test.
enum Given_Command { Given_Titl, Given_Cell, Given_Spgr, Given_Grid, Given_Atom, Given_Four, Given_Tran, Given_Refl,
                     Given_Scan, Given_File_Bin, Given_Form, Given_Count };

// Columns of Column_Order.
enum Column { Col_H, Col_K, Col_L, Col_Fo, Col_Fc, Col_Sigma, Col_Phase, Col_A, Col_B };

// Kinds of map.
enum Map_Kind { Kind_Fo = 1, Kind_Fc = 2, Kind_Diff = 3, Kind_Patt_Fo = 4, Kind_Patt_Fc = 5, Kind_AB = 6 };

struct Fourier_Job {
    bool Run_Error = false;
    std::string Version_Text = "(Version: Linux)";
    std::string Version_Tag = "04.06";
    std::string Input_File;
    std::string Output_File = "fourier.out";
    std::string Code;
    std::string Reflection_File;
    std::string Atom_File;
    std::string Peaks_File;
    std::string Binary_File;
    std::string Density_File;
    std::string Title;
    std::string Short_Title;
    std::array<int, Given_Count> Given{};
    int File_State = 0;  // 1 reflection file, 2 atom file, 3 both
    int List_Mode = 0;   // 1 atoms of the cell, 2 distances, 3 both
    int Fourier_Kind = Kind_Fo;
    bool MSF_Mode = false;
    bool SF_List = false;
    bool Density_Import = false;
    float F000 = 0.0f;
    float Scale = 1.0f;
    float S_Min = 0.0f;
    float S_Max = 0.0f;
    float Sigma_Cut = 0.0f;
    // Which limits a refl line set: an unset one takes the data's value.
    bool S_Min_Set = false;
    bool S_Max_Set = false;
    std::array<int, 3> Grid{};
    int N_Peaks = 0;
    int N_Peaks_Found = 0;
    // One column a found peak: x, y, z, occupancy factor, density.
    std::vector<std::array<float, 5>> Peaks;
    std::array<float, 3> List_Dist{1.0f, 2.5f, 0.0f};
    std::array<int, 9> Column_Order{};
    std::array<std::array<float, 3>, 3> Transform_Matrix{};
    cells::Cell_Type Cell;
    symmetry::Space_Group_Type SpG;
    atoms::Atom_List_Type Atoms;
    std::vector<Fourier_Reflection> Reflections;
    int Num_Reflections = 0;
    std::array<std::array<int, 2>, 3> H_Limits{};  // smallest, largest of h, k, l
    maps::Map Rho;
    float Rho_Min = 0.0f;
    float Rho_Max = 0.0f;
    float Rho_Average = 0.0f;
    float Rho_Sigma = 0.0f;
    std::array<float, 2> X_Lim{};
    std::array<float, 2> Y_Lim{};
    std::array<float, 2> Z_Lim{};
    std::array<float, 3> Step{};
    int N_Used = 0;
    double CPU_Start = 0.0;
    double CPU_End = 0.0;

    // The data files as opened by their command lines: their lines, read whole then.
    bool Reflection_Open = false;
    bool Atom_Open = false;
    std::vector<std::string> Reflection_Lines;
    std::vector<std::string> Atom_Lines;
    // Whether their last lines had no line end.
    bool Reflection_Unended = false;
    bool Atom_Unended = false;
    // The command file, read whole when the run opens its files, and the note of a last line
    // without its line end ("" when it had one).
    std::vector<std::string> Command_Lines;
    std::string Command_Cut;
    // The same note for the density file of the option mem.
    std::string Density_Cut;
    // The unit of the listing (0 when not open).
    int Listing_Unit = 0;
    // The stream of a listing that is a device, not a file (written in place): its error flag
    // is the only trace of a failed write once the buffer is gone.
    std::FILE* Listing_Device = nullptr;
    // A data file named on a command line is the listing: the listing is then dropped at the
    // close, the data file kept.
    bool Listing_Is_Data = false;
    // The last message written by Job_Error or Job_Info, as a caller checks it.
    std::string Last_Message;
    // While a command line is read: where it stands (" (line N of FILE: the line)"), which an
    // error that names no line takes after its words.
    std::string Error_Where;
};

// The initial state of a run.
void Init_Fourier_Job(Fourier_Job& job);

// An error of a step: " => Message Error: " and the text in the listing and on the console,
// Run_Error set; while a command line is read, the text names that line.
void Job_Error(Fourier_Job& job, std::string_view text);
// An information line: " => " and the text in the listing.
void Job_Info(Fourier_Job& job, std::string_view text);
// A warning: " => " and the text in the listing and on the console.
void Job_Warning(Fourier_Job& job, std::string_view text);
// A note under the error just reported (a file cut short): the same, and after the message.
void Job_Note(Fourier_Job& job, std::string_view text);

// The numbers of a line as GETNUM reads them: at most 15, each as a real and an integer.
struct Line_Numbers {
    std::array<float, Max_Numbers> value{};
    std::array<int, Max_Numbers> ivalue{};
    int count = 0;
};
Line_Numbers Read_Numbers(std::string_view line);
// Takes the first word off the line, leaving the rest left-adjusted.
std::string Take_Word(std::string& line);

// The file name that ends a file line: the text between double quotes when it starts with one,
// else the rest of the line without blanks at either end (a name may hold blanks).
std::string File_Name_Of(std::string_view rest);
// A file name as a file line writes it: in double quotes when it holds a blank (and no quote).
std::string Written_File_Name(std::string_view name);

// Appends an atom at the first three numbers, with the fourth as occupancy when there are
// exactly four (else 0); with the list full, writes full_message as an information line.
void Append_Atom(Fourier_Job& job, std::string_view label, const Line_Numbers& n, std::string_view full_message);

// The lines of a text file told from bytes and read whole, each without its line end, and
// whether the last had none. "" when it reads, else the reading layer's refusal naming it.
std::string Read_Data_Lines(const std::string& file_name, std::vector<std::string>& lines, bool& unended);

// An atom's record, "label x y z [occ]" (an atom command after its word, a line of an atom
// file): the label whole (at most 10 characters, no number), the coordinates within 1000, the
// occupancy 0 to 1000 when given, nothing after them. "" when it holds, n.count 3 or 4; else the
// reading layer's refusal.
std::string Read_Atom_Record(const halvane::reading::Record& r, std::string& label, Line_Numbers& n);

}  // namespace bremtok::fourier
