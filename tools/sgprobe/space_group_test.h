// Sgprobe's test: the good and observed reflections, the space groups of the crystal system
// that no good, observed reflection forbids, and their listing with the absences they explain
// (single crystal) or a merit from their allowed peak positions (powder).
#pragma once

#include <string>
#include <vector>

#include "tools/sgprobe/reflection_files.h"
#include "tools/sgprobe/settings.h"

namespace bremtok::sgprobe {

struct Possible_Group {
    int Entry = 0;     // position in the space-group table, from 1
    int Absences = 0;
    int Peaks = 0;     // powder: distinct allowed sin(theta)/lambda
};

// A group some good reflections above the threshold forbid: how many, and the weakest five of
// them (their positions in the data, from the weakest), so that the user sees what decided it.
struct Rejected_Group {
    int Entry = 0;
    int Forbidden = 0;
    std::vector<int> Weakest;
};

// What one test gives: the listing's lines, the information window's lines (trimmed when
// shown), and the box that ends it early, if any.
struct Test_Output {
    std::vector<std::string> Listing;
    std::vector<std::string> Info;
    std::vector<Possible_Group> Groups;  // in the order of acceptance
    std::vector<Rejected_Group> Rejected;  // in the table's order; none of an IT number accepted
    std::vector<int> Order;              // the groups' positions (from 1) as listed
    int N_Good = 0;
    std::string Stop;   // too few good reflections: the stop box's text; the test ends there
    std::string Error;  // an error box after the summary (no merit list)
};

// The test on reflections already read (Thre_Percent becomes the absolute threshold).
// System_Name keeps the crystal system's name for a later run with no system.
Test_Output Probe_Space_Groups(Sgprobe_Settings& s, Reflection_Data& data, std::string& system_name);

// Run's test: reads the file, shows the boxes, writes the information window and the listing
// Code + ".spg" in the current directory.
void Test_Space_Groups(Sgprobe_Settings& s);

// "P N M A" as the listing shows it: "P n m a".
std::string Listed_Symbol(std::string_view hm);

}  // namespace bremtok::sgprobe
