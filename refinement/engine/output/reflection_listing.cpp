// The end-of-run reflection table of a phase in the listing, in the columns of its profile
// family, with or without propagation vectors and a magnetic part.
#include <cstdlib>
#include <vector>

#include "halvane/base/format.h"
#include "refinement/engine/output/phase_reflection_pass.h"
#include "refinement/engine/output/tof_resolution_output.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Prints one reflection per call to unit 7 in columns that depend on the profile number of the
// phase, and puts the matching heading above it whenever a new block of 60 begins. The profile
// number picks a family, and within it the table has a form with propagation vectors, a magnetic
// form and a plain form. The heading and the row are chosen by two separate switches that test
// these cases in the same order, so a column added to one has to be added to the other. Plain rows
// of the first family can also feed the TOF resolution output.
constexpr int Listing = 7;

// The families differ in how they describe a peak: A prints a Gaussian and a Lorentzian width with
// one eta, B prints left and right widths each with its own eta, and C prints a single shape value
// beside the total width.
enum class Family { A, B, C };

// A profile number not named here falls into C, so a new profile function prints one shape value
// until it is added. For example 9 gives A, 11 gives B and 12 gives C.
Family Family_Of(Integer npr)
{
    if (npr == 7 || npr == 9 || npr == 10 || npr == 13) return Family::A;
    if (npr == 11) return Family::B;
    return Family::C;
}

// Vectors are tested before the magnetic part, so a phase with both gets the vector heading, which
// has no Imag column. The tof flag changes only the plain heading of family A; the other headings
// carry the shared title 2theta/TOF.
void Write_Head(Family fam, bool tof, bool vectors, bool magnetic)
{
    switch (fam) {
        case Family::A:
            if (vectors)
                io::Write_Formatted(Listing,
                                    "(/,'   No.  Code     H   K   L  IVK  Mult    Hw    2theta/TOF','      Icalc       Iobs      "
                                    "Sigma     HwG       HwL       ETA  ','     H1        H2        H3        d-hkl     CORR',/)",
                                    {});
            else if (magnetic)
                io::Write_Formatted(Listing,
                                    "(/,'   No.  Code     H   K   L  Mult     Hw     2theta/TOF','      Icalc       Imag       "
                                    "Iobs      Sigma     HwG       HwL     ',' ETA        d-hkl    CORR',/)",
                                    {});
            else if (tof)
                io::Write_Formatted(Listing, "(/,A,A,/)",
                                    {"   No.  Code     H   K   L  Mult     Hw     2theta/TOF",
                                     "      Icalc       Iobs      Sigma    HwG     HwL     ETA     d-hkl  TOF_alpha  TOF_beta     CORR"});
            else
                io::Write_Formatted(Listing, "(/,A,A,/)",
                                    {"   No.  Code     H   K   L  Mult     Hw         2theta",
                                     "      Icalc       Iobs      Sigma      HwG     HwL       ETA       d-hkl        CORR"});
            break;
        case Family::B:
            if (vectors)
                io::Write_Formatted(Listing,
                                    "(/,'   No.  Code     H   K   L  IVK  Mult    Hw    2theta/TOF','      Icalc       Iobs      "
                                    "Sigma    HwL     HwR     ETAL','     ETAR     H1      H2      H3      d-hkl     CORR',/)",
                                    {});
            else if (magnetic)
                io::Write_Formatted(Listing,
                                    "(/,'   No.  Code     H   K   L  Mult    Hw    2theta/TOF','      Icalc       Imag       Iobs "
                                    "     Sigma    HwL     HwR     ','ETAL     ETAR      d-hkl     CORR',/)",
                                    {});
            else
                io::Write_Formatted(Listing,
                                    "(/,'   No.  Code     H   K   L  Mult    Hw    2theta/TOF','      Icalc       Iobs      Sigma "
                                    "   HwL     HwR     ETAL','    ETAR       d-hkl     CORR',/)",
                                    {});
            break;
        // The shape value stands before the position here, unlike in A and B, and the squared
        // structure factor has a column only in the plain form.
        case Family::C:
            if (vectors)
                io::Write_Formatted(Listing,
                                    "(/,'   No.  Code     H   K   L  IVK  Mult      Hw      ETA/M    ','2theta/TOF     Icalc       "
                                    "Iobs      Sigma      H1     H2    H3      d-hkl     CORR',/)",
                                    {});
            else if (magnetic)
                io::Write_Formatted(Listing,
                                    "(/,'   No.  Code     H   K   L  Mult      Hw      ETA/M    ','2theta/TOF     Icalc       Imag "
                                    "      Iobs      Sigma      d-hkl     CORR',/)",
                                    {});
            else
                io::Write_Formatted(Listing,
                                    "(/,'   No.  Code     H   K   L  Mult      Hw      ETA/M    ','2theta/TOF     Icalc       Iobs "
                                    "     Sigma     StrFactor^2    d-hkl       CORR',/)",
                                    {});
            break;
    }
}

}  // namespace

