/*
 * Carries out the window model's dialog operations on Qt widgets. Creating a dialog makes a window
 * that the backend owns and gives out its address as the handle; calls that take a handle turn it
 * back through Of and pass the work to that window or its controls. A handle therefore holds good
 * only until its window is destroyed.
 */
#include "gesnpx/platform/qt/QtBackend.h"

#include <algorithm>

#include "DialogEditBox.h"
#include "DialogKeys.h"
#include "Latin1.h"
#include "QtDialogWindow.h"

namespace gesnpx {
inline namespace v1 {

QtBackend::QtBackend() = default;

QtBackend::~QtBackend() = default;

// The cast checks nothing: window must come from CreateDialogWindow and still be alive.
QtDialogWindow& QtBackend::Of(HWND window) const {
  return *reinterpret_cast<QtDialogWindow*>(window);
}

HWND QtBackend::CreateDialogWindow(const DialogTemplate& dialog, DialogEvents& events) {
  windows_.push_back(std::make_unique<QtDialogWindow>(dialog, events));
  windows_.back()->setAccessibleDescription(description_);
  return reinterpret_cast<HWND>(windows_.back().get());
}

void QtBackend::DestroyDialogWindow(HWND window) {
  std::erase_if(windows_, [&](const auto& made) { return made.get() == &Of(window); });
}

void QtBackend::RunModalLoop(HWND window) {
  QtDialogWindow& open = Of(window);
  // A dialog ended before its loop starts is never shown.
  if (open.Ended()) {
    return;
  }
  open.show();
  RunShownLoop(window);
  open.hide();
}

void QtBackend::RunShownLoop(HWND window) {
  Of(window).RunLoop();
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
  // Null means either that no control has this number or that the one found has no entries.
  QtControl* found = Of(window).Find(control);
  return found ? found->Entries() : nullptr;
}

UINT QtBackend::Focus(HWND window) const {
  return Of(window).Focus();
}

void QtBackend::SetFocus(HWND window, UINT control) {
  Of(window).SetFocus(control);
}

void QtBackend::SetMessageSubject(HWND window, UINT control) {
  Of(window).SetMessageSubject(control);
}

QWidget& QtBackend::DialogWidget(HWND window) const {
  return Of(window);
}

QWidget& QtBackend::ItemWidget(HWND window, std::size_t index) const {
  return Of(window).At(index).Widget();
}

QWidget* QtBackend::ControlWidget(HWND window, UINT control) const {
  QtControl* found = Of(window).Find(control);
  return found ? &found->Widget() : nullptr;
}

void QtBackend::PasteInto(HWND window, UINT box, std::string_view text) const {
  // The cast of a null pointer gives null, so a missing control and one that is no edit box are
  // both passed over.
  if (auto* edit = dynamic_cast<DialogEditBox*>(ControlWidget(window, box))) {
    edit->PasteText(FromLatin1(text));
  }
}

Qt::Key QtBackend::KeyOf(DialogKey key) noexcept {
  return QtKeyOf(key);
}

// Reaches only windows created afterwards, as each takes the description when it is made.
void QtBackend::SetDescription(std::string_view description) {
  description_ =
      QString::fromLocal8Bit(description.data(), static_cast<qsizetype>(description.size()));
}

}  // namespace v1
}  // namespace gesnpx
