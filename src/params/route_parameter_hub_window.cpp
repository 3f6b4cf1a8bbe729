/*
 * Builds the "线路参数" hub. One group holds buttons that open the parameter editors or the parameter
 * folder; the other holds conversions between the parameter files and workbooks, 纬地 text and
 * LandXML. Each button action first calls ProjectReady, which needs a selected project whose
 * folders pass the workspace check. Editors open by window name through AppContext::openWindow,
 * and the conversions call free functions with the session's parameter folder. The Check0 box is
 * read only when "转纬地" runs, where it picks the output format.
 */
#include "params/route_parameter_hub_window.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/hintcad_export.h"
#include "exchange/landxml_export.h"
#include "exchange/landxml_import.h"
#include "files/workbook_host.h"
#include "params/parameter_editor_window.h"
#include "params/landxml_parameter_files.h"
#include "params/route_parameter_export.h"
#include "params/route_parameter_import.h"
#include "platform/qt_strings.h"
#include "workspace/about.h"
#include "workspace/main_window.h"
#include "workspace/session.h"

namespace qelvix {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kOpenTopTwips = 5700;
constexpr int kOpenLeftTwips = 0;
constexpr int kButtonWidth = 112;
constexpr int kButtonHeight = 34;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A button of the hub. Enter works on it as Space does.
QPushButton* MakeHubButton(const char* name, const char* caption, const char* tip,
                           QWidget* parent) {
  auto* button = new QPushButton(U(caption), parent);
  NameParameterControl(button, U(name), U(caption));
  // A null tip leaves the button without a tooltip.
  if (tip) button->setToolTip(U(tip));
  button->setMinimumSize(kButtonWidth, kButtonHeight);
  button->setAutoDefault(true);
  return button;
}

// The editor buttons: control name, caption, tooltip, and the name of the
// window they open through AppContext::openWindow.
struct EditorButton {
  const char* name;
  const char* caption;
  const char* tip;
  const char* window;
};
// The window field, not the caption, is what OpenEditor receives: "超高加宽" opens "路宽横坡" and "地面线"
// opens "横断面图". The order sets each button's place in a grid four columns wide.
constexpr EditorButton kEditorButtons[] = {
    {"平曲线", "平曲线", nullptr, "平曲线"},
    {"竖曲线", "竖曲线", nullptr, "竖曲线"},
    {"超高加宽", "超高加宽", nullptr, "路宽横坡"},
    {"断链", "断 链", nullptr, "断链"},
    {"交点数据", "交点数据", "辅助计算平曲线", "交点数据"},
    {"地面线", "地面线", "中桩原地面和横断面原地面数据", "横断面图"},
};

}  // namespace

// Shown when openWindow is absent or does not open the named window.
std::string WindowNotAvailableText(const std::string& windowName) {
  return "抱歉，本版本暂未提供【" + windowName + "】窗口！";
}

