// Reader of the representation-analysis input and the listing of a given little group.
#include "irreps/representation_input.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/math_state.h"
#include "halvane/base/program.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"
#include "halvane/crystal/propagation_vectors.h"
#include "halvane/symmetry/it_generators.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/orbits.h"
#include "halvane/symmetry/symmetry_state.h"
#include "irreps/irreps_symbolic.h"
#include "irreps/little_group.h"
#include "irreps/modegen_text.h"
#include "irreps/sites.h"
#include "irreps/modegen_text.h"

namespace bremtok::irreps {

namespace io = halvane::io;
namespace str = halvane::strings;

namespace {

constexpr std::size_t Line_Length = 2530;
// Beyond this kR - k has no integer part a float can judge.
constexpr float Max_K_Component = 1000.0f;
// A fractional coordinate or translation beyond this is no site of a cell, far beyond it a
// float no longer steps by one lattice vector; no matrix element or phase of a representation
// reaches it either.
constexpr float Max_Coordinate = 1000.0f;
// Given-group blocks: for each representation, was it announced complex (two lines a matrix).
std::array<bool, Max_Gk_Irreps + 1> Given_Complex{};



std::string From_Column(const std::string& line, std::size_t column)
{
    return column - 1 < line.size() ? line.substr(column - 1) : std::string();
}

std::string First_Word(const std::string& line)
{
    const std::string t = Left_Adjusted(line);
    std::string w = t.substr(0, t.find(' '));
    if (w.size() > 25) w.resize(25);
    return w;
}

void Write_Banner(int u)
{
    io::Write_List(u, {});
    const std::string frame = "   " + std::string(53, '+');
    io::Write_Formatted(u, "(/,a)", {frame});
    io::Write_Formatted(u, "(a)", {"   +++  PROGRAM: Modegen  Version 5.00, July 2016  +++"});
    io::Write_Formatted(u, "(a)", {"   +++     Representation analysis of Bremtok      +++"});
    io::Write_Formatted(u, "(a,/)", {frame});
    io::Write_Formatted(u, "(a)", {"  The calculation of the IRREPS of the little group is based in "});
    io::Write_Formatted(u, "(a)", {"  the procedure of J. Zak (chains of subgroups of index 2 and 3) as published"});
    io::Write_Formatted(u, "(a)", {"  with the program of Zak, Casher, Gluck and Gur (Benjamin, New York, 1969)"});
    io::Write_Formatted(u, "(a)", {"  The crystallographic calculations use the Halvane library of Bremtok"});
    io::Write_Formatted(u, "(a)", {"  This version continues the earlier representation-analysis program of the suite"});
    io::Write_List(u, {});
}

float Snap_Fraction(float v)
{
    static const float fractions[] = {1.0f / 2, 1.0f / 3, 2.0f / 3, 1.0f / 4, 3.0f / 4, 1.0f / 6,
                                      5.0f / 6, 1.0f / 8, 3.0f / 8, 5.0f / 8, 7.0f / 8};
    for (float f : fractions)
        if (std::fabs(std::fabs(v) - f) < 0.001f) return std::copysign(f, v);
    return v;
}

void Read_Given_Block(const std::vector<std::string>& lines, std::size_t at)
{
    Modegen_State& st = Modegen();
    Gk_Irreps_Type& gk = st.gk_irreps;
    gk = Gk_Irreps_Type{};
    Given_Complex = {};
    const std::string& head = lines[at];
    const std::string rest = head.find(' ') == std::string::npos ? std::string() : head.substr(head.find(' '));
    int n = 0, m = 0;
    if (io::Read_List_Internal(rest, {n, m}) != 0) Modegen_Fatal("Error reading the head of a given group: " + Trim_Right(head));
    if (n < 1 || n > Max_Gk_Ops || m < 1 || m > Max_Gk_Irreps)
        Modegen_Fatal("A given group needs 1 to 48 operators and 1 to 24 representations: " + Trim_Right(head));
    std::vector<int> dims(static_cast<std::size_t>(m) + 2, 0);
    std::vector<io::In_Item> items{n, m};
    for (int j = 1; j <= m; ++j) items.emplace_back(dims[static_cast<std::size_t>(j)]);
    if (io::Read_List_Internal(rest, items) != 0) Modegen_Fatal("Error reading the dimensions of a given group: " + Trim_Right(head));
    for (int j = 1; j <= m; ++j) {
        const int d = dims[static_cast<std::size_t>(j)];
        if (d == 0 || d > Max_Irrep_Dim || d < -Max_Irrep_Dim)
            Modegen_Fatal("A given representation needs a dimension of 1 to 6 (negative for complex matrices): " + Trim_Right(head));
    }
    gk.nops = n;
    gk.nirreps = m;
    std::size_t line = at;
    auto next_line = [&]() -> const std::string& {
        ++line;
        if (line >= lines.size()) Modegen_Fatal("The given group ends before its last matrix: " + Trim_Right(head));
        return lines[line];
    };
    auto fail = [&](const std::string& text) {
        io::Write_Formatted(io::Console_Out, "(a)", {" => Error reading " + Trim_Right(text)});
        halvane::program::Stop_Program(1);
    };
    for (int i = 1; i <= n; ++i) {
        gk.op_name[static_cast<std::size_t>(i)] = "SYMM_K(  )";
        const std::string& op_line = next_line();
        std::string op = Left_Adjusted(From_Column(op_line, 10)).substr(0, 20);
        halvane::symmetry::Read_Xyz_Operator(op, 1, gk.op_rot[static_cast<std::size_t>(i)], &gk.op_trans[static_cast<std::size_t>(i)]);
        if (halvane::symmetry::Symmetry_Error) fail(op_line);
        for (const float t : gk.op_trans[static_cast<std::size_t>(i)])
            if (!(std::fabs(t) <= Max_Coordinate)) fail(op_line);
        for (int j = 1; j <= m; ++j) {
            const int d = std::abs(dims[static_cast<std::size_t>(j)]);
            const std::string& mline = next_line();
            const std::size_t colon = mline.find(':');
            if (colon == std::string::npos) fail(mline);
            std::vector<io::In_Item> values;
            for (int c = 1; c <= d; ++c)
                for (int r = 1; r <= d; ++r) values.emplace_back(gk.mat_mod[j][i][r][c]);
            if (io::Read_List_Internal(mline.substr(colon + 1), values) != 0) fail(mline);
            for (int c = 1; c <= d; ++c)
                for (int r = 1; r <= d; ++r)
                    if (!(std::fabs(gk.mat_mod[j][i][r][c]) <= Max_Coordinate)) fail(mline);
            if (dims[static_cast<std::size_t>(j)] < 0) {
                Given_Complex[static_cast<std::size_t>(j)] = true;
                const std::string& pline = next_line();
                std::vector<io::In_Item> phases;
                for (int c = 1; c <= d; ++c)
                    for (int r = 1; r <= d; ++r) phases.emplace_back(gk.mat_phase[j][i][r][c]);
                if (io::Read_List_Internal(colon + 1 < pline.size() ? pline.substr(colon + 1) : std::string(), phases) != 0)
                    fail(pline);
                for (int c = 1; c <= d; ++c)
                    for (int r = 1; r <= d; ++r)
                        if (!(std::fabs(gk.mat_phase[j][i][r][c]) <= Max_Coordinate)) fail(pline);
            }
        }
    }
    for (int j = 1; j <= m; ++j) gk.irrep_dim[static_cast<std::size_t>(j)] = std::abs(dims[static_cast<std::size_t>(j)]);
    // Characters in modulus and phase (turns), as a calculated group leaves them.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) {
            float re = 0.0f, im = 0.0f;
            for (int q = 1; q <= gk.irrep_dim[static_cast<std::size_t>(j)]; ++q) {
                re += gk.mat_mod[j][i][q][q] * std::cos(6.2831853f * gk.mat_phase[j][i][q][q]);
                im += gk.mat_mod[j][i][q][q] * std::sin(6.2831853f * gk.mat_phase[j][i][q][q]);
            }
            gk.char_mod[j][i] = std::sqrt(re * re + im * im);
            float ph = std::atan2(im, re) / 6.2831853f;
            if (ph < 0.0f) ph += 1.0f;
            gk.char_phase[j][i] = ph;
        }
}

void Add_Atom_Site(const std::string& line)
{
    Modegen_State& st = Modegen();
    std::string text = line.substr(0, std::min<std::size_t>(120, line.size()));
    text.resize(120, ' ');
    str::Cut_String(text);
    std::string label(5, ' ');
    str::Cut_String(text, nullptr, &label);
    str::Cut_String(text);
    std::array<float, 10> v{};
    std::array<int, 10> iv{};
    int count = 0;
    str::GETNUM(Trim_Right(text), v, iv, count);
    if (count < 3) Modegen_Fatal("An ATOM line needs a label, a word and three coordinates: " + Trim_Right(line));
    // Each coordinate a whole number: ".6.0" would be read as two.
    {
        std::istringstream words(Trim_Right(text));
        std::string word;
        for (int k = 0; k < 3 && words >> word; ++k) {
            char* end = nullptr;
            std::strtod(word.c_str(), &end);
            if (end != word.c_str() + word.size())
                Modegen_Fatal("An ATOM coordinate is not a number: " + word + " in " + Trim_Right(line));
        }
    }
    Vec3_SP x{v[0], v[1], v[2]};
    for (const float c : x)
        if (!(std::fabs(c) <= Max_Coordinate)) Modegen_Fatal("An ATOM coordinate is not a number within 1000: " + Trim_Right(line));
    if (st.reduce_to_cell) x = halvane::mathgen::Reduce_Into_Unit_Cell(x);
    // The orbit of x under the space group, split into orbits of G_k.
    std::vector<int> sub_ops;
    if (st.full_group_ir || st.extended_little_group) {
        for (int i = 1; i <= st.gk_irreps.nops; ++i) sub_ops.push_back(i);
    } else {
        static halvane::kvectors::Propagation_Vector_Group_Type gk;
        halvane::kvectors::Set_Group_Of_K(st.k, st.run_space_group, gk);
        for (int i = 0; i < gk.Num_Little_Ops; ++i) sub_ops.push_back(gk.Little_Ops[static_cast<std::size_t>(i)]);
    }
    sub_ops.push_back(0);
    std::vector<Vec3_SP> orbit(192);
    std::vector<int> classes(192);
    int n = 0;
    halvane::symmetry::Get_Site_Orbit(x, st.run_space_group, sub_ops, n, orbit, classes);
    int norb = 0;
    for (int q = 0; q < n; ++q) norb = std::max(norb, classes[static_cast<std::size_t>(q)]);
    std::string site_label = Trim_Right(label);
    if (norb >= 2) {
        st.split_messages.push_back(io::Format("(a,i2,a)", {"   -> The atom site: " + site_label + " is split in ", norb, " orbits"}));
        site_label += "1";
        if (site_label.size() > 5) site_label.resize(5);
    }
    for (int o = 1; o <= std::max(norb, 1); ++o) {
        Vec3_SP pos = x;
        if (o >= 2) {
            for (int q = 0; q < n; ++q)
                if (classes[static_cast<std::size_t>(q)] == o) {
                    pos = orbit[static_cast<std::size_t>(q)];
                    break;
                }
            site_label.back() = static_cast<char>('0' + (o % 10));
        }
        ++st.nsites;
        if (st.nsites > Max_Sites) {
            st.too_many_sites = true;
            return;
        }
        Build_Site_Sublattices(!st.reduce_to_cell, site_label, pos, st.nsites);
    }
    st.atom_given = true;
}

void Add_Given_Site(const std::vector<std::string>& lines, std::size_t at)
{
    Modegen_State& st = Modegen();
    ++st.nsites;
    if (st.nsites > Max_Sites) {
        st.too_many_sites = true;
        return;
    }
    std::string text = lines[at];
    str::Cut_String(text);
    std::string label(5, ' ');
    str::Cut_String(text, nullptr, &label);
    int n = 0;
    if (io::Read_List_Internal(text, {n}) != 0) Modegen_Fatal("A SUBL line needs a label and the number of atoms: " + Trim_Right(lines[at]));
    if (n < 1 || n > Max_Site_Atoms) Modegen_Fatal("A SUBL site needs 1 to 48 atoms: " + Trim_Right(lines[at]));
    Site_Type& site = st.sites[static_cast<std::size_t>(st.nsites)];
    bool all_read = true;
    for (int i = 1; i <= n; ++i) {
        Vec3_SP& p = site.position[static_cast<std::size_t>(i)];
        const std::size_t l = at + static_cast<std::size_t>(i);
        if (l >= lines.size() || io::Read_List_Internal(From_Column(lines[l], 5), {p[0], p[1], p[2]}) != 0) {
            io::Write_Formatted(Listing_Unit, "(a)", {"  ERROR! -> exception occurred when reading sublattice positions "});
            all_read = false;
            break;
        }
        for (const float c : p)
            if (!(std::fabs(c) <= Max_Coordinate)) Modegen_Fatal("A SUBL coordinate is not a number within 1000: " + Trim_Right(lines[l]));
        site.sublattice_label[static_cast<std::size_t>(i)] = io::Format(i <= 9 ? "(a,i1)" : "(a,i2)", {Trim_Right(label) + "_", i});
    }
    site.sublattice_count = n;
    if (all_read) Check_Given_Sublattices(st.nsites);
    st.atom_given = true;
}

void Read_Kvec(const std::vector<std::string>& lines, std::size_t at)
{
    Modegen_State& st = Modegen();
    const std::string& line = lines[at];
    const int u = Listing_Unit;
    Vec3_SP k{};
    if (io::Read_List_Internal(From_Column(line, 6), {k[0], k[1], k[2]}) != 0)
        Modegen_Fatal("A KVEC line needs three components: " + Trim_Right(line));
    for (const float c : k)
        if (!(std::fabs(c) <= Max_K_Component)) Modegen_Fatal("A KVEC component is not a usable number: " + Trim_Right(line));
    for (auto& c : k) c = Snap_Fraction(c);
    st.k = k;
    const std::string t = Trim_Right(line);
    st.k_label = (t.size() >= 2 ? t.substr(t.size() - 2) : t) + "   ";
    io::Write_Formatted(u, "(a,3f8.4,/,a,a2)", {" => Propagation vector: ", k[0], k[1], k[2], " => BZ-point labelled as ", st.k_label.substr(0, 2)});
    if (!st.generators_known && !st.spgr_given) {
        for (const int unit : {u, static_cast<int>(io::Console_Out)})
            io::Write_Formatted(unit, "(a)", {" => No information on space group is given, please provide SPGR/GEN before KVEC !"});
        halvane::program::Stop_Program(1);
    }
    if (st.given_group) {
        if (st.full_group_ir || st.extended_little_group) {
            io::Write_Formatted(u, "(a)", {st.full_group_ir ? " => The full representations of the space group are read from the input file "
                                                            : " => The representations of the extended little group, G_(k,-k) are read from the input file "});
            io::Write_Formatted(u, "(a)", {"    Normally they have been read from the Physically Irreducible Representations database: PIR_data.txt"});
            io::Write_Formatted(u, "(a)", {"    (database of physically irreducible representations of the suite)"});
        } else {
            io::Write_Formatted(u, "(a)", {" => The representations of Gk are read from the input file "});
        }
        Write_Given_Group(u);
    } else {
        io::Write_Formatted(u, "(a)", {" => The representations of Gk will be calculated "});
        if (st.generators_known && st.spgr_given)
            Build_Little_Group_Irreps(u, k, st.k_label, st.spg_symbol, false, std::string_view(st.spg_symbol));
        else if (st.generators_known)
            Build_Little_Group_Irreps(u, k, st.k_label, st.generators, true);
        else
            Build_Little_Group_Irreps(u, k, st.k_label, st.spg_symbol, false);
    }
    st.lattice_letter = std::string(1, st.run_space_group.Lattice_Letter.str()[0]);
    for (auto& site : st.sites) {
        site.symmetry_label.fill({});
        site.operator_text.fill({});
    }
    Write_Irreps_Symbolic();
    io::Write_Formatted(u, "(/,/,a)", {" => Alternative evaluation of the propagation vector group. "});
    io::Write_Formatted(u, "(a)", {"    The ordering of the symmetry operators may be different "});
    io::Write_Formatted(u, "(a)", {"    than the sequence numbering given above                 "});
    io::Write_Formatted(u, "(a)", {"    " + std::string(56, '-')});
    static halvane::kvectors::Propagation_Vector_Group_Type gk;
    halvane::kvectors::Set_Group_Of_K(k, st.run_space_group, gk);
    halvane::kvectors::Write_Group_Of_K(gk, u);
    st.k_equiv_minus_k = gk.K_Equiv_Minus_K;
    st.kvec_given = true;
}

void Write_Atom_Data()
{
    Modegen_State& st = Modegen();
    const int u = Listing_Unit;
    io::Write_Formatted(u, "(/,/,a)", {"      DATA ABOUT ATOMS "});
    io::Write_Formatted(u, "(a,/)", {"      ================ "});
    for (const auto& m : st.split_messages) io::Write_Formatted(u, "(a)", {m});
    if (!st.split_messages.empty()) io::Write_Formatted(u, "(a)", {"   -> The total number of sites has been increased consequently"});
    io::Write_Formatted(u, "(/,a,i5)", {" => No. of sites:", st.nsites});
    if (st.too_many_sites) {
        io::Write_List(u, {});
        io::Write_Formatted(u, "(a)", {" => Too many sites! Diminish the input number of atoms!"});
        io::Write_Formatted(u, "(a,i3)", {" => The number of sites is limited to: ", Max_Sites});
        st.atom_given = false;
        return;
    }
    if (!st.basir_given) io::Write_Formatted(u, "(/,a)", {" => Warning no BASIR keyword given ... default calculation for polar vectors"});
    io::Write_Formatted(u, "(/,a)", {st.polar == 1 ? " => Calculation for polar vectors" : " => Calculation for axial vectors"});
    io::Write_Formatted(u, "(/,a)", {" => List of atoms within a primitive unit cell: "});
    for (int s = 1; s <= st.nsites; ++s) {
        io::Write_Formatted(u, "(a,i2)", {"                 X       Y       Z           for site: ", s});
        const Site_Type& site = st.sites[static_cast<std::size_t>(s)];
        for (int j = 1; j <= site.sublattice_count; ++j) {
            const Vec3_SP& p = site.position[static_cast<std::size_t>(j)];
            std::string lab = site.symmetry_label[static_cast<std::size_t>(j)];
            lab.resize(60, ' ');
            std::string name = site.sublattice_label[static_cast<std::size_t>(j)];
            name.resize(8, ' ');
            io::Write_Formatted(u, "(a,a8,a,3f8.4,2a)", {" -> ", name, ": ", p[0], p[1], p[2], "  : ", lab});
        }
    }
}

}  // namespace

