// The tutorial (docs/tutorial.md) taken as a user takes it, its edits from its own blocks: its
// console steps give the figures it quotes to the character, the staged refinement comes back to
// the simulated values, the difference map is flat, and the files its window steps open hold
// what the page says: the profile the run's calculated pattern, the Fo map its highest peak on
// Ti, the viewer file the refined atoms and the bonds and polyhedra the page asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <regex>
#include <sstream>

#include "common/tof_starts.h"
#include "common/tutorial_run.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Page()
{
    static const fs::path page = fs::path(BREMTOK_SOURCE) / "docs" / "tutorial.md";
    return page;
}

bremtok_test::Tutorial_Run Run_Page(const fs::path& page, const std::string& name)
{
    return bremtok_test::Run_Tutorial(page, BREMTOK_EXAMPLES, fs::path(bremtok_test::Temp_Dir()) / name,
                                      {BREMTOK_PROG_PHASEMILL, BREMTOK_BRK2K, BREMTOK_PROG_FOURIER});
}

const bremtok_test::Tutorial_Window* Window(const bremtok_test::Tutorial_Run& run, const std::string& program)
{
    for (const auto& w : run.windows)
        if (w.program == program) return &w;
    return nullptr;
}

std::vector<std::string> Split(const std::string& line, char sep)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, sep);) fields.push_back(f);
    return fields;
}

bool Number(const std::string& text, double& value)
{
    std::istringstream in(text);
    return static_cast<bool>(in >> value) && (in >> std::ws).eof();
}

// A printed figure and how far a value may lie from it: half its last digit, and 0.3% for the
// profile's counts written to one decimal.
bool Agrees(double value, const std::string& printed)
{
    double p = 0.0;
    if (!Number(printed, p)) return false;
    const std::size_t dot = printed.find('.');
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(printed.size() - dot - 1);
    return std::abs(value - p) <= 0.5 * std::pow(10.0, -decimals) + 0.003 * std::abs(p);
}

// A symmetry operator from its x,y,z text.
struct Operator {
    double r[3][3] = {};
    double t[3] = {};
};

Operator Operator_Of(const std::string& xyz)
{
    Operator op;
    const std::vector<std::string> rows = Split(xyz, ',');
    for (std::size_t i = 0; i < 3 && i < rows.size(); ++i) {
        const std::string& s = rows[i];
        double sign = 1.0;
        for (std::size_t k = 0; k < s.size(); ++k) {
            const char c = s[k];
            if (c == '+' || c == '-') {
                sign = c == '-' ? -1.0 : 1.0;
            } else if (c == 'x' || c == 'y' || c == 'z') {
                op.r[i][c - 'x'] += sign;
                sign = 1.0;
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                const std::size_t slash = s.find('/', k);
                const double n = std::stod(s.substr(k, slash - k));
                const std::size_t end = s.find_first_of("+-xyz", slash);
                op.t[i] += sign * n / std::stod(s.substr(slash + 1, end - slash - 1));
                k = (end == std::string::npos ? s.size() : end) - 1;
                sign = 1.0;
            }
        }
    }
    return op;
}

std::vector<Operator> Rutile_Operators()
{
    std::vector<Operator> ops;
    for (const std::string& l : bremtok_test::Lines_Of(bremtok_test::Read_File(fs::path(BREMTOK_FIXTURES) / "p42mnm_operators.txt")))
        if (!l.empty() && l[0] != '#') ops.push_back(Operator_Of(l));
    return ops;
}

// The images of a site in the cell, each once.
std::vector<std::array<double, 3>> Orbit(const std::array<double, 3>& p, const std::vector<Operator>& ops)
{
    std::vector<std::array<double, 3>> orbit;
    for (const Operator& op : ops) {
        std::array<double, 3> q{};
        for (int i = 0; i < 3; ++i) {
            q[i] = op.t[i];
            for (int j = 0; j < 3; ++j) q[i] += op.r[i][j] * p[j];
            q[i] -= std::floor(q[i] + 1e-6);
        }
        bool seen = false;
        for (const auto& o : orbit)
            seen = seen || (std::abs(o[0] - q[0]) + std::abs(o[1] - q[1]) + std::abs(o[2] - q[2]) < 1e-5);
        if (!seen) orbit.push_back(q);
    }
    return orbit;
}

