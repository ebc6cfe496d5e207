// What the calculation tests share: a plot session in a scratch working directory of its own,
// fixture tables of numbers, and profiles of a kind with y and variance given.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "plot_session.h"
#include "plotter/plot/new_profiles.h"

namespace pendrake_test {

namespace fs = std::filesystem;

struct Calculation_Session : Plot_Session {
    fs::path dir;
    fs::path here = fs::current_path();
    Calculation_Session()
    {
        const char* tmp = std::getenv("BREMTOK_TEST_TMP");
        dir = fs::path(tmp ? tmp : "/tmp") /
              ("pendrake_calcs_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    ~Calculation_Session() { fs::current_path(here); }
};

// The numeric rows of a fixture file, comment lines left out; a leading word stays as row.word.
struct Row {
    std::string word;
    std::vector<double> v;
};
inline std::vector<Row> Fixture_Rows(const std::string& name)
{
    std::ifstream in(fs::path(BREMTOK_FIXTURES) / "calcs" / name);
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        Row r;
        if (!std::isdigit(static_cast<unsigned char>(line[0])) && line[0] != '-') s >> r.word;
        for (double x; s >> x;) r.v.push_back(x);
        rows.push_back(r);
    }
    return rows;
}

// A profile of the given kind on x, with y and the variances given.
inline void Load_Kind(std::string_view file, std::string_view kind, const std::vector<float>& x,
                      const std::vector<float>& y, const std::vector<float>& variance = {})
{
    pd::Diffraction_Pattern_Type p;
    p.X = x;
    p.Y = y;
    p.Sigma = variance.empty() ? std::vector<float>(x.size(), 1.0f) : variance;
    p.Num_Points = static_cast<int>(x.size());
    p.X_Allocated = p.Y_Allocated = p.Sigma_Allocated = p.Y_Given = p.Sigma_Given = true;
    pd::Set_Profile_Limits(p);
    pd::Profile_Info info;
    info.File_Name = file;
    info.File_Kind = kind;
    Load(p, info);
}

inline pd::Diffraction_Pattern_Type& Profile(int k) { return pd::Loaded().Profiles[static_cast<std::size_t>(k - 1)]; }
inline pd::Profile_Info& Info_Of(int k) { return pd::Loaded().Profile_Infos[static_cast<std::size_t>(k - 1)]; }

}  // namespace pendrake_test
