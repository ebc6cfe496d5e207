// The one damage table: every reader its fuzz target names, run as the user runs it on its good
// fixture and on copies damaged every way a careless hand or a cut transfer damages a file. Each
// number given NaN, an infinity, +-1e308, 1.0E39, 2147483648, a word or a half-read number;
// each number left out; each line cut; the file without its final line end; a byte of no text;
// each number a reader takes within a range of its own given a value just below the range and
// one just above it (the ranges learnt from the readers, and listed, so that a bound moved in a
// reader is seen). A damaged copy is refused, naming the file, the line and the value as
// written, with a non-zero status and every output left as it was; a cut that leaves a whole
// record is read with a warning naming the line; a whole file without its last line end is read.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/damage_table.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "damage/registry.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Reader_Entry;

const fs::path Source_Dir = BREMTOK_SOURCE;
const fs::path Build_Dir = BREMTOK_SUITE;
const std::string Untouched = "left as it was by the damage table\n";

const std::vector<Reader_Entry>& Registry()
{
    static const std::vector<Reader_Entry> entries = bremtok_test::Reader_Registry(Source_Dir);
    return entries;
}

enum class Kind { Numbers, Left_Out, Cuts, Ends, Bounds };

struct Table_Case {
    const Reader_Entry* entry;
    Kind kind;
};

std::vector<Table_Case> Table_Cases()
{
    std::vector<Table_Case> cases;
    for (const Reader_Entry& e : Registry())
        if (e.none_reason.empty() && e.table.empty() && e.problems.empty())
            for (Kind k : {Kind::Numbers, Kind::Left_Out, Kind::Cuts, Kind::Ends, Kind::Bounds}) cases.push_back({&e, k});
    return cases;
}

std::string Case_Name(const testing::TestParamInfo<Table_Case>& info)
{
    static const char* const kinds[] = {"EveryNumberDamaged", "EachNumberLeftOut", "EachLineCut", "LineEndsAndBytes", "EachRangeBound"};
    return info.param.entry->name + "_" + kinds[static_cast<int>(info.param.kind)];
}

fs::path Program(const std::string& name)
{
    for (const fs::path& p : {fs::path(BREMTOK_PROGRAM_DIR) / name, Build_Dir / "tests" / name})
        if (fs::exists(p)) return p;
    return fs::path(BREMTOK_PROGRAM_DIR) / name;
}

struct Reader_Run {
    int status = -1;
    std::string said;                   // console output, both streams
    std::vector<std::string> changed;   // outputs not left as they were
    std::vector<std::string> leftovers; // temporaries left behind
};

// The fixture in a fresh folder, the damaged file's text in place of its own, the outputs made
// beforehand, the reader run there (with the reading layer's log of ranged numbers, when named).
Reader_Run Run_On(const Reader_Entry& e, const std::string& copy_name, const std::string& text, const fs::path& range_log = {})
{
    const fs::path dir = bremtok_test::Fresh_Dir("damage_table/" + e.name, copy_name);
    for (const auto& f : fs::directory_iterator(Source_Dir / "tests/damage/fixtures" / e.fixture))
        fs::copy(f.path(), dir / f.path().filename(), fs::copy_options::recursive);
    bremtok_test::Write_File(dir / e.damage, text);
    for (const std::string& o : e.outputs) bremtok_test::Write_File(dir / o, Untouched);
    std::vector<std::string> argv = e.run;
    argv[0] = Program(argv[0]).string();
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.timeout_seconds = 20;
    o.env["HOME"] = dir.string();
    o.env["BREMTOK_RANGE_LOG"] = range_log.empty() ? std::nullopt : std::optional<std::string>(range_log.string());
    o.env["BREMTOK"] = std::nullopt;  // the build's suite directory
    const bremtok_test::Process_Result p = bremtok_test::Run_Process(argv, o);
    Reader_Run r{p.status, p.out + p.err, {}, {}};
    for (const std::string& out : e.outputs)
        if (bremtok_test::Read_File(dir / out) != Untouched) r.changed.push_back(out);
    for (const auto& f : fs::directory_iterator(dir))
        if (f.path().filename().string().find(".tmp") != std::string::npos) r.leftovers.push_back(f.path().filename());
    fs::remove_all(dir);
    return r;
}

std::vector<std::string> Good_Lines(const Reader_Entry& e)
{
    return bremtok_test::Lines_Of(bremtok_test::Read_File(Source_Dir / "tests/damage/fixtures" / e.fixture / e.damage));
}

std::string Shown(const std::string& said) { return said.size() > 1500 ? said.substr(0, 1500) + " ..." : said; }

