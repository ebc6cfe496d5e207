// Refinement codewords: one walk over every codeword family, and the decoding, numbering and
// re-encoding of the job on it.
#include "refinement/engine/control_file/codewords.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/trig.h"
#include "refinement/engine/control_file/pcr_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace mathgen = halvane::mathgen;

namespace {

// Splits codewords such as 51.00 into a parameter number (5) and a multiplier (1.00) held in
// separate tables, closes gaps in the numbering, and joins the two again. One walk hands each
// codeword to a visitor as a Place, whose pointers lead straight into the job's tables; decoding,
// numbering, searching and re-encoding are all such visitors. Decode_Codes checks the counts,
// decodes and, if asked, numbers; Sync_Codewords turns the result back. Between the two the code
// slots hold bare multipliers, so decoding a second time without re-encoding would read number 0
// and lose the numbers.
enum class Place_Kind { Global, Phase_Pattern, Kvec, Domain, Atom, Atoms_Begin, Atom_End, Atoms_End };

// Stores v where the stored bits differ: most slots of the walks hold zero codes and numbers, and
// rewriting them would fault in pages of the tables that no reader had written.
template <typename T>
void Put(T& at, T v)
{
    // Bits are compared instead of values, so 0.0 and -0.0 count as different, and a NaN with the
    // same bits is not written again.
    if (std::bit_cast<std::array<unsigned char, sizeof(T)>>(at) != std::bit_cast<std::array<unsigned char, sizeof(T)>>(v))
        at = v;
}

// One codeword of the job with its value and number, or (Atoms_Begin, Atom_End, Atoms_End) a
// mark of the decoding walk between the atoms of a phase.
struct Place {
    Place_Kind kind = Place_Kind::Global;
    // Indices count from 1; 0 means that the family has no such index, as with the pattern of an
    // atom.
    int phase = 0, pattern = 0, atom = 0;
    int item = 0;  // vector or domain
    int slot = 0;  // slot, vector component or population
    Real* value = nullptr;
    Real* code = nullptr;
    Integer* number = nullptr;    // every family but the domains
    Real* real_number = nullptr;  // the domains keep their numbers as reals

