// The lines of the refined control file as its blocks compose them (inside the writer only).
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The records of the file, in order. Every line is one formatted write of its edit descriptors.
struct Pcr_Lines {
    std::vector<std::string> records;

    void Put(std::string_view format, std::span<const halvane::io::Out_Item> items);
    void Put(std::string_view format, std::initializer_list<halvane::io::Out_Item> items)
    {
        Put(format, std::span<const halvane::io::Out_Item>(items.begin(), items.size()));
    }
    // One line of text, written with "(a)".
    void Text(std::string_view line) { Put("(a)", {line}); }
};

using Out_Items = std::vector<halvane::io::Out_Item>;

// The propagation vectors a phase's file gives: with a negative count the reader has added
// their opposites after them, which the file does not hold.
int Given_Nvk(int ph);

// Values and codewords of phase-pattern slots, and of pattern-global slots, in the order given.
void Append_Values(Out_Items& items, int ph, int m, std::initializer_list<int> slots);
void Append_Codes(Out_Items& items, int ph, int m, std::initializer_list<int> slots);
void Append_Global_Values(Out_Items& items, int m, std::initializer_list<int> slots);
void Append_Global_Codes(Out_Items& items, int m, std::initializer_list<int> slots);

// A comment line, then the values of the slots and (after the format's "/") their codewords.
void Put_Slot_Pair(Pcr_Lines& out, std::string_view comment, std::string_view format, int ph, int m,
                   std::initializer_list<int> slots);

// A file in the control file's own folder named as that file sees it (the reader looks there
// too), so the rewrite reruns from inside the folder and from its parent alike.
std::string Seen_From_Control_File(const std::string& file);

// The layout of the file: one pattern read without an NPATT line (the flag as the frame left it).
bool Single_Pattern_File();

// What the phase-header writer hands to the atom writers.
struct Phase_Writer_State {
    int Phase = 0;
    int Atom_Offset = 0;                 // atoms of the phases before
    int Atom_Count = 0;
    std::array<Real, 5> Coord_Factor{};  // X, Y, Z, Biso, Occ as written
    int* Multipole_Counter = nullptr;    // running over the phases of one file
    int* Orbital_Counter = nullptr;      // local-frame records, running like the multipole one
};

// Blocks 10 to 16: pattern information, cycle control, background, scattering factors, the
// refined-parameter count and the global parameters.
void Write_Pattern_Blocks(Pcr_Lines& out);

// Blocks 17 to 22 of every phase.
void Write_Phase_Blocks(Pcr_Lines& out);

// The atoms of a phase (block 18), by its kind.
void Write_Phase_Atoms(Pcr_Lines& out, Phase_Writer_State& state);

// Blocks 20 to 22 of phase ph: its block in each pattern it contributes to, then its
// propagation vectors, chiral fractions and soft constraints.
void Write_Phase_Pattern_Blocks(Pcr_Lines& out, int ph);

// Block 23: limits, search or single-crystal settings, linear restraints, plot range.
void Write_Trailing_Blocks(Pcr_Lines& out);

}  // namespace bremtok::engine
