// Every derivative column of a single-crystal observation checked by central differences of its
// calculated intensity: scale, extinction of each model (Shelx-like and Becker-Coppens), the
// lambda/2 fraction with its partner, and the Biso of two sites; the shared thpp job read and
// set up as the job driver does. Then a flipping ratio with its partner.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/text_edits.h"
#include "common/thpp_job.h"
#include "common/work_dir.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/cycle/integrated_intensities.h"
#include "refinement/engine/cycle/normal_equations.h"
#include "refinement/engine/reflections/integrated_slots.h"

using namespace bremtok::engine;
using bremtok_test::Edited;
using bremtok_test::Fixture_Path;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;

namespace {

namespace io = halvane::io;

// The thpp job with a refined lambda/2 fraction (parameter 18) and an extinction model whose
// second parameter (19, Becker-Coppens rho) is refined too.
Job_Model& Thpp_Job(Integer model)
{
    const std::string pcr = Edited(Read_File(Fixture_Path("thpp.pcr")),
                                   {{"      17    !Number", "      19    !Number"},
                                    {"   0.01000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000    1",
                                     model == 1 ? "   0.01000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000    1"
                                                : "   0.50000   0.30000   0.00000   0.00000   0.00000   0.00000   0.00000    " +
                                                      std::to_string(model)},
                                    {"     21.000     0.000", "     21.000   191.000"},
                                    {"  0.00000   0.00000   0.00000   0.00000   0.00000\n     0.00",
                                     "  0.05000   0.00000   0.00000   0.00000   0.00000\n   181.00"}});
    // The first 3000 reflections: room for their lambda/2 partners.
    return bremtok_test::Thpp_Integrated_Job(pcr, 3000);
}

// The calculated value of slot h after a pass, and the pass's normal equations.
Real Ical_Of(Integer h)
{
    Job_Model& m = Job();
    const Integer npar = m.Flags.N_Refined_Params;
    Clear_Normal_Equations(npar);
    if (m.Phases.Any_Domains) Xtal_Intensities_Domains(1, npar);
    else Xtal_Intensities(1, npar);
    std::vector<Xtal_Row> rows;
    Xtal_Agreement(1, 1, 2, &rows);
    for (const Xtal_Row& r : rows)
        if (r.slot == h) return r.ical;
    ADD_FAILURE() << "slot " << h << " not in the block";
    return 0.0f;
}

// Only observation h is observed (every other value lies below RMub sigma), with weight 1 and
// the residual Iobs - Ical = Ical; returns the residual, ical the calculated value.
double Observe_Alone(Job_Model& m, Integer h, Real& ical)
{
    const Integrated_Block b = Integrated_Phase_Block(1, 1);
    for (Integer r = b.first; r <= b.last; ++r) {
        m.Reflections.FOBS(r, 1) = 0.0f;
        m.Reflections.SIGM(r, 1) = 1.0f;
    }
    m.Phases.RMub(1, 1) = 1.0f;
    m.Phases.RMua(1, 1) = 1.0f;
    m.Flags.W_PAT(1) = 1.0f;
    m.Patterns.Iwg(1) = 0;
    ical = Ical_Of(h);
    m.Reflections.FOBS(h, 1) = 2.0f * ical;
    Ical_Of(h);
    return static_cast<double>(m.Reflections.FOBS(h, 1)) - ical;
}

}  // namespace

