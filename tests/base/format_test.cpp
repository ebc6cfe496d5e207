// Formatted I/O against gfortran's records (fixtures/format_reference.txt), plus the engine's own contracts.
#include "halvane/base/format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <random>
#include <sstream>

#include "common/fixture_lines.h"
#include "halvane/base/format_parse.h"
#include "halvane/base/units.h"

namespace io = halvane::io;

namespace {

// One case of the fixture. Load_Reference opens it at an "@W" or "@R" line and fills it from the
// tagged lines that follow, up to the next such line. The strings keep the fixture's own spelling,
// a type letter, a colon and the value, so read results can be compared as plain text.
struct Ref_Case {
    int line = 0;
    char what = 'W';                   // W write, R read
    std::string format;
    std::vector<std::string> items;    // "d:HEX", "i:N", "a:text" ...
    std::vector<std::string> types;    // reads
    std::vector<std::string> records;  // written records, or the records read
    int status = 0;                    // 0, -1 end, 1 error
    bool has_status = false;           // every case ends with its status line
    std::vector<std::string> values;   // reads: the values after the read
};

// Drops the last character without looking at it, so call it only on framed lines. For ">ab <"
// with from = 1 the length is 5 - 1 - 1 = 3, which gives "ab " with its trailing blank kept.
std::string Strip_Frame(const std::string& s, std::size_t from)
{
    // ">record<" and "...<": the final '<' only frames trailing blanks.
    return s.substr(from, s.size() - from - 1);
}

// Reads the fixture line by line as a small state machine: a tag line adds to the case opened
// last. Lines with an unknown tag are passed over without a message, so a new tag needs a branch
// here before it has any effect.
std::vector<Ref_Case> Load_Reference()
{
    std::ifstream in(bremtok_test::Fixture_Path("format_reference.txt"), std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture format_reference.txt";
    std::vector<Ref_Case> cases;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        // rfind with start position 0 can match only at the very beginning, so this is a prefix
        // test that does not search the rest of a long line. Everything after the tag and its
        // blank is the format, trailing blanks included.
        if (line.rfind("@W ", 0) == 0 || line.rfind("@R ", 0) == 0) {
            Ref_Case c;
            c.line = n;
            c.what = line[1];
            c.format = line.substr(3);
            cases.push_back(c);
            continue;
        }
        // back() on an empty vector is undefined, so a stray line ahead of the first case is
        // reported and skipped.
        if (cases.empty()) {
            ADD_FAILURE() << "format_reference.txt: line " << n << " before the first case";
            continue;
        }
        // This reference holds for the current line only: a later push_back of a new case may move
        // the whole vector.
        Ref_Case& c = cases.back();
        if (line.rfind("@I ", 0) == 0) c.items.push_back(line[3] == 'a' ? Strip_Frame(line, 3) : line.substr(3));
        else if (line.rfind("@T ", 0) == 0) {
            std::istringstream ts(line.substr(3));
            std::string t;
            while (ts >> t) c.types.push_back(t);
        } else if (line.rfind("@D ", 0) == 0) c.records.push_back(Strip_Frame(line, 3));
        else if (line.rfind("@S ", 0) == 0) {
            c.status = std::stoi(line.substr(3));
            c.has_status = true;
        }
        else if (line.rfind("@V ", 0) == 0) c.values.push_back(line[3] == 'a' ? Strip_Frame(line, 3) : line.substr(3));
        else if (line[0] == '>' && c.what == 'W') c.records.push_back(Strip_Frame(line, 1));
    }
    return cases;
}

// The static is filled on the first call and shared by the tests after it, but the checks run on
// each call, so a damaged fixture fails every test that uses it. A file cut off in the middle of a
// case shows up as a last case without its status line.
const std::vector<Ref_Case>& Reference()
{
    static const std::vector<Ref_Case> cases = Load_Reference();
    for (const Ref_Case& c : cases) EXPECT_TRUE(c.has_status) << "format_reference.txt: case of line " << c.line;
    return bremtok_test::Expect_Cases(cases, 6677, "format_reference.txt");
}

// Takes bare hexadecimal digits, with no "0x" in front, and stops at the first character that is
// no digit. With no digits at all, or with more than 64 bits, from_chars leaves v alone and the
// result is 0. "3FF8000000000000" gives the bits of the double 1.5.
std::uint64_t Hex(std::string_view s)
{
    std::uint64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v, 16);
    return v;
}

// Folds the engine's many codes into the three classes the fixture knows. Iostat_End is tested
// ahead of the sign so that it gets a class of its own; any other negative status becomes -2,
// which equals none of the fixture's classes and so fails the case.
int Status_Class(int s) { return s == 0 ? 0 : (s == io::Iostat_End ? -1 : (s > 0 ? 1 : -2)); }

// Items of a case, with the texts kept alive beside them.
struct Item_List {
    // A deque, because push_back leaves its existing elements where they are. In a vector, growth
    // would move the strings, and the views already handed to the items would dangle, short
    // strings above all, as their characters often live inside the string object itself.
    std::deque<std::string> texts;
    std::vector<io::Out_Item> items;
};

// Turns each item string into an argument of the matching C++ type. Reals come as bit patterns, so
// that NaNs, infinities, negative zero and the last bit of a value reach the engine exactly, with
// no decimal conversion on the way.
Item_List Make_Items(const Ref_Case& c)
{
    Item_List l;
    for (const std::string& it : c.items) {
        const std::string v = it.substr(2);
        switch (it[0]) {
        case 'i': l.items.emplace_back(std::stoi(v)); break;
        case 'k': l.items.emplace_back(static_cast<long long>(std::stoll(v))); break;
        case 'd': l.items.emplace_back(std::bit_cast<double>(Hex(v))); break;
        // A single-precision item has 8 hexadecimal digits, so the 64-bit result is narrowed to 32
        // bits before the cast; bit_cast needs both sides to have the same size.
        case 'f': l.items.emplace_back(std::bit_cast<float>(static_cast<std::uint32_t>(Hex(v)))); break;
        case 'l': l.items.emplace_back(v == "T"); break;
        default: l.texts.push_back(v); l.items.emplace_back(std::string_view(l.texts.back())); break;
        }
    }
    return l;
}