// A fraction's distance to the nearest lattice point.
double Wrapped(double d) { return std::abs(d - std::round(d)); }

// The binary map, read on its own: the settings follow the four 150-character file names, the
// first the input's, and the density (x fastest) follows the settings.
struct Map_Read {
    std::array<std::int32_t, 3> grid{};
    float rho_max = 0.0f, x0 = 0.0f, y0 = 0.0f, z0 = 0.0f;
    std::array<float, 3> step{};
    std::vector<float> rho;
};

bool Read_Map(const std::string& bytes, const std::string& input, Map_Read& map)
{
    const std::size_t names = bytes.find(input + std::string(150 - input.size(), ' '));
    if (names == std::string::npos) return false;
    auto at = [&](std::size_t offset, auto& value) {
        if (offset + sizeof value > bytes.size()) return false;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return true;
    };
    const std::size_t settings = names + 4 * 150;
    // The columns (9), the list mode, its 3 distances, F000, scale, the kind, 3 limits, the peaks.
    const std::size_t grid = settings + 4 * (9 + 1 + 3 + 2 + 1 + 3 + 1);
    float x_lim[2], y_lim[2], z_lim[2];
    if (!(at(grid, map.grid) && at(grid + 16, map.rho_max) && at(grid + 20, x_lim) && at(grid + 28, y_lim) &&
          at(grid + 36, z_lim) && at(grid + 44, map.step)))
        return false;
    map.x0 = x_lim[0];
    map.y0 = y_lim[0];
    map.z0 = z_lim[0];
    const std::size_t density = grid + 12 + 4 * (2 + 6 + 3 + 2);
    if (map.grid[0] < 1 || map.grid[1] < 1 || map.grid[2] < 1) return false;
    const std::size_t n = static_cast<std::size_t>(map.grid[0]) * map.grid[1] * map.grid[2];
    if (density + 4 * n > bytes.size()) return false;
    map.rho.resize(n);
    std::memcpy(map.rho.data(), bytes.data() + density, 4 * n);
    return true;
}

}  // namespace