RouteParameterHubWindow::RouteParameterHubWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  // The objectName and the accessible description are the hub name, and the accessible name is the
  // full caption.
  setObjectName(U(kRouteParameterHubName));
  setWindowTitle(U(kWindowCaptionPrefix) + U(kRouteParameterHubTitle));
  setAccessibleName(windowTitle());
  setAccessibleDescription(U(kRouteParameterHubName));

  QLabel* heading = MakeParameterHeading("Qelvix--线路数据输入", this);

  // The editors and the parameter folder.
  auto* editors = new QGroupBox(U("参数编辑"), this);
  NameParameterControl(editors, U("参数编辑"), U("参数编辑"));
  auto* editorGrid = new QGridLayout(editors);
  int placed = 0;
  for (const EditorButton& entry : kEditorButtons) {
    QPushButton* button = MakeHubButton(entry.name, entry.caption, entry.tip, editors);
    connect(button, &QPushButton::clicked, this,
            [this, window = entry.window] { OpenEditor(window); });
    // Four buttons per row: index 4 ("交点数据") lands at row 1, column 0.
    editorGrid->addWidget(button, placed / 4, placed % 4);
    ++placed;
    // The chain-break editor's button is hidden at load.
    if (std::string_view(entry.name) == "断链") button->hide();
  }
  QPushButton* folder = MakeHubButton("参数文件", "参数文件", nullptr, editors);
  connect(folder, &QPushButton::clicked, this, &RouteParameterHubWindow::OpenParameterFolder);
  // placed is 6 after the loop, which puts "参数文件" at row 1, column 2.
  editorGrid->addWidget(folder, placed / 4, placed % 4);

  // The conversions: workbooks and 纬地.
  auto* conversions = new QGroupBox(U("数据转换"), this);
  NameParameterControl(conversions, U("数据转换"), U("数据转换"));
  auto* conversionLayout = new QVBoxLayout(conversions);
  auto* conversionRow = new QHBoxLayout;
  QPushButton* excelToText = MakeHubButton(
      "Excel转txt", "Excel→txt",
      "项目参数文件夹《线路参数录入.xls》Excel表格数据→本软件平竖超高加宽数据文本", conversions);
  connect(excelToText, &QPushButton::clicked, this, &RouteParameterHubWindow::ConvertExcelToText);
  QPushButton* textToExcel = MakeHubButton(
      "txt转Excel", "txt→Excel",
      "本软件平竖超高加宽数据文本→项目参数文件夹《线路参数.xls》EXCEL表格数据", conversions);
  connect(textToExcel, &QPushButton::clicked, this, &RouteParameterHubWindow::ConvertTextToExcel);
  QPushButton* hintCad = MakeHubButton("转纬地", "转纬地",
                                       "纬地交点数据、竖曲线、纵断面线、横断面线格式", conversions);
  connect(hintCad, &QPushButton::clicked, this, &RouteParameterHubWindow::ExportToHintCad);
  check0_ = new QCheckBox(U("标准格式"), conversions);
  NameParameterControl(check0_, QStringLiteral("Check0"), U("标准格式"));
  // Starts checked, so "转纬地" writes the standard column-aligned format unless the box is cleared.
  check0_->setChecked(true);
  conversionRow->addWidget(excelToText);
  conversionRow->addWidget(textToExcel);
  conversionRow->addWidget(hintCad);
  QPushButton* landXmlImport =
      MakeHubButton("LandXML导入", "LandXML导入", "LandXML 1.2文件的平曲线、竖曲线和断链→本项目参数文件", conversions);
  connect(landXmlImport, &QPushButton::clicked, this, &RouteParameterHubWindow::ImportLandXml);
  QPushButton* landXmlExport =
      MakeHubButton("LandXML导出", "LandXML导出", "本项目平曲线、竖曲线和断链→LandXML 1.2文件", conversions);
  connect(landXmlExport, &QPushButton::clicked, this, &RouteParameterHubWindow::ExportLandXml);
  conversionRow->addWidget(check0_);
  conversionRow->addWidget(landXmlImport);
  conversionRow->addWidget(landXmlExport);
  conversionRow->addStretch(1);
  conversionLayout->addLayout(conversionRow);
  // Numbers are always written with their leading zero ("0.7"), whatever the
  // desktop's regional settings, so only the note on the format is shown.
  auto* formatNote = new QLabel(U("转纬地√标准格式为列对齐，否则为空格相连"), conversions);
  NameParameterControl(formatNote, QStringLiteral("Label2"), formatNote->text());
  formatNote->setStyleSheet(QStringLiteral("color: #606060;"));
  conversionLayout->addWidget(formatNote);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(editors);
  layout->addWidget(conversions);
  layout->addStretch(1);

  // Converts twips to pixels: 5700 / 15 = 380 px from the top and 0 from the left. The position is
  // set only at construction.
  move(kOpenLeftTwips / kTwipsPerPixel, kOpenTopTwips / kTwipsPerPixel);
}

bool RouteParameterHubWindow::ProjectReady() {
  const Session& session = context_.session;
  if (!session.HasProject()) {
    context_.dialogs.ShowMessage(kNeedProjectMessage, kCaptionNotice);
    return false;
  }
  // With a project selected, the result is whatever CheckProjectFolders returns for it, with the
  // dialogs passed on for any message.
  return session.workspace.CheckProjectFolders(session.currentProject, context_.dialogs);
}

void RouteParameterHubWindow::OpenEditor(const char* windowName) {
  if (!ProjectReady()) return;
  // A missing openWindow callback and one that returns false both lead to the not-available
  // message.
  if (context_.openWindow && context_.openWindow(windowName)) return;
  context_.dialogs.ShowMessage(WindowNotAvailableText(windowName), kCaptionNotice);
}

void RouteParameterHubWindow::OpenParameterFolder() {
  if (!ProjectReady()) return;
  OpenOrReport(context_.launcher, context_.dialogs, context_.session.ParameterFolder());
}

