// Numor files of the institute's two-axis diffractometers: a range of numors of one instrument
// (dialog 182, which also writes the numor-retrieval program's command file), chosen numor files
// with their instrument from the data tree, and their headers in a viewer. A compressed numor is
// copied into a private directory of its own under TMPDIR and expanded there with gzip -d; the
// original is never touched. The loaded profiles are replaced only once a numor has been read.
#pragma once

#include <string>
#include <string_view>

namespace bremtok::pendrake {

inline constexpr int Max_Numor = 999999;

void Open_Instrument_Numors();  // command 40211
void Open_Numor_Files();        // command 40212
void View_Numor_Headers();      // command 40210
// The header viewer's window (0: none), and its closing, which removes the listing.
int Numor_Viewer();
void Close_Numor_Viewer();

// What dialog 182 gives; the instrument blank after Cancel.
struct Numor_Request {
    std::string instrument;
    std::string directory;
    int first = Max_Numor, last = 0;
    bool compressed = false, command_file_only = false;
};
void Numors_Dialog(Numor_Request& request);
// The same in two halves, so that a user's steps can come between: loaded with its values and
// shown; then served until OK or Cancel (writing the command file when asked) and unloaded.
void Open_Numors_Dialog();
void Serve_Numors_Dialog(Numor_Request& request);
// The numors of the request after the dialog (nothing for a blank instrument or the command
// file alone).
void Load_Instrument_Numors(const Numor_Request& request);
// Dialog 180's instrument, its first four characters; blank after Cancel.
std::string Select_Numor_Instrument();
// The same in two halves: loaded with the first group's types and names and shown; then served
// until OK or Cancel and unloaded.
void Open_Instrument_Dialog();
std::string Serve_Instrument_Dialog();

// The data-tree rule: the path component after one equal to "data" or "data-1" or of three
// characters reading as a positive integer (a cycle), cut to four characters; blank when none.
std::string Instrument_From_Path(std::string_view directory);

// The numor-retrieval program's options as dialog 182 holds them, and its command line.
struct Pullscan_Options {
    std::string instrument = {}, directory = {};
    int first = 0, last = 0;
    float monitor = 10000.0f;
    bool xy_sigma = true;
    bool code_on = false;
    std::string code = {};
    bool temperature_label = false;
    int add_mode = 1;  // 1 each numor, 2 blocks of N, 3 one file, 4 within +/- dT
    int block = 0;
    float interval = 0.5f;
};
std::string Pullscan_Command_Line(const Pullscan_Options& options);

// The numor file's path in the data directory: six digits, ".Z" when compressed; blank above
// the largest numor.
std::string Numor_Path(std::string_view directory, int numor, bool compressed);

}  // namespace bremtok::pendrake