    bool Is_Code() const { return code != nullptr; }
    Integer Number() const
    {
        // Not to be called on a mark, where both number pointers are null.
        if (number) return *number;
        const Real r = *real_number;
        // Runs before the conversion so that NaN or a huge real ends as the limit and does not
        // reach lround.
        if (!(std::fabs(r) < static_cast<Real>(Codeword_Number_Limit))) return Codeword_Number_Limit;
        return static_cast<Integer>(std::lround(r));
    }
    void Set_Number(Integer n) const
    {
        if (number) Put(*number, n);
        else Put(*real_number, static_cast<Real>(n));
    }
    // Whether the number tables hold n here: domains compare as reals.
    bool Holds(Integer n) const { return number ? *number == n : *real_number == static_cast<Real>(n); }
};

// Decoding goes through the phases first (atoms, vectors, domains), then the patterns; Numbering
// starts with the pattern globals and then takes each phase whole. The order decides which place
// gets the lowest new number and which of several places sharing a parameter supplies its starting
// value.
enum class Walk_Order { Decoding, Numbering };

// The counts are clamped so that the walks stay inside the tables whatever the job holds. Clamping
// is silent, which is why Code_Counts_Fit reports an excess before decoding.
int Pattern_Count(const Job_Model& job) { return std::clamp<int>(job.Flags.N_Patterns, 0, NPATT); }
int Phase_Count(const Job_Model& job) { return std::clamp<int>(job.Flags.Nph, 0, NPHT); }
int Vector_Count(const Job_Model& job, int ph) { return std::clamp<int>(job.Phases.Nvk(ph), 0, N_EQ); }

// The atoms of phase ph follow those of the phases before it.
int Atom_Offset(const Job_Model& job, int ph)
{
    // With 5 and 3 atoms in the first two phases, the third starts after offset 8. Negative counts
    // add nothing, and an offset cut at NATS leaves the phase no atoms to walk.
    int offset = 0;
    for (int q = 1; q < ph; ++q) offset += std::max<int>(job.Phases.Nat(q), 0);
    return std::min(offset, NATS);
}

Magnetic_Domain_Type* Domain_Record(Job_Model& job, int ph)
{
    // Records count from 1; an index of 0 means that the phase has none.
    const int r = job.Phases.Mag_Domain_Index(ph);
    if (r < 1 || r > static_cast<int>(job.Phases.Mag_Domains.size())) return nullptr;
    return &job.Phases.Mag_Domains(r);
}

// Each walk passes every place to visit and stops when visit returns false; the walk then
// returns false.
template <typename Visit>
bool Walk_Globals(Job_Model& job, int m, Visit& visit)
{
    Pattern_Globals& g = job.Globals;
    for (int s = 1; s <= NGL; ++s) {
        Place p{Place_Kind::Global, 0, m, 0, 0, s, &g.Pattern_Par(s, m), &g.Pattern_Par_Code(s, m),
                &g.Pattern_Par_Number(s, m), nullptr};
        if (!visit(p)) return false;
    }
    return true;
}

template <typename Visit>
bool Walk_Phase_Pattern(Job_Model& job, int ph, int m, Visit& visit)
{
    Phase_Pattern_Params& pp = job.Phase_Params;
    for (int s = 1; s <= MPAR; ++s) {
        Place p{Place_Kind::Phase_Pattern, ph, m, 0, 0, s, &pp.Phase_Par(ph, s, m), &pp.Phase_Par_Code(ph, s, m),
                &pp.Phase_Par_Number(ph, s, m), nullptr};
        if (!visit(p)) return false;
    }
    return true;
}

template <typename Visit>
bool Walk_Vectors(Job_Model& job, int ph, Visit& visit)
{
    Phase_Setup& f = job.Phases;
    for (int v = 1; v <= Vector_Count(job, ph); ++v)
        for (int c = 1; c <= 3; ++c) {
            Place p{Place_Kind::Kvec, ph, 0, 0, v, c, &f.Kvec(ph, v, c), &f.Kvec_Code(ph, v, c),
                    &f.Kvec_Number(ph, v, c), nullptr};
            if (!visit(p)) return false;
        }
    return true;
}

// Both populations of every domain; the decoding takes the second only with chirality.
template <typename Visit>
bool Walk_Domains(Job_Model& job, int ph, Walk_Order order, Visit& visit)
{
    Magnetic_Domain_Type* d = Domain_Record(job, ph);
    if (!d) return true;
    const int count = std::clamp<int>(d->nd, 0, N_Domain_Max);
    // Numbering visits both populations even without chirality. The Domain case of the decoder has
    // cleared the code of the second one by then, so it does not ask for a number.
    const int populations = (order == Walk_Order::Decoding && !d->Chir) ? 1 : 2;
    for (int k = 1; k <= count; ++k)
        for (int q = 1; q <= populations; ++q) {
            Place p{Place_Kind::Domain, ph, 0, 0, k, q, &d->Pop[k - 1][q - 1], &d->Mpop[k - 1][q - 1], nullptr,
                    &d->Domain_Number[k - 1][q - 1]};
            if (!visit(p)) return false;
        }
    return true;
}

// nat atoms after the first offset ones, cut at the end of the table; with marks the walk also
// passes the begin and end of the phase's atoms and the end of each atom.
template <typename Visit>
bool Walk_Atoms(Job_Model& job, int ph, int nat, int offset, bool marks, Visit& visit)
{
    Phase_Atoms& a = job.Atoms;
    // Offset 10 with 5 atoms covers 11 to 15. For a phase without atoms the loop is empty, but the
    // begin and end marks are still passed, so the extra-line count is reset all the same.
    const int first = std::max(offset, 0) + 1;
    const int last = std::min(std::max(offset, 0) + std::max(nat, 0), NATS);
    if (marks && !visit(Place{Place_Kind::Atoms_Begin, ph, 0, first})) return false;
    for (int i = first; i <= last; ++i) {
        for (int s = 1; s <= NAT_P; ++s) {
            Place p{Place_Kind::Atom, ph, 0, i, 0, s, &a.Atom_Par(i, s), &a.Atom_Code(i, s), &a.Atom_Par_Number(i, s),
                    nullptr};
            if (!visit(p)) return false;
        }
        if (marks && !visit(Place{Place_Kind::Atom_End, ph, 0, i})) return false;
    }
    return !marks || visit(Place{Place_Kind::Atoms_End, ph, 0, last});
}

bool Profile_Matching(const Job_Model& job, int ph)
{
    // The decoding walk skips the atoms of these phases, while the numbering walk passes them.
    const int j = std::abs(job.Phases.Jbt(ph));
    return j == 2 || j == 3;
}

// The one walk over every codeword family of the job.
template <typename Visit>
bool Walk_Codewords(Job_Model& job, Walk_Order order, Visit&& visit)
{
    const int np = Pattern_Count(job), nph = Phase_Count(job);
    if (order == Walk_Order::Numbering) {
        for (int m = 1; m <= np; ++m)
            if (!Walk_Globals(job, m, visit)) return false;
        for (int ph = 1; ph <= nph; ++ph) {
            for (int m = 1; m <= np; ++m)
                if (!Walk_Phase_Pattern(job, ph, m, visit)) return false;
            if (!Walk_Vectors(job, ph, visit) || !Walk_Domains(job, ph, order, visit)) return false;
            if (!Walk_Atoms(job, ph, job.Phases.Nat(ph), Atom_Offset(job, ph), false, visit)) return false;
        }
        return true;
    }
    for (int ph = 1; ph <= nph; ++ph) {
        if (!Profile_Matching(job, ph) && !Walk_Atoms(job, ph, job.Phases.Nat(ph), Atom_Offset(job, ph), true, visit))
            return false;
        if (!Walk_Vectors(job, ph, visit) || !Walk_Domains(job, ph, order, visit)) return false;
    }
    for (int m = 1; m <= np; ++m) {
        for (int ph = 1; ph <= nph; ++ph)
            if (!Walk_Phase_Pattern(job, ph, m, visit)) return false;
        if (!Walk_Globals(job, m, visit)) return false;
    }
    return true;
}

// VALX of a parameter number, when the dynamic table holds it.
Real* Valx(Job_Model& job, Integer n)
{
    // Numbers outside the table's bounds give null, as does a table not yet allocated, so callers
    // test the result before they write.
    Table<Real, 1>& v = job.Refined.VALX;
    if (!v.allocated() || n < v.lower(1) || n > v.upper(1)) return nullptr;
    return &v(n);
}

void Raise(Integer& x, Integer at_least) { x = std::max(x, at_least); }

// ---- Decoding ----------------------------------------------------------------------------

struct Decoder {
    Job_Model& job;
    Integer highest = 0;
    // Set at Atoms_Begin from the cell angles of pattern 1 and read by Helix at each Atom_End;
    // only phases with Hel equal to 1 set or use them.
    Real cos_alpha = 0.0f, cos_beta = 0.0f, cos_gamma = 0.0f;
    bool atoms_excluded_given = false;  // Decode_Phase_Atom_Codes passes its own flag
    bool atoms_excluded = false;

