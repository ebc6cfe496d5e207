// Shubdex as a process: its answers on the console and in shubdex_results.txt, its family and
// type-4 lists against spglib's and pymatgen's tables of all 1651 groups, and a terminal (tmux)
// session typed key by key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/process.h"

namespace {

namespace fs = std::filesystem;

// Runs the Shubdex executable on scripted answers and checks what it prints and what it leaves in
// its results file. Most tests go through one helper that empties a folder, feeds the whole input
// as a single text and hands back exit status, console and results. An input starts with the
// operator-style answer, goes on with menu options and their answers, uses blank lines to take
// defaults or pass pauses, and in a full session ends with 0. The list test walks the console
// lines with one forward cursor, so order counts as well as content. The terminal fixture instead
// waits for each prompt in a tmux pane before it types.
struct Reference {
    int uni = 0, type = 0;
    std::string bns, og, trn;
};

// Keeps the fixture's row order, which the list test relies on as the order in which Shubdex must
// print the groups. A row without a seventh word is still kept: the last extraction fails and trn
// stays empty.
std::vector<Reference> References()
{
    std::vector<Reference> refs;
    std::ifstream in(std::string(BREMTOK_SOURCE) + "/tests/spintab/fixtures/magnetic_groups.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        Reference r;
        // Read only to step over their two columns on the way to the transformation; no test here
        // compares operator counts.
        int ops = 0, primed = 0;
        s >> r.uni >> r.type >> r.bns >> r.og >> ops >> primed >> r.trn;
        refs.push_back(r);
    }
    return refs;
}

// A file that does not exist gives an empty string, not an error, so a run that wrote no results
// can still be compared.
std::string Read_File(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream t;
    t << in.rdbuf();
    return t.str();
}

// Removing the folder first means that a results file read after a run can only come from that
// run, also when several runs share one name.
fs::path Fresh(const std::string& name)
{
    const fs::path dir = fs::path(bremtok_test::Temp_Dir()) / ("shubdex_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The status stays -1 until a process has reported one. The results are empty when the run wrote
// no results file.
struct Shubdex_Run {
    int status = -1;
    std::string console, results;
};

// One complete session. The fresh folder is the working directory because the results file is
// looked for there afterwards.
Shubdex_Run Shubdex(const std::string& name, const std::string& input)
{
    const fs::path dir = Fresh(name);
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.input = input;
    o.timeout_seconds = 60;
    o.env["BREMTOK"] = std::nullopt;  // the build's database
    const auto r = bremtok_test::Run_Process({BREMTOK_SHUBDEX}, o);
    return {r.status, r.out, Read_File(dir / "shubdex_results.txt")};
}

// A final newline adds no empty line: "a\nb\n" gives two entries, while an empty line in the
// middle is kept. The listings are addressed by line position, so this matters to the counts.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream s(text);
    std::string l;
    while (std::getline(s, l)) lines.push_back(l);
    return lines;
}

// An integer field of a listing; a failure names the text.
int Int(const std::string& t)
{
    // std::stoi skips leading blanks and stops at the first character that is no digit, so a
    // right-aligned column "  62" and a label "62.8.509" both give 62. Text without a number, or
    // with one too large, throws; the catch turns that into a test failure and lets the test go on
    // with -1, which no group or family has.
    try {
        return std::stoi(t);
    } catch (const std::exception&) {
        ADD_FAILURE() << "no integer in \"" << t << "\"";
        return -1;
    }
}

// "(1/4,1/4,0; b,c,a)" as pymatgen's "1/4,1/4,0;b,c,a" is written here.
std::string Packed(std::string t)
{
    // Blanks go first, so that a trailing one cannot hide the closing parenthesis from the next
    // test.
    std::erase(t, ' ');
    // The size test comes before front() and back(), which need a non-empty string. Text without
    // both parentheses is returned without its blanks only.
    if (t.size() > 1 && t.front() == '(' && t.back() == ')') t = t.substr(1, t.size() - 2);
    return t;
}

// The texts are looked for as substrings, so an empty list claims nothing about that output. The
// input leaves out the first answer, which the loop puts in front.
struct Answer_Case {
    const char* what;
    std::string input;                   // after the operator-style answer
    std::vector<std::string> console;    // each in the console text
    std::vector<std::string> results;    // each in the results file
    std::vector<std::string> absent;     // in neither
};

// Each row is a process of its own, so a refused answer in one row cannot disturb the next.
TEST(ShubdexProgram, AnswersOnTheConsoleAndInTheResultsFile)
{
    // The first row reads: option 3, the label 55.4.444, a blank for no new setting, a blank to
    // pass the pause, 0 to leave. In the determinant row b,c,a is a cyclic permutation with
    // determinant +1 and the minus sign makes it -1, so it must be refused. A setting of "a,b,c"
    // lacks the origin part and is passed over, while "a,b,c;0,0,0", eleven characters long, leads
    // to the question about its direction.
    const Answer_Case cases[] = {
        {"OG label", "3\n55.4.444\n\n\n0\n", {" => Enter a new OG setting (e.g.: -b,c,a;0,0,1/2) (<cr>=none): "},
         {"Group Ordering Number (BNS):  454", "BNS:55.356", "OG:55.4.444", "Magnetic Group type:    3"}, {}},
        {"OG label with a leading blank", "3\n 55.4.444\n\n\n0\n", {" => The OG number label:  55.4.444 is not correct! ",
                                                                    " => Error in the previous command ..."}, {}, {"Group Ordering"}},
        {"OG serial out of range", "1\n0\n1652\n\n\n0\n", {" => The number of the Shubnikov group should be between 1 and 1651!"}, {},
         {"Group Ordering"}},
        {"OG serial far from its place", "1\n553\n\n\n0\n", {" => Enter a new BNS setting"}, {"OG:65.9.553"}, {"outside the range"}},
        {"BNS label", "5\n45.237\n\n\n0\n", {}, {"BNS:45.237"}, {}},
        {"OG label where the BNS one is asked", "5\n62.8.509\n\n\n0\n", {}, {"BNS:62.448", "OG:62.8.509"}, {"not correct"}},
        {"BNS label where the OG one is asked", "3\n62.448\n\n\n0\n", {}, {"BNS:62.448", "OG:62.8.509"}, {"not correct"}},
        {"a label of neither kind", "5\n62\n\n0\n", {" => The BNS number: 62 is not correct! "}, {}, {"Group Ordering"}},
        {"OG symbol", "2\nPn'ma'\n\n\n0\n", {}, {"OG:62.8.509"}, {}},
        {"symbols compare exactly", "4\npnma\n\n\n0\n", {" => The BNS symbol: pnma is illegal! "}, {}, {"Group Ordering"}},
        {"no option", "9\n\n0\n", {" => Error in the previous command ..."}, {}, {"Group Ordering"}},
        {"short setting ignored", "5\n62.448\na,b,c\n\n0\n", {}, {}, {"direct transform"}},
        {"standard setting of eleven characters", "5\n62.448\na,b,c;0,0,0\nd\n\n0\n", {" => Is this a direct transform (d) or the inverse (i)?: "},
         {}, {}},
        {"determinant", "5\n62.448\n-b,c,a;0,0,1/2\n\n0\n", {" => The transformation matrix should have a determinant equal to ONE!"}, {},
         {"direct transform"}},
        {"unreadable setting", "5\n62.448\na,b,c;1/0,0,x\n\n0\n", {}, {}, {"direct transform"}},
    };
    for (const Answer_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share the folder name "answers"; it is emptied before each run, so a text of an
        // earlier row cannot satisfy a later one.
        const Shubdex_Run r = Shubdex("answers", "1\n" + c.input);
        EXPECT_EQ(r.status, 0);
        // Its output is a pipe here: no escape codes clear a screen.
        EXPECT_EQ(r.console.find('\x1b'), std::string::npos);
        for (const auto& t : c.console) EXPECT_NE(r.console.find(t), std::string::npos) << t;
        for (const auto& t : c.results) EXPECT_NE(r.results.find(t), std::string::npos) << t << "\n" << r.results.substr(0, 400);
        // Checked in both outputs, since a refused answer must neither show a group nor record
        // one.
        for (const auto& t : c.absent) {
            EXPECT_EQ(r.console.find(t), std::string::npos) << t;
            EXPECT_EQ(r.results.find(t), std::string::npos) << t;
        }
    }
}

// Compares whole results files between runs that differ in a single answer, so the expected text
// of a setting need not be written out here.
TEST(ShubdexProgram, SettingsDirectAndInverseAndTheOperatorStyle)
{
    const Shubdex_Run standard = Shubdex("standard", "1\n5\n62.448\n\n\n0\n");
    // The first question, in words a user reads.
    EXPECT_NE(standard.console.find(" => Please enter the option: (1) use uvw-like operators (2) use mxmymz operators: "),
              std::string::npos);
    // A plain substring search: a word such as "centre" anywhere on the console would fail it too.
    EXPECT_EQ(standard.console.find("entre"), std::string::npos);
    // The four runs differ only in the answer on the direction. An empty answer has to count as d,
    // whereas a capital D has to give the same results as i.
    const Shubdex_Run direct = Shubdex("direct", "1\n5\n62.448\nb,c,a;0,0,1/2\nd\n\n0\n");
    const Shubdex_Run blank = Shubdex("blank", "1\n5\n62.448\nb,c,a;0,0,1/2\n\n\n0\n");
    const Shubdex_Run upper = Shubdex("upper", "1\n5\n62.448\nb,c,a;0,0,1/2\nD\n\n0\n");
    const Shubdex_Run inverse = Shubdex("inverse", "1\n5\n62.448\nb,c,a;0,0,1/2\ni\n\n0\n");
    // With a setting the results must begin with the standard description and then add to it; the
    // size check makes sure that something was added.
    ASSERT_GT(direct.results.size(), standard.results.size());
    EXPECT_EQ(direct.results.substr(0, standard.results.size()), standard.results);
    EXPECT_EQ(blank.results, direct.results);
    EXPECT_EQ(upper.results, inverse.results);
    // The setting has to differ from its own inverse for this to tell anything: the inverse of
    // b,c,a is c,a,b.
    EXPECT_NE(inverse.results, direct.results);
    // mxmymz operators: answered once, for every later description.
    const Shubdex_Run uvw = Shubdex("uvw", "1\n5\n62.448\n\n\n5\n62.448\n\n\n0\n");
    const Shubdex_Run m = Shubdex("mxmymz", "2\n5\n62.448\n\n\n5\n62.448\n\n\n0\n");
    EXPECT_NE(m.results, uvw.results);
    EXPECT_NE(m.results.find("mx"), std::string::npos);
    EXPECT_EQ(uvw.results.find("mx,"), std::string::npos);
    // The operator style changes what the lines say, not how many there are.
    EXPECT_EQ(Lines(m.console).size(), Lines(uvw.console).size());
}

// One process prints all the lists: options 6 and 7 for each of the 230 families, then option 8.
// Rows are matched in the order of the reference table.
TEST(ShubdexProgram, FamilyAndTransformationListsAgreeWithSpglib)
{
    const auto refs = References();
    // A short reference table would leave groups unchecked without any failure, so its size is
    // settled first.
    ASSERT_EQ(refs.size(), 1651u);
    std::string input = "1\n";
    for (const char* option : {"6\n", "7\n"}) {
        input += option;
        for (int f = 1; f <= 230; ++f) input += std::to_string(f) + "\n";
        // The blank line ends the family question and leads back to the menu, where the next
        // option is read.
        input += "\n";
    }
    input += "8\n\n0\n";
    const Shubdex_Run r = Shubdex("lists", input);
    ASSERT_EQ(r.status, 0);
    const auto lines = Lines(r.console);
    // Shared by both family passes and the type-4 list, and never moved back: a list printed in
    // another order than it was asked for does not match.
    std::size_t k = 0;
    // Moves to the next line that contains head and past it, skipping prompts and headings.
    // Returns an empty string when the lines run out.
    auto next_list_line = [&](const std::string& head) -> std::string {
        while (k < lines.size() && lines[k].find(head) == std::string::npos) ++k;
        return k < lines.size() ? lines[k++] : std::string();
    };
    for (const bool og : {true, false}) {
        for (int f = 1; f <= 230; ++f) {
            int count = 0;
            for (const Reference& g : refs) {
                // The family is the part of a label before its first dot, so 62.8.509 belongs to
                // OG family 62 and 62.448 to BNS family 62.
                if (Int(og ? g.og : g.bns) != f) continue;
                SCOPED_TRACE(std::to_string(f) + " " + std::to_string(g.uni));
                const std::string l = next_list_line(" -> Group Number: ");
                ASSERT_FALSE(l.empty()) << f;
                // A prompt may stand before the entry on the same line. Cutting at the "  #" lets
                // the columns below count from a fixed place.
                const std::size_t at = l.find("  #");
                ASSERT_NE(at, std::string::npos);
                const std::string line = l.substr(at);
                ASSERT_GT(line.size(), 30u) << line;
                // The running count starts again at 1 in each family, so a missing or an extra
                // entry shifts it and shows up here.
                EXPECT_EQ(Int(line.substr(3, 4)), ++count) << line;
                EXPECT_EQ(Int(line.substr(25, 4)), g.uni) << line;
                EXPECT_EQ(line.substr(29, 6 + g.bns.size()), " BNS: " + g.bns) << line;
                EXPECT_EQ(line.substr(62, 6 + g.og.size()), "  OG: " + g.og) << line;
                // The sum is 121. The type label starts at 62 + 33 = 95 and takes 25 characters,
                // which leaves index 120, the last one, for the type digit.
                ASSERT_EQ(line.size(), 4u + 25u + 33u + 58u + 1u) << line;
                EXPECT_EQ(line.substr(62 + 33, 25), "     Magnetic Group type:");
                EXPECT_EQ(line.back() - '0', g.type) << line;
                // A type-4 entry has a second line with its transformation, after a heading of 34
                // characters. The cursor has to step over it before the next group is looked for.
                if (g.type == 4) {
                    ASSERT_LT(k, lines.size());
                    EXPECT_EQ(lines[k].substr(0, 34), "           OG-BNS transformation: ");
                    EXPECT_EQ(Packed(lines[k].substr(34)), g.trn) << g.uni;
                    ++k;
                }
            }
            // Family 62: 9 OG groups, 16 BNS ones.
            if (f == 62) { EXPECT_EQ(count, og ? 9 : 16); }
        }
    }
    int type4 = 0;
    for (const Reference& g : refs) {
        // The option 8 list has only the type-4 groups. Its lines are found by "  BNS:" with two
        // blanks before and none after; the family lists write " BNS: ".
        if (g.type != 4) continue;
        SCOPED_TRACE(g.uni);
        ++type4;
        while (k < lines.size() && lines[k].find("  BNS:") == std::string::npos) ++k;
        ASSERT_LT(k, lines.size());
        std::string l = lines[k++];
        // The prompt is 9 characters long, so cutting them puts the entry's columns back where the
        // checks below expect them.
        if (l.starts_with(" OPTION: ")) l = l.substr(9);  // the prompt of the menu stays on its line
        EXPECT_EQ(Int(l.substr(0, 5)), g.uni) << l;
        EXPECT_EQ(l.substr(5, 6 + g.bns.size()), "  BNS:" + g.bns) << l;
        EXPECT_EQ(l.substr(39, 4 + g.og.size()), " OG:" + g.og) << l;
        EXPECT_EQ(l.substr(73, 2), "  ");
        EXPECT_EQ(Packed(l.substr(75)), g.trn) << l;
    }
    // Counted from the reference table, so this also shows that the loop above did not pass over
    // an incomplete one.
    EXPECT_EQ(type4, 517);
    // 54.350: the origin first.
    EXPECT_NE(r.console.find("(1/4,1/4,0; b,c,a)"), std::string::npos);
}

// After the refused answer the same question must be open again: Pnma is read as the next family,
// not as a menu option.
TEST(ShubdexProgram, FamilyAnswerNeitherNumberNorSymbolListsNothing)
{
    const Shubdex_Run r = Shubdex("family_bad", "1\n6\nQxyz\nPnma\n\n0\n");
    EXPECT_NE(r.console.find(" => The answer: Qxyz is neither a space-group number nor a BNS symbol of the database!"), std::string::npos);
    const auto lines = Lines(r.console);
    int listed = 0;
    // Each comparison adds 0 or 1, so this counts the group lines of the whole session. A listing
    // for the refused answer would push it above 9.
    for (const auto& l : lines) listed += l.find(" -> Group Number: ") != std::string::npos;
    EXPECT_EQ(listed, 9);  // Pnma: the OG family 62
}

TEST(ShubdexProgram, AnUnreadableDatabaseEndsAfterItsMessage)
{
    const fs::path dir = Fresh("no_database");
    // The folder exists but is empty, so what fails is opening the database inside it.
    fs::create_directories(dir / "suite");
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    // The first line answers the closing prompt. The two others would be taken by the usual
    // questions if the program went on, and the count of four lines shows that it does not.
    o.input = "\n1\n3\n";
    o.timeout_seconds = 60;
    o.env["BREMTOK"] = (dir / "suite").string();
    const auto r = bremtok_test::Run_Process({BREMTOK_SHUBDEX}, o);
    EXPECT_EQ(r.status, 0);
    const auto lines = Lines(r.out);
    // Has to stop the test on a mismatch, because the lines are read by index from here on.
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0], " ... Reading database ....");
    EXPECT_EQ(lines[1], " ... Error reading the database ....");
    EXPECT_NE(lines[2].find("Error opening the data base: " + (dir / "suite").string()), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], " ... Press <cr> to finish");
    EXPECT_FALSE(fs::exists(dir / "shubdex_results.txt"));
}

