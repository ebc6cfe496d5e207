// Import of one structure file into a phase of the job model.
#include "tools/phasemill/phase_import.h"

#include <algorithm>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/crystal/xray_form_factors.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::phasemill {

namespace eng = bremtok::engine;
namespace sf = halvane::structure_files;
namespace cells = halvane::cells;
namespace atoms = halvane::atoms;
namespace io = halvane::io;

namespace {

constexpr std::size_t Error_Text_Length = 1000;
constexpr float Default_Biso = 1.0f;

void Fail(Phasemill_State& s, std::string_view refusal)
{
    // A file read whole but refused here (no atom) may be cut in its last line.
    const std::string text = sf::With_Cut_Note(refusal);
    s.Import_Error = true;
    s.Import_Error_Text = text.substr(0, std::min(text.size(), Error_Text_Length));
    s.Import_Error_Text.erase(s.Import_Error_Text.find_last_not_of(' ') + 1);
}

// The readers hand betas back; a list from elsewhere may still hold U or B.
cells::Tensor6_SP Betas_Of(const atoms::Atom_Type& a, const cells::Cell_Type& cell)
{
    if (a.U_Kind == "beta") return a.U;
    if (a.U_Kind == "b_ij") return cells::Convert_B_To_Beta(a.U, cell);
    return cells::Convert_U_To_Beta(a.U, cell);
}

// An ion of the file the scattering tables lack, with the first atom of it and its element.
struct Neutral_Ion {
    std::string species, label, element;
};

// The control file's type of an atom: the file's ion as the scattering tables name it (Cu1+ is
// Cu+1), where they have it; else its element, the ion kept in taken.
std::string Atom_Type_Of(const atoms::Atom_Type& a, std::vector<Neutral_Ion>& taken)
{
    namespace sc = halvane::scattering;
    const std::string element(a.Chem_Symbol.trimmed()), species(a.Sfac_Symbol.trimmed());
    if (sc::Species_Charge(species) == 0) return element;
    if (!sc::Xray_Coeff_Table_Allocated()) sc::Set_Xray_Form_Factor_Table();
    const sc::Xray_Species_Row found = sc::Find_Xray_Species_Row(species);
    if (found.row > 0 && !found.neutral) {
        const std::string code(sc::Xray_Coeff_Row(found.row).Code.trimmed());
        return element + code.substr(std::min(element.size(), code.size()));
    }
    if (std::none_of(taken.begin(), taken.end(), [&](const Neutral_Ion& t) { return t.species == species; }))
        taken.push_back({species, std::string(a.Label.trimmed()), element});
    return element;
}

std::string Slots_Message(long long n, std::string_view name, int first)
{
    return "The " + std::to_string(n) + " atoms of " + std::string(name) + " do not fit into the " +
           std::to_string(eng::NATS - first) + " atom slots left";
}

}  // namespace

std::string_view Structure_Mode(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string ext = halvane::strings::L_Case(name.substr(dot + 1, 3));
    if (ext == "kvf") return "kvf";
    if (ext == "cif") return "cif";
    if (ext == "pcr") return "pcr";
    if (ext == "ins" || ext == "res") return "shx";
    return {};
}

