// Fuzz target: Quenmap's atom cluster file (Read_Cluster_File over code.enl, then Place_Cluster
// and Rotate_Scene). Input: the file's bytes, written in a scratch directory of the target's own;
// the map holds a monoclinic cell, P 1 21/c 1 (four operators) and two atoms. The cluster keeps
// only entries within them: each link names at most ten neighbours, every one an entry; the
// places are finite, about their mean, inside the plot box; the scene's frame keeps distances.
//
// Damage table: Quenmap's atom cluster file (code.enl) of its isosurface view
//   run: quenmap_read enl c.enl
//   fixture: quenmap_enl
//   damage: c.enl
//   texts: 1
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fourier/gui/atom_cluster.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/view_state.h"
#include "fuzz/fuzz_input.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "kit/kit.h"
#include "kit/script.h"

namespace q = bremtok::quenmap;
namespace fs = std::filesystem;

namespace {

const fs::path& Scratch()
{
    static const fs::path& dir = []() -> const fs::path& {
        kit::WInitialise();
        q::Map_Model& m = q::Model();
        halvane::cells::Set_Crystal_Cell({7.0f, 5.0f, 6.0f}, {90.0f, 105.0f, 90.0f}, m.Cell);
        halvane::symmetry::Set_SpaceGroup("P 1 21/c 1", m.SpG);
        halvane::atoms::Allocate_Atom_List(2, m.Atoms);
        m.Atoms.Atoms[0].X = {0.1f, 0.2f, 0.3f};
        m.Atoms.Atoms[1].X = {0.35f, 0.15f, 0.05f};
        q::Main_State().Code_Name = "f";
        return bremtok_fuzz::Scratch_Directory("bremtok_fuzz_quenmap_cluster");
    }();
    fs::current_path(dir);
    return dir;
}

float Length(const std::array<float, 3>& p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path& dir = Scratch();
    kit::script::Reset();
    std::ofstream(dir / "f.enl", std::ios::binary | std::ios::trunc) << bremtok_fuzz::As_Text(data, size);
    q::View_State& v = q::View();
    v.Cluster_Loaded = false;
    v.Cluster_Count = 0;
    v.Cluster_Links.clear(), v.Cluster_Frac.clear(), v.Cluster_Cart.clear();
    v.Scene_Axis = {{{0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    q::Read_Cluster_File();
    const auto n = static_cast<std::size_t>(v.Cluster_Count);
    bremtok_fuzz::Check(v.Cluster_Count >= 0 && v.Cluster_Links.size() == n && v.Cluster_Frac.size() == n &&
                            v.Cluster_Cart.size() == n,
                        "the cluster's arrays differ from its count");
    bremtok_fuzz::Check(v.Cluster_Loaded == (n > 0), "a cluster loaded without entries");
    std::array<double, 3> sum{};
    for (std::size_t k = 0; k < n; ++k) {
        const auto& links = v.Cluster_Links[k];
        bremtok_fuzz::Check(links[0] >= 1 && links[0] <= 2, "an entry of no atom");
        bremtok_fuzz::Check(links[1] >= 0 && links[1] <= q::Cluster_Max_Neighbours, "more than ten neighbours");
        for (int j = 0; j < links[1]; ++j) {
            const int to = links[static_cast<std::size_t>(2 + j)];
            bremtok_fuzz::Check(to >= 1 && to <= v.Cluster_Count, "a neighbour that is no entry");
        }
        const auto& p = v.Cluster_Cart[k];
        for (int i = 0; i < 3; ++i) {
            bremtok_fuzz::Check(std::isfinite(p[i]), "a place not finite");
            sum[static_cast<std::size_t>(i)] += p[i];
        }
        bremtok_fuzz::Check(p[0] >= v.Box_U_Min - 1e-4f && p[0] <= v.Box_U_Max + 1e-4f && p[1] >= v.Box_V_Min - 1e-4f &&
                                p[1] <= v.Box_V_Max + 1e-4f,
                            "an entry outside the plot box");
    }
    for (double s : sum)
        bremtok_fuzz::Check(n == 0 || std::abs(s / static_cast<double>(n)) < 1e-3, "the places not about their mean");
    std::vector<float> before;
    for (const auto& p : v.Cluster_Cart) before.push_back(Length(p));
    q::Rotate_Scene();
    for (std::size_t k = 0; k < n; ++k)
        bremtok_fuzz::Check(std::abs(Length(v.Cluster_Cart[k]) - before[k]) < 1e-3f, "the scene's frame changed a distance");
    fs::remove(dir / "f.enl");
    return 0;
}