void Write_Given_Group(int unit)
{
    Modegen_State& st = Modegen();
    Get_Space_Group_Generators(unit, st.spg_symbol, false);
    const std::string rule = "  " + std::string(54, '-');
    io::Write_Formatted(unit, "(/,a)", {rule});
    io::Write_Formatted(unit, "(a)", {st.full_group_ir ? "    LIST OF READ GROUP OPERATORS AND PHYSICALLY IRREPS"
                                      : st.extended_little_group ? "  EXTENDED LITTLE GROUP OPERATORS AND PHYSICALLY IRREPS"
                                                                 : "    LIST  OF  READ  LITTLE GROUP  OPERATORS AND IRREPS"});
    io::Write_Formatted(unit, "(a,/)", {rule});
    io::Write_Formatted(unit, "(a,3f9.5,a)", {" => The conventional k-vector is: (", st.k[0], st.k[1], st.k[2], " )  with label: " + Trim_Right(st.k_label)});
    io::Write_List(unit, {" "});
    std::size_t at = 0;
    for (; at < st.lines.size(); ++at) {
        const std::string& l = st.lines[at];
        if (l.rfind("LITTLE_GROUP", 0) == 0 || l.rfind("FULL_GROUP_IR", 0) == 0 || l.rfind("EXTENDED_LITTLE_GROUP", 0) == 0) break;
    }
    if (at >= st.lines.size()) return;
    io::Write_Formatted(unit, "(a)", {Trim_Right(st.lines[at])});
    // A second line per matrix where the reader saw a negative dimension; the copy ends with the file.
    auto copy_next = [&]() {
        if (++at >= st.lines.size()) return false;
        io::Write_Formatted(unit, "(a)", {Trim_Right(st.lines[at])});
        return true;
    };
    for (int i = 1; i <= st.gk_irreps.nops; ++i) {
        if (!copy_next()) return;
        for (int j = 1; j <= st.gk_irreps.nirreps; ++j) {
            if (!copy_next()) return;
            if (Given_Complex[static_cast<std::size_t>(j)] && !copy_next()) return;
        }
    }
}