TEST(Tutorial, ConsoleStepsGiveTheFiguresItQuotes)
{
    const bremtok_test::Tutorial_Run run = Run_Page(Page(), "tutorial");
    ASSERT_EQ(run.figures.failure, "");
    const auto doc = bremtok_test::Figure_Blocks_Of(bremtok_test::Read_File(Page()));
    EXPECT_EQ(doc.size(), run.figures.blocks.size() + 1);  // and the rough starts' table, below
    for (const auto& [name, text] : run.figures.blocks) {
        ASSERT_TRUE(doc.count(name)) << name;
        EXPECT_EQ(doc.at(name), text) << name << ": run build/tests/update_example_figures to write the run's figures";
    }
    // Every edit the run made came from the page, and each changes the items its text names and
    // nothing else: a line of the page that no longer shows the file as the run left it shows here.
    const std::vector<std::pair<std::string, int>> edits = {
        {"title", 6}, {"cthm", 1},   {"cycles", 3}, {"background", 2}, {"scale", 1}, {"zero", 1},   {"cell", 2},
        {"widths", 4}, {"atoms", 3}, {"background", 2}, {"output", 1}, {"drawing", 0}, {"fobs", 1},
        {"tof_widths", 2}, {"tof_rates", 3}, {"tof_atoms", 2}};
    EXPECT_EQ(run.edits, edits);

    // What the rewrite changes on its own, as the page says after the first stage: Ls2 4 with a
    // plot line, Pr3 1.0 and ATZ, Z times the formula weight.
    const std::string pcr = bremtok_test::Read_File(run.dir / "rutile.pcr");
    EXPECT_NE(run.phasemill_pcr.find("\n   0   0   1   0   1   0   0   0   0   3  10"), std::string::npos);
    EXPECT_NE(run.phasemill_pcr.find("\n   2   0   0 0.0 0.0 0.0   0"), std::string::npos);
    EXPECT_NE(pcr.find("\n   0   0   1   0   1   0   4   0   0   3  10"), std::string::npos) << pcr;
    EXPECT_NE(pcr.find("\n   2   0   0 0.0 0.0 1.0   0   0   0   0   0        159.732"), std::string::npos) << pcr;
    EXPECT_NE(pcr.find("!  2Th1/TOF1    2Th2/TOF2  Pattern to plot\n      15.000     130.000       1\n"), std::string::npos);
    // The second stage as the page tells it: from cycle 5 the parameter named is Cell_A, its
    // shift falling to about a third at each cycle, until the run converges at cycle 10.
    ASSERT_GE(run.console.size(), 3u);
    const std::string& stage2 = run.console[2].second;
    std::vector<std::pair<std::string, double>> from_cycle_5;
    int cycle = 0;
    for (const std::string& line : bremtok_test::Lines_Of(stage2)) {
        const std::string head = "===================>>> CYCLE:", named = " =>  Conv. not yet reached -> [Max] Shift(";
        if (const std::size_t at = line.find(head); at != std::string::npos) cycle = std::stoi(line.substr(at + head.size()));
        if (line.rfind(named, 0) != 0 || cycle < 5) continue;
        const std::size_t close = line.find(")/(eps*Sigma)=");
        ASSERT_NE(close, std::string::npos) << line;
        from_cycle_5.emplace_back(line.substr(named.size(), close - named.size()), std::abs(std::stod(line.substr(close + 14))));
    }
    ASSERT_EQ(from_cycle_5.size(), 5u) << stage2;
    for (std::size_t q = 0; q < from_cycle_5.size(); ++q) {
        EXPECT_EQ(from_cycle_5[q].first, "Cell_A_ph1_pat1") << stage2;
        if (q > 0) {
            const double ratio = from_cycle_5[q].second / from_cycle_5[q - 1].second;
            EXPECT_GT(ratio, 0.25) << stage2;
            EXPECT_LT(ratio, 0.45) << stage2;
        }
    }
    EXPECT_NE(stage2.find("Convergence reached at this CYCLE !!!!: CYCLE No.      10"), std::string::npos) << stage2;

    // Phasemill's X-ray file leaves the polarisation out until Cthm is set, and says so.
    EXPECT_NE(run.phasemill_pcr.find(" 1.540560 1.544390  0.50000   40.000 15.0000  0.0000"), std::string::npos);

    // Every refined value within three standard deviations of the simulation's.
    ASSERT_EQ(run.refined.size(), 15u);
    for (const auto& [k, truth] : bremtok_test::Tutorial_Truths()) {
        const auto& [value, sigma] = run.refined.at(k);
        EXPECT_LT(std::abs(value - truth.second), 3.0 * sigma) << truth.first << " " << value << " +- " << sigma;
    }

    // The difference map of a model that fits: no peak of an atom's size (O has 8 electrons).
    std::istringstream peaks(run.figures.blocks.at("fourier"));
    int rows = 0;
    for (std::string line; std::getline(peaks, line);) {
        if (line.rfind("       Pk_", 0) != 0) continue;
        std::istringstream words(line);
        std::string label;
        double x, y, z, occ, density;
        ASSERT_TRUE(words >> label >> x >> y >> z >> occ >> density) << line;
        EXPECT_LT(std::abs(density), 1.5) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 5);
    // The oxygen's peak of the Fo map, the density the page sets the difference map against.
    const std::string page = bremtok_test::Read_File(Page());
    std::smatch said;
    ASSERT_TRUE(std::regex_search(page, said, std::regex(R"(the oxygen atom stands as a peak of (\d+) electrons per cubic)")));
    const std::string fobs = run.figures.blocks.at("fourier_fobs");
    std::smatch oxygen;
    ASSERT_TRUE(std::regex_search(fobs, oxygen, std::regex(R"(Pk_\d+ +0\.30\d\d +0\.30\d\d +0\.0000 +\S+ +(\S+))"))) << fobs;
    EXPECT_EQ(std::lround(std::stod(oxygen[1].str())), std::stol(said[1].str())) << fobs;
}

