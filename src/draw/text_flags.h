#pragma once
// DrawTextW format flags, with their Windows values, for the text lists the portable
// drawing builds (the GDI text drawing checks them against <windows.h>).
#include <cstdint>

namespace pickwise {

inline constexpr std::uint32_t kTextCenter = 0x0001;       // DT_CENTER
inline constexpr std::uint32_t kTextRight = 0x0002;        // DT_RIGHT
inline constexpr std::uint32_t kTextVCenter = 0x0004;      // DT_VCENTER
inline constexpr std::uint32_t kTextWordBreak = 0x0010;    // DT_WORDBREAK
inline constexpr std::uint32_t kTextSingleLine = 0x0020;   // DT_SINGLELINE
inline constexpr std::uint32_t kTextCalcRect = 0x0400;     // DT_CALCRECT
inline constexpr std::uint32_t kTextNoPrefix = 0x0800;     // DT_NOPREFIX
inline constexpr std::uint32_t kTextEndEllipsis = 0x8000;  // DT_END_ELLIPSIS

}  // namespace pickwise
