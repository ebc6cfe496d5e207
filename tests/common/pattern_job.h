// Test helper: a fresh job sized for the data readers, the listing on a file, and stops caught.
#pragma once

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/data_files/pattern_data.h"

namespace bremtok_test {

// Closes the units the readers use, so that every case starts with none of them open.
inline void Close_Reader_Units()
{
    for (int u : {2, 4, 7, 8, 12, 13, 99}) halvane::io::Close_Unit(u);
}

// A new job model with patterns patterns of max_point rows, reset as a job starts, with the
// listing (unit 7) and the summary (unit 8) on listing.out and summary.out of the current directory.
inline bremtok::engine::Job_Model& Pattern_Job(int patterns, int max_point = 8000)
{
    using namespace bremtok::engine;
    Close_Reader_Units();
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = max_point;
    m.Dimensions.MaxREFLX = 10;
    m.Dimensions.MaxPARAM = 10;
    m.Dimensions.MaxOVERL = 10;
    m.Flags.N_Patterns = patterns;
    Allocate_Job_Arrays();
    Init_Job();
    // No range asked of the data (the reset's Thmax would cut what the readers read).
    m.Patterns.Thmax.fill(0.0f);
    namespace io = halvane::io;
    EXPECT_EQ(io::Open_Unit(7, "listing.out", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    EXPECT_EQ(io::Open_Unit(8, "summary.out", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    return m;
}

// Runs body; true when it stopped the run with a failure status.
inline bool Stops(const std::function<void()>& body)
{
    try {
        body();
    } catch (const halvane::program::Program_Stop& stop) {
        return stop.status != 0;
    }
    return false;
}

// Pattern p reads the file name + ext in format ins (Job 0, no reduction).
inline void Use_Data_File(int p, const std::string& name, const std::string& ext, int ins)
{
    bremtok::engine::Pattern_Setup& ps = bremtok::engine::Job().Patterns;
    ps.Data_File_Name(p) = name;
    ps.Data_File_Ext(p) = ext;
    ps.Ins(p) = ins;
    ps.Job(p) = 0;
    ps.Ste(p) = 1;
}

// A new job of one pattern with max_point rows that reads content, written as the file
// name + ext, in format ins.
inline bremtok::engine::Job_Model& File_Pattern_Job(const std::string& name, const std::string& ext,
                                                    const std::string& content, int ins, int max_point = 8000)
{
    bremtok::engine::Job_Model& m = Pattern_Job(1, max_point);
    Write_File(name + ext, content);
    Use_Data_File(1, name, ext, ins);
    return m;
}

// The console text of reading pattern 1 of such a job; " (the read did not stop)" is added
// when it did not stop the run.
inline std::string Stop_Text_Of(const std::string& name, const std::string& ext, const std::string& content, int ins,
                                int max_point = 8000)
{
    Console_Capture cap;
    File_Pattern_Job(name, ext, content, ins, max_point);
    const bool stopped = Stops([] { bremtok::engine::Read_Pattern_Data(1); });
    return cap.text() + (stopped ? "" : " (the read did not stop)");
}

// The same for a file data.dat, and the console line of the formats' read failure.
inline std::string Dat_Stop_Text(const std::string& content, int ins, int max_point = 8000)
{
    return Stop_Text_Of("data", ".dat", content, ins, max_point);
}
// The format error's words, which the data file's name or the layer's refusal of a value follows.
inline const std::string Format_Error_Line = " Error on Intensity file, check your instr parameter!";

// A file of the pattern fixtures, and a value of their reference list.
inline std::string Pattern_Fixture(const std::string& name)
{
    return std::string(BREMTOK_FIXTURES) + "/patterns/" + name;
}

// The "key value" lines of a reference fixture ("#" lines are comments).
inline std::map<std::string, double> Reference_Values(const std::string& path)
{
    std::map<std::string, double> values;
    std::ifstream in(path);
    std::string key;
    double v = 0.0;
    while (in >> key) {
        if (key[0] == '#') {
            std::getline(in, key);
            continue;
        }
        in >> v;
        values[key] = v;
    }
    return values;
}

// The x,y columns of a text file (an independent converter's reading of a data file).
inline std::vector<std::pair<double, double>> Xy_Columns(const std::string& path)
{
    std::vector<std::pair<double, double>> xy;
    std::ifstream in(path);
    double x = 0.0, y = 0.0;
    while (in >> x >> y) xy.emplace_back(x, y);
    return xy;
}

// The listing written so far (the listing is closed).
inline std::string Listing_Text()
{
    halvane::io::Close_Unit(7);
    return Read_File("listing.out");
}


}  // namespace bremtok_test
