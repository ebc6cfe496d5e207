// Every shipped example and control-file fixture opened and saved through Lodsen's menu without
// an edit: the second save gives the same bytes, and brk2k refines the saved job as it refines
// the original (its rewrite of both is the same file: the same values, the same parameters
// refined together).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/suite_variable.h"
#include "common/work_dir.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;

struct Job_Case {
    const char* folder;  // under the source tree
    const char* code;
    bool random = false;  // a Monte-Carlo search: its solutions differ from run to run
    bool codes_idle = false;  // a calculation with refinement codes: each save says they refine nothing
};

// The calculations read no data file: each is opened and refined with none beside it.
const Job_Case Jobs[] = {
    {"examples/nacl", "nacl"},
    {"examples/pbso4", "pbso4"},
    {"examples/pbso4", "pbso4_xn"},
    {"examples/fep21c", "fep21c_mc", true},
    {"examples/fep21c", "fep21c_sa"},
    {"tests/engine/fixtures", "thpp"},
    {"tests/engine/fixtures", "fe_flipping"},
    {"tests/engine/fixtures", "pbso4_sx"},
    {"tests/engine/fixtures", "nacl_laue"},
    {"tests/castplate/fixtures", "NiO", false, true},
    {"tests/chains/fixtures", "mnx_calc"},
    {"tests/programs/fixtures", "mnx_magnetic"},
    {"tests/lodsen/fixtures", "mn_minus_k"},
    {"tests/lodsen/fixtures", "mn_cone"},
    {"tests/lodsen/fixtures", "mn_moments_basis"},
    {"tests/lodsen/fixtures", "mn_moments_group"},
};

// The run's summary without its clock, its times and the data file's name as it was given.
std::vector<std::string> Summary(const fs::path& file)
{
    std::vector<std::string> kept;
    for (const std::string& line : bremtok_test::Lines_Of(Read_File(file)))
        if (line.find("Date:") == std::string::npos && line.find("CPU Time") == std::string::npos &&
            line.find(" minutes") == std::string::npos &&
            line.find("DAT file code") == std::string::npos)
            kept.push_back(line);
    return kept;
}

void Menu(int command)
{
    kit::Message m;
    m.value1 = command;
    bremtok::editor::Serve_Message(kit::Menu_Select, m);
}

// The job's folder copied into dir (its data files beside it).
void Copy_Folder(const fs::path& from, const fs::path& dir)
{
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(from))
        if (e.is_regular_file()) {
            fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
            fs::permissions(dir / e.path().filename(), fs::perms::owner_write, fs::perm_options::add);
        }
}

bremtok_test::Process_Result Refine(const fs::path& dir, const std::string& code)
{
    bremtok_test::Process_Options options;
    options.directory = dir.string();
    options.timeout_seconds = 120;
    options.env["BREMTOK"] = std::nullopt;  // the build's database, for the magnetic job
    return bremtok_test::Run_Process({BREMTOK_BRK2K, code}, options);
}

TEST(EditorRoundTrip, EveryExampleSavedUneditedIsRefinedAsTheOriginal)
{
    const bremtok_test::Suite_Variable build_suite(std::nullopt);  // the build's database
    Work_Dir dir("lodsen_round_trip");
    for (const Job_Case& c : Jobs) {
        SCOPED_TRACE(c.code);
        const fs::path source = fs::path(BREMTOK_SOURCE) / c.folder;
        const fs::path original = dir.path() / c.code / "original", edited = dir.path() / c.code / "edited";
        Copy_Folder(source, original);
        Copy_Folder(source, edited);
        const std::string file = (edited / c.code).string() + ".pcr";

        lodsen_tests::Start();
        kit::script::Answer(kit::Common_OK, file);
        Menu(res::Menu_Open);
        ASSERT_EQ(bremtok::editor::State().code, (edited / c.code).string()) << testing::PrintToString(kit::script::Box_Texts());
        Menu(res::Menu_Save);
        const std::string first = Read_File(file);
        Menu(res::Menu_Save);
        EXPECT_EQ(Read_File(file), first);
        // Opened again and saved: the same bytes.
        kit::script::Answer(kit::Common_OK, file);
        Menu(res::Menu_Open);
        Menu(res::Menu_Save);
        EXPECT_EQ(Read_File(file), first);
        const std::string idle = "The job is saved, but its 2 refinement codes refine nothing: its pattern is a "
                                 "\"Pattern Calculation (Neutron - CW)\"\rA refinement is chosen on Patterns, \"Data "
                                 "file/Peak shape\", \"Refinement / Simulation\": \"Neutron - CW (Nuclear and Magnetic)\"";
        EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>(c.codes_idle ? 3 : 0, idle));
        // The two opens' control-file selectors, and none asking for a data file.
        std::vector<std::string> selectors;
        for (const std::string& call : kit::script::Calls())
            if (call.starts_with("select file")) selectors.push_back(call);
        EXPECT_EQ(selectors, std::vector<std::string>(2, "select file Bremtok Files (PCR)"));
        for (const std::string& line : bremtok_test::Lines_Of(first)) EXPECT_FALSE(line.ends_with(' ')) << line;
        const std::string source_text = Read_File(source / (std::string(c.code) + ".pcr"));
        if (source_text.find("! Current global Chi2") != std::string::npos) {
            EXPECT_NE(first.find("! Current global Chi2"), std::string::npos);
        }

        const auto a = Refine(original, c.code), b = Refine(edited, c.code);
        EXPECT_EQ(a.status, 0) << a.out;
        EXPECT_EQ(b.status, 0) << b.out;
        const std::string sum = std::string(c.code) + ".sum";
        if (!c.random) { EXPECT_EQ(Summary(edited / sum), Summary(original / sum)); }
        EXPECT_FALSE(Summary(edited / sum).empty());
        // The calculated pattern and reflections, where the run writes them.
        for (const char* ext : {".prf", ".int"}) {
            const std::string name = std::string(c.code) + ext;
            if (c.random || !fs::exists(original / name)) continue;
            EXPECT_EQ(Read_File(edited / name), Read_File(original / name)) << name;
        }
    }
}

}  // namespace
