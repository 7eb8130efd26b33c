#pragma once

// The page geometry the full-width boleto layouts share, in millimetres: 203 mm wide on A4,
// the right column of the receipt and the ficha (45 mm) from 158 mm.

namespace BoletoGeometry {

inline constexpr double kWidth = 203;
inline constexpr double kRight = 158;

} // namespace BoletoGeometry
