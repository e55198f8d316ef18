#pragma once

#include <cstdint>
#include <optional>

#include "app/state.h"

namespace dai {

// A type-2 transfer (one variable's data) into the image of its BASIC program.
void TransferVariable(State& s);
// Searches the image's variable table, byte by byte from its first to its
// last address, for EntryHeader followed by TransferName (NameLength bytes);
// yields the DAI address of the first such header.
std::optional<int32_t> FindVariableEntry(State& s);

}  // namespace dai
