// Setting change of a magnetic space group.
#include "halvane/magnetic/magnetic_setting_change.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/string_error.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/math3d.h"
#include "halvane/base/tolerance.h"
#include "halvane/magnetic/magnetic_operators.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::magnetic {

namespace {

using math3d::Mat3_I;
using math3d::Mat3_SP;
using math3d::Vec3_SP;

constexpr float Eps_Translation = 0.0002f;
// A rotation element this close to an integer is that integer.
constexpr float Eps_Integral = 1.0e-3f;

Vec3_SP Reduce(const Vec3_SP& v) { return mathgen::Reduce_Into_Unit_Cell(v); }

// One operator of the new list: rotation, translation and time reversal.
struct Work_Operator {
    Mat3_SP rot;
    Vec3_SP tr;
    int time;
};

bool Same_Operator(const Work_Operator& a, const Work_Operator& b)
{
    if (a.time != b.time || !mathgen::Is_Equal_Matrix_R(a.rot, b.rot, 3)) return false;
    // Translations are compared modulo the lattice: a component just below 1 is one just above 0.
    const Vec3_SP d{a.tr[0] - b.tr[0], a.tr[1] - b.tr[1], a.tr[2] - b.tr[2]};
    return mathgen::Is_Integer_Vector(d);
}

// The operators of the new group. An operator is appended unless an equal one is listed; the
// search runs from the last entry back over the entries of the same rotation and time reversal
// only (rotations keyed by their elements in thousandths), so large cells stay quick.
struct Work_List {
    std::vector<Work_Operator> ops;
    std::map<std::array<long, 10>, std::vector<std::size_t>> by_rotation;

    static std::array<long, 10> Key(const Work_Operator& op)
    {
        std::array<long, 10> k{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) k[static_cast<std::size_t>(3 * i + j)] = std::lround(1000.0f * op.rot[i][j]);
        k[9] = op.time;
        return k;
    }

    // False when op is new and the list holds capacity entries already.
    bool Append(std::size_t capacity, const Work_Operator& op)
    {
        std::vector<std::size_t>& same = by_rotation[Key(op)];
        for (std::size_t k = same.size(); k-- > 0;)
            if (Same_Operator(ops[same[k]], op)) return true;
        if (ops.size() >= capacity) return false;
        same.push_back(ops.size());
        ops.push_back(op);
        return true;
    }
};

// The candidate lattice translations of the new cell, other than the origin.
struct Candidates {
    std::vector<Vec3_SP> v;
    bool overflow = false;

    void Add(const Vec3_SP& raw)
    {
        const Vec3_SP r = Reduce(raw);
        if (r[0] + r[1] + r[2] < Eps_Translation) return;
        for (const auto& w : v)
            if (std::fabs(w[0] - r[0]) + std::fabs(w[1] - r[1]) + std::fabs(w[2] - r[2]) < Eps_Translation) return;
        if (v.size() >= static_cast<std::size_t>(symmetry::Max_Lattice_Points)) {
            overflow = true;
            return;
        }
        v.push_back(r);
    }
};

bool Integral(const Mat3_SP& m, Mat3_I& out)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const float r = std::round(m[i][j]);
            // An entry past the integers is no integer matrix's (and its conversion undefined).
            if (!(std::fabs(r) < 2147483647.0f) || std::fabs(m[i][j] - r) > Eps_Integral) return false;
            out[i][j] = static_cast<std::int32_t>(r);
        }
    return true;
}

}  // namespace

