// The command file of the suite's Fourier program and the inputs of the charge-flipping and
// maximum-entropy programs, all for the first phase and the reflection file of the pattern.
#include "refinement/engine/output/map_program_inputs.h"

#include <cmath>
#include <cstdlib>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "refinement/engine/output/cif_rows.h"
#include "refinement/engine/output/shelx_file.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;

namespace {

// Each pair holds the option number and the unit that one of the three writers at the end hands to
// Write_Option_File.
constexpr Integer Inp_Option = 17, Inp_Unit = 21, Spf_Option = 25, Spf_Unit = 31, Edma_Option = 26, Edma_Unit = 32;

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// Cuts a leading COMM and keeps the blank after it, so "COMM Fe3O4" gives " Fe3O4"; a title
// without the prefix is returned trimmed.
std::string Title()
{
    std::string t = Trim(Job().Flags.Title.value);
    return t.rfind("COMM", 0) == 0 ? t.substr(4) : t;
}

// All three input files take the cell of phase 1 from here, in fields of ten characters: a length
// of 8.394 becomes "    8.3940".
std::string Cell_Values()
{
    const auto& c = Job().Phases.Phase_Cell(1);
    return io::Format("(6f10.4)", {c.Cell_Lengths[0], c.Cell_Lengths[1], c.Cell_Lengths[2], c.Cell_Angles[0],
                                   c.Cell_Angles[1], c.Cell_Angles[2]});
}

// The run's reflection file of pattern p.
std::string Fou_Name(Integer p)
{
    // Entry 0 gives the code of the whole run, not of one pattern; the pattern number is added
    // below when there is more than one, as in code_2.fou for pattern 2.
    const std::string code = Trim(Job().Patterns.Data_File_Name(0).value);
    return Job().Flags.N_Patterns <= 1 ? code + ".fou" : io::Format("(a,a,i0,a)", {code, "_", p, ".fou"});
}

// "  Fe4  O6": the species of phase 1 in the order of their first atom, made afresh on each call.
std::string Composition(Integer p)
{
    const Cell_Contents c = Phase_Cell_Contents(p);
    std::string text;
    for (std::size_t k = 0; k < c.symbol.size(); ++k) {
        const std::string s = Trim(c.symbol[k]);
        std::string name = strings::U_Case(s);
        // "FE" becomes "Fe" and "o" becomes "O"; a symbol with a blank inside stays in capitals
        // throughout.
        if (s.find_first_of(' ') == std::string::npos && s.size() > 1) name = name.substr(0, 1) + strings::L_Case(s.substr(1));
        // The count is written in four columns and then stripped of its blanks, so that it joins
        // the symbol directly, as in "Fe4".
        text += "  " + name + Trim(text::Adjust_Left(io::Format("(i4)", {static_cast<Integer>(c.count[k])})));
    }
    return text;
}

// An empty composition gives a record that starts with #, so the sample formula in it is read as a
// remark and not as the cell content. Both the charge-flipping and the EDMA inputs use this line.
std::string Composition_Line(Integer p)
{
    const std::string c = Composition(p);
    return text::Is_Blank(c) ? std::string("#composition C62 H46 N14 (cell content !)") : "composition " + Trim(c);
}

// Every operator of the group, its commas turned into two blanks, in 48 characters.
void Symmetry_Lines(std::vector<std::string>& r)
{
    const auto& g = Job().Phases.Spg(1);
    r.emplace_back("symmetry");
    // The loop stops at the smaller of the multiplicity and the number of stored symbols, so a
    // group with fewer symbols than operators is not read past its end. A negative multiplicity
    // counts as zero and leaves an empty symmetry block.
    for (std::size_t k = 0; k < static_cast<std::size_t>(std::max(g.Multiplicity, 0)) && k < g.Op_Symbols.size(); ++k) {
        std::string line;
        // "x,y,z" becomes "x  y  z" before padding.
        for (char ch : Trim(g.Op_Symbols[k].value)) line += ch == ',' ? std::string("  ") : std::string(1, ch);
        r.push_back(text::Pad(line, 48));
    }
    r.emplace_back("endsymmetry");
}

}  // namespace

