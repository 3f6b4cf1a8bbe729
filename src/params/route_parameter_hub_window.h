// The window 参数, the route parameter hub of the selected project: opens the
// parameter editors and the parameter folder, converts the parameter files
// to and from the route-parameter workbooks, and exports the project to 纬地.
#pragma once

#include <QWidget>
#include <string>

#include "platform/app_context.h"

class QCheckBox;

namespace qelvix {

inline constexpr const char* kRouteParameterHubName = "参数";
inline constexpr const char* kRouteParameterHubTitle = "线路设计参数录入";

// Shown when a window the hub opens is not part of this program (a message
// of this program, caption "提示").
std::string WindowNotAvailableText(const std::string& windowName);

class RouteParameterHubWindow : public QWidget {
  Q_OBJECT

 public:
  explicit RouteParameterHubWindow(AppContext& context, QWidget* parent = nullptr);

 private:
  // The project the buttons act on: false (after the message) when none is
  // selected or its folders are gone.
  bool ProjectReady();
  void OpenEditor(const char* windowName);
  void OpenParameterFolder();
  void ConvertExcelToText();
  void ConvertTextToExcel();
  void ExportToHintCad();
  // "LandXML导入": a LandXML file's alignment, profile and chain breaks into
  // the parameter files, after showing what it found; "LandXML导出": the
  // reverse, to a file the user names.
  void ImportLandXml();
  void ExportLandXml();

  AppContext& context_;
  QCheckBox* check0_ = nullptr;
};

}  // namespace qelvix