bool Names(const std::string& said, const std::string& what) { return said.find(what) != std::string::npos; }

// A refusal as the table asks it: not a crash, not success, the file and the line named, the
// outputs as they were and no temporary left. Of a settings file whose damaged lines keep their
// defaults ("kept: defaults"): a read, status 0, with the warning that names them.
void Expect_Refused(const Reader_Run& r, const Reader_Entry& e, std::optional<int> line, const std::string& value, int& failures)
{
    const std::string file = fs::path(e.damage).filename().string();
    const bool status_ok = e.kept_defaults ? r.status == 0 : r.status > 0 && r.status < 128;
    bool ok = status_ok && Names(r.said, file) && r.changed.empty() && r.leftovers.empty();
    if (line) ok = ok && Names(r.said, "line " + std::to_string(*line));
    if (!value.empty()) ok = ok && Names(r.said, '"' + value + '"');
    if (ok) return;
    ++failures;
    ADD_FAILURE() << "status " << r.status << (e.kept_defaults ? "; wanted a read with a warning naming " : "; wanted a refusal naming ") << file << (line ? ", line " + std::to_string(*line) : "")
                  << (value.empty() ? "" : " and \"" + value + "\"") << (r.changed.empty() ? "" : "; outputs changed: " + r.changed[0])
                  << (r.leftovers.empty() ? "" : "; left " + r.leftovers[0]) << "\n" << Shown(r.said);
}

// A number of the good file a reader takes within a range of its own: where it stands, the
// word, how it is read and the range.
struct Ranged_Place {
    std::size_t line, column;
    std::string word, kind;
    double low, high;
    bool operator<(const Ranged_Place& o) const
    {
        return std::tie(line, column, kind, low, high) < std::tie(o.line, o.column, o.kind, o.low, o.high);
    }
};

// The same value written with a 0 before its digits: another word the reader takes as the same number.
std::string Probe_Word(const std::string& w)
{
    return !w.empty() && (w[0] == '-' || w[0] == '+') ? w.substr(0, 1) + "0" + w.substr(1) : "0" + w;
}

// The numbers of the damaged file that its reader takes within a range of its own, learnt from
// the reading layer's log of the good fixture read. A number the layer could not place in the
// file's lines (a reader that copies its words first) is found by reading once more with the
// words that could be it written with a 0 before their digits, and seeing which ranges take them.
std::vector<Ranged_Place> Ranged_Places(const Reader_Entry& e, const std::vector<std::string>& good)
{
    const fs::path log = bremtok_test::Fresh_Dir("damage_table/" + e.name, "range_log") / "ranges.log";
    const auto logged = [&](const std::string& text) {
        fs::remove(log);
        (void)Run_On(e, "ranges", text, log);
        return bremtok_test::Ranged_Numbers(bremtok_test::Read_File(log));
    };
    const std::string file = fs::path(e.damage).filename().string();
    std::set<Ranged_Place> places;
    std::vector<bremtok_test::Ranged_Number> unplaced;
    for (const bremtok_test::Ranged_Number& n : logged(bremtok_test::Joined(good))) {
        const bool here = fs::path(n.file).filename().string() == file;
        if (!n.file.empty() && !here) continue;  // another file the reader reads
        if (here && n.line >= 1 && n.line <= good.size() && n.column >= 1 && good[n.line - 1].compare(n.column - 1, n.word.size(), n.word) == 0)
            places.insert({n.line, n.column, n.word, n.kind, n.low, n.high});
        else {
            unplaced.push_back(n);
            unplaced.back().line = here ? n.line : 0;  // a line of no file named may be another file's
        }
    }
    // The words to look for and where they could stand, the places known aside.
    std::map<std::string, std::set<std::pair<std::size_t, std::size_t>>> looked_for;
    for (const bremtok_test::Ranged_Number& n : unplaced) {
        const std::string probe = Probe_Word(n.word);
        bool written = false;
        for (const std::string& line : good) written = written || !bremtok_test::Word_Columns(line, probe).empty();
        if (written) continue;
        for (std::size_t k = n.line ? n.line - 1 : 0; k < (n.line ? n.line : good.size()); ++k)
            for (const std::size_t c : bremtok_test::Word_Columns(good[k], n.word))
                if (!places.count({k + 1, c, n.word, n.kind, n.low, n.high})) looked_for[n.word].insert({k + 1, c});
    }
    for (std::size_t round = 0;; ++round) {
        std::vector<std::string> lines = good;
        std::map<std::string, std::tuple<std::size_t, std::size_t, std::string>> probed;  // line, column, word
        std::map<std::pair<std::size_t, std::size_t>, std::string, std::greater<>> edits;  // rightmost first
        for (const auto& [word, at] : looked_for)
            if (round < at.size()) {
                const auto where = *std::next(at.begin(), static_cast<long>(round));
                probed[Probe_Word(word)] = {where.first, where.second, word};
                edits[where] = word;
            }
        if (probed.empty()) break;
        for (const auto& [where, word] : edits)
            lines[where.first - 1] = bremtok_test::Put_Word(lines[where.first - 1], where.second, word.size(), Probe_Word(word));
        for (const bremtok_test::Ranged_Number& n : logged(bremtok_test::Joined(lines)))
            if (const auto p = probed.find(n.word); p != probed.end())
                places.insert({std::get<0>(p->second), std::get<1>(p->second), std::get<2>(p->second), n.kind, n.low, n.high});
    }
    return {places.begin(), places.end()};
}

