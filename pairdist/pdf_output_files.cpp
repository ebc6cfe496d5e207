// Result files of the pair-distribution program.
#include "pairdist/pdf_output_files.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/structure/vesta_layout.h"
#include "pairdist/program_stops.h"

namespace bremtok::pairdist {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Writes the results of a run as text: the pair list of a phase, the calculated curve, the
// observed and calculated profile, and the input of the VESTA viewer. The first three writers get
// a unit from Open_Output, write a header and then one row per distance or point, and must close
// the unit to finish the file. The VESTA writer instead fills a layout and hands it to the
// library. A file that cannot be opened goes to Terminate_Program. The job and the patterns are
// only read here, so pair weights and curves have to be computed beforehand.
std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// A unit open on a temporary file that replaces name when it is closed.
int Open_Output(const std::string& name, std::string_view failure_tail = {})
{
    int u = 0;
    halvane::strings::Get_Free_Unit(u);
    // A unit below 1 counts as none found, and the order of the two tests keeps it from being
    // opened.
    if (u < 1 || io::Open_Whole_File(u, name) != 0)
        Terminate_Program("Error opening the file: " + name + std::string(failure_tail));
    return u;
}

// An index past the end reads as 0, so a pattern with arrays shorter than Num_Points still gets
// all its rows.
float At(const std::vector<float>& v, std::size_t k) { return k < v.size() ? v[k] : 0.0f; }

}  // namespace

// Both p and f count from 1. The phase f must exist, since at() throws otherwise, while a p
// outside the stored weights gives a list with blank names and zero powers and weights.
void Write_Pairs_List(int p, int f, const Pairs_PDF_Type& pairs, std::optional<std::string_view> name)
{
    const PDF_Job& job = Job();
    const PDF_Phase& phase = job.Phases.at(static_cast<std::size_t>(f - 1));
    const std::string file = Trim(name ? *name : phase.Pair_File);
    // Const like the sets of the job, so the conditional below yields a reference to one or the
    // other and copies nothing.
    static const Pair_Weight_Set none;
    const Pair_Weight_Set& w =
        p >= 1 && static_cast<std::size_t>(p) <= job.Pair_Weights.size() && f >= 1 &&
                static_cast<std::size_t>(f) <= job.Pair_Weights[static_cast<std::size_t>(p - 1)].size()
            ? job.Pair_Weights[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(f - 1)]
            : none;
    const int kinds = std::min<int>(pairs.Num_Kinds, static_cast<int>(pairs.Kinds.size()));
    const auto kind_name = [&](std::size_t i) { return i < w.Pair_Name.size() ? w.Pair_Name[i].str() : std::string(20, ' '); };

    const int u = Open_Output(file, " ... Check if the file is already opened in another process!");
    io::Write_Record(u, "# List of generated pairs for given compound of formula: " + Trim(phase.Formula.str()));
    io::Write_Formatted(u, "(a,i5)", {"# Number of different kind of pairs: ", pairs.Num_Kinds});
    io::Write_Record(u, "# Number of distances for each kind: ");
    for (int i = 0; i < kinds; ++i) {
        const auto k = static_cast<std::size_t>(i);
        io::Write_Formatted(u, "(i8,6x,a)", {pairs.Kinds[k].Num_Distances, Trim(kind_name(k))});
    }
    for (int i = 0; i < kinds; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Kinds are matched by position: entry k takes name, powers and weight k of the set, and
        // the Kind field is not consulted. The histograms must therefore follow the numbering of
        // Pair_Index.
        const Kind_Histogram_Type& h = pairs.Kinds[k];
        const float bi = k < w.Pair_Power.size() ? w.Pair_Power[k][0] : 0.0f;
        const float bj = k < w.Pair_Power.size() ? w.Pair_Power[k][1] : 0.0f;
        io::Write_Record(u, "# Label      bi          bj           amp");
        // The powers bi and bj are bare, while amp is the weight already divided by the squared
        // mean scattering, so amp is not in general bi times bj.
        io::Write_Formatted(u, "(t3,a,t11,2f12.6,t36,f12.6)", {text::Pad(kind_name(k), 20), bi, bj, At(w.Pair_Weight, k)});
        io::Write_Record(u, "#   Num   Rij         fwhm        mult");
        // The shortest of the three arrays limits the rows, since they are indexed directly below.
        const int n = std::min({h.Num_Distances, static_cast<int>(h.Distance.size()), static_cast<int>(h.Fwhm.size()),
                                static_cast<int>(h.Mult.size())});
        for (int d = 0; d < n; ++d) {
            const auto j = static_cast<std::size_t>(d);
            io::Write_Formatted(u, "(i6,t7,2f12.6,t32,i5)", {d + 1, h.Distance[j], h.Fwhm[j], h.Mult[j]});
        }
    }
    io::Close_Unit(u);
}

// Cuts the data file name at its last dot before adding the ending: ni.300K.gr becomes
// ni.300K_gr.dat. A name without a dot is kept whole.
std::string Calculated_PDF_Name(const PDF_Pattern& pattern)
{
    const std::string data = Trim(pattern.Data_File);
    const std::size_t dot = data.rfind('.');
    text::Fixed_Text<140> file = (dot == std::string::npos ? data : data.substr(0, dot)) + "_gr.dat";
    return Trim(file.str());
}