// Builds the whole command file in memory, one string per record. Cell, atoms and space group come
// from phase 1 whatever p is; p selects the Fourier option and the name of the reflection file.
std::vector<std::string> Fourier_Template_Records(Integer p)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Phase_Atoms& at = m.Atoms;
    // The cap keeps the atom loops inside the tables of NATS atoms. With no atoms the whole atom
    // block is left out, which also keeps o[0] from being read on an empty vector.
    const Integer nat = std::min<Integer>(ph.Nat(1), NATS);
    const auto& g = ph.Spg(1);
    std::vector<std::string> r;
    r.emplace_back("  ! Template file to be used with the program FOURIER");
    r.emplace_back("  ! Title of the job");
    r.push_back("Titl  " + Title());
    r.emplace_back("");
    r.emplace_back("  ! Cell parameters");
    r.push_back("Cell  " + Cell_Values());
    r.emplace_back("");
    if (nat > 0) {
        std::vector<Real> o(static_cast<std::size_t>(nat));
        for (Integer i = 1; i <= nat; ++i) {
            const halvane::math3d::Vec3_SP x{at.Atom_Par(i, 1), at.Atom_Par(i, 2), at.Atom_Par(i, 3)};
            const int mult = halvane::symmetry::Get_Site_Multiplicity(x, g);
            // Parameter 5 is scaled by the general multiplicity over that of the site: 0.5 on a
            // site of 4 in a group of 8 gives 1.0. A site multiplicity of zero gives 0 instead of
            // a division by zero.
            o[static_cast<std::size_t>(i - 1)] = mult > 0 ? at.Atom_Par(i, 5) * static_cast<Real>(g.Multiplicity) / static_cast<Real>(mult) : 0.0f;
        }
        Real ref = o[0];
        // When the first two atoms share a position, their values are added to form the reference,
        // so a site filled 0.7 and 0.3 is printed as 0.7 and 0.3. The coordinates are compared
        // directly, without symmetry or cell translations.
        if (nat > 1 && std::fabs(at.Atom_Par(1, 1) - at.Atom_Par(2, 1)) + std::fabs(at.Atom_Par(1, 2) - at.Atom_Par(2, 2)) +
                               std::fabs(at.Atom_Par(1, 3) - at.Atom_Par(2, 3)) < 0.001f)
            ref += o[1];
        r.emplace_back("  ! Atoms in the asymmetric unit ");
        for (Integer i = 1; i <= nat; ++i)
            r.push_back(io::Format("(a,a,4f10.5)", {"Atom  ", text::Pad(at.Atom(i).value, 6), at.Atom_Par(i, 1),
                                                    at.Atom_Par(i, 2), at.Atom_Par(i, 3),
                                                    ref != 0.0f ? o[static_cast<std::size_t>(i - 1)] / ref : 0.0f}));
    }
    r.emplace_back("");
    r.emplace_back("  ! Space group symbol");
    r.push_back("Spgr " + text::Pad(ph.Spg_Symbol(1).value, 20));
    r.emplace_back("");
    r.emplace_back("  ! Type of Fourier synthesis ");
    // The sign of Jbt is dropped, but that of Fou is kept, because a negative value selects the
    // difference map below.
    const Integer jbt = std::abs(ph.Jbt(1)), fou = m.Patterns.Fou(p);
    const bool matching = jbt == 2 || jbt == 3, parts = std::abs(fou) == 6;
    // The files of 6 and -6 hold A and B alone (of Fo at the model's phase, or of the model): the
    // map is of those parts, a profile-matching phase's Patterson map of their squared modulus.
    if (parts) r.emplace_back(matching ? "Fourier Patt FCSQ" : "Fourier AABB ");
    else r.emplace_back(matching ? "Fourier Patt FOSQ" : fou < 0 ? "Fourier Diff " : "Fourier Fobs ");
    r.emplace_back("");
    r.emplace_back("  ! Name of the Fourier-reflection file");
    r.push_back("File  fou " + Fou_Name(p));
    r.emplace_back("");
    r.emplace_back("  ! Format of the Fourier-reflection file");
    // The column list has to agree with the layout of the .fou file. The three tests exclude one
    // another, and for other values of Fou no Form record is written.
    if (std::abs(fou) == 3) r.emplace_back("Form    h k l   A  B  fo ");
    if (std::abs(fou) == 4) r.emplace_back("Form    h k l fo fc phase");
    if (parts) r.emplace_back("Form    h k l   A  B  si ");
    r.emplace_back("");
    r.emplace_back("  ! List distances");
    r.emplace_back("List   dist  0.6  2.6");
    r.emplace_back("");
    r.emplace_back("  ! Standard output binary file");
    r.emplace_back("File   bin");
    r.emplace_back("");
    r.emplace_back("  ! Peak search ");
    // The number follows the atom count but does not go below 5: 3 atoms give 5, 12 atoms give 12.
    r.push_back(io::Format("(a,i3)", {"Scan ", std::max<Integer>(nat, 5)}));
    r.emplace_back("");
    r.emplace_back("  ! End of file");
    r.emplace_back("End ");
    return r;
}

