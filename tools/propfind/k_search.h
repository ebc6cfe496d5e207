// The propagation-vector search of Propfind: parents of the cell and lattice, the special
// k-vectors and the k grid, matching of the satellites, the R-factor, the ranked list of
// solutions and the result listing.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "tools/propfind/sat_job.h"

namespace bremtok::propfind {

inline constexpr int Max_Parents = 50000;
inline constexpr int Max_Matches = 24;
inline constexpr int Special_Count = 90;
inline constexpr float Start_R = 30.0f;

using Hkl = std::array<int, 3>;
using K_Vector = std::array<float, 3>;

// Special k-vector no (1 to 90), in table order.
K_Vector Special_K_Vector(int no);

// Hmax, Kmax, Lmax for the d* bound D.
Hkl Index_Limits(const std::array<float, 6>& cell, float d_bound);

// Parents within the limits, l fastest, that the lattice code's centring allows; at most 50000.
std::vector<Hkl> Generate_Parents(int lattice, const Hkl& limits);

// Single-precision reciprocal metric terms: Q = a2 x^2 + b2 y^2 + c2 z^2 + g12 xy + g13 xz + g23 yz,
// the cross terms already doubled.
struct Reciprocal_Metric {
    float a2, b2, c2, g12, g13, g23;
};
Reciprocal_Metric Metric_Of_Cell(const std::array<float, 6>& cell);

// The parents as floats, one array per index, for one pass per trial.
struct Parent_Set {
    std::vector<Hkl> hkl;
    std::vector<float> h, k, l;
};
Parent_Set Make_Parent_Set(std::vector<Hkl> hkl);

// d* of H - scale k for every parent, into out[0 .. P-1].
void Satellite_Positions(const Parent_Set& p, const Reciprocal_Metric& g, const K_Vector& k, float scale,
                         float* out);

// Matches of each observation: at most 24 position numbers (0-based) in the order found.
struct Match_Table {
    std::vector<int> count;
    std::vector<std::array<int, Max_Matches>> position;
};

// Fills the table for the positions; false at the first observation without a match.
bool Match_Satellites(std::span<const Sat_Observation> obs, std::span<const float> positions, Match_Table& t);

// R = 100 sum of the closest |d*obs - d*cal| / d*obs over the recorded matches.
float Satellite_R_Factor(std::span<const Sat_Observation> obs, std::span<const float> positions,
                         const Match_Table& t);

struct K_Solution {
    K_Vector k{};
    float r = Start_R;
};

// Places a trial in the list held ascending in R. With first the trial takes the first place
// (best R := R, the rest moves down); otherwise it goes before the first later entry of higher
// R, or is not kept. Returns first.
bool Insert_Best_Solution(float r, float& best_r, const K_Vector& k, std::vector<K_Solution>& list, bool first);

// What a search found, for the listing and the tests.
struct Search_Result {
    Hkl limits{};
    Parent_Set parents;
    std::vector<K_Solution> best;
    float best_r = Start_R;
    int special_best = 0;  // 0: no special vector accepted
    float special_r = 0.0f;
    long long solutions = 0;  // S: trials that index every observation
    long long accepted = 0;   // A
    long long grid_points = 0;
    bool grid_searched = false;
    bool detail_saved = false;        // some trial took the first place
    Match_Table detail_matches;       // of the best solution
    std::vector<float> detail_positions;  // all of its positions, harmonic block included
};

// The whole search and its listing; console lines to unit 6.
Search_Result Search_K_Vectors(const Sat_Job& job, int listing_unit);

}  // namespace bremtok::propfind
