// A time-of-flight fit case of tests/pendrake/fixtures/tof_fit (made by
// scripts/make_pendrake_tof_fit_fixtures.py): the pattern, the starts of the fit and scipy's fit
// of it; loaded as profile 1 and the job a confirmed set-up leaves. Shared by the fit's tests and
// its benchmark, so gtest-free.
#pragma once

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "plotter/core/profiles.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/plot/plot_state.h"

namespace pendrake_test {

struct Tof_Case {
    std::string name;
    bool lorentz = false;
    float d2tof = 0, xl = 0, xr = 0;
    std::array<float, 6> glob{};
    std::array<int, 6> glob_code{};
    std::vector<std::array<float, 2>> background;
    std::vector<int> bg_code;
    std::vector<std::array<float, 6>> peaks;
    std::vector<std::array<int, 6>> peak_codes;
    std::vector<float> x, y, variance;
    // scipy's fit: chi2 and, per free parameter, its 1-based vector index, value and esd.
    struct Free {
        int index = 0;
        double value = 0, esd = 0;
    };
    double chi2 = 0;
    std::vector<Free> fit;
};

inline Tof_Case Read_Tof_Case(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw std::runtime_error("no fixture " + path);
    Tof_Case c;
    std::string word;
    int n = 0;
    in >> word >> c.name >> n;
    c.lorentz = n != 0;
    in >> word >> c.d2tof >> word >> c.xl >> c.xr >> word;
    for (float& v : c.glob) in >> v;
    for (int& k : c.glob_code) in >> k;
    in >> word >> n;
    c.background.resize(static_cast<std::size_t>(n));
    c.bg_code.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) in >> c.background[i][0] >> c.background[i][1] >> c.bg_code[i];
    in >> word >> n;
    c.peaks.resize(static_cast<std::size_t>(n));
    c.peak_codes.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        for (float& v : c.peaks[i]) in >> v;
        for (int& k : c.peak_codes[i]) in >> k;
    }
    in >> word >> n;
    c.x.resize(static_cast<std::size_t>(n));
    c.y.resize(c.x.size());
    c.variance.resize(c.x.size());
    for (int i = 0; i < n; ++i) in >> c.x[i] >> c.y[i] >> c.variance[i];
    in >> word >> c.chi2 >> n;
    c.fit.resize(static_cast<std::size_t>(n));
    for (Tof_Case::Free& f : c.fit) in >> f.index >> f.value >> f.esd;
    if (!in) throw std::runtime_error("a short fixture " + path);
    return c;
}

inline Tof_Case Fixture_Case(const std::string& fixtures, const std::string& name)
{
    return Read_Tof_Case(fixtures + "/tof_fit/" + name + ".txt");
}

// Profile 1 is the case's pattern (file name NAME.dat); the job, the background points and the
// fitting table hold its starts, and the vector is laid out from them.
inline void Load_Tof_Case(const Tof_Case& c, int cycles = 100)
{
    namespace pd = bremtok::pendrake;
    pd::Loaded_Profiles& l = pd::Loaded();
    for (int i = 0; i < l.nperfiles; ++i) {
        pd::Free_Profile_Data(l.Profiles[i]);
        pd::Free_Profile_Info(l.Profile_Infos[i]);
    }
    pd::Diffraction_Pattern_Type p;
    p.Title = "Generated TOF pattern " + c.name;
    p.Scattering_Variable = "TOF";
    p.X = c.x;
    p.Y = c.y;
    p.Sigma = c.variance;
    p.Num_Points = static_cast<int>(c.x.size());
    p.X_Allocated = p.Y_Allocated = p.Sigma_Allocated = p.Y_Given = p.Sigma_Given = true;
    l.Profiles[0] = p;
    l.Profile_Infos[0] = pd::Profile_Info{};
    l.Profile_Infos[0].File_Name = c.name + ".dat";
    l.Profile_Infos[0].File_Kind = "DATA";
    l.nperfiles = 1;

    pd::Job() = pd::Fit_Job{};
    pd::Fit_Job& j = pd::Job();
    j.d2tof = c.d2tof;
    j.glob = c.glob;
    j.glob_code = c.glob_code;
    j.ncycles = cycles;
    j.job_ready = true;
    const int nbac = static_cast<int>(c.background.size());
    j.nbac = nbac;
    pd::Background_Points& b = pd::Background();
    b = pd::Background_Points{};
    b.nbkg = nbac;
    for (std::size_t i = 0; i < c.background.size(); ++i) {
        b.bkg_x[i] = c.background[i][0];
        b.bkg_y[i] = c.background[i][1];
        j.bg_code[i] = c.bg_code[i];
    }
    pd::Peaks() = pd::Peak_List{};
    pd::Fit_Peak_Table& t = pd::Fit_Peaks();
    t = pd::Fit_Peak_Table{};
    t.region = {c.xl, b.bkg_y[0], true, c.xr, b.bkg_y[static_cast<std::size_t>(nbac - 1)], true};
    t.npeaks_fit = static_cast<int>(c.peaks.size());
    for (std::size_t i = 0; i < c.peaks.size(); ++i) {
        pd::Fit_Peak& f = t.peaks[i];
        const auto& v = c.peaks[i];
        const auto& k = c.peak_codes[i];
        f.x = v[0], f.height = v[1], f.fwhm = v[2], f.x_half = v[3], f.y_half = v[4], f.eta = v[5];
        f.area = true;  // the case's starts are areas, as a job file's
        f.code_x = k[0], f.code_int = k[1], f.code_width = k[2], f.code_4 = k[3], f.code_5 = k[4], f.code_6 = k[5];
        f.use = 1;
    }
    pd::Fit_Vector() = halvane::lsq::LSQ_State_Vector_Type{};
    pd::Fit_Conditions() = halvane::lsq::LSQ_Conditions_Type{};
    pd::Fit_Conditions().Maxfun = cycles;
    pd::Set_Fit_Vector_TOF();
}

}  // namespace pendrake_test