// The time-of-flight walk (section 8): the calculation writes the resolution table the page names
// beside its profile, the shipped counts are that profile's with Poisson noise, the second stage
// brings every value back within three deviations, and the weights of the observed counts
// (Iwg 0) take the background about one count lower than those of the calculated ones.
TEST(Tutorial, TimeOfFlightStepsDoWhatThePageSays)
{
    const bremtok_test::Tutorial_Run run = Run_Page(Page(), "tutorial_tof");
    ASSERT_EQ(run.figures.failure, "");
    ASSERT_TRUE(run.folders.count("tof"));
    const fs::path dir = run.folders.at("tof");
    std::size_t calc = 0;
    while (calc < run.console.size() && run.console[calc].first != "brk2k nacl_tof_calc") ++calc;
    ASSERT_LT(calc, run.console.size());
    const std::vector<std::string>& written = run.files[calc];
    for (const char* f : {"TOF_irf_file.irf", "nacl_tof_calc.prf"})
        EXPECT_NE(std::find(written.begin(), written.end(), f), written.end()) << f;
    const std::string irf = bremtok_test::Read_File(dir / "TOF_irf_file.irf");
    EXPECT_NE(irf.find("LIST_SIG_GAM_ALF_BET_SHIFT"), std::string::npos) << irf.substr(0, 400);

    // The counts against the calculated profile: the same points, the scatter of Poisson counts.
    std::vector<double> ycal;
    bool table = false;
    for (const std::string& l : bremtok_test::Lines_Of(bremtok_test::Read_File(dir / "nacl_tof_calc.prf"))) {
        const std::vector<std::string> f = Split(l, '\t');
        if (!table) {
            table = f.size() >= 3 && f[1] == "Yobs" && f[2] == "Ycal";
            continue;
        }
        double t = 0.0, y = 0.0;
        if (f.size() < 3 || !Number(f[0], t) || !Number(f[2], y)) break;
        ycal.push_back(y);
    }
    std::istringstream data(bremtok_test::Read_File(dir / "nacl_tof.dat"));
    double first = 0.0, step = 0.0, last = 0.0;
    std::string title;
    ASSERT_TRUE(data >> first >> step >> last && std::getline(data, title));
    std::vector<double> counts;
    for (double c; data >> c;) counts.push_back(c);
    ASSERT_EQ(counts.size(), ycal.size());
    EXPECT_EQ(static_cast<std::size_t>(std::lround((last - first) / step)) + 1, counts.size());
    double misfit = 0.0, sum_counts = 0.0, sum_cal = 0.0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        misfit += (counts[i] - ycal[i]) * (counts[i] - ycal[i]) / ycal[i];
        sum_counts += counts[i];
        sum_cal += ycal[i];
    }
    EXPECT_NEAR(misfit / static_cast<double>(counts.size()), 1.0, 0.08);
    EXPECT_NEAR(sum_counts, sum_cal, 4.0 * std::sqrt(sum_cal));

    ASSERT_EQ(run.tof.size(), bremtok_test::Tof_Truths().size());
    for (const auto& [name, label, truth] : bremtok_test::Tof_Truths()) {
        ASSERT_TRUE(run.tof.count(name)) << name;
        const auto [value, sigma] = run.tof.at(name);
        EXPECT_LT(std::abs(value - truth), 3.0 * sigma) << label << " " << value << " +- " << sigma;
    }

    // The second stage's file refined again with Iwg 0.
    std::string pcr = bremtok_test::Read_File(dir / "nacl_tof.pcr");
    const std::string job = "\n  -1   9   0   0   0   0   1   0", observed = "\n  -1   9   0   0   0   0   0   0";
    ASSERT_NE(pcr.find(job), std::string::npos) << pcr.substr(0, 600);
    pcr.replace(pcr.find(job), job.size(), observed);
    bremtok_test::Write_File(dir / "nacl_tof.pcr", pcr);
    const bremtok_test::Process_Result again = bremtok_test::tutorial_detail::Run_In(dir, {BREMTOK_BRK2K, "nacl_tof"});
    ASSERT_EQ(again.status, 0) << again.out;
    const auto low = bremtok_test::tutorial_detail::Named_Values(bremtok_test::Read_File(dir / "nacl_tof.out"));
    ASSERT_TRUE(low.count("Bck_0"));
    const double drop = run.tof.at("Bck_0").first - low.at("Bck_0").first;
    EXPECT_GT(drop, 0.5);
    EXPECT_LT(drop, 1.5);
    EXPECT_GT(drop, 3.0 * low.at("Bck_0").second);
}