// Assembles the records in file order: output, crystal data, symmetry, algorithm settings,
// composition and the reflection list.
std::vector<std::string> Superflip_Input_Records(Integer p)
{
    std::vector<std::string> r;
    // Elements of an initializer list are const, so the loop takes each by value and moves that
    // copy into the records.
    for (std::string s : {std::string("# Superflip input file from Bremtok"), std::string(), "title " + Title(),
                          std::string("perform CF"), std::string("terminal yes"),
                          std::string("# keywords describing the file output"), std::string(),
                          std::string("outputfile superflip.xplor"), std::string("outputformat xplor"), std::string(),
                          std::string("# keywords describing crystallographic data"), std::string(),
                          std::string("dimension 3"), std::string("realdimension 3"), std::string("voxel  AUTO"),
                          "cell " + Cell_Values(), std::string(),
                          "# Space group  " + Trim(Job().Phases.Spg(1).HM_Symbol.value), std::string()})
        r.push_back(std::move(s));
    Symmetry_Lines(r);
    for (const char* s : {"", "# keywords influencing the algorithm", "", "derivesymmetry yes", "searchsymmetry average",
                          "delta AUTO", "weakratio   0.00", "biso        2.500", "randomseed  AUTO", "maxcycles 10000",
                          "normalize no"})
        r.emplace_back(s);
    r.push_back(Composition_Line(p));
    for (const char* s : {"polish yes", "coverage yes", "convergencemode normal       0.80", "expandedlog no",
                          "bestdensities 1", "repeatmode  1", "", "# Reflection list, as intensities (F**2)", "",
                          "dataformat shelx"})
        r.emplace_back(s);
    // The reflections are not copied in; the file is named between fbegin and endf. Fou_Name also
    // serves the Fourier template, so both inputs point to the same file.
    r.push_back("fbegin  " + Fou_Name(p));
    r.emplace_back("endf");
    return r;
}

// The density read here, superflip.xplor, is the outputfile named in Superflip_Input_Records; the
// two names must be changed together, and the charge-flipping run has to come first.
std::vector<std::string> EDMA_Input_Records(Integer p)
{
    std::vector<std::string> r;
    for (std::string s : {std::string("# EDMA input file from Bremtok"), std::string(), "title " + Title(),
                          std::string("# keywords describing the file output"), std::string(),
                          std::string("inputfile superflip.xplor"), std::string("outputbase superflip"),
                          std::string("export edma.ins"), std::string("centerofcharge yes"), Composition_Line(p),
                          std::string("numberofatoms composition"), std::string("plimit 1.5 sigma"), std::string(),
                          std::string("# keywords describing crystallographic data"), "cell " + Cell_Values(),
                          std::string(), "# Space group  " + Trim(Job().Phases.Spg(1).HM_Symbol.value), std::string()})
        r.push_back(std::move(s));
    Symmetry_Lines(r);
    return r;
}

// In each of these writers the records are complete before Write_Option_File is entered, since
// they are built as its argument.
void Write_Fourier_Template(Integer p) { Write_Option_File(Inp_Option, p, 1, Inp_Unit, Fourier_Template_Records(p)); }
void Write_Superflip_Input(Integer p) { Write_Option_File(Spf_Option, p, 1, Spf_Unit, Superflip_Input_Records(p)); }
void Write_EDMA_Input(Integer p) { Write_Option_File(Edma_Option, p, 1, Edma_Unit, EDMA_Input_Records(p)); }

}  // namespace bremtok::engine
