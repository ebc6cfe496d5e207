// The background pages of a pattern: its points (linear or cubic splines, with the import of a
// background file) and the coefficients of its analytical background.
#pragma once

#include <string>
#include <vector>

namespace bremtok::editor {

// The points of a background file: lines beginning with a blank or "!" are comments; a line of
// 2 or 3 numbers is a point (position, height, codeword), every point as many as the first;
// other lines of words are remarks. error: the reason nothing may be taken (a file that cannot
// be read or is no text, a value that is none or left out, more points than a pattern holds),
// naming the file, the line and the word; warning: a last line without its line end, read.
struct Background_File {
    std::vector<float> positions, heights, codes;
    bool any_codes = false;
    bool opened = false;
    std::string error, warning;
};
Background_File Read_Background_File(const std::string& file);

void Show_Background_Points_Page(int pattern);
void Serve_Background_Points_Page(int pattern);
void Background_Points_Page(int pattern);

void Show_Background_Coefficients_Page(int pattern);
void Serve_Background_Coefficients_Page(int pattern);
void Background_Coefficients_Page(int pattern);

}  // namespace bremtok::editor
