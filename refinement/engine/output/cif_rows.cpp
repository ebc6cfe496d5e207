// Shared pieces of the end-of-run CIF writers: value(su) texts, block names, atom-row values and
// the writing of a whole file.
#include "refinement/engine/output/cif_rows.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/base/value_sigma.h"
#include "halvane/crystal/cell_vectors.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/structure_factors/mode_structure_factors.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;

namespace {

// Supplies the pieces from which CIF output is put together: texts for values and cells, block
// names, type symbols, displacement and mode-shift values, fixed blocks of lines, and the writing
// of finished records. Numbers come from the job model, with Refined_Value and Refined_Sigma
// turning a parameter number into a value and its sigma, and Value_Su making the text. The helpers
// for rows leave the job model unchanged. The file writers report a failed write and close what
// they opened, and the record-list form of Write_Whole_File passes through the streaming one.
bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// The value(su) form of a pair that may not be finite: "?" rather than a text no CIF reader
// takes as a number.
bool Finite(Real v, Real s) { return std::isfinite(v) && std::isfinite(s); }

}  // namespace

// A value or sigma that is infinite or not a number gives " ?", the CIF mark for an unknown value,
// so that one bad parameter does not spoil the syntax of the file.
std::string Value_Su(Real value, Real sigma)
{
    if (!Finite(value, sigma)) return " ?";
    std::string t;
    strings::Append_Value_Sigma(t, value, sigma);
    // The text Get_Value_Sigma_Text holds in its 40 columns.
    if (t.size() > 40) t.resize(40);
    return t;
}

// Makes a name without blanks that differs from those in used, then adds it there, so the calls
// for one file must share the same set. Names are compared in lower case because CIF block names
// ignore case: the titles "Fe O" and "fe o" give "Fe_O" and "fe_o_2".
std::string Cif_Block_Name(std::string_view title, Integer number, std::set<std::string>& used)
{
    std::string name(text::Trimmed(title));
    const std::size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first);
    for (char& c : name)
        if (c == ' ' || c == '\t') c = '_';
    // A blank title falls back to "phase" and the number, and still passes through the check for
    // duplicates.
    if (name.empty()) name = io::Format("(a,i0)", {"phase", number});
    std::string candidate = name;
    // The suffix is put on the original name each time, so a third duplicate ends in "_3" and not
    // in "_2_3".
    for (Integer k = 2; used.count(strings::L_Case(candidate)) != 0; ++k)
        candidate = io::Format("(a,a,i0)", {name, "_", k});
    used.insert(strings::L_Case(candidate));
    return candidate;
}

// Returns six characters, padded with blanks, with the first in upper case and the second in lower
// case. An ordinary type keeps its further characters, so "FE3+" becomes "Fe3+".
std::string Cif_Type_Symbol(Integer ph, Integer a)
{
    const Job_Model& m = Job();
    const std::string typ = text::Pad(m.Atoms.Typ(a).value, 4);
    std::string sym = text::Pad(typ, 6);
    // These types name a kind of object and not an element, so the symbol is taken from the first
    // two characters of the atom label. A digit in second place is blanked: label "O1" gives "O".
    for (std::string_view object : {"DIPO", "QUAD", "OCTU", "HXAP", "DISP", "MULT", "MPOL"}) {
        if (!text::Equal(typ, object)) continue;
        sym = text::Pad(text::Pad(m.Atoms.Atom(a).value, 2).substr(0, 2), 6);
        if (Is_Digit(sym[1])) sym[1] = ' ';
    }
    const Integer nt = m.Atoms.N_t(a);
    const bool magnetic_phase = std::abs(m.Phases.Jbt(ph)) == 10 || m.Phases.Mag_Space_Group_Phase(ph);
    // For these atoms the element starts at the second character of the type, so "MFE3" gives
    // "Fe". This comes after the object names and replaces their result.
    if (magnetic_phase && (nt == 1 || nt == 3)) {
        sym = text::Pad(typ.substr(1, 2), 6);
        if (Is_Digit(sym[1])) sym[1] = ' ';
    }
    sym[0] = text::To_Upper(sym[0]);
    sym[1] = text::To_Lower(sym[1]);
    return sym;
}

// Falls back to held when the parameter has no number, the list is not allocated or the number
// lies past its end, so callers may pass any number.
Real Refined_Value(Integer number, Real held)
{
    const Refined_Parameters& r = Job().Refined;
    if (number <= 0 || !r.VALX.allocated() || number > r.VALX.upper(1)) return held;
    return r.VALX(number);
}

// Follows the same range rule as Refined_Value, but gives 0, meaning no uncertainty, when nothing
// is found.
Real Refined_Sigma(Integer number)
{
    const Refined_Parameters& r = Job().Refined;
    if (number <= 0 || !r.SVALX.allocated() || number > r.SVALX.upper(1)) return 0.0f;
    return r.SVALX(number);
}

