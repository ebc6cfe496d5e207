// The instructions of the bond-valence program: the record its kvf lines fill, read by the run,
// the calculations and the VESTA writer.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bremtok::linkval {

inline constexpr std::size_t Max_Instruction_Lines = 15;
inline constexpr std::size_t Instruction_Text_Length = 80;
inline constexpr std::size_t Long_Text_Length = 256;

struct Linkval_Instructions {
    std::string Title = std::string(Long_Text_Length, ' ');
    std::vector<std::string> Bvpar_Lines;    // up to 15 texts of at least 80 characters
    bool Bvpar_Given = false;
    std::vector<std::string> Vsr_Cmd_Lines;
    std::vector<std::string> Bvelpar_Lines;
    bool Bvelpar_Given = false;
    float Dmax = 3.2f;
    float Dangle = 0.0f;
    float rdmax = 2.5f;
    float ramin = 45.0f;
    std::string Restr_File = std::string(Long_Text_Length, ' ');
    bool Restr_File_Given = false;
    bool Softbvs = false;
    float Tol = 30.0f;
    bool Distan = false;
    bool Restr = false;
    bool Outmap = false;
    bool Qnmp = false;
    bool Bvs_Map = false;
    bool Bvel_Map = false;
    int Nx = 32, Ny = 32, Nz = 32;
    std::string Probe_Species = "    ";
    std::string Probe_Symbol = "  ";
    float Probe_Charge = 0.0f;
    float Map_Cutoff = 4.0f;
    float Delta = 0.0f;
    bool Vdist = false;
};

// The values a run starts from before its input is echoed (title, distance limits, delta).
void Set_Instruction_Defaults(Linkval_Instructions& ins);

// Scans every line once, in order, into the record. A BVPAR or BVELPAR line past the 15 of its
// list is left out, with a note on listing_unit when given; every VSR_CMD line is kept. The
// values of DMAX, RESTDA, TOL and MAP (or BVEL) are read through the reading layer: "" when every
// one reads, else the first refusal, naming file_name, the line, the item and the word.
std::string Read_Instructions(std::span<const std::string> lines, Linkval_Instructions& ins,
                              std::optional<int> listing_unit = std::nullopt, std::string_view file_name = {});

}  // namespace bremtok::linkval
