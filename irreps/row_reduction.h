// Complex row reduction to reduced row-echelon form, the solutions of the homogeneous system
// from it, and the positions of a character in a text. No stage of the analysis calls them.
#pragma once

#include <array>
#include <complex>
#include <span>
#include <string_view>
#include <vector>

namespace bremtok::irreps {

// Matrices are single-precision complex in column-major order with this leading dimension.
inline constexpr int Reduction_Rows = 45;
inline constexpr int Max_Null_Columns = 9;

using Complex_SP = std::complex<float>;

// Reduces the leading m x n block of a (element (r, c), 0-based, at a[r + c * 45]) to reduced
// row-echelon form with scaled partial pivoting; pivot_cols receives the pivot columns (from 1)
// in the order of the pivot rows. m outside 1 .. 45 or n < 1 leaves a as it is, with no pivot.
void Reduce_Complex_Matrix(std::span<Complex_SP> a, int m, int n, int& pivot_count, std::vector<int>& pivot_cols);

// The solutions of A x = 0 from the reduced matrix, one per free column in increasing order
// (-1 at the free column, the entries of the reduced matrix at the pivot columns), divided by
// the Euclidean norm of the first one. Empty when n exceeds 9 or no column is free.
std::vector<std::array<Complex_SP, Max_Null_Columns>> Complex_Null_Space(std::span<const Complex_SP> a, int n, int pivot_count,
                                                                         const std::vector<int>& pivot_cols);

// Positions (from 1) of every occurrence of c in the first length characters of text; the list
// is cleared first and holds at most its size; returns the number of occurrences stored.
int Char_Positions(std::string_view text, char c, std::span<int> positions, int length);

}  // namespace bremtok::irreps
