// The bond-valence program's main sequence: command line, input, listing, charge check,
// instructions, CIF or kvf copy, distances, bond valence and closing lines.
#include "tools/linkval/linkval_run.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/math_state.h"
#include "halvane/base/program.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/crystal/atom_listing.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/structure/cif_atom_types.h"
#include "halvane/structure/cif_items.h"
#include "halvane/structure/cif_writer.h"
#include "halvane/structure/distance_restraints.h"
#include "halvane/structure/geometry_state.h"
#include "halvane/structure/kvf_lines.h"
#include "halvane/structure/kvf_writers.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "tools/linkval/linkval_reports.h"

namespace bremtok::linkval {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace sf = halvane::structure_files;
namespace geo = halvane::geometry;
constexpr int Con = io::Console_Out;

constexpr std::string_view Version_Line = "                     (Bremtok suite, version December 2026)";

void Write_Banner(int u)
{
    for (std::string_view l : std::initializer_list<std::string_view>{"", "", "                      ==============================",
                               "                      ====== PROGRAM Linkval ======",
                               "                      ==============================",
                               "    ***********************************************************************",
                               "    * Distances, angles and Bond-Valence Sums from  *.kvf or *.cif files  *",
                               "    *     Calculation of BVS and Bond-Valence Energy Landscape maps       *",
                               "    ***********************************************************************",
                               Version_Line, ""})
        io::Write_Record(u, l);
}

[[noreturn]] void Stop() { halvane::program::Stop_Program(1); }

bool File_Exists(const std::string& name)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec);
}

// Also for a file not written yet (the listing is renamed into place when closed).
bool Same_File(const std::string& a, const std::string& b)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (a == b || fs::equivalent(a, b, ec)) return true;
    const auto normal = [](const std::string& name, std::error_code& e) {
        const fs::path p = fs::absolute(name, e);
        return e ? p : fs::weakly_canonical(p, e);
    };
    std::error_code ea, eb;
    const fs::path pa = normal(a, ea), pb = normal(b, eb);
    return !ea && !eb && pa == pb;
}

// A CIF block name holds no blanks: the title's words joined by underscores.
std::string Block_Name(std::string_view title)
{
    std::string b(text::Trimmed(text::Adjust_Left(title)));
    for (char& c : b)
        if (c == ' ' || c == '\t') c = '_';
    return b;
}

// The lines of the first data block (after a leading data_global), the block the CIF reader reads.
void First_Cif_Block(const std::vector<std::string>& lines, int& first, int& last)
{
    const int n = static_cast<int>(lines.size());
    first = 1;
    last = n;
    std::string rest;
    int i = 1;
    if (!sf::Find_Cif_Item(lines, i, n, "data_", rest, true)) return;
    if (halvane::strings::L_Case(sf::Cif_Working_Line(lines[static_cast<std::size_t>(i - 1)])).starts_with("data_global")) {
        ++i;
        if (!sf::Find_Cif_Item(lines, i, n, "data_", rest, true)) return;
    }
    first = i;
    int next = i + 1;
    if (sf::Find_Cif_Item(lines, next, n, "data_", rest, true)) last = next - 1;
}

// The neighbour table holds at most 2^24 entries, at least one per pair of atoms: a list of more
// atoms than this can never be treated, and is refused by the reader before it is kept.
constexpr int Max_Atoms = 4096;

