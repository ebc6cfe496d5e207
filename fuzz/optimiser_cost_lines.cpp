// Fuzz target: the cost-function lines of Heatwalk's kvf file (opti, coor, damin, dmax, tol,
// radi, wave) over the rutile structure, with its bond-valence set-up where a line asks for it,
// and the two reports; then the program's own keywords in the same lines. Input: the lines of
// the file.
//
// Damage table: Heatwalk's own lines of its kvf file (cost functions, keywords, vary, SIM_ANN)
//   run: Heatwalk r
//   fixture: heatwalk
//   damage: r.kvf
//   outputs: r.out r_sol.kvf r_gen.cif r.vesta
//   texts: 1-5
//   optional: 6:1 9:1 9:2 9:3 9:4
#include <cmath>

#include "fuzz/optimiser_fuzz.h"
#include "halvane/base/units.h"
#include "halvane/structure/coordination.h"
#include "optimiser/cost_setup.h"
#include "optimiser/kvf_keywords.h"
#include "optimiser/program_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace opt = bremtok::optimiser;
    const auto& s = bremtok_fuzz::Rutile();
    opt::Cell = s.cell;
    opt::Space_Group = s.spg;
    opt::Atoms = s.atoms;
    const auto lines = bremtok_fuzz::Kvf_Lines(bremtok_fuzz::As_Text(data, size));
    opt::Readn_Set_CostFunctPars(lines);
    const auto& c = opt::Cost_Function_Setup;
    bremtok_fuzz::Check(c.Bump_Count >= 0 && static_cast<std::size_t>(c.Bump_Count) <= c.Bump_Dmin.size() &&
                            c.Bump_Dmin.size() == c.Bump_Power.size() &&
                            c.Bump_Species_1.size() == c.Bump_Dmin.size() &&
                            c.Bump_Species_2.size() == c.Bump_Dmin.size(),
                        "anti-bump arrays out of step");
    for (int n = 0; n < opt::Num_Costs; ++n)
        bremtok_fuzz::Check(c.Cost_Active[n] == 0 || c.Cost_Active[n] == 1, "a flag neither 0 nor 1");
    if (!c.Cost_Error && (c.Cost_Active[5] || c.Cost_Active[6] || c.Cost_Active[9]))
        bremtok_fuzz::Check(c.BV_Config.Num_Atoms == 2 && c.Max_Coordination > 0, "no configuration for cost 5, 6 or 9");
    const int u = 62;
    if (halvane::io::Open_Unit(u, "", {halvane::io::Open_Status::Scratch}) == 0) {
        opt::Write_CostFunctPars(u);
        opt::Write_FinalCost(u);
        halvane::io::Close_Unit(u);
    }
    halvane::geometry::Deallocate_Coordination_Info();

    for (const auto& name : {opt::Hkl_Obs_File(lines), opt::Restraint_File(lines), opt::Profile_Obs_File(lines)})
        if (name) bremtok_fuzz::Check(name->empty() || (name->front() != ' ' && name->back() != ' '), "blanks around a name");
    const float dmin = opt::Min_Dspacing(lines);
    (void)dmin;
    if (const auto flags = opt::BVS_Restraint_Flags(lines, 2)) bremtok_fuzz::Check(flags->size() == 2, "not one flag per atom");
    if (const auto cmd = opt::VSR_Command_Text(lines))
        bremtok_fuzz::Check(cmd->find('!') == std::string::npos, "a comment left in the viewer commands");
    opt::Local_Opt_Given(lines);
    return 0;
}