    bool Decode(const Place& p, bool zero_first)
    {
        // An excluded place is cleared first and then decoded like any other, which also sets its
        // number to 0.
        if (zero_first) Put(*p.code, 0.0f);
        const Real c = *p.code;
        const Codeword_Parts d = Decode_Codeword(c);
        // Checked before anything is stored, so the offending codeword stays as it was read.
        // Places visited earlier have already been decoded.
        if (d.number > job.Dimensions.MaxPARAM) {
            Set_Pcr_Error({io::Format("(a,f12.2)", {"                        Error in a code: ", c}),
                            io::Format("(a,i4)", {"    The maximum number of parameters is: ", job.Dimensions.MaxPARAM})});
            return false;
        }
        p.Set_Number(d.number);
        Put(*p.code, d.multiplier);
        Raise(highest, d.number);
        // The value is taken only while the table entry is practically zero and the multiplier is
        // positive. When several places share parameter 5, the first one visited with a nonzero
        // value and a positive multiplier therefore sets VALX(5), and later ones leave it.
        if (Real* v = Valx(job, d.number); v && std::fabs(*v) <= 1e-6f && d.multiplier > 0.0f) *v = *p.value;
        return true;
    }

    bool Excluded(int ph) const { return atoms_excluded_given ? atoms_excluded : bool(job.Phases.Phase_Excluded(ph)); }