// The brackets make trailing blanks and empty records visible in a failure message.
std::string Show(const std::vector<std::string>& recs)
{
    std::string s;
    for (const auto& r : recs) s += "\n      [" + r + "]";
    return s;
}

TEST(Format_Reference, Fixture_Has_Cases)
{
    // Guards against comparing against an empty or truncated fixture.
    int writes = 0, reads = 0;
    // The conditional yields one of the two counters itself, not a copy, so the increment outside
    // the parentheses raises that counter.
    for (const Ref_Case& c : Reference()) (c.what == 'W' ? writes : reads)++;
    EXPECT_GT(writes, 1000);
    EXPECT_GT(reads, 150);
}

TEST(Format_Reference, Writes_Match_Gfortran)
{
    // Counts all failures, though only the first 60 are printed. The short-circuit in the test
    // below raises it for failed cases alone, and the final check on 0 still fails when the
    // printing has stopped.
    int failures = 0;
    for (const Ref_Case& c : Reference()) {
        if (c.what != 'W') continue;
        Item_List l = Make_Items(c);
        std::vector<std::string> got;
        int status = 0;
        // An exception is caught for each case, so that one bad format does not end the loop over
        // the thousands of others. Its text takes the place of the records and can be shown in the
        // report.
        try {
            // "*" stands for list-directed output, which has its own entry point, gives a single
            // record and reports no status here, so status keeps its 0.
            if (c.format == "*") got.push_back(io::List_Record(std::span<const io::Out_Item>(l.items)));
            else got = io::Format_Records(c.format, std::span<const io::Out_Item>(l.items), &status);
        } catch (const std::exception& e) {
            got = {std::string("exception: ") + e.what()};
            status = -99;
        }
        bool ok;
        if (c.status != 0) ok = status != 0;  // gfortran's partial output after an error is not compared
        else ok = status == 0 && got == c.records;
        if (!ok && ++failures <= 60) {
            ADD_FAILURE() << "fixture line " << c.line << " format " << c.format << " items " << c.items.size()
                          << (c.items.empty() ? "" : " first " + c.items[0]) << "\n   want status " << c.status
                          << Show(c.records) << "\n   got status " << status << Show(got);
        }
    }
    EXPECT_EQ(failures, 0);
}

// Read targets of a case, initialised as the Fortran program initialises them.
struct Targets {
    // The items are built from elements of these deques, and Values looks at the same elements
    // after the read. Each element must therefore stay in place while later ones are added, which
    // a deque grants at push_back and a vector does not.
    std::deque<int> i;
    std::deque<double> d;
    std::deque<float> f;
    // A deque of bool holds real bool objects, so back() is an ordinary reference. vector<bool>
    // packs its bits and would return a proxy instead.
    std::deque<bool> l;
    std::deque<std::string> a;
    std::vector<io::In_Item> items;
    // The type letters in list order. The values are spread over one container for each type, and
    // this is what lets Values put them back in sequence.
    std::vector<char> order;

    explicit Targets(const std::vector<std::string>& types)
    {
        // The start values matter to the result: an item the read leaves alone, as after a slash
        // in list-directed input, must still show -999, F or tildes to match the fixture. For a
        // text the digits after the letter give its declared length, so "a4" starts as "~~~~".
        for (const std::string& t : types) {
            order.push_back(t[0]);
            switch (t[0]) {
            case 'i': i.push_back(-999); items.emplace_back(i.back()); break;
            case 'd': d.push_back(-999); items.emplace_back(d.back()); break;
            case 'f': f.push_back(-999); items.emplace_back(f.back()); break;
            case 'l': l.push_back(false); items.emplace_back(l.back()); break;
            default: a.push_back(std::string(std::stoul(t.substr(1)), '~')); items.emplace_back(a.back()); break;
            }
        }
    }
    // Writes the targets in the spelling of the fixture's "@V" lines, so that the comparison is
    // one of strings. Each type has its own running index: for the types i, d, i the calls yield
    // i[0], d[0], i[1].
    std::vector<std::string> Values() const
    {
        std::vector<std::string> v;
        std::size_t ii = 0, id = 0, iff = 0, il = 0, ia = 0;
        char buf[32];
        for (char t : order) {
            switch (t) {
            case 'i': v.push_back("i:" + std::to_string(i[ii++])); break;
            case 'd':
                // Reals are shown as their bits, in capitals and with leading zeros, since the
                // fixture strings are compared character by character. The longest result is 2 +
                // 16 characters and the terminating zero, well inside the 32 of buf.
                std::snprintf(buf, sizeof buf, "d:%016llX",
                              static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(d[id++])));
                v.push_back(buf);
                break;
            case 'f':
                std::snprintf(buf, sizeof buf, "f:%08X", std::bit_cast<std::uint32_t>(f[iff++]));
                v.push_back(buf);
                break;
            case 'l': v.push_back(std::string("l:") + (l[il++] ? "T" : "F")); break;
            default: v.push_back("a:" + a[ia++]); break;
            }
        }
        return v;
    }
};

// gfortran keeps a NaN's payload bits as read; only NaN-ness is compared.
bool Same_Values(const std::vector<std::string>& want, const std::vector<std::string>& got)
{
    if (want.size() != got.size()) return false;
    for (std::size_t k = 0; k < want.size(); ++k) {
        // Equal strings mean equal bits. This is stricter than comparing numbers: 0.0 and -0.0
        // differ here, the second being "d:8000000000000000".
        if (want[k] == got[k]) continue;
        if (want[k][0] == 'd' && got[k][0] == 'd' && std::isnan(std::bit_cast<double>(Hex(want[k].substr(2)))) &&
            std::isnan(std::bit_cast<double>(Hex(got[k].substr(2)))))
            continue;
        return false;
    }
    return true;
}

