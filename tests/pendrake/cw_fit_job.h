// The constant-wavelength fit jobs the tests and the benchmark share: a pattern as profile 1 and
// the fit job of its starting values and codes; among them the fixture's Ka1/Ka2 pattern of three
// peaks (tests/pendrake/fixtures/fitting, made by scripts/make_pendrake_cw_fit_fixtures.py) with
// scipy's refined values beside them. Free of gtest.
#pragma once

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/patterns/diffraction_pattern.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/plot/plot_state.h"

namespace pendrake_test {

// One parameter of the fit vector: scipy's start, code, refined value and deviation.
struct Cw_Reference {
    float start = 0, value = 0, esd = 0;
    int code = 0;
};

struct Cw_Doublet_Job {
    std::vector<Cw_Reference> ref;
    float scipy_chi2 = 0;
};

// A fit job's start: the background nodes (the first and last bound the fit range) with their
// ordinates and codes, the Ka2/Ka1 ratio, asymmetry and globals (U, V, W, Z, Eta0, X) with their
// codes, and per peak position, intensity, FWHM shift and mixing shift with their codes.
struct Cw_Start {
    struct Peak {
        std::array<float, 4> value{};
        std::array<int, 4> code{1, 1, 0, 0};
    };
    bool doublet = true;
    float ratio = 0;
    int ratio_code = 0;
    std::array<float, 2> asym{};
    std::array<float, 6> glob{};
    std::array<int, 6> glob_code{};
    std::vector<float> node_x, node_y;
    std::vector<int> node_code;
    std::vector<Peak> peaks;
};

// Profile 1 (the pattern of x and count lines, titled title, named file_name) and the job of
// start, 100 calls at most. The other profiles are dropped.
inline void Set_Cw_Job(const std::string& pattern, const std::string& title, const std::string& file_name, const Cw_Start& start)
{
    namespace pd = bremtok::pendrake;
    pd::Diffraction_Pattern_Type p;
    p.Title = title;
    p.Scattering_Variable = "2theta";
    std::ifstream in(pattern);
    for (float x, y; in >> x >> y;) {
        p.X.push_back(x);
        p.Y.push_back(y);
        p.Sigma.push_back(y);
    }
    p.Num_Points = static_cast<int>(p.X.size());
    p.X_Allocated = p.Y_Allocated = p.Sigma_Allocated = true;
    halvane::patterns::Set_Intensity_Range(p);
    p.X_Min = p.X.front();
    p.X_Max = p.X.back();
    pd::Loaded_Profiles& l = pd::Loaded();
    l.nperfiles = 1;
    l.Profiles[0] = p;
    l.Profile_Infos[0] = pd::Profile_Info{};
    l.Profile_Infos[0].File_Name = file_name;

    pd::Main_Plot() = pd::Main_Plot_Type{};
    pd::Main_Plot().mode = "single";
    pd::Peaks() = pd::Peak_List{};
    pd::Job() = pd::Fit_Job{};
    pd::Fit_Vector() = halvane::lsq::LSQ_State_Vector_Type{};
    pd::Fit_Conditions() = halvane::lsq::LSQ_Conditions_Type{};
    pd::Fit_Job& j = pd::Job();
    j.lambda = {1.54056f, 1.54439f};
    j.jobt = start.doublet ? 1 : 0;
    j.lambda_ratio = j.lambda[1] / j.lambda[0];
    j.ratio = start.ratio;
    j.ratio_code = start.ratio_code;
    j.asym = start.asym;
    j.glob = start.glob;
    j.glob_code = start.glob_code;
    const std::size_t nodes = start.node_x.size();
    j.nbac = static_cast<int>(nodes);
    pd::Background_Points& b = pd::Background();
    b = pd::Background_Points{};
    b.nbkg = j.nbac;
    for (std::size_t k = 0; k < nodes; ++k) {
        b.bkg_x[k] = start.node_x[k];
        b.bkg_y[k] = start.node_y[k];
        j.bg_code[k] = start.node_code[k];
    }
    pd::Fit_Peak_Table& t = pd::Fit_Peaks();
    t = pd::Fit_Peak_Table{};
    t.region = {b.bkg_x[0], b.bkg_y[0], true, b.bkg_x[nodes - 1], b.bkg_y[nodes - 1], true};
    t.npeaks_fit = static_cast<int>(start.peaks.size());
    for (std::size_t m = 0; m < start.peaks.size(); ++m) {
        const Cw_Start::Peak& e = start.peaks[m];
        pd::Fit_Peak& k = t.peaks[m];
        k.x = e.value[0], k.height = e.value[1], k.fwhm = e.value[2], k.eta = e.value[3];
        k.area = true;  // the starts are areas, as a job file's
        k.code_x = e.code[0], k.code_int = e.code[1], k.code_width = e.code[2], k.code_4 = e.code[3];
    }
    pd::Set_Fit_Vector_CW();
    pd::Fit_Conditions().Maxfun = 100;
}

// Profile 1 (named file_name) and the job: nodes 20, 35, 50, three peaks, the fixture's starts
// and codes, a doublet or one wavelength.
inline Cw_Doublet_Job Load_Cw_Doublet(const std::string& fixtures, const std::string& file_name, bool doublet = true)
{
    Cw_Doublet_Job job;
    std::ifstream fit(fixtures + "/fitting/cw_doublet_fit.txt");
    for (std::string line; std::getline(fit, line);) {
        std::istringstream s(line);
        int k = 0;
        Cw_Reference e;
        if (s >> k >> e.start >> e.code >> e.value >> e.esd) job.ref.push_back(e);
        else job.scipy_chi2 = std::stof(line);
    }
    const std::vector<Cw_Reference>& ref = job.ref;
    Cw_Start start;
    start.doublet = doublet;
    start.ratio = ref[0].start;
    start.ratio_code = ref[0].code;
    start.asym = {ref[1].start, ref[2].start};
    for (std::size_t i = 0; i < 6; ++i) {
        start.glob[i] = ref[3 + i].start;
        start.glob_code[i] = ref[3 + i].code;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        start.node_x.push_back(20.0f + 15.0f * static_cast<float>(k));
        start.node_y.push_back(ref[9 + k].start);
        start.node_code.push_back(ref[9 + k].code);
    }
    for (std::size_t m = 0; m < 3; ++m) {
        Cw_Start::Peak k;
        for (std::size_t q = 0; q < 4; ++q) {
            k.value[q] = ref[12 + 4 * m + q].start;
            k.code[q] = ref[12 + 4 * m + q].code;
        }
        start.peaks.push_back(k);
    }
    Set_Cw_Job(fixtures + "/fitting/cw_doublet.dat", "Three doublets", file_name, start);
    return job;
}

}  // namespace pendrake_test