    bool operator()(const Place& p)
    {
        Phase_Setup& f = job.Phases;
        switch (p.kind) {
            case Place_Kind::Atoms_Begin:
                // Starts at 0 and is only raised from here on, so it ends as the largest level
                // that any atom of the phase asks for.
                f.Atom_Extra_Lines(p.phase) = 0;
                if (f.Hel(p.phase) == 1) {
                    const Phase_Pattern_Params& pp = job.Phase_Params;
                    cos_alpha = mathgen::Cosd_SP(pp.Phase_Par(p.phase, 9, 1));
                    cos_beta = mathgen::Cosd_SP(pp.Phase_Par(p.phase, 10, 1));
                    cos_gamma = mathgen::Cosd_SP(pp.Phase_Par(p.phase, 11, 1));
                }
                return true;
            case Place_Kind::Atom_End:
                // Helix has to wait for the end of the atom: it tests the decoded numbers and then
                // clears one of them, which decoding a later slot would undo.
                Helix(p.phase, p.atom);
                return true;
            case Place_Kind::Atoms_End:
                if (std::abs(f.Jbt(p.phase)) == 4) Raise(f.Atom_Extra_Lines(p.phase), 1);
                return true;
            case Place_Kind::Atom: {
                Integer& extra = f.Atom_Extra_Lines(p.phase);
                if (p.slot == 1) {
                    const int nt = job.Atoms.N_t(p.atom);
                    if (nt == 2 || nt == 3) Raise(extra, 1);
                    if (nt == 4 || nt == 5) Raise(extra, 3);
                }
                if (!Decode(p, Excluded(p.phase))) return false;
                if (p.slot >= 9 && p.slot <= 11 && std::fabs(*p.value) >= 1e-9f && f.Jbt(p.phase) != 4)
                    Raise(extra, 2);
                return true;
            }
            case Place_Kind::Kvec: return Decode(p, Excluded(p.phase));
            case Place_Kind::Domain: {
                // Without chirality one population per domain is refined and the last domain's
                // population follows from the others; with chirality only its second one does.
                Magnetic_Domain_Type& d = *Domain_Record(job, p.phase);
                // With three domains and no chirality, the codes of domains 1 and 2 stay and that
                // of domain 3 is cleared. With chirality only the second population of domain 3 is
                // cleared, leaving five of the six. Clearing comes before Decode so that the
                // number becomes 0 too.
                const int last = std::clamp<int>(d.nd, 0, N_Domain_Max);
                if (!d.Chir) {
                    d.Mpop[p.item - 1][1] = 0.0f;
                    if (p.item == last) d.Mpop[p.item - 1][0] = 0.0f;
                } else if (p.item == last && p.slot == 2) {
                    *p.code = 0.0f;
                }
                return Decode(p, false);
            }
            case Place_Kind::Phase_Pattern:
            // These places depend on the flag of their pattern, not on whether the phase is
            // excluded.
            case Place_Kind::Global: return Decode(p, job.Flags.Pattern_Flag(p.pattern) == 0);
        }
        return true;
    }

