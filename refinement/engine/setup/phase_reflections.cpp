// The last steps of each phase in each pattern of the set-up: instrumental terms, reflections,
// plot range, scattering tables, the reflection list and the multiplicities; and the second
// decoding of the codes after the phase loop.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/reflections/generate_reflections.h"
#include "refinement/engine/reflections/integrated_data.h"
#include "refinement/engine/reflections/laue_data.h"
#include "refinement/engine/reflections/reflection_entry.h"
#include "refinement/engine/reflections/reflection_file.h"
#include "refinement/engine/reflections/xtal_reflections.h"
#include "refinement/engine/setup/pattern_conditions.h"
#include "refinement/engine/setup/setup_phase.h"
#include "refinement/engine/setup/setup_run.h"
#include "refinement/engine/structure_factors/orbital_form_factors.h"
#include "refinement/engine/structure_factors/scattering_factors.h"

namespace bremtok::engine {

namespace io = halvane::io;
using namespace setup_lines;

namespace {

// Takes a phase through its last steps in one pattern: profile terms are copied, reflections
// generated or read, the plot range and scattering tables set, and the reflections listed and
// scaled. Each of these steps first leaves phases that do not contribute to the pattern. The
// reflections of all phases share one table per pattern, phase after phase, so the counts in
// Nref_Phase must be set before the listing step can find its stretch. Decode_Codes_After_Phases
// then decodes the codes and returns whether that worked.
constexpr int L = Listing_Unit;
// The column heading comes again every 60 rows, ahead of reflections 1, 61, 121 and so on.
constexpr Integer Header_Period = 60;

void Refuse_Missing(std::string_view what, std::string_view advice, Integer ph, Integer p)
{
    Set_Pcr_Error({" => " + std::string(what) + " not available in this version" + Phase_Tag(ph) + Pattern_Tag(p),
                   " => " + std::string(advice)});
}

// Reflections before the phase's stretch in the pattern.
Integer Stretch_Start(Integer ph, Integer p)
{
    // Phases lie one after another in the pattern's table: with 120 and 80 reflections in phases 1
    // and 2, phase 3 gets offset 200 and starts at entry 201. The sum is right only when the
    // counts of the earlier phases are final.
    Integer offset = 0;
    for (Integer q = 1; q < ph; ++q) offset += Job().Reflections.Nref_Phase(q, p);
    return offset;
}

bool Is_Orbital_Type(const Text<4>& typ)
{
    return typ == "MULT" || typ == "DIPO" || typ == "QUAD" || typ == "HXAP" || typ == "DISP" || typ == "MPOL";
}

// The starting magnetic form factor of an orbital or multipole atom at sin(theta)/lambda 0.01
// to 1.00. The orbital models take the direction (1, 0, 0) here: the listing has no reflection.
void List_Initial_Form_Factor(Integer p, Integer a)
{
    const Job_Model& m = Job();
    Write(L, "(/,4a)", {" => Initial magnetic form-factor for atom: ", m.Atoms.Atom(a), "  ", m.Atoms.Typ(a)});
    Write(L, "(a,/)", {"    100 values starting at sinTheta/Lambda=0.01 and ending at sinTheta/Lambda=1.00 (step=0.01): "});
    std::vector<io::Out_Item> values;
    for (int i = 1; i <= 100; ++i) {
        // Computed from i each time rather than by adding 0.01, so rounding does not build up over
        // the steps. The form-factor routines receive the square: at i = 50, s is 0.5 and 0.25 is
        // passed.
        const Real s = 0.01f * static_cast<Real>(i);
        Real f = 0.0f, fi = 0.0f;
        if (m.Atoms.Typ(a) == "MPOL") Jl_Form_Factor(p, -m.Scattering.Atom_Mag_Species(a, p), a, s * s, f, fi, nullptr, nullptr);
        else Multipole_Form_Factor(p, a, s * s, {1.0f, 0.0f, 0.0f}, f, fi, nullptr, nullptr);
        values.emplace_back(f);
    }
    Write(L, "(10f12.5)", std::span<const io::Out_Item>(values));
}

// The magnetic inputs the structure factors could only skip or zero: a magnetic atom of a
// neutron pattern without a magnetic species, a magnetic matrix outside the 36 standard
// rotations, more basis functions than coefficients, a basis set beyond the job's sets.
bool Refuse_Magnetic_Inputs(Integer ph, Integer p, Integer first)
{
    // Stops at the first bad input and returns true once its error is recorded. The argument first
    // is the number of atoms ahead of the phase, so the phase's own atoms begin at first + 1.
    const Job_Model& m = Job();
    const Phase_Setup& phs = m.Phases;
    const Integer jbt = phs.Jbt(ph), ajbt = std::abs(jbt), nat = phs.Nat(ph);
    const bool magnetic = ajbt == 1 || ajbt == 5 || ajbt == 10 || ajbt == 15;
    if (!magnetic) return false;
    const Integer jtyp = std::abs(phs.Jtyp(ph, p));
    for (Integer a = first + 1; a <= first + nat && a <= NATS && (jtyp == 1 || jtyp == 3); ++a) {
        const Integer nt = m.Atoms.N_t(a);
        if (ajbt != 5 && nt != 1 && nt != 3) continue;  // conical phases take every atom
        if (m.Scattering.Atom_Mag_Species(a, p) >= 1) continue;
        Set_Pcr_Error({" => The magnetic atom " + std::string(m.Atoms.Atom(a).trimmed()) + " (" +
                           std::string(m.Atoms.Typ(a).trimmed()) + ") has no magnetic species" + Phase_Tag(ph) +
                           Pattern_Tag(p),
                       " => Use a magnetic type of the <j0> table"});
        return true;
    }
    // Phases with Isy -2 use basis functions, so they have their own limits and return before the
    // matrix codes are looked at.
    if (phs.Isy(ph) == -2) {
        if (phs.N_Bas(ph) > 9) {
            Set_Pcr_Error({" => Number of basis functions (N_Bas):" + I_Text(phs.N_Bas(ph), "(i6)") + "  (0 to 9)" +
                           Phase_Tag(ph)});
            return true;
        }
        Integer offset = 0;
        // Basis sets are numbered through the whole job, with those of earlier Isy -2 phases
        // first. If these have 3 sets, set 2 of this phase is number 5, and that number is
        // compared with NIREPS.
        for (Integer q = 1; q < ph; ++q)
            if (phs.Isy(q) == -2) offset += std::abs(phs.MagMat(q));
        for (Integer a = first + 1; a <= first + nat && a <= NATS; ++a) {
            const Integer set = m.Atoms.Mag(a);
            if (set < 1 || set + offset <= NIREPS) continue;
            Set_Pcr_Error({" => The basis set" + I_Text(set + offset, "(i4)") + " of atom " +
                           std::string(m.Atoms.Atom(a).trimmed()) + " lies beyond the" + I_Text(NIREPS, "(i2)") +
                           " sets of the job" + Phase_Tag(ph)});
            return true;
        }
        return false;
    }
    // Both loops stop at the table sizes, so Mag_Rot_Index is not read beyond NMAGM sets or N_EQ
    // operators even if the phase gives larger counts.
    for (Integer s = 1; s <= std::min<Integer>(phs.MagMat(ph), NMAGM); ++s)
        for (Integer op = 1; op <= std::min<Integer>(phs.Nsym(ph), N_EQ); ++op) {
            const Integer code = phs.Mag_Rot_Index(ph, s, op);
            // Zero is refused along with magnitudes above 36: codes 36 and -36 pass, 0 and 37 do
            // not.
            if (code != 0 && std::abs(code) <= 36) continue;
            Set_Pcr_Error({" => Magnetic matrix code (MSYM):" + I_Text(code, "(i6)") + "  (-36 to -1, 1 to 36) of set" +
                           I_Text(s, "(i2)") + ", operator" + I_Text(op, "(i4)") + Phase_Tag(ph)});
            return true;
        }
    return false;
}

// The row's count within the phase is number, and c is its place in the pattern's table. Items and
// formats must change together: vectors adds one integer, matched by the extra i5, and Npr 7 puts
// three f8.3 fields where other functions have three f14.4 ones. The headings in Reflection_List
// follow the same two conditions.
void Reflection_Line(Integer number, Integer c, Integer p, bool npr7, bool vectors)
{
    const Pattern_Reflections& r = Job().Reflections;
    const Irefs_Fields f = Unpack_Irefs(r.IREFS(c, p));
    std::vector<io::Out_Item> items{number, f.Wavelength, f.h, f.k, f.l};
    if (vectors) items.emplace_back(r.IHKL(c, p));
    items.insert(items.end(), {r.MLT(c, p), r.REFS(c, 1, p), r.REFS(c, 2, p), r.REFS(c, 3, p)});
    if (npr7) {
        items.insert(items.end(), {r.HALFL(c, p), r.HALFG(c, p), r.GAM(c, p)});
        Write(L, vectors ? "(1x,2i4,3x,3i4,i5,i6,2f12.3,f14.4,3f8.3)" : "(1x,2i4,3x,3i4,i6,2f12.3,f14.4,3f8.3)",
              std::span<const io::Out_Item>(items));
    } else {
        items.insert(items.end(), {r.REFS(c, 4, p), r.REFS(c, 5, p), r.REFS(c, 6, p)});
        Write(L, vectors ? "(1x,2i4,3x,3i4,i5,i6,2f12.3,4f14.4)" : "(1x,2i4,3x,3i4,i6,2f12.3,4f14.4)",
              std::span<const io::Out_Item>(items));
    }
}

void Reflection_List(Integer ph, Integer p, Integer first, Integer n)
{
    const Job_Model& m = Job();
    const bool npr7 = m.Phases.Npr(ph, p) == 7;
    const bool vectors = m.Phases.Nvk(ph) != 0;
    std::string_view header;
    if (npr7)
        header = vectors ? "1No.  Code    H   K   L  IVK    Mult     Hw     2theta/TOF       L-factor       HwL       HwG     ETA "
                         : "1No.  Code    H   K   L   Mult      Hw    2theta/TOF       L-factor       HWL       HWG     ETA ";
    else
        header = vectors ? "1No.  Code    H   K   L  IVK    Mult      Hw      2theta/TOF       L-factor    d-spacing      TOF_alpha      TOF_Beta"
                         : "1No.  Code    H   K   L   Mult       Hw     2theta/TOF       L-factor    d-spacing      TOF_alpha      TOF_Beta";
    for (Integer i = 1; i <= n; ++i) {
        if ((i - 1) % Header_Period == 0) Write(L, "(a,/)", {header});
        Reflection_Line(i, first + i, p, npr7, vectors);
    }
}

}  // namespace

// Copies the phase's profile terms into pattern tables that have no phase index, so they hold the
// values of the last phase handled. Code that reads them for one phase must run before this is
// called for another phase in the same pattern.
void Set_Phase_Instrument_Terms(Integer ph, Integer p)
{
    Job_Model& m = Job();
    if (m.Phases.Contributes(ph, p) == 0) return;
    const Phase_Pattern_Params& pp = m.Phase_Params;
    Pattern_Setup& ps = m.Patterns;
    const bool own_second = ps.Ratio_Negative(p) == 1;
    for (Integer k = 1; k <= 3; ++k) {
        ps.Halfwidth_UVW(k, 1, p) = pp.Phase_Par(ph, 2 + k, p);
        // The second wavelength has its own U, V and W in slots 43 to 45 when Ratio_Negative is 1;
        // otherwise it shares slots 3 to 5 with the first. For k = 2 that means slot 44 or slot 4.
        ps.Halfwidth_UVW(k, 2, p) = pp.Phase_Par(ph, own_second ? 42 + k : 2 + k, p);
    }
    if (m.Phases.Npr(ph, p) == 7) {
        ps.Shape_XY(1, p) = pp.Phase_Par(ph, 15, p);
        ps.Shape_XY(2, p) = pp.Phase_Par(ph, 16, p);
    }
}

void Obtain_Phase_Reflections(Integer ph, Integer p)
{
    const Job_Model& m = Job();
    if (m.Phases.Contributes(ph, p) == 0) return;
    if (m.Flags.Cry == 4) {
        // The call is not given a pattern number, so it is made for pattern 1 only and not
        // repeated for the others. A null pointer says that no UB matrix was given.
        if (p == 1) Generate_Xtal_Reflections(m.Dimensions.MaxREFLX, ph, m.Xtal.UB_Given ? &m.Xtal.UB_mat : nullptr);
        return;
    }
    const Integer irf = m.Phases.Irf(ph, p);
    const bool refined = m.Flags.Pattern_Flag(p) == 1;
    switch (irf) {
        case 0:
        case -1:
            // A pattern whose flag is not 1 gets no reflections, generated here or read below. The
            // integrated data of Irf 4 and -4 do not depend on this flag.
            if (!refined) return;
            Write_Message_Value("Generating reflections for pattern: ", p, 0.0f, 1);
            Write_Message_Value("                      Phase number: ", ph, 0.0f, 1);
            Generate_Reflections(p, m.Dimensions.MaxREFLX, ph);
            return;
        case 1:
        case 2:
        case -2:
        case 3:
        case -3:
            if (!refined) return;
            Write_Message_Value("Reading reflections for pattern: ", p, 0.0f, 1);
            Write_Message_Value("                   Phase number: ", ph, 0.0f, 1);
            Read_Reflections(p, m.Dimensions.MaxREFLX, ph);
            return;
        case 4:
        case -4:
            if (m.Patterns.Uni(p) == 10) {
                Read_Laue_Data(p, ph);
                return;
            }
            Read_Integrated_Data(p, ph);
            return;
        default:
            Set_Pcr_Error({" Illegal IRF value ", " => Irf:" + I_Text(irf, "(i6)") + Phase_Tag(ph) + Pattern_Tag(p)});
            return;
    }
}

void Set_Phase_Plot_Range_And_Tables(Integer ph, Integer p)
{
    Job_Model& m = Job();
    const Phase_Setup& phs = m.Phases;
    if (phs.Contributes(ph, p) == 0) return;
    Pattern_Setup& ps = m.Patterns;

    // The data range without the excluded regions at its ends.
    Real s = ps.Thmin(p), e = ps.Thmax(p);
    const Integer nex = ps.Nex(p);
    if (nex < 0 || nex > IEXCL) {
        Set_Pcr_Error({" => Number of excluded regions (Nex):" + I_Text(nex, "(i8)") + "  (0 to 30)" + Pattern_Tag(p),
                       " => The job cannot be set up"});
        return;
    }
    if (nex > 0) {
        // Only the first and last regions can move the ends. With data from 10 to 120, a first
        // region of 5 to 12 moves the start to 12, and a last region of 110 to 125 moves the end
        // to 110.
        if (ps.Excl_Low(1, p) <= ps.Thmin(p) && ps.Thmin(p) < ps.Excl_High(1, p)) s = ps.Excl_High(1, p);
        if (ps.Excl_Low(nex, p) < ps.Thmax(p) && ps.Thmax(p) <= ps.Excl_High(nex, p)) e = ps.Excl_Low(nex, p);
    }
    Real& start = ps.Plot_Min(p);
    Real& end = ps.Plot_Max(p);
    // A plot range narrower than a tenth of Thmax is replaced by the data range: with Thmax 120, a
    // range of 20 to 30 spans 10, less than 12, and is dropped. A wider one is only clipped to the
    // data. The references make these changes in the pattern itself.
    if (end - start < 0.1f * ps.Thmax(p)) {
        start = s;
        end = e;
    }
    if (start <= 0.0f || start < s) start = s;
    if (end <= 0.0f || end > e) end = e;

    // f' and f'' at the wavelength of the data: the pattern's Lambda1 for X-ray patterns, and
    // for integrated X-ray data the phase's own wavelength (its .int file or the single-crystal
    // line), which Lambda1 (by default Cu) need not be. A Laue phase has no single wavelength
    // and keeps the pattern's.
    std::optional<Real> lambda;
    if (ps.Anode_Index(p) > 0 && ps.Lambda1(p) > 0.0f) lambda = ps.Lambda1(p);
    const Integer jt = std::abs(phs.Jtyp(ph, p));
    const Real own_lambda = m.Xtal.Phase_Lambda(ph, p);
    // Comes second so that it overrides Lambda1 when both conditions hold. If neither does, lambda
    // stays empty and is passed on that way.
    if (Abs_Is(phs.Irf(ph, p), 4) && (jt == 0 || jt == 2 || jt == 4) && own_lambda > 0.0f) lambda = own_lambda;
    const Integer jbt = phs.Jbt(ph), nat = phs.Nat(ph);
    if (!Abs_Is(jbt, 3) && !(Abs_Is(jbt, 2) && nat == 0)) {
        if (Abs_Above(ps.Nsc(p), N_SPE)) {
            Set_Pcr_Error({" => Number of supplied scattering factors (Nsc):" + I_Text(ps.Nsc(p), "(i8)") + "  (-16 to 16)" +
                               Pattern_Tag(p),
                           " => The job cannot be set up"});
            return;
        }
        const Integer nsc = ps.Nsc(p) < 0 ? -ps.Nsc(p) : ps.Nsc(p);
        const Integer jtyp = phs.Jtyp(ph, p) < 0 ? -phs.Jtyp(ph, p) : phs.Jtyp(ph, p);
        Set_Scattering_Factors(p, ph, nat, nsc, lambda, jtyp);
    }

    // The initial magnetic form factors of orbital and multipole atoms. Only the flipping-ratio
    // structure factors of integrated phases use them; the powder ones would silently drop them.
    Integer first = 0;
    for (Integer q = 1; q < ph; ++q) first += phs.Nat(q);
    const bool integrated = Abs_Is(m.Phases.Irf(ph, p), 4);
    for (Integer a = first + 1; a <= first + nat && a <= NATS; ++a) {
        if (!Is_Orbital_Type(m.Atoms.Typ(a))) continue;
        if (integrated) {
            List_Initial_Form_Factor(p, a);
            continue;
        }
        Refuse_Missing("Magnetic form factors of atom " + std::string(m.Atoms.Atom(a).trimmed()) + " (" +
                           std::string(m.Atoms.Typ(a).trimmed()) + ") are",
                       "Use a tabulated magnetic form factor", ph, p);
        return;
    }
    // The call to Set_Scattering_Factors is not followed by a check of its own, so an error
    // recorded there ends the step here, ahead of the magnetic check.
    if (Setup_Failed()) return;
    Refuse_Magnetic_Inputs(ph, p, first);
}

void List_And_Scale_Phase_Reflections(Integer ph, Integer p)
{
    Job_Model& m = Job();
    if (m.Phases.Contributes(ph, p) == 0) return;
    Pattern_Reflections& r = m.Reflections;
    const Integer first = Stretch_Start(ph, p);
    const Integer n = r.Nref_Phase(ph, p);
    if (n == 0) return;
    // Allocation is tested ahead of the calls to upper. The stretch must fit MaxREFLX as well as
    // the real table sizes: with 950 entries before it and 100 of its own, 1050 exceeds a MaxREFLX
    // of 1000 and the phase is refused. A negative count is refused too.
    const bool fits = n > 0 && first >= 0 && first + n <= m.Dimensions.MaxREFLX && r.REFS.allocated() &&
                      first + n <= static_cast<Integer>(r.REFS.upper(1)) && p <= static_cast<Integer>(r.REFS.upper(3)) &&
                      first + n <= static_cast<Integer>(r.MLT.upper(1));
    if (!fits) {
        Set_Pcr_Error({" => The reflections of a phase lie beyond the reflection tables" + Phase_Tag(ph) + Pattern_Tag(p),
                       " => First:" + I_Text(first + 1, "(i9)") + "  count:" + I_Text(n, "(i9)") +
                           "  MaxREFLX:" + I_Text(m.Dimensions.MaxREFLX, "(i9)")});
        return;
    }
    // The list is written before scaling, so it shows the reflections as they stand ahead of
    // Scale_By_Multiplicity; swapping the two calls could change the printed numbers.
    if (m.Patterns.Ls1(p) == 1) Reflection_List(ph, p, first, n);
    Scale_By_Multiplicity(p, first, n);
}

bool Decode_Codes_After_Phases()
{
    Job_Model& m = Job();
    // The histogram routine takes no pattern number, so the first pattern with Uni 10 triggers it
    // and the break keeps further ones from repeating it.
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p)
        if (m.Patterns.Uni(p) == 10) {
            Laue_Wavelength_Histogram();
            break;
        }
    Decode_Codes();
    if (m.Error.Read_Error_Code > 0) {
        Write_Message(" => W A R N I N G : error after modifying codes! ");
        return false;
    }
    return true;
}

}  // namespace bremtok::engine