// A null pattern writes no file. A given name is used as it stands apart from trimming, with no
// ending added.
void Write_Calculated_PDF(const PDF_Pattern* pattern, std::optional<std::string_view> name)
{
    if (!pattern) return;
    const std::string file = name ? Trim(*name) : Calculated_PDF_Name(*pattern);
    const int n = std::max(pattern->Num_Points, 0);
    const int u = Open_Output(file);
    // The title text between the apostrophes is one the program never sets.
    for (const char* line : {"XYDATA", "TITLE Calculated PDF(r) for ''", "Scattering variable: Distance",
                             "# R           Gcalc(R)"})
        io::Write_Record(u, line);
    io::Write_Formatted(u, "(a,i6)", {"NPOINTS: ", n});
    io::Write_Record(u, "Legend_X    Distance");
    io::Write_Record(u, "Legend_Y      G(R)");
    for (int k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        io::Write_Formatted(u, "(t3,f12.5,t13,2f13.6)", {At(pattern->R, i), At(pattern->G_Calc, i), At(pattern->Sigma, i)});
    }
    io::Close_Unit(u);
}

// The ending counts wherever it occurs in the name, and in lower case only: fit becomes fit.prf,
// fit.prf.old stays as it is, and FIT.PRF becomes FIT.PRF.prf.
std::string Profile_File_Name(std::string_view name)
{
    const std::string file = Trim(name);
    return file.find(".prf") == std::string::npos ? file + ".prf" : file;
}

void Write_PDF_Profile(const PDF_Pattern& pattern, std::string_view name)
{
    const PDF_Job& job = Job();
    const std::string file = Profile_File_Name(name);
    const int n = std::max(pattern.Num_Points, 0);
    const int u = Open_Output(file);
    io::Write_Record(u, "Title: Observed-Calculated PDF(r) for " + Trim(pattern.Data_File));
    io::Write_Record(u, "# R           Gobs(R)       Sigma(Gobs)    Gcalc(R)");
    const int phases = std::min(job.Num_Phases, static_cast<int>(job.Phases.size()));
    // One line per phase goes out before NPOINTS, so the header length varies with the phases; a
    // reader of the file should look for the keyword instead of counting lines.
    for (int f = 0; f < phases; ++f) {
        const PDF_Phase& ph = job.Phases[static_cast<std::size_t>(f)];
        io::Write_Record(u, "Pairs file for phase '" + Trim(ph.Title.str()) + "' : " + Trim(ph.Pair_File));
    }
    io::Write_Formatted(u, "(a,i6)", {"NPOINTS: ", n});
    io::Write_Record(u, "Legend_X    Distance(Angstroms)");
    io::Write_Record(u, "Legend_Y      G(R)");
    for (int k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Sigma comes before G_Calc here, in the order of the column titles and not that of the
        // arrays in PDF_Pattern.
        io::Write_Formatted(u, "(t3,f10.5,t12,3f12.6)",
                            {At(pattern.R, i), At(pattern.G_Obs, i), At(pattern.Sigma, i), At(pattern.G_Calc, i)});
    }
    io::Close_Unit(u);
}

// Turns the stored VSR commands into a layout in two passes: the first collects box, bonds and
// polyhedron species, the second joins species to bonds. The result refers to the .cif file of the
// same code, which is not written here.
void Write_PDF_VESTA_File(std::string_view output_code)
{
    namespace vesta = halvane::vesta;
    const PDF_Job& job = Job();
    const std::string code = Trim(output_code);
    vesta::Vesta_Layout layout;
    if (!job.Phases.empty()) layout.title = job.Phases.front().Title.str();
    layout.structure_file = code + ".cif";

    // Every CONN and POLY line is kept, however many atoms phase 1 has.
    std::vector<std::string> species;
    const int commands = std::min<int>(job.Num_Vsr_Commands, static_cast<int>(job.Vsr_Commands.size()));
    bool box = false;
    for (int c = 0; c < commands; ++c) {
        const std::string& line = job.Vsr_Commands[static_cast<std::size_t>(c)];
        // Keywords are sought in an upper-case copy, so their case does not matter, but the text
        // after them is cut from the line as typed. The offsets hold only while U_Case keeps the
        // length.
        const std::string upper = halvane::strings::U_Case(line);
        // Only the first BOX line sets the box; later ones are ignored.
        if (const std::size_t b = upper.find("BOX"); !box && b != std::string::npos) {
            layout.box = line.substr(b + 3);
            box = true;
        }
        if (const std::size_t k = upper.find("CONN"); k != std::string::npos) {
            // The polyhedron flag starts false because the species may not be known yet. A line
            // holding CONN is not searched for POLY.
            layout.bonds.push_back({vesta::Vesta_Conn_Entry(std::string_view(line).substr(k + 4)), false});
        } else if (const std::size_t k = upper.find("POLY"); k != std::string::npos) {
            species.push_back(Trim(vesta::Vesta_Poly_Species(std::string_view(line).substr(k + 4))));
            layout.polyhedra = true;
        }
    }
    // Has to wait until all commands are read, as a POLY line may follow the CONN line it affects.
    // Only the first two characters of the entry are compared, trimmed so that a one-letter symbol
    // such as O matches too.
    for (vesta::Vesta_Bond& bond : layout.bonds) {
        const std::string first = Trim(bond.entry.substr(0, 2));
        for (const std::string& s : species) bond.polyhedron = bond.polyhedron || s == first;
    }
    const std::string file = code + ".vesta";
    if (vesta::Write_Vesta_Records(file, vesta::Vesta_Records(layout)) != 0)
        Terminate_Program("Error opening the file: " + file);
}

}  // namespace bremtok::pairdist
