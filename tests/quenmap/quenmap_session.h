// What Quenmap's tests share: a fresh kit and program state in a folder of the test's own, with
// HOME, a suite folder (BREMTOK) holding the real fourier, and helpers for the files they need.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "fourier/gui/main_window.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/view_state.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "kit/offscreen.h"

namespace quenmap_test {

namespace fs = std::filesystem;

inline void Reset_Program()
{
    namespace q = bremtok::quenmap;
    q::Main_State() = {};
    q::Environment() = {};
    q::View() = {};
    q::Model().Rho.deallocate();
    q::Model().Work_Map.deallocate();
    q::Model() = {};
    q::Routines() = {};
}

class Session {
public:
    explicit Session(const std::string& name) : dir_(name)
    {
        kit_tests::Use_Offscreen_Platform();  // the same screens whichever test starts Qt first
        kit::WInitialise();
        kit::script::Reset();
        kit::Clear_Error();
        Reset_Program();
        root_ = dir_.path();
        for (const char* d : {"suite", "home", "work"}) fs::create_directories(root_ / d);
        fs::create_symlink(BREMTOK_FOURIER, root_ / "suite" / "fourier");
        old_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", Home().c_str(), 1);
        setenv("BREMTOK", (root_ / "suite").c_str(), 1);
        unsetenv("QUENMAP");
        fs::current_path(root_ / "work");
    }
    ~Session()
    {
        setenv("HOME", old_home_.c_str(), 1);
        unsetenv("BREMTOK");
        kit::script::Reset();
        Reset_Program();
    }
    std::string Home() const { return (root_ / "home").string(); }
    fs::path Work() const { return root_ / "work"; }
    const fs::path& Root() const { return root_; }

private:
    bremtok_test::Work_Dir dir_;
    fs::path root_;
    std::string old_home_;
};

inline void Write_Text(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path().empty() ? fs::path(".") : file.parent_path());
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A small command file of fourier (a P-1 Patterson of Fc squared, 16 cubed) with its reflections,
// writing code.bin; with peaks when scan is given.
inline void Write_Command_File(const fs::path& dir, const std::string& code, int scan = 0)
{
    fs::copy_file(fs::path(BREMTOK_FOURIER_FIXTURES) / "p-1.fou", dir / "p-1.fou", fs::copy_options::overwrite_existing);
    std::string inp = "title " + code + "\ncell 6.3000 7.1000 5.9000 81.0000 97.0000 104.0000\nspgr P -1\ngrid 16 16 16\n"
                      "fourier patt fcsq\nfile fou p-1.fou\nfile bin\n";
    if (scan > 0) inp += "scan " + std::to_string(scan) + "\n";
    Write_Text(dir / (code + ".inp"), inp + "end\n");
}

// A DENSITY_MAP file: a cubic cell, one atom, the grid line and nx*ny*nz densities.
inline std::string Density_Map_Text(int nx, int ny, int nz, const std::string& grid_indent = "",
                                    const std::string& keyword = "DENSITY_MAP", long count = -1)
{
    std::string t = "! density map\nTitle of the map\nCell 5.0 5.0 6.0 90 90 90\nSpgr P 1\nAtom Fe Fe 0.1 0.2 0.3 0.5 1.0\n";
    t += grid_indent + "GRID " + std::to_string(nx) + " " + std::to_string(ny) + " " + std::to_string(nz) +
         " 0.0 1.0 0.0 1.0 0.0 1.0\n" + keyword + "\n";
    const long n = count >= 0 ? count : static_cast<long>(nx) * ny * nz;
    for (long p = 0; p < n; ++p) t += std::to_string(0.25 * static_cast<double>(p % 17)) + ((p % 8 == 7) ? "\n" : " ");
    return t + "\n";
}

}  // namespace quenmap_test
