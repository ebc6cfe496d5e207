// Test helper: Bodygen's reading and conversion in process on a kvf text, and the blocks of a
// .tpcr text read back by their columns.
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "tools/bodygen/molecule_frames.h"

namespace bremtok_test::bodygen {

namespace bg = bremtok::bodygen;

// What one run leaves behind: the job, allocated on construction so it is never null, and the
// texts caught from the output unit and the console.
struct Bodygen_Run {
    std::unique_ptr<bg::Bodygen_Job> job = std::make_unique<bg::Bodygen_Job>();
    std::string tpcr, console;
};

inline Bodygen_Run Run_Bodygen(const std::string& kvf, bool convert = true)
{
    Bodygen_Run r;
    Console_Capture console;
    {
        // The capture opens before reading starts, so text that the reader sends to Output_Unit
        // lands in tpcr together with the blocks.
        Unit_Capture out(bg::Output_Unit);
        halvane::reading::Text_File file;
        // An empty kvf goes in as a single blank line.
        halvane::reading::Take_Text("m.kvf", kvf.empty() ? std::string(1, '\n') : kvf, file);
        bg::Read_Molecules_From_Lines(file, *r.job);
        // With convert false, tpcr holds no more than what the reading wrote.
        if (convert) {
            auto work = std::make_unique<bg::Converted_Molecules>();
            bg::Convert_Molecules(*r.job, *work);
        }
        r.tpcr = out.text();
    }
    r.console = console.text();
    return r;
}

struct Block_Atom {
    std::string label;        // the kvf's, from the remark when the block's own differs
    std::string block_label;  // the one brk2k reads, in the first four columns
    // x is the fractional position and c the internal coordinates, in the order of the block's
    // kind.
    std::array<double, 3> x{}, c{};
    // Numbers of the reference atoms counted from 1; 0 means none.
    std::array<int, 3> refs{};
};

struct Block {
    std::string title;
    double p6 = 0, phi = 0, theta = 0, chi = 0;
    // kind is 0 for spherical, 1 for Cartesian and 3 for a Z-matrix; -1 stays when no atom was
    // read.
    int deg = 0, kind = -1;
    std::array<double, 3> centre{};
    std::vector<Block_Atom> atoms;
};

// Columns count from 1, so Field(l1, 12, 9) takes indices 11 to 19. A line that ends before the
// column gives 0, but a field that is there must hold a number, since std::stod throws on blanks.
inline double Field(const std::string& line, std::size_t first, std::size_t width)
{
    return first - 1 < line.size() ? std::stod(line.substr(first - 1, width)) : 0.0;
}

// Every block of the text: its title, the values of its first entry and each atom's columns.
inline std::vector<Block> Read_Blocks(const std::string& tpcr)
{
    const std::vector<std::string> lines = Lines_Of(tpcr);
    std::vector<Block> blocks;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind("!Atom", 0) != 0) continue;
        Block b;
        // A blank line separates the title from the "!Atom" heading.
        b.title = lines[i - 2];
        const bool zmatrix = b.title.find("Z-matrix") != std::string::npos;
        std::size_t k = i + 2;
        // An atom takes four lines: values, codes, internal coordinates, codes. An empty line or
        // one starting with a space, such as the next title, ends the block.
        for (; k + 2 < lines.size() && !lines[k].empty() && lines[k][0] != ' '; k += 4) {
            const std::string &l1 = lines[k], &l3 = lines[k + 2];
            Block_Atom a;
            a.block_label = l1.substr(0, 4);
            const std::size_t remark = l1.find("! ");
            a.label = remark == std::string::npos ? a.block_label : l1.substr(remark + 2) + "    ";
            // The label keeps at least four characters: "S" becomes "S   ", while "C1ABCDEF" stays
            // whole.
            a.label = a.label.substr(0, std::max<std::size_t>(4, a.label.find_last_not_of(' ') + 1));
            for (std::size_t q = 0; q < 3; ++q) a.x[q] = Field(l1, 12 + 9 * q, 9);
            for (std::size_t q = 0; q < 3; ++q) a.c[q] = Field(l3, 3 + 9 * q, 9);
            if (b.atoms.empty()) {
                b.p6 = Field(l1, 57, 9);
                b.theta = Field(l1, 66, 9);
                b.phi = Field(l1, 75, 9);
                for (std::size_t q = 0; q < 3; ++q) b.centre[q] = Field(l3, 30 + 9 * q, 9);
                b.chi = Field(l3, 57, 9);
                b.deg = static_cast<int>(Field(l3, 75, 6));
                b.kind = static_cast<int>(Field(l3, 81, 6));
            } else if (zmatrix) {
                // These columns lie where the first atom has THETA and PHI, so the first atom must
                // not be read this way.
                for (std::size_t q = 0; q < 3; ++q) a.refs[q] = static_cast<int>(Field(l1, 65 + 4 * q, 4));
            }
            b.atoms.push_back(a);
        }
        blocks.push_back(b);
    }
    return blocks;
}

}  // namespace bremtok_test::bodygen
