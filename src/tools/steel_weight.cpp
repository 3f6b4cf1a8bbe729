/*
 * Computes steel weights per metre and total weights as field texts. Round bar and tube weights
 * come from fixed coefficients times dimensions in millimetres. I-beam weights come from two
 * parallel comma-separated lists, split again on each call and matched by position. The text
 * functions return std::nullopt while any input is empty and otherwise format with 3 decimals.
 */
#include "tools/steel_weight.h"

#include "base/number_rules.h"
#include "base/value_text.h"

namespace qelvix {
namespace {

// The section list and the weight list are kept as two comma-separated texts
// of the same length, in the same order.
constexpr std::string_view kSectionList =
    "工10,工12.6,工14,工16,工18,工20a,工20b,工22a,工22b,工25a,工25b,工28a,工28b,"
    "工32a,工32b,工32c,工36a,工36b,工36c,工40a,工40b,工40c,工45a,工45b,工45c,"
    "工50a,工50b,工50c,工56a,工56b,工56c,工63a,工63b,工63c";
constexpr std::string_view kWeightList =
    "11.261,13.987,16.890,20.513,24.143,27.929,31.069,33.070,36.524,38.105,42.030,"
    "43.492,47.888,52.717,57.741,62.765,60.037,65.689,71.341,67.598,73.878,80.158,"
    "80.420,87.485,94.550,93.654,101.504,109.354,106.316,115.108,123.900,121.407,"
    "131.298,141.189";

// Splits at every comma and keeps empty items, so "a,,b" gives a, an empty item and b. For the
// last piece, substr with the npos-based count takes the rest of the text.
std::vector<std::string> SplitCommas(std::string_view list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    items.emplace_back(list.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

}  // namespace

// d = 10 mm gives 0.6165376 kg/m, shown as 0.617.
double RoundBarWeightPerMetre(double diameterMm) { return 0.006165376 * diameterMm * diameterMm; }

double RoundTubeWeightPerMetre(double outsideDiameterMm, double wallMm) {
  // D = 60 and t = 5 give 0.024661502·5·55 = 6.7819 kg/m, shown as 6.782.
  return 0.024661502 * wallMm * (outsideDiameterMm - wallMm);
}

std::optional<std::string> RoundBarWeightText(std::string_view diameterText) {
  if (diameterText.empty()) return std::nullopt;
  return FormatDecimals(RoundBarWeightPerMetre(Val(diameterText)), 3);
}

std::optional<std::string> RoundTubeWeightText(std::string_view outsideDiameterText,
                                               std::string_view wallText) {
  if (outsideDiameterText.empty() || wallText.empty()) return std::nullopt;
  return FormatDecimals(RoundTubeWeightPerMetre(Val(outsideDiameterText), Val(wallText)), 3);
}

std::vector<std::string> IBeamSectionNames() { return SplitCommas(kSectionList); }

std::vector<std::string> IBeamWeightTexts() { return SplitCommas(kWeightList); }

std::string IBeamWeightText(int index) {
  // The list is split afresh on each call, so no state is kept. The position matches
  // IBeamSectionNames: index 0 gives 11.261 for 工10.
  const auto weights = IBeamWeightTexts();
  if (index < 0 || index >= static_cast<int>(weights.size())) return {};
  return weights[static_cast<std::size_t>(index)];
}

std::optional<std::string> TotalWeightText(std::string_view bundlesText,
                                           std::string_view barsText,
                                           std::string_view lengthText,
                                           std::string_view weightPerMetreText) {
  if (bundlesText.empty() || barsText.empty() || lengthText.empty() ||
      weightPerMetreText.empty())
    return std::nullopt;
  const double kg =
      Val(bundlesText) * Val(barsText) * Val(lengthText) * Val(weightPerMetreText);
  // One bundle of 10 bars, each 6 m long at 11.261 kg/m, gives 675.66, shown as
  // "675.660kg（0.676t）".
  return FormatDecimals(kg, 3) + "kg（" + FormatDecimals(kg / 1000.0, 3) + "t）";
}

}  // namespace qelvix