// The table of rough starts is that of runs from them: each start as a process, as the page
// describes it.
TEST(Tutorial, RoughTimeOfFlightStartsEndAsTheTableSays)
{
    const auto doc = bremtok_test::Figure_Blocks_Of(bremtok_test::Read_File(Page()));
    ASSERT_TRUE(doc.count("tof_starts"));
    const std::string block = bremtok_test::Tof_Starts_Block(Page(), BREMTOK_EXAMPLES,
                                                             fs::path(bremtok_test::Temp_Dir()) / "tof_starts", BREMTOK_BRK2K);
    EXPECT_EQ(doc.at("tof_starts"), block) << "run build/tests/update_example_figures to write the run's figures";
    // Every start comes back in the two stages, and from below and from above some do not at once.
    int starts = 0, at_once = 0;
    for (const std::string& row : bremtok_test::Lines_Of(block)) {
        if (row.rfind("| -", 0) != 0 && row.rfind("| +", 0) != 0) continue;
        const std::vector<std::string> cells = Split(row, '|');
        ASSERT_EQ(cells.size(), 5u) << row;
        EXPECT_EQ(cells[4].rfind(" converged at cycles ", 0), 0u) << row;
        ++starts;
        if (cells[2].rfind(" converged", 0) == 0) ++at_once;
    }
    EXPECT_NE(block.find("| -0.10 % (5.63456 A) | stops at cycle"), std::string::npos) << block;
    EXPECT_NE(block.find("| +0.10 % (5.64584 A) | stops at cycle"), std::string::npos) << block;
    // The README's limit says as much.
    const std::vector<std::string> counts = {"none", "one", "two", "three", "four", "five", "six"};
    ASSERT_EQ(starts, 6);
    ASSERT_LT(at_once, static_cast<int>(counts.size()));
    const std::string readme = bremtok_test::Read_File(fs::path(BREMTOK_SOURCE) / "README.md");
    std::smatch said;
    ASSERT_TRUE(std::regex_search(readme, said, std::regex(R"(refined at once\s+comes back from (\w+) of (\w+) starts)")));
    EXPECT_EQ(said[1].str(), counts[static_cast<std::size_t>(at_once)]);
    EXPECT_EQ(said[2].str(), counts[static_cast<std::size_t>(starts)]);
    EXPECT_NE(readme.find("come back from all six"), std::string::npos);
}