TEST(ShubdexProgram, EndOfInputEndsEveryPrompt)
{
    // Each input breaks off at another point: before the first answer, at the menu, at the label
    // question, after a label, after a setting, among the families and after the type-4 list. The
    // session has to end with status 0 from each of them.
    for (const char* input : {"", "1\n", "1\n3\n", "1\n3\n55.4.444\n", "1\n3\n55.4.444\nb,c,a;0,0,1/2\n", "1\n6\n62\n", "1\n8\n"}) {
        const Shubdex_Run r = Shubdex("eof", input);
        EXPECT_EQ(r.status, 0) << input;
    }
}

// Shubdex in a terminal: a tmux pane, the answers typed as keys.
class ShubdexTerminal : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = Fresh("terminal");
        // A server of its own each time: a repeated test would otherwise meet the one it just
        // ended, still going down.
        static int runs = 0;
        // The process number keeps test programs that run at the same time on separate servers.
        socket_ = "shubdex_test_" + std::to_string(::getpid()) + "_" + std::to_string(++runs);
    }
    // Runs after a failed assertion as well, so the pane and the shell that sleeps in it do not
    // outlive the test.
    void TearDown() override { bremtok_test::Run_Process({"/usr/bin/tmux", "-L", socket_, "kill-server"}); }
    // The shell writes the exit status to a file once Shubdex has ended, which is how Status()
    // learns of it. The sleep then keeps the pane open for a while.
    void Start()
    {
        // The build's database.
        const std::string command = "unset BREMTOK; cd " + dir_.string() + " && " + BREMTOK_SHUBDEX + "; echo $? > status; sleep 30";
        // The empty configuration keeps a user's own tmux settings out of the test. The fixed
        // width of 160 leaves room for the list lines, whose columns are counted later, without
        // wrapping.
        bremtok_test::Run_Process({"/usr/bin/tmux", "-L", socket_, "-f", "/dev/null", "new-session", "-d", "-x", "160", "-y",
                                   "50", command});
        bremtok_test::Run_Process({"/usr/bin/tmux", "-L", socket_, "set-option", "-g", "history-limit", "5000"});
    }
    // Waits until the screen shows the text, then types the line.
    bool Answer(const std::string& wait_for, const std::string& line)
    {
        // Up to 30 s: the first prompt comes after the database is read, on a busy machine too.
        for (int i = 0; i < 600; ++i) {
            // The pane keeps no trailing blanks.
            if (Screen().find(wait_for.substr(0, wait_for.find_last_not_of(' ') + 1)) != std::string::npos) {
                // With -l the text is typed literally; otherwise tmux would take a word that is
                // the name of a key for that key.
                if (!line.empty()) bremtok_test::Run_Process({"/usr/bin/tmux", "-L", socket_, "send-keys", "-l", line});
                // Sent by a call of its own, without -l, since here the key is meant and not the
                // word. For an empty line this is all that is typed.
                bremtok_test::Run_Process({"/usr/bin/tmux", "-L", socket_, "send-keys", "Enter"});
                return true;
            }
            ::usleep(50000);
        }
        // The text never appeared, and nothing was typed.
        return false;
    }
    // Without history this is only what the pane shows now; with it the capture starts at the top
    // of the scrollback, needed for lists longer than the 50 rows.
    std::string Screen(bool history = false)
    {
        std::vector<std::string> argv{"/usr/bin/tmux", "-L", socket_, "capture-pane", "-p"};
        if (history) argv.insert(argv.end(), {"-S", "-"});
        return bremtok_test::Run_Process(argv).out;
    }
    // Waits up to 200 times 50 ms, that is 10 s, for the file the shell writes. Without it the
    // result stays -1, which differs from the expected 0.
    int Status()
    {
        for (int i = 0; i < 200 && !fs::exists(dir_ / "status"); ++i) ::usleep(50000);
        int s = -1;
        std::ifstream(dir_ / "status") >> s;
        return s;
    }
    fs::path dir_;
    std::string socket_;
};