void Import_Phase(int k, std::string_view name, Phasemill_State& s)
{
    s.Import_Error = false;
    s.Import_Error_Text.clear();
    sf::Clear_Structure_File_Note();
    // An unknown extension calls no reader: it is refused like a name without one.
    const std::string_view mode = Structure_Mode(name);
    if (mode.empty()) return Fail(s, "Impossible to detect the type of atoms data");

    cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type list;
    eng::Job_Model& job = eng::Job();
    eng::Phase_Setup& ph = job.Phases;
    int first = 0;
    for (int q = 1; q < k; ++q) first += ph.Nat(q);
    // A list the job cannot hold is refused by the reader before it keeps any atom.
    sf::Structure_Atom_Limit = std::max(eng::NATS - first, 1);
    sf::Refused_Atom_Count = 0;
    sf::Read_Structure_File(name, cell, spg, list, mode);
    sf::Structure_Atom_Limit = 0;
    const long long refused = sf::Refused_Atom_Count;
    if (sf::Structure_File_Error && refused > 0) return Fail(s, Slots_Message(refused, name, first));
    if (sf::Structure_File_Error) {
        return Fail(s, sf::Structure_File_Refusal(name));
    }

    // The control file names its group by a table symbol: a group no symbol names would be
    // written as "Unknown", which no run reads.
    if (spg.Spg_Number < 1)
        return Fail(s, "The operators of " + std::string(name) +
                           " form a group that no space-group symbol names: it cannot be written as a phase");

    const int n = std::max(0, list.Num_Atoms);
    // A file cut before its atoms would give an empty phase.
    if (n == 0) return Fail(s, "The file " + std::string(name) + " gives no atom");
    if (first + n > eng::NATS || static_cast<std::size_t>(n) > list.Atoms.size())
        return Fail(s, Slots_Message(n, name, first));

    ph.Phase_Name(k) = name;
    // How the reader took the file's symmetry (a setting it carried the atoms to, above all).
    ph.Phase_Note(k) = sf::Structure_File_Note.trimmed();
    s.Line_End_Warning[static_cast<std::size_t>(k)] = sf::Structure_File_Warning;
    ph.Nat(k) = n;
    eng::Phase_Atoms& at = job.Atoms;
    // Only an atom the file gives no Biso takes the default; a Biso of 0 is the file's.
    const std::vector<std::string>& without = sf::Atoms_Without_Biso;
    std::string defaulted;
    std::vector<Neutral_Ion> neutral;
    for (int i = 1; i <= n; ++i) {
        const atoms::Atom_Type& a = list.Atoms[static_cast<std::size_t>(i - 1)];
        const int slot = first + i;
        at.Atom(slot) = a.Label.value.substr(0, 6);
        at.Typ(slot) = Atom_Type_Of(a, neutral);
        for (int c = 0; c < 3; ++c) at.Atom_Par(slot, c + 1) = a.X[static_cast<std::size_t>(c)];
        at.Atom_Par(slot, 5) = a.Occ;
        if (a.Thermal_Kind == "aniso") {
            at.N_t(slot) = 2;
            const cells::Tensor6_SP beta = Betas_Of(a, cell);
            for (int c = 0; c < 6; ++c) at.Atom_Par(slot, 13 + c) = beta[static_cast<std::size_t>(c)];
            at.Atom_Par(slot, 4) = 0.0f;
        } else {
            at.N_t(slot) = 0;
            const std::string label(a.Label.trimmed());
            const bool missing = std::find(without.begin(), without.end(), label) != without.end();
            at.Atom_Par(slot, 4) = missing ? Default_Biso : a.Biso;
            if (missing) defaulted += (defaulted.empty() ? "" : ", ") + label;
        }
    }
    s.Default_Biso_Note[static_cast<std::size_t>(k)] =
        defaulted.empty() ? std::string()
                          : "Biso " + io::Format("(f3.1)", {Default_Biso}) + " taken for " + defaulted + ": " +
                                std::string(name) + " gives no displacement for " +
                                (defaulted.find(',') == std::string::npos ? "it" : "them");
    std::string& ions = s.Neutral_Atom_Note[static_cast<std::size_t>(k)];
    ions.clear();
    for (const Neutral_Ion& n : neutral)
        ions += (ions.empty() ? "" : "; ") + n.species + " (" + n.label + ") taken as the neutral atom " + n.element;
    if (!ions.empty()) ions += ": the scattering tables have no such ion";
    for (int c = 0; c < 3; ++c) {
        job.Phase_Params.Cell_Pattern(c + 1, k, 1) = cell.Cell_Lengths[static_cast<std::size_t>(c)];
        job.Phase_Params.Cell_Pattern(c + 4, k, 1) = cell.Cell_Angles[static_cast<std::size_t>(c)];
    }
    ph.Spg_Symbol(k) = spg.HM_Symbol.value;
}

}  // namespace bremtok::phasemill
