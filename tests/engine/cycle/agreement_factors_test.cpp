// Agreement factors of a small hand-made pattern against their textbook definitions, computed
// here point by point: excluded regions, Bragg points, deviance, Durbin-Watson, Scor, N - P.
#include "refinement/engine/cycle/agreement_factors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/capture.h"
#include "engine/cycle_job.h"

using namespace bremtok::engine;
using bremtok_test::Small_Job;

namespace {

constexpr int MR = 50;  // MaxREFLX

// Eight points from 10.0 in steps of 0.1; points 4 and 5 lie in an excluded region (although
// reflections reach them); 1 and 2 have no reflection; 3, 6, 7, 8 have, with residuals of
// alternating sign.
Job_Model& Pattern()
{
    Job_Model& m = Small_Job(8, MR, 2);
    const float Y[] = {100, 0, 150, 90, 80, 200, 60, 130};
    const float YC[] = {0, 0, 40, 10, 20, 105, 20, 37};
    const float BK[] = {98, 1.5f, 102, 100, 99, 101, 33, 98};
    const float VAR[] = {100, 1, 150, 90, 80, 200, 60, 130};
    const int KR[] = {0, 0, 1 + MR * 2, 2 + MR * 3, 2 + MR * 3, 3 + MR * 4, 3 + MR * 4, 4 + MR * 4};
    for (int i = 0; i < 8; ++i) {
        m.Points.Y(i + 1, 1) = Y[i];
        m.Points.YC(i + 1, 1) = YC[i];
        m.Points.BK(i + 1, 1) = BK[i];
        m.Points.VAR(i + 1, 1) = VAR[i];
        m.Points.KR(i + 1, 1) = KR[i];
    }
    m.Patterns.Nex(1) = 1;
    m.Patterns.Excl_Low(1, 1) = 10.28f;
    m.Patterns.Excl_High(1, 1) = 10.44f;
    m.Statistics.NPTS_KR(1) = 6;
    m.Statistics.NPTS_Bragg(1) = 4;
    m.Flags.NCY = 5;
    return m;
}

struct Reference {
    double rp, rwp, rexp, chi2, dw, deviance, inv6, rp_net, rwp_net, residual;
};

// The textbook definitions over the given points (0-based), N - P degrees of freedom, the
// Durbin-Watson numerator over all kept points.
Reference Textbook(const Job_Model& m, const std::vector<int>& points, int P, double dw_numerator)
{
    double sdif = 0, sy = 0, swy2 = 0, res = 0, L = 0, inv = 0, ynet = 0, swynet2 = 0;
    for (int i : points) {
        const double y = m.Points.Y(i + 1, 1), bk = m.Points.BK(i + 1, 1), yc = m.Points.YC(i + 1, 1) + bk;
        const double w = 1.0 / m.Points.VAR(i + 1, 1), d = y - yc;
        sdif += std::abs(d);
        sy += y;
        swy2 += w * y * y;
        res += w * d * d;
        if (y != 0.0) L += y * std::log(y / yc) - d;
        inv += 1.0 / yc;
        ynet += y - bk;
        swynet2 += w * (y - bk) * (y - bk);
    }
    const double n = static_cast<double>(points.size());
    Reference r{};
    r.rp = 100 * sdif / sy;
    r.rwp = 100 * std::sqrt(res / swy2);
    r.rexp = 100 * std::sqrt(std::abs(n - P) / swy2);
    r.chi2 = res / std::abs(n - P);
    r.dw = dw_numerator / res;
    r.deviance = 2 * L;
    r.inv6 = inv / 6;
    r.rp_net = 100 * sdif / ynet;
    r.rwp_net = 100 * std::sqrt(res / swynet2);
    r.residual = res;
    return r;
}

double Weighted(const Job_Model& m, int i)
{
    const double d = m.Points.Y(i + 1, 1) - m.Points.YC(i + 1, 1) - m.Points.BK(i + 1, 1);
    return d / std::sqrt(m.Points.VAR(i + 1, 1));
}

void Expect(const Reference& r, float rp, float rwp, float rexp, float chi2, float dw, float dev, float inv6,
            float rp_net, float rwp_net, const char* label)
{
    EXPECT_NEAR(rp, r.rp, 1e-5 * r.rp) << label;
    EXPECT_NEAR(rwp, r.rwp, 1e-5 * r.rwp) << label;
    EXPECT_NEAR(rexp, r.rexp, 1e-5 * r.rexp) << label;
    EXPECT_NEAR(chi2, r.chi2, 1e-5 * r.chi2) << label;
    EXPECT_NEAR(dw, r.dw, 1e-5 * r.dw) << label;
    EXPECT_NEAR(dev, r.deviance, 1e-4 * std::abs(r.deviance)) << label;
    EXPECT_NEAR(inv6, r.inv6, 1e-5 * r.inv6) << label;
    EXPECT_NEAR(rp_net, r.rp_net, 1e-5 * std::abs(r.rp_net)) << label;
    EXPECT_NEAR(rwp_net, r.rwp_net, 1e-5 * r.rwp_net) << label;
}

}  // namespace

