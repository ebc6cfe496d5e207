// Test helper: the reference values of the six magnetic CIF files (fixtures/mcif_references.txt,
// made by scripts/make_castplate_references.py from pymatgen, gemmi and numpy), the files' path,
// and a template written in process from one of them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/mcif_reader.h"
#include "tools/castplate/pcr_template.h"

namespace {

// Rotation (row by row), translation in [0, 1) rounded to 1e-6, time reversal.
using Op_Row = std::tuple<std::array<int, 9>, std::array<long, 3>, int>;

// A field whose line is absent keeps its default, so the test looks at has_ops before it compares
// symbols, counts or moments.
struct Mcif_Reference {
    std::string file;
    bool convertible = false;
    bool gemmi_reads = false;
    // Set by the bns line, not by the op lines: a record without a bns line counts as one without
    // operators.
    bool has_ops = false;
    std::string bns, number, parent, from_parent, to_standard;
    int parent_number = 0;
    std::array<double, 6> cell{};
    int n_ops = 0, n_centrings = 0;
    std::vector<std::pair<std::string, std::array<double, 3>>> moments;
    std::vector<std::string> no_moment;
    std::vector<Op_Row> ops;  // sorted
};

// Rounding comes before the remainder, so 0.9999999 becomes 1000000 and then 0, while 0.25 becomes
// 250000. The remainder keeps the sign (-0.25 gives -250000), so the input must not be negative if
// the result is to stand for [0, 1).
inline long Micro(double x) { return std::lround(x * 1.0e6) % 1000000; }

// A file line opens a record, and the lines after it fill the last one opened, chosen by their
// first word; unknown words are ignored. A fixture that cannot be opened gives an empty list and
// no failure here.
inline std::vector<Mcif_Reference> Mcif_References()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/mcif_references.txt");
    std::vector<Mcif_Reference> refs;
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key == "file") {
            refs.emplace_back();
            w >> refs.back().file;
            continue;
        }
        if (refs.empty() || key.empty() || key[0] == '#') continue;
        Mcif_Reference& r = refs.back();
        // The text after the key and one separator, inner spaces kept. The size test is needed
        // because substr throws beyond the end: for a bare "bns" the start would be 4 in a line of
        // 3.
        const std::string rest = line.size() > key.size() + 1 ? line.substr(key.size() + 1) : "";
        if (key == "convertible") r.convertible = rest == "1";
        else if (key == "gemmi") r.gemmi_reads = rest == "1";
        else if (key == "bns") { r.bns = rest; r.has_ops = true; }
        else if (key == "number") r.number = rest;
        else if (key == "parent") w >> r.parent >> r.parent_number;
        else if (key == "from_parent") r.from_parent = rest;
        else if (key == "to_standard") r.to_standard = rest;
        else if (key == "cell") for (auto& c : r.cell) w >> c;
        else if (key == "counts") w >> r.n_ops >> r.n_centrings;
        else if (key == "nomoment") r.no_moment.push_back(rest);
        else if (key == "moment") {
            r.moments.emplace_back();
            w >> r.moments.back().first;
            for (auto& m : r.moments.back().second) w >> m;
        } else if (key == "op") {
            Op_Row row;
            for (auto& x : std::get<0>(row)) w >> x;
            for (auto& t : std::get<1>(row)) {
                double v = 0;
                w >> v;
                t = Micro(v);
            }
            w >> std::get<2>(row);
            r.ops.push_back(row);
        }
    }
    return refs;
}

// The result refers into refs, which must outlive it and hold at least one record: an unknown name
// records a test failure and goes on with the first record.
inline const Mcif_Reference& Reference_Of(const std::vector<Mcif_Reference>& refs, const std::string& file)
{
    for (const auto& r : refs)
        if (r.file == file) return r;
    ADD_FAILURE() << "no reference for " << file;
    return refs.front();
}

inline std::string Mcif_Path(const std::string& file) { return std::string(BREMTOK_SOURCE) + "/tests/magnetic/fixtures/mcif/" + file; }

// The template of a file read by the landed reader, written in process in the working
// directory (so that an inst_pcr.inf there is read); empty when the reading failed.
inline std::string Template_Of(const std::string& path, const std::string& code)
{
    namespace io = halvane::io;
    halvane::cells::Cell_Type cell;
    halvane::magnetic::Magnetic_Space_Group_Type g;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    halvane::magnetic::Read_Magnetic_Cif(path, cell, g, atoms);
    // Tested before the unit is opened, so a refused file writes no template; a template.out from
    // an earlier call in the same directory stays as it was.
    if (halvane::magnetic::Mag_Error) return "";
    const int u = io::Lowest_Free_Unit();
    // Replace lets repeated calls in one directory overwrite the previous template.
    EXPECT_EQ(io::Open_Unit(u, "template.out", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    bremtok::castplate::Pcr_Instrument instrument;
    EXPECT_EQ(bremtok::castplate::Read_Instrument_File(bremtok::castplate::Instrument_File_Name, instrument), "");
    bremtok::castplate::Write_Mag_Pcr_Template(code, u, cell, g, atoms, instrument);
    io::Close_Unit(u);
    return bremtok_test::Read_File("template.out");
}

}  // namespace
