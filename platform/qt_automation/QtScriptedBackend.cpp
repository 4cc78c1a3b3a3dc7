#include "gesnpx/platform/qt_automation/QtScriptedBackend.h"

#include <QBuffer>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "gesnpx/platform/file/SafeSave.h"
#include "gesnpx/platform/qt_automation/MessageBoxAnswerer.h"

QtScriptedBackend::QtScriptedBackend(std::vector<UserAction> script,
                                     std::vector<ScriptScreenshot> screenshots)
    : script_(std::move(script)),
      screenshots_(std::move(screenshots)),
      // A box may come before the modal loop: from the launch, or while the dialog starts.
      answerer_(std::make_unique<MessageBoxAnswerer>()) {
  std::stable_sort(screenshots_.begin(), screenshots_.end(),
                   [](const auto& a, const auto& b) { return a.afterActions < b.afterActions; });
}

QtScriptedBackend::~QtScriptedBackend() = default;

void QtScriptedBackend::RunShownLoop(HWND window) {
  QWidget& shown = DialogWidget(window);
  if (!QTest::qWaitForWindowExposed(&shown)) {
    return;
  }
  // The focus shows only in the active window; a window system may refuse to activate it.
  shown.activateWindow();
  static_cast<void>(QTest::qWaitForWindowActive(&shown));
  nextScreenshot_ = 0;
  PlayUserScript(*this, window, script_, *this);
  TakeScreenshots(window, script_.size());
}

void QtScriptedBackend::TakeScreenshots(HWND window, std::size_t played) {
  for (; nextScreenshot_ < screenshots_.size() &&
         screenshots_[nextScreenshot_].afterActions <= played;
       ++nextScreenshot_) {
    if (!SaveScreenshot(window, screenshots_[nextScreenshot_].path)) {
      unsaved_.push_back(screenshots_[nextScreenshot_].path);
    }
  }
}

bool QtScriptedBackend::SaveScreenshot(HWND window, const std::string& path) const {
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !DialogWidget(window).grab().save(&buffer, "PNG")) {
    return false;
  }
  return SaveFileSafely(path.c_str(), {reinterpret_cast<const BYTE*>(png.constData()),
                                       static_cast<std::size_t>(png.size())});
}