// Extinction models 1 (Shelx-like), 2 and 3 (Becker-Coppens); then model 1 in a twin of two
// domains (fraction 1 refined as parameter 20) with the observation in domain 1 and in domain 2,
// whose fraction is 1 - f1.
TEST(IntegratedDerivatives, EveryColumnByCentralDifferences)
{
    struct Case {
        Integer model, domain;
    };
    for (const Case k : {Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{1, 1}, Case{1, 2}}) {
        const Integer model = k.model;
        Work_Dir dir("integrated_derivatives_" + std::to_string(model) + "_" + std::to_string(k.domain));
        Job_Model& m = Thpp_Job(model);
        ASSERT_EQ(m.Flags.N_Refined_Params, 19);
        if (k.domain != 0) {
            m.Phases.N_Domains(1) = 2;
            m.Phases.Any_Domains = true;
            m.Phase_Params.Phase_Par(1, 2, 1) = 0.3f;
            m.Phase_Params.Phase_Par_Number(1, 2, 1) = 20;
            m.Flags.N_Refined_Params = 20;
        }
        ASSERT_TRUE(Half_Lambda_Active(1, 1));
        // One observation alone is observed (every other value lies below RMub sigma): a strong
        // reflection with a lambda/2 partner. Its weight is 1, its residual Iobs - Ical.
        const Integrated_Block b = Integrated_Phase_Block(1, 1);
        Ical_Of(b.last);
        Integer h = 0;
        Real best = 0.0f;
        for (Integer r = b.last; r >= b.first; --r)
            if (m.Reflections.ICOD(r, 1) != 0 && m.Points.IWW(r, 1) != 0 && m.Reflections.FF(r, 1) > best) {
                best = m.Reflections.FF(r, 1);
                h = r;
            }
        ASSERT_GT(h, 0);
        if (k.domain != 0) m.Reflections.ICOD(h, 1) = k.domain;
        for (Integer r = b.first; r <= b.last; ++r) {
            // Becker-Coppens terms of the reflection (power term, angle coefficients).
            m.Reflections.REFS(r, 1, 1) = 4.0e-4f;
            m.Reflections.REFS(r, 2, 1) = 0.8f;
            m.Reflections.REFS(r, 3, 1) = 0.05f;
        }
        Real ical = 0.0f;
        const double delta = Observe_Alone(m, h, ical);
        if (model != 1) { EXPECT_LT(m.Reflections.CORR(h, 1), 0.95f) << "a real extinction effect"; }

        struct Column {
            std::string name;
            Integer number;
            std::function<Real&()> value;
        };
        const Integer f1 = 1, n8 = 3;  // atom rows of F1 and N8
        std::vector<Column> columns = {
            {"scale", 1, [&]() -> Real& { return m.Phase_Params.Phase_Par(1, 1, 1); }},
            {"ext1", 2, [&]() -> Real& { return m.Phase_Params.Phase_Par(1, 13, 1); }},
            {"Biso F1", 3, [&]() -> Real& { return m.Atoms.Atom_Par(f1, 4); }},
            {"Biso N8", 5, [&]() -> Real& { return m.Atoms.Atom_Par(n8, 4); }},
            {"lambda/2", 18, [&]() -> Real& { return m.Phase_Params.Phase_Par(1, 35, 1); }},
        };
        if (model != 1) columns.push_back({"rho", 19, [&]() -> Real& { return m.Phase_Params.Phase_Par(1, 14, 1); }});
        if (k.domain != 0)
            columns.push_back({"fraction 1", 20, [&]() -> Real& { return m.Phase_Params.Phase_Par(1, 2, 1); }});
        for (const Column& c : columns) {
            ASSERT_EQ(m.Refined.DERIV.allocated(), true);
            Ical_Of(h);
            const double analytic = m.Refined.VX(c.number) / delta;
            Real& v = c.value();
            // Steps well above the float resolution of the calculated value; rho, curved through
            // the mosaic factor K, takes a smaller one.
            const Real v0 = v, e = std::max((c.name == "rho" ? 0.01f : 0.05f) * std::fabs(v0), 1.0e-3f);
            v = v0 + e;
            ++m.Flags.Cycle_Number;
            const double up = Ical_Of(h);
            v = v0 - e;
            ++m.Flags.Cycle_Number;
            const double down = Ical_Of(h);
            v = v0;
            ++m.Flags.Cycle_Number;
            const double numeric = (up - down) / (2.0 * e);
            EXPECT_NEAR(analytic, numeric, 2e-3 * std::fabs(numeric) + 1e-6 * std::fabs(ical))
                << "model " << model << " domain " << k.domain << " column " << c.name;
        }
    }
}

// A flipping ratio with its lambda/2 partner (the ferromagnet of fe_flipping_half.int): the
// magnetic scale, the moment weight W0 and the fraction, by central differences of
// R(h) + C2 R(2h). The scale acts inside both ratios, never as a factor of the partner.
TEST(IntegratedDerivatives, FlippingRatioWithPartnerByCentralDifferences)
{
    Work_Dir dir("integrated_derivatives_flipping");
    const std::string pcr =
        Edited(Read_File(Fixture_Path("fe_flipping.pcr")),
               {{"       1    !Number of refined parameters", "       3    !Number of refined parameters"},
                {"      0.00000     0.000     0.000", "     31.00000     0.000     0.000"},
                {"Chiral\n  0.00000   0.00000   0.00000   0.00000   0.00000\n     0.00",
                 "Chiral\n  0.10000   0.00000   0.00000   0.00000   0.00000\n    21.00"}});
    Job_Model& m = bremtok_test::Integrated_Job("fe", pcr, Read_File(Fixture_Path("fe_flipping_half.int")));
    ASSERT_EQ(m.Flags.N_Refined_Params, 3);
    ASSERT_TRUE(Half_Lambda_Active(1, 1));
    const Integrated_Block b = Integrated_Phase_Block(1, 1);
    Ical_Of(b.last);
    Integer h = 0;
    for (Integer r = b.last; r >= b.first; --r)
        if (m.Points.IWW(r, 1) != 0 && (h == 0 || m.Reflections.FF(r, 1) > m.Reflections.FF(h, 1))) h = r;
    ASSERT_GT(h, 0);
    ASSERT_GT(m.Reflections.FF(h, 1), 1.5f);
    Real ical = 0.0f;
    const double delta = Observe_Alone(m, h, ical);
    struct Column {
        std::string name;
        Integer number;
        Real* value;
    };
    for (const Column& c : {Column{"W0", 1, &m.Atoms.Atom_Par(1, 19)}, Column{"lambda/2", 2, &m.Phase_Params.Phase_Par(1, 35, 1)},
                            Column{"scale", 3, &m.Phase_Params.Phase_Par(1, 1, 1)}}) {
        Ical_Of(h);
        const double analytic = m.Refined.VX(c.number) / delta;
        const Real v0 = *c.value, e = 0.02f * std::fabs(v0);
        *c.value = v0 + e;
        const double up = Ical_Of(h);
        *c.value = v0 - e;
        const double down = Ical_Of(h);
        *c.value = v0;
        const double numeric = (up - down) / (2.0 * e);
        EXPECT_GT(std::fabs(numeric), 1e-3) << c.name;
        EXPECT_NEAR(analytic, numeric, 2e-3 * std::fabs(numeric) + 1e-5) << c.name;
    }
}
