// The bond-valence step of the program: configuration with the probe ion, species, parameter
// tables and the one calculation of the run (sums, a bond-valence-sum map or an energy landscape).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/error_pair.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/bondvalence/bond_valence.h"
#include "halvane/bondvalence/bv_maps.h"
#include "halvane/bondvalence/bv_tables.h"
#include "tools/linkval/linkval_reports.h"
#include "tools/linkval/linkval_run.h"

namespace bremtok::linkval {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace bv = halvane::bond_valence;
constexpr int Con = io::Console_Out;

// The failure of a set-up step: on the console and the listing, then the stop.
[[noreturn]] void Stop_With(std::string_view what)
{
    // The reason comes from the module's global error text, so this must run before anything else
    // overwrites it.
    const std::string line = "    " + std::string(what) + ": " + std::string(text::Trimmed(bv::BV_Error_Text.str()));
    for (std::string_view l : {std::string_view(""), std::string_view(line), Failed_End, std::string_view("")})
        io::Write_Record(Con, l);
    for (std::string_view l : {std::string_view(""), std::string_view(line), Failed_End})
        io::Write_Record(Listing_Unit, l);
    // Ends the program with status 1. Callers rely on not getting control back and have no
    // recovery path after the call.
    halvane::program::Stop_Program(1);
}

void Write_Lines(std::initializer_list<std::string_view> lines)
{
    for (std::string_view l : lines) io::Write_Record(Listing_Unit, l);
}

// A reference number outside the table falls back to row 0, so both -1 and Num_BV_References give
// the text of that row. The result is a view into the table, not a copy.
std::string_view Reference_Text(int ref)
{
    if (ref < 0 || ref >= bv::Num_BV_References) ref = 0;
    return text::Trimmed(bv::data::BV_Reference_Rows[static_cast<std::size_t>(ref)]);
}

// Prints one block per cation-anion pair from the pair tables, so it has to run after
// Set_BVEL_Parameter_Tables has succeeded.
void List_Morse_Parameters(const bv::Bond_Valence_Config_Type& c, bool soft)
{
    Write_Lines({"",
                 " Bond-Valence Energy parameters (D0,Rmin,alpha) for Morse Potential:  D0*[{exp(alpha(dmin-d))-1}^2-1]",
                 "   (data read from internal table, provided by the user or calculated from softBVS parameters)", ""});
    if (soft) Write_Lines({" Morse parameters D0 and Rmin calculated from softBVS parameters", ""});
    for (int i = 1; i <= c.Num_Cations; ++i)
        for (int j = 1; j <= c.Num_Anions; ++j) {
            // Species are numbered from 1 with the cations first and the anions after them. With 2
            // cations, the first anion is type 3 and its name sits at Species[2]. The Pair_
            // lookups take the 1-based numbers, the vectors need the - 1.
            const int k = c.Num_Cations + j;
            const std::string& si = c.Species[static_cast<std::size_t>(i - 1)];
            const std::string& sk = c.Species[static_cast<std::size_t>(k - 1)];
            io::Write_Formatted(Listing_Unit, "(a,i3,a,a4,a,i3,a,a4)", {"   Type", i, ": ", si, " with type", k, ": ", sk});
            io::Write_Formatted(Listing_Unit, "(a,f9.5,a,f9.5,a,f9.5)",
                                {"    D0  =", bv::Pair_Morse_D0(i, k), "       Rmin =", bv::Pair_Rmin(i, k),
                                 "  Alpha =", bv::Pair_Alpha(i, k)});
            io::Write_Formatted(Listing_Unit, "(a,f9.5,a,f9.5,a,f9.5,a,a)",
                                {"  Av. Coord.=", bv::Pair_Avg_Coord(i, k), "    R0  =", bv::Pair_R0(i, k),
                                 "   R-cutoff =", bv::Pair_Cutoff(i, k), "   => Reference: ",
                                 Reference_Text(bv::Pair_Ref(i, k))});
            io::Write_Formatted(Listing_Unit, "(a,a4,a,f6.3,a,a,a4,a,f6.3,a)",
                                {"   Cation (Eff. radius): ", si, "(", c.Radius[static_cast<std::size_t>(i - 1)], ")   ",
                                 "   Anion  (Eff. radius): ", sk, "(", c.Radius[static_cast<std::size_t>(k - 1)], ")"});
            io::Write_Record(Listing_Unit, "");
        }
}

// Fills run.Bond_Valence_Config from the structure's atoms, then derives its species list. The
// tables and the calculation both work on that configuration, so this comes first. A failure in
// the species step ends the program.
void Build_Configuration(Linkval_Run& run)
{
    const Linkval_Instructions& ins = run.Instructions;
    bv::Bond_Valence_Config_Type& c = run.Bond_Valence_Config;
    const auto& atoms = run.Structure_Atoms.Atoms;
    const int n = static_cast<int>(atoms.size());
    const bool map = ins.Bvs_Map || ins.Bvel_Map;
    // A map needs one slot more than the structure has atoms: the probe ion takes the last one,
    // index n, and the copy loop below fills 0 to n - 1.
    bv::Allocate_Bond_Valence_Config(map ? n + 1 : n, c);
    if (map) {
        auto& probe = c.Atoms[static_cast<std::size_t>(n)];
        probe.Label = ins.Probe_Species;
        probe.Chem_Symbol = ins.Probe_Symbol;
        probe.Sfac_Symbol = ins.Probe_Species;
        probe.Charge = ins.Probe_Charge;
    }
    for (int i = 0; i < n; ++i) c.Atoms[static_cast<std::size_t>(i)] = atoms[static_cast<std::size_t>(i)];
    bv::Species_Options options;
    options.multiplicity = run.Space_Group.Multiplicity;
    options.tolerance = ins.Tol;
    // Just the energy landscape asks for the covalent option and passes on the softBVS choice
    // here; otherwise both options keep their defaults.
    if (ins.Bvel_Map) {
        options.covalent = true;
        options.table = ins.Softbvs;
    }
    // The atoms and the probe must be in place by now, because the species are drawn from the
    // configuration; a probe added later would be missing from them.
    bv::Set_Species_List(c, options);
    if (bv::BV_Error_Flag) Stop_With("Species on list");
    // Needs the species list just built but no parameter tables, which is why the distortion
    // report also works in a run without charges.
    if (ins.Vdist) Polyhedra_Distortion(c, run.Space_Group, run.Crystal_Cell, Listing_Unit);
}

// Loads the pair parameters for the species in the configuration, so Build_Configuration must have
// run. Parameter lines from the user are handed over when given, an empty list otherwise. An error
// from either branch ends the program at the bottom.
void Set_Tables(Linkval_Run& run)
{
    const Linkval_Instructions& ins = run.Instructions;
    bv::Bond_Valence_Config_Type& c = run.Bond_Valence_Config;
    if (ins.Bvel_Map) {
        Write_Lines({"", "    ---------------------------------------------------",
                     "       Calculation of Bond-Valence Energy Landscape Map",
                     "    ---------------------------------------------------", ""});
        const std::vector<std::string> none;
        bv::Set_BVEL_Parameter_Tables(c, ins.Bvelpar_Given ? ins.Bvelpar_Lines : none, ins.Softbvs);
        // The listing is skipped after an error, since the pair tables it reads may then be
        // incomplete.
        if (!bv::BV_Error_Flag) List_Morse_Parameters(c, ins.Softbvs);
    } else {
        const std::vector<std::string> none;
        // The sums go on without the pairs no table holds: an atom bonded through one gets none.
        bv::Set_BV_Parameter_Tables(c, ins.Bvpar_Given ? ins.Bvpar_Lines : none, ins.Softbvs,
                                    ins.Bvs_Map ? nullptr : &run.Lacking_Pairs);
    }
    if (bv::BV_Error_Flag) Stop_With("Setting Table");
}

void Write_Cutoff(float cutoff)
{
    io::Write_Record(Listing_Unit, "");
    io::Write_Formatted(Listing_Unit, "(a,f10.4,a)", {" => Global distance cutoff:", cutoff, " angstroms"});
}

// The fraction is a percentage of the whole cell: 50 cubic angstroms in a cell of 400 print as
// 12.50 %.
void Write_Volume(float volume, float cell_volume)
{
    io::Write_Formatted(Listing_Unit, "(a,f10.4,a)",
                        {" => Available volume for ion mobility in the unit cell:", volume, " angstroms^3"});
    io::Write_Formatted(Listing_Unit, "(a,f10.2,a)",
                        {" => Volume  fraction for ion mobility in the unit cell:", 100.0f * volume / cell_volume, " %"});
}

// Runs the calculation chosen by the instructions. Errors are left in the global flag instead of
// stopping the program, and Calculate_Bond_Valence reports them once this returns.
void Calculate(Linkval_Run& run)
{
    const Linkval_Instructions& ins = run.Instructions;
    bv::Bond_Valence_Config_Type& c = run.Bond_Valence_Config;
    const float cell_volume = run.Crystal_Cell.Volume;
    // The map routines return without a file and without a word on an empty grid: said here,
    // so that the closing lines name no map.
    if ((ins.Bvs_Map || ins.Bvel_Map) && (ins.Nx < 1 || ins.Ny < 1 || ins.Nz < 1)) {
        halvane::Set_Error(bv::BV_Error_Flag, bv::BV_Error_Text, " => The map grid needs at least one point along a, b and c");
        return;
    }
    if (ins.Bvs_Map) {
        Write_Lines({"", "    ----------------------------------------------------------",
                     "       Calculation of Bond-Valence Map with softBVS parameters",
                     "    ----------------------------------------------------------", ""});
        Write_Cutoff(ins.Map_Cutoff);
        bv::BVS_Map_Options o;
        float volume = 0.0f;
        // A delta of 0.001 or less counts as not requested: the option stays unset, no volume is
        // asked for, and the lines that test o.delta afterwards are left out.
        if (ins.Delta > 0.001f) {
            o.delta = ins.Delta;
            o.mobility_volume = &volume;
        }
        bv::Calc_BVS_Map(c, run.Space_Group, run.Crystal_Cell, run.Code, ins.Nx, ins.Ny, ins.Nz, ins.Probe_Species,
                         ins.Map_Cutoff, o);
        if (o.delta && !bv::BV_Error_Flag) {
            io::Write_Formatted(Listing_Unit, "(a,f10.4,a)",
                                {" => Delta (Output for valence +/- delta):", ins.Delta, " valence units"});
            Write_Volume(volume, cell_volume);
        }
    } else if (ins.Bvel_Map) {
        Write_Cutoff(ins.Map_Cutoff);
        bv::BVEL_Map_Options o;
        float volume = 0.0f, emin = 0.0f;
        std::int32_t npix = 0;
        // Same scheme as for the valence map but with a threshold of 0.01. The volume, lowest
        // energy and pixel count are locals filled through pointers, so they must outlive the call
        // to Calc_BVEL_Map.
        if (ins.Delta > 0.01f) {
            o.delta = ins.Delta;
            o.mobility_volume = &volume;
            o.emin = &emin;
            o.npix = &npix;
        }
        if (ins.Outmap) o.density_map_layout = ins.Qnmp;
        bv::Calc_BVEL_Map(c, run.Space_Group, run.Crystal_Cell, run.Code, ins.Nx, ins.Ny, ins.Nz, ins.Probe_Species,
                          ins.Map_Cutoff, o);
        // The locals still hold their initial zeros if no delta was requested, and may not be
        // final after an error, so they are printed in neither case.
        if (o.delta && !bv::BV_Error_Flag) {
            io::Write_Record(Listing_Unit, "");
            io::Write_Formatted(Listing_Unit, "(a,f10.4,a)",
                                {" => Value of Delta (for volume calculation) :", ins.Delta, " eV"});
            Write_Volume(volume, cell_volume);
            io::Write_Formatted(Listing_Unit, "(a,f10.4)", {" => Minum Energy (in eV):", emin});
            io::Write_Formatted(Listing_Unit, "(a,i8)", {" => Number of pixels with Emin < Energy < Emin+Delta: ", npix});
        }
    } else {
        bv::BVS_Options o;
        o.file_code = run.Code;
        // Goes with the collecting of lacking pairs in Set_Tables: since the tables may have gaps,
        // the sums have to pass over those pairs.
        o.skip_lacking_pairs = true;
        bv::Calc_BVS(c, Listing_Unit, o);
        // An atom without a bond has no sum, and the index is not given: said on the console too.
        // A pair without parameters that left an atom without bonds ends the run as any other.
        for (const std::string& pair : bv::BVS_Last.unbonded_pairs)
            if (std::find(run.Lacking_Pairs.begin(), run.Lacking_Pairs.end(), pair) == run.Lacking_Pairs.end())
                run.Lacking_Pairs.push_back(pair);
        if (!bv::BVS_Last.gii_given) {
            io::Write_Record(Con, "");
            io::Write_Record(Con, " => No Global Instability Index: it needs the sum of every atom");
            for (const std::string& why : bv::BVS_Last.unsummed) io::Write_Record(Con, "    no sum for " + why);
        }
    }
}

}  // namespace

// Entry point of the step, running configuration, tables and calculation in that order. Without
// charges it goes no further than the configuration and a notice in the listing.
void Calculate_Bond_Valence(Linkval_Run& run)
{
    const Linkval_Instructions& ins = run.Instructions;
    // The configuration is also built without charges when a distortion report or a map is
    // requested, so a species error can still end such a run here.
    if (run.Charges_Given || ins.Vdist || ins.Bvs_Map || ins.Bvel_Map) Build_Configuration(run);
    if (run.Charges_Given) {
        Set_Tables(run);
        Calculate(run);
    } else {
        io::Write_Record(Listing_Unit, "");
        io::Write_Record(Listing_Unit, " => Bond-Valence calculations imposible: ionic charges must be provided!");
    }
    // Set-up failures have already ended the program inside Stop_With. What arrives here is an
    // error from the calculation, such as an empty map grid; it is written to both outputs and
    // control returns to the caller with the flag still set.
    if (bv::BV_Error_Flag) {
        io::Write_Record(Listing_Unit, "");
        io::Write_Record(Listing_Unit, bv::BV_Error_Text.str());
        io::Write_Record(Con, "");
        io::Write_Record(Con, bv::BV_Error_Text.str());
    }
}

}  // namespace bremtok::linkval