// The list of the ranges the readers apply (tests/damage/ranges.txt), made from their logs by
// DamageRegistry.TheRangesListedAreTheReaders: the table's rows stand on it, so that a bound
// moved in a reader is told twice, by the list and by the row the list still gives.
const fs::path Range_List = Source_Dir / "tests/damage/ranges.txt";

std::string Range_Line(const Reader_Entry& e, const Ranged_Place& p)
{
    // The shortest text of each end that reads back as it.
    char low[32], high[32];
    *std::to_chars(low, low + sizeof low - 1, p.low).ptr = 0;
    *std::to_chars(high, high + sizeof high - 1, p.high).ptr = 0;
    return e.name + " " + std::to_string(p.line) + ":" + std::to_string(p.column) + " " + p.word + " " + p.kind + " " + low + " " + high;
}

// The places the list gives an entry.
std::vector<Ranged_Place> Listed_Places(const Reader_Entry& e)
{
    std::vector<Ranged_Place> places;
    static const std::string listed = bremtok_test::Read_File(Range_List);
    for (const std::string& line : bremtok_test::Lines_Of(listed)) {
        std::istringstream in(line);
        std::string name, at;
        Ranged_Place p{};
        char colon = 0;
        if (!(in >> name) || name != e.name || !(in >> at >> p.word >> p.kind >> p.low >> p.high)) continue;
        std::istringstream(at) >> p.line >> colon >> p.column;
        places.push_back(p);
    }
    return places;
}

class Damage_Table : public testing::TestWithParam<Table_Case> {};

