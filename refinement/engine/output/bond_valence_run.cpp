// The bond-valence run: the .kvf written and read back, the .dis report, restraints, geometry CIF and bond-valence sums.
#include "refinement/engine/output/bond_valence_run.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/math_state.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/bondvalence/bond_valence.h"
#include "halvane/crystal/atom_listing.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/structure/distance_restraints.h"
#include "halvane/structure/file_lines.h"
#include "halvane/structure/geometry_state.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/output/kvf_lines.h"
#include "refinement/engine/output/whole_file.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace bv = halvane::bond_valence;

namespace {

// Turns one phase of the job into a .kvf text, reads that text back with the structure-file reader
// and feeds the resulting cell, group and atoms to the distance and bond-valence library.
// Kvf_Records builds the text from the job model; after the read back Run_Bond_Valence takes the
// structure from the reader and only its options from the job. Run_Scope holds what has to be
// undone: the library tolerance, the opened units and the bond-valence storage. The library tells
// its failures through global flags, so these are tested right after the calls that may set them.
const std::string Failed_End = " => PROGRAM Linkval finished in error!";

// The tolerance of the run, and the units it opened, put back on every way out.
class Run_Scope {
public:
    Run_Scope() { halvane::mathgen::Set_Eps(0.001f); }
    // Units are closed first and the tolerance goes back last, so a return from the middle of the
    // run leaves the library's default for the next caller. config_ is null unless Hold was
    // called, and a run without sums then releases nothing.
    ~Run_Scope()
    {
        for (Integer u : units_) io::Close_Unit(u);
        if (config_) bv::Deallocate_Bond_Valence_Config(*config_);
        halvane::mathgen::Init_Eps();
    }
    // Copying is barred because a second object would close the same units and release the same
    // configuration again.
    Run_Scope(const Run_Scope&) = delete;
    Run_Scope& operator=(const Run_Scope&) = delete;
    // A free unit opened on name; 0 when it cannot be.
    Integer Open(const std::string& name)
    {
        Integer u = 0;
        halvane::strings::Get_Free_Unit(u);
        // Only a unit that did open is recorded, so the destructor does not close one this run
        // never had.
        if (u < 1 || io::Open_Whole_File(u, name) != 0) return 0;
        units_.push_back(u);
        return u;
    }
    // Keeps the address and not a copy, so c must live longer than this object. It is called once
    // the configuration has been allocated.
    void Hold(bv::Bond_Valence_Config_Type& c) { config_ = &c; }

private:
    std::vector<Integer> units_;
    bv::Bond_Valence_Config_Type* config_ = nullptr;
};

// Builds the text in memory from the job model alone and opens nothing; phase k must already be
// known to lie in range. Values are paired with their standard deviations through Value_Sigma for
// the cell and Kvf_Atom_Line for the atoms.
std::vector<std::string> Kvf_Records(Integer k)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Phase_Atoms& at = m.Atoms;
    const auto& cell = ph.Phase_Cell(k);
    const auto& g = ph.Spg(k);
    std::vector<std::string> r = {"!", "Title " + std::string(text::Trimmed(" KVF-file generated from Bremtok for phase: " +
                                                                           ph.Phase_Name(k).value)),
                                  "!"};
    std::string cell_line = "Cell  ";
    for (int c = 0; c < 3; ++c) cell_line += " " + Value_Sigma(cell.Cell_Lengths[c], cell.Cell_Lengths_Std[c]);
    for (int c = 0; c < 3; ++c) cell_line += " " + Value_Sigma(cell.Cell_Angles[c], cell.Cell_Angles_Std[c]);
    r.push_back(cell_line);
    r.push_back("!");
    // Without a usable symbol the group is spelled out as one Symm line per operator. The count is
    // the smaller of the multiplicity and the symbols held, and a negative multiplicity counts as
    // none.
    if (text::Is_Blank(g.HM_Symbol.value) || text::Index(g.HM_Symbol.value, "unknown") > 0) {
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(g.Multiplicity, 0)), g.Op_Symbols.size());
        for (std::size_t i = 0; i < n; ++i) r.push_back("Symm  " + std::string(g.Op_Symbols[i].trimmed()));
    } else {
        r.push_back("SpGR  " + std::string(g.HM_Symbol.trimmed()));
    }
    r.push_back("!");
    // Atoms of all phases lie in one list, so phase k starts after those of the phases before it:
    // with 3 and 5 atoms in phases 1 and 2, noff is 8 and phase 3 starts at atom 9. The clamp
    // keeps the last index within NATS.
    Integer noff = 0;
    for (Integer q = 1; q < k; ++q) noff += ph.Nat(q);
    const Integer nat = std::clamp<Integer>(ph.Nat(k), 0, NATS - noff);
    if (nat > 0) {
        r.push_back("!  Atom-strings in the order: Label, Species, x, y, z, Biso, Occ [,2*Spin, charge]");
        for (Integer a = noff + 1; a <= noff + nat; ++a) {
            std::array<Real, 5> v{}, s{};
            for (int c = 0; c < 5; ++c) {
                v[static_cast<std::size_t>(c)] = at.Atom_Par(a, c + 1);
                // The sigma is looked up by the parameter's number, not by the atom, so value and
                // sigma share the same column c + 1.
                s[static_cast<std::size_t>(c)] = Parameter_Sigma(at.Atom_Par_Number(a, c + 1));
            }
            r.push_back(Kvf_Atom_Line(at.Atom(a).value, Kvf_Species(k, a), v, s));
        }
        r.push_back("!");
    }
    const std::vector<std::string> tail = Kvf_Instruction_Lines(k);
    r.insert(r.end(), tail.begin(), tail.end());
    return r;
}

}  // namespace