// Where the page names an item by its place ("set `Cthm` (the sixth item) to `0.8000`"), the block
// under it has that name in that place of its comment line and that value in its value line.
TEST(Tutorial, ItemsNamedByTheirPlaceAreThereInTheBlock)
{
    const std::string page = bremtok_test::Read_File(Page());
    const std::vector<std::string> ordinals = {"first",      "second",     "third",     "fourth",     "fifth",
                                               "sixth",      "seventh",    "eighth",    "ninth",      "tenth",
                                               "eleventh",   "twelfth",    "thirteenth", "fourteenth", "fifteenth",
                                               "sixteenth",  "seventeenth", "eighteenth", "nineteenth"};
    const std::regex sentence(R"(`(\w+)`\s+\(the (\w+) item\) to `([^`]+)`)");
    int checked = 0;
    for (std::sregex_iterator it(page.begin(), page.end(), sentence), end; it != end; ++it) {
        const std::string name = (*it)[1].str(), place = (*it)[2].str(), value = (*it)[3].str();
        const auto at = std::find(ordinals.begin(), ordinals.end(), place);
        ASSERT_NE(at, ordinals.end()) << place;
        const std::size_t n = static_cast<std::size_t>(at - ordinals.begin());
        const std::size_t block = page.find("```text", static_cast<std::size_t>(it->position() + it->length()));
        ASSERT_NE(block, std::string::npos) << name;
        std::istringstream lines(page.substr(page.find('\n', block) + 1));
        std::string comment, values;
        std::getline(lines, comment);
        std::getline(lines, values);
        std::istringstream names_in(comment.substr(comment.find('!') + 1)), values_in(values);
        std::vector<std::string> names, numbers;
        for (std::string w; names_in >> w;) names.push_back(w);
        for (std::string w; values_in >> w;) numbers.push_back(w);
        ASSERT_GT(names.size(), n) << comment;
        ASSERT_GT(numbers.size(), n) << values;
        EXPECT_EQ(names[n], name) << "the " << place << " item of " << comment;
        EXPECT_EQ(numbers[n], value) << "the " << place << " item of " << values;
        ++checked;
    }
    EXPECT_GE(checked, 2);  // Cthm and Fou
}

