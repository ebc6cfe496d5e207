// The automatic constraint pass over a job just read: the highest parameter number, the [-K]
// vectors, DLIM, and under automatic numbering the phase commands, the cell constraints and the
// site constraints of every atom.
#include "refinement/engine/control_file/symmetry_constraints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/math_state.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/units.h"
#include "halvane/magnetic/moment_constraints.h"
#include "halvane/symmetry/centring.h"
#include "refinement/engine/control_file/cell_constraints.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/control_file/constraint_commands.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/site_constraints.h"
#include "refinement/engine/control_file/vary_fix_lines.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace mathgen = halvane::mathgen;
namespace text = halvane::text;

namespace {

// Slots count from 1, and a group runs on from its first slot: position 1 to 3, moment 6 to 8,
// betas 13 to 18. The zero-based loops below add k to these starts, while others run from the
// start to one below its end.
constexpr int X = 1, Biso = 4, Moment = 6, Beta = 13;  // first atom slots of each group

bool Listed(const std::vector<Text<6>>& labels, const Text<6>& label)
{
    for (const Text<6>& l : labels)
        if (l == label) return true;
    return false;
}

// Codeword c of atom i, slot s.
Real& Code(Integer i, int s) { return Job().Atoms.Atom_Code(i, s); }
Real& Value(Integer i, int s) { return Job().Atoms.Atom_Par(i, s); }

// A codeword below 0.001 in magnitude counts as unrefined. Anything larger stays, so a codeword
// from the control file survives a VARY, and of several VARY steps on one slot the first to act
// decides the multiplier.
void Set_If_Free(Real& c, Real to)
{
    if (std::fabs(c) < 0.001f) c = to;
}

// A new parameter of its own, multiplier 1, for an unrefined codeword.
void Number_If_Free(Real& c, Integer& max_code)
{
    // The counter moves inside the condition, so a codeword that is already set uses up no
    // parameter number.
    if (std::fabs(c) < 0.001f) c = Encode_Codeword(++max_code, 1.0f);
}

// [K] + [-K]: the vectors followed by their opposites, codewords negated with them.
bool Add_Minus_K(Integer ph)
{
    Job_Model& job = Job();
    Phase_Setup& f = job.Phases;
    const Integer nvk = f.Nvk(ph);
    // Nothing to add counts as success; false is kept for the overflow below.
    if (!(f.Nvk_Negative(ph) == "Y") || nvk <= 0) return true;
    // Tested before any write, because the opposites go into slots nvk + 1 to 2 * nvk. Three
    // vectors need six slots.
    if (2 * nvk > N_EQ) {
        Set_Pcr_Error({io::Format("(a,i4,a,i3)", {" Too many propagation vectors with -k: ", 2 * nvk, " in phase ", ph}),
                        io::Format("(a,i4)", {"    The maximum number of vectors is: ", N_EQ})});
        return false;
    }
    for (Integer v = 1; v <= nvk; ++v)
        for (int c = 1; c <= 3; ++c) {
            Real& code = f.Kvec_Code(ph, v, c);
            // A codeword that holds a multiplier but no number gets a number here, under automatic
            // numbering. It has to happen before the copy below, so that a vector and its opposite
            // refine one parameter with opposite signs.
            if (job.Flags.Aut && Decode_Codeword(code).number == 0 && std::fabs(code) > 0.0001f) {
                const Integer n = ++job.Flags.Maximum_Lcode;
                // The number goes in as tens on the magnitude and the sign is put back afterwards:
                // with n = 7, 1.0 becomes 71.0 and -0.5 becomes -70.5.
                code = code < 0.0f ? -(std::fabs(code) + 10.0f * n) : std::fabs(code) + 10.0f * n;
            }
            f.Kvec(ph, nvk + v, c) = -f.Kvec(ph, v, c);
            f.Kvec_Code(ph, nvk + v, c) = -code;
        }
    // The request flag stays set while the count doubles, so this must run once per phase; a
    // second run would append opposites of the whole enlarged list.
    f.Nvk(ph) = 2 * nvk;
    return true;
}

void Constrain_Cell(Integer ph, const Constraint_Commands& c)
{
    Job_Model& job = Job();
    for (Integer m = 1; m <= std::min<Integer>(job.Flags.N_Patterns, NPATT); ++m) {
        for (int s = 6; s <= 11; ++s) {
            // Slots 6 to 11 hold the six cell codewords of the phase in pattern m. FIX is applied
            // after VARY, so it wins when both are given.
            Real& code = job.Phase_Params.Phase_Par_Code(ph, s, m);
            if (c.vary_cell) Set_If_Free(code, 1.0f);
            if (c.fix_cell) code = 0.0f;
        }
        // The count passes through a local int and is written back after each pattern, so the
        // numbering of the next pattern and of the atoms goes on from there.
        int counter = job.Flags.Maximum_Lcode;
        Set_Cell_Constraints(ph, m, &counter);
        job.Flags.Maximum_Lcode = counter;
    }
}

// Tests the positive kinds alone. Constrain_Atom turns -2 and -5 positive before it asks, so a
// caller that runs earlier would get false for those atoms.
bool Has_Betas(Integer nt) { return nt == 2 || nt == 5; }
bool Has_Moments(Integer nt) { return nt == 1 || nt == 3; }

// The earlier atom of the phase on the same site with the same kind, searched backwards.
Integer Shared_Site(Integer i, Integer first)
{
    Phase_Atoms& a = Job().Atoms;
    const std::array<Real, 3> x = {a.Atom_Par(i, 1), a.Atom_Par(i, 2), a.Atom_Par(i, 3)};
    // Going backwards finds the nearest earlier atom. It has been through Constrain_Atom already,
    // so its codewords are final and a negative kind has been made positive, which lets the kinds
    // be compared directly.
    for (Integer j = i - 1; j >= first; --j) {
        const std::array<Real, 3> y = {a.Atom_Par(j, 1), a.Atom_Par(j, 2), a.Atom_Par(j, 3)};
        // The coordinates are passed as they stand, with no reduction into the cell and no
        // symmetry operator applied. An atom written at a symmetry-equivalent position is not
        // looked for here.
        if (mathgen::Is_Equal_Vector_R(x, y, 3) && a.N_t(j) == a.N_t(i)) return j;
    }
    // Atom numbers start at 1, so 0 can stand for no shared site.
    return 0;
}

void Write_Debug(std::optional<int> unit, std::string_view format, std::initializer_list<io::Out_Item> items)
{
    // Without an open listing this does nothing, so callers need no test of their own.
    if (unit) io::Write_Formatted(*unit, format, items);
}

// The moment of atom i and its codewords made to obey the magnetic site symmetry. The phase's
// space group holds the magnetic group's operators in the same order, so the stabilizer found
// on it numbers the moment operators too; without one the library searches its own.
void Constrain_Moment(Integer ph, Integer i, const std::array<Real, 3>& x, const Site_Stabilizer& st,
                      std::optional<int> debug)
{
    Job_Model& job = Job();
    halvane::math3d::Vec3_SP moment{}, codes{};
    for (int k = 0; k < 3; ++k) {
        moment[k] = Value(i, Moment + k);
        codes[k] = Code(i, Moment + k);
    }
    int count = job.Flags.Maximum_Lcode;
    // The order becomes the length of the spans over the stabilizer's arrays, so it is held within
    // their capacity. Zero selects the call without a stabilizer.
    const std::size_t order = static_cast<std::size_t>(std::clamp(st.order, 0, Site_Stabilizer::Max_Order));
    if (order > 0)
        halvane::magnetic::Get_Moment_Constraints(x, moment, job.Phases.MSpg(ph), count, codes, st.order,
                                                  std::span<const int>(st.ops.data(), order),
                                                  std::span<const halvane::math3d::Vec3_SP>(st.translations.data(), order),
                                                  debug);
    else
        halvane::magnetic::Get_Moment_Constraints(x, moment, job.Phases.MSpg(ph), count, codes, std::nullopt,
                                                  std::nullopt, std::nullopt, debug);
    job.Flags.Maximum_Lcode = count;
    // Values go back together with the codewords, since the site symmetry restricts the moment
    // components themselves and not just their refinement.
    for (int k = 0; k < 3; ++k) {
        Value(i, Moment + k) = moment[k];
        Code(i, Moment + k) = codes[k];
    }
}

// Settles the codewords of one atom by overwriting in a fixed order: VARY fills free slots, then
// species fixes, SAME and the FIX commands overwrite, and last the site symmetry works on what is
// left. Moving a step changes which command wins. An atom on the site of an earlier one leaves
// before most of this and takes that atom's codewords.
void Constrain_Atom(Integer ph, Integer i, Integer first, const Constraint_Commands& c, std::optional<int> debug)
{
    Job_Model& job = Job();
    Phase_Atoms& a = job.Atoms;
    // A reference to the job's counter, not a copy: Constrain_Moment updates the same field
    // through the job, and a local copy would fall behind and hand out numbers twice.
    Integer& max_code = job.Flags.Maximum_Lcode;
    const Text<6>& label = a.Atom(i);

    // A negative kind asks for the isotropic B to be turned into betas. Flipping the sign marks it
    // as done, and B and its codeword are cleared below so that the displacement is held in the
    // betas alone.
    if (a.N_t(i) == -2 || a.N_t(i) == -5) {
        a.N_t(i) = -a.N_t(i);
        std::array<Real, 6> betas{}, codes{};
        Biso_To_Betas(ph, Value(i, Biso), Code(i, Biso), betas, codes);
        for (int k = 0; k < 6; ++k) {
            Value(i, Beta + k) = betas[k];
            Code(i, Beta + k) = codes[k];
        }
        Value(i, Biso) = 0.0f;
        Code(i, Biso) = 0.0f;
    }
    // Read after the flip above, so the tests below see the positive kind.
    const Integer nt = a.N_t(i);

    if (c.vary_b || Listed(c.vary.b, label)) {
        if (Has_Betas(nt))
            for (int k = 0; k < 6; ++k) Number_If_Free(Code(i, Beta + k), max_code);
        else
            Number_If_Free(Code(i, Biso), max_code);
    }

    // The position is tied by copying both value and codeword, which removes any small difference
    // the comparison tolerated. For the displacement terms just the codewords are copied. The
    // return skips the later steps, so labelled xyz and FIX commands naming this atom have no
    // effect; its position follows the earlier atom.
    if (const Integer j = Shared_Site(i, first); j != 0) {
        for (int s = X; s < X + 3; ++s) {
            Value(i, s) = Value(j, s);
            Code(i, s) = Code(j, s);
        }
        if (nt == 0) Code(i, Biso) = Code(j, Biso);
        else
            for (int s = Beta; s < Beta + 6; ++s) Code(i, s) = Code(j, s);
        Write_Debug(debug, "(a,a,a,a)", {"  Atom ", label.trimmed(), " shares the site of ", a.Atom(j).trimmed()});
        return;
    }

    const std::array<Real, 3> x = {Value(i, 1), Value(i, 2), Value(i, 3)};
    // Found once and handed to the position, beta and moment steps, so that all three work with
    // the same set of operators.
    Site_Stabilizer st;
    Find_Site_Stabilizer(job.Phases.Spg(ph), mathgen::Reduce_Into_Unit_Cell(x), st);

    // Commands naming an atom come before the general VARY, and Set_If_Free keeps the first value.
    // With VARY x for this atom and a general multiplier of 0.5, x stays at 1.0 while free y and z
    // get 0.5. These codewords carry a multiplier and no number yet.
    if (Listed(c.vary.xyz, label))
        for (int s = X; s < X + 3; ++s) Set_If_Free(Code(i, s), 1.0f);
    if (Listed(c.vary.x, label)) Set_If_Free(Code(i, 1), 1.0f);
    if (Listed(c.vary.y, label)) Set_If_Free(Code(i, 2), 1.0f);
    if (Listed(c.vary.z, label)) Set_If_Free(Code(i, 3), 1.0f);
    if (c.vary_xyz)
        for (int s = X; s < X + 3; ++s) Set_If_Free(Code(i, s), c.xyz_multiplier);
    if (c.vary_moments && Has_Moments(nt))
        for (int s = Moment; s < Moment + 3; ++s) Set_If_Free(Code(i, s), c.moment_multiplier);

    // Clears the codewords of every slot of the atom, including those typed in the control file.
    // SAME runs afterwards, so a species named in both still gets its B codeword tied.
    for (const Text<4>& species : c.fix_species)
        if (species == a.Typ(i)) {
            for (int s = 1; s <= NAT_P; ++s) Code(i, s) = 0.0f;
            break;
        }

    // The words come in pairs, species at 2k and B value at 2k + 1, with one parameter number for
    // each pair. The first pair whose species matches in its first four characters is used.
    for (std::size_t k = 0; k < c.same_numbers.size(); ++k) {
        if (!(Text<4>(std::string_view(c.same_words[2 * k]).substr(0, 4)) == a.Typ(i))) continue;
        // A value that does not read leaves B as it is; the codeword is tied all the same.
        Real v = 0.0f;
        // A negative value is the signal to set B, to its magnitude: -0.8 gives 0.8, while 0.8
        // leaves the B already read.
        if (io::Read_List_Internal(c.same_words[2 * k + 1], {v}) == 0 && v < 0.0f) Value(i, Biso) = std::fabs(v);
        Code(i, Biso) = Encode_Codeword(c.same_numbers[k], 1.0f);
        break;
    }

    if (Listed(c.fix.xyz, label))
        for (int s = X; s < X + 3; ++s) Code(i, s) = 0.0f;
    if (Listed(c.fix.x, label)) Code(i, 1) = 0.0f;
    if (Listed(c.fix.y, label)) Code(i, 2) = 0.0f;
    if (Listed(c.fix.z, label)) Code(i, 3) = 0.0f;
    // FIX b for a label clears the betas or B, depending on the kind; the general form further
    // down clears B in either case and the betas as well where the atom has them.
    if (Listed(c.fix.b, label)) {
        if (nt == 2 || std::abs(nt) == 5)
            for (int s = Beta; s < Beta + 6; ++s) Code(i, s) = 0.0f;
        else
            Code(i, Biso) = 0.0f;
    }
    if (c.fix_xyz)
        for (int s = X; s < X + 3; ++s) Code(i, s) = 0.0f;
    if (c.fix_moments && Has_Moments(nt))
        for (int s = Moment; s < Moment + 3; ++s) Code(i, s) = 0.0f;
    if (c.fix_b) {
        Code(i, Biso) = 0.0f;
        if (Has_Betas(nt))
            for (int s = Beta; s < Beta + 6; ++s) Code(i, s) = 0.0f;
    }

    std::array<Real, 3> xyz_codes = {Code(i, 1), Code(i, 2), Code(i, 3)};
    // Must follow all VARY, SAME and FIX steps, because it starts from the codewords they leave
    // and takes new numbers from the shared counter.
    Get_atompos_ctr(max_code, job.Phases.Spg(ph), x, xyz_codes, &st);
    for (int k = 0; k < 3; ++k) Code(i, X + k) = xyz_codes[k];
    Write_Debug(debug, "(a,a,a,i3,a,3f10.2)",
                {"  Atom ", label.trimmed(), "  site symmetry order:", st.order, "  xyz codes:", xyz_codes[0],
                 xyz_codes[1], xyz_codes[2]});

    if (Has_Betas(nt)) {
        std::array<Real, 6> betas{}, codes{};
        for (int k = 0; k < 6; ++k) {
            betas[k] = Value(i, Beta + k);
            codes[k] = Code(i, Beta + k);
        }
        get_atombet_ctr(job.Phases.Spg(ph), betas, x, max_code, codes, &st, debug);
        for (int k = 0; k < 6; ++k) {
            Value(i, Beta + k) = betas[k];
            Code(i, Beta + k) = codes[k];
        }
    }

    // Without a magnetic group the moment codewords stay as the commands left them.
    if (Has_Moments(nt) && job.Phases.Shubnikov_Group(ph)) Constrain_Moment(ph, i, x, st, debug);
}

bool Constrain_Atoms(Integer ph, Integer first, Integer last, const Constraint_Commands& c, std::optional<int> debug)
{
    Job_Model& job = Job();
    const halvane::symmetry::Space_Group_Type& spg = job.Phases.Spg(ph);
    // Both tests run before any atom is touched, so a failure leaves the atoms of the phase
    // unchanged.
    if (spg.Ops.empty()) {
        Set_Pcr_Error({io::Format("(a,i3)", {" The space group of phase", ph}) + " has no operators:",
                        "    the site constraints of its atoms cannot be applied"});
        return false;
    }
    // Moments follow the magnetic site symmetry, which a magnetic group without operators lacks.
    if (job.Phases.Shubnikov_Group(ph) && job.Phases.MSpg(ph).MOps.empty())
        for (Integer i = first; i <= last; ++i)
            if (Has_Moments(job.Atoms.N_t(i))) {
                // A phase with a magnetic group but no atom of kind 1 or 3 passes, as it has no
                // moments to constrain. The message names the first atom that has.
                Set_Pcr_Error(
                    {io::Format("(a,i3,a,a)", {" Magnetic site symmetry is not available: phase", ph, ", atom ",
                                               job.Atoms.Atom(i).trimmed()}),
                     "    its moments cannot be constrained by the magnetic space group"});
                return false;
            }
    halvane::symmetry::Set_Lattice_From_Symbol(spg.Lattice_Symbol.trimmed());
    // Ascending order is required: Shared_Site copies from earlier atoms, which must be finished
    // by then.
    for (Integer i = first; i <= last; ++i) Constrain_Atom(ph, i, first, c, debug);
    return true;
}

void Warn_Command(std::string_view why, std::string_view line)
{
    Write_Message(" => W A R N I N G: " + std::string(why) + ": " + std::string(text::Trimmed(line)));
}

bool Atoms_Take_Commands(Integer ph)
{
    // Other phases still get their cell constraints, since Constrain_Phase asks this after the
    // cell step.
    const int jbt = Job().Phases.Jbt(ph);
    return jbt == 0 || std::abs(jbt) == 10 || std::abs(jbt) == 6;
}

// The commands the pass leaves alone, each with its line.
void Report_Unapplied_Commands(Integer ph)
{
    const Job_Model& job = Job();
    const Phase_Setup& f = job.Phases;
    const std::string why = job.Flags.Cry == 3 ? "command not applied in a search job (Cry = 3)"
                                               : "command not applied without automatic numbering (Aut = 0)";
    const std::string& name = f.Phase_Name(ph).value;
    Constraint_Commands c;
    Read_Name_Commands(name, c);
    // The FIX xyz the reader puts in the name of a mode phase is not the user's.
    if (std::abs(f.Jbt(ph)) == 6) c.fix_xyz = false;
    // The keyword alone is not enough, because a phase name may contain such a word by chance; the
    // warning needs a command that was really read from it.
    if ((Has_Keyword(name, "VARY") || Has_Keyword(name, "FIX")) && !Names_Nothing(c)) Warn_Command(why, name);
    for (Integer k = 1; k <= std::min<Integer>(f.N_Commands(ph), N_Commands_Max); ++k) {
        // Keys are compared over four characters, so FIX carries a trailing blank.
        const std::string key = Command_Key(f.Phase_Commands(k, ph).value);
        if (key == "VARY" || key == "FIX " || key == "FIX_" || key == "SAME" || key == "DLIM")
            Warn_Command(why, f.Phase_Commands(k, ph).value);
    }
}

// VARY and FIX lines that name nothing, atoms the phase's atoms do not take, or labels of no
// atom of the phase.
void Report_Idle_Commands(Integer ph, Integer first_atom)
{
    const Job_Model& job = Job();
    const Phase_Setup& f = job.Phases;
    // A phase with no atoms gives an empty range: first atom 5 with 3 atoms ends at 7, and with
    // none at 4.
    const Integer last_atom = first_atom + std::max<Integer>(f.Nat(ph), 0) - 1;
    const auto in_phase = [&](const Text<6>& label) {
        for (Integer i = first_atom; i <= last_atom; ++i)
            if (job.Atoms.Atom(i) == label) return true;
        return false;
    };
    for (Integer k = 1; k <= std::min<Integer>(f.N_Commands(ph), N_Commands_Max); ++k) {
        std::string line = f.Phase_Commands(k, ph).value;
        const std::string key = Command_Key(line);
        if (key != "VARY" && key != "FIX ") continue;
        // Fresh commands for each line tie the warning to that line, and the throwaway counter
        // keeps this trial reading from using up parameter numbers. Constrain_Phase reads the
        // lines again for real.
        Constraint_Commands c;
        Integer unused = 0;
        Read_Command_Line(ph, line, c, unused);
        if (Names_Nothing(c)) {
            Warn_Command("command names no parameter, no code made", line);
            continue;
        }
        // The cell flags are left out, because cell commands are honoured whatever Jbt is.
        const bool atom_words = c.vary_xyz || c.vary_moments || c.vary_b || c.fix_xyz || c.fix_moments || c.fix_b;
        bool labels = false;
        for (const Constraint_Labels* l : {&c.vary, &c.fix})
            for (const std::vector<Text<6>>* list : {&l->xyz, &l->x, &l->y, &l->z, &l->b}) {
                labels = labels || !list->empty();
                for (const Text<6>& label : *list)
                    if (Atoms_Take_Commands(ph) && !in_phase(label))
                        Warn_Command("no atom " + std::string(label.trimmed()) + " in phase " + std::to_string(ph) +
                                         ", no code made",
                                     line);
            }
        if ((atom_words || labels) && !Atoms_Take_Commands(ph))
            Warn_Command(io::Format("(a,i0,a)", {"the atoms of a phase with Jbt = ", f.Jbt(ph), " take no command"}), line);
    }
}

// Returns false just for an error that must stop the job's pass; a phase left alone is a success.
// The [-K] vectors and DLIM are handled before the test of automatic numbering, so they apply
// without it too.
bool Constrain_Phase(Integer ph, Integer first_atom, std::optional<int> debug)
{
    Job_Model& job = Job();
    Phase_Setup& f = job.Phases;
    if (!Add_Minus_K(ph)) return false;
    Apply_Dlim_Commands(ph, f.Phase_Name(ph).value);
    if (!job.Flags.Aut || job.Flags.Cry == 3) {
        Report_Unapplied_Commands(ph);
        return true;
    }
    Report_Idle_Commands(ph, first_atom);

    Constraint_Commands c;
    // Commands from the phase name and from all command lines gather in one set before anything is
    // applied, so the line order does not decide between VARY and FIX.
    Read_Name_Commands(f.Phase_Name(ph).value, c);
    for (Integer k = 1; k <= std::min<Integer>(f.N_Commands(ph), N_Commands_Max); ++k)
        Read_Command_Line(ph, f.Phase_Commands(k, ph).value, c, job.Flags.Maximum_Lcode);
    Write_Debug(debug, "(a,i3,a,4l2,a,3f8.3,a,4l2)",
                {" Phase", ph, "  VARY xyz mxmymz b cell:", c.vary_xyz, c.vary_moments, c.vary_b, c.vary_cell,
                 "  multipliers:", c.xyz_multiplier, c.moment_multiplier, c.b_multiplier, "  FIX:", c.fix_xyz,
                 c.fix_moments, c.fix_b, c.fix_cell});

    Constrain_Cell(ph, c);

    if (!Atoms_Take_Commands(ph)) return true;
    const Integer last_atom = first_atom + std::max<Integer>(f.Nat(ph), 0) - 1;
    return Constrain_Atoms(ph, first_atom, last_atom, c, debug);
}

// The debug listing: the control-file code with "_debug.inf".
std::optional<int> Open_Debug_File()
{
    int unit = 0;
    halvane::strings::Get_Free_Unit(unit);
    const std::string name = std::string(Job().Patterns.Data_File_Name(0).trimmed()) + "_debug.inf";
    // A listing that cannot be opened is no error; the pass goes on without it.
    if (unit <= 0 || io::Open_Unit(unit, name, {io::Open_Status::Replace, io::Open_Action::Write}) != 0)
        return std::nullopt;
    io::Write_Formatted(unit, "(a)", {" Symmetry constraints of the job: " + name});
    return unit;
}

}  // namespace

void Symmetry_Constraints(bool& debug)
{
    Job_Model& job = Job();
    if (!Code_Counts_Fit()) return;
    // The counter must start from the highest number already in use, or new parameters would be
    // merged with the user's own.
    Highest_Code_Number(job.Flags.Maximum_Lcode);
    const std::optional<int> unit = debug ? Open_Debug_File() : std::nullopt;
    // The tolerance is state of the library, shared by its comparisons, and is reset after the
    // loop.
    mathgen::Set_Eps(0.001f);
    Integer first_atom = 1;
    for (Integer ph = 1; ph <= std::min<Integer>(job.Flags.Nph, NPHT); ++ph) {
        // Leaves by break, not return, so that the tolerance is reset and the listing closed after
        // a failure too.
        if (!Constrain_Phase(ph, first_atom, unit)) break;
        // The atoms of all phases lie in one run: with 4 and 3 atoms in the first two phases, the
        // phases start at 1, 5 and 8.
        first_atom += std::max<Integer>(job.Phases.Nat(ph), 0);
    }
    mathgen::Init_Eps();
    if (unit) io::Close_Unit(*unit);
}

}  // namespace bremtok::engine
