// How the main window finds the tool windows: each subsystem registers a
// creator per button (by the button's control name, e.g. "曲线参数1").
// The main window keeps one instance per window: opening an open window
// brings it forward.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <map>

#include "platform/app_context.h"

namespace qelvix {

using WindowCreator = std::function<QWidget*(AppContext& context)>;

struct WindowEntry {
  WindowCreator create;
  bool needsProject = false;  // refuses with "请选择或新建一个项目！" when no project is selected
  QString target;             // an alias: the name of the window it opens
};

class WindowFactory {
 public:
  void Add(const QString& buttonName, WindowCreator create, bool needsProject = false) {
    entries_[buttonName] = {std::move(create), needsProject};
  }
  // A second name for a window registered under target: both open the one
  // instance (a button and a window name that lead to the same window).
  void Alias(const QString& name, const QString& target, bool needsProject = false) {
    entries_[name] = {nullptr, needsProject, target};
  }
  const WindowEntry* Find(const QString& buttonName) const {
    auto it = entries_.find(buttonName);
    return it == entries_.end() ? nullptr : &it->second;
  }
  const std::map<QString, WindowEntry>& Entries() const { return entries_; }

 private:
  std::map<QString, WindowEntry> entries_;
};

// Registration functions, one per subsystem that has windows; each is
// implemented in that subsystem's qt_*_windows.cpp and called by main().
void AddSiteToolWindows(WindowFactory& factory);   // src/tools/qt_site_tool_windows.cpp
void AddParameterWindows(WindowFactory& factory);  // src/params/qt_parameter_windows.cpp
void AddStakeoutWindows(WindowFactory& factory);   // src/stakeout/qt_stakeout_windows.cpp
void AddDrawingWindows(WindowFactory& factory);    // src/drawing/qt_drawing_windows.cpp
void AddStructureWindows(WindowFactory& factory);  // src/structures/qt_structure_windows.cpp

}  // namespace qelvix
