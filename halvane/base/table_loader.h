// The fill-in-place and free routines that every compiled-in table of the library shares.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace halvane::tables {

// Sizes the table to the compiled-in rows only when it is not so already, then writes every
// row through fill(source, entry): a reload keeps the storage, so references to rows stay valid.
template <typename Entry, typename Row, std::size_t N, typename Fill>
void Load_In_Place(std::vector<Entry>& table, const std::array<Row, N>& rows, Fill fill)
{
    if (table.size() != N) table.resize(N);
    for (std::size_t i = 0; i < N; ++i) fill(rows[i], table[i]);
}

// Releases the table's storage; an empty table ("not allocated") is left as it is.
template <typename Entry>
void Free_Table(std::vector<Entry>& table)
{
    std::vector<Entry>().swap(table);
}

}  // namespace halvane::tables
