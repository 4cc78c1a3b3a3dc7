#pragma once

#include <QMessageBox>
#include <QObject>
#include <string>
#include <vector>

#include "gesnpx/platform/base/Export.h"

namespace gesnpx {
inline namespace v1 {

// Answers every message box that opens while it lives with a click on its OK button, once the
// box is on screen, and keeps what each one showed.
class GESNPX_API MessageBoxAnswerer : public QObject {
 public:
  struct Answered {
    std::string text;  // Latin-1
    QMessageBox::Icon icon;
    bool onlyOk;         // its one button was OK
    bool modalToDialog;  // the box had a parent window and was modal to it
  };

  MessageBoxAnswerer();
  ~MessageBoxAnswerer() override;
  MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
  MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

  const std::vector<Answered>& Boxes() const noexcept { return boxes_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Answer(QMessageBox& box);

  std::vector<Answered> boxes_;
};

}  // namespace v1
}  // namespace gesnpx