TEST(AgreementFactors, AllPointsAndBraggPointsByTheirDefinitions)
{
    Job_Model& m = Pattern();
    Scor_Factor(1, 1, 0);
    Expected_R_Factors(1);
    const std::vector<int> kept = {0, 1, 2, 5, 6, 7}, bragg = {2, 5, 6, 7};
    // Each Durbin-Watson numerator runs over the same points as its residual.
    auto numerator = [&](const std::vector<int>& points) {
        double num = 0;
        for (std::size_t j = 1; j < points.size(); ++j)
            num += std::pow(Weighted(m, points[j]) - Weighted(m, points[j - 1]), 2);
        return num;
    };
    const Pattern_Statistics& s = m.Statistics;
    const Reference all = Textbook(m, kept, 2, numerator(kept)), br = Textbook(m, bragg, 2, numerator(bragg));
    Expect(all, s.Rp_All(1), s.Rwp_All(1), s.Rexp_All(1), s.Chi2_All(1), s.DW_Stat_All(1), s.Deviance_All(1),
           s.Inv_Calc_Sixth_All(1), s.Rp_Net_All(1), s.Rwp_Net_All(1), "all");
    Expect(br, s.Rp_Bragg(1), s.Rwp_Bragg(1), s.Rexp_Bragg(1), s.Chi2_Bragg(1), s.DW_Stat_Bragg(1), s.Deviance_Bragg(1),
           s.Inv_Calc_Sixth_Bragg(1), s.Rp_Net_Bragg(1), s.Rwp_Net_Bragg(1), "Bragg");
    EXPECT_NEAR(s.Residual_Bragg(1), br.residual, 1e-5 * br.residual);
    EXPECT_FLOAT_EQ(s.Dof_All(1), 4.0f);
    EXPECT_FLOAT_EQ(s.Dof_Bragg(1), 2.0f);
    // (a - b)^2 <= 2 (a^2 + b^2): neither statistic can exceed 4.
    EXPECT_LE(s.DW_Stat_Bragg(1), 4.0f);
    EXPECT_LE(s.DW_Stat_All(1), 4.0f);
    const double dof = 4, n = 6;
    EXPECT_NEAR(s.DW_Exp_All(1), 2 * ((n - 1) / dof - 3.0902 / std::sqrt(n + 2)), 1e-5);
    EXPECT_NEAR(s.N_Sigma_GoF_All(1), (all.chi2 - 1) * std::sqrt(dof / 2), 1e-4 * std::abs(all.chi2));
    EXPECT_NEAR(s.Dev_Star_All(1), all.deviance / (all.inv6 + dof), 1e-4 * std::abs(all.deviance));
}

