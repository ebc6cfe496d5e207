// The benchmarks' peer scripts run on a fresh machine set up as the README says: every module a
// peer imports when it loads, through the repository's own modules it loads, is of Python's
// standard library, one of the repository's, or one the README's peer line installs (Debian's
// python3-<module>). A function's own import runs only when the function does: not counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "common/work_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path Source = BREMTOK_SOURCE;

// The standard-library modules the scripts use; a new one is added here.
const std::set<std::string> Standard = {"argparse", "collections", "csv", "functools", "gzip", "io",
                                        "itertools", "json", "math", "os", "pathlib", "random", "re",
                                        "resource", "shutil", "statistics", "struct", "subprocess", "sys",
                                        "tempfile", "textwrap", "time", "types"};

fs::path Local_Module(const std::string& name)
{
    for (const char* dir : {"scripts", "bench"})
        if (fs::exists(Source / dir / (name + ".py"))) return Source / dir / (name + ".py");
    return {};
}

// Outside module -> the chain of files that reaches it.
void Outside_Imports(const fs::path& file, std::set<fs::path>& seen, const std::string& chain,
                     std::map<std::string, std::string>& outside)
{
    if (!seen.insert(file).second) return;
    const std::string text = bremtok_test::Read_File(file);
    const std::regex line(R"((?:^|\n)(?:from[ \t]+(\w+)[\w.]*[ \t]+import\b|import[ \t]+(\w+)))");
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
        const std::string name = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        if (Standard.count(name)) continue;
        const fs::path local = Local_Module(name);
        if (!local.empty())
            Outside_Imports(local, seen, chain + " -> " + local.filename().string(), outside);
        else
            outside.emplace(name, chain);
    }
}

// The packages of the README's peer line.
std::set<std::string> Readme_Packages()
{
    const std::string readme = bremtok_test::Read_File(Source / "README.md");
    const std::size_t at = readme.find("apt-get install -y python3-");
    EXPECT_NE(at, std::string::npos) << "the README names no peer packages";
    std::set<std::string> packages;
    if (at == std::string::npos) return packages;
    const std::string line = readme.substr(at, readme.find('\n', at) - at);
    const std::regex word(R"(python3-([a-z0-9]+))");
    for (std::sregex_iterator it(line.begin(), line.end(), word), end; it != end; ++it) packages.insert((*it)[1].str());
    return packages;
}

}  // namespace

TEST(PeerScripts, ImportOnlyWhatTheReadmeInstalls)
{
    const std::set<std::string> packages = Readme_Packages();
    std::set<fs::path> peers;
    const std::regex named(R"((?:bench|scripts)/\w+\.py)");
    for (const auto& e : fs::directory_iterator(Source / "bench")) {
        if (e.path().extension() == ".py") peers.insert(e.path());
        if (e.path().extension() != ".sh") continue;
        // The scripts a benchmark's shell script runs.
        const std::string text = bremtok_test::Read_File(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it)
            if (fs::exists(Source / (*it)[0].str())) peers.insert(Source / (*it)[0].str());
    }
    for (const auto& e : fs::directory_iterator(Source / "scripts"))
        if (e.path().extension() == ".py" && e.path().filename().string().rfind("bench_", 0) == 0) peers.insert(e.path());
    ASSERT_GT(peers.size(), 20u);
    for (const fs::path& peer : peers) {
        std::set<fs::path> seen;
        std::map<std::string, std::string> outside;
        Outside_Imports(peer, seen, peer.filename().string(), outside);
        for (const auto& [module, chain] : outside)
            EXPECT_TRUE(packages.count(module)) << module << " (" << chain << ") is not on the README's peer line";
    }
}