void Read_Input(Linkval_Run& run)
{
    sf::Structure_Atom_Limit = Max_Atoms;
    const std::string kvf = run.Code + ".kvf";
    const bool have_kvf = File_Exists(kvf);
    run.Start_Time = std::clock();
    if (have_kvf) {
        sf::Read_Structure_File(kvf, run.Crystal_Cell, run.Space_Group, run.Structure_Atoms, "KVF", std::nullopt,
                                nullptr, &run.Input_Lines);
        run.Kind = Input_Kind::Kvf;
    } else {
        const std::string cif = run.Code + ".cif";
        if (!File_Exists(cif)) {
            // A name that is there but cannot be read is said as such, not as missing.
            const std::string missing = " File: " + run.Code + ".kvf (or .cif) does'nt exist!";
            const std::string why = io::File_Reading_Problem(std::filesystem::exists(kvf) ? kvf : cif, missing);
            io::Write_Record(Con, why.empty() ? missing : why);
            Stop();
        }
        sf::Read_Structure_File(cif, run.Crystal_Cell, run.Space_Group, run.Structure_Atoms, "CIF", std::nullopt,
                                nullptr, &run.Input_Lines);
        run.Kind = Input_Kind::Cif;
    }
    if (sf::Structure_File_Error) {
        io::Write_Record(Con, sf::Structure_File_Refusal(run.Kind == Input_Kind::Kvf ? kvf : run.Code + ".cif"));
        io::Write_Record(Con, "");
        io::Write_Record(Con, Failed_End);
        Stop();
    }
    // A last line without its line end was read as written: said.
    sf::Write_Structure_File_Warning(Con);
    // The instructions' values are checked before any output is opened: a refused one replaces
    // no listing.
    if (run.Kind == Input_Kind::Kvf) {
        Linkval_Instructions checked;
        if (const std::string why = Read_Instructions(run.Input_Lines.Lines, checked, std::nullopt, kvf); !why.empty()) {
            io::Write_Record(Con, " => " + why);
            io::Write_Record(Con, "");
            io::Write_Record(Con, Failed_End);
            Stop();
        }
    }
    // A repeated atom would multiply every neighbour list, and the angles and restraints with it.
    if (run.Kind == Input_Kind::Kvf) {
        const auto& lines = run.Input_Lines;
        int earlier = 0;
        if (const int line = sf::Repeated_Atom_Line(lines.Lines, 1, lines.Num_Lines, earlier); line > 0) {
            io::Write_Record(Con, io::Format("(a,i0,a,i0)", {" => The ATOM line ", line, " repeats the atom of line ", earlier}));
            io::Write_Record(Con, "");
            io::Write_Record(Con, Failed_End);
            Stop();
        }
    }
    // The charges of a CIF stand in its atom types, which the structure reader leaves aside.
    if (run.Kind == Input_Kind::Cif) {
        int first = 1, last = 0;
        First_Cif_Block(run.Input_Lines.Lines, first, last);
        sf::Get_Cif_Charges(run.Input_Lines.Lines, first, last, run.Structure_Atoms);
    }
}

void Echo_Input(Linkval_Run& run)
{
    if (run.Kind == Input_Kind::Cif) {
        io::Write_Record(Listing_Unit, " => Data obtained from CIF file: " + run.Code + ".cif");
        io::Write_Record(Listing_Unit, "");
        if (io::Open_Whole_File(Kvf_Unit, "KVF_file.kvf") != 0) {
            io::Write_Record(Con, " => " + io::Cannot_Open_Message("KVF_file.kvf"));
            return;
        }
        io::Write_Record(Kvf_Unit, "Title  KVF-file generated from CIF file: " + run.Code + ".cif");
        sf::Write_KVF(Kvf_Unit, run.Crystal_Cell, run.Space_Group, run.Structure_Atoms);
        if (io::Close_Unit(Kvf_Unit) != 0) {
            io::Write_Record(Con, " => " + io::Write_Failure_Message("KVF_file.kvf"));
            return;
        }
        io::Write_Record(Con, " => A KVF-file has been generated from CIF -> KVF_file.kvf");
        io::Write_Record(Con, "    This file may be used to add instructions for Linkval");
        return;
    }
    io::Write_Record(Listing_Unit, " => Content of the input file: ");
    io::Write_Record(Listing_Unit, "");
    for (const std::string& l : run.Input_Lines.Lines)
        io::Write_Record(Listing_Unit, "          " + std::string(text::Trimmed(l)));
}

void Check_Charges(Linkval_Run& run)
{
    const auto& atoms = run.Structure_Atoms.Atoms;
    for (const auto& a : atoms)
        if (!(std::abs(a.Charge) > 0.001f)) {
            run.Charges_Given = false;
            return;
        }
    float positive = 0.0f, negative = 0.0f;
    for (const auto& a : atoms) (a.Charge > 0.0f ? positive : negative) += a.Charge * a.Occ;
    io::Write_Record(Listing_Unit, "");
    io::Write_Formatted(Listing_Unit, "(a,f10.4)", {" => Weighted positive charge of the asymmetric unit: ", positive});
    io::Write_Formatted(Listing_Unit, "(a,f10.4)", {" => Weighted negative charge of the asymmetric unit: ", negative});
    const float total = positive + negative;
    if (std::abs(total) > 0.1f)
        io::Write_Formatted(Listing_Unit, "(a,f10.4)",
                            {" => WARNING!! Electro-neutrality is not satisfied (q > 0.1), total charge: ", total});
    else
        io::Write_Formatted(Listing_Unit, "(a,f10.4)",
                            {" => Electro-neutrality satisfied (q <= 0.1), total charge: ", total});
}

