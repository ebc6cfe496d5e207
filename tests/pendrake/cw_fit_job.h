// The constant-wavelength fit job the tests and the benchmark share: the fixture's Ka1/Ka2
// pattern of three peaks (tests/pendrake/fixtures/fitting, made by
// scripts/make_pendrake_cw_fit_fixtures.py) as profile 1 and the fit job of its starting values
// and codes, with scipy's refined values beside them. Free of gtest.
#pragma once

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

// Profile 1 (named file_name) and the job: nodes 20, 35, 50, three peaks, the fixture's starts
// and codes, a doublet or one wavelength, 100 calls at most. The other profiles are dropped.
inline Cw_Doublet_Job Load_Cw_Doublet(const std::string& fixtures, const std::string& file_name, bool doublet = true)
{
    namespace pd = bremtok::pendrake;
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

    pd::Diffraction_Pattern_Type p;
    p.Title = "Three doublets";
    p.Scattering_Variable = "2theta";
    std::ifstream in(fixtures + "/fitting/cw_doublet.dat");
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
    j.jobt = doublet ? 1 : 0;
    j.lambda_ratio = j.lambda[1] / j.lambda[0];
    j.ratio = ref[0].start;
    j.ratio_code = ref[0].code;
    j.asym = {ref[1].start, ref[2].start};
    for (std::size_t i = 0; i < 6; ++i) {
        j.glob[i] = ref[3 + i].start;
        j.glob_code[i] = ref[3 + i].code;
    }
    j.nbac = 3;
    pd::Background_Points& b = pd::Background();
    b = pd::Background_Points{};
    b.nbkg = 3;
    for (std::size_t k = 0; k < 3; ++k) {
        b.bkg_x[k] = 20.0f + 15.0f * static_cast<float>(k);
        b.bkg_y[k] = ref[9 + k].start;
        j.bg_code[k] = ref[9 + k].code;
    }
    pd::Fit_Peak_Table& t = pd::Fit_Peaks();
    t = pd::Fit_Peak_Table{};
    t.region = {20.0f, b.bkg_y[0], true, 50.0f, b.bkg_y[2], true};
    t.npeaks_fit = 3;
    for (std::size_t m = 0; m < 3; ++m) {
        const Cw_Reference* e = &ref[12 + 4 * m];
        pd::Fit_Peak& k = t.peaks[m];
        k.x = e[0].start, k.height = e[1].start, k.fwhm = e[2].start, k.eta = e[3].start;
        k.code_x = e[0].code, k.code_int = e[1].code, k.code_width = e[2].code, k.code_4 = e[3].code;
    }
    pd::Set_Fit_Vector_CW();
    pd::Fit_Conditions().Maxfun = 100;
    return job;
}

}  // namespace pendrake_test