TEST(AgreementFactors, ScorOfAlternatingResiduals)
{
    Job_Model& m = Pattern();
    {
        bremtok_test::Console_Capture console;
        Scor_Factor(1, 5, 0);  // the last cycle
    }
    // Residuals that change sign at every Bragg point form runs of one point: Q + s^2 is the
    // weighted residual of all of them but the last.
    const double r2 = std::pow(Weighted(m, 2), 2) + std::pow(Weighted(m, 5), 2) + std::pow(Weighted(m, 6), 2);
    EXPECT_NEAR(m.Statistics.Scor_Bragg(1), std::sqrt(r2 / m.Statistics.Residual_Bragg(1)), 1e-5);
    // Residuals of one sign are correlated: Scor above 1.
    m.Points.YC(6, 1) = 95;
    m.Points.YC(8, 1) = 27;
    Scor_Factor(1, 1, 123);
    EXPECT_GT(m.Statistics.Scor_Bragg(1), 1.0f);
    // Not on an intermediate cycle without convergence.
    m.Statistics.Scor_Bragg(1) = -1.0f;
    Scor_Factor(1, 2, 0);
    EXPECT_EQ(m.Statistics.Scor_Bragg(1), -1.0f);
}

TEST(AgreementFactors, ParametersSharedAmongPatternsAndNoDegreesOfFreedom)
{
    Job_Model& m = Pattern();
    Scor_Factor(1, 1, 0);
    m.Flags.N_Refined_Params = 10;
    m.Flags.N_Patterns = 2;  // P = 5
    Expected_R_Factors(1);
    EXPECT_FLOAT_EQ(m.Statistics.Dof_All(1), 1.0f);
    EXPECT_FLOAT_EQ(m.Statistics.Dof_Bragg(1), 1.0f);
    m.Flags.N_Patterns = 3;  // P = 3
    Expected_R_Factors(1);
    EXPECT_FLOAT_EQ(m.Statistics.Dof_All(1), 3.0f);
    // N = P: quotients without a denominator are 0, never infinite.
    m.Flags.N_Refined_Params = 4;
    m.Flags.N_Patterns = 1;
    Expected_R_Factors(1);
    const Pattern_Statistics& s = m.Statistics;
    EXPECT_EQ(s.Dof_Bragg(1), 0.0f);
    EXPECT_EQ(s.Rexp_Bragg(1), 0.0f);
    EXPECT_EQ(s.Chi2_Bragg(1), 0.0f);
    EXPECT_EQ(s.DW_Exp_Bragg(1), 0.0f);
    EXPECT_TRUE(std::isfinite(s.N_Sigma_GoF_Bragg(1)));
}

TEST(AgreementFactors, PointsWithoutVarianceHaveNoWeight)
{
    Job_Model& m = Pattern();
    m.Points.VAR(1, 1) = 0.0f;
    Scor_Factor(1, 1, 0);
    const Pattern_Statistics& s = m.Statistics;
    EXPECT_TRUE(std::isfinite(s.Rwp_All(1)));
    EXPECT_TRUE(std::isfinite(s.DW_Stat_All(1)));
    double res = 0;
    for (int i : {1, 2, 5, 6, 7}) res += std::pow(Weighted(m, i), 2);
    EXPECT_NEAR(s.Residual_All(1), res, 1e-5 * res);
}

TEST(AgreementFactors, ConsoleLines)
{
    Pattern();
    Scor_Factor(1, 1, 0);
    Expected_R_Factors(1);
    bremtok_test::Console_Capture console;
    Agreement_Factors(1, false, false, 1, "L.S.");
    const std::string out = console.text();
    const std::string first = out.substr(0, out.find('\n'));
    EXPECT_EQ(first.substr(0, 17), " => R-Factors:   ");
    EXPECT_NE(out.find(" => Expected :  "), std::string::npos);
    EXPECT_NE(out.find(" =>  Conventional Rietveld R-factors for Pattern:       1\n"), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4);  // nothing of the Bragg points on the console
}
