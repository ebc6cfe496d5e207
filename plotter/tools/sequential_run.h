// A sequential refinement batch from the plot: dialog 151's settings as the refinement program's
// sequential words, the optional one-line script of them, and the start of the program on them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bremtok::pendrake {

struct Sequential_Settings {
    std::string control;      // the control file's code, its folder kept
    std::string data_code;    // the data files' code, with or without extension
    int first = 1, last = 2;
    bool save_prf = false, save_hkl = false, save_mic = false, save_dis = false, calc = false;
    std::string temperatures; // blank: none
};

// "seq", the two codes, the numbers each right-aligned in six characters, Y or N for the five
// boxes, and "-temp" with the file when one is named. Each word is one argument.
std::vector<std::string> Sequential_Words(const Sequential_Settings& s);
// The words as one line, joined by blanks.
std::string Sequential_Text(const std::vector<std::string>& words);
// The script's one line: "brk2k" and the words, a word with characters the system's command
// interpreter reads quoted ("WIND": double quotes around a blank; else single quotes).
std::string Script_Line(const std::vector<std::string>& words, std::string_view os_tag);
// The script beside the control file: its code and "_BRKseq.bat" ("WIND") or "_BRKseq.sh".
std::string Script_Name(std::string_view control, std::string_view os_tag);

// Dialog 151 in two halves, so that a user's steps can come between: loaded with its start
// values and shown; then served until OK (status 0, blank message, the words; the script written
// when asked) or Cancel or its close box (status -1, "Cancelled"), and unloaded.
void Open_Sequential_Dialog();
void Serve_Sequential_Dialog(std::vector<std::string>& words, int& status, std::string& message);
// Command 40161's dialog: both halves.
void Sequential_Refinement_Dialog(std::vector<std::string>& words, int& status, std::string& message);

// The start after an OK: the refinement program (beside Suite_Path, else found as the kit finds
// suite programs) on the words, waited for; a start that fails shows a box.
void Run_Sequential_Refinement(const std::vector<std::string>& words);

}  // namespace bremtok::pendrake
