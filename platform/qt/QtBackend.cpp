#include "gesnpx/platform/qt/QtBackend.h"

#include <QBuffer>
#include <QTest>
#include <algorithm>

#include "QtDialogWindow.h"
#include "gesnpx/platform/file/SafeSave.h"
#include "gesnpx/platform/qt/MessageBoxAnswerer.h"

QtBackend::QtBackend() = default;

QtBackend::~QtBackend() = default;

void QtBackend::SetScript(std::vector<UserAction> script,
                          std::vector<ScriptScreenshot> screenshots) {
  script_ = std::move(script);
  // A box may come before the modal loop: from the launch, or while the dialog starts.
  if (!answerer_) {
    answerer_ = std::make_unique<MessageBoxAnswerer>();
  }
  screenshots_ = std::move(screenshots);
  std::stable_sort(screenshots_.begin(), screenshots_.end(),
                   [](const auto& a, const auto& b) { return a.afterActions < b.afterActions; });
}

QtDialogWindow& QtBackend::Of(HWND window) const {
  return *reinterpret_cast<QtDialogWindow*>(window);
}

HWND QtBackend::CreateDialogWindow(const DialogTemplate& dialog, DialogEvents& events) {
  windows_.push_back(std::make_unique<QtDialogWindow>(dialog, events));
  return reinterpret_cast<HWND>(windows_.back().get());
}

void QtBackend::DestroyDialogWindow(HWND window) {
  std::erase_if(windows_, [&](const auto& made) { return made.get() == &Of(window); });
}

void QtBackend::RunModalLoop(HWND window) {
  QtDialogWindow& open = Of(window);
  if (open.Ended()) {
    return;
  }
  open.show();
  if (script_) {
    PlayScript(window);
  } else {
    open.RunLoop();
  }
  open.hide();
}

void QtBackend::PlayScript(HWND window) {
  QtDialogWindow& open = Of(window);
  if (!QTest::qWaitForWindowExposed(&open)) {
    return;
  }
  nextScreenshot_ = 0;
  PlayUserScript(*this, window, *script_, *this);
  TakeScreenshots(window, script_->size());
}

void QtBackend::TakeScreenshots(HWND window, std::size_t played) {
  for (; nextScreenshot_ < screenshots_.size() &&
         screenshots_[nextScreenshot_].afterActions <= played;
       ++nextScreenshot_) {
    if (!SaveScreenshot(window, screenshots_[nextScreenshot_].path)) {
      unsaved_.push_back(screenshots_[nextScreenshot_].path);
    }
  }
}

void QtBackend::EndModalLoop(HWND window) {
  Of(window).End();
}

bool QtBackend::IsOpen(HWND window) const {
  return !Of(window).Ended();
}

const DialogTemplate& QtBackend::TemplateOf(HWND window) const {
  return Of(window).Template();
}

ControlView* QtBackend::Control(HWND window, UINT control) {
  return Of(window).Find(control);
}

ListView* QtBackend::List(HWND window, UINT control) {
  QtControl* found = Of(window).Find(control);
  return found ? found->Entries() : nullptr;
}

UINT QtBackend::Focus(HWND window) const {
  return Of(window).Focus();
}

void QtBackend::SetFocus(HWND window, UINT control) {
  Of(window).SetFocus(control);
}

QWidget& QtBackend::DialogWidget(HWND window) const {
  return Of(window);
}

QWidget& QtBackend::ItemWidget(HWND window, std::size_t index) const {
  return Of(window).At(index).Widget();
}

bool QtBackend::SaveScreenshot(HWND window, const std::string& path) const {
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !Of(window).grab().save(&buffer, "PNG")) {
    return false;
  }
  return SaveFileSafely(path.c_str(), {reinterpret_cast<const BYTE*>(png.constData()),
                                       static_cast<std::size_t>(png.size())});
}
