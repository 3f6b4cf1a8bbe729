// A small project's parameter files for the 纬地 export, and the lines of
// its four files worked out by hand from the file formats (padding counted
// character by character, differences taken on paper).
#pragma once

#include <filesystem>

#include "files/text_file.h"

namespace qelvix::testing_support {

// Start chainage 1000; three intersection points, the last with a Chinese
// name (three characters, so seven blanks of padding).
inline constexpr const char* kHintCadIpFile =
    "1000.000\n"
    "JD0,3000000.0000,500000.0000,0,0,0\n"
    "JD1,3000100.1234,500200.5678,800,120,100\n"
    "交点2,3000300.0000,500300.0000,0,0,0\n";

inline constexpr const char* kHintCadProfileFile =
    "0.000,100.0000,0\n"
    "500.000,105.2500,3000\n"
    "1000.000,101.0000,0\n";

// Stakes 100, 120, 140 with ground elevations 50, 51.5, 52.
inline constexpr const char* kHintCadCentreStakeFile =
    "100.000,50.000,51.2\n"
    "120.000,51.500,\n"
    "140.000,52.000,\n";

// Stake 100: left points at -14 (chainage 99.95, within 0.1), -10, -6, -2; a
// point on the centre line (left out); right points 3 and 8.5; a point at
// 100.15 (0.15 away: not in the section). Stake 120: a left point only.
// Stake 140: one point each side, the right one's chainage typed as text.
inline constexpr const char* kHintCadGroundPointFile =
    "99.950,-14.000,48.000\n"
    "100.000,-10.000,49.000\n"
    "100.000,-6.000,49.500\n"
    "100.000,-2.000,50.200\n"
    "100.000,0.000,50.000\n"
    "100.000,3.000,50.100\n"
    "100.000,8.500,49.300\n"
    "100.150,12.000,47.000\n"
    "120.000,-5.000,51.000\n"
    "140.000,-4.250,52.350\n"
    "K0+140.000,6.000,51.100\n";

// Expected file texts (as read back: GBK decoded, CR LF kept).
inline constexpr const char* kHintCadJdwStandard =
    "1000.0000\r\n"
    "       JD0\t3000000.0000\t 500000.0000\t    0.0000\t    0.0000\t    0.0000\t         0\r\n"
    "       JD1\t3000100.1234\t 500200.5678\t  800.0000\t  120.0000\t  100.0000\t         0\r\n"
    "       交点2\t3000300.0000\t 500300.0000\t    0.0000\t    0.0000\t    0.0000\t         0\r\n";
inline constexpr const char* kHintCadJdwSpaced =
    "1000.0000\r\n"
    "JD0 3000000.0000 500000.0000 0 0 0 0\r\n"
    "JD1 3000100.1234 500200.5678 800 120 100 0\r\n"
    "交点2 3000300.0000 500300.0000 0 0 0 0\r\n";

inline constexpr const char* kHintCadZdmStandard =
    "HINTCAD5.83_ZDM_SHUJU\r\n"
    "         3\r\n"
    "0.000\t100.00000000\t0.00000000\t     0.000\t0.00000000\r\n"
    "500.000\t105.25000000\t3000.00000000\t     0.000\t0.00000000\r\n"
    "1000.000\t101.00000000\t0.00000000\t     0.000\t0.00000000\r\n";
inline constexpr const char* kHintCadZdmSpaced =
    "HINTCAD5.83_ZDM_SHUJU\r\n"
    "         3\r\n"
    "0.000 100.0000 0 0 0\r\n"
    "500.000 105.2500 3000 0 0\r\n"
    "1000.000 101.0000 0 0 0\r\n";

inline constexpr const char* kHintCadDmxStandard =
    "100.000\t50.000000\r\n"
    "120.000\t51.500000\r\n"
    "140.000\t52.000000\r\n";
inline constexpr const char* kHintCadDmxSpaced =
    "100 50\r\n"
    "120 51.5\r\n"
    "140 52\r\n";

// Stake 100, left outward -2, -6, -10, -14 from ground 50:
// (2, 50.2-50) (4, 49.5-50.2) (4, 49-49.5) (4, 48-49); right 3, 8.5:
// (3, 50.1-50) (5.5, 49.3-50.1). Stake 140: (4.25, 0.35) and (6, -0.9).
inline constexpr const char* kHintCadHdmStandard =
    "   100.000\r\n"
    "         4\t    2.0000\t    0.2000\t    4.0000\t   -0.7000\t    4.0000\t   -0.5000"
    "\t    4.0000\t   -1.0000\r\n"
    "         2\t    3.0000\t    0.1000\t    5.5000\t   -0.8000\r\n"
    "\r\n"
    "   140.000\r\n"
    "         1\t    4.2500\t    0.3500\r\n"
    "         1\t    6.0000\t   -0.9000\r\n"
    "\r\n";
inline constexpr const char* kHintCadHdmSpaced =
    "100\r\n"
    "4 2 0.2 4 -0.7 4 -0.5 4 -1\r\n"
    "2 3 0.1 5.5 -0.8\r\n"
    "140\r\n"
    "1 4.25 0.35\r\n"
    "1 6 -0.9\r\n";

inline constexpr const char* kHintCadReport = "K0+120.000无对应横断面点数据\n";

// Writes the four source files into a parameter folder (GBK, CR LF).
inline bool WriteHintCadSources(const std::filesystem::path& parameterFolder) {
  return WriteTextFile(parameterFolder / "交点数据.txt", kHintCadIpFile) &&
         WriteTextFile(parameterFolder / "竖曲线参数.txt", kHintCadProfileFile) &&
         WriteTextFile(parameterFolder / "横断面中桩.csv", kHintCadCentreStakeFile) &&
         WriteTextFile(parameterFolder / "横断面点.csv", kHintCadGroundPointFile);
}

}  // namespace qelvix::testing_support