    // Real and imaginary moment parts of a helix are kept perpendicular in the cell's metric:
    // the last imaginary component follows from the others and is not refined.
    void Helix(int ph, int i)
    {
        Phase_Setup& f = job.Phases;
        if (f.Hel(ph) != 1) return;
        Phase_Atoms& a = job.Atoms;
        auto v = [&](int s) -> Real& { return a.Atom_Par(i, s); };
        auto fix = [&](int s) {
            a.Atom_Par_Number(i, s) = 0;
            a.Atom_Code(i, s) = 0.0f;
        };
        // Slots 6 to 8 hold the real part and 9 to 11 the imaginary part. Setting their scalar
        // product in the cell's metric to zero gives Iz: with right angles, R = (3, 0, 4) and Ix =
        // 4, Iy = 0, the result is -(12) / 4 = -3, and 12 - 12 = 0.
        if (f.Jbt(ph) == 1 && a.Atom_Par_Number(i, 8) != 0) {
            const Real rx = v(6), ry = v(7), rz = v(8), ix = v(9), iy = v(10);
            const Real den = rz + rx * cos_beta + ry * cos_alpha;
            // A real part normal to the plane that fixes Iz leaves Iz as it is.
            if (den != 0.0f)
                v(11) = -(rx * ix + ry * iy + (rx * iy + ry * ix) * cos_gamma + rz * (ix * cos_beta + iy * cos_alpha)) /
                        den;
            fix(11);
        } else if (f.Jbt(ph) == -1 && a.Atom_Par_Number(i, 7) != 0) {
            // Here the parts are given by angles, phi and theta. They are perpendicular when
            // cos(phi_i - phi_r) = -cos(theta_r) cos(theta_i) / (sin(theta_r) sin(theta_i)), so
            // theta_r = 90 with theta_i = 60 puts phi_i 90 degrees from phi_r.
            const Real phi_r = v(7), theta_r = v(8), theta_i = v(11);
            if (std::fabs(theta_r - theta_i) <= 90.0f) {
                Real arg = -(mathgen::Cosd_SP(theta_r) * mathgen::Cosd_SP(theta_i)) /
                           (mathgen::Sind_SP(theta_r) * mathgen::Sind_SP(theta_i));
                // A part along the axis meeting one in the plane: every phi is perpendicular.
                if (std::isnan(arg)) arg = 0.0f;
                v(10) = phi_r + mathgen::Acosd_SP(arg);
            } else {
                // With thetas between 0 and 180 that differ by more than 90, no phi makes the
                // parts perpendicular, so theta_i gives way: 10 and 120 become 10 and 100 at the
                // same phi.
                v(10) = phi_r;
                v(11) = theta_r + 90.0f;
            }
            fix(10);
        }
    }
};

void Set_Excluded_Phases(Job_Model& job)
{
    for (int ph = 1; ph <= Phase_Count(job); ++ph) {
        bool used = false;
        // Both terms are flags, so a sum of 2 means that the phase contributes to a pattern that
        // is itself in use. One such pattern is enough.
        for (int m = 1; m <= Pattern_Count(job) && !used; ++m)
            used = job.Phases.Contributes(ph, m) + job.Flags.Pattern_Flag(m) == 2;
        job.Phases.Phase_Excluded(ph) = !used;
    }
}

// Steps shared by Decode_Codes and Decode_Codes_Max; false after a decoding error.
bool Decode_Job(Job_Model& job, Integer& highest)
{
    // Must come before the walk, because the decoder reads Phase_Excluded to decide which codes to
    // clear.
    Set_Excluded_Phases(job);
    Decoder d{job};
    const bool ok = Walk_Codewords(job, Walk_Order::Decoding, d);
    highest = d.highest;
    return ok;
}

// ---- Automatic numbering -----------------------------------------------------------------

bool Number_Automatically(Job_Model& job, Integer highest)
{
    // Works on decoded tables, where the code slot holds the multiplier alone. The highest number
    // passed in must cover all numbers in use: larger ones are neither seen as taken nor moved.
    const Integer h = std::max<Integer>(highest, 0);
    std::vector<char> held(static_cast<std::size_t>(h) + 1, 0);
    Walk_Codewords(job, Walk_Order::Numbering, [&](const Place& p) {
        const Integer n = p.Number();
        if (n >= 1 && n <= h && p.Holds(n)) held[static_cast<std::size_t>(n)] = 1;
        return true;
    });
    // With 1, 2 and 5 in use and h = 5, the gaps are 3 and 4 and in_use is 3.
    std::vector<Integer> free;
    for (Integer n = 1; n <= h; ++n)
        if (!held[static_cast<std::size_t>(n)]) free.push_back(n);
    const Integer in_use = h - static_cast<Integer>(free.size());

    std::size_t next = 0;
    Integer top = h, asked = 0;
    const Integer max_param = job.Dimensions.MaxPARAM;
    const bool ok = Walk_Codewords(job, Walk_Order::Numbering, [&](const Place& p) {
        Real& m = *p.code;
        // A place asks for a number when it has none but its multiplier is not practically zero.
        if (p.Number() != 0 || std::fabs(m) <= 0.001f) return true;
        // Multipliers above 1 in size lose 1 and keep their sign: 1.50 becomes 0.50 and -1.50
        // becomes -0.50, while 1.00 stays as it is.
        if (std::fabs(m) > 1.001f) m = m < 0.0f ? -(std::fabs(m) - 1.0f) : std::fabs(m) - 1.0f;
        Integer n;
        // Gaps are used from the lowest up, and new numbers beyond h are made only when the gaps
        // have run out.
        if (next < free.size()) {
            n = free[next++];
            held[static_cast<std::size_t>(n)] = 1;
        } else {
            if (top >= max_param) {
                Set_Pcr_Error({io::Format("(a,i8)", {" Automatic numbering needs parameter number: ", top + 1}),
                                io::Format("(a,i4)", {"    The maximum number of parameters is: ", max_param})});
                return false;
            }
            n = ++top;
        }
        p.Set_Number(n);
        if (Real* v = Valx(job, n)) *v = *p.value;
        ++asked;
        return true;
    });
    if (!ok) return false;

    Integer& refined = job.Flags.N_Refined_Params;
    if (next >= free.size()) {
        refined = top;
    } else {
        // With 1, 2, 5 and 6 in use and nothing new asked for, refined is 4, so 6 moves to 3 and 5
        // to 4. There are as many numbers above refined as gaps below it, so the result runs from
        // 1 to refined without a hole.
        refined = in_use + asked;
        // The highest numbers in use move down into the gaps, the highest to the lowest gap.
        std::vector<Integer> moved(static_cast<std::size_t>(h) + 1, 0);
        for (Integer u = h; u > refined && next < free.size(); --u)
            if (held[static_cast<std::size_t>(u)]) moved[static_cast<std::size_t>(u)] = free[next++];
        // The moves are planned first and applied in one pass, so all places sharing an old number
        // get the same new one and no place is moved twice.
        Walk_Codewords(job, Walk_Order::Numbering, [&](const Place& p) {
            const Integer u = p.Number();
            if (u < 1 || u > h || !p.Holds(u) || moved[static_cast<std::size_t>(u)] == 0) return true;
            const Integer n = moved[static_cast<std::size_t>(u)];
            p.Set_Number(n);
            if (Real* v = Valx(job, n); v && *p.code > 0.0f) *v = *p.value;
            return true;
        });
    }
    // This is the highest number before the gaps were closed, the same quantity that Decode_Codes
    // stores when it does no numbering.
    job.Flags.Maximum_Lcode = h;
    return true;
}

}  // namespace