// The files the window steps open, read when the page opens them, each on its own.
TEST(Tutorial, WindowStepsOpenWhatThePageSays)
{
    const bremtok_test::Tutorial_Run run = Run_Page(Page(), "tutorial_windows");
    ASSERT_EQ(run.figures.failure, "");
    const std::vector<Operator> ops = Rutile_Operators();
    ASSERT_EQ(ops.size(), 16u);

    // Pendrake: the profile of the third stage. Its points are those of the data file, and its
    // Ycal is the pattern the run calculated: Rp, Rwp and chi2 of the summary come back from it.
    const bremtok_test::Tutorial_Window* pendrake = Window(run, "Pendrake");
    ASSERT_NE(pendrake, nullptr);
    std::vector<std::array<double, 3>> data;  // 2theta, counts, sigma
    for (const std::string& l : bremtok_test::Lines_Of(bremtok_test::Read_File(fs::path(BREMTOK_EXAMPLES) / "tutorial/rutile.dat"))) {
        std::istringstream in(l);
        std::array<double, 3> p{};
        if (in >> p[0] >> p[1] >> p[2]) data.push_back(p);
    }
    std::vector<std::array<double, 3>> profile;  // 2theta, Yobs, Ycal
    bool table = false;
    for (const std::string& l : bremtok_test::Lines_Of(pendrake->text)) {
        const std::vector<std::string> f = Split(l, '\t');
        if (!table) {
            table = f.size() >= 3 && f[1] == "Yobs" && f[2] == "Ycal";
            continue;
        }
        std::array<double, 3> p{};
        if (f.size() >= 3 && Number(f[0], p[0]) && Number(f[1], p[1]) && Number(f[2], p[2])) profile.push_back(p);
    }
    ASSERT_EQ(profile.size(), data.size());
    double sum_obs = 0, sum_diff = 0, sum_w_obs = 0, sum_w_diff = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        ASSERT_NEAR(profile[i][0], data[i][0], 1e-4) << i;
        ASSERT_EQ(profile[i][1], data[i][1]) << i;
        const double w = 1.0 / (data[i][2] * data[i][2]), d = profile[i][1] - profile[i][2];
        sum_obs += profile[i][1];
        sum_diff += std::abs(d);
        sum_w_obs += w * profile[i][1] * profile[i][1];
        sum_w_diff += w * d * d;
    }
    using bremtok_test::figures_detail::Factor_Words;
    using bremtok_test::figures_detail::Word_After;
    const std::vector<std::string> factors = Factor_Words(pendrake->summary, 1);  // Rp, Rwp, Rexp, chi2
    double free = 0.0;
    ASSERT_TRUE(Number(Word_After(pendrake->summary, "N-P+C:"), free)) << pendrake->summary;
    EXPECT_TRUE(Agrees(100.0 * sum_diff / sum_obs, factors[0])) << 100.0 * sum_diff / sum_obs << " Rp " << factors[0];
    EXPECT_TRUE(Agrees(100.0 * std::sqrt(sum_w_diff / sum_w_obs), factors[1]))
        << 100.0 * std::sqrt(sum_w_diff / sum_w_obs) << " Rwp " << factors[1];
    EXPECT_TRUE(Agrees(sum_w_diff / free, factors[3])) << sum_w_diff / free << " chi2 " << factors[3];

    // Vistrom: the viewer file holds the refined cell and atoms and the texts the page wrote on
    // the atom lines, and those bonds make an octahedron of six O about each Ti.
    const bremtok_test::Tutorial_Window* vistrom = Window(run, "Vistrom");
    ASSERT_NE(vistrom, nullptr);
    std::map<std::string, std::pair<std::string, std::array<double, 3>>> atoms;  // label -> species, x y z
    std::array<double, 6> cell{};
    std::vector<std::string> lines;
    for (const std::string& l : bremtok_test::Lines_Of(vistrom->text)) {
        lines.push_back(bremtok_test::tutorial_detail::Right_Trimmed(l));
        std::istringstream in(l);
        std::string key, label, species;
        if (!(in >> key)) continue;
        if (key == "CELL") {
            ASSERT_TRUE(in >> cell[0] >> cell[1] >> cell[2] >> cell[3] >> cell[4] >> cell[5]) << l;
        }
        std::array<double, 3> x{};
        if (key == "ATOM") {
            ASSERT_TRUE(in >> label >> species >> x[0] >> x[1] >> x[2]) << l;
            atoms[label] = {species, x};
        }
    }
    const double a = run.refined.at(4).first, c = run.refined.at(6).first, x_o = run.refined.at(7).first;
    EXPECT_NEAR(cell[0], a, 1e-5);
    EXPECT_NEAR(cell[1], a, 1e-5);
    EXPECT_NEAR(cell[2], c, 1e-5);
    for (int i = 3; i < 6; ++i) EXPECT_EQ(cell[i], 90.0);
    ASSERT_EQ(atoms.size(), 2u);
    ASSERT_TRUE(atoms.count("Ti1") && atoms.count("O1"));
    EXPECT_EQ(atoms["Ti1"].first, "Ti");
    EXPECT_EQ(atoms["O1"].first, "O");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(atoms["Ti1"].second[i], 0.0);
    EXPECT_NEAR(atoms["O1"].second[0], x_o, 1e-5);
    EXPECT_NEAR(atoms["O1"].second[1], x_o, 1e-5);
    EXPECT_EQ(atoms["O1"].second[2], 0.0);

    ASSERT_EQ(run.appended.size(), 2u);
    std::string conn, poly;
    for (const std::string& text : run.appended) {
        const std::string keywords = text.substr(text.find_first_not_of("# "));
        EXPECT_NE(std::find(lines.begin(), lines.end(), keywords), lines.end()) << keywords << "\n" << vistrom->text;
        (keywords.rfind("CONN", 0) == 0 ? conn : poly) = keywords;
    }
    std::istringstream conn_words(conn), poly_words(poly);
    std::string key, from, to, centre;
    double d_min = 0, d_max = 0;
    ASSERT_TRUE(conn_words >> key >> from >> to >> d_min >> d_max) << conn;
    ASSERT_TRUE(poly_words >> key >> centre) << poly;
    ASSERT_TRUE(atoms.count(centre)) << poly;
    EXPECT_EQ(atoms[centre].first, from);
    int bonds = 0;
    for (const auto& [label, atom] : atoms) {
        if (atom.first != to) continue;
        for (const auto& q : Orbit(atom.second, ops))
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j)
                    for (int k = -1; k <= 1; ++k) {
                        const std::array<double, 3>& t = atoms[centre].second;
                        const double d = std::hypot((q[0] + i - t[0]) * a, (q[1] + j - t[1]) * a, (q[2] + k - t[2]) * c);
                        if (d >= d_min && d <= d_max) ++bonds;
                    }
    }
    EXPECT_EQ(bonds, 6) << conn;

    // Quenmap: the Fo map, its highest point within a grid step of a Ti site.
    const bremtok_test::Tutorial_Window* quenmap = Window(run, "Quenmap");
    ASSERT_NE(quenmap, nullptr);
    Map_Read map;
    ASSERT_TRUE(Read_Map(quenmap->text, "rutile.inp", map));
    const auto top = std::max_element(map.rho.begin(), map.rho.end());
    EXPECT_EQ(*top, map.rho_max);
    const std::size_t p = static_cast<std::size_t>(top - map.rho.begin());
    const std::array<double, 3> at{map.x0 + map.step[0] * static_cast<double>(p % map.grid[0]),
                                   map.y0 + map.step[1] * static_cast<double>(p / map.grid[0] % map.grid[1]),
                                   map.z0 + map.step[2] * static_cast<double>(p / map.grid[0] / map.grid[1])};
    bool on_ti = false;
    for (const auto& ti : Orbit(atoms["Ti1"].second, ops))
        on_ti = on_ti || (Wrapped(at[0] - ti[0]) <= map.step[0] && Wrapped(at[1] - ti[1]) <= map.step[1] &&
                          Wrapped(at[2] - ti[2]) <= map.step[2]);
    EXPECT_TRUE(on_ti) << at[0] << " " << at[1] << " " << at[2] << ": " << *top;
}

