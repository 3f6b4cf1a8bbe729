#include "stakeout/forward_batch.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "alignment/project_engine.h"
#include "base/angle_convert.h"
#include "base/batch_steps.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/value_text.h"

namespace qelvix {
namespace {

bool HasDigit(std::string_view text) {
  for (char c : text)
    if (c >= '0' && c <= '9') return true;
  return false;
}

// D.MMSS to radians, symmetric in the sign: -45.30 is -(45°30′), where the
// floor split of AngleConvert would read it as -46° + 70′.
double SignedDmsToRadians(double dms) { return dms < 0 ? -DmsToRadians(-dms) : DmsToRadians(dms); }

// The one-value angle cell written as its two-value form: the second leg
// turns back by the first angle ("90" -> "90;-90", "-30" -> "-30;30").
std::string MirroredAngleText(const std::string& text) {
  if (!text.empty() && text.front() == '-') return text + ";" + text.substr(1);
  return text + ";-" + text;
}

// r = min + (max − min)·u, rounded to 4 decimals; 0 without bounds.
class Noise {
 public:
  Noise(const ForwardSettings& settings, const std::function<double()>& uniform)
      : min_(Val(settings.noiseMin)), max_(Val(settings.noiseMax)), uniform_(uniform) {}
  double Next() const {
    if ((min_ == 0 && max_ == 0) || !uniform_) return 0;
    return RoundHalfEven(min_ + (max_ - min_) * uniform_(), 4);
  }

