// The listings of the magnetic section: headers and rows of each description, the moments of
// mode phases, the moment-restraint statistics and the magnetisation per cell.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/trig.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/results/magnetic_results.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace m3 = halvane::math3d;
using halvane::mathgen::Cosd_SP;
using halvane::mathgen::Sind_SP;
using Items = std::vector<io::Out_Item>;
using Cov3 = std::array<std::array<double, 3>, 3>;

namespace {

// The headers of the atom block of each description: the listing's, then the summary's.
struct Header_Layout {
    // Layout_Of searches on this key, so each kind may stand in a table once; a second entry of
    // the same kind would never be reached.
    Mag_Description kind;
    const char* out_format;
    // Aggregate initialisation leaves the unused tail of the five entries null, and Write_Texts
    // skips those.
    std::array<const char*, 5> out;
    const char* sum_format;  // nullptr: written by its own rule
    std::array<const char*, 5> sum;
};

constexpr const char* Moment_Title = " => Magnetic moment parameters, shifts, and standard deviations";
constexpr const char* Mode_Title = " => Magnetic Moment Components and Standard Deviations";
constexpr const char* Mode_Columns = " Atom        Mx     sMx       My     sMy       Mz     sMz       M        sM";

// Each format has as many A fields as its row has texts: User's "(/,5(A,/))" takes the title and
// four column lines. A text added to a row needs its A in the format too. The Cartesian row stands
// first and is therefore what Layout_Of returns for a kind without a row here.
const Header_Layout Headers[] = {
    {Mag_Description::Cartesian, "(2(/,/,A))",
     {Moment_Title, " Atom        Mx     dMx    sMx     My     dMy    sMy     Mz     dMz    sMz      M         sM   MPhas dMPhas sMPhas"},
     "(/,A,/,/,A,/)",
     {" ==> MAGNETIC MOMENT PARAMETERS:", "  Name     Mx   sMx    My    sMy    Mz    sMz       M    sM     MPhas   sMPhas"}},
    {Mag_Description::Spherical, "(/,/,A,/,/,A)",
     {Moment_Title, " Atom         Mom     dMo     sMo      Ph      dPh     sPh     Tet      dTe     sTe   MPhas dMPhas sMPhas "},
     "(/,A,/,/,A,/,A,/)",
     {" ==> MAGNETIC MOMENT PARAMETERS:", "  Name        Mom     sMo     Phi     sPhi     Tet     sTet     MPhas   sMPhas",
      "          Mx      sMx      My      sMy      Mz      sMz"}},
    {Mag_Description::Helical, "(/,/,A,/,A,/,A)",
     {Moment_Title, "  Atom     Mr       dMr       sMr        Mi       dMi       sMi       Chi      dChi      sChi",
      "          Phi      dPhi      sPhi      Theta     dThet    sTheta      Phas    dPhas     sPhas"},
     "(/,/,A,/,A,/,A)",
     {" => Magnetic moment parameters and standard deviations", "   Atom       Mr        Mi       Chi       Phi     Theta      Phas",
      "             sMr       sMi      sChi      sPhi    sTheta     sPhas"}},
    {Mag_Description::Basis, "(/,5(A,/))",
     {" =>   Coefficients of basis vectors, shifts, and standard deviations:",
      " Atom        C1       dC1       sC1       C2       dC2       sC2        C3       dC3       sC3",
      "             C4       dC4       sC4       C5       dC5       sC5        C6       dC6       sC6",
      "             C7       dC7       sC7       C8       dC8       sC8        C9       dC9       sC9",
      "          MPhas     dMPhas   sMPhas"},
     nullptr,
     {}},
    {Mag_Description::User, "(/,5(A,/))",
     {" =>   User-defined Magnetic Parameters :",
      " Atom          P6       dP6       sp6        P7       dP7       sp7        P8       dP8       sp8",
      "               P9       dP9       sp9       P10      dP10      sP10       P11      dP11      sP11",
      "              P12      dP12      sP12       P13      dP13      sP13       P14      dP14      sP14",
      "              P15      dP15      sP15"},
     "(/,A,/,/,4(A,/))",
     {" ==>  User-defined Magnetic Parameters", " Name       P6       P7        P8        P9       P10       P11",
      "           sP6      sP7       sP8       sP9      sP10      sP11",
      "           P12      P13       P14       P15                    ", "          sP12     sP13      sP14      sP15     "}},
    {Mag_Description::Modes, "(2(/,/,A))", {Mode_Title, Mode_Columns}, "(/,A,/,/,A,/)", {Mode_Title, Mode_Columns}},
};

// The rows of the descriptions listed by their parameters only: the listing's triples (value,
// shift, sigma) of the slots in order, and the summary's groups (values, then sigmas).
struct Row_Layout {
    Mag_Description kind;
    const char* out_format;
    // These are the parameter numbers of Atom_Par, which also index w.sigma and w.shift. Entries
    // past count stay 0 and are not read.
    std::array<Integer, 10> slots;
    Integer count;
    const char* sum_format;  // nullptr: written by its own rule
    // Each pair addresses positions in slots, not slot numbers: {6, 4} of User means the positions
    // 6 to 9, which hold the slots 12 to 15.
    std::array<std::array<Integer, 2>, 2> sum_groups;  // first index into slots, count
    Integer groups;
};

// The listing formats take nine numbers a line, three triples: Helical's 6 slots give 18 numbers
// on two lines, the 10 slots of Basis and User give 30 on four. Basis puts slot 12 last, after 13
// to 15, because its header closes with the phase while C7 to C9 sit in 13 to 15. User keeps the
// plain order P6 to P15.
const Row_Layout Rows[] = {
    {Mag_Description::Helical, "(1X,A,9F10.6,/,9X,9F10.6,/,9X,9F10.6,/,9X,9F10.6)", {6, 7, 8, 9, 10, 12}, 6,
     "(1X,A,6(1X,F9.4),/,9X,6(1X,F9.4))", {{{0, 6}}}, 1},
    {Mag_Description::Basis, "(3X,A,9F10.6,/,9X,9F10.6,/,9X,9F10.6,/,9X,9F10.6)", {6, 7, 8, 9, 10, 11, 13, 14, 15, 12}, 10,
     nullptr, {}, 0},
    {Mag_Description::User, "(1X,A,9F10.6,/,9X,9F10.6,/,9X,9F10.6,/,9X,9F10.6)", {6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 10,
     "(1X,A,6(1X,F9.4),/,9X,6(1X,F9.4),/,9X,4(1X,F9.4),/,9X,4(1X,F9.4))", {{{0, 6}, {6, 4}}}, 2},
};

// Taking the table by reference keeps its length N, so one search serves Headers and Rows. The
// result refers into the static table and stays valid after the call.
template <typename T, std::size_t N>
const T& Layout_Of(const T (&table)[N], Mag_Description kind)
{
    for (const T& t : table)
        if (t.kind == kind) return t;
    // A kind without a row gets the first one instead of an error: Cartesian from Headers, Helical
    // from Rows.
    return table[0];
}

void Write_Texts(int unit, const char* format, const std::array<const char*, 5>& texts)
{
    Items items;
    for (const char* t : texts)
        if (t != nullptr) items.emplace_back(t);
    io::Write_Formatted(unit, format, items);
}

// Scaled in single precision, as the summary's parentheses are.
int Truncated(Real sigma, Real scale) { return halvane::mathgen::Int_Toward_Zero(sigma * scale); }
// Rounds to the nearest integer where Truncated drops the fraction: a deviation of 0.01236 at
// scale 10000 gives 124 here and 123 there. The two are not interchangeable if the printed digits
// are to stay the same.
int Rounded(Real sigma, Real scale) { return static_cast<int>(halvane::mathgen::Nint(sigma * scale)); }

// The covariance of the three slots from p of an atom.
Cov3 Slot_Covariances(Integer atom, Integer p)
{
    const Phase_Atoms& at = Job().Atoms;
    Cov3 c{};
    for (Integer q = 0; q < 3; ++q)
        for (Integer r = 0; r < 3; ++r)
            c[static_cast<std::size_t>(q)][static_cast<std::size_t>(r)] =
                Slot_Covariance(at.Atom_Par_Number(atom, p + q), at.Atom_Code(atom, p + q), at.Atom_Par_Number(atom, p + r),
                                at.Atom_Code(atom, p + r));
    return c;
}

// The modulus of a moment along the unit axes with its deviation; a zero modulus gives 0, 0.
struct Modulus {
    Real value = 0.0f, sigma = 0.0f;
    bool negative = false;  // the quadratic form came out below 0
};

// Both x and c refer to components along the unit axes, which need not be orthogonal; the length
// is therefore taken after Moment_Cartesian, not from x directly.
Modulus Modulus_Of(const Mag_Work& w, const m3::Vec3_SP& x, const Cov3& c)
{
    Modulus r;
    const m3::Vec3_SP mc = Moment_Cartesian(w, x);
    r.value = std::sqrt(mc[0] * mc[0] + mc[1] * mc[1] + mc[2] * mc[2]);
    double v = Modulus_Variance(w, x, c);
    // The root below needs a positive argument, so the sign is dropped and kept in the flag.
    // List_Cartesian_Moment turns the flag into a message for the real part.
    if (v < 0.0) {
        r.negative = true;
        v = -v;
    }
    // The root is divided by the modulus because dM = d(M^2/2)/M. On orthogonal axes x = (3, 0, 4)
    // with a variance of 0.01 on each component gives v = 0.09 + 0.16 = 0.25 and sigma = 0.5/5 =
    // 0.1. The threshold keeps a vanishing moment from dividing by zero.
    r.sigma = r.value < 1.0e-12f ? 0.0f : static_cast<Real>(std::sqrt(v)) / r.value;
    return r;
}

// Modulus and angles of slots p, p+1, p+2 to components along the unit axes, with deviations.
void Spherical_To_Crystal(const Mag_Work& w, Integer atom, Integer p, m3::Vec3_SP& x, m3::Vec3_SP& sx)
{
    const Phase_Atoms& at = Job().Atoms;
    // Pi/180: the angle covariances are in degrees squared, so the angle derivatives must be per
    // degree.
    constexpr Real rad = 0.0174532925f;
    const Real mom = at.Atom_Par(atom, p), phi = at.Atom_Par(atom, p + 1), tet = at.Atom_Par(atom, p + 2);
    const Real st = Sind_SP(tet), ct = Cosd_SP(tet), sp = Sind_SP(phi), cp = Cosd_SP(phi);
    // Takes a Cartesian vector to cell coordinates and scales each by its axis length, giving
    // components along unit axes. The map is linear, so the derivative vectors below pass through
    // it as well.
    auto crystal = [&](const m3::Vec3_SP& u) {
        const m3::Vec3_SP f = m3::Matrix_Times_Vector_SP(w.orth_cr, u);
        return m3::Vec3_SP{w.length[0] * f[0], w.length[1] * f[1], w.length[2] * f[2]};
    };
    x = crystal({mom * st * cp, mom * st * sp, mom * ct});
    // For modulus 2, phi 0 and theta 90 the Cartesian moment is (2, 0, 0); one degree of phi moves
    // it by 0.035 along y, and one degree of theta by -0.035 along z.
    const m3::Vec3_SP d_phi = crystal({rad * mom * -st * sp, rad * mom * st * cp, 0.0f});
    const m3::Vec3_SP d_tet = crystal({rad * mom * ct * cp, rad * mom * ct * sp, -rad * mom * st});
    const Cov3 c = Slot_Covariances(atom, p);
    for (std::size_t i = 0; i < 3; ++i) {
        // The components are proportional to the modulus, so their derivative is x/mom. At a zero
        // modulus it is set to 0, and as the angle derivatives vanish too, the deviations come out
        // as 0.
        const double j[3] = {std::fabs(mom) < 1.0e-12f ? 0.0 : x[i] / mom, d_phi[i], d_tet[i]};
        double v = 0.0;
        // Forms j C j^T; the terms with q != r carry the correlations between modulus and angles.
        for (int q = 0; q < 3; ++q)
            for (int r = 0; r < 3; ++r) v += j[q] * c[static_cast<std::size_t>(q)][static_cast<std::size_t>(r)] * j[r];
        // The absolute value keeps the root real if v comes out below zero.
        sx[i] = static_cast<Real>(std::sqrt(std::fabs(v)));
    }
}

// A zero divisor lists its quotient as 0.
Real Ratio(Real a, Real b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

void Write_Mag_Header(Mag_Description kind, const Mag_Work& w, const Cycle_Results_State& s)
{
    const Header_Layout& h = Layout_Of(Headers, kind);
    if (s.Listing) Write_Texts(Listing_Unit, h.out_format, h.out);
    if (!s.Last) return;
    // Basis is the one kind with a null summary format, so what follows is reached by Basis alone.
    if (h.sum_format != nullptr) return Write_Texts(Summary_Unit, h.sum_format, h.sum);
    // Basis functions: each coefficient's real (0) or imaginary (1) indicator.
    const Phase_Setup& ph = Job().Phases;
    io::Write_Formatted(Summary_Unit, "(/,/,A,/)", {" ==>  COEFFICIENTS OF BASIS VECTORS: "});
    io::Write_Formatted(Summary_Unit, "(A)", {"  =>  Real(0)-Imaginary(1) indicators of basis functions coefficients"});
    Items items;
    // Each coefficient adds five items, matching the group (A,I1,A,I1,A): coefficient 1 with
    // indicator 0 prints as C1:0. The count is held to NBASIS whatever the phase gives.
    for (Integer j = 1; j <= std::min<Integer>(ph.N_Bas(w.v), NBASIS); ++j)
        items.insert(items.end(), {"  C", j, ":", ph.Bas_Imag_Flag(j, w.v), "  "});
    io::Write_Formatted(Summary_Unit, "(6X,9(A,I1,A,I1,A))", items);
    io::Write_Formatted(Summary_Unit, "(A)", {" "});
}

// Slots 6 to 8 are the real components along the unit axes, 9 to 11 the imaginary ones and 12 the
// phase. w.sigma and w.shift must already hold the values of atom i, since they are indexed by
// slot and not by atom.
void List_Cartesian_Moment(Mag_Work& w, Integer i, const Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    const Phase_Atoms& at = m.Atoms;
    auto x = [&](Integer q) { return at.Atom_Par(i, q); };
    auto g = [&](Integer q) { return w.sigma[static_cast<std::size_t>(q)]; };
    auto d = [&](Integer q) { return w.shift[static_cast<std::size_t>(q)]; };
    const m3::Vec3_SP real{x(6), x(7), x(8)};
    Modulus mod = Modulus_Of(w, real, Slot_Covariances(i, 6));
    if (mod.negative) Write_Message(" Something is going wrong in magnetic moment!");
    // A modulus deviation above 0.9 is shown as 0.9999, which Truncated turns into 9999, the
    // widest number I4 holds. The single-precision product rounds to 9999; in double precision it
    // would fall just below and truncate to 9998. The replaced value also goes to the results file
    // and the listing.
    if (std::fabs(mod.sigma) > 0.9f) mod.sigma = 0.9999f;
    const bool rpa = s.Last && m.Flags.Rpa > 0;
    // The parentheses count units of the last printed decimal: 1.250 with a deviation of 0.0123
    // prints as 1.250( 12). The scale has to follow the format, 1000 for F7.3 and 10000 for F7.4.
    if (s.Last)
        io::Write_Formatted(Summary_Unit, "(1X,A,1X,3(F7.3,'(',I3,')',1X),2X,2(F7.4,'(',I4,')',3X))",
                            {at.Atom(i), x(6), Truncated(g(6), 1000.0f), x(7), Truncated(g(7), 1000.0f), x(8),
                             Truncated(g(8), 1000.0f), mod.value, Truncated(mod.sigma, 10000.0f), x(12), Truncated(g(12), 10000.0f)});
    if (rpa) {
        io::Write_Formatted(Results_Unit, "(A,A,5F10.5)", {"MOMR ", at.Atom(i), x(6), x(7), x(8), mod.value, x(12)});
        io::Write_Formatted(Results_Unit, "(A,5F10.5)", {"SIGM     ", g(6), g(7), g(8), mod.sigma, g(12)});
    }
    if (s.Listing)
        io::Write_Formatted(Listing_Unit, "(1X,A,2X,3(3F7.3,1X),2(F8.4,1X),3F7.4)",
                            {at.Atom(i), x(6), d(6), g(6), x(7), d(7), g(7), x(8), d(8), g(8), mod.value, mod.sigma, x(12),
                             d(12), g(12)});
    // Stored in every cycle, whether or not anything is printed, and before the return below, so
    // that List_Magnetisation finds the real part of each atom listed here.
    Store_Moment(w, i, real, {g(6), g(7), g(8)});
    // An imaginary part is listed when the vector is not equivalent to its negative and the
    // content is 2; otherwise slots 9 to 11 are left out.
    if (w.k_equivalent || w.content != 2) return;
    const m3::Vec3_SP imag{x(9), x(10), x(11)};
    Modulus im = Modulus_Of(w, imag, Slot_Covariances(i, 9));
    // Clears value, deviation and flag together. The imaginary moment is printed but not passed to
    // Store_Moment.
    if (im.value < 1.0e-12f) im = {};
    if (s.Last)
        io::Write_Formatted(Summary_Unit, "(6X,3(F7.3,'(',I3,')',1X),2X,F7.4,'(',I4,')',A)",
                            {x(9), Truncated(g(9), 1000.0f), x(10), Truncated(g(10), 1000.0f), x(11), Truncated(g(11), 1000.0f),
                             im.value, Truncated(im.sigma, 10000.0f), "-> Imag. components"});
    if (rpa) {
        io::Write_Formatted(Results_Unit, "(A,A,4F10.5)", {"MOMI ", at.Atom(i), x(9), x(10), x(11), im.value});
        io::Write_Formatted(Results_Unit, "(A,4F10.5)", {"SIGM     ", g(9), g(10), g(11), im.sigma});
    }
    if (s.Listing)
        io::Write_Formatted(Listing_Unit, "(9X,3(3F7.3,1X),2(F8.4,1X),3F7.4,A)",
                            {x(9), d(9), g(9), x(10), d(10), g(10), x(11), d(11), g(11), im.value, im.sigma, x(12), d(12),
                             g(12), "-> Imaginary components"});
}

// The listing and the first summary row show modulus, phi and theta as refined. The components
// along the axes are derived in the last cycle, for the second summary row and the stored moment.
void List_Spherical_Moment(Mag_Work& w, Integer i, const Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    const Phase_Atoms& at = m.Atoms;
    auto x = [&](Integer q) { return at.Atom_Par(i, q); };
    auto g = [&](Integer q) { return w.sigma[static_cast<std::size_t>(q)]; };
    auto d = [&](Integer q) { return w.shift[static_cast<std::size_t>(q)]; };
    if (s.Listing)
        io::Write_Formatted(Listing_Unit, "(1X,A,2X,3(3F8.3,1X),3F7.4)",
                            {at.Atom(i), x(6), d(6), g(6), x(7), d(7), g(7), x(8), d(8), g(8), x(12), d(12), g(12)});
    const bool imaginary = !w.k_equivalent && w.content == 2;
    if (s.Last) {
        io::Write_Formatted(Summary_Unit, "(1X,A,1X,3(F8.3,'(',F6.3,')',1X),2X,F7.4,'(',I4,')')",
                            {at.Atom(i), x(6), g(6), x(7), g(7), x(8), g(8), x(12), Truncated(g(12), 10000.0f)});
        if (m.Flags.Rpa > 0) {
            io::Write_Formatted(Results_Unit, "(A,A,4F10.5)", {"SPHR ", at.Atom(i), x(6), x(7), x(8), x(12)});
            io::Write_Formatted(Results_Unit, "(A,4F10.5)", {"SIGM     ", g(6), g(7), g(8), g(12)});
        }
        m3::Vec3_SP c{}, sc{};
        Spherical_To_Crystal(w, i, 6, c, sc);
        io::Write_Formatted(Summary_Unit, "(1X,A,1X,3(F8.3,'(',F6.3,')',1X))", {"    ", c[0], sc[0], c[1], sc[1], c[2], sc[2]});
        // Store_Moment takes components along the unit axes, so it gets the converted c and sc and
        // not the angles. Unlike the Cartesian case, this happens in the last cycle alone.
        Store_Moment(w, i, c, sc);
    }
    if (!imaginary) return;
    if (s.Listing)
        io::Write_Formatted(Listing_Unit, "(9X,3(3F8.3,1X),A)",
                            {x(9), d(9), g(9), x(10), d(10), g(10), x(11), d(11), g(11), "-> Imaginary components"});
    if (!s.Last) return;
    io::Write_Formatted(Summary_Unit, "(8X,3(F8.3,'(',F6.3,')',1X),'-> Imag. components')",
                        {x(9), g(9), x(10), g(10), x(11), g(11)});
    if (m.Flags.Rpa > 0) {
        io::Write_Formatted(Results_Unit, "(A,A,3F10.5)", {"SPHI ", at.Atom(i), x(9), x(10), x(11)});
        io::Write_Formatted(Results_Unit, "(A,3F10.5)", {"SIGM     ", g(9), g(10), g(11)});
    }
    m3::Vec3_SP c{}, sc{};
    // Same conversion for the slots 9 to 11; the result is printed and not stored, as
    // List_Magnetisation works from the real parts.
    Spherical_To_Crystal(w, i, 9, c, sc);
    io::Write_Formatted(Summary_Unit, "(6X,3(F8.3,'(',F6.3,')',1X),'-> Imag. components',/)", {c[0], sc[0], c[1], sc[1], c[2], sc[2]});
}

// Serves the kinds that have a row in Rows. It does no conversion to components and stores no
// moment, which is why w can be const here.
void List_Described_Moment(Mag_Description kind, const Mag_Work& w, Integer i, const Cycle_Results_State& s)
{
    const Phase_Atoms& at = Job().Atoms;
    const Row_Layout& r = Layout_Of(Rows, kind);
    auto x = [&](Integer q) { return at.Atom_Par(i, q); };
    auto g = [&](Integer q) { return w.sigma[static_cast<std::size_t>(q)]; };
    // Turns a column position into a parameter number: for Basis position 6 gives slot 13 and
    // position 9 gives slot 12.
    auto slot = [&](Integer k) { return r.slots[static_cast<std::size_t>(k)]; };
    if (s.Listing) {
        Items items{at.Atom(i)};
        for (Integer k = 0; k < r.count; ++k) items.insert(items.end(), {x(slot(k)), w.shift[static_cast<std::size_t>(slot(k))], g(slot(k))});
        io::Write_Formatted(Listing_Unit, r.out_format, items);
    }
    if (!s.Last) return;
    Items items{at.Atom(i)};
    if (r.sum_format != nullptr) {
        // Values of a group come before its deviations, as the summary header has them on separate
        // lines. User gives 6 values, 6 deviations, 4 values and 4 deviations, the 20 fields of
        // its format.
        for (Integer k = 0; k < r.groups; ++k) {
            const auto& grp = r.sum_groups[static_cast<std::size_t>(k)];
            for (Integer j = grp[0]; j < grp[0] + grp[1]; ++j) items.emplace_back(x(slot(j)));
            for (Integer j = grp[0]; j < grp[0] + grp[1]; ++j) items.emplace_back(g(slot(j)));
        }
        io::Write_Formatted(Summary_Unit, r.sum_format, items);
        return;
    }
    // Basis functions: each coefficient named, its deviation rounded to the fourth decimal.
    for (Integer k = 0; k < 9; ++k) items.insert(items.end(), {"C", k + 1, "=", x(slot(k)), "(", Rounded(g(slot(k)), 10000.0f), ")"});
    // The phase in slot 12 is the tenth entry of slots and gets its own label, so the loop above
    // stops at nine coefficients.
    items.insert(items.end(), {"Phase/2pi=", x(12), "(", Rounded(g(12), 10000.0f), ")"});
    io::Write_Formatted(Summary_Unit,
                        "(3X,A,3(1X,A,I1,A,F9.4,A,I4,A),/,9X,3(1X,A,I1,A,F9.4,A,I4,A),/,9X,3(1X,A,I1,A,F9.4,A,I4,A),/,10X,A,F9.4,A,I4,A)",
                        items);
}

// Builds each moment from slots 6 to 8 plus the sum over the phase's mode records of amplitude
// times polarisation vector. The atoms are offset+1 to offset+nat.
void List_Mode_Moments(Mag_Work& w, Integer offset, Integer nat, const Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    const Phase_Atoms& at = m.Atoms;
    const Integer v = w.v;
    // The amplitudes' codes are those of the phase's first pattern in use.
    Integer first = 0;
    // If no pattern qualifies, first stays 0 and each amplitude is taken with parameter number 0
    // and code 0.
    for (Integer p = 1; p <= m.Flags.N_Patterns && first == 0; ++p)
        if (m.Flags.Pattern_Flag(p) != 0 && m.Phases.Contributes(v, p) != 0) first = p;
    // Without an allocated table there are no records, and the moments are the slot values with
    // zero deviations. Otherwise the count is capped by the table's first dimension.
    const Integer records = at.Mag_Pol_Vector.allocated() ? std::min<Integer>(at.N_Mag_Modes(v), at.Mag_Pol_Vector.upper(1)) : 0;
    for (Integer i = offset + 1; i <= offset + nat; ++i) {
        if (at.N_t(i) != 1 && at.N_t(i) != 3) continue;
        // List_Magnetisation reads the first w.counted stored moments, so atoms skipped above must
        // not be counted.
        ++w.counted;
        m3::Vec3_SP x{at.Atom_Par(i, 6), at.Atom_Par(i, 7), at.Atom_Par(i, 8)};
        // The variance starts at zero and gathers amplitude terms alone; the deviations of the
        // slots 6 to 8 do not enter.
        double var[3] = {0.0, 0.0, 0.0};
        for (Integer r = 1; r <= records; ++r) {
            const Mode_Vector& mv = at.Mag_Pol_Vector(r, v);
            // Records belong to atoms by label, not by index, so one atom can collect several
            // records and their terms add up.
            if (mv.Atm.value != at.Atom(i).value) continue;
            // Nm counts within the phase, and N_Amp(v) shifts it to the index in the amplitude
            // table. An index outside 1 to N_Amplitude_Max drops the record.
            const Integer k = at.N_Amp(v) + mv.Nm;
            if (k < 1 || k > N_Amplitude_Max) continue;
            const Real amp = at.Amp_Value(k, v);
            // The amplitudes sit among the phase parameters from slot 98 on. The comparison with
            // MPAR guards the number and code lookups, while the amplitude itself still
            // contributes to the moment.
            const Integer slot = 97 + k;
            const Integer n = first > 0 && slot <= MPAR ? m.Phase_Params.Phase_Par_Number(v, slot, first) : 0;
            const Real mu = first > 0 && slot <= MPAR ? m.Phase_Params.Phase_Par_Code(v, slot, first) : 0.0f;
            const double cov = Slot_Covariance(n, mu, n, mu);  // mu^2 RJAC(n,n)
            for (std::size_t c = 0; c < 3; ++c) {
                // The axis length turns a cell coordinate into a component along the unit axis.
                // With Coeff 0.5, V 0.2 and length 10 the term is 1; an amplitude of 1.5 then adds
                // 1.5, and a variance of 0.0004 gives a deviation of 0.02.
                const Real term = mv.Coeff * mv.V[c] * w.length[c];
                x[c] += amp * term;
                var[c] += cov * term * term;
            }
        }
        const m3::Vec3_SP sx{static_cast<Real>(std::sqrt(std::fabs(var[0]))), static_cast<Real>(std::sqrt(std::fabs(var[1]))),
                             static_cast<Real>(std::sqrt(std::fabs(var[2])))};
        Store_Moment(w, i, x, sx);
        // The modulus deviation from the three component deviations, to first order.
        Cov3 c{};
        // Off-diagonal elements stay zero, so the modulus deviation treats the three components as
        // independent.
        for (std::size_t q = 0; q < 3; ++q) c[q][q] = var[q];
        const Modulus mod = Modulus_Of(w, x, c);
        const Items items{at.Atom(i), x[0], sx[0], x[1], sx[1], x[2], sx[2], mod.value, mod.sigma};
        if (s.Listing) io::Write_Formatted(Listing_Unit, "(1X,A,2X,3(2F8.4,1X),2(F8.4,1X))", items);
        if (s.Last) io::Write_Formatted(Summary_Unit, "(1X,A,2X,3(2F8.4,1X),2(F8.4,1X))", items);
    }
}

void List_Moment_Restraints(const Mag_Work& w, const Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    // The restraint step keeps chi2 x Sum{W r^2}/N: Q is that over chi2, SM that times N.
    const Integer n = ph.Mom_Count(w.v);
    const Real chi2 = m.Refined.Global_Chi2, s2 = m.Flags.WSS_Total;
    // With Sum{W r^2} = 12, N = 4 and chi2 = 2 the stored value is 6: Q = 6/2 = 3 and SM = 4 x 6 =
    // 24. Against S2 = 1200 the listed SM/S2 is 0.02.
    const Real q = Ratio(ph.Mom_Chi2(w.v), chi2), sm = static_cast<Real>(n) * ph.Mom_Chi2(w.v);
    auto block = [&](int unit) {
        io::Write_Formatted(unit, "(/,A,/,A,I2,A,G12.3,4X,A,F12.5,/,A,G12.3,/,A,G12.3)",
                            {" => Restraints(mag):", "         Sum{W(Mobs-Mcal)**2}/", n, " =", q, " SM/S2 =", Ratio(sm, s2),
                             "    SM=Chi2*Sum{W(Mobs-Mcal)**2} =", sm, "    S2=     Sum{w(yobs-ycal)**2} =", s2});
        io::Write_Formatted(unit, "(A,I2,A,F10.4)", {"   Rms=Sqrt{Sum[Mobs-Mcal]**2/", n, "}=", ph.Mom_Rms(w.v)});
    };
    if (s.Listing) block(Listing_Unit);
    if (s.Last) block(Summary_Unit);
}

// Needs the stored moments, their deviations and the occupancies of the phase, so it has to follow
// the atom rows. It writes to both units on each call, without regard to the cycle state.
void List_Magnetisation(const Mag_Work& w, const Cycle_Results_State&)
{
    const Phase_Setup& ph = Job().Phases;
    const auto& group = ph.MSpg(w.v);
    // A negative multiplicity counts as no operators, and the number never exceeds the operators
    // held in MOps.
    const auto k_ops = static_cast<Integer>(std::min<std::size_t>(static_cast<std::size_t>(std::max(group.Multiplicity, 0)), group.MOps.size()));
    // Keeps j within the stored moments and within w.occupancy. With no atoms or no operators the
    // zeros set below are listed.
    const Integer n = std::min<Integer>(w.counted, std::min<Integer>(N_Moment_Atom_Max, static_cast<Integer>(w.occupancy.size())));
    // M = (1/K) sum_j o_j (sum_k R_k) mu_j; each stored component independent with its sigma,
    // so Cov(M) = (1/K^2) sum_j A_j diag(sigma_j^2) A_j^T with A_j = o_j sum_k R_k.
    m3::Vec3_SP mag{};
    Cov3 cov{};
    if (n > 0 && k_ops > 0) {
        // The matrix sum is the same for all atoms and is formed once. For the identity and
        // diag(-1, -1, 1) it is diag(0, 0, 2): the moment (1, 1, 3) at occupancy 0.5 gives M = (0,
        // 0, 1.5), as the first two components cancel.
        std::array<std::array<double, 3>, 3> sum_r{};
        for (Integer k = 0; k < k_ops; ++k)
            for (std::size_t r = 0; r < 3; ++r)
                for (std::size_t c = 0; c < 3; ++c) sum_r[r][c] += group.MOps[static_cast<std::size_t>(k)].Rot[r][c];
        double total[3] = {0.0, 0.0, 0.0};
        for (Integer j = 1; j <= n; ++j) {
            const double o = w.occupancy[static_cast<std::size_t>(j - 1)];
            for (std::size_t r = 0; r < 3; ++r)
                for (std::size_t c = 0; c < 3; ++c) {
                    // Moment_Components and Moment_Sigmas count components and atoms from 1, while
                    // the local arrays and w.occupancy count from 0.
                    const auto ci = static_cast<Integer>(c) + 1;
                    total[r] += o * sum_r[r][c] * ph.Moment_Components(ci, j, w.v);
                    const double sg = ph.Moment_Sigmas(ci, j, w.v);
                    // The elements with r != q matter on oblique axes, where an operator can mix
                    // components and the modulus depends on their covariance. In the example a
                    // deviation of 0.1 on the third component gives 0.05 on M.
                    for (std::size_t q = 0; q < 3; ++q) cov[r][q] += o * o * sum_r[r][c] * sum_r[q][c] * sg * sg;
                }
        }
        const double kk = static_cast<double>(k_ops);
        for (std::size_t r = 0; r < 3; ++r) {
            mag[r] = static_cast<Real>(total[r] / kk);
            for (std::size_t q = 0; q < 3; ++q) cov[r][q] /= kk * kk;
        }
    }
    const m3::Vec3_SP sm{static_cast<Real>(std::sqrt(std::fabs(cov[0][0]))), static_cast<Real>(std::sqrt(std::fabs(cov[1][1]))),
                         static_cast<Real>(std::sqrt(std::fabs(cov[2][2])))};
    // Uses the full covariance, not just the three deviations in sm, so the modulus deviation
    // keeps the correlations.
    const Modulus mod = Modulus_Of(w, mag, cov);
    for (int unit : {Listing_Unit, Summary_Unit})
        io::Write_Formatted(unit, "(/,A)", {"                                            Ma  (sMa)        Mb  (sMb)        Mc  (sMc)"});
    for (int unit : {Listing_Unit, Summary_Unit})
        io::Write_Formatted(unit, "(A,3(F8.3,'(',F6.3,')',1X))",
                            {" => Vector Magnetization per unit cell:", mag[0], sm[0], mag[1], sm[1], mag[2], sm[2]});
    for (int unit : {Listing_Unit, Summary_Unit})
        io::Write_Formatted(unit, "(A,F8.3,A,F6.3,A)", {" => Module of Magnetization per unit cell:", mod.value, "(", mod.sigma, ")"});
}

}  // namespace bremtok::engine
