// The window 单线元: one line element given by its seven values, evaluated
// at a chainage and offset; elements are chained by copying the point found
// into the start of the next one.
#pragma once

#include <QWidget>
#include <map>
#include <string>

#include "platform/app_context.h"
#include "tools/single_line_element.h"

class QLineEdit;

namespace qelvix {

class SingleLineElementWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SingleLineElementWindow(AppContext& context, QWidget* parent = nullptr);

  void Compute();          // 计算 "计算(&A)"
  void CopyToNextGroup();  // 下一组 "←复制到左侧"
  void ClearElement();     // 清空

 private:
  SingleLineElementFields Fields() const;
  QLineEdit* F(const char* name) const { return fields_.at(name); }

  AppContext& context_;
  std::map<std::string, QLineEdit*> fields_;
};

}  // namespace qelvix