void Set_Magnetic_Space_Group(std::string_view setting, const Magnetic_Space_Group_Type& in,
                              Magnetic_Space_Group_Type& out)
{
    out = Magnetic_Space_Group_Type{};
    Clear_Magnetic_Error();
    if (text::Is_Blank(setting)) {
        Set_Magnetic_Error(" => The string containing the setting change is empty!");
        return;
    }
    mathgen::Matrix<float> pm;
    std::array<float, 3> origin{};
    strings::Get_Setting_Transformation(setting, pm, origin);
    // What the reader could not take would stand as a zero: a wrong group, not a refusal.
    if (strings::String_Error) {
        Set_Magnetic_Error(" => The setting " + std::string(text::Trimmed(setting)) +
                           " cannot be read:" + std::string(strings::String_Error_Message.trimmed()));
        return;
    }
    Mat3_SP P{};
    for (std::size_t i = 0; i < 3 && i < pm.rows; ++i)
        for (std::size_t j = 0; j < 3 && j < pm.cols; ++j) P[i][j] = pm(i, j);
    const float d = math3d::Determinant_3x3_R(P);
    // A unimodular matrix with fractional entries may give 0.9999999 in single precision.
    if (!(d >= 1.0f - 1.0e-4f)) {
        Set_Magnetic_Error(" => The transformation matrix should have a positive determinant!");
        return;
    }
    // The new cell holds at least d lattice points, each a translation of the list.
    if (d > static_cast<float>(symmetry::Max_Lattice_Points)) {
        Set_Magnetic_Error(" => The new cell holds more lattice translations than the 192 provided for");
        return;
    }
    Mat3_SP M{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) M[i][j] = P[j][i];
    Mat3_SP Minv{}, Pinv{};
    int fail = 0;
    math3d::Invert_Matrix_3x3(M, Minv, fail);
    math3d::Invert_Matrix_3x3(P, Pinv, fail);
    const Vec3_SP shift = Times(Minv, origin);
    const Vec3_SP o_new{-shift[0], -shift[1], -shift[2]};

    std::string abc(80, ' '), vec(80, ' ');
    strings::Get_Setting_Text(Pinv, abc, "abc");
    strings::Get_Vector_Text_Denom24(o_new, vec);
    const std::string_view v = text::Trimmed(vec);
    out.Trn_To_Standard = std::string(text::Trimmed(abc)) + ";" + std::string(v.size() >= 2 ? v.substr(1, v.size() - 2) : v);
    out.Trn_From_Standard = std::string(text::Trimmed(setting)) + "   -> det:" + " " + io::Format("(f6.2)", {d});

    // The lattice of the new cell: the old centrings and basis vectors in the new basis, the
    // old lattice points inside the new cell, and everything they generate.
    Candidates cand;
    const std::size_t n_centring = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(in.Num_Centring, 1)), in.Centring_Vectors.size());
    for (std::size_t i = 1; i < n_centring; ++i) cand.Add(Times(Minv, in.Centring_Vectors[i]));
    for (int i = 0; i < 3; ++i) cand.Add({Minv[0][i], Minv[1][i], Minv[2][i]});
    if (d > 1.0f) {
        const long N = std::lround(d);
        const std::size_t target = cand.v.size() + static_cast<std::size_t>(N) - 1;
        const auto more = [&] { return cand.v.size() < target && !cand.overflow; };
        for (long i = 0; i < N && more(); ++i)
            for (long j = 0; j < N && more(); ++j)
                for (long k = 0; k < N && more(); ++k)
                    if (i + j + k > 0)
                        cand.Add(Times(Minv, Vec3_SP{static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)}));
    }
    std::array<Vec3_SP, symmetry::Max_Lattice_Points> work{};
    int n = static_cast<int>(cand.v.size());
    std::copy(cand.v.begin(), cand.v.end(), work.begin());
    symmetry::Clear_Symmetry_Error();
    const std::string letter = symmetry::Lattice_Symbol_From_Vectors(n, work);
    if (cand.overflow || symmetry::Symmetry_Error || n >= symmetry::Max_Lattice_Points) {
        symmetry::Clear_Symmetry_Error();
        Set_Magnetic_Error(" => The new cell holds more lattice translations than the 192 provided for");
        return;
    }
    const std::span<const Vec3_SP> lattice(work.data(), static_cast<std::size_t>(n));
    symmetry::Set_Lattice_From_Symbol(letter, n, lattice);
    symmetry::Clear_Symmetry_Error();

    const long multiplicity = std::lround(d * static_cast<float>(in.Multiplicity));
    out.Multiplicity = static_cast<std::int32_t>(multiplicity);
    out.Lattice_Letter = letter;
    out.Lattice_Symbol = letter;
    out.Num_Centring = n + 1;
    out.Centring_Vectors.assign(lattice.begin(), lattice.end());
    out.Centring_Vectors.insert(out.Centring_Vectors.begin(), Vec3_SP{0.0f, 0.0f, 0.0f});

    const auto fail_multiplicity = [&out] {
        Magnetic_Space_Group_Type kept;
        kept.Trn_To_Standard = out.Trn_To_Standard;
        kept.Trn_From_Standard = out.Trn_From_Standard;
        kept.Multiplicity = out.Multiplicity;
        kept.Lattice_Letter = out.Lattice_Letter;
        kept.Lattice_Symbol = out.Lattice_Symbol;
        kept.Num_Centring = out.Num_Centring;
        kept.Centring_Vectors = out.Centring_Vectors;
        out = std::move(kept);
        Set_Magnetic_Error(" => Error! The total multiplicity has not been recovered");
    };

    const std::size_t capacity = multiplicity > 0 ? static_cast<std::size_t>(multiplicity) : 0;
    const std::size_t n_in = std::min({static_cast<std::size_t>(std::max(in.Multiplicity, 0)), in.Ops.size(), in.MOps.size()});
    Work_List work_list;
    std::vector<Work_Operator>& list = work_list.ops;
    list.reserve(capacity);
    for (std::size_t i = 0; i < n_in; ++i) {
        const Mat3_SP R = Real_Matrix(in.Ops[i].Rot);
        Work_Operator w{R, in.Ops[i].Tr, static_cast<int>(std::lround(in.MOps[i].Phase))};
        if (i > 0) {
            w.rot = Times(Minv, Times(R, M));
            Vec3_SP t = in.Ops[i].Tr;
            for (int r = 0; r < 3; ++r)
                t[r] += (R[r][0] - (r == 0)) * origin[0] + (R[r][1] - (r == 1)) * origin[1] + (R[r][2] - (r == 2)) * origin[2];
            w.tr = Reduce(Times(Minv, t));
        }
        if (!work_list.Append(capacity, w)) return fail_multiplicity();
    }
    const std::size_t n_old = list.size();
    for (const Vec3_SP& c : lattice)
        for (std::size_t i = 0; i < n_old; ++i) {
            Work_Operator w = list[i];
            w.tr = Reduce({w.tr[0] + c[0], w.tr[1] + c[1], w.tr[2] + c[2]});
            if (!work_list.Append(capacity, w)) return fail_multiplicity();
        }
    if (list.size() != capacity) return fail_multiplicity();

    out.Ops.resize(capacity);
    out.MOps.resize(capacity);
    out.Op_Symbols.resize(capacity);
    out.MOp_Symbols.resize(capacity);
    for (std::size_t m = 0; m < capacity; ++m) {
        Mat3_I rot{};
        if (!Integral(list[m].rot, rot)) {
            out = Magnetic_Space_Group_Type{};
            Set_Magnetic_Error(" => The setting change gives an operator whose rotation is not integral");
            return;
        }
        out.Ops[m].Rot = rot;
        out.Ops[m].Tr = list[m].tr;
        out.MOps[m].Rot = Moment_Matrix(rot, list[m].time);
        out.MOps[m].Phase = static_cast<float>(list[m].time);
    }
    Collect_Anti_Translations(out);

    out.Shubnikov_Number = in.Shubnikov_Number;
    out.BNS_Number = in.BNS_Number;
    out.OG_Number = in.OG_Number;
    out.BNS_Symbol = in.BNS_Symbol;
    out.OG_Symbol = in.OG_Symbol;
    out.Mag_Type = in.Mag_Type;
    out.Parent_Number = in.Parent_Number;
    out.Parent_Symbol = in.Parent_Symbol;
    out.MxMyMz_Notation = in.MxMyMz_Notation;
    out.Crystal_System = in.Crystal_System;
    out.Standard_Setting = false;

    Classify_Centre(out, capacity);
    out.Num_Reduced_Ops = out.Multiplicity / out.Num_Centring;
    if (out.Centring_Kind == 2) out.Num_Reduced_Ops /= 2;
    for (std::size_t m = 0; m < capacity; ++m) Set_Operator_Texts(out, m);
}

}  // namespace halvane::magnetic