// Falls back to /tmp when the variable is not set. The directory has to exist already. The tests
// here pass different names, so that none of them overwrites another's file.
std::string Temp_Path(const char* name)
{
    const char* dir = std::getenv("BREMTOK_TEST_TMP");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

TEST(Format_Reference, Reads_Match_Gfortran)
{
    int failures = 0;
    const std::string path = Temp_Path("format_read_case.txt");
    for (const Ref_Case& c : Reference()) {
        if (c.what != 'R') continue;
        {
            // The braces matter: the stream is flushed and closed at the end of the block, before
            // the unit opens the same path. Without them the unit could find an empty or
            // half-written file. Each case truncates the file, so nothing remains of the previous
            // one.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            for (const auto& r : c.records) out << r << '\n';
        }
        Targets t(c.types);
        const int unit = 77;
        // An assertion that ends the test, because with no open unit the reads of this and the
        // later cases would mean nothing.
        ASSERT_EQ(io::Open_Unit(unit, path, {io::Open_Status::Old, io::Open_Action::Read}), 0);
        const int status = c.format == "*" ? io::Read_List(unit, t.items) : io::Read_Formatted(unit, c.format, t.items);
        io::Close_Unit(unit);
        // Statuses are compared by class, since the fixture tells end of file from error but not
        // one error code from another. Values are compared only where the read was to succeed.
        bool ok = Status_Class(status) == c.status;
        if (ok && c.status == 0) ok = Same_Values(c.values, t.Values());
        // A single record read as an internal file gives the same, unless the format asks for more.
        if (ok && c.records.size() == 1 && c.status == 0) {
            // Fresh targets, so that values left by the read from the unit cannot make the
            // internal read pass. When this second comparison fails, the report below still shows
            // the status and values of the first read; look at the internal route if those agree
            // with what was wanted.
            Targets ti(c.types);
            const int si = c.format == "*" ? io::Read_List_Internal(c.records[0], ti.items)
                                           : io::Read_Internal(c.records[0], c.format, ti.items);
            ok = si == 0 && Same_Values(c.values, ti.Values());
        }
        if (!ok && ++failures <= 60) {
            std::string want, got;
            for (const auto& v : c.values) want += " [" + v + "]";
            for (const auto& v : t.Values()) got += " [" + v + "]";
            ADD_FAILURE() << "fixture line " << c.line << " format " << c.format << Show(c.records)
                          << "\n   want status " << c.status << want << "\n   got status " << status << got;
        }
    }
    std::remove(path.c_str());
    EXPECT_EQ(failures, 0);
}

// --- the engine's own contracts ---

TEST(Format, Records_Keep_Trailing_Blanks_And_Join_With_Newlines)
{
    // The value takes eight of the twelve columns and the last four stay blank, where an exponent
    // would have stood. They belong to the field, so a record must not be trimmed.
    EXPECT_EQ(io::Format("(g12.4)", {0.0}), "   0.000    ");
    EXPECT_EQ(io::Format("(a,/,a)", {"ab", "cd"}), "ab\ncd");
    // Three items under two descriptors: the format starts again for the third, and that begins a
    // new record.
    const auto recs = io::Format_Records("(2i3)", {1, 2, 3});
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1], "  3");
    std::string listing = "head\n";
    io::Format_Append(listing, "(f8.3)", {1.25});
    EXPECT_EQ(listing, "head\n   1.250");
}

TEST(Format, Tabs_Left_Over_Skipped_Columns_Go_Where_The_Standard_Says)
{
    // Tn puts the next character in column n even when only X or TR moved past it; gfortran 12
    // instead leaves such a left tab at the skipped-to column ("(4x,t2,a)" gives "    Z").
    EXPECT_EQ(io::Format("(4x,t2,a)", {"Z"}), " Z");
    // "ab" fills columns 1 and 2, TR3 moves to column 6, and T2 goes back to column 2, where Z
    // replaces the b. The columns passed over on the right were not written, so they do not
    // lengthen the record.
    EXPECT_EQ(io::Format("(a,tr3,t2,a)", {"ab", "Z"}), "aZ");
    EXPECT_EQ(io::Format("(t5,t2,a)", {"Z"}), " Z");
    EXPECT_EQ(io::Format("(a,t6,tl3,a)", {"ab", "Z"}), "abZ");
}

TEST(Format, Internal_Write_Pads_Or_Cuts_To_The_Declared_Length)
{
    // Filled with '#' rather than blanks, so that the check also proves the columns after the
    // field are blanked and not merely left as they were.
    std::string text(10, '#');
    EXPECT_EQ(io::Write_Internal(text, "(i3)", {42}), 0);
    EXPECT_EQ(text, " 42       ");
    std::string small(4, ' ');
    // Overflow is reported, yet the characters that fit are kept. The same holds below for a
    // second record: a single text is a file of one record, so the slash overflows while the first
    // record "x" stays, padded to six.
    EXPECT_EQ(io::Write_Internal(small, "(a)", {"abcdef"}), io::Iostat_Record_Overflow);
    EXPECT_EQ(small, "abcd");
    std::string two(6, ' ');
    EXPECT_EQ(io::Write_Internal(two, "(a/a)", {"x", "y"}), io::Iostat_Record_Overflow);
    EXPECT_EQ(two, "x     ");
}