// N_t selects the form: 0, 1 and 4 are isotropic, 2, 3 and 5 are anisotropic, and other values
// give "." and " ?".
Cif_Displacement Atom_Displacement(Integer ph, Integer a)
{
    const Job_Model& m = Job();
    const Phase_Atoms& at = m.Atoms;
    Cif_Displacement d;
    const Integer nt = at.N_t(a);
    if (nt == 0 || nt == 1 || nt == 4) {
        const Integer nb = at.Atom_Par_Number(a, 4);
        const Real b = nb > 0 ? Refined_Value(nb, at.Atom_Par(a, 4)) : at.Atom_Par(a, 4);
        const Real sb = nb > 0 ? Refined_Sigma(nb) : 0.0f;
        d.adp_type = "Uiso";
        // B is turned into U by dividing by 8 pi squared, about 78.96, so a B of 0.79 becomes a U
        // of about 0.010. The sigma is scaled alike.
        d.u_text = Value_Su(static_cast<Real>(b / Eight_Pi_Squared), static_cast<Real>(sb / Eight_Pi_Squared));
    } else if (nt == 2 || nt == 3 || nt == 5) {
        // The six components sit in atom parameters 13 to 18. Their values are read from the atom
        // itself, and only the sigmas go through the refined list.
        halvane::cells::Tensor6_SP beta{}, sbeta{};
        for (int k = 0; k < 6; ++k) {
            beta[static_cast<std::size_t>(k)] = at.Atom_Par(a, 13 + k);
            sbeta[static_cast<std::size_t>(k)] = Refined_Sigma(at.Atom_Par_Number(a, 13 + k));
        }
        const auto& cell = m.Phases.Phase_Cell(ph);
        const auto u = halvane::cells::Convert_Beta_To_U(beta, cell);
        // The conversion scales each component by a factor from the cell, so the sigmas can pass
        // through the same function as the values.
        const auto su = halvane::cells::Convert_Beta_To_U(sbeta, cell);
        for (std::size_t k = 0; k < 6; ++k) {
            d.u[k] = u[k];
            d.su[k] = su[k];
        }
        d.adp_type = "Uani";
        // The single value in the atom row is the mean of the first three components, and its
        // sigma is the mean of theirs.
        d.u_text = Value_Su((u[0] + u[1] + u[2]) / 3.0f, (su[0] + su[1] + su[2]) / 3.0f);
        // Atoms with N_t 5 are marked Uani but get no row of their own in the anisotropic list.
        d.anisotropic_row = nt == 2 || nt == 3;
    } else {
        d.adp_type = ".";
        d.u_text = " ?";
    }
    return d;
}

// Adds up amplitude times coefficient times vector over the phase's mode vectors that carry this
// label. Without allocated vectors, or for a phase beyond them, shift and sigma keep their initial
// state.
Mode_Shift Atom_Mode_Shift(Integer ph, std::string_view label)
{
    const Phase_Atoms& at = Job().Atoms;
    Mode_Shift s;
    const auto& pv = at.Pol_Vector;
    if (!pv.allocated() || ph > pv.upper(2)) return s;
    std::array<double, 3> var{};
    const Integer n = std::min<Integer>(at.N_vector_modes(ph), static_cast<Integer>(pv.upper(1)));
    for (Integer k = 1; k <= n; ++k) {
        const Mode_Vector& v = pv(k, ph);
        if (!text::Equal(v.Atm.value, label) || v.Nm < 1 || v.Nm > N_Amplitude_Max) continue;
        const Integer num = Mode_Parameter_Number(ph, v.Nm);
        const Real amplitude = Mode_Amplitude(ph, v.Nm);
        for (std::size_t j = 0; j < 3; ++j) {
            s.shift[j] += amplitude * v.Coeff * v.V[j];
            // An amplitude that is not refined still moves the atom but adds nothing to the
            // variance.
            if (num <= 0) continue;
            const double e = static_cast<double>(Refined_Sigma(num)) * v.V[j] * v.Coeff;
            // Contributions are added as squares, as for independent amplitudes: two vectors that
            // each give an error of 0.01 make a sigma of 0.014.
            var[j] += e * e;
        }
    }
    for (std::size_t j = 0; j < 3; ++j) s.sigma[j] = static_cast<Real>(std::sqrt(var[j]));
    return s;
}