TEST_P(Damage_Table, Refuses)
{
    const Reader_Entry& e = *GetParam().entry;
    const std::vector<std::string> good = Good_Lines(e);
    ASSERT_FALSE(good.empty()) << e.fixture << "/" << e.damage;
    int failures = 0;
    const int most = 12;  // a reader that fails many copies has said enough
    const auto numbers_of = [&](std::size_t k) {
        return e.texts.count(static_cast<int>(k) + 1) ? std::vector<bremtok_test::Number_Word>{} : bremtok_test::Numbers_Of(good[k]);
    };
    switch (GetParam().kind) {
    case Kind::Numbers:
        for (std::size_t k = 0; k < good.size() && failures < most; ++k)
            for (const bremtok_test::Number_Word& n : numbers_of(k))
                for (const std::string& v : bremtok_test::Damage_Values()) {
                    if (v.empty() || failures >= most) continue;
                    std::vector<std::string> lines = good;
                    lines[k] = bremtok_test::With_Value(good[k], n, v);
                    SCOPED_TRACE("line " + std::to_string(k + 1) + " given " + v + ": " + lines[k]);
                    Expect_Refused(Run_On(e, "n", bremtok_test::Joined(lines)), e, static_cast<int>(k) + 1, v, failures);
                }
        break;
    case Kind::Left_Out:
        for (std::size_t k = 0; k < good.size() && failures < most; ++k) {
            const std::vector<bremtok_test::Number_Word> numbers = numbers_of(k);
            for (std::size_t w = 0; w < numbers.size() && failures < most; ++w) {
                if (e.optional.count({static_cast<int>(k) + 1, static_cast<int>(w) + 1})) continue;
                std::vector<std::string> lines = good;
                lines[k] = bremtok_test::With_Value(good[k], numbers[w], "");
                SCOPED_TRACE("line " + std::to_string(k + 1) + " without its number " + std::to_string(w + 1) + ": " + lines[k]);
                const bool found_later = e.flowing.count(static_cast<int>(k) + 1) > 0;
                Expect_Refused(Run_On(e, "l", bremtok_test::Joined(lines)), e,
                               found_later ? std::nullopt : std::optional<int>(static_cast<int>(k) + 1), "", failures);
            }
        }
        break;
    case Kind::Cuts:
        // A file cut inside a line ends there: refused naming that line, or, where the record it
        // cut is whole, read with the warning that names it.
        for (const bremtok_test::Damaged_Copy& c : bremtok_test::Cut_Copies(good)) {
            if (failures >= most) break;
            const std::size_t line = std::stoul(c.name.substr(std::string("cut_in_line_").size()));
            SCOPED_TRACE(c.name);
            const Reader_Run r = Run_On(e, "c", c.text);
            const std::string mark = "line " + std::to_string(line);
            if (r.status == 0 && Names(r.said, mark + " has no line end")) continue;
            Expect_Refused(r, e, static_cast<int>(line), "", failures);
        }
        break;
    case Kind::Ends: {
        const Reader_Run whole = Run_On(e, "good", bremtok_test::Joined(good));
        EXPECT_EQ(whole.status, 0) << "the good fixture\n" << Shown(whole.said);
        std::string unended = bremtok_test::Joined(good);
        unended.pop_back();
        const Reader_Run r = Run_On(e, "unended", unended);
        EXPECT_EQ(r.status, 0) << "the good fixture without its last line end\n" << Shown(r.said);
        // A byte of no text in the middle: told before any line is read, whatever line it is in.
        std::size_t middle = good.size() / 2;
        while (middle < good.size() && good[middle].empty()) ++middle;
        for (const char byte : {'\0', '\x01'}) {
            std::vector<std::string> lines = good;
            lines[middle].insert(lines[middle].size() / 2, 1, byte);
            SCOPED_TRACE(std::string("a byte ") + (byte ? "0x01" : "0x00") + " in line " + std::to_string(middle + 1));
            const Reader_Run b = Run_On(e, "b", bremtok_test::Joined(lines));
            Expect_Refused(b, e, static_cast<int>(middle) + 1, "", failures);
            EXPECT_TRUE(Names(b.said, "not a text file")) << Shown(b.said);
        }
        break;
    }
    case Kind::Bounds: {
        // Each number the list gives a range of its own given the value just below the range and
        // the one just above it that fits its columns; the ends at the default bound are the
        // huge numbers'.
        std::set<std::string> made;
        for (const Ranged_Place& p : Listed_Places(e)) {
            ASSERT_TRUE(p.line >= 1 && p.line <= good.size() && good[p.line - 1].compare(p.column - 1, p.word.size(), p.word) == 0)
                << Range_Line(e, p) << ": the fixture has changed; write the list anew";
            for (const bool below : {true, false}) {
                if (failures >= most) break;
                const std::vector<std::string> values = bremtok_test::Just_Outside(p.kind, p.low, p.high, below);
                if (values.empty()) continue;
                const std::string& line = good[p.line - 1];
                const std::string v = bremtok_test::Fitting_Value(values, line, p.column, p.word.size());
                std::vector<std::string> lines = good;
                lines[p.line - 1] = bremtok_test::Put_Word(line, p.column, p.word.size(), v);
                if (!made.insert(std::to_string(p.line) + "\n" + lines[p.line - 1]).second) continue;
                SCOPED_TRACE(Range_Line(e, p) + ", given " + v + ": " + lines[p.line - 1]);
                Expect_Refused(Run_On(e, "bound", bremtok_test::Joined(lines)), e, static_cast<int>(p.line), v, failures);
            }
        }
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, Damage_Table, testing::ValuesIn(Table_Cases()), Case_Name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Damage_Table);

// The architecture's list of readers (docs/readers.md), as the registry gives it.
std::string Reader_List()
{
    std::string out =
        "# Readers of outside files\n\n"
        "Made from the fuzz targets' opening comments by `DamageRegistry.TheListOfReadersIsTheRegistrys`\n"
        "(`BREMTOK_WRITE_READER_LIST=1` writes it): every reader of outside text or bytes, its fuzz target and\n"
        "how the one damage table (`tests/damage/damage_table_test.cpp`) reaches it.\n\n"
        "| reader | fuzz target | damage table |\n| --- | --- | --- |\n";
    std::string none;
    for (const Reader_Entry& e : Registry()) {
        if (!e.problems.empty()) continue;  // named by the test of the blocks
        if (!e.none_reason.empty()) {
            none += "| `" + e.target + "` | " + e.none_reason + " |\n";
            continue;
        }
        const std::string table = e.table.empty() ? "run through `" + e.run[0] + "`" : "through `" + e.table + "`";
        out += "| " + e.reader + " | `" + e.target + "` | " + table + " |\n";
    }
    return out + "\nFuzz targets with no table of their own:\n\n| fuzz target | why |\n| --- | --- |\n" + none;
}

TEST(DamageRegistry, EveryFuzzTargetNamesItsReaderAndAFixtureThatStands)
{
    std::set<std::string> targets, names;
    for (const Reader_Entry& e : Registry()) targets.insert(e.target);
    for (const Reader_Entry& e : Registry()) {
        SCOPED_TRACE("fuzz/" + e.target + ".cpp");
        EXPECT_TRUE(names.insert(e.name).second) << "two blocks of the target are named " << e.name;
        for (const std::string& p : e.problems) ADD_FAILURE() << p;
        if (!e.problems.empty() || !e.none_reason.empty()) continue;
        if (!e.table.empty()) {
            EXPECT_TRUE(targets.count(e.table)) << "table: " << e.table << " is no fuzz target";
            continue;
        }
        EXPECT_TRUE(fs::exists(Source_Dir / "tests/damage/fixtures" / e.fixture / e.damage)) << e.fixture << "/" << e.damage;
        EXPECT_TRUE(fs::exists(Program(e.run[0]))) << e.run[0];
    }
}

// The block's keys as registry.h's header gives them; "kept" takes only "defaults".
TEST(DamageRegistry, ABlockReadsItsKeysAndKeptOnlyTakesDefaults)
{
    const std::string head = "// Damage table: A settings file\n//   run: reader s.set\n//   fixture: f\n//   damage: s.set\n";
    const Reader_Entry plain = bremtok_test::Parse_Reader_Block("t", head + "#include <x>\n");
    EXPECT_TRUE(plain.problems.empty());
    EXPECT_FALSE(plain.kept_defaults);
    const Reader_Entry kept = bremtok_test::Parse_Reader_Block("t", head + "//   kept: defaults\n//   texts: 1-2\n");
    EXPECT_TRUE(kept.problems.empty());
    EXPECT_TRUE(kept.kept_defaults);
    EXPECT_EQ(kept.texts, (std::set<int>{1, 2}));
    EXPECT_EQ(kept.run, (std::vector<std::string>{"reader", "s.set"}));
    const Reader_Entry wrong = bremtok_test::Parse_Reader_Block("t", head + "//   kept: values\n");
    EXPECT_FALSE(wrong.kept_defaults);
    EXPECT_EQ(wrong.problems, std::vector<std::string>{"kept is \"values\", not \"defaults\""});
}

TEST(DamageRegistry, TheListOfReadersIsTheRegistrys)
{
    const fs::path doc = Source_Dir / "docs/readers.md";
    const std::string listed = bremtok_test::Read_File(doc), made = Reader_List();
    if (listed != made && std::getenv("BREMTOK_WRITE_READER_LIST")) {
        bremtok_test::Write_File(doc, made);
        return;
    }
    EXPECT_EQ(listed, made) << "run the test with BREMTOK_WRITE_READER_LIST=1 to write docs/readers.md";
}

// The ranges the readers apply to their good fixtures, learnt from the readers (the reading
// layer's log), are the ones tests/damage/ranges.txt lists: a bound moved in a reader, or a
// range dropped, is a difference here as well as a row of the table that fails.
TEST(DamageRegistry, TheRangesListedAreTheReaders)
{
    const std::string head =
        "# The ranges each reader of the damage table applies to the numbers of its good fixture:\n"
        "# <case> <line>:<column> <word> <kind> <low> <high>, learnt from the reading layer's log by\n"
        "# DamageRegistry.TheRangesListedAreTheReaders (BREMTOK_WRITE_RANGES=1 writes it anew).\n";
    std::string made = head;
    for (const Reader_Entry& e : Registry())
        if (e.none_reason.empty() && e.table.empty() && e.problems.empty())
            for (const Ranged_Place& p : Ranged_Places(e, Good_Lines(e))) made += Range_Line(e, p) + "\n";
    const std::string listed = bremtok_test::Read_File(Range_List);
    if (listed != made && std::getenv("BREMTOK_WRITE_RANGES")) {
        bremtok_test::Write_File(Range_List, made);
        return;
    }
    const std::vector<std::string> a = bremtok_test::Lines_Of(listed), b = bremtok_test::Lines_Of(made);
    const std::set<std::string> was(a.begin(), a.end()), is(b.begin(), b.end());
    for (const std::string& l : was)
        if (!is.count(l)) ADD_FAILURE() << "listed, not the reader's: " << l;
    for (const std::string& l : is)
        if (!was.count(l)) ADD_FAILURE() << "the reader's, not listed: " << l;
    if (listed != made) ADD_FAILURE() << "run the test with BREMTOK_WRITE_RANGES=1 to write tests/damage/ranges.txt anew";
}

}  // namespace
