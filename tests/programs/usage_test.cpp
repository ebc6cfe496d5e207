// Every program of the README answers --help, -h and --version as a process started from the
// build's program folder without a display: usage lines and where the suite's documents are, or
// the suite's version on the console,
// status 0, no window and no file read or written, also where the word stands where a code or a
// file name would.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/process.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Run_Process;

struct Program {
    std::string name;
    std::string path;
};

// The programs of the README's table, each in the build's one program folder; a window program
// (built where Qt 6 is) only where the build has the kit's Qt back end.
std::vector<Program> Readme_Programs()
{
    std::ifstream in(fs::path(BREMTOK_SOURCE) / "README.md");
    std::vector<Program> programs;
    bool table = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) table = line == "## The programs";
        if (!table || !line.starts_with("| `")) continue;
        const std::size_t end = line.find('`', 3);
        if (end == std::string::npos) continue;
        const std::string name = line.substr(3, end - 3);
        if (!BREMTOK_HAVE_QT && line.find("built where Qt 6 is") != std::string::npos) continue;
        programs.push_back({name, (fs::path(BREMTOK_PROGRAM_DIR) / name).string()});
    }
    return programs;
}

// The program in an empty folder of its own, with no input: one that prompts meets end of input.
Process_Result Run_In_Empty_Folder(const Program& p, const std::string& tag, const std::vector<std::string>& words,
                                   bool& folder_empty)
{
    const fs::path dir = fs::path(bremtok_test::Temp_Dir()) / "program_usage" / (p.name + "_" + tag);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> argv{p.path};
    argv.insert(argv.end(), words.begin(), words.end());
    Process_Options o;
    o.directory = dir.string();
    o.timeout_seconds = 60;
    // No display: the window program must answer without opening its window.
    o.env["DISPLAY"] = std::nullopt;
    o.env["WAYLAND_DISPLAY"] = std::nullopt;
    const Process_Result r = Run_Process(argv, o);
    folder_empty = fs::is_empty(dir);
    return r;
}

}  // namespace

// The build's program folder holds the README's programs and nothing else.
TEST(ProgramUsage, TheProgramFolderHoldsEveryProgramOfTheReadme)
{
    std::set<std::string> listed, built;
    for (const Program& p : Readme_Programs()) listed.insert(p.name);
    EXPECT_GE(listed.size(), 15u);
    for (const auto& e : fs::directory_iterator(BREMTOK_PROGRAM_DIR))
        if (e.is_regular_file()) built.insert(e.path().filename().string());
    for (const std::string& name : listed) EXPECT_TRUE(built.count(name)) << name << " is not in " << BREMTOK_PROGRAM_DIR;
    for (const std::string& name : built) EXPECT_TRUE(listed.count(name)) << name << " is not in the README's table";
}

TEST(ProgramUsage, EveryProgramAnswersHelpAndVersionWithoutTouchingAFile)
{
    const std::string version_line_tail = std::string(" (Bremtok suite) version ") + BREMTOK_VERSION + "\n";
    for (const Program& p : Readme_Programs()) {
        SCOPED_TRACE(p.name);
        bool empty = false;

        const Process_Result help = Run_In_Empty_Folder(p, "help", {"--help"}, empty);
        EXPECT_EQ(help.status, 0) << help.out << help.err;
        EXPECT_EQ(help.out.rfind("Usage:\n", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("\n  " + p.name + " "), std::string::npos) << help.out;
        EXPECT_NE(help.out.find(p.name + " --version"), std::string::npos) << help.out;
        // A program of the build reads the documents from the source tree, as the install's share/doc/bremtok.
        EXPECT_NE(help.out.find("\nThe suite's documents (README.md, docs/, examples/): " + std::string(BREMTOK_SOURCE) + "\n"),
                  std::string::npos)
            << help.out;
        EXPECT_EQ(help.err, "");
        EXPECT_TRUE(empty);

        const Process_Result h = Run_In_Empty_Folder(p, "h", {"-h"}, empty);
        EXPECT_EQ(h.status, 0);
        EXPECT_EQ(h.out, help.out);
        EXPECT_TRUE(empty);

        const Process_Result version = Run_In_Empty_Folder(p, "version", {"--version"}, empty);
        EXPECT_EQ(version.status, 0) << version.out << version.err;
        EXPECT_EQ(version.out, p.name + version_line_tail);
        EXPECT_EQ(version.err, "");
        EXPECT_TRUE(empty);

        // Where a code or a file name would stand, the words are still only asked for.
        const Process_Result late = Run_In_Empty_Folder(p, "late", {"job", "--help"}, empty);
        EXPECT_EQ(late.status, 0);
        EXPECT_EQ(late.out, help.out);
        EXPECT_TRUE(empty);
    }
}

namespace {

// The forms of a --help text's usage lines: each line that starts with the program's name, cut
// where two blanks begin its description; the bare name and the --help and --version forms left out.
std::vector<std::string> Help_Forms(const std::string& name, const std::string& help)
{
    std::vector<std::string> forms;
    std::size_t start = 0;
    while (start < help.size()) {
        std::size_t end = help.find('\n', start);
        if (end == std::string::npos) end = help.size();
        std::string line = help.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with("  " + name)) continue;
        line = line.substr(2);
        if (const std::size_t gap = line.find("  "); gap != std::string::npos) line.resize(gap);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line == name || line.starts_with(name + " --help") || line.starts_with(name + " --version")) continue;
        forms.push_back(line);
    }
    return forms;
}