TEST_F(ShubdexTerminal, LabelRangeAndTransformationsTypedAtTheKeyboard)
{
    if (!fs::exists("/usr/bin/tmux")) GTEST_SKIP() << "no tmux";
    Start();
    ASSERT_TRUE(Answer("(2) use mxmymz operators: ", "1"));
    ASSERT_TRUE(Answer(" OPTION: ", "3"));
    ASSERT_TRUE(Answer("(OG setting, eg: 55.4.444): ", "55.4.444"));
    ASSERT_TRUE(Answer("(<cr>=none): ", ""));
    // The description stays on the screen until Enter.
    EXPECT_NE(Screen(true).find("Group Ordering Number (BNS):  454"), std::string::npos);
    ASSERT_TRUE(Answer(" . . . ", ""));
    // The menu again on a cleared screen.
    ASSERT_TRUE(Answer(" OPTION: ", "1"));
    // Looks at the visible screen only, because the scrollback may still hold the description.
    EXPECT_EQ(Screen().find("Group Ordering"), std::string::npos);
    ASSERT_TRUE(Answer("(the last number of its OG label): ", "0"));
    ASSERT_TRUE(Answer(" => The number of the Shubnikov group should be between 1 and 1651!", ""));
    ASSERT_TRUE(Answer(" => Error in the previous command ...", ""));
    ASSERT_TRUE(Answer(" OPTION: ", "8"));
    ::usleep(500000);
    int listed = 0;
    // The same columns as in the piped list. The Enter typed after the option is echoed by the
    // terminal, so here the first entry does not share its line with the prompt.
    for (const std::string& l : Lines(Screen(true))) listed += l.find("  BNS:") == 5 && l.find(" OG:") == 39;
    EXPECT_EQ(listed, 517);
    // Waiting for an entry from far down the list makes sure that Enter is typed after the list
    // has come that far.
    ASSERT_TRUE(Answer("1641  BNS:228.139", ""));
    ASSERT_TRUE(Answer(" OPTION: ", "0"));
    EXPECT_EQ(Status(), 0);
    const std::string results = Read_File(dir_ / "shubdex_results.txt");
    EXPECT_NE(results.find("Group Ordering Number (BNS):  454"), std::string::npos);
    EXPECT_NE(results.find("BNS:55.356"), std::string::npos);
    EXPECT_NE(results.find("Magnetic Group type:    3"), std::string::npos);
}

}  // namespace
