#pragma once

// The ESC/POS command prefixes the printer drivers of this folder write.

namespace EscPos {

inline constexpr char ESC = 0x1B;
inline constexpr char GS = 0x1D;

} // namespace EscPos
