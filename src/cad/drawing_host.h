// The drawing host: the program's counterpart of a running CAD application.
// It holds the active drawing document, shows it, zooms, prompts, lets the
// user pick points and entities, runs the native commands and saves and
// opens drawings as DXF. The desktop program implements it with the drawing
// window (QtDrawingHost); the command-line tool and the tests use
// HeadlessDrawingHost.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cad/drawing_document.h"

namespace qelvix {

// An entity picked by GetEntity and the point where it was picked.
struct EntityPick {
  Entity* entity = nullptr;
  DrawingPoint point;
};

// Result of opening or saving a drawing file.
struct DrawingFileResult {
  bool ok = false;
  std::string error;  // UTF-8 text for the user; "" when ok
};

class DrawingHost {
 public:
  virtual ~DrawingHost() = default;

  // The active document (CadDocument; its model space is CadModelSpace).
  virtual DrawingDocument& Document() = 0;

  // Makes the drawing visible, maximised when asked (CadMaximize).
  virtual void Show(bool maximize) = 0;
  // Brings the drawing in front of the other windows before a pick.
  virtual void BringToFront() = 0;

  virtual void ZoomExtents() = 0;
  // Centres the view on `centre`, showing `viewHeight` drawing units from
  // bottom to top (ZoomCenter).
  virtual void ZoomCenter(const DrawingPoint& centre, double viewHeight) = 0;
  // Redraws after entities were added or changed (Update, Regen).
  virtual void Update() = 0;

  // Shows a line in the status line.
  virtual void Prompt(const std::string& text) = 0;
  // Modal picks. std::nullopt when the user cancelled (Esc) or the pick failed.
  virtual std::optional<DrawingPoint> GetPoint(const std::string& prompt) = 0;
  virtual std::optional<EntityPick> GetEntity(const std::string& prompt) = 0;

  // Runs a command as typed at the command line ("MJ ", "XY "); unknown
  // commands are ignored. Returns false for an unknown command.
  virtual bool SendCommand(const std::string& text) = 0;

  // A new empty document becomes the active one.
  virtual void NewDocument() = 0;
  // Closes the active document and opens a DXF file as the active one; on
  // failure the active document stays.
  virtual DrawingFileResult Open(const std::filesystem::path& path) = 0;
  // Saves the active document as DXF (SaveAs); it is then no longer modified.
  virtual DrawingFileResult SaveAs(const std::filesystem::path& path) = 0;

  // Before the program quits: a modified active document asks
  //   "是否保存对当前图形的修改？"  (Save / Discard / Cancel).
  // Save saves it (asking for a file name when it has none), Discard drops
  // the changes. False when the user chose Cancel or the drawing was not
  // saved: the caller stops, and the drawing stays as it is.
  virtual bool AskToSaveChanges() = 0;
};

// A drawing host without a window: for the command-line tool and for tests.
// Picks are answered from queues (an empty queue answers "cancelled");
// prompts and commands are recorded.
class HeadlessDrawingHost : public DrawingHost {
 public:
  DrawingDocument& Document() override { return document; }
  void Show(bool maximize) override {
    shown = true;
    maximized = maximize;
  }
  void BringToFront() override { ++frontRequests; }
  void ZoomExtents() override { document.ZoomExtents(); }
  void ZoomCenter(const DrawingPoint& centre, double viewHeight) override {
    document.ZoomCenter(centre, viewHeight);
  }
  void Update() override {}
  void Prompt(const std::string& text) override { prompts.push_back(text); }
  std::optional<DrawingPoint> GetPoint(const std::string& prompt) override;
  std::optional<EntityPick> GetEntity(const std::string& prompt) override;
  bool SendCommand(const std::string& text) override;
  void NewDocument() override { document = DrawingDocument(); }
  DrawingFileResult Open(const std::filesystem::path& path) override;
  DrawingFileResult SaveAs(const std::filesystem::path& path) override;
  // Nobody to ask: nothing is saved or dropped.
  bool AskToSaveChanges() override { return true; }

  DrawingDocument document;
  bool shown = false;
  bool maximized = false;
  int frontRequests = 0;
  std::vector<std::string> prompts;   // every prompt, in order
  std::vector<std::string> commands;  // every SendCommand text
  // Answers to GetPoint; GetEntity picks the entity nearest to its answer
  // (within pickTolerance drawing units), or fails when there is none.
  std::deque<std::optional<DrawingPoint>> pointAnswers;
  std::deque<std::optional<DrawingPoint>> entityAnswers;
  double pickTolerance = 0.5;
};

}  // namespace qelvix