TEST(Format, Bad_Formats_Give_A_Status_Never_A_Hang)
{
    struct Case { const char* format; };
    for (const Case& c : {Case{"i5"}, Case{"(i5"}, Case{"((i5)"}, Case{"(q5)"}, Case{"(f8)"}, Case{"('abc)"},
                          Case{"(\"no data\")"}, Case{"(i3,(\"none\"))"}, Case{"(rz,f8.2)"}, Case{""}}) {
        // Starts at the value that means success, so a call that forgets to set it fails the
        // check. The two items make the formats that hold only literals fail as well: starting
        // them again would take no item, however often it was done.
        int status = 0;
        io::Format_Records(c.format, {1, 2}, &status);
        EXPECT_NE(status, 0) << c.format;
        int n = 0;
        EXPECT_NE(io::Read_Internal("1 2", c.format, {n, n}), 0) << c.format;
    }
}

TEST(Format, Wrong_Item_Types_Fill_The_Field_With_Asterisks)
{
    // A wrong type does not stop the transfer. The 1.5 gives four asterisks for i4, then "x" and "
    // 3" follow in their places, and the status reports the mismatch at the end.
    int status = 0;
    const auto recs = io::Format_Records("(i4,a,i2)", {1.5, "x", 3}, &status);
    EXPECT_EQ(status, io::Iostat_Wrong_Type);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0], "****x 3");
    // An integer under a real descriptor is written as its real value.
    EXPECT_EQ(io::Format("(f6.2)", {3}), "  3.00");
}

// Formats of fields written left to right take a shorter route (a plan of steps) than the
// general one; RC in front (the default rounding, so no change to any character) makes the
// same format take the general route. Random formats and lists, values off the short route,
// wrong types and lists shorter or longer than the format included: the same records and
// status both ways, for every output entry point.
TEST(Format, Plain_Field_Formats_Write_As_The_General_Route_Does)
{
    // The two routes are the ones compared.
    ASSERT_TRUE(halvane::io::detail::Get_Format("(i8,3i4,a,2f12.3,i12,f10.4,2(1x,a5),/)").plan.usable);
    // Should RC one day be accepted by the plan too, both calls below would take the same route
    // and agree without proving anything. The assertion ends the test in that case.
    ASSERT_FALSE(halvane::io::detail::Get_Format("(rc,i8,3i4,a,2f12.3,i12,f10.4,2(1x,a5),/)").plan.usable);
    // The fixed seed lets a failing round be repeated.
    std::mt19937_64 gen(20270101);
    // Gives 0 to n - 1, so n must be above zero; the lists indexed with it below must not be
    // empty.
    const auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<std::uint64_t>(n)); };
    const std::vector<std::string> edits{"i4", "i1", "i12", "i64", "f10.4", "f12.3", "f8.0", "f5.2", "f1.0", "f30.19", "f64.10",
                                         "a", "a5", "a1", "3x", "1x", "tr2", "'ab'", "\"=> \"", "/", "e12.4", "g14.6", "i0",
                                         "f0.3", "l2", "i6.3", "2i5", "3f9.3"};
    const std::vector<double> reals{0.0, -0.0, 0.125, -2.5, 6037.123456, 1e-7, -0.0004, 1e19, 9.5e18, 1.8446744073709552e19,
                                    1e30, 123456789.5, std::nan(""), INFINITY, -INFINITY, 0.05, 999.9995};
    // The first five values are also used as plain int items, through pick(5) further down. Keep
    // the wide ones behind them, or the cast to int would change them.
    const std::vector<std::int64_t> ints{0, 1, -1, 7, -123, 99999, 1234567890123, INT64_MIN, INT64_MAX};
    const std::vector<std::string> texts{"", "x", "     ", "   =>   ", "                  ", "a longer text than most fields"};
    for (int round = 0; round < 4000; ++round) {
        std::string body;
        const int count = 1 + pick(8);
        for (int k = 0; k < count; ++k) {
            if (k > 0) body += ",";
            // About one edit in six becomes a repeated group of two, such as "2(a5,i4)", so that
            // plans with groups are covered as well as flat ones.
            if (pick(6) == 0) {
                body += std::to_string(1 + pick(3)) + "(" + edits[static_cast<std::size_t>(pick(static_cast<int>(edits.size())))] +
                        "," + edits[static_cast<std::size_t>(pick(static_cast<int>(edits.size())))] + ")";
            } else {
                body += edits[static_cast<std::size_t>(pick(static_cast<int>(edits.size())))];
            }
        }
        // Owns the texts behind the string views in items. It lives as long as they do within a
        // round, and a deque keeps earlier strings in place when another is added.
        std::deque<std::string> held;
        std::vector<io::Out_Item> items;
        // Between 0 and 11 items against one to eight edits or groups, which covers lists that end
        // early, lists that make the format start again, and empty ones.
        const int n = pick(12);
        for (int k = 0; k < n; ++k) {
            switch (pick(6)) {
            case 0: items.emplace_back(static_cast<int>(ints[static_cast<std::size_t>(pick(5))])); break;
            case 1: items.emplace_back(static_cast<long long>(ints[static_cast<std::size_t>(pick(static_cast<int>(ints.size())))])); break;
            case 2: items.emplace_back(static_cast<float>(reals[static_cast<std::size_t>(pick(static_cast<int>(reals.size())))])); break;
            case 3: items.emplace_back(reals[static_cast<std::size_t>(pick(static_cast<int>(reals.size())))] * (pick(2) ? 1.0 : -3.7)); break;
            case 4: items.emplace_back(std::string_view(held.emplace_back(texts[static_cast<std::size_t>(pick(static_cast<int>(texts.size())))]))); break;
            default: items.emplace_back(pick(2) == 0); break;
            }
        }
        const std::string plain = "(" + body + ")", general = "(rc," + body + ")";
        SCOPED_TRACE(plain + " with " + std::to_string(n) + " items");
        int s1 = 0, s2 = 0;
        // The statuses are compared in a statement of their own, after both calls have surely
        // filled them in.
        EXPECT_EQ(io::Format_Records(plain, items, &s1), io::Format_Records(general, items, &s2));
        EXPECT_EQ(s1, s2);
        EXPECT_EQ(io::Format(plain, items), io::Format(general, items));
        std::string a = "head ", b = "head ";
        io::Format_Append(a, plain, items);
        io::Format_Append(b, general, items);
        EXPECT_EQ(a, b);
        std::string ia(40, '#'), ib(40, '#');
        EXPECT_EQ(io::Write_Internal(ia, plain, items), io::Write_Internal(ib, general, items));
        EXPECT_EQ(ia, ib);
    }
}

