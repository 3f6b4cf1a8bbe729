// Steel weight calculator: weight per metre of a round bar, a round tube and
// a hot-rolled I-beam from a fixed section list, and the total weight of a
// delivery. Steel density 7850 kg/m³; diameters and walls in millimetres.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qelvix {

inline constexpr const char* kSteelDensityText = "钢密度：7850kg/m3";

// 7850 kg/m³ · π/4 · d² mm² = 0.006165376·d² kg/m.
double RoundBarWeightPerMetre(double diameterMm);
// 7850 kg/m³ · π · t·(D − t) mm² = 0.024661502·t·(D − t) kg/m.
double RoundTubeWeightPerMetre(double outsideDiameterMm, double wallMm);

// Field texts, 3 decimals; std::nullopt (nothing to show) while an input is empty.
std::optional<std::string> RoundBarWeightText(std::string_view diameterText);
std::optional<std::string> RoundTubeWeightText(std::string_view outsideDiameterText,
                                               std::string_view wallText);

// The 34 I-beam sections ("工10" … "工63c") and their weights in kg/m as
// texts ("11.261"), in list order.
std::vector<std::string> IBeamSectionNames();
std::vector<std::string> IBeamWeightTexts();
// Weight text of the section at a list position; "" outside the list.
std::string IBeamWeightText(int index);

// Total weight bundles · bars · length · kg/m as "3351.480kg（3.351t）";
// std::nullopt while any of the four texts is empty.
std::optional<std::string> TotalWeightText(std::string_view bundlesText,
                                           std::string_view barsText,
                                           std::string_view lengthText,
                                           std::string_view weightPerMetreText);

}  // namespace qelvix