void RouteParameterHubWindow::ConvertExcelToText() {
  // Without a workbook host the button does nothing and shows no message.
  if (!ProjectReady() || !context_.workbooks) return;
  ConvertExcelToTxt(context_.session.ParameterFolder(), *context_.workbooks, context_.dialogs);
}

void RouteParameterHubWindow::ConvertTextToExcel() {
  if (!ProjectReady() || !context_.workbooks) return;
  ConvertTxtToExcel(context_.session.ParameterFolder(), context_.session.chainagePrefix,
                    *context_.workbooks, context_.dialogs);
}

void RouteParameterHubWindow::ExportToHintCad() {
  if (!ProjectReady()) return;
  // The checkbox state is read at click time: checked gives kStandard, unchecked gives
  // kSpaceJoined.
  ExportHintCad(context_.session.ParameterFolder(), context_.session.currentProject,
                check0_->isChecked() ? HintCadFormat::kStandard : HintCadFormat::kSpaceJoined,
                context_.dialogs);
}

void RouteParameterHubWindow::ImportLandXml() {
  if (!ProjectReady()) return;
  const std::filesystem::path folder = context_.session.ParameterFolder();
  const std::string file =
      context_.dialogs.OpenFileName("LandXML导入", "LandXML文件 (*.xml *.XML);;所有文件 (*)",
                                    folder.string());
  // An empty name means the file dialog was cancelled.
  if (file.empty()) return;
  // The first read names no alignment. When it reports needsChoice, the user picks from
  // alignmentNames and the file is read again with the chosen name.
  LandXmlRead read = ReadLandXmlFile(file, "");
  if (read.needsChoice) {
    QStringList names;
    for (const std::string& name : read.alignmentNames) names << QString::fromStdString(name);
    bool ok = false;
    // Offers the names preselected at the first, not editable. Cancelling sets ok to false and
    // ends the import.
    const QString chosen = QInputDialog::getItem(this, U("LandXML导入"),
                                                 U("文件中有多条线路，请选择一条："), names, 0,
                                                 false, &ok);
    if (!ok) return;
    read = ReadLandXmlFile(file, chosen.toStdString());
  }
  if (!read.Ok()) {
    context_.dialogs.ShowMessage(read.error, kCaptionError);
    return;
  }
  // Builds the question from the summary, a warning when the elements leave gaps, and the list of
  // parameters to be overwritten. The 竖曲线 part appears only when the alignment has a profile.
  // Without gaps or profile, the question ends "导入将改写本项目的平曲线参数和断链参数，是否导入？".
  std::string question = LandXmlSummaryText(*read.alignment) + "\n\n";
  if (!read.alignment->gaps.empty()) question += "线元不衔接！";
  question += "导入将改写本项目的平曲线参数";
  if (!read.alignment->profile.empty()) question += "、竖曲线参数";
  question += "和断链参数，是否导入？";
  if (!context_.dialogs.ConfirmOkCancel(question, "LandXML导入")) return;
  // Files are written only after OK. Any failure is shown with its error text and suppresses the
  // completion message.
  const LandXmlFilesWritten written = WriteLandXmlParameterFiles(*read.alignment, folder);
  if (!written.Ok()) {
    context_.dialogs.ShowMessage(written.error, kCaptionError);
    return;
  }
  context_.dialogs.ShowMessage("LandXML导入完毕！", kCaptionNotice);
}

void RouteParameterHubWindow::ExportLandXml() {
  if (!ProjectReady()) return;
  const Session& session = context_.session;
  // Proposes "<current project>.xml" inside the parameter folder.
  const QString suggested = QString::fromStdString(
      (session.ParameterFolder() / (session.currentProject + ".xml")).string());
  QString file = QFileDialog::getSaveFileName(this, U("LandXML导出"), suggested,
                                              U("LandXML文件 (*.xml)"));
  if (file.isEmpty()) return;
  // Adds ".xml" only when no suffix was typed: "road" becomes "road.xml", while "road.txt" is kept
  // as it is.
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".xml");
  const LandXmlExport result =
      qelvix::ExportLandXml(session.ParameterFolder(), session.currentProject, file.toStdString());
  if (!result.Ok()) {
    context_.dialogs.ShowMessage(result.error, kCaptionError);
    return;
  }
  context_.dialogs.ShowMessage("LandXML导出完毕：" + file.toStdString(), kCaptionNotice);
}

}  // namespace qelvix