// Fixed-point fields of up to eight digits are laid by word-wide stores that reach past the
// field: each width and decimal count at the edges of that route (nine columns, the room of
// the field, eight decimals, digits just below and at 10^8, a fraction with leading zeros, a
// value below one with and without room for its zero, halves, negatives) writes as the
// general route does, alone and with fields and texts after it.
TEST(Format, Fixed_Fields_Of_Eight_Digits_Write_As_The_General_Route_Does)
{
    std::mt19937_64 gen(8);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int d = 0; d <= 9; ++d) {
        // One unit in the last decimal. With d = 3 it is about 0.001, so 99999999 units are
        // 99999.999, the largest value of eight digits, and 100000000 units are 100000.000, the
        // first with nine. The half units lie on or next to a rounding boundary.
        const double unit = std::pow(10.0, -d);
        std::vector<double> values{0.0, -0.0, unit, -unit, 0.5 * unit, 99999999 * unit, 100000000 * unit, 99999999.5 * unit,
                                   12345678 * unit, 1234567 * unit, 0.04, -0.96, 7.0, 1e-12};
        // The exponents run from -3 to 7 in turn while the sign alternates. As the cycle has the
        // odd length 11, each exponent meets both signs within the 40 values.
        for (int k = 0; k < 40; ++k) values.push_back((k % 2 ? -1 : 1) * mantissa(gen) * std::pow(10.0, k % 11 - 3));
        for (const int w : {8, 9, 10, 11, 12, 17, 30, 55, 56, 57, 63, 64}) {
            // The decimal point needs a column of its own, so a field must be at least one wider
            // than its decimals: f8.8 is left out, f9.8 is kept.
            if (d >= w) continue;
            const std::string f = "f" + std::to_string(w) + "." + std::to_string(d);
            for (const double v : values) {
                // Seventeen significant digits are enough to identify a double, so a failure
                // message names the exact value to try again.
                SCOPED_TRACE(f + " of " + io::Format("(es24.16)", {v}));
                for (const io::Out_Item item : {io::Out_Item(v), io::Out_Item(static_cast<float>(v))}) {
                    EXPECT_EQ(io::Format("(" + f + ")", {item}), io::Format("(rc," + f + ")", {item}));
                    // Two equal fields, a text and an integer in a row: a store that reaches past
                    // its field must be overwritten by what comes next and must not damage what
                    // was laid before.
                    EXPECT_EQ(io::Format("(2" + f + ",a,i3)", {item, item, "x", 5}),
                              io::Format("(rc,2" + f + ",a,i3)", {item, item, "x", 5}));
                }
            }
        }
    }
}

TEST(Format, Cached_Formats_Give_The_Same_Records)
{
    // Many distinct formats built on the fly, then the first ones again.
    for (int round = 0; round < 2; ++round) {
        // Width 5 builds the format "(i5)", and 7 written with it is four blanks and the digit.
        // The format string dies at the end of each pass and the next may use the same memory, so
        // a lookup going by address instead of characters would give a wrong width.
        for (int w = 1; w <= 40; ++w) {
            const std::string f = io::Format("(\"(i\",i0,\")\")", {w});
            EXPECT_EQ(io::Format(f, {7}), std::string(static_cast<std::size_t>(w - 1), ' ') + "7");
        }
    }
}

