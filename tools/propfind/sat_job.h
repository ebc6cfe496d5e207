// The job state of the propagation-vector search: what the .sat file sets and the search reads.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace bremtok::propfind {

inline constexpr int Max_Observations = 80;
inline constexpr int Max_Solutions = 6000;
inline constexpr std::size_t Title_Length = 132;

// One satellite: the value as read, its position (2theta in degrees or TOF in microseconds),
// its d* and the half-width of its matching window in d*.
struct Sat_Observation {
    float value = 0.0f;
    float position = 0.0f;
    float dstar = 0.0f;
    float error = 0.0f;
};

// Lattice codes: 1 P, 2 R (hexagonal indices), 3 F, 4 I, 5 C, 6 A, 7 B.
struct Sat_Job {
    std::string title = std::string(Title_Length, ' ');
    int list_kind = 1;  // 1 2THETA_LIST, 2 D*_LIST, 3 Q_LIST, 4 D_LIST, 5 TOF_LIST
    float tolerance = 0.3f;
    int nsol = 10;
    float lambda = 1.0f;
    bool constant_wavelength = true;
    bool time_of_flight = false;
    float dtt1 = 0.0f;
    int harmonic = 0;
    int lattice = 1;
    bool long_output = false;
    bool short_output = true;
    bool commensurate_only = false;
    std::array<float, 6> k_box{0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};  // Kxmin Kxmax Kymin Kymax Kzmin Kzmax
    std::array<int, 3> k_div{200, 200, 200};
    std::array<float, 6> cell{};
    bool cell_given = false;
    bool list_given = false;
    std::vector<Sat_Observation> observations;
    float expected_r = 0.0f;   // percent
    float threshold = 0.0f;    // twice the expected maximum R
    float dstar_reach = 0.0f;  // largest d* + 10 error of the list
};

}  // namespace bremtok::propfind
