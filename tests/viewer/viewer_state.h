// A fresh viewer for each test: no atoms, rules, cell, box or group, default settings.
#pragma once

#include <algorithm>
#include <fstream>
#include <istream>
#include <string>
#include <vector>

#include "kit/gl.h"
#include "viewer/atoms.h"
#include "viewer/bonds.h"
#include "viewer/magnetic.h"
#include "viewer/polyhedra.h"
#include "viewer/model.h"
#include "viewer/scene.h"

namespace viewer_tests {

inline void Fresh_Viewer() {
    bremtok::vistrom::Clear_Polyhedra();
    bremtok::vistrom::Clear_Magnetic_Atoms();
    bremtok::vistrom::Clear_Magnetic_Symmetry();
    bremtok::vistrom::Clear_Bond_Rules();
    bremtok::vistrom::Clear_Atoms();
    bremtok::vistrom::Scene() = {};
    bremtok::vistrom::Settings() = {};
}

// How often a compiled list calls the given list.
inline int Calls_Of(int list, int called) {
    const std::string line = "call list " + std::to_string(called);
    const auto& r = kit::gl::Recorded_List(list);
    return static_cast<int>(std::count(r.begin(), r.end(), line));
}

// Every list a compiled list calls is live.
inline bool Calls_Only_Live_Lists(int list) {
    for (const std::string& line : kit::gl::Recorded_List(list))
        if (line.rfind("call list ", 0) == 0 && !kit::gl::Is_List(std::stoi(line.substr(10)))) return false;
    return true;
}

// The rows of a fixture, without its '#' lines.
inline std::vector<std::string> Fixture_Rows(const std::string& name) {
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/" + name);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') rows.push_back(line);
    return rows;
}

// The numbers left in a fixture row, its "|" separators skipped.
inline std::vector<float> Row_Numbers(std::istream& s) {
    std::vector<float> v;
    for (std::string w; s >> w;)
        if (w != "|") v.push_back(std::stof(w));
    return v;
}

}  // namespace viewer_tests
