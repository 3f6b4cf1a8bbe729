/*
 * Helpers shared by the structure windows. They build the heading row with its range label and
 * fill that label from a ProjectEngine read of the alignment. They also chain inputs for Enter and
 * Tab, set lock styles, open list files and ask before closing. Each window calls these helpers
 * with its own controls and the shared AppContext.
 */
#include "structures/qt_structure_window_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "alignment/project_engine.h"
#include "base/chainage_text.h"
#include "files/text_file.h"
#include "platform/launcher.h"
#include "platform/qt_controls.h"
#include "workspace/session.h"

namespace qelvix {

namespace {

constexpr const char* kNoAlignmentMessage = "请检查项目的平曲线参数！";
constexpr const char* kQuitQuestion = "你确定要退出本应用程序吗？如果退出，请保存好数据哦";

}  // namespace

void LockInputField(QLineEdit* field, bool locked, bool grey) {
  field->setReadOnly(locked);
  // Three cases: locked and grey gets the grey ground, unlocked gets white, and locked but not
  // grey gets the default style.
  if (locked && grey)
    field->setStyleSheet(QStringLiteral("QLineEdit { background: #d4d0c8; }"));
  else if (!locked)
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
  else
    field->setStyleSheet(QString());
}

void ShowAlignmentRange(AppContext& context, QLabel* label19) {
  const Session& session = context.session;
  // No dialogs are passed, so this engine shows no messages of its own.
  ProjectEngine engine(session.ParameterFolder(), session.transitionModes, nullptr);
  const double start = engine.Elements().Start();
  const double end = engine.Elements().End();
  // A start and an end both at 0 count as no alignment: the label is cleared and the error is
  // shown.
  if (start == 0 && end == 0) {
    label19->clear();
    context.dialogs.ShowMessage(kNoAlignmentMessage, kCaptionError);
    return;
  }
  label19->setText(QString::fromStdString("【平:" + ChainageText(start, session.chainagePrefix) +
                                          "～" + ChainageText(end, session.chainagePrefix) + "】"));
}

QHBoxLayout* MakeHeadingRow(const QString& heading, QLabel** label19, QWidget* parent) {
  *label19 = new QLabel(parent);
  (*label19)->setObjectName(QStringLiteral("Label19"));
  (*label19)->setTextFormat(Qt::PlainText);
  auto* row = new QHBoxLayout;
  // The heading takes the stretch, which pushes Label19 to the right end.
  row->addWidget(MakeHeading(heading, parent), 1);
  row->addWidget(*label19);
  return row;
}

void ChainInputs(QWidget* window, const std::vector<QLineEdit*>& inputs) {
  // The i + 1 < size test avoids size_t underflow, so an empty vector is a no-op.
  for (size_t i = 0; i + 1 < inputs.size(); ++i) {
    QLineEdit* next = inputs[i + 1];
    QObject::connect(inputs[i], &QLineEdit::returnPressed, window, [next] { next->setFocus(); });
    QWidget::setTabOrder(inputs[i], next);
  }
}

void OpenListFile(AppContext& context, const std::filesystem::path& file) {
  // Appending an empty string creates the file, so the editor opens an empty list instead of
  // failing.
  if (!TextFileExists(file)) AppendTextFile(file, "");  // the editor opens an empty list
  OpenOrReport(context.launcher, context.dialogs, file);
}

void AskToCloseWindow(AppContext& context, QWidget* window) {
  if (context.dialogs.ConfirmOkCancel(kQuitQuestion, kCaptionSave)) window->close();
}

}  // namespace qelvix
