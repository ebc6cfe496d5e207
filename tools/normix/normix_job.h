// Normix's run state: the settings of the control file or dialogue, the observation list, the
// groups of equivalents and the symmetry of the job, shared by every stage of one run.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/base/tolerance.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/propagation_vectors.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "tools/normix/twin_law.h"

namespace bremtok::normix {

using halvane::math3d::Mat3_SP;
using halvane::math3d::Vec3_I;
using halvane::math3d::Vec3_SP;

inline constexpr int Max_Observations = 400000;
inline constexpr int Max_File_Kvectors = 48;
inline constexpr int Line_Length = 132;

struct Normix_Settings {
    bool control_mode = false;
    std::string control_file;
    std::string title = std::string(" Data reduction on the file: ");
    std::string input_file;
    std::string output_code;
    bool kvec_given = false;
    Vec3_SP kvec{};
    bool trans_given = false;
    Mat3_SP trans{};
    bool scale_given = false;
    float scale = 1.0f;
    bool stati = false;
    std::string spg_symbol;  // 20 characters at most
    bool eps_given = false;
    float eps = 0.01f;
    bool friedel = true;
    bool cell_given = false;
    halvane::cells::Cell_Type cell;
    bool wave_given = false;
    float wavelength = 0.0f;
    int hkl_type = 1;
    float warn_frac = 0.25f;
    bool powder = false;
    bool twin = false;
    bool domains = false;
    Twin_Law twin_law;
    std::string last_control_line;  // the buffer a layout without a text line of its own leaves
};

// The observation list, index i = 0 .. n-1 (observation i+1 of the listings).
struct Observations {
    std::vector<int> numor;
    std::vector<Vec3_SP> hkl;
    std::vector<float> inten, sigma;
    std::vector<std::array<float, 4>> angles;
    std::vector<int> ivk, cod;
    std::vector<float> lambda, ttheta, absorp, tbar;
    bool real_indices = false;
    std::vector<Vec3_SP> file_kvec;  // layout 7 with KVEC
    std::string data_format;        // 50 characters
    std::string line;               // the last line read as text
    int raised = 0;                 // intensities raised to the layout's floor
    int size() const { return static_cast<int>(hkl.size()); }
};

struct Groups {
    std::vector<int> ini, fin, neqv;  // observation numbers from 1
    std::vector<float> mean, sig;
    std::vector<int> dubious, ivk;
    std::vector<Vec3_I> hkl;
    std::vector<int> members;  // each group's observations (from 1) in index order, group after group
    std::vector<int> first;    // where each group's run of members begins
    int size() const { return static_cast<int>(ini.size()); }
    std::span<const int> Members(int gn) const
    {
        const std::size_t g = static_cast<std::size_t>(gn);
        return {members.data() + first[g], static_cast<std::size_t>(neqv[g])};
    }
};

struct Merge_Statistics {
    int rejected_absences = 0;
    int nobs = 0;
    float r_internal = 0.0f, r_weighted = 0.0f, average_intensity = 0.0f, average_sigma = 0.0f;
};

struct Normix_Job {
    Normix_Settings settings;
    Observations obs;
    halvane::symmetry::Space_Group_Type spg;
    halvane::kvectors::Propagation_Vector_Group_Type gk;
    Groups groups;
    std::vector<int> grp_of;  // per observation: the reference observation (from 1), 0 = none
    Merge_Statistics stats;
    int domain_rejected = 0;
    float domain_rejected_average = 0.0f;
    int out = -1, int_unit = -1, rej = -1;  // the three output units
};

// The text that marks a dubious group ("" or " <- Dubious reflection").
std::string_view Dubious_Marker(int dubious);

// The nearest integers of real indices, halves away from zero.
inline Vec3_I Nearest_Integers(const Vec3_SP& h)
{
    return {halvane::mathgen::Nint(h[0]), halvane::mathgen::Nint(h[1]), halvane::mathgen::Nint(h[2])};
}

}  // namespace bremtok::normix
