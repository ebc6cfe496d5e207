// Reader of the numpy.fft reference fixtures (scripts/make_fft_fixtures.py) and their inputs.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fixture_lines.h"

namespace bremtok_test {

// The generator the fixture script uses: floats from -0.5 to 0.5 in steps of 2^-24.
inline std::vector<std::complex<float>> Lcg_Input(std::uint32_t seed, std::size_t n)
{
    std::uint32_t s = seed;
    auto next = [&] {
        s = 1664525u * s + 1013904223u;
        return static_cast<float>(static_cast<double>(s >> 8) * 0x1p-24 - 0.5);
    };
    std::vector<std::complex<float>> x(n);
    for (auto& v : x) {
        const float re = next();
        const float im = next();
        v = {re, im};
    }
    return x;
}

struct Reference_Case {
    std::uint32_t seed = 0;
    int flag = 0;  // 0/1 forward/inverse, or the mode of FFT_3D
    std::vector<int> shape, sel;
    std::vector<std::size_t> index;
    std::vector<std::complex<double>> value;

    std::size_t total() const
    {
        std::size_t t = 1;
        for (int e : shape) t *= static_cast<std::size_t>(e);
        return t;
    }
};

// Largest error over the stored values, relative to their root-mean-square size.
inline double Relative_Error(const Reference_Case& c, const std::vector<std::complex<float>>& y)
{
    double err = 0.0, sq = 0.0;
    for (std::size_t i = 0; i < c.index.size(); ++i) {
        const std::complex<double> v(y[c.index[i]].real(), y[c.index[i]].imag());
        err = std::max(err, std::abs(v - c.value[i]));
        sq += std::norm(c.value[i]);
    }
    return err / std::sqrt(sq / static_cast<double>(c.index.size()));
}

// Root-mean-square error over the stored values, relative to their root-mean-square size.
inline double Rms_Relative_Error(const Reference_Case& c, const std::vector<std::complex<float>>& y)
{
    double err = 0.0, sq = 0.0;
    for (std::size_t i = 0; i < c.index.size(); ++i) {
        const std::complex<double> v(y[c.index[i]].real(), y[c.index[i]].imag());
        err += std::norm(v - c.value[i]);
        sq += std::norm(c.value[i]);
    }
    return std::sqrt(err / sq);
}

inline std::string Describe(const Reference_Case& c)
{
    std::string s = "seed " + std::to_string(c.seed) + " flag " + std::to_string(c.flag) + " shape";
    for (int e : c.shape) s += " " + std::to_string(e);
    s += " sel";
    for (int d : c.sel) s += " " + std::to_string(d);
    return s;
}

// The cases of a fixture; the test fails unless there are `expected` of them, each with the
// number of stored values its head line states.
inline std::vector<Reference_Case> Read_Reference(const std::string& file, std::size_t expected)
{
    std::vector<Reference_Case> cases;
    const std::vector<std::string> lines = Fixture_Lines(file);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::istringstream h(lines[l]);
        std::string word;
        h >> word;
        if (word != "case") {
            ADD_FAILURE() << file << ": value line outside a case: " << lines[l];
            continue;
        }
        Reference_Case c;
        int rank = 0, nsel = 0;
        std::size_t nstored = 0;
        h >> c.seed >> c.flag >> rank;
        c.shape.resize(rank);
        for (int& e : c.shape) h >> e;
        h >> nsel;
        c.sel.resize(nsel);
        for (int& d : c.sel) h >> d;
        h >> nstored;
        for (std::size_t i = 0; i < nstored && l + 1 < lines.size(); ++i) {
            std::istringstream v(lines[++l]);
            std::size_t k;
            double re, im;
            v >> k >> re >> im;
            c.index.push_back(k);
            c.value.emplace_back(re, im);
        }
        EXPECT_EQ(c.index.size(), nstored) << file << ": " << Describe(c);
        cases.push_back(std::move(c));
    }
    return Expect_Cases(cases, expected, file);
}

}  // namespace bremtok_test