Codeword_Parts Decode_Codeword(Real c)
{
    // 51.00 gives {5, 1.00}, -50.50 gives {5, -0.50} and 1.00 gives {0, 1.00}: the sign goes with
    // the multiplier and the number is not negative.
    const Real a = std::fabs(c);
    const Real q = a / 10.0f;
    // Also catches NaN, since a negated comparison is true for it, and keeps the conversion to an
    // integer within range.
    if (!(q < static_cast<Real>(Codeword_Number_Limit))) return {Codeword_Number_Limit, 0.0f};
    const Integer n = static_cast<Integer>(std::trunc(q));
    const Real m = a - 10.0f * static_cast<Real>(n);
    return {n, c < 0.0f ? -m : m};
}

Real Encode_Codeword(Integer number, Real multiplier)
{
    // Undoes Decode_Codeword as long as the multiplier is below 10 in size. A 12 with number 5
    // would give 62, which reads back as parameter 6 with multiplier 2.
    const Real r = 10.0f * static_cast<Real>(number) + std::fabs(multiplier);
    return multiplier < 0.0f ? -r : r;
}

bool Code_Counts_Fit()
{
    Job_Model& job = Job();
    auto refuse = [](std::string_view what, Integer count, Integer limit) {
        Set_Pcr_Error({io::Format("(a,a,i0)", {" Refinement codes: too many ", what, count}),
                        io::Format("(a,i0)", {"    The maximum is: ", limit})});
        return false;
    };
    if (job.Flags.N_Patterns > NPATT) return refuse("patterns: ", job.Flags.N_Patterns, NPATT);
    if (job.Flags.Nph > NPHT) return refuse("phases: ", job.Flags.Nph, NPHT);
    // Summed in 64 bits so that large counts from the file cannot overflow; the total is cut to
    // 2^30 only for the message.
    std::int64_t atoms = 0;
    for (int ph = 1; ph <= Phase_Count(job); ++ph) {
        atoms += std::max<Integer>(job.Phases.Nat(ph), 0);
        if (job.Phases.Nvk(ph) > N_EQ) return refuse("propagation vectors in a phase: ", job.Phases.Nvk(ph), N_EQ);
        const Integer r = job.Phases.Mag_Domain_Index(ph);
        if (r < 0 || r > static_cast<Integer>(job.Phases.Mag_Domains.size()))
            return refuse("magnetic-domain records: ", r, static_cast<Integer>(job.Phases.Mag_Domains.size()));
        if (const Magnetic_Domain_Type* d = Domain_Record(job, ph); d && d->nd > N_Domain_Max)
            return refuse("magnetic domains in a record: ", d->nd, N_Domain_Max);
    }
    if (atoms > NATS) return refuse("atoms: ", static_cast<Integer>(std::min<std::int64_t>(atoms, 1 << 30)), NATS);
    return true;
}