void Read_Representation_Input(const std::vector<std::string>& raw)
{
    Modegen_State& st = Modegen();
    Write_Banner(Listing_Unit);
    st.lines.clear();
    for (const auto& l : raw) st.lines.push_back(Left_Adjusted(l.substr(0, std::min(l.size(), Line_Length))));
    st.nsites = 0;
    st.polar = 1;
    st.reduce_to_cell = false;
    halvane::mathgen::Set_Eps(0.001f);
    const int u = Listing_Unit;
    const auto& lines = st.lines;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        const std::string key = str::U_Case(First_Word(line));
        if (key.empty() || key[0] == '!' || key[0] == '#') continue;
        if (key == "TITLE") {
            st.title = Trim_Right(Left_Adjusted(From_Column(line, 6))).substr(0, 132);
            io::Write_Formatted(u, "(a,a)", {" => Title:", st.title});
        } else if (key == "SHORT_OUTPUT") {
            st.full_output = false;
            io::Write_Formatted(u, "(a)", {" => Short output selected. "});
        } else if (key == "SPGR") {
            st.spg_symbol = Trim_Right(Left_Adjusted(From_Column(line, 6).substr(0, 20)));
            st.spgr_given = true;
            st.generators_known = false;
            io::Write_Formatted(u, "(a,a)", {" => Symbol of the space group: ", st.spg_symbol});
            std::string gen(halvane::symtab::IT_Generator_Length, ' ');
            halvane::symtab::Lookup_IT_Generators(st.spg_symbol, gen);
            if (!halvane::symtab::Symbol_Tables_Error) {
                st.generators = Trim_Right(Left_Adjusted(gen));
                st.generators_known = true;
                std::string symbol20 = st.spg_symbol;  // untrimmed, as the 20-character field
                symbol20.resize(20, ' ');
                io::Write_Formatted(u, "(3a)", {" => The given space group ", symbol20, " is standard, IT generators will be used "});
                io::Write_Formatted(u, "(a,a)", {" => List of space group generators: ", st.generators});
            }
        } else if (key == "GEN") {
            st.generators = Trim_Right(Left_Adjusted(line.substr(std::min(line.size(), std::size_t{3})))).substr(0, 120);
            st.generators_known = true;
            io::Write_Formatted(u, "(a,a)", {" => List of space group generators: ", st.generators});
        } else if (key == "LITTLE_GROUP" || key == "FULL_GROUP_IR" || key == "EXTENDED_LITTLE_GROUP") {
            st.given_group = true;
            st.full_group_ir = key == "FULL_GROUP_IR";
            st.extended_little_group = key == "EXTENDED_LITTLE_GROUP";
            Read_Given_Block(lines, at);
        } else if (key == "KVEC") {
            Read_Kvec(lines, at);
        } else if (key == "BASIR") {
            if (line.find("AXI") != std::string::npos) st.polar = 0;
            if (line.find("CEL") != std::string::npos) st.reduce_to_cell = true;
            // Only AXIAL and CELL follow the keyword: a word cut short of them would give polar
            // vectors without a word.
            std::istringstream words(line);
            std::string word;
            words >> word;
            while (words >> word) {
                std::string upper = word;
                for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                if (upper != "AXIAL" && upper != "CELL" && upper != "POLAR" && word[0] != '!')
                    Modegen_Fatal("A BASIR line takes AXIAL and CELL only: " + Trim_Right(line));
                if (word[0] == '!') break;
            }
            st.basir_given = true;
        } else if (key == "ATOM") {
            if (!st.kvec_given) Modegen_Fatal("ATOM lines must follow the KVEC line: " + Trim_Right(line));
            Add_Atom_Site(line);
        } else if (key == "SUBL") {
            if (!st.kvec_given) Modegen_Fatal("SUBL lines must follow the KVEC line: " + Trim_Right(line));
            Add_Given_Site(lines, at);
        }
        // A list cut at the limit would be analysed as another structure.
        if (st.too_many_sites)
            Modegen_Fatal("Too many sites: line " + std::to_string(at + 1) + " passes the " + std::to_string(Max_Sites) +
                          " sites the program can analyse: " + Trim_Right(line));
    }
    // Basis functions asked for with no site to give them (a file cut before its atoms).
    if (st.basir_given && !st.atom_given)
        Modegen_Fatal("BASIR asks for basis functions, but no ATOM or SUBL line follows it: the file ends in line " +
                      std::to_string(lines.size()) + ": " + (lines.empty() ? std::string() : Trim_Right(lines.back())));
    if (st.atom_given || st.too_many_sites) Write_Atom_Data();
}

}  // namespace bremtok::irreps