// Returns at once on a failure up to the setting up of the bond-valence tables. Later errors only
// clear ok, so the sums are still tried after a failed distance calculation.
bool Run_Bond_Valence(Integer k)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    if (k < 1 || k > std::min<Integer>(m.Flags.Nph, NPHT)) return false;
    bv::Bond_Valence_Config_Type config;  // outlives the scope that releases it
    Run_Scope scope;
    const std::string number = io::Format("(i0)", {k});
    // The phase number keeps the files of several phases apart: job code "abc" and phase 2 give
    // "abc_2.kvf" and "abc_2.dis".
    const std::string base = std::string(m.Patterns.Data_File_Name(0).trimmed()) + "_" + number;
    const std::string restraints = "HLVN_Restraints_" + number + ".tpcr";
    const std::string kvf = base + ".kvf";

    if (std::abs(ph.Jbt(k)) != 6) {
        // A file that cannot be written is reported, and so is the read back of what is there.
        Write_Whole_File(kvf, Kvf_Records(k));
    }

    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
    halvane::structure_files::File_Lines_Type lines;
    halvane::structure_files::Read_Structure_File(kvf, cell, spg, atoms, "KVF", std::nullopt, nullptr, &lines);
    // The .dis report is not open yet, so this failure goes to the messages and the listing
    // instead.
    if (halvane::structure_files::Structure_File_Error) {
        const std::string message(text::Trimmed(halvane::structure_files::Structure_File_Message.str()));
        Write_Message(message);
        io::Write_Formatted(Listing_Unit, "(/,a)", {" => " + message});
        io::Write_Formatted(Listing_Unit, "(a,/)", {Failed_End});
        return false;
    }

    const Integer dis = scope.Open(base + ".dis");
    if (dis == 0) {
        io::Write_Formatted(Listing_Unit, "(a)", {" => Error opening the file: " + base + ".dis," +
                                                      " probably there are two instances of the program running simultaneuously"});
        io::Write_Formatted(Listing_Unit, "(a)", {" => No calculation of distances/angles/BVS have been performed "});
        return false;
    }
    // An empty cif means that no geometry CIF is wanted or that its file did not open; the run
    // goes on in both cases, unlike a failed .dis.
    std::optional<int> cif;
    if (m.Flags.Rpa == -1 || m.Flags.Rpa == -4 || m.Flags.Rpa == -5)
        if (const Integer u = scope.Open(base + "_dis.cif"); u != 0) cif = u;

    io::Write_Formatted(dis, "(/,/,6(a,/))",
                        {"                      ==============================",
                         "                      ====== PROGRAM Linkval ======",
                         "                      ==============================",
                         "    ***********************************************************************",
                         "    * Distances, angles and Bond-Valence Sums from  *.kvf or *.cif files  *",
                         "    ***********************************************************************",
                         "            ( Bremtok authors, version: February 2010, bound to Bremtok )"});
    io::Write_Formatted(dis, "(/,a,/)", {" => Content of the Bremtok generated KVF file: "});
    for (const std::string& line : lines.Lines) io::Write_Formatted(dis, "(a)", {"         " + std::string(text::Trimmed(line))});
    // The file number is counted from 1, so a Seq_Count of 0 is printed as 1. The temperature is
    // that of pattern 1.
    io::Write_Formatted(dis, "(/,a,i9,f10.3,/)",
                        {" => PARVAL (Numfile/Temperature): ", m.Flags.Seq_Count + 1, m.Patterns.TSAMP(1)});
    halvane::cells::Write_Crystal_Cell(cell, dis);
    halvane::symmetry::Write_SpaceGroup_Info(spg, dis, true);
    halvane::atoms::Write_Atom_List(atoms, std::nullopt, dis);

    const bool sums = ph.Bvs_Word(k) == "BVS";
    if (sums) {
        bv::Allocate_Bond_Valence_Config(atoms.Num_Atoms, config);
        // Handed to the scope straight after the allocation, so the early return below also
        // releases it.
        scope.Hold(config);
        // The count is checked against the real length of the atom list, so a count larger than
        // the list cannot read past its end.
        for (int i = 0; i < atoms.Num_Atoms && i < static_cast<int>(atoms.Atoms.size()); ++i)
            config.Atoms[static_cast<std::size_t>(i)] = atoms.Atoms[static_cast<std::size_t>(i)];
        bv::Clear_Bond_Valence_Error();  // an earlier phase's or job's failure is not this one's
        bv::Species_Options options;
        options.multiplicity = spg.Multiplicity;
        options.tolerance = ph.Bvs_Tolerance(k);
        bv::Set_Species_List(config, options);
        // The parameter tables are looked up for the species just listed, so they are skipped when
        // that step failed; the one test below then reports either error.
        if (!bv::BV_Error_Flag) bv::Set_BV_Parameter_Tables(config);
        if (bv::BV_Error_Flag) {
            io::Write_Formatted(dis, "(a)", {text::Trimmed(bv::BV_Error_Text.str())});
            io::Write_Formatted(dis, "(/,a)", {Failed_End});
            return false;
        }
    }

    namespace geo = halvane::geometry;
    // With Jdi 4 the same calculation runs without a report unit, restraints file or CIF. It is
    // not left out, and in both cases it comes before the sums.
    if (ph.Jdi(k) != 4) {
        Integer restraint_unit = 0;
        // This unit is only picked here and is not recorded in the scope; the library gets it
        // together with the name of the restraints file.
        halvane::strings::Get_Free_Unit(restraint_unit);
        geo::List_Distances_Restraints(ph.Max_Dist(k), ph.Max_Angle(k), cell, spg, atoms, dis, restraint_unit, cif,
                                       restraints);
    } else {
        geo::List_Distances_Restraints(ph.Max_Dist(k), ph.Max_Angle(k), cell, spg, atoms);
    }
    bool ok = true;
    if (geo::Geometry_Error) {
        const std::string message(text::Trimmed(geo::Geometry_Error_Text.str()));
        io::Write_Formatted(dis, "(/,a)", {message});
        Write_Message(message);
        ok = false;
    }
    if (sums) {
        bv::BVS_Options options;
        options.file_code = base;
        bv::Calc_BVS(config, dis, options);
        if (bv::BV_Error_Flag) {
            io::Write_Formatted(dis, "(/,a)", {text::Trimmed(bv::BV_Error_Text.str())});
            ok = false;
        }
    }
    return ok;
}

}  // namespace bremtok::engine