void Decode_Codes()
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    if (!Code_Counts_Fit()) return;
    // Read before Aut can be switched on below. It marks a job that asked for neither numbering
    // nor refined parameters, whose two settings are put back at the end.
    const bool reset_after = !f.Aut && f.N_Refined_Params == 0;
    Integer refined_patterns = 0;
    for (int m = 1; m <= Pattern_Count(job); ++m) refined_patterns += f.Pattern_Flag(m);
    // A pattern with flag 0 has its codes cleared, which can leave gaps in the numbers, so
    // numbering is switched on to close them.
    if (refined_patterns < f.N_Patterns) f.Aut = true;

    Integer highest = 0;
    const bool ok = Decode_Job(job, highest);
    // Set even after an error, because some slots already hold bare multipliers by then.
    f.Codes_Decoded = true;
    if (!ok) return;
    if (f.Aut) {
        if (!Number_Automatically(job, highest)) return;
    } else {
        f.Maximum_Lcode = highest;
    }
    if (reset_after) {
        f.N_Refined_Params = 0;
        f.Aut = false;
    }
}

void Decode_Codes_Max(Integer& max)
{
    max = 0;
    if (!Code_Counts_Fit()) return;
    // Decodes in place like Decode_Codes, so the codewords are split afterwards, but does no
    // numbering. After an error max covers the places read up to that point.
    Decode_Job(Job(), max);
}

