// Listing of the symmetry modes of a phase and the check of their atom labels.
#include "refinement/engine/setup/mode_listing.h"

#include <string>
#include <string_view>

#include "halvane/base/format.h"
#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

using namespace setup_lines;

namespace {

// The texts of one kind of mode: displacive or magnetic.
struct Mode_Texts {
    // Both constants below fill these members by position, and all five have the same type, so
    // texts given in the wrong order would still compile.
    std::string_view vectors, count, header, not_applied, amplitudes;
};

constexpr Mode_Texts Displacive = {
    " ==>  Polarisation Vectors of Symmetry Modes for each atom ", "      Number of vector modes: ",
    " NumMode    Atom_Label    Mode_label              Vx        Vy        Vz       Coeff",
    "  W A R N I N G! The following polarisation vector contribution not applied ",
    " ==>   Amplitudes of Symmetry Modes  "};
constexpr Mode_Texts Magnetic = {
    " ==>  Basis Vectors of Magnetic Symmetry Modes for each atom ", "      Number of magnetic vector modes: ",
    " NumMode    Atom_Label    Mode_label              Mx        My        Mz       Coeff",
    "  W A R N I N G! The following basis vector contribution not applied ",
    " ==>   Amplitudes of Magnetic Symmetry Modes  "};

// The atoms of all phases share one list, and a phase owns the Nat(ph) entries after its offset:
// an offset of 12 with 5 atoms searches 13 to 17. A phase without atoms gives false.
bool Label_In_Phase(const Text<6>& label, Integer ph)
{
    const Phase_Atoms& at = Job().Atoms;
    const Integer first = Atom_Offset(ph);
    for (Integer a = first + 1; a <= first + Job().Phases.Nat(ph); ++a)
        if (at.Atom(a) == label) return true;
    return false;
}

// The coefficient is left off when the line reports a vector that was not applied.
void Vector_Line(const Mode_Vector& v, bool with_coefficient)
{
    if (with_coefficient)
        Write(Listing_Unit, "(i8,8x,a,8x,a,2x,3f10.6,f12.6)", {v.Nm, v.Atm, v.Irrep, v.V[0], v.V[1], v.V[2], v.Coeff});
    else
        Write(Listing_Unit, "(i8,8x,a,8x,a,2x,3f10.6)", {v.Nm, v.Atm, v.Irrep, v.V[0], v.V[1], v.V[2]});
}

// One kind: vectors, label check, amplitudes first + 1 .. first + amplitudes.
void List_Kind(Integer ph, const Mode_Texts& t, const Table<Mode_Vector, 2>& table, Integer vectors, Integer first,
               Integer amplitudes)
{
    const Phase_Atoms& at = Job().Atoms;
    Write(Listing_Unit, "(/,a)", {t.vectors});
    Write(Listing_Unit, "(a,i4)", {t.count, vectors});
    Write(Listing_Unit, "(/,a)", {t.header});
    for (Integer i = 1; i <= vectors; ++i) Vector_Line(table(i, ph), true);
    // A second pass, so that the table of vectors is printed whole before the first warning.
    for (Integer i = 1; i <= vectors; ++i) {
        const Mode_Vector& v = table(i, ph);
        if (Label_In_Phase(v.Atm, ph)) continue;
        const std::string label(v.Atm.trimmed());
        Write(Listing_Unit, "(/,a)", {t.not_applied});
        Vector_Line(v, false);
        Line(Listing_Unit, "  The atom label " + label + " is not in the asymmetric unit! ");
        // The warning is repeated as a message, without the vector, which stands in the listing
        // alone.
        Write_Message("  W A R N I N G! The atom label " + label + " is not in the asymmetric unit! ");
    }
    Write(Listing_Unit, "(/,a)", {t.amplitudes});
    Write(Listing_Unit, "(a,i4)", {"       Number of independent modes: ", amplitudes});
    Write(Listing_Unit, "(/,a)", {"   Amplitude_Name         Amplitude_value      Refinement_code     "});
    // Displacive and magnetic amplitudes lie one after the other in the same column of the table:
    // with 6 displacive and 4 magnetic, the first call lists 1 to 6 and the second, with first =
    // 6, lists 7 to 10.
    for (Integer k = first + 1; k <= first + amplitudes; ++k)
        Write(Listing_Unit, "(6x,a,3x,f14.6,10x,f10.4)", {at.Amp_Name(k, ph), at.Amp_Value(k, ph), at.Amp_Code(k, ph)});
}

// The counts index the vector and amplitude tables: a count beyond them is refused.
bool Counts_Fit(Integer ph, const Table<Mode_Vector, 2>& table, Integer vectors, Integer first, Integer amplitudes)
{
    // A phase without vectors passes even when the table was never allocated; otherwise
    // allocated() has to be tested before the bounds are asked for.
    const bool vectors_fit =
        vectors >= 0 && (vectors == 0 || (table.allocated() && vectors <= table.upper(1) && ph <= table.upper(2)));
    // The limit applies to the last index, not to the count, since the magnetic amplitudes start
    // after the displacive ones.
    if (vectors_fit && amplitudes >= 0 && first + amplitudes <= N_Amplitude_Max) return true;
    Set_Pcr_Error({" => The symmetry modes of a phase lie beyond their tables" + Phase_Tag(ph),
                   " => Vector modes:" + I_Text(vectors, "(i6)") + "  amplitudes:" + I_Text(amplitudes, "(i6)")});
    return false;
}

}  // namespace

// Runs as check, check, list, list: List_Kind does no bounds checks of its own and relies on
// Counts_Fit having passed.
void List_Symmetry_Modes(Integer ph)
{
    const Job_Model& m = Job();
    const Phase_Atoms& at = m.Atoms;
    const Integer jbt = m.Phases.Jbt(ph);
    // A phase of another type has no mode tables to list and is left without a message.
    if (jbt != 6 && jbt != -6) return;
    const Integer na = at.N_Amp(ph);
    // Both kinds are checked before the first line is written, so a refused phase leaves no
    // partial listing. This check also bounds na, which the next one uses as its start.
    if (!Counts_Fit(ph, at.Pol_Vector, at.N_vector_modes(ph), 0, na)) return;
    if (jbt == -6 && !Counts_Fit(ph, at.Mag_Pol_Vector, at.N_Mag_Modes(ph), na, at.N_Mag_Amp(ph))) return;
    List_Kind(ph, Displacive, at.Pol_Vector, at.N_vector_modes(ph), 0, na);
    if (jbt == -6) List_Kind(ph, Magnetic, at.Mag_Pol_Vector, at.N_Mag_Modes(ph), na, at.N_Mag_Amp(ph));
}

}  // namespace bremtok::engine