// The argument v finds the reflection in the stored arrays, while number is only the running count
// that is printed and that drives the headings. The values in r have to belong to the same
// reflection v, since CORR, FF and the TOF terms are read from the store and the rest from r.
void Write_Reflection_Table_Line(Integer n, Integer p, Integer v, const Reflection_Values& r, Integer number)
{
    const Job_Model& m = Job();
    // The profile number is held per phase and pattern, so one phase can be listed in different
    // families for two patterns.
    const Family fam = Family_Of(m.Phases.Npr(p, n));
    const bool tof = m.Patterns.Uni(n) == 1;
    const bool vectors = m.Phases.Nvk(p) > 0;
    const bool magnetic = std::abs(m.Phases.Jbt(p)) == 10;
    // A heading comes before rows 1, 61, 121 and so on. The count therefore has to start at 1 for
    // each table and rise by one; a table starting at 2 would have no heading until row 61.
    if ((number - 1) % 60 == 0) Write_Head(fam, tof, vectors, magnetic);
    const Real corr = m.Reflections.CORR(v, n);
    const Real f2 = m.Reflections.FF(v, n);
    const Real alpha = m.Reflections.REFS(v, 5, n), beta = m.Reflections.REFS(v, 6, n);
    switch (fam) {
        case Family::A:
            // Both formats take the same twenty items; for TOF the widths and eta get three
            // decimals instead of six. The item list and the format must keep the same order and
            // count, as nothing here checks one against the other.
            if (vectors)
                io::Write_Formatted(Listing,
                                    tof ? "(1X,I6,I4,3X,3I4,I5,I6,F8.3,F12.3,2F11.1,F11.3,3F8.3,3F8.4,F10.6,F14.6)"
                                        : "(1X,I6,I4,3X,3I4,I5,I6,F10.6,F12.3,2F11.1,F11.3,3F10.6,3F10.4,F10.6,F14.6)",
                                    {number, r.code, r.h, r.k, r.l, r.ivk, r.mult, r.Hw, r.x0, r.Icalc, r.Iobs, r.sigma,
                                     r.HwG, r.HwL, r.eta, r.H1, r.H2, r.H3, r.d, corr});
            else if (magnetic)
                io::Write_Formatted(Listing,
                                    tof ? "(1X,I6,I4,3X,3I4,I6,F10.3,F12.3,3F11.1,F11.3,3F8.3,F10.6,F14.6)"
                                        : "(1X,I6,I4,3X,3I4,I6,F10.6,F12.3,3F11.1,F11.3,4F10.6,F14.6)",
                                    {number, r.ivk, r.h, r.k, r.l, r.mult, r.Hw, r.x0, r.Icalc, r.Imag, r.Iobs, r.sigma,
                                     r.HwG, r.HwL, r.eta, r.d, corr});
            else {
                // The TOF row ends with d, alpha and beta, whereas the other row ends with d and a
                // correction multiplied by L.
                if (tof)
                    io::Write_Formatted(Listing, "(1X,I6,I4,3X,3I4,I6,F10.3,F12.3,2F11.1,F11.3,3F8.3,3F10.6)",
                                        {number, r.code, r.h, r.k, r.l, r.mult, r.Hw, r.x0, r.Icalc, r.Iobs, r.sigma,
                                         r.HwG, r.HwL, r.eta, r.d, alpha, beta});
                else
                    io::Write_Formatted(Listing, "(1X,I6,I4,3X,3I4,I6,F10.6,F12.3,2F11.1,F11.3,3F10.6,F10.6,F14.6)",
                                        {number, r.code, r.h, r.k, r.l, r.mult, r.Hw, r.x0, r.Icalc, r.Iobs, r.sigma,
                                         r.HwG, r.HwL, r.eta, r.d, corr * r.L});
                // This sits inside the plain branch of family A, so phases with vectors or a
                // magnetic part, and phases of the other families, add no row to the bank output.
                if (TOF_Bank_Requested(n)) {
                    // The Gaussian variance as the cycle left it; the shift is what the position holds
                    // beyond Dtt1 d (code 10), plus the special-reflection group's own shift.
                    Real shift = m.Phases.Npr(p, n) == 10 ? r.P - m.Patterns.Dtt1_Total(n) * r.d : 0.0f;
                    // Reflections not marked as special get 0, which the next test rejects, so
                    // they keep the shift computed above.
                    const Integer K = m.Reflections.SPEC_REF(v, n) ? m.Reflections.ICOD(v, n) : 0;
                    // Group K reads its shift from phase parameter K + 2, so group 3 uses
                    // parameter 5; the upper bound keeps that index within MPAR. With code 10, a
                    // position of 10010 and Dtt1 d of 10000, the shift is 10 before this term is
                    // added.
                    if (K >= 1 && K + 2 <= MPAR) shift += m.Phase_Params.Phase_Par(p, K + 2, n);
                    Write_TOF_Bank_Row(r.d, m.Reflections.HALFG(v, n), r.HwL, alpha, beta, shift);
                }
            }
            break;
        // Here r.H and r.HR are the left and right widths and the two etas follow in the same
        // order. The formats do not depend on TOF, and the vector form gives the widths one more
        // decimal than the others.
        case Family::B:
            if (vectors)
                io::Write_Formatted(Listing, "(1X,I6,I4,3X,3I4,I5,I6,F8.4,F12.3,2F11.1,F11.3,4F8.4,3F8.4,F10.6,F14.6)",
                                    {number, r.code, r.h, r.k, r.l, r.ivk, r.mult, r.Hw, r.x0, r.Icalc, r.Iobs, r.sigma,
                                     r.H, r.HR, r.eta, r.eta_right, r.H1, r.H2, r.H3, r.d, corr});
            else if (magnetic)
                io::Write_Formatted(Listing, "(1X,I6,I4,3X,3I4,I6,F8.3,F12.3,3F11.1,F11.3,4F8.3,F10.6,F14.6)",
                                    {number, r.code, r.h, r.k, r.l, r.mult, r.Hw, r.x0, r.Icalc, r.Imag, r.Iobs, r.sigma,
                                     r.H, r.HR, r.eta, r.eta_right, r.d, corr});
            else
                io::Write_Formatted(Listing, "(1X,I6,I4,3X,3I4,I6,F8.3,F12.3,2F11.1,F11.3,4F8.3,F10.6,F14.6)",
                                    {number, r.code, r.h, r.k, r.l, r.mult, r.Hw, r.x0, r.Icalc, r.Iobs, r.sigma, r.H,
                                     r.HR, r.eta, r.eta_right, r.d, corr});
            break;
        // Each row puts eta straight after the width to match its heading. Only the plain row
        // prints f2, in the wider F16.4 field.
        case Family::C:
            if (vectors)
                io::Write_Formatted(Listing, "(1X,I6,I4,3X,3I4,I5,I6,2F10.6,F12.3,2F11.1,F11.3,3F8.4,F10.6,F14.6)",
                                    {number, r.code, r.h, r.k, r.l, r.ivk, r.mult, r.Hw, r.eta, r.x0, r.Icalc, r.Iobs,
                                     r.sigma, r.H1, r.H2, r.H3, r.d, corr});
            else if (magnetic)
                io::Write_Formatted(Listing, "(1X,I6,I4,3X,3I4,I6,2F10.6,F12.3,3F11.1,F11.3,F10.6,F14.6)",
                                    {number, r.code, r.h, r.k, r.l, r.mult, r.Hw, r.eta, r.x0, r.Icalc, r.Imag, r.Iobs,
                                     r.sigma, r.d, corr});
            else
                io::Write_Formatted(Listing, "(1X,I6,I4,3X,3I4,I6,2F10.6,F12.3,2F11.1,F11.3,F16.4,F10.6,F14.6)",
                                    {number, r.code, r.h, r.k, r.l, r.mult, r.Hw, r.eta, r.x0, r.Icalc, r.Iobs, r.sigma,
                                     f2, r.d, corr});
            break;
    }
}

}  // namespace bremtok::engine