void Highest_Code_Number(Integer& max)
{
    max = 0;
    // Changes nothing, but needs the codewords in their joined form; on decoded tables it would
    // see only multipliers.
    Walk_Codewords(Job(), Walk_Order::Numbering, [&](const Place& p) {
        Raise(max, Decode_Codeword(*p.code).number);
        return true;
    });
}

void Decode_Phase_Atom_Codes(Integer ph, Integer nat, Integer offset, Integer& highest, bool excluded)
{
    Job_Model& job = Job();
    if (ph < 1 || ph > NPHT) {
        Set_Pcr_Error({io::Format("(a,i0)", {" Refinement codes: no phase number ", ph})});
        return;
    }
    // The sum is formed in 64 bits so that a large offset and count cannot wrap around and pass
    // the test.
    if (offset < 0 || nat < 0 || static_cast<std::int64_t>(offset) + nat > NATS) {
        Set_Pcr_Error({io::Format("(a,i0,a,i0)", {" Refinement codes: atoms ", offset + 1, " to ", offset + nat}),
                        io::Format("(a,i0)", {"    The maximum is: ", NATS})});
        return;
    }
    if (Profile_Matching(job, ph)) return;
    Decoder d{job};
    // Carries the caller's value in, so calls for one phase after another build up a common
    // maximum.
    d.highest = highest;
    d.atoms_excluded_given = true;
    d.atoms_excluded = excluded;
    Walk_Atoms(job, ph, nat, offset, true, d);
    highest = d.highest;
}

void Renumber_Parameters(Integer highest) { Number_Automatically(Job(), highest); }

void Sync_Codewords()
{
    Job_Model& job = Job();
    const bool aut = job.Flags.Aut;
    Walk_Codewords(job, Walk_Order::Numbering, [&](const Place& p) {
        const Integer n = p.Number();
        // Parameter 5 with multiplier -0.50 becomes -50.50. A multiplier without a number survives
        // only under automatic numbering, where it still asks for one; otherwise it is set to 0.
        Put(*p.code, (n == 0 && !aut) ? 0.0f : Encode_Codeword(n, *p.code));
        return true;
    });
    job.Flags.Codes_Decoded = false;
}

void Mark_Phases_Without_Codes()
{
    Job_Model& job = Job();
    std::vector<char> numbered(static_cast<std::size_t>(NPHT) + 1, 0);
    Walk_Codewords(job, Walk_Order::Numbering, [&](const Place& p) {
        if (p.Number() == 0) return true;
        if (p.kind == Place_Kind::Atom) numbered[static_cast<std::size_t>(p.phase)] = 1;
        if (p.kind == Place_Kind::Phase_Pattern && p.pattern == 1) {
            const int j = std::abs(job.Phases.Jbt(p.phase));
            // Mode phases keep their amplitudes after slot 97, rigid-body phases their further parameters.
            const int furth = j == 6 ? job.Atoms.N_Amp(p.phase) + (job.Phases.Jbt(p.phase) == -6 ? job.Atoms.N_Mag_Amp(p.phase) : 0)
                                     : job.Phases.Furth(p.phase);
            // With three further parameters this covers slots 98 to 100. Only pattern 1 is looked
            // at.
            if ((j == 4 || j == 6) && furth > 0 && p.slot >= 98 && p.slot <= 97 + furth)
                numbered[static_cast<std::size_t>(p.phase)] = 1;
        }
        return true;
    });
    // The mark is only set here and not taken back, so a phase marked earlier stays marked even if
    // it has numbers now.
    for (int ph = 1; ph <= Phase_Count(job); ++ph)
        if (!numbered[static_cast<std::size_t>(ph)]) job.Phases.No_Atom_Codes(ph) = true;
}

}  // namespace bremtok::engine