// The page is what runs: an edit changed in the page changes the file the run refines, and an
// edit the file has no place for stops the run, naming the edit.
TEST(Tutorial, ThePageEditsAreWhatRuns)
{
    const std::string page = bremtok_test::Read_File(Page());
    const std::string cthm = " 1.540560 1.544390  0.50000   40.000 15.0000  0.8000";
    ASSERT_NE(page.find(cthm), std::string::npos);
    struct Case {
        const char* name;
        std::string from, to, pcr, failure;
    };
    const std::vector<Case> cases = {
        {"cthm_changed", cthm, " 1.540560 1.544390  0.50000   40.000 15.0000  1.0000",
         " 1.540560 1.544390  0.50000   40.000 15.0000  1.0000", ""},
        {"no_place", "edit=cthm\n   ! Lambda1", "edit=cthm\n   ! Lambda9", "", "edit cthm of rutile.pcr: no line fits"},
    };
    for (const Case& c : cases) {
        std::string changed = page;
        ASSERT_NE(changed.find(c.from), std::string::npos) << c.name;
        changed.replace(changed.find(c.from), c.from.size(), c.to);
        const fs::path copy = fs::path(bremtok_test::Temp_Dir()) / (std::string("tutorial_page_") + c.name + ".md");
        bremtok_test::Write_File(copy, changed);
        const bremtok_test::Tutorial_Run run = Run_Page(copy, std::string("tutorial_") + c.name);
        if (c.failure.empty()) {
            EXPECT_EQ(run.figures.failure, "") << c.name;
            EXPECT_NE(bremtok_test::Read_File(run.dir / "rutile.pcr").find(c.pcr), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(run.figures.failure.rfind(c.failure, 0), 0u) << c.name << ": " << run.figures.failure;
            EXPECT_TRUE(run.console.empty() || run.console.size() == 1) << c.name;  // Phasemill only
        }
    }
}
