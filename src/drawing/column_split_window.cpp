/*
 * Builds the 分列 window and drives the column split from it. LoadLines asks for a file, keeps the
 * first ten fields of each line in records_ and lists the lines in combo1_. Convert passes
 * records_ and the two count texts to RunColumnSplit, which shows the resulting sheet. Choosing a
 * line in combo1_ updates label1_ with its position, and a successful Convert sets label1_ to
 * count/count.
 */
#include "drawing/column_split_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/value_text.h"
#include "drawing/column_split_table.h"
#include "drawing/ground_lines.h"
#include "drawing/qt_ground_line_controls.h"
#include "platform/qt_controls.h"
#include "files/text_file.h"
#include "files/workbook_host.h"
#include "workspace/about.h"

namespace qelvix {

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr const char* kFileFilter = "表格文件(*.csv);;文本文件(*.txt);;表格文件(*.xls)";

// Count fields go through NumericKeyFilter and are at most 120 pixels wide; NameControl gives each
// its object name and label.
QLineEdit* MakeCountField(const char* name, const char* label, const char* text, QWidget* parent) {
  auto* field = new QLineEdit(U(text), parent);
  NameControl(field, U(name), U(label));
  InstallGroundLineKeyFilter(field, &NumericKeyFilter);
  field->setMaximumWidth(120);
  return field;
}

}  // namespace

ColumnSplitWindow::ColumnSplitWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setObjectName(U(kColumnSplitWindowName));
  setWindowTitle(U(kWindowCaptionPrefix) + U(kColumnSplitWindowTitle));
  setAccessibleName(windowTitle());
  setAccessibleDescription(objectName());

  auto* open = new QPushButton(U("打开数据文件:"), this);
  NameControl(open, U("打开中桩"), U("打开数据文件:"));
  open->setAutoDefault(true);
  combo1_ = new QComboBox(this);
  NameControl(combo1_, QStringLiteral("Combo1"), U("数据"));
  combo1_->setMinimumWidth(260);
  combo1_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo1_->setMinimumContentsLength(24);
  label1_ = new QLabel(this);
  NameControl(label1_, QStringLiteral("Label1"), QString());
  label1_->setMinimumWidth(70);
  connect(open, &QPushButton::clicked, this, &ColumnSplitWindow::LoadLines);
  // ShowLinePosition writes the selected line's position into label1_ whenever the selection
  // changes.
  connect(combo1_, &QComboBox::currentIndexChanged, this,
          [this] { ShowLinePosition(combo1_, label1_); });

  // The initial text of 每页行数 is the program's own and reads as 0.
  text1_ = MakeCountField("Text1", "每页行数:", "横断面之间距离", this);
  text2_ = MakeCountField("Text2", "每页分列:", "2", this);
  auto* rowsLabel = new QLabel(U("每页行数:"), this);
  rowsLabel->setBuddy(text1_);
  auto* blocksLabel = new QLabel(U("每页分列:"), this);
  blocksLabel->setBuddy(text2_);
  auto* convert = new QPushButton(U("转换"), this);
  NameControl(convert, U("转换"), U("转换"));
  convert->setAutoDefault(true);
  convert->setMinimumHeight(32);
  connect(convert, &QPushButton::clicked, this, &ColumnSplitWindow::Convert);

  // Row 0 holds the open button, the line list spanning three columns and the position label; row
  // 1 holds both count fields and 转换. Columns 1 and 3 take the spare width.
  auto* grid = new QGridLayout;
  grid->addWidget(open, 0, 0);
  grid->addWidget(combo1_, 0, 1, 1, 3);
  grid->addWidget(label1_, 0, 4);
  grid->addWidget(rowsLabel, 1, 0, Qt::AlignRight);
  grid->addWidget(text1_, 1, 1);
  grid->addWidget(blocksLabel, 1, 2, Qt::AlignRight);
  grid->addWidget(text2_, 1, 3);
  grid->addWidget(convert, 1, 4);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
}

void ColumnSplitWindow::LoadLines() {
  // The dialog starts in the program's folder.
  const std::string file = context_.dialogs.OpenFileName(
      "选择中桩文件", kFileFilter, ToUtf8(QCoreApplication::applicationDirPath()));
  // A name that IsGroundLineFileName rejects shows the message and keeps the records loaded
  // earlier.
  if (!IsGroundLineFileName(file)) {
    context_.dialogs.ShowMessage(kColumnSplitWrongFileText, kWrongFileCaption);
    return;
  }
  const std::vector<std::string> lines = SplitLines(ReadTextFile(QStringToPath(ToQString(file))));
  // records_ is cleared only after the name passes, so each load replaces the previous lines and a
  // wrong file leaves them usable by Convert.
  records_.clear();
  records_.reserve(lines.size());
  for (const std::string& line : lines) records_.push_back(ColumnSplitFields(line));
  ShowLoadedLines(combo1_, label1_, lines);
}

void ColumnSplitWindow::Convert() {
  // Without a workbook host there is nowhere to show the sheet, and no message is given.
  if (!context_.workbooks) return;
  if (!RunColumnSplit(records_, ToUtf8(text1_->text()), ToUtf8(text2_->text()), context_.dialogs,
                      *context_.workbooks))
    return;
  const auto count = static_cast<long long>(records_.size());
  // For example, 25 loaded lines show 25/25.
  label1_->setText(QStringLiteral("%1/%2").arg(count).arg(count));
  // The window is brought back in front after the workbook has been shown.
  raise();
  activateWindow();
}

}  // namespace qelvix
