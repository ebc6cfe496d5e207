// Structure factors of symmetry-mode phases: positions against numpy and F^2 against cctbx on
// the displaced structure, the same F^2 as the standard phase over those positions, every
// derivative column (amplitudes among them) by central differences, once-per-cycle positions,
// per-phase derivative rows and the refusal of a mode number outside the amplitudes.
#include "refinement/engine/structure_factors/mode_structure_factors.h"

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "common/engine_phases.h"
#include "common/fixture_lines.h"
#include "common/space_groups.h"
#include "halvane/base/program.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/structure_factors/structure_factors.h"

namespace {

using namespace bremtok::engine;

// positions runs parallel to atoms, entry i holding the reference position of atom i, while a
// vector names its atom by label and its amplitude by mode number.
struct Mode_Fixture {
    std::array<float, 6> cell{};
    std::string hall;
    struct Atom {
        std::string label;
        float b, x[3], biso;
    };
    std::vector<Atom> atoms;
    std::vector<std::pair<int, float>> amps;
    std::vector<Mode_Vector> vectors;
    std::vector<std::array<double, 3>> positions;
    std::vector<std::pair<std::array<float, 3>, double>> refls;
};

// Each line is sorted by its first word, and a line with another first word is passed over. Atom
// lines and position lines must follow the same atom order, since the two lists are matched by
// index and not by label.
Mode_Fixture Read_Fixture()
{
    Mode_Fixture f;
    for (const std::string& line : bremtok_test::Fixture_Lines("mode_structure_factors.txt")) {
        std::istringstream in(line);
        std::string w;
        in >> w;
        if (w == "cell") {
            for (float& v : f.cell) in >> v;
        } else if (w == "hall") {
            // A Hall symbol such as P 2ac 2ab contains blanks, so the rest of the line is taken
            // whole; std::ws first drops the blank after the keyword, which would otherwise become
            // part of the symbol.
            std::getline(in >> std::ws, f.hall);
        } else if (w == "atom") {
            Mode_Fixture::Atom a{};
            in >> a.label >> a.b >> a.x[0] >> a.x[1] >> a.x[2] >> a.biso;
            f.atoms.push_back(a);
        } else if (w == "amp") {
            std::pair<int, float> a;
            in >> a.first >> a.second;
            f.amps.push_back(a);
        } else if (w == "vector") {
            Mode_Vector v;
            std::string label;
            in >> v.Nm >> label >> v.V[0] >> v.V[1] >> v.V[2] >> v.Coeff;
            v.Atm = label;
            f.vectors.push_back(v);
        } else if (w == "position") {
            std::string label;
            std::array<double, 3> x{};
            in >> label >> x[0] >> x[1] >> x[2];
            f.positions.push_back(x);
        } else if (w == "refl") {
            std::array<float, 3> h{};
            double f2;
            in >> h[0] >> h[1] >> h[2] >> f2;
            f.refls.push_back({h, f2});
        }
    }
    return f;
}

// The fixture's mode phase as phase `phase` after `offset` atoms of earlier phases, neutrons,
// one species per atom with its scattering length.
void Load_Phase(Job_Model& m, const Mode_Fixture& f, int phase, int offset, const std::string& hall)
{
    m.Phases.Jbt(phase) = 6;
    m.Phases.Nat(phase) = static_cast<Integer>(f.atoms.size());
    bremtok_test::Set_Phase_Group(m, phase, bremtok_test::Group_From_Hall(hall));
    bremtok_test::Set_Phase_Cell(m, phase, f.cell);
    m.Phases.Jtyp(phase, 1) = 1;
    for (std::size_t i = 0; i < f.atoms.size(); ++i) {
        const int row = offset + static_cast<int>(i) + 1;
        const auto& a = f.atoms[i];
        bremtok_test::Set_Atom(m, row, {a.label, "", {a.x[0], a.x[1], a.x[2], a.biso, 1.0f}, {}}, 0);
        // Species numbers leave out the offset, so two phases loaded from the same fixture share
        // species 1 upwards. That holds as long as both give atom i the same b; a phase with other
        // lengths would overwrite those of the first.
        m.Scattering.Atom_Species(row, 1) = static_cast<Integer>(i) + 1;
        m.Scattering.Scatt_Real(static_cast<Integer>(i) + 1, 1) = a.b;
    }
    m.Atoms.N_vector_modes(phase) = static_cast<Integer>(f.vectors.size());
    m.Atoms.N_Amp(phase) = static_cast<Integer>(f.amps.size());
    for (std::size_t l = 0; l < f.vectors.size(); ++l) m.Atoms.Pol_Vector(static_cast<int>(l) + 1, phase) = f.vectors[l];
    for (auto [k, v] : f.amps) Mode_Amplitude(phase, k) = v;
    m.Phases.Mode_Positions_Ready(phase) = 0;
}

// An empty hall keeps the fixture's space group; the derivative test passes others to run the same
// atoms with and without a centre.
Job_Model& Load(const Mode_Fixture& f, const std::string& hall = "")
{
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 1;
    m.Flags.N_Patterns = 1;
    m.Patterns.Job(1) = 1;
    m.Atoms.Pol_Vector.allocate(static_cast<int>(f.vectors.size()), 2);
    Load_Phase(m, f, 1, 0, hall.empty() ? f.hall : hall);
    bremtok_test::Allocate_Reflection_Arrays(m, 4, 40);
    return m;
}

// F^2 of one reflection from the mode phase, with s^2 worked out from the phase's cell for the
// same h. The call does more than return a number: it builds the positions if the ready flag is 0,
// leaves the A and B parts in the given reflection slot and, with refined parameters present,
// writes DERIV, which the tests clear beforehand.
Real Modes_F2(Job_Model& m, const std::array<float, 3>& h, int phase = 1, int offset = 0, int reflection = 1)
{
    Real f2 = 0.0f;
    Structure_Factors_Modes(1, reflection, phase, m.Phases.Nsym(phase), m.Phases.Nat(phase), offset, m.Phases.Cen(phase),
                            h, bremtok_test::S2_Of(m, phase, h), f2);
    return f2;
}

// Uses reflection slot 2, so that the A and B parts of the mode phase in slot 1 survive for the
// comparison.
Real Standard_F2(Job_Model& m, const std::array<float, 3>& h)
{
    Real f2 = 0.0f;
    Structure_Factors(1, 2, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, m.Phases.Cen(1), h, bremtok_test::S2_Of(m, 1, h), f2);
    return f2;
}

TEST(ModeStructureFactors, PositionsAndSquaredStructureFactorsAgreeWithReferences)
{
    const Mode_Fixture f = Read_Fixture();
    bremtok_test::Expect_Cases(f.refls, 6, "mode_structure_factors.txt");
    ASSERT_EQ(f.positions.size(), f.atoms.size());
    Job_Model& m = Load(f);
    // The tolerance has a part set by the strongest reflection, since a weak F^2 is the small
    // remainder of larger cancelling terms. With top 1000 and want 10 it is 2e-3 + 2e-4 = 2.2e-3.
    double top = 0.0;
    for (const auto& r : f.refls) top = std::max(top, r.second);
    for (const auto& [h, want] : f.refls) EXPECT_NEAR(Modes_F2(m, h), want, 2e-6 * top + 2e-5 * want) << h[0] << h[1] << h[2];
    EXPECT_EQ(m.Phases.Mode_Positions_Ready(1), 1);
    for (std::size_t i = 0; i < f.atoms.size(); ++i) {
        const auto x = Mode_Position(1, static_cast<Integer>(i) + 1);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(x[static_cast<std::size_t>(c)], f.positions[i][static_cast<std::size_t>(c)], 1e-6) << f.atoms[i].label;
    }
}

// Feeds the positions made by the mode phase back to the standard phase as plain atoms, so that
// both must give the same F^2, A and B up to single-precision rounding. No reference value is
// needed, which lets zero amplitudes and both Irf settings be covered without further fixture
// lines.
TEST(ModeStructureFactors, SameAsTheStandardPhaseOverTheSynthesisedPositions)
{
    const Mode_Fixture f = Read_Fixture();
    for (bool zero : {false, true}) {
        SCOPED_TRACE(zero ? "zero amplitudes" : "amplitudes of the fixture");
        Job_Model& m = Load(f);
        if (zero)
            for (auto [k, v] : f.amps) Mode_Amplitude(1, k) = 0.0f;
        for (int irf : {0, 4}) {
            m.Phases.Irf(1, 1) = irf;
            for (const auto& [h, want] : f.refls) {
                m.Phases.Mode_Positions_Ready(1) = 0;
                const Real modes = Modes_F2(m, h);
                // The standard phase with the synthesised positions written into its atoms.
                std::vector<std::array<Real, 3>> saved;
                for (Integer j = 1; j <= m.Phases.Nat(1); ++j) {
                    const auto x = Mode_Position(1, j);
                    saved.push_back({m.Atoms.Atom_Par(j, 1), m.Atoms.Atom_Par(j, 2), m.Atoms.Atom_Par(j, 3)});
                    if (zero) {
                        EXPECT_EQ(x, saved.back());
                    }
                    for (int c = 0; c < 3; ++c) m.Atoms.Atom_Par(j, c + 1) = x[static_cast<std::size_t>(c)];
                }
                EXPECT_FLOAT_EQ(Standard_F2(m, h), modes);
                EXPECT_FLOAT_EQ(m.Reflections.ASFA(2, 1), m.Reflections.ASFA(1, 1));
                EXPECT_FLOAT_EQ(m.Reflections.BSFA(2, 1), m.Reflections.BSFA(1, 1));
                // Without the restore the next reflection would add the displacements to
                // coordinates that already contain them.
                for (Integer j = 1; j <= m.Phases.Nat(1); ++j)
                    for (int c = 0; c < 3; ++c) m.Atoms.Atom_Par(j, c + 1) = saved[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(c)];
            }
        }
    }
}

// One refined quantity: an amplitude (mode > 0) or atom columns, each by its multiplier.
struct Parameter {
    int number;
    int mode;
    std::vector<std::tuple<int, int, float>> places;  // row, column, multiplier (atoms)
    float multiplier;                                 // of the amplitude
    // Shift of the parameter, not of the quantity: amplitude 2, with multiplier 0.5 and step 2e-4,
    // moves by 1e-4.
    float step;
};

// Replaces whatever was assigned: the old numbers and multipliers are cleared first, those of
// modes 1 to 3 included, then written from params. Numbers have to run from 1 without gaps because
// the parameter count is taken as the size of the list. The ready flag is cleared last so that the
// next build sees the new numbers.
void Assign(Job_Model& m, const std::vector<Parameter>& params)
{
    m.Atoms.Atom_Par_Number.fill(0);
    m.Atoms.Atom_Code.fill(0.0f);
    for (Integer k = 1; k <= 3; ++k) Mode_Parameter_Number(1, k) = 0, Mode_Multiplier(1, k) = 0.0f;
    for (const Parameter& p : params) {
        if (p.mode > 0) {
            Mode_Parameter_Number(1, p.mode) = p.number;
            Mode_Multiplier(1, p.mode) = p.multiplier;
        }
        for (auto [row, col, mult] : p.places) {
            m.Atoms.Atom_Par_Number(row, col) = p.number;
            m.Atoms.Atom_Code(row, col) = mult;
        }
    }
    m.Flags.N_Refined_Params = static_cast<Integer>(params.size());
    m.Phases.Mode_Positions_Ready(1) = 0;
}

TEST(ModeStructureFactors, EveryDerivativeColumnAgainstCentralDifferences)
{
    const Mode_Fixture f = Read_Fixture();
    // Amplitudes 1 and 2 refined (multipliers 1 and 0.5), 3 fixed; y of O1 refined itself though
    // modes 1 and 2 move it; Biso of Fe1, Occ of O1; the betas of O2 (N_t 2).
    const std::vector<Parameter> params{
        {1, 1, {}, 1.0f, 2e-4f},          {2, 2, {}, 0.5f, 2e-4f},          {3, 0, {{2, 2, 1.0f}}, 0, 2e-4f},
        {4, 0, {{1, 4, 1.0f}}, 0, 1e-2f}, {5, 0, {{2, 5, 0.5f}}, 0, 2e-3f}, {6, 0, {{3, 13, 1.0f}}, 0, 2e-5f},
        {7, 0, {{3, 16, 0.5f}, {3, 18, 1.0f}}, 0, 2e-5f}};
    // The leading minus adds an inversion centre to the same operators, so the acentric and the
    // centric sums are both run.
    for (const std::string hall : {"P 2ac 2ab", "-P 2ac 2ab"}) {
        for (int irf : {0, 4}) {
            SCOPED_TRACE(hall + " Irf " + std::to_string(irf));
            Job_Model& m = Load(f, hall);
            m.Atoms.N_t(3) = 2;
            m.Atoms.Atom_Par(3, 13) = 0.004f;
            m.Atoms.Atom_Par(3, 16) = 0.0005f;
            m.Scattering.Scatt_Imag(1, 1) = 0.2f;  // an imaginary part: the cross terms of Irf 4
            m.Phases.Irf(1, 1) = irf;
            Assign(m, params);
            for (const std::array<float, 3> h : {std::array<float, 3>{1, 2, 3}, {3, 0, 1}, {2, 5, 4}}) {
                m.Refined.DERIV.fill(0.0f);
                m.Phases.Mode_Positions_Ready(1) = 0;
                const Real f2 = Modes_F2(m, h);
                std::vector<float> deriv(m.Refined.DERIV.begin(), m.Refined.DERIV.end());
                for (const Parameter& p : params) {
                    // Moves the parameter relative to its present value, so the calls with +step,
                    // -2 step and +step end where they began, up to rounding. Clearing the flag is
                    // essential: positions marked ready would ignore a new amplitude or coordinate
                    // and the difference would come out as zero.
                    auto shift = [&](float by) {
                        if (p.mode > 0) Mode_Amplitude(1, p.mode) += p.multiplier * by;
                        for (auto [row, col, mult] : p.places) m.Atoms.Atom_Par(row, col) += mult * by;
                        m.Phases.Mode_Positions_Ready(1) = 0;
                    };
                    m.Flags.N_Refined_Params = 0;
                    shift(p.step);
                    const double up = Modes_F2(m, h);
                    shift(-2.0f * p.step);
                    const double down = Modes_F2(m, h);
                    shift(p.step);
                    m.Flags.N_Refined_Params = static_cast<Integer>(params.size());
                    // Divided by the parameter step without the multiplier, which leaves the
                    // multiplier inside the quotient just as DERIV holds it.
                    const double numeric = (up - down) / (2.0 * p.step);
                    // The middle term allows for rounding in F^2, which the division by the step
                    // magnifies: f2 = 1000 and step 2e-4 give 2e-3 * 0.1 / 2e-4 = 1.
                    EXPECT_NEAR(deriv[static_cast<std::size_t>(p.number - 1)], numeric,
                                3e-3 * std::abs(numeric) + 2e-3 * (1e-4 * f2) / p.step + 1e-3)
                        << "parameter " << p.number << " at " << h[0] << h[1] << h[2];
                }
            }
        }
    }
}

TEST(ModeStructureFactors, PositionsAreBuiltOncePerPhaseAndCycle)
{
    const Mode_Fixture f = Read_Fixture();
    Job_Model& m = Load(f);
    // A second mode phase after the first, with its own amplitudes: building it leaves the
    // first phase's positions and derivative rows alone.
    m.Flags.Nph = 2;
    Load_Phase(m, f, 2, 3, f.hall);
    // Opposite signs displace the atoms the other way; equal amplitudes would make the two phases
    // indistinguishable in the comparison below.
    for (auto [k, v] : f.amps) Mode_Amplitude(2, k) = -v;
    const std::array<float, 3> h{1, 2, 3};
    Mode_Parameter_Number(1, 1) = 1;
    Mode_Multiplier(1, 1) = 1.0f;
    m.Flags.N_Refined_Params = 1;
    m.Refined.DERIV.fill(0.0f);
    const Real first = Modes_F2(m, h);
    const Real d_first = m.Refined.DERIV(1);
    // Run between the two evaluations of phase 1, so that storage shared by the phases would show
    // up as a changed result.
    Modes_F2(m, h, 2, 3);
    EXPECT_NE(Mode_Position(2, 1), Mode_Position(1, 1));
    Mode_Amplitude(1, 1) += 0.05f;  // within the cycle: no effect
    m.Refined.DERIV.fill(0.0f);
    EXPECT_EQ(Modes_F2(m, h), first);
    EXPECT_EQ(m.Refined.DERIV(1), d_first);
    m.Phases.Mode_Positions_Ready(1) = 0;  // the next cycle
    EXPECT_NE(Modes_F2(m, h), first);
}

TEST(ModeStructureFactors, AModeNumberOutsideTheAmplitudesStopsTheRun)
{
    const Mode_Fixture f = Read_Fixture();
    for (Integer nm : {0, 4, -1, 2000}) {
        Job_Model& m = Load(f);
        m.Atoms.Pol_Vector(3, 1).Nm = nm;
        EXPECT_THROW(Modes_F2(m, {1, 2, 3}), halvane::program::Program_Stop) << nm;
        // A refused build must not count as done, or a later call would use unfinished positions.
        EXPECT_EQ(m.Phases.Mode_Positions_Ready(1), 0);
    }
}

// Amplitude 2 is the one quantity given a parameter number and no atom gets a code, so the result
// hangs on the amplitudes being looked at too.
TEST(ModeStructureFactors, RefinedAmplitudesGiveThePhaseDerivatives)
{
    const Mode_Fixture f = Read_Fixture();
    for (bool refined : {false, true}) {
        Job_Model& m = Load(f);
        m.Phases.Contributes(1, 1) = 1;
        Mode_Parameter_Number(1, 2) = refined ? 1 : 0;
        Mark_Phases_Without_Codes();
        EXPECT_EQ(static_cast<bool>(m.Phases.No_Atom_Codes(1)), !refined);
    }
}

}  // namespace