TEST(Format, Unit_Writes_And_Reads_Take_Records_As_The_Format_Asks)
{
    const std::string path = Temp_Path("format_unit.txt");
    const int unit = 78;
    ASSERT_EQ(io::Open_Unit(unit, path, {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    EXPECT_EQ(io::Write_Formatted(unit, "(a,3i5,2f10.4)", {"hkl", 1, -2, 3, 12.5, -3.25}), 0);
    // Five items at two a record make three records, "  1  2", "  3  4" and "  5". The read with
    // the same format below must go over the same three, or the list-directed read after it would
    // start on the wrong line.
    EXPECT_EQ(io::Write_Formatted(unit, "(2i3)", {1, 2, 3, 4, 5}), 0);
    EXPECT_EQ(io::Write_List(unit, {1, 2.5, "x"}), 0);
    io::Close_Unit(unit);

    ASSERT_EQ(io::Open_Unit(unit, path, {io::Open_Status::Old, io::Open_Action::Read}), 0);
    std::string hkl(3, ' ');
    int h = 0, k = 0, l = 0;
    double a = 0, b = 0;
    EXPECT_EQ(io::Read_Formatted(unit, "(a3,3i5,2f10.4)", {hkl, h, k, l, a, b}), 0);
    EXPECT_EQ(hkl, "hkl");
    // One sum checks all three indices, sign included: 1, -2 and 3 give 100 - 20 + 3 = 83.
    EXPECT_EQ(h * 100 + k * 10 + l, 100 - 20 + 3);
    EXPECT_EQ(a, 12.5);
    EXPECT_EQ(b, -3.25);
    int v[5] = {};
    EXPECT_EQ(io::Read_Formatted(unit, "(2i3)", {v[0], v[1], v[2], v[3], v[4]}), 0);  // three records
    EXPECT_EQ(v[4], 5);
    int n = 0;
    double x = 0;
    std::string s(1, ' ');
    EXPECT_EQ(io::Read_List(unit, {n, x, s}), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(s, "x");
    // The calls above have used up every record, so the next read meets the end. The formatted
    // read after it shows that a second attempt gets the same status.
    EXPECT_EQ(io::Read_List(unit, {n}), io::Iostat_End);
    EXPECT_EQ(io::Read_Formatted(unit, "(i3)", {n}), io::Iostat_End);
    io::Close_Unit(unit);
    std::remove(path.c_str());
}

TEST(Format, Internal_Reads_Of_Several_Records)
{
    const std::vector<std::string> recs = {"  1  2", "  3", "  4"};
    int a = 0, b = 0, c = 0, d = 0;
    // The first record gives a = 1 and b = 2. The second holds three columns, enough for c alone,
    // and d is read from columns 4 to 6, which are not there. The third record is left unread.
    EXPECT_EQ(io::Read_Internal_Records(recs, "(2i3)", std::vector<io::In_Item>{a, b, c, d}), 0);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(d, 0);  // two per record: the short second record reads as blanks
    // Three slashes ask for four records and only three exist, so the last one meets the end.
    EXPECT_EQ(io::Read_Internal_Records(recs, "(i3,/,i3,/,i3,/,i3)", std::vector<io::In_Item>{a, b, c, d}),
              io::Iostat_End);
    // The single-record internal read meets the end of its file at "/".
    EXPECT_EQ(io::Read_Internal("  1", "(i3/i3)", {a, b}), io::Iostat_End);
}

TEST(Format, Text_Targets_Without_A_Declared_Length_Take_The_Field)
{
    // An empty string has no length to keep and takes the width of the field, here four characters
    // from a4. A string that already has a size keeps it and is padded, as the three-letter label
    // in the next test shows.
    std::string word;
    int n = 0;
    EXPECT_EQ(io::Read_Internal("Fe12  7", "(a4,i3)", {word, n}), 0);
    EXPECT_EQ(word, "Fe12");
    EXPECT_EQ(n, 7);
    std::string any;
    EXPECT_EQ(io::Read_List_Internal("'a long label' 3", {any, n}), 0);
    EXPECT_EQ(any, "a long label");
    EXPECT_EQ(n, 3);
}

TEST(Format, Free_Format_Reader_Formats_Read_Their_Lines)
{
    // The read formats the free-format line reader builds, applied to the lines they came from.
    std::string label(4, ' ');
    int n = -1;
    double x = -1, y = -1;
    // The columns split as "Cu1", "  2", "  0.2500" and " -0.125". The decimal point in the data
    // overrules the zero decimals of f8.0 and f7.0.
    EXPECT_EQ(io::Read_Internal("Cu1  2  0.2500 -0.125", "(a3,i3,f8.0,f7.0)", {label, n, x, y}), 0);
    EXPECT_EQ(label, "Cu1 ");
    EXPECT_EQ(n, 2);
    EXPECT_EQ(x, 0.25);
    EXPECT_EQ(y, -0.125);
    // The line ends at column 6, so both real fields lie beyond it and read as blanks, which count
    // as zero. The variables still hold 0.25 and -0.125 from the read before, so the checks prove
    // that they are really set.
    EXPECT_EQ(io::Read_Internal("Cu1  2", "(a3,i3,f1.0,f1.0)", {label, n, x, y}), 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    std::string w1(6, ' '), w2(6, ' ');
    EXPECT_EQ(io::Read_Internal("SCALE   Fe  1.5", "(a5,tr3,a2,f5.0)", {w1, w2, x}), 0);
    EXPECT_EQ(w1, "SCALE ");
    EXPECT_EQ(w2, "Fe    ");
    EXPECT_EQ(x, 1.5);
    // An exponent letter in an integer field is refused by the read.
    EXPECT_EQ(io::Read_Internal("  1e5", "(i5)", {n}), io::Iostat_Bad_Value);
}

// --- bounds: every format ends in time and memory set by its record and its data ---

// Items for the bound tables: none, numbers, texts.
std::vector<io::Out_Item> Bound_Items(char set)
{
    // The texts are literals, which outlive the returned list, so the items stay usable in the
    // caller.
    switch (set) {
    case '1': return {1};
    case '2': return {1, 2};
    case 'x': return {"x"};
    case 'y': return {"xy"};
    case 'r': return {1.5};
    default: return {};
    }
}

TEST(Format_Bounds, Repeats_That_Change_Nothing_Give_The_Records_Of_A_Few_Passes)
{
    // Each huge repeat gives what the same format with small counts gives (the records shown are
    // gfortran's for the small ones, except that "2x,tl2" goes back over the skipped columns as the
    // standard says: see Tabs_Left_Over_Skipped_Columns_Go_Where_The_Standard_Says).
    struct Case { const char* huge; const char* small; char items; const char* record; };
    // Each row needs counts in the small format that are enough to reach the settled state. In
    // "(i1,10(t1,'b'),i1)" the 1 is overwritten by b in column 1 at the first pass, further passes
    // change nothing, and the 2 lands in column 2: "b2".
    const Case cases[] = {
        {"(1000000(1000000()))", "(5(5()))", '0', ""},
        {"(2147483647(''))", "(3(''))", '0', ""},
        {"('[',2147483647(2147483647(tr1,tl1)),']')", "('[',3(3(tr1,tl1)),']')", '0', "[]"},
        {"('[',1000000000(2x,tl2),']')", "('[',10(2x,tl2),']')", '0', "[]"},
        {"(1000000000(t5,'ab'))", "(10(t5,'ab'))", '0', "    ab"},
        {"(1000000000(1000000000('x',tl1)))", "(10('x',tl1))", '0', "x"},
        {"('a',2147483647(:,'x'))", "('a',10(:,'x'))", '0', "a"},
        {"(2147483647(2147483647(3x,'',:,'x')))", "(2(3x,'',:,'x'))", '0', "   "},
        {"(i1,1000000000(t1,'b'),i1)", "(i1,10(t1,'b'),i1)", '2', "b2"},
        {"(2147483647(2147483647(2147483647(tr1000,tl1000))),a)", "(a)", 'x', "x"},
        {"(1000(tl1000000),a)", "(a)", 'x', "x"},
        {"(3('-'))", "('---')", '0', "---"},
        {"(2147483647i1)", "(2i1)", '2', "12"},
    };
    // The two results are compared with each other and then with the written record, as two routes
    // that were wrong in the same way would pass the first check alone. The statuses start at -1
    // so that one left unset is noticed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.huge);
        const std::vector<io::Out_Item> items = Bound_Items(c.items);
        int s_huge = -1, s_small = -1;
        const auto huge = io::Format_Records(c.huge, std::span<const io::Out_Item>(items), &s_huge);
        const auto small = io::Format_Records(c.small, std::span<const io::Out_Item>(items), &s_small);
        EXPECT_EQ(s_huge, 0);
        EXPECT_EQ(s_small, 0);
        EXPECT_EQ(huge, small);
        EXPECT_EQ(huge, std::vector<std::string>{c.record});
    }
    // Folded tabs move exactly as far as the steps one by one.
    EXPECT_EQ(io::Format("(1000(1000(tr1)),a)", {"|"}), std::string(1000000, ' ') + "|");
    // Each pass goes two columns right and one back, a gain of one, so a million passes leave a
    // million blanks before the bar. The next line adds an empty literal, which writes nothing and
    // must not change the count.
    EXPECT_EQ(io::Format("(1000(1000(2x,tl1)),a)", {"|"}), std::string(1000000, ' ') + "|");
    EXPECT_EQ(io::Format("(1000(1000(tr1),''),a)", {"|"}), std::string(1000000, ' ') + "|");
}

TEST(Format_Bounds, Runaway_Formats_Stop_With_A_Status_And_Bounded_Records)
{
    const std::string kib(1024, 'k');
    // Each pass makes a record of 16 times 1024 = 16384 characters, so no single record is long
    // and it is the total that keeps growing.
    const std::string wide_literals = "(2147483647(16('" + kib + "'),/))";
    const std::string overwrites = "(2147483647('" + kib + "',tl1023))";  // one column further a pass
    // 60 nested groups that each end after one pass, inside a group that never settles: the
    // passes run out before the characters do.
    std::string chain = "(2147483647(";
    // With two levels instead of 60 the format would read
    // "(2147483647(2(2('x',tl1,tr0),tr0),tr1))". The TR1 at the end moves each outer pass one
    // column on, which is why the outer group cannot be cut short as a repeat that changes
    // nothing.
    for (int k = 0; k < 60; ++k) chain += "2(";
    chain += "'x',tl1";
    for (int k = 0; k < 60; ++k) chain += ",tr0)";
    chain += ",tr1))";
    // One level more than is allowed; "deepest" below has exactly the allowed depth and must work.
    // The outer parentheses of the format count as a level.
    std::string deep(io::Max_Group_Depth + 1, '(');
    deep += "i1" + std::string(io::Max_Group_Depth + 1, ')');
    std::string deepest(io::Max_Group_Depth, '(');
    deepest += "i1" + std::string(io::Max_Group_Depth, ')');
    struct Case { std::string format; char items; int status; };
    const Case cases[] = {
        // records, record length, characters, passes
        {"(1000(1000000/),i1)", '1', io::Iostat_Record_Overflow},
        {"(2147483647/)", '0', io::Iostat_Record_Overflow},
        {"(*(2147483647(/),i1))", '2', io::Iostat_Record_Overflow},
        {"(1000(1000(TR1000000)),a1)", 'x', io::Iostat_Record_Overflow},
        {"(1000000(tr16000000,16000000(tl1,''),tr1))", '0', io::Iostat_Record_Overflow},
        {overwrites, '0', io::Iostat_Record_Overflow},
        {"(2147483647(3x,''),'|')", '0', io::Iostat_Record_Overflow},
        {"(i1,2147483647('x'))", '1', io::Iostat_Record_Overflow},
        {"(T16777216,a2)", 'y', io::Iostat_Record_Overflow},
        {wide_literals, '0', io::Iostat_Record_Overflow},
        {chain, '0', io::Iostat_Record_Overflow},
        // reversion to a group that takes no item
        {"(i1,2147483647(tr1,tl1))", '2', io::Iostat_Bad_Format},
        {"(i1,(\"none\"))", '2', io::Iostat_Bad_Format},
        {"(1000000(1000000()))", '1', io::Iostat_Bad_Format},
        // numbers no record can hold
        {"(I1000000000)", '1', io::Iostat_Bad_Format},
        {"(i16777217)", '1', io::Iostat_Bad_Format},
        {"(f20.16777217)", 'r', io::Iostat_Bad_Format},
        {"(T16777217,a)", 'x', io::Iostat_Bad_Format},
        {"(a,t1000000000)", 'x', io::Iostat_Bad_Format},
        {"(a,1x,99999999999999999999x)", 'x', io::Iostat_Bad_Format},
        {"(2147483648i1)", '1', io::Iostat_Bad_Format},
        {"(2147483648(i1))", '1', io::Iostat_Bad_Format},
        {"(1000000000Hab)", '0', io::Iostat_Bad_Format},
        {"(99999999999999999999Hab)", '0', io::Iostat_Bad_Format},
        {deep, '1', io::Iostat_Bad_Format},
        // within the bounds
        {deepest, '1', 0},
        {"(T16777216,a)", 'x', 0},
        {"(f20.16000000)", 'r', 0},
        {"(e20.16000000)", 'r', 0},
        {"(g20.16000000)", 'r', 0},
    };
    // The size checks apply to the failing rows too: records returned along with an error must
    // also keep within the limits. The trace shows at most 80 characters, as some formats here
    // carry a literal of 1024.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.substr(0, 80));
        const std::vector<io::Out_Item> items = Bound_Items(c.items);
        int status = -1;
        const auto recs = io::Format_Records(c.format, std::span<const io::Out_Item>(items), &status);
        EXPECT_EQ(status, c.status);
        EXPECT_LE(static_cast<std::int64_t>(recs.size()), io::Max_Records);
        std::int64_t total = 0;
        for (const std::string& r : recs) {
            EXPECT_LE(static_cast<std::int64_t>(r.size()), io::Max_Record_Length);
            total += static_cast<std::int64_t>(r.size());
        }
        EXPECT_LE(total, io::Max_Transfer);
    }
    // The decimals asked for are within the limit, so the format is valid and the status in the
    // table is 0, but the value cannot fit in 20 columns and the field is filled with asterisks.
    EXPECT_EQ(io::Format("(f20.16000000)", {1.5}), std::string(20, '*'));
    EXPECT_EQ(io::Format("(g20.16000000)", {1.5}), std::string(20, '*'));
    // The last column a record may have: 16777215 blanks and one character. In the table, a2 at
    // the same place overflows by one character, and T16777217 is already refused as a format.
    EXPECT_EQ(io::Format("(T16777216,a)", {"x"}), std::string(16777215, ' ') + "x");
}

TEST(Format_Bounds, Internal_Writes_And_Joined_Records_Stop_At_The_Same_Bounds)
{
    struct Case { const char* format; int status; const char* text; };
    const Case cases[] = {
        {"(1000000000('x',tl1))", 0, "x   "},
        {"(2147483647(2147483647(tr1,tl1)),'ab')", 0, "ab  "},
        {"(2147483647/)", io::Iostat_Record_Overflow, "    "},
        {"(1000(1000(TR1000000)),'a')", io::Iostat_Record_Overflow, "    "},
        {"(T16777217,'a')", io::Iostat_Bad_Format, "    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The '#' marks show that the text is set on failure too: in the rows that end with an
        // error before anything is written, it comes back blank.
        std::string text(4, '#');
        EXPECT_EQ(io::Write_Internal(text, c.format, {}), c.status);
        EXPECT_EQ(text, c.text);
    }
    // Each slash ends an empty record. With the number of records held at the limit, the joined
    // text is just the newlines between them, one fewer than there are records.
    EXPECT_EQ(io::Format("(2147483647/)", {}), std::string(static_cast<std::size_t>(io::Max_Records) - 1, '\n'));
    std::string listing = "head\n";
    io::Format_Append(listing, "('ab',1000(1000(TR1000000)),'a')", {});
    EXPECT_EQ(listing, "head\nab");  // what was written before the bound stays
}

TEST(Format_Bounds, Runaway_Reads_Stop_With_A_Status)
{
    const std::vector<std::string> three = {"1", "2", "3"};
    // Two records more than the limit, so that the skipping slashes run into the limit before they
    // reach the end of the data. With the three-record list the same format meets the end first,
    // hence the different status in the table.
    std::vector<std::string> many(static_cast<std::size_t>(io::Max_Records) + 2);
    struct Case { const char* format; const std::vector<std::string>* records; int items; int status; };
    const Case cases[] = {
        {"(1000000000(/),i1)", nullptr, 1, io::Iostat_End},
        {"(2147483647(/),i1)", &three, 1, io::Iostat_End},
        {"(2147483647(/),i1)", &many, 1, io::Iostat_Record_Overflow},
        {"(1000(1000(tr1000000)),i1)", nullptr, 1, io::Iostat_Record_Overflow},
        {"(2147483647(2147483647('abc')),i1)", nullptr, 1, io::Iostat_Record_Overflow},
        {"(t16777216,i2)", nullptr, 1, io::Iostat_Record_Overflow},
        {"(1000000(f16000000.0))", nullptr, 8, io::Iostat_Record_Overflow},
        {"(i1,2147483647(tr1,tl1))", &three, 2, io::Iostat_Bad_Format},
        {"(I1000000000)", nullptr, 1, io::Iostat_Bad_Format},
        {"(1000000000Hab,i1)", nullptr, 1, io::Iostat_Bad_Format},
        {"(t16777216,i1)", nullptr, 1, 0},
        {"(i1,2147483647(:,tr1))", nullptr, 1, 0},
        {"(2147483647i1)", nullptr, 2, 0},
        {"(i1,1000000000(tr1,tl1),i1)", nullptr, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Both vectors get their full size before items are built from their elements and do not
        // grow afterwards, so the elements stay where they are during the read.
        std::vector<double> v(static_cast<std::size_t>(c.items), -1.0);
        std::vector<int> n(static_cast<std::size_t>(c.items), -1);
        std::vector<io::In_Item> items;
        // The target type follows from the format text: a small f anywhere in it selects the
        // reals. A new row with an f inside a literal would get real targets as well.
        const bool real = std::string_view(c.format).find('f') != std::string_view::npos;
        for (int k = 0; k < c.items; ++k) {
            if (real) items.emplace_back(v[static_cast<std::size_t>(k)]);
            else items.emplace_back(n[static_cast<std::size_t>(k)]);
        }
        // Rows without a record list read the single text "12". Some of them reach far beyond its
        // two columns, and there the read finds blanks: "(t16777216,i1)" succeeds.
        const int status = c.records ? io::Read_Internal_Records(*c.records, c.format, items)
                                     : io::Read_Internal("12", c.format, items);
        EXPECT_EQ(status, c.status);
    }
    // The table checks the status alone; this checks the position too. The repeated pair moves one
    // right and one back, so the second i1 must read column 2, giving 1 and 2.
    int a = 0, b = 0;
    EXPECT_EQ(io::Read_Internal("12", "(i1,1000000000(tr1,tl1),i1)", {a, b}), 0);
    EXPECT_EQ(a * 10 + b, 12);
}

}  // namespace
