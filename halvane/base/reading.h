// The one way the suite reads outside text: a file told from bytes once and cut into lines,
// records that know their file and line, numbers taken from whole words within their field's
// range, records whose required items are all there, keywords as a line's first whole word, and
// refusals that name the file, the line, the item and the word as written.
//
// Every reader of a file a user or an instrument wrote goes through these routines, whatever
// the format (list-directed lines, fixed columns, keyword files): the format decides where a
// value stands, this layer decides whether it is one. A value is read once; a message is made
// only for a value that fails, so a checked read costs no more than an unchecked one.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"

namespace halvane::reading {

// ---- The file as text -------------------------------------------------------------------------

// A text file read whole: its lines without their line ends (LF, or CR LF), and whether the
// last line had none.
struct Text_File {
    std::string name;  // as the user gave it, never cut
    std::vector<std::string> lines;
    bool unended = false;  // the last line has no line end after it
};

// Reads the file whole as text. "" when it reads; else the refusal, which names the file: it is
// missing, no regular file, unreadable (the system's reason), or no text ("The file <name> is
// not a text file: its line <n> holds the byte 0x<hh>", told once, before any line is read).
// An empty file reads as no lines. With a width, each line is blank-padded to at least that
// many characters (never cut), as a reader of columns holds its lines.
std::string Read_Text_File(std::string_view name, Text_File& file, std::size_t width = 0);

// The same for bytes already in memory (an editor's buffer, a test), under the name given.
std::string Take_Text(std::string_view name, std::string_view bytes, Text_File& file, std::size_t width = 0);

// The refusal for bytes that are no text, "" for text: a control byte other than tab, CR, LF and
// form feed, or DEL. Bytes from 0x80 up are text (UTF-8 and Latin-1 names stand in real files).
std::string Not_Text_Refusal(std::string_view name, std::string_view bytes);

// The same check of a file on disk, read in blocks, for a reader that then reads it by units.
// "" for a text file (also for one that does not open: its reader names that itself).
std::string Text_File_Problem(std::string_view name);

// How such a file ends, told in the same pass: its lines, whether the last has no line end, and
// then that line's text (the last-line rule of a reader that reads the file by units).
struct Text_Ending {
    long long lines = 0;
    bool unended = false;
    std::string last;
};
std::string Text_File_Problem(std::string_view name, Text_Ending& ending);

// ---- Where a value stands, and the refusal ----------------------------------------------------

// A line of outside text and where it stands (line 0: no file's line, such as a command line).
struct Record {
    std::string_view file;
    int line = 0;
    std::string_view text;
};

inline Record Line_Of(const Text_File& f, std::size_t index)  // index from 0
{
    return {f.name, static_cast<int>(index) + 1, f.lines[index]};
}

// "<file>, line <n>" ("<file>" alone for line 0, "line <n>" for lines of no file named).
std::string Where(std::string_view file, int line);

// The refusal of one item: "<file>, line <n>, item <k> (<name>): "<word>" <why>". The item's
// number and name are left out where not given (item 0, name ""); the word is quoted as written.
std::string Refusal(std::string_view file, int line, int item, std::string_view name, std::string_view word,
                    std::string_view why);
inline std::string Refusal(const Record& r, int item, std::string_view name, std::string_view word,
                           std::string_view why)
{
    return Refusal(r.file, r.line, item, name, word, why);
}

// The refusal as given when it names the file already, else with " (file <name>)" after it: a
// refusal of the file as a whole ("No unit cell ... provided!") names it too.
std::string Naming_File(std::string_view refusal, std::string_view file);

// The refusal of a record that ends before a required item: "<file>, line <n>: "<text>" ends
// before item <k> (<name>)" — the missing value is never taken from the words after it.
std::string Missing_Item_Refusal(const Record& r, int item, std::string_view name);

// ---- Numbers ----------------------------------------------------------------------------------

// The values a field may take, both ends included. The default holds any quantity of an
// input: a larger value is a damaged one (2147483648 from an integer overflow, 1e308), not a
// parameter. text, when given, is how the refusal says the range ("0 to 1", "above 0").
inline constexpr double Default_Bound = 2147483647.0;
struct Range {
    double low = -Default_Bound;
    double high = Default_Bound;
    std::string_view text = {};
};
inline constexpr Range Positive_Range{0x1p-126, Default_Bound, "above 0"};
inline constexpr Range Non_Negative_Range{0.0, Default_Bound, "0 or above"};

// Why the word (blanks around it aside) is no number of the field, "" when it is and value
// holds it. The whole word must be one number in Fortran's forms ("-1.5", "2.", ".5e-3",
// "1.0D+02"; integers only digits after a sign): "is not a number" ("5.64x197", ".6.0", "half",
// ""), "is not a finite number" (NaN, Inf), "is past the range of a real" (1.0E39 in single
// precision), "is not a whole number" (1.5 for an integer), "is outside its range <range>".
std::string Number_Problem(std::string_view word, float& value, const Range& range = {});
std::string Number_Problem(std::string_view word, double& value, const Range& range = {});
std::string Number_Problem(std::string_view word, int& value, const Range& range = {});

// A number with a standard deviation in brackets after it, as CIF and listings write it:
// "1.234(5)" gives 1.234 and 0.005, "123(4)" gives 123 and 4, "1.5" gives sigma 0. The number
// is held as above; the deviation must be digits.
std::string Number_Sigma_Problem(std::string_view word, double& value, double& sigma, const Range& range = {});

// Whether the word is written as a number, whether or not it reads as one (a sign, a digit or a
// point first, a NaN or an infinity): a reader that meets it where a keyword may stand takes it
// for a damaged value, not a keyword.
bool Meant_As_Number(std::string_view word);

// ---- Words of a record ------------------------------------------------------------------------

// How a format separates its words. Blanks always separate; tabs too unless said.
struct Word_Rules {
    bool commas = true;             // list-directed: a comma separates (two in a row: a null value)
    bool tabs = true;
    bool quotes = false;            // a word in double or single quotes is one word, quotes dropped
    std::string_view comment = "";  // characters that begin a comment: the rest of the line is no word
};

struct Word {
    std::string_view text;
    int column = 0;  // 1-based column of its first character
};

// The words of the text under the rules, in order (out is emptied first). An unbalanced quote
// gives a last word running to the end of the line.
void Split(std::string_view text, const Word_Rules& rules, std::vector<Word>& out);
std::vector<Word> Words(std::string_view text, const Word_Rules& rules = {});

// Whether a line is one of values, one of them perhaps damaged, rather than a remark or a keyword
// line: two words or more, of which the first `values` (all when not given) are numbers but one
// at most.
bool Line_Of_Values(std::string_view line, std::size_t values = std::string_view::npos, const Word_Rules& rules = {});

// Whether the line's first `count` words are numbers (a line of data, not a remark).
bool Starts_With_Numbers(std::string_view line, std::size_t count, const Word_Rules& rules = {});

// The refusal of the record's first word that is no number, item k named names[k - 1] (none
// past them); "" when every word is one.
std::string First_Word_Refusal(const Record& r, std::span<const std::string_view> names, const Word_Rules& rules = {});

// ---- Records of items -------------------------------------------------------------------------

// One item of a record: where its value goes (an integer, a real, a text), its name for the
// refusal, its range, and whether it may be left out (only a format's last items may: a
// record that ends early leaves the optional items as they were).
struct Item {
    io::In_Item target;
    std::string_view name = {};
    Range range = {};
    bool optional = false;
};

// The record's words read into the items in order. "" when every required item is there and
// each value holds, else the first refusal (Refusal or Missing_Item_Refusal); the items before
// the refused one keep what they read. A text item takes its word whole when its target is
// empty, else cut to the target's length as a Fortran text is; words after the last item are
// refused when extra_refused (a line of columns), else left to the caller (*taken: how many
// words the items took).
std::string Read_Items(const Record& r, std::span<const Item> items, const Word_Rules& rules = {},
                       bool extra_refused = false, std::size_t* taken = nullptr);
std::string Read_Items(const Record& r, std::initializer_list<Item> items, const Word_Rules& rules = {},
                       bool extra_refused = false, std::size_t* taken = nullptr);

// Items read word by word over as many lines as they need (a list-directed read of a format
// whose values run on from line to line): next(text) gives the next line of the file, false at
// its end; line counts the lines read (it names the line of a refusal). Blank lines give no
// word. "" when every item read, else the refusal: a word that is no value of its item
// (Refusal, the item numbered by its place in the list), or the file's end before an item
// ("<file>, line <n>: the file ends before this line and value <k> of <count> (<name>) of the
// list begun at line <m>"). The rest of the last line is left unread.
std::string Read_Items_Over_Lines(std::string_view file, int& line, std::span<const Item> items,
                                  const std::function<bool(std::string&)>& next, const Word_Rules& rules = {});
// The same for a run of reals of one name and range (the points of a pattern): no item a value.
std::string Read_Reals_Over_Lines(std::string_view file, int& line, std::span<float> values, std::string_view name,
                                  const Range& range, const std::function<bool(std::string&)>& next,
                                  const Word_Rules& rules = {});

// ---- Fixed columns ----------------------------------------------------------------------------

// Why the text of a numeric field in fixed columns (Fortran's Iw, Fw.d) is no number of the
// field, "" when it is and value holds it. The text, blanks around it aside, must be one number
// as Number_Problem takes a word; a real written without a point or an exponent has decimals
// digits implied after the point (in Fw.1 "123" is 12.3). A blank field "is blank": Fortran
// reads it as 0, which is how a value left out or a cut line passes as data.
std::string Field_Problem(std::string_view field, int decimals, float& value, const Range& range = {});
std::string Field_Problem(std::string_view field, int decimals, double& value, const Range& range = {});
std::string Field_Problem(std::string_view field, int& value, const Range& range = {});

// One field of a record in fixed columns: where its value goes, its width, the digits implied
// after the point, its name and range, the columns passed over before it (nX), and whether a
// blank field reads as 0 (only where the format means it so).
struct Column {
    io::In_Item target;
    int width = 0;
    int decimals = 0;
    std::string_view name = {};
    Range range = {};
    int skip = 0;
    bool blank_zero = false;
};

// The record's fields read into the columns in order. "" when each holds a value of its column,
// else the first refusal: a record that ends before a field begins "ends before item k (name)"
// (Missing_Item_Refusal); a blank field "<where>, item k (name): its columns a-b are blank"; a
// field that is no number of its column, Refusal with the field as written. A field the record
// ends inside is read as far as it goes (a right-justified value ends at its last column). A
// text target takes the field as it stands, blank-padded to its width; a logical one (Lw) T or F,
// a point before it allowed, else "is neither true (T) nor false (F)". Text after the last
// column is refused when extra_refused (a full line of points), as Read_Items refuses a word.
std::string Read_Columns(const Record& r, std::span<const Column> columns, bool extra_refused = false);

// ---- Keywords ---------------------------------------------------------------------------------

// The line's first word (blanks and tabs before it aside): up to a blank, a tab or the end.
std::string_view First_Word(std::string_view line);

// Whether the line's first word is the keyword, case ignored, whole: CELLS is no CELL and the
// CELL of "TITLE excellent cell" no keyword. rest (when given) gets what follows the word, the
// blanks after it dropped.
bool Is_Keyword(std::string_view line, std::string_view keyword, std::string_view* rest = nullptr);

// The same where a format takes a keyword by its first letters (at least shortest of them): the
// first word must be a start of the keyword of that many letters or more ("SPGR" of "SPGROUP").
bool Is_Keyword_Abbreviated(std::string_view line, std::string_view keyword, std::size_t shortest,
                            std::string_view* rest = nullptr);

// ---- Names ------------------------------------------------------------------------------------

// A label or name taken from outside, whole: "" when it fits longest characters (0: any length),
// else the refusal (a name is never cut to a length, which would read another file or merge two
// atoms): "<file>, line <n>: the <what> "<word>" is longer than the <longest> characters it may have".
std::string Name_Problem(const Record& r, std::string_view what, std::string_view word, std::size_t longest);

// ---- A last line without a line end -----------------------------------------------------------

// One rule for every reader: a last line that has no line end is read as any line. When the
// record it holds is complete the reader takes it and gives this warning, when not, it refuses
// the file with Cut_Refusal. "<file>, line <n> has no line end: read as written (a file cut
// there would end on a shorter value)".
std::string Unended_Line_Warning(std::string_view file, int line);

// "The file <name> ends inside its line <n>, "<text>", which has no line end: the file was cut".
std::string Cut_Refusal(std::string_view file, int line, std::string_view text);

// What a reader adds under its refusal of a file whose last line has no line end (a file cut
// there may lack what the refusal misses): Cut_Refusal of that line; "" when the file ends whole
// or on a blank line.
std::string Cut_Note(const Text_File& file);

// ---- A settings file: its damaged lines keep their defaults ----------------------------------

// A program's settings file is never refused: a line that does not read keeps the value before
// it, and the user is told. What the program tells, one line each: every note (each names the
// file and the line), then "The settings of these lines keep their defaults.", then the warning
// of a last line without its line end; "" when there is nothing to tell.
std::string Defaults_Kept_Text(std::span<const std::string> notes, std::string_view warning);

// The settings file read into file, true when it has lines to apply. False for no file yet (the
// first start: no note) and for one that does not read (its refusal the one note in notes, none
// of its lines read).
bool Read_Settings_Text(std::string_view name, Text_File& file, std::vector<std::string>& notes);

}  // namespace halvane::reading