// Gives a, b, c and the three angles in that order. With with_su false the values held for pattern
// p are used and the sigmas are 0.
std::array<std::string, 6> Cell_Texts(Integer ph, Integer p, bool with_su)
{
    const Job_Model& m = Job();
    const Integer laue = m.Phases.Laue(ph);
    const bool hexagonal = laue >= 8 && laue <= 12;
    std::array<std::string, 6> t;
    for (Integer k = 1; k <= 6; ++k) {
        const Real held = m.Phase_Params.Cell_Pattern(k, ph, p);
        const Integer n = m.Phase_Params.Phase_Par_Number(ph, 5 + k, p);
        // For Laue numbers 8 to 12 only a and c take refined values; the angles keep the held
        // value with zero sigma, and b is replaced by a copy of a at the end, so both show the
        // same text.
        const bool refined = with_su && n > 0 && !(hexagonal && k != 1 && k != 3);
        t[static_cast<std::size_t>(k - 1)] =
            Value_Su(refined ? Refined_Value(n, held) : held, refined ? Refined_Sigma(n) : 0.0f);
    }
    if (hexagonal) t[1] = t[0];
    return t;
}

// Appends the block for pattern p and leaves earlier records alone. The loop variable is a copy
// because the elements of an initializer list are constant; that copy is then moved into the
// records.
void Agreement_Factor_Lines(std::vector<std::string>& records, Integer p)
{
    const Pattern_Statistics& st = Job().Statistics;
    auto f = [](Real v) { return io::Format("(f12.4)", {v}); };
    for (std::string s : std::initializer_list<std::string>{"#  The following profile R-factors are NOT CORRECTED for background",
                          "#  The sum is extended to all non-excluded points.", "#  These are the current CIF standard",
                          " ", "_pd_proc_ls_prof_R_factor          " + f(st.Rp_All(p)),
                          "_pd_proc_ls_prof_wR_factor         " + f(st.Rwp_All(p)),
                          "_pd_proc_ls_prof_wR_expected       " + f(st.Rexp_All(p)), " ",
                          "#  The following profile R-factors are CORRECTED for background",
                          "#  The sum is extended to all non-excluded points.",
                          "#  These items are not in the current CIF standard, but are defined above", " ",
                          "_pd_proc_ls_prof_cR_factor          " + f(st.Rp_Net_All(p)),
                          "_pd_proc_ls_prof_cwR_factor         " + f(st.Rwp_Net_All(p)),
                          "_pd_proc_ls_prof_cwR_expected       " + f(st.Rexp_Net_All(p)), " ",
                          "#  The following items are not in the CIF standard, but are defined above", " ",
                          "_pd_proc_ls_prof_chi2           " + f(st.Chi2_All(p)),
                          "_pd_proc_ls_prof_echi2          " + f(st.Chi2_Bragg(p))})
        records.push_back(std::move(s));
}

void Character_Set_Lines(std::vector<std::string>& records)
{
    records.emplace_back("# The following lines are used to test the character set of files sent by     ");
    records.emplace_back("# network email or other means. They are not part of the CIF data set.        ");
    records.emplace_back("# abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789              ");
    records.emplace_back("# !@#$%^&*()_+{}:\"~<>?|\\-=[];'`,./ ");
}

// Wraps a ready list of records as a fill function, so that opening, closing and reporting exist
// only once.
bool Write_Whole_File(std::string_view file_name, Integer unit, std::span<const std::string> records)
{
    return Write_Whole_File(file_name, unit, [&](Record_Blocks& blocks) {
        for (const std::string& r : records) blocks.Add(r);
    });
}

// Opens the file, lets fill add its records block by block and closes it. When the file does not
// open, fill is never called, so fill should do nothing that the caller depends on in that case.
bool Write_Whole_File(std::string_view file_name, Integer unit, const std::function<void(Record_Blocks&)>& fill)
{
    const std::string name(file_name);
    // A file still open on some unit is closed first and that unit is used in place of the one
    // passed in, so the same name is not open twice.
    if (const int open = io::Unit_Of_File(name); open > 0) {
        io::Close_Unit(open);
        unit = open;
    }
    if (io::Open_Whole_File(unit, name) != 0) {
        Write_Message(" => Error opening file: " + name);
        return false;
    }
    if (Write_Blocks_And_Close(unit, fill) != 0) {
        Report_Write_Failure(name);
        return false;
    }
    return true;
}

// Open_Files chooses and opens the file for option nopf, so unit must be the one it uses for that
// option. A failed opening ends in Error_Stop, while a failed write is only reported.
void Write_Option_File(Integer nopf, Integer p, Integer n, Integer unit, std::span<const std::string> records)
{
    Job_Model& m = Job();
    // Cleared first so that the test below sees only a failure of this Open_Files call, not one
    // left from before.
    m.Error.Error_Flag = false;
    Open_Files(nopf, p, n);
    if (m.Error.Error_Flag) Error_Stop(m.Error.Error_Text.trimmed(), true);
    const std::string name = io::Unit_File_Name(unit);
    if (Write_Records_And_Close(unit, records) != 0) Report_Write_Failure(name);
}

}  // namespace bremtok::engine
