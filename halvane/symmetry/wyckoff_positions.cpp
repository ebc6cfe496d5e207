// Special Wyckoff positions of a built group, as text-compared orbits of the table's triplets.
#include "halvane/symmetry/wyckoff_positions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math_state.h"
#include "halvane/base/string_basics.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/setting_change.h"
#include "halvane/symmetry/symmetry_state.h"
#include "halvane/symmetry/wyckoff_settings_data.h"
#include "halvane/symmetry/wyckoff_table.h"

namespace halvane::symmetry {

namespace {

constexpr std::size_t Position_Length = 40;

// (t + 10) minus its integer part, component by component, in single precision.
math3d::Vec3_SP Into_Cell(const math3d::Vec3_SP& t)
{
    math3d::Vec3_SP r{};
    for (std::size_t i = 0; i < 3; ++i) {
        const float x = t[i] + 10.0f;
        r[i] = x - static_cast<float>(static_cast<int>(x));
    }
    return r;
}

// The bits of an image's matrix and translation: an image met before in the orbit was either
// stored then or matched a stored one, so it is passed over without its texts.
using Image_Bits = std::array<std::uint32_t, 12>;

Image_Bits Bits_Of(const math3d::Mat3_SP& m, const math3d::Vec3_SP& t)
{
    Image_Bits b{};
    for (std::size_t a = 0; a < 3; ++a) {
        for (std::size_t c = 0; c < 3; ++c) b[3 * a + c] = std::bit_cast<std::uint32_t>(m[a][c]);
        b[9 + a] = std::bit_cast<std::uint32_t>(t[a]);
    }
    return b;
}

bool Stored(const Wyckoff_Orbit_Type& orbit, const std::string& text)
{
    for (int p = 0; p < orbit.Num_Positions; ++p)
        if (text::Equal(orbit.Positions[static_cast<std::size_t>(p)].str(), text)) return true;
    return false;
}

// The table keys monoclinic groups of unique axis b by their short symbols: "P 1 21/C 1" is
// found as "P 21/C". Other symbols have no second key ("" returned).
std::string Short_Monoclinic_Key(const std::string& full)
{
    std::string words[5];
    int n = 0;
    std::string rest = full;
    for (;;) {
        const std::size_t b = rest.find_first_not_of(' ');
        if (b == std::string::npos) break;
        const std::size_t e = rest.find(' ', b);
        if (n == 5) return "";
        words[n++] = rest.substr(b, e == std::string::npos ? std::string::npos : e - b);
        if (e == std::string::npos) break;
        rest = rest.substr(e);
    }
    if (n != 4 || words[1] != "1" || words[3] != "1" || words[2] == "1") return "";
    return text::Pad(words[0] + " " + words[2], 12);
}

const symtab::Wyckoff_Entry_Type* Find_Entry(const std::string& key)
{
    return symtab::Compiled_Wyckoff_Row(key);
}

// The triplet x' = m u + t in its plain form: the parameters renamed and scaled so that each
// one's first coordinate (x, y or z) carries it with coefficient 1 and no other parameter
// (reduced column echelon form), the constants in [0,1). "z,x,1/4" reads "x,y,1/4".
struct Carried_Position {
    std::string text;  // blank: no position
    math3d::Mat3_SP m{};
    math3d::Vec3_SP t{};
};

Carried_Position Plain_Triplet(math3d::Mat3_SP m, math3d::Vec3_SP t)
{
    std::array<std::array<double, 3>, 3> a{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) a[i][j] = m[i][j];
    std::array<double, 3> column_of_row{-1, -1, -1};  // the parameter a row is named by
    std::size_t next = 0;
    for (std::size_t row = 0; row < 3 && next < 3; ++row) {
        std::size_t pivot = 3;
        for (std::size_t j = next; j < 3; ++j)
            if (std::fabs(a[row][j]) > 1e-6 && (pivot == 3 || std::fabs(a[row][j]) > std::fabs(a[row][pivot]))) pivot = j;
        if (pivot == 3) continue;
        for (std::size_t i = 0; i < 3; ++i) std::swap(a[i][pivot], a[i][next]);
        const double p = a[row][next];
        for (std::size_t i = 0; i < 3; ++i) a[i][next] /= p;
        for (std::size_t j = 0; j < 3; ++j) {
            if (j == next) continue;
            const double f = a[row][j];
            for (std::size_t i = 0; i < 3; ++i) a[i][j] -= f * a[i][next];
        }
        column_of_row[row] = static_cast<double>(next++);
    }
    // Each parameter is named by the coordinate its pivot stands in.
    math3d::Mat3_SP named{};
    for (std::size_t row = 0; row < 3; ++row) {
        if (column_of_row[row] < 0) continue;
        const std::size_t c = static_cast<std::size_t>(column_of_row[row]);
        for (std::size_t i = 0; i < 3; ++i) {
            const double v = std::round(a[i][c] * 24.0) / 24.0;
            named[i][row] = static_cast<float>(v);
        }
    }
    for (float& x : t) {
        x -= std::floor(x);
        if (x > 1.0f - 1e-5f) x = 0.0f;
    }
    std::string text(Position_Length, ' ');
    Build_Xyz_String_Real(named, t, text);
    return {std::string(text::Trimmed(text)), named, t};
}

// The representatives of a setting the table does not list, carried from its listed reference
// by cctbx's change of basis: none when the setting is not among the carried ones.
const symtab::Wyckoff_Entry_Type* Carried_Representatives(const std::string& key, std::vector<Carried_Position>& out)
{
    out.clear();
    const std::string_view name = text::Trimmed(key);
    for (const auto& row : symtab::data::Derived_Wyckoff_Rows) {
        if (name != row.hm) continue;
        const symtab::Wyckoff_Entry_Type* reference = Find_Entry(text::Pad(row.reference, 12));
        if (reference == nullptr) return nullptr;
        const float d = static_cast<float>(symtab::data::Derived_Wyckoff_Denominator);
        for (int k = 0; k < std::clamp(reference->Num_Special, 0, Max_Wyckoff_Orbits); ++k) {
            const std::string_view text = reference->Representatives[static_cast<std::size_t>(k)].str();
            if (text::Is_Blank(text)) {
                out.emplace_back();
                continue;
            }
            math3d::Mat3_I r0{};
            math3d::Vec3_SP t0{};
            Read_Xyz_Operator(text, 1, r0, &t0, false);
            Symmetry_Error = false;
            math3d::Mat3_SP m{};
            math3d::Vec3_SP t{};
            for (std::size_t i = 0; i < 3; ++i) {
                float s = static_cast<float>(row.t[i]) / d;
                for (std::size_t j = 0; j < 3; ++j) {
                    const float rij = static_cast<float>(row.r[3 * i + j]) / d;
                    s += rij * t0[j];
                    for (std::size_t k2 = 0; k2 < 3; ++k2) m[i][k2] += rij * static_cast<float>(r0[j][k2]);
                }
                t[i] = s;
            }
            out.push_back(Plain_Triplet(m, t));
        }
        return reference;
    }
    return nullptr;
}

// The images of the representative x = r0 u + t0 under the group's operators without centring
// translations, each stored when neither its text nor a centring-shifted copy's is; then Multp.
// False with the error set for an orbit of more than 48 texts.
bool Add_Images(const Space_Group_Type& spg, const math3d::Mat3_SP& r0, const math3d::Vec3_SP& t0, Wyckoff_Orbit_Type& orbit)
{
    const int n_centring = std::max(spg.Num_Centring, 1);
    const int without_centring = spg.Multiplicity / n_centring;
    std::string image(Position_Length, ' '), shifted(Position_Length, ' ');
    std::vector<Image_Bits> seen;
    for (int k = 1; k < without_centring; ++k) {
        const Symmetry_Operator_Type& op = spg.Ops[static_cast<std::size_t>(k)];
        math3d::Mat3_SP m{};
        math3d::Vec3_SP t{};
        for (std::size_t a = 0; a < 3; ++a) {
            float s = 0.0f;
            for (std::size_t b = 0; b < 3; ++b) {
                float e = 0.0f;
                for (std::size_t c = 0; c < 3; ++c) e += static_cast<float>(op.Rot[a][c]) * r0[c][b];
                m[a][b] = e;
                s += static_cast<float>(op.Rot[a][b]) * t0[b];
            }
            t[a] = s + op.Tr[a];
        }
        t = Into_Cell(t);
        const Image_Bits bits = Bits_Of(m, t);
        if (std::find(seen.begin(), seen.end(), bits) != seen.end()) continue;
        seen.push_back(bits);
        Build_Xyz_String_Real(m, t, image);
        bool is_new = !Stored(orbit, image);
        for (int j = 1; j < n_centring && is_new; ++j) {
            const math3d::Vec3_SP& c = spg.Centring_Vectors[static_cast<std::size_t>(j)];
            Build_Xyz_String_Real(m, Into_Cell({t[0] + c[0], t[1] + c[1], t[2] + c[2]}), shifted);
            if (Stored(orbit, shifted)) is_new = false;
        }
        if (!is_new) continue;
        if (orbit.Num_Positions == Max_Orbit_Positions) {
            Set_Symmetry_Error(" Fill_Wyckoff_Positions: an orbit has more than 48 positions");
            return false;
        }
        orbit.Positions[static_cast<std::size_t>(orbit.Num_Positions++)] = text::Adjust_Left(image);
    }
    orbit.Multp = n_centring * orbit.Num_Positions;
    return true;
}

}  // namespace

namespace {

// The positions of the table entry of key (the first 12 characters of the symbol as built).
void Fill_Positions(Space_Group_Type& spg, const std::string& key)
{
    // A setting the table does not list, or lists with letters of its own, takes its reference's
    // positions through the change of basis (P 1 1 2, P b n m, A -1, P 1 21/n 1, ...).
    std::vector<Carried_Position> carried;
    const symtab::Wyckoff_Entry_Type* entry = Carried_Representatives(key, carried);
    if (entry == nullptr) entry = Find_Entry(key);
    // Built by number or by a full monoclinic symbol, a group carries the full symbol; without
    // this second look-up P 21/c by number would list no special positions.
    if (entry == nullptr) {
        const std::string short_key = Short_Monoclinic_Key(key);
        if (!short_key.empty()) entry = Find_Entry(short_key);
    }
    if (entry != nullptr) {
        const int n_centring = std::max(spg.Num_Centring, 1);
        const int without_centring = spg.Multiplicity / n_centring;
        if (without_centring > static_cast<int>(spg.Ops.size()) ||
            n_centring > static_cast<int>(std::max<std::size_t>(spg.Centring_Vectors.size(), 1))) {
            return Set_Symmetry_Error(" Fill_Wyckoff_Positions: the group holds fewer operators than it counts");
        }
        const int count = std::clamp(entry->Num_Special, 0, Max_Wyckoff_Orbits);
        spg.Wyckoff.Num_Orbits = count;
        for (int i = 0; i < count; ++i) {
            Wyckoff_Orbit_Type& orbit = spg.Wyckoff.Orbits[static_cast<std::size_t>(i)];
            for (auto& p : orbit.Positions) p = text::Lazy_Fixed_Text<Position_Length>{};
            orbit.Num_Positions = 0;
            const std::string_view representative =
                carried.empty() ? entry->Representatives[static_cast<std::size_t>(i)].str()
                                : std::string_view(carried[static_cast<std::size_t>(i)].text);
            if (text::Is_Blank(representative)) {
                orbit.Multp = 0;
                continue;
            }
            orbit.Num_Positions = 1;
            orbit.Positions[0] = text::Adjust_Left(representative);
            math3d::Mat3_SP r0{};
            math3d::Vec3_SP t0{};
            if (carried.empty()) {
                math3d::Mat3_I r{};
                Read_Xyz_Operator(representative, 1, r, &t0);
                Symmetry_Error = false;  // the triplet's matrix is singular by nature
                for (std::size_t a = 0; a < 3; ++a)
                    for (std::size_t b = 0; b < 3; ++b) r0[a][b] = static_cast<float>(r[a][b]);
            } else {
                r0 = carried[static_cast<std::size_t>(i)].m;
                t0 = carried[static_cast<std::size_t>(i)].t;
            }
            if (!Add_Images(spg, r0, t0, orbit)) return;
        }
    }
}


std::string Table_Key(const Space_Group_Type& spg) { return text::Pad(spg.HM_Symbol.str().substr(0, 12), 12); }

void Lower_Symbol(Space_Group_Type& spg)
{
    std::string hm = spg.HM_Symbol.str();
    for (std::size_t i = 1; i < hm.size(); ++i) hm[i] = text::To_Lower(hm[i]);
    spg.HM_Symbol = hm;
}

// The positions a deferred build left to find, under the tolerance of that build; the caller's
// error pair is left as it was.
void Fill_Deferred(Space_Group_Type& spg)
{
    const bool error = Symmetry_Error;
    const Error_Message message = Symmetry_Error_Message;
    const float eps = mathgen::Math_Eps;
    mathgen::Set_Eps(spg.Wyckoff_Eps);
    const std::string key = spg.Wyckoff_Key.str();
    spg.Wyckoff_Key = "";
    Fill_Positions(spg, key);
    mathgen::Set_Eps(eps);
    Symmetry_Error = error;
    Symmetry_Error_Message = message;
}

}  // namespace

void Fill_Wyckoff_Positions(Space_Group_Type& spg)
{
    const bool error = Symmetry_Error;
    const Error_Message message = Symmetry_Error_Message;
    Fill_Positions(spg, Table_Key(spg));
    // The representatives' reading leaves nothing behind: a deferred fill gives the same pair.
    if (!Symmetry_Error) Symmetry_Error_Message = message;
    Symmetry_Error = Symmetry_Error || error;
    Lower_Symbol(spg);
}

void Defer_Wyckoff_Positions(Space_Group_Type& spg)
{
    Clear_Wyckoff(spg.Wyckoff);
    Defer_Cleared_Wyckoff_Positions(spg);
}

void Defer_Cleared_Wyckoff_Positions(Space_Group_Type& spg)
{
    spg.Wyckoff_Key = Table_Key(spg);
    spg.Wyckoff_Eps = mathgen::Math_Eps;
    Lower_Symbol(spg);
}

const Wyckoff_Type& Wyckoff_Positions(const Space_Group_Type& spg, Space_Group_Type& room)
{
    if (spg.Wyckoff_Key.blank()) return spg.Wyckoff;
    room = spg;
    Fill_Deferred(room);
    return room.Wyckoff;
}

void Complete_Wyckoff_Positions(Space_Group_Type& spg)
{
    if (!spg.Wyckoff_Key.blank()) Fill_Deferred(spg);
}

void Carry_Wyckoff_Positions(const Space_Group_Type& from, const math3d::Mat3_SP& mat, const math3d::Vec3_SP& orig,
                             Space_Group_Type& to, std::optional<std::string_view> conv)
{
    Space_Group_Type room;
    const Wyckoff_Type given = Wyckoff_Positions(from, room);
    to.Wyckoff = Wyckoff_Type{};
    to.Wyckoff_Key = "";
    const math3d::Mat3_SP p = Setting_Matrix_P(mat, conv);
    math3d::Mat3_SP pinv{};
    int fail = 0;
    math3d::Invert_Matrix_3x3(p, pinv, fail);
    if (fail != 0) return Set_Symmetry_Error("Inversion Matrix Failed on: Carry_Wyckoff_Positions");
    const int count = std::clamp(given.Num_Orbits, 0, Max_Wyckoff_Orbits);
    to.Wyckoff.Num_Orbits = count;
    for (int i = 0; i < count; ++i) {
        const Wyckoff_Orbit_Type& old = given.Orbits[static_cast<std::size_t>(i)];
        Wyckoff_Orbit_Type& orbit = to.Wyckoff.Orbits[static_cast<std::size_t>(i)];
        orbit.Site = old.Site;
        if (old.Num_Positions <= 0 || text::Is_Blank(old.Positions[0].str())) continue;
        math3d::Mat3_I r{};
        math3d::Vec3_SP w{};
        Read_Xyz_Operator(old.Positions[0].str(), 1, r, &w, false);
        Symmetry_Error = false;  // the triplet's matrix is singular by nature
        // x = W u + w becomes x' = P^-1 (x - orig) = (P^-1 W P) u' + P^-1 (w + (W - I) orig).
        math3d::Mat3_SP wp{};
        math3d::Vec3_SP shift{};
        for (std::size_t a = 0; a < 3; ++a) {
            shift[a] = w[a] - orig[a];
            for (std::size_t b = 0; b < 3; ++b) {
                shift[a] += static_cast<float>(r[a][b]) * orig[b];
                for (std::size_t c = 0; c < 3; ++c) wp[a][b] += static_cast<float>(r[a][c]) * p[c][b];
            }
        }
        math3d::Mat3_SP m{};
        math3d::Vec3_SP t{};
        for (std::size_t a = 0; a < 3; ++a)
            for (std::size_t b = 0; b < 3; ++b) {
                t[a] += pinv[a][b] * shift[b];
                for (std::size_t c = 0; c < 3; ++c) m[a][b] += pinv[a][c] * wp[c][b];
            }
        const Carried_Position carried = Plain_Triplet(m, t);
        orbit.Num_Positions = 1;
        orbit.Positions[0] = carried.text;
        if (!Add_Images(to, carried.m, carried.t, orbit)) return;
    }
}

}  // namespace halvane::symmetry