 private:
  double min_;
  double max_;
  const std::function<double()>& uniform_;
};

bool IsLeftPanel(PanelEdge panel) {
  return panel == PanelEdge::kLeft1 || panel == PanelEdge::kLeft2 || panel == PanelEdge::kLeft3;
}

// How many zones from the centre the panel's outer edge lies (1..3).
int PanelZones(PanelEdge panel) {
  switch (panel) {
    case PanelEdge::kLeft1:
    case PanelEdge::kRight1:
      return 1;
    case PanelEdge::kLeft2:
    case PanelEdge::kRight2:
      return 2;
    case PanelEdge::kLeft3:
    case PanelEdge::kRight3:
      return 3;
    case PanelEdge::kNone:
      break;
  }
  return 0;
}

}  // namespace

std::optional<Column8Mode> Column8ModeOf(std::string_view item) {
  static constexpr Column8Mode kModes[] = {Column8Mode::kDegreeText, Column8Mode::kDms,
                                           Column8Mode::kCrossfallPercent, Column8Mode::kCrossfall};
  for (std::size_t i = 0; i < kColumn8Items.size(); ++i)
    if (item == kColumn8Items[i]) return kModes[i];
  return std::nullopt;
}

std::optional<PanelEdge> PanelEdgeOf(std::string_view item) {
  static constexpr PanelEdge kEdges[] = {PanelEdge::kLeft3,  PanelEdge::kLeft2,  PanelEdge::kLeft1,
                                         PanelEdge::kRight1, PanelEdge::kRight2, PanelEdge::kRight3};
  if (item.empty()) return PanelEdge::kNone;
  for (std::size_t i = 0; i < kPanelItems.size(); ++i)
    if (item == kPanelItems[i]) return kEdges[i];
  return std::nullopt;
}

TwoValueCell ReadTwoValueCell(std::string_view text) {
  const std::size_t semicolon = text.find(';');
  if (semicolon != std::string_view::npos && HasDigit(text.substr(semicolon + 1))) {
    return {ChainageValue(text.substr(0, semicolon)), ChainageValue(text.substr(semicolon + 1))};
  }
  return {ChainageValue(text), std::nullopt};
}

ForwardPlan PrepareForwardBatch(ForwardTable& table, const ForwardSettings& settings) {
  ForwardPlan plan;
  if (table.empty()) table.emplace_back();
  // 1. The listed rows; a chainage in the last row appends an empty one.
  long listed = 0;
  for (std::size_t r = 0; r < table.size() && !table[r][kForwardChainageCol].empty(); ++r) {
    ++listed;
    if (r + 1 == table.size()) table.emplace_back();
  }
  if (listed == 0) {
    plan.status = ForwardStatus::kNoRows;
  } else {
    plan.rows = listed;
    const double interval = Val(settings.interval);
    if (interval != 0 && std::isfinite(interval)) {
      // 3. Interval mode: stakes from row 1's chainage every d up to e, the
      // end itself as the last stake.
      const double start = ChainageValue(table[0][kForwardChainageCol]);
      const double end = ChainageValue(settings.end);
      const double steps = Int((end - start) / interval);
      double n = steps + 1;
      if (end > start + (n - 1) * interval) n += 1;
      if (!std::isfinite(n) || n < 1) n = 1;
      if (n > kMaxBatchRows) {
        plan.status = ForwardStatus::kTooManyRows;
        return plan;
      }
      plan.intervalMode = true;
      plan.interval = interval;
      plan.end = end;
      plan.rows = static_cast<long>(n);
      table.resize(2);
      table.resize(static_cast<std::size_t>(plan.rows) + 1);
    }
  }
  // 2. Every output cell is emptied; rows are numbered by position.
  for (std::size_t r = 0; r < table.size(); ++r) {
    ForwardRow& row = table[r];
    row[kForwardNumberCol] = std::to_string(r + 1);
    for (int c = kForwardXCol; c < kForwardColumnCount; ++c) row[c].clear();
  }
  if (plan.status != ForwardStatus::kOk) return plan;
  // 5. Row 1 defaults: offset 0, angle 90.
  if (table[0][kForwardOffsetCol].empty()) table[0][kForwardOffsetCol] = "0";
  if (table[0][kForwardAngleCol].empty()) table[0][kForwardAngleCol] = "90";
  return plan;
}

long ComputeForwardRows(ForwardTable& table, const ForwardPlan& plan,
                        const ForwardSettings& settings, ProjectEngine& engine,
                        const std::function<double()>& uniform,
                        const std::function<bool(long done, long total)>& progress) {
  if (plan.status != ForwardStatus::kOk) return 0;
  const int decimals = std::clamp(settings.decimals, 0, 4);
  const double thickness = Val(settings.thickness);
  const Noise noise(settings, uniform);
  auto format = [decimals](double value) { return FormatDecimals(value, decimals); };
  // The template of the last panel request: a chainage outside the width
  // tables keeps the widths found before, as the template record does.
  TemplateResult panelTemplate{};

  long done = 0;
  for (std::size_t r = 0; r + 1 < table.size() && !table[r][kForwardChainageCol].empty(); ++r) {
    ForwardRow& row = table[r];
    // 1. Empty offset and angle cells repeat the row above (its first value).
    if (r > 0) {
      if (row[kForwardOffsetCol].empty())
        row[kForwardOffsetCol] = ShortestText(ReadTwoValueCell(table[r - 1][kForwardOffsetCol]).first);
      if (row[kForwardAngleCol].empty())
        row[kForwardAngleCol] = ShortestText(ReadTwoValueCell(table[r - 1][kForwardAngleCol]).first);
    }
    const double chainage = ChainageValue(row[kForwardChainageCol]);

    // 3. The panel's outer edge becomes the offset.
    if (settings.panel != PanelEdge::kNone) {
      const bool left = IsLeftPanel(settings.panel);
      TemplateEvaluation side =
          engine.TemplateElevation(chainage, left ? -kTemplateSideSentinel : kTemplateSideSentinel);
      if (side.templateResult) panelTemplate = *side.templateResult;
      double width = 0;
      for (int zone = 1; zone <= PanelZones(settings.panel); ++zone) width += panelTemplate[zone];
      row[kForwardOffsetCol] = format(left ? -width : width);
    }

    const TwoValueCell offset = ReadTwoValueCell(row[kForwardOffsetCol]);
    const TwoValueCell angle = ReadTwoValueCell(row[kForwardAngleCol]);

    // 6./7. One point, or a second point from the first.
    double x = 0;
    double y = 0;
    AlignmentEvaluation ev = engine.EvaluateAlignment(chainage, offset.first, angle.first);
    if (!ev.outOfRange) {
      x = Val(ev.alignmentText[0]);
      y = Val(ev.alignmentText[1]);
    }
    if (offset.TwoValues()) {
      const double angle1 = angle.first;
      double angle2 = -angle1;
      if (angle.TwoValues())
        angle2 = *angle.second;
      else
        row[kForwardAngleCol] = MirroredAngleText(row[kForwardAngleCol]);
      const double turn1 = SignedDmsToRadians(angle1);
      const double turn2 = SignedDmsToRadians(angle2);
      double length = *offset.second;
      if (settings.perpendicular) {
        const double sine = std::sin(std::fabs(turn2));
        if (sine != 0) length /= sine;
      }
      if (!ev.outOfRange) {
        const double direction = ev.point.azimuthRad + turn1 + turn2;
        x += length * std::cos(direction);
        y += length * std::sin(direction);
      }
    }

    // 8./9. Row number, coordinates with the noise.
    row[kForwardNumberCol] = std::to_string(r + 1);
    row[kForwardXCol] = format(x + noise.Next());
    row[kForwardYCol] = format(y + noise.Next());

    // 10. The design elevation at the offset: square offsets of one value only.
    std::optional<double> crossfall;
    if (!offset.TwoValues() && angle.first == 90) {
      TemplateEvaluation edge = engine.TemplateElevation(chainage, offset.first);
      double z = edge.elevation - thickness;
      if (settings.noiseOnElevation) z += noise.Next();
      row[kForwardEdgeCol] = format(z);
      crossfall = edge.offsetCrossfall;
    }

    // 11. The profile elevation.
    row[kForwardProfileCol] = format(engine.ProfileElevation(chainage).Elevation() - thickness);

    // 12. Azimuth or crossfall.
    std::string& last = row[kForwardAzimuthCol];
    switch (settings.column8) {
      case Column8Mode::kDegreeText:
        last = ev.alignmentText[2];
        break;
      case Column8Mode::kDms:
        last = ev.outOfRange ? ev.alignmentText[2] : ShortestText(ev.point.azimuthDms);
        break;
      case Column8Mode::kCrossfallPercent:
      case Column8Mode::kCrossfall:
        if (crossfall) {
          last = format(*crossfall);
          if (settings.column8 == Column8Mode::kCrossfallPercent) last += "%";
        }
        break;
    }

    // 14. Interval mode: the next stake.
    if (plan.intervalMode && r + 1 < table.size()) {
      std::string& next = table[r + 1][kForwardChainageCol];
      if (plan.end > chainage + plan.interval)
        next = ShortestText(chainage + plan.interval);
      else if (chainage < plan.end)
        next = ShortestText(plan.end);
    }

    ++done;
    if (progress && !progress(done, plan.rows)) break;
  }
  return done;
}

std::function<double()> SystemUniformSource() {
  auto generator = std::make_shared<std::mt19937_64>(std::random_device{}());
  return [generator] { return std::uniform_real_distribution<double>(0.0, 1.0)(*generator); };
}

}  // namespace qelvix
