// What the structure windows (结构物, 桥梁, 支座桩基) share: locking an input field, the
// alignment range label, opening a list file in the editor and the question
// before closing.
#pragma once

#include <QString>
#include <filesystem>
#include <vector>

#include "platform/app_context.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace qelvix {

// Locks or unlocks an input; `grey` gives a locked field the grey ground of
// the angle and length fields (an unlocked one is white).
void LockInputField(QLineEdit* field, bool locked, bool grey);

// Label19: "【平:" start "～" end "】" with the ChainagePrefix; with no line
// element the message "请检查项目的平曲线参数！" ("错误提示").
void ShowAlignmentRange(AppContext& context, QLabel* label19);

// The heading line with the range label Label19 at its right end.
QHBoxLayout* MakeHeadingRow(const QString& heading, QLabel** label19, QWidget* parent);

// Enter in one input moves on to the next (the last one keeps the focus);
// Tab follows the same order.
void ChainInputs(QWidget* window, const std::vector<QLineEdit*>& inputs);

// Opens a list file of the project in the editor (created empty when missing).
void OpenListFile(AppContext& context, const std::filesystem::path& file);

// "你确定要退出本应用程序吗？如果退出，请保存好数据哦" ("保存提示"); OK closes the window.
void AskToCloseWindow(AppContext& context, QWidget* window);

}  // namespace qelvix
