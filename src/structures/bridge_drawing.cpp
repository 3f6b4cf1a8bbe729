/*
 * Draws computed bridge piers into a CAD drawing and runs the plan-drawing action shared by the
 * bridge and bearing-pad windows. DrawIntoPlanDrawing connects, opens the plan file or starts a
 * new drawing, then hands the connection to `draw` (for bridges, DrawBridge). After that it zooms,
 * asks and saves, and its outcome tells the caller how far it got. DrawPier sets the layer before
 * each group, since every call draws on the current layer.
 */
#include "structures/bridge_drawing.h"

#include <system_error>
#include <vector>

#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "platform/dialogs.h"

namespace qelvix {

namespace {

constexpr double kNumberHeight = 1.3;
constexpr double kNumberCircleRadius = 2;
constexpr double kChainageHeight = 2;

// The two outlines of a beam pair: 1# → 2# → 4# → 3# → 1# and 5# → 6# → 8# → 7# → 5#.
void BeamOutlines(CadConnection& cad, const BeamPair& pair) {
  // Corners 1# and 2# sit on the outer end face and 3#, 4# on the inner one, so 1#→2#→4#→3# walks
  // round the beam where 1#→2#→3#→4# would cross it.
  const auto& k = pair.corners;
  CadPolylineThrough(cad, {k[0], k[1], k[3], k[2], k[0]});
  CadPolylineThrough(cad, {k[4], k[5], k[7], k[6], k[4]});
}

}  // namespace

void CadPolylineThrough(CadConnection& cad, std::initializer_list<PlanePoint> points) {
  std::vector<double> coordinates;
  for (const PlanePoint& p : points) {
    // Easting goes first and northing second, because survey points keep X as northing.
    coordinates.push_back(RoundHalfEven(p.y, 4));
    coordinates.push_back(RoundHalfEven(p.x, 4));
  }
  CadPolyline(cad, coordinates);
}

void DrawPier(CadConnection& cad, const PierResult& pier, double columnDiameter,
              const std::string& prefix) {
  const PierPoints& p = pier.points;
  CadSetLayer(cad, kBridgeBeamLayer);
  BeamOutlines(cad, p.capBeams);
  CadSetLayer(cad, kBridgeAxisLayer);
  CadPolylineThrough(cad, {p.capBeams.axisLeft, p.capBeams.axisRight});

  CadSetLayer(cad, kBridgeBeamLayer);
  for (const PlanePoint& column : p.columns)
    CadCircleXY(cad, RoundHalfEven(column.x, 4), RoundHalfEven(column.y, 4), columnDiameter / 2);
  CadSetLayer(cad, kBridgeAxisLayer);
  // 0# and 3# are the outer columns, so this line spans all four.
  CadPolylineThrough(cad, {p.columns[0], p.columns[3]});

  if (p.pileCaps) {
    CadSetLayer(cad, kBridgePileCapLayer);
    BeamOutlines(cad, *p.pileCaps);
    CadSetLayer(cad, kBridgeAxisLayer);
    CadPolylineThrough(cad, {p.pileCaps->axisLeft, p.pileCaps->axisRight});
  }

  CadSetLayer(cad, kBridgeNumberLayer);
  // Rounded once so that the number and its circle share one centre.
  const PlanePoint n{RoundHalfEven(pier.numberLabel.x, 4), RoundHalfEven(pier.numberLabel.y, 4)};
  CadTextMiddleCenter(cad, ShortestText(pier.number), n.x, n.y, pier.tangentRad, kNumberHeight, 1);
  CadCircleXY(cad, n.x, n.y, kNumberCircleRadius);
  CadTextMiddleLeft(cad, ChainageText(pier.chainage, prefix),
                    RoundHalfEven(pier.chainageLabel.x, 4), RoundHalfEven(pier.chainageLabel.y, 4),
                    pier.tangentRad, kChainageHeight, 1);
}

void DrawBridge(CadConnection& cad, const BridgeRun& run, double columnDiameter,
                const std::string& prefix) {
  for (const PierResult& pier : run.piers) {
    // ComputeBridge leaves at most one failed pier, as the last one; it has no points, so drawing
    // stops there.
    if (!pier.ok) break;
    // Without an application object the view stays where it is, and the pier is still drawn.
    if (cad.app)
      cad.app->ZoomCenter(MakeDrawingPoint(pier.centre.x, pier.centre.y), kPierZoomHeight);
    DrawPier(cad, pier, columnDiameter, prefix);
  }
}

StructurePlanOutcome DrawIntoPlanDrawing(DrawingHost* host, Dialogs& dialogs,
                                         const StructurePlanRequest& request,
                                         const std::string& saveQuestion,
                                         const std::function<bool(CadConnection&)>& draw) {
  CadConnection cad = CadConnect(host, request.maximize, dialogs);
  if (cad.unavailable) return StructurePlanOutcome::kStopped;

  std::error_code ec;
  // The error_code keeps a failed check from throwing; such a failure counts as no file.
  if (std::filesystem::is_regular_file(request.file, ec)) {
    // Opening the plan closes the active drawing: its unsaved work is asked about first.
    if (!host->AskToSaveChanges()) return StructurePlanOutcome::kStopped;
    const DrawingFileResult opened = host->Open(request.file);
    if (!opened.ok) {
      dialogs.ShowMessage(opened.error, kCaptionError);
      return StructurePlanOutcome::kFailed;
    }
    cad.document = &host->Document();
    CadCreateLayers(cad);
  } else if (request.ask) {
    // OK stops. Cancel goes on into whatever drawing the connection already has, and the save
    // below creates the file.
    if (dialogs.ConfirmOkCancel(kPlanMissingMessage, kCaptionNotice))
      return StructurePlanOutcome::kStopped;
  } else {
    host->NewDocument();
    cad.document = &host->Document();
    CadCreateLayers(cad);
  }

  if (!draw(cad)) return StructurePlanOutcome::kNotSaved;
  host->ZoomExtents();
  if (request.ask && !dialogs.ConfirmOkCancel(saveQuestion, kCaptionNotice))
    return StructurePlanOutcome::kNotSaved;
  const DrawingFileResult saved = host->SaveAs(request.file);
  if (!saved.ok) {
    dialogs.ShowMessage(saved.error, kCaptionError);
    return StructurePlanOutcome::kFailed;
  }
  return StructurePlanOutcome::kSaved;
}

}  // namespace qelvix