// The code spans of a text that start with the program's name and a blank.
std::vector<std::string> Spans_Of(const std::string& name, const std::string& text)
{
    std::vector<std::string> spans;
    for (std::size_t open = text.find('`'); open != std::string::npos;) {
        const std::size_t close = text.find('`', open + 1);
        if (close == std::string::npos) break;
        std::string span = text.substr(open + 1, close - open - 1);
        for (std::size_t p; (p = span.find("\\|")) != std::string::npos;) span.replace(p, 2, "|");
        if (span.starts_with(name + " ")) spans.push_back(span);
        open = text.find('`', close + 1);
    }
    return spans;
}

std::string Help_Of(const Program& p)
{
    bool empty = false;
    return Run_In_Empty_Folder(p, "forms", {"--help"}, empty).out;
}

}  // namespace

// The README's command column gives each program's forms as its --help gives them, in its order.
TEST(ProgramUsage, TheReadmeCommandsAreTheHelpForms)
{
    std::ifstream in(fs::path(BREMTOK_SOURCE) / "README.md");
    std::map<std::string, std::string> command_of;
    bool table = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) table = line == "## The programs";
        if (!table || !line.starts_with("| `")) continue;
        // Columns: program, what it does, command, reads, writes; a `\|` stays inside its column.
        std::vector<std::string> columns;
        std::string column;
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (line[i] == '|' && line[i - 1] != '\\') {
                columns.push_back(column);
                column.clear();
            } else {
                column += line[i];
            }
        }
        if (columns.size() >= 3) command_of[columns[0].substr(2, columns[0].find('`', 2) - 2)] = columns[2];
    }
    for (const Program& p : Readme_Programs()) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(command_of.count(p.name));
        std::vector<std::string> readme = Spans_Of(p.name, command_of[p.name]);
        // The column may add the help form; --help itself is one of its forms.
        std::erase_if(readme, [&](const std::string& s) { return s.starts_with(p.name + " --"); });
        EXPECT_EQ(readme, Help_Forms(p.name, Help_Of(p)));
    }
}

// A program's page under docs/programs writes its command lines as its --help does: a span that
// starts with the program's name and holds one of the help forms' placeholder words, or a bracket,
// is a form of the help text (an example with real names is not).
TEST(ProgramUsage, TheProgramPagesWriteTheHelpForms)
{
    for (const Program& p : Readme_Programs()) {
        std::string lower = p.name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const fs::path page = fs::path(BREMTOK_SOURCE) / "docs" / "programs" / (lower + ".md");
        if (!fs::exists(page)) continue;
        SCOPED_TRACE(page.string());
        std::ifstream in(page);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<std::string> forms = Help_Forms(p.name, Help_Of(p));
        std::set<std::string> placeholders;
        for (const std::string& f : forms) {
            for (const char* w : {"code", "file", "path", "input", "output", "list", "dir", "listing"})
                if (f.find(w) != std::string::npos) placeholders.insert(w);
        }
        for (const std::string& span : Spans_Of(p.name, text)) {
            bool form_like = span.find('[') != std::string::npos;
            for (const std::string& w : placeholders) form_like = form_like || span.find(w) != std::string::npos;
            if (!form_like) continue;
            const bool known = std::any_of(forms.begin(), forms.end(), [&](const std::string& f) { return f == span; });
            EXPECT_TRUE(known) << "`" << span << "` is not a form of " << p.name << " --help";
        }
    }
}
