// Symmetry relations of anisotropic displacement parameters, from the exact null space of the
// invariance equations.
#include "halvane/symmetry/adp_relations.h"

#include <cstdint>
#include <numeric>
#include <vector>

#include "halvane/symmetry/operator_text.h"

namespace halvane::symmetry {

namespace {

// Exact rational a/b with b > 0; the equations have small integer coefficients.
struct Q {
    std::int64_t n = 0, d = 1;
};
Q Norm(std::int64_t n, std::int64_t d)
{
    if (d < 0) n = -n, d = -d;
    const std::int64_t g = std::gcd(n < 0 ? -n : n, d);
    return g > 1 ? Q{n / g, d / g} : Q{n, d};
}
Q Sub(Q a, Q b) { return Norm(a.n * b.d - b.n * a.d, a.d * b.d); }
Q Mul(Q a, Q b) { return Norm(a.n * b.n, a.d * b.d); }
Q Div(Q a, Q b) { return Norm(a.n * b.d, a.d * b.n); }

// Component pairs (p, q) of beta1..beta6.
constexpr int P[6] = {0, 1, 2, 0, 0, 1};
constexpr int Qc[6] = {0, 1, 2, 1, 2, 2};

// Rows of (R beta R^T)_j - beta_j = 0 in terms of the six components: beta is the covariance
// of fractional displacements, which move as the coordinates do.
void Append_Equations(const math3d::Mat3_I& r, std::vector<std::array<Q, 6>>& rows)
{
    for (int j = 0; j < 6; ++j) {
        std::array<Q, 6> row{};
        const int p = P[j], q = Qc[j];
        for (int k = 0; k < 6; ++k) {
            const int a = P[k], b = Qc[k];
            // beta(a,b) and beta(b,a) both hold component k.
            std::int64_t c = static_cast<std::int64_t>(r[p][a]) * r[q][b];
            if (a != b) c += static_cast<std::int64_t>(r[p][b]) * r[q][a];
            row[k] = Norm(c - (k == j ? 1 : 0), 1);
        }
        rows.push_back(row);
    }
}

void Solve(std::vector<std::array<Q, 6>> rows, std::array<int, 6>& codes, std::array<float, 6>& mult)
{
    // Reduced row echelon form with pivots taken from the highest-numbered component, so that the
    // free parameters are the lowest-numbered components.
    std::array<int, 6> pivot_row;
    pivot_row.fill(-1);
    std::size_t r = 0;
    for (int col = 5; col >= 0 && r < rows.size(); --col) {
        std::size_t best = rows.size();
        for (std::size_t i = r; i < rows.size(); ++i)
            if (rows[i][col].n != 0) {
                best = i;
                break;
            }
        if (best == rows.size()) continue;
        std::swap(rows[r], rows[best]);
        const Q piv = rows[r][col];
        for (auto& v : rows[r]) v = Div(v, piv);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i == r || rows[i][col].n == 0) continue;
            const Q f = rows[i][col];
            for (int k = 0; k < 6; ++k) rows[i][k] = Sub(rows[i][k], Mul(f, rows[r][k]));
        }
        pivot_row[col] = static_cast<int>(r);
        ++r;
    }
    bool ok = true;
    for (int k = 0; k < 6; ++k) {
        if (pivot_row[k] < 0) {
            codes[k] = k + 1;
            mult[k] = 1.0f;
            continue;
        }
        // beta_k = -sum over free l of row(l) beta_l.
        const auto& row = rows[static_cast<std::size_t>(pivot_row[k])];
        int tied = -1, count = 0;
        for (int l = 0; l < 6; ++l)
            if (l != k && row[l].n != 0) tied = l, ++count;
        if (count == 0) {
            codes[k] = k + 1;
            mult[k] = 0.0f;
        } else if (count == 1) {
            codes[k] = tied + 1;
            mult[k] = static_cast<float>(-static_cast<double>(row[tied].n) / static_cast<double>(row[tied].d));
        } else {
            codes[k] = -1;
            mult[k] = 0.0f;
            ok = false;
        }
    }
    if (!ok) Set_Symmetry_Error("Symmetry relations in B Factors are wrong! ");
}

}  // namespace

void Get_Beta_Symmetry_Codes_Group(std::span<const math3d::Mat3_I> rotations, std::array<int, 6>& codes,
                                   std::array<float, 6>& multipliers)
{
    Clear_Symmetry_Error();
    std::vector<std::array<Q, 6>> rows;
    for (const auto& r : rotations) Append_Equations(r, rows);
    Solve(std::move(rows), codes, multipliers);
}

void Get_Beta_Symmetry_Codes(const math3d::Mat3_I& rot, std::array<int, 6>& codes, std::array<float, 6>& multipliers)
{
    Get_Beta_Symmetry_Codes_Group(std::span<const math3d::Mat3_I>(&rot, 1), codes, multipliers);
}

void Get_Beta_Symmetry_Codes_Xyz(std::string_view op, std::array<int, 6>& codes, std::array<float, 6>& multipliers)
{
    math3d::Mat3_I rot{};
    Read_Xyz_Operator(op, 1, rot);
    const bool error = Symmetry_Error;
    const Error_Message message = Symmetry_Error_Message;
    Get_Beta_Symmetry_Codes(rot, codes, multipliers);
    if (error && !Symmetry_Error) Set_Symmetry_Error(message.str());
}

}  // namespace halvane::symmetry
