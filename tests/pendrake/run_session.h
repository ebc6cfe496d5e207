// What the tests of Pendrake's runs share: a session in a fresh folder with a suite folder of
// stand-ins (wbrk2k, Wbrk2k, brk2k, Pairdist and the terminal xterm: one recording stub) put
// first on PATH, the preferences pointing there, and the stub's log read back as folder and
// argument vector.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "pendrake/pendrake_session.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_preferences.h"

namespace pendrake_test {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

inline const fs::path Prf_Fixture = fs::path(BREMTOK_FIXTURES) / "prf" / "pbso4_prf3.prf";

class Run_Session : public Session {
public:
    explicit Run_Session(const std::string& name) : dir_(name)
    {
        suite_ = dir_.path() / "suite";
        fs::create_directories(suite_);
        for (const char* p : {"wbrk2k", "Wbrk2k", "brk2k", "Pairdist", "xterm"}) fs::create_symlink(PENDRAKE_RUN_STUB, suite_ / p);
        log_ = dir_.path() / "argv.log";
        path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (suite_.string() + ":" + path_).c_str(), 1);
        setenv("PDRK_STUB_LOG", log_.c_str(), 1);
        setenv("PDRK_STUB_PRF", Prf_Fixture.c_str(), 1);
        unsetenv("PDRK_STUB_WRITE");
        unsetenv("PDRK_STUB_EXIT");
        pd::Set_Default_Preferences();
        pd::Plot_Preferences& p = pd::Preferences();
        p.Suite_Path = suite_.string();
        p.Refinement_Exe = "wbrk2k";
        p.Console_Prefix = "xterm -e";
        pd::Start_Config().Separator = '/';
        pd::Start_Config().OS_Tag = "LINU";
        pd::Start_Config().Pdf_Program = "Pairdist";
    }
    ~Run_Session()
    {
        setenv("PATH", path_.c_str(), 1);
        for (const char* v : {"PDRK_STUB_LOG", "PDRK_STUB_PRF", "PDRK_STUB_WRITE", "PDRK_STUB_EXIT", "PDRK_STUB_SLEEP_MS"}) unsetenv(v);
    }
    const fs::path& Root() const { return dir_.path(); }
    const fs::path& Suite() const { return suite_; }
    // Each start since the last call: its folder first, then its argument vector.
    std::vector<Argv> Starts()
    {
        std::vector<Argv> starts;
        for (const std::string& line : bremtok_test::Lines_Of(bremtok_test::Read_File(log_))) {
            Argv a;
            for (std::size_t at = 0;;) {
                const std::size_t bar = line.find('|', at);
                a.push_back(line.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
                if (bar == std::string::npos) break;
                at = bar + 1;
            }
            starts.push_back(a);
        }
        fs::remove(log_);
        return starts;
    }

private:
    bremtok_test::Work_Dir dir_;
    fs::path suite_, log_;
    std::string path_;
};

}  // namespace pendrake_test