void List_Distances(Linkval_Run& run)
{
    const Linkval_Instructions& ins = run.Instructions;
    const auto& cell = run.Crystal_Cell;
    const auto& spg = run.Space_Group;
    const auto& atoms = run.Structure_Atoms;
    if (ins.Restr && ins.Restr_File_Given) {
        const std::string name(text::Trimmed(ins.Restr_File));
        // The restraints file is replaced: never the input or the listing.
        for (const std::string& own : {run.Code + ".kvf", run.Code + ".bvs"})
            if (Same_File(name, own)) {
                const std::string line = " => The restraints file " + name + " is the file " + own + ": give another name";
                for (int u : {Listing_Unit, Con}) io::Write_Record(u, line);
                io::Write_Record(Con, Failed_End);
                Stop();
            }
        io::Write_List(Con, {name + "   => rdmax,ramin: ", ins.rdmax, ins.ramin});
        geo::List_Distances_Restraints(ins.Dmax, ins.Dangle, cell, spg, atoms, Listing_Unit, Restraints_Unit,
                                       std::nullopt, name, ins.rdmax, ins.ramin);
    } else if (ins.Restr) {
        geo::List_Distances_Restraints(ins.Dmax, ins.Dangle, cell, spg, atoms, Listing_Unit, Restraints_Unit,
                                       std::nullopt, std::nullopt, ins.rdmax, ins.ramin);
    } else if (ins.Distan) {
        geo::List_Distances_Restraints(ins.Dmax, ins.Dangle, cell, spg, atoms, Listing_Unit);
    } else {
        geo::List_Distances_Restraints(ins.Dmax, ins.Dangle, cell, spg, atoms);
    }
    if (geo::Geometry_Error) {
        io::Write_Record(Listing_Unit, "");
        io::Write_Record(Listing_Unit, geo::Geometry_Error_Text.str());
        io::Write_Record(Con, "");
        io::Write_Record(Con, geo::Geometry_Error_Text.str());
        Stop();
    }
}

void Closing_Lines(Linkval_Run& run)
{
    const Linkval_Instructions& ins = run.Instructions;
    // Without charges the run lists its distances but cannot make its bond-valence sums: it ends
    // in error (status 1), and its end line says so.
    // Pairs without parameters leave the sums through them undone: in error as well, naming them.
    // A VESTA file not written is named with the system's reason, and the run ends in error.
    if (ins.Bvs_Map || ins.Bvel_Map) run.Vesta_Refused = !Write_Structure_Vesta(run);
    std::string end_line = " => Normal End of: PROGRAM Linkval ";
    if (run.Vesta_Refused) {
        end_line = std::string(Failed_End) + " (the VESTA file " + Structure_Vesta_Name(run) + " is not written)";
    } else if (!run.Charges_Given) {
        end_line = std::string(Failed_End) + " (no bond-valence sums: ionic charges must be provided)";
    } else if (!run.Lacking_Pairs.empty()) {
        end_line = std::string(Failed_End) + " (no bond-valence parameters for:";
        for (const std::string& p : run.Lacking_Pairs) end_line += " " + p;
        end_line += ")";
    }
    io::Write_Record(Con, "");
    io::Write_Record(Con, end_line);
    io::Write_Record(Con, " => Global results in File: " + run.Code + ".bvs");
    // A file the calculation did not write is not named.
    if (run.Charges_Given) {
        std::vector<std::string> lines;
        if (ins.Bvs_Map) {
            lines.push_back(" => Bond Valence Map in File: " + run.Code + ".map");
        } else if (ins.Bvel_Map) {
            // The landscape is the grid file, and with OUTMAP the map file as well.
            lines.push_back(" => Bond Valence Energy Landscape in File: " + run.Code + "_bvel.pgrid");
            if (ins.Outmap) lines.push_back(" => Bond Valence Energy Landscape in File: " + run.Code + ".map");
        } else {
            lines.push_back(" => Summary of BVS in File: " + run.Code + "_sum.bvs");
        }
        for (const std::string& l : lines) {
            io::Write_Record(Con, l);
            io::Write_Record(Listing_Unit, l);
        }
    }
    if (ins.Bvs_Map || ins.Bvel_Map) {
        const std::string line = run.Vesta_Refused ? " => " + io::Write_Failure_Message(Structure_Vesta_Name(run))
                                                   : " => VESTA File: " + Structure_Vesta_Name(run);
        io::Write_Record(Con, line);
        io::Write_Record(Listing_Unit, line);
    }
    const float cpu = static_cast<float>(std::clock() - run.Start_Time) / static_cast<float>(CLOCKS_PER_SEC);
    io::Write_Record(Listing_Unit, "");
    io::Write_Record(Listing_Unit, end_line);
    for (int u : {Con, Listing_Unit}) io::Write_Formatted(u, "(a,f8.4,a)", {" => CPU-time: ", cpu, " seconds"});
}

}  // namespace

