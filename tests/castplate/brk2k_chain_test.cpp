// Castplate then brk2k, both as processes, on magnetic CIF files of NiO (C_c2/c) and GdB4
// (P4/m'b'm') written by scripts/make_castplate_chain_fixtures.py: brk2k runs the template as
// Castplate wrote it (automatic constraints on, VARY mxmymz), ties the moment codes by the site's
// magnetic symmetry (2 free components for Ni, 1 for Gd, as spglib's stabilizers give) and
// computes the intensities the independent sums of the fixture give.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/brk2k_console.h"
#include "common/process.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;

struct Reflection {
    double tt = 0.0, f2n = 0.0, f2m = 0.0;
    int mult = 0;
    std::vector<std::array<int, 3>> equivalents;
};

struct Chain_Reference {
    std::string file;
    std::map<std::string, int> free;
    std::vector<Reflection> reflections;
};

std::map<std::string, Chain_Reference> References()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/chain/chain_references.txt");
    std::map<std::string, Chain_Reference> refs;
    Chain_Reference* r = nullptr;
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key == "structure") {
            std::string name;
            w >> name;
            r = &refs[name];
            w >> r->file;
        } else if (key == "free" && r) {
            std::string label;
            w >> label;
            w >> r->free[label];
        } else if (key == "refl" && r) {
            Reflection f;
            w >> f.tt >> f.mult >> f.f2n >> f.f2m;
            for (std::array<int, 3> h; w >> h[0] >> h[1] >> h[2];) f.equivalents.push_back(h);
            r->reflections.push_back(f);
        }
    }
    return refs;
}

// The rows of the final reflection table (its pages included), keyed by h k l.
std::map<std::array<int, 3>, std::vector<std::string>> Rows_By_Hkl(const std::string& listing)
{
    std::map<std::array<int, 3>, std::vector<std::string>> rows;
    for (auto& f : bremtok_test::Reflection_Rows(listing))
        if (f.size() >= 10) rows[{std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4])}] = f;
    return rows;
}

// The three moment codewords of an atom of a control file: the line after its "<-MagPar" line.
std::vector<double> Moment_Codes(const std::string& pcr, const std::string& label)
{
    std::istringstream in(pcr);
    bool atom = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(label + " ", 0) == 0) atom = true;
        if (atom && line.find("<-MagPar") != std::string::npos) {
            std::getline(in, line);
            std::istringstream w(line);
            std::vector<double> c(3);
            w >> c[0] >> c[1] >> c[2];
            return c;
        }
    }
    return {};
}

// Parameters the codewords leave free: the distinct numbers of the non-zero ones.
int Free_Components(const std::vector<double>& codes)
{
    std::set<long> numbers;
    for (double c : codes)
        if (std::fabs(c) > 0.001) numbers.insert(static_cast<long>(std::fabs(c) / 10.0));
    return static_cast<int>(numbers.size());
}

TEST(CastplateBrk2kChain, TemplatesRunWithTheirMomentsConstrainedBySiteSymmetry)
{
    const auto refs = References();
    ASSERT_EQ(refs.size(), 2u);
    for (const auto& [name, ref] : refs) {
        SCOPED_TRACE(name);
        bremtok_test::Work_Dir work("castplate_chain_" + name + "_" + std::to_string(::getpid()));
        fs::copy_file(std::string(BREMTOK_FIXTURES) + "/chain/" + ref.file, ref.file);
        const std::string code = fs::path(ref.file).stem().string();
        const auto cast = bremtok_test::Run_Process({BREMTOK_CASTPLATE, ref.file}, {work.path().string(), "\n", {}});
        ASSERT_EQ(cast.status, 0) << cast.out << cast.err;
        const std::string template_text = bremtok_test::Read_File(code + ".pcr");
        ASSERT_NE(template_text.find("VARY mxmymz"), std::string::npos);

        bremtok_test::Process_Options o{work.path().string(), "", {}};
        o.env["BREMTOK"] = std::nullopt;
        const auto run = bremtok_test::Run_Process({BREMTOK_BRK2K, code}, o);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.find("Magnetic site symmetry is not available"), std::string::npos);

        // The control file written back carries the codes the constraint pass made.
        const std::string written = bremtok_test::Read_File(code + ".pcr");
        for (const auto& [label, free] : ref.free) {
            SCOPED_TRACE(label);
            const std::vector<double> codes = Moment_Codes(written, label);
            ASSERT_EQ(codes.size(), 3u) << written;
            EXPECT_EQ(Free_Components(codes), free) << codes[0] << " " << codes[1] << " " << codes[2];
        }

        // Icalc = scale (1) x Mult x |F|^2 / (2 sin^2(theta) cos(theta)) for neutrons at B = 0:
        // the nuclear part Icalc - Imag and the magnetic part Imag against the fixture's F^2.
        // The GdB4 template's <j0> (JGD3) differs from Brown's Gd3+ of the fixture by up to
        // 0.9 % in F^2 over the reflections taken; a moment tied wrongly misses by far more.
        const auto rows = Rows_By_Hkl(bremtok_test::Read_File(code + ".out"));
        ASSERT_FALSE(rows.empty());
        int magnetic = 0;
        for (const Reflection& f : ref.reflections) {
            const std::vector<std::string>* row = nullptr;
            for (const auto& h : f.equivalents)
                if (auto it = rows.find(h); it != rows.end()) {
                    EXPECT_EQ(row, nullptr) << "two rows of one reflection";
                    row = &it->second;
                }
            ASSERT_NE(row, nullptr) << f.equivalents.front()[0] << f.equivalents.front()[1] << f.equivalents.front()[2];
            SCOPED_TRACE((*row)[2] + " " + (*row)[3] + " " + (*row)[4]);
            EXPECT_EQ(std::stoi((*row)[5]), f.mult);
            EXPECT_NEAR(std::stod((*row)[7]), f.tt, 0.002);
            const double theta = f.tt / 2.0 * M_PI / 180.0;
            const double lorentz = 1.0 / (2.0 * std::sin(theta) * std::sin(theta) * std::cos(theta));
            const double icalc = std::stod((*row)[8]), imag = std::stod((*row)[9]);
            EXPECT_NEAR(icalc - imag, f.mult * lorentz * f.f2n, 0.012 * f.mult * lorentz * f.f2n + 0.1);
            EXPECT_NEAR(imag, f.mult * lorentz * f.f2m, 0.012 * f.mult * lorentz * f.f2m + 0.1);
            if (f.f2m > 0.0) ++magnetic;
        }
        EXPECT_GE(magnetic, 3);
    }
}

}  // namespace
