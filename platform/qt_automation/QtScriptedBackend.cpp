#include "gesnpx/platform/qt_automation/QtScriptedBackend.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "LostDisplay.h"
#include "WindowManagerFrame.h"
#include "gesnpx/platform/file/SafeSave.h"
#include "gesnpx/platform/qt_automation/MessageBoxAnswerer.h"

namespace gesnpx {
inline namespace v1 {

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
    neverShown_ = true;
    return;
  }
  // The focus shows only in the active window; a window system may refuse to activate it.
  shown.activateWindow();
  static_cast<void>(QTest::qWaitForWindowActive(&shown));
  nextScreenshot_ = 0;
  PlayUserScript(*this, window, script_, *this);
  TakeScreenshots(window, script_.size());
}

void QtScriptedBackend::Playing(HWND window, std::size_t played) {
  EndIfDisplayLost();
  TakeScreenshots(window, played);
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

namespace {

// Long enough for a window manager on a busy machine; the wait ends once it has done its part.
constexpr int kFrameLimitMs = 20'000;

// The window as a person sees it: where a window manager framed it, the part of the screen
// under the frame, title bar included; otherwise the window's own drawing.
QPixmap Picture(QWidget& shown) {
  QScreen* screen = shown.screen();
  const std::optional<QRect> frame =
      screen && QGuiApplication::platformName() == QLatin1String("xcb")
          ? WindowManagerFrame(shown, kFrameLimitMs)
          : std::nullopt;
  if (!frame) {
    return shown.grab();
  }
  // What is on the screen is the last drawing sent; the state as it stands now goes first.
  shown.repaint();
  // The frame's area is in the X server's pixels, the screen's in Qt's.
  const qreal ratio = screen->devicePixelRatio();
  const auto scaled = [ratio](int pixels) { return qRound(pixels / ratio); };
  return screen->grabWindow(0, scaled(frame->x()), scaled(frame->y()), scaled(frame->width()),
                            scaled(frame->height()));
}

}  // namespace

bool QtScriptedBackend::SaveScreenshot(HWND window, const std::string& path) const {
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !Picture(DialogWidget(window)).save(&buffer, "PNG")) {
    return false;
  }
  return SaveFileSafely(path.c_str(), {reinterpret_cast<const BYTE*>(png.constData()),
                                       static_cast<std::size_t>(png.size())});
}

}  // namespace v1
}  // namespace gesnpx