std::string Code_From_Word(std::string_view word)
{
    std::string code(word);
    if (const auto p = code.find(".kvf"); p != std::string::npos) code.resize(p);
    if (const auto p = code.find(".cif"); p != std::string::npos) code.resize(p);
    return code;
}

void Linkval_Main(std::span<const std::string> args)
{
    io::Reserve_Units({Listing_Unit, Kvf_Unit, Restraints_Unit});
    Linkval_Run run;
    const bool from_command_line = !args.empty() && !text::Is_Blank(args[0]);
    if (from_command_line) run.Code = Code_From_Word(args[0]);

    Write_Banner(Con);
    io::Write_Record(Con, " ");
    halvane::mathgen::Set_Eps(0.001f);

    if (!from_command_line) {
        io::Write_Record(Con, " => Code of the file xx.kvf(cif) (give xx): ");
        io::Flush_Unit(Con);
        std::string answer;
        if (io::Read_Record(io::Console_In, answer) != 0) answer.clear();
        if (answer.size() > Long_Text_Length) answer.resize(Long_Text_Length);
        if (text::Is_Blank(answer)) Stop();
        run.Code = answer;
    }
    run.Code = std::string(text::Trimmed(run.Code));

    Read_Input(run);

    const std::string listing = run.Code + ".bvs";
    if (io::Open_Whole_File(Listing_Unit, listing) != 0) {
        io::Write_Record(Con, " => " + io::Cannot_Open_Message(listing));
        io::Write_Record(Con, Failed_End);
        Stop();
    }
    Write_Banner(Listing_Unit);
    io::Write_Record(Listing_Unit, " ");
    io::Write_Record(Listing_Unit, "");

    Linkval_Instructions& ins = run.Instructions;
    Set_Instruction_Defaults(ins);
    Echo_Input(run);

    io::Write_Record(Listing_Unit, " ");
    io::Write_Record(Listing_Unit, "");
    halvane::cells::Write_Crystal_Cell(run.Crystal_Cell, Listing_Unit);
    halvane::symmetry::Write_SpaceGroup_Info(run.Space_Group, Listing_Unit, true);
    if (run.Kind == Input_Kind::Cif) sf::Write_Structure_File_Note(Listing_Unit);
    halvane::atoms::Write_Atom_List(run.Structure_Atoms, std::nullopt, Listing_Unit);

    Check_Charges(run);

    ins.Tol = 30.0f;
    if (run.Kind == Input_Kind::Kvf)
        Read_Instructions(run.Input_Lines.Lines, ins, Listing_Unit);
    else
        ins.Distan = true;
    // A bond-valence-sum map is always made with the soft parameters, and it is the map of the
    // run when the energy landscape is asked for as well: its tables are the ones it needs.
    if (ins.Bvs_Map) {
        ins.Softbvs = true;
        ins.Bvel_Map = false;
    }

    List_Distances(run);
    if (ins.Vdist) Bond_Distributions(run.Structure_Atoms, ins.Dmax, Listing_Unit);

    Calculate_Bond_Valence(run);
    // A calculation that failed (its reason already said) ends in error, with no map's files.
    if (halvane::bond_valence::BV_Error_Flag) {
        for (int u : {Listing_Unit, Con}) io::Write_Record(u, Failed_End);
        io::Close_Unit(Listing_Unit);
        Stop();
    }
    // Written once the run has done its work, so that a failed run leaves no structure file.
    if (run.Kind == Input_Kind::Kvf)
        sf::Write_Cif_Submission_Form(run.Code + "_gen.cif", 2, Block_Name(ins.Title), run.Crystal_Cell,
                                      run.Space_Group, run.Structure_Atoms);
    if (halvane::program::Writes_Failed()) Stop();
    Closing_Lines(run);

    if (io::Close_Unit(Listing_Unit) != 0) Stop();
    halvane::bond_valence::Deallocate_Bond_Valence_Config(run.Bond_Valence_Config);
    // A run without charges or with pairs without parameters has listed its distances but not
    // made all its bond-valence sums.
    if (!run.Charges_Given || !run.Lacking_Pairs.empty() || run.Vesta_Refused) Stop();
}

}  // namespace bremtok::linkval
