/*
 * Runs dialogs without a screen: each is a Window record in memory, and its HWND is that record's
 * address, good from CreateDialogWindow until DestroyDialogWindow. RunModalLoop hands the script
 * and this object to PlayUserScript. Typing, pasting and picking work on a control's own state,
 * while clicks, keys and close requests go straight to the dialog's events. EndModalLoop only
 * marks the dialog as ended, which IsOpen then reports.
 */
#include "gesnpx/platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <utility>

#include "gesnpx/platform/window/ControlsByNumber.h"
#include "headless/HeadlessControl.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// Window counts and adds its controls with this one test, so byNumber gets exactly as many as it
// was sized for.
bool IsNumbered(const DialogItem& item) {
  return item.id != 0 && item.id != IDC_STATIC;
}

}  // namespace

struct HeadlessBackend::Window {
  Window(const DialogTemplate& made, DialogEvents& told)
      : dialog(made),
        events(told),
        byNumber(static_cast<std::size_t>(std::ranges::count_if(made.items, IsNumbered))) {
    // Room for every item up front keeps the controls from moving as more are added; byNumber is
    // handed references to them.
    controls.reserve(dialog.items.size());
    for (const DialogItem& item : dialog.items) {
      if (IsNumbered(item)) {
        byNumber.Add(controls.emplace_back(item, events));
      }
    }
  }

  // Borrowed, as events is: both must outlive the window.
  const DialogTemplate& dialog;
  DialogEvents& events;
  // The controls a number reaches, in template order; nothing can reach the others.
  std::vector<HeadlessControl> controls;
  ControlsByNumber<HeadlessControl> byNumber;
  UINT focus = 0;
  bool ended = false;
};

HeadlessBackend::HeadlessBackend(std::vector<UserAction> script) : script_(std::move(script)) {}

HeadlessBackend::~HeadlessBackend() = default;

HeadlessBackend::Window& HeadlessBackend::Of(HWND window) const {
  return *reinterpret_cast<Window*>(window);
}

// The number must be one that byNumber holds, for the result of Find is dereferenced; Control
// answers nullptr for others.
HeadlessControl& HeadlessBackend::ControlOf(HWND window, UINT control) const {
  return *Of(window).byNumber.Find(control);
}

HWND HeadlessBackend::CreateDialogWindow(const DialogTemplate& dialog, DialogEvents& events) {
  // Held by pointer, so that a handle stays good when windows_ grows.
  windows_.push_back(std::make_unique<Window>(dialog, events));
  return reinterpret_cast<HWND>(windows_.back().get());
}

void HeadlessBackend::DestroyDialogWindow(HWND window) {
  std::erase_if(windows_, [&](const auto& made) { return made.get() == &Of(window); });
}

void HeadlessBackend::RunModalLoop(HWND window) {
  Window& open = Of(window);
  // A dialog ended before its loop starts plays none of the script.
  if (open.ended) {
    return;
  }
  PlayUserScript(*this, window, script_, *this);
}

void HeadlessBackend::EndModalLoop(HWND window) {
  Of(window).ended = true;
}

bool HeadlessBackend::IsOpen(HWND window) const {
  return !Of(window).ended;
}

const DialogTemplate& HeadlessBackend::TemplateOf(HWND window) const {
  return Of(window).dialog;
}

ControlView* HeadlessBackend::Control(HWND window, UINT control) {
  return Of(window).byNumber.Find(control);
}

ListView* HeadlessBackend::List(HWND window, UINT control) {
  HeadlessControl* found = Of(window).byNumber.Find(control);
  // Entries exist only in a drop-down list, so the kind is tested first.
  return found && found->Item().kind == ControlKind::ComboBox ? &found->Entries() : nullptr;
}

UINT HeadlessBackend::Focus(HWND window) const {
  return Of(window).focus;
}

void HeadlessBackend::SetFocus(HWND window, UINT control) {
  if (Of(window).byNumber.Find(control)) {
    Of(window).focus = control;
  }
}

void HeadlessBackend::TypeCharacter(HWND window, UINT box, char character) {
  ControlOf(window, box).Type(character);
}

void HeadlessBackend::Paste(HWND window, UINT box, std::string_view text) {
  ControlOf(window, box).Paste(text);
}

void HeadlessBackend::Clear(HWND window, UINT box) {
  HeadlessControl& cleared = ControlOf(window, box);
  // From 0 to -1 is the whole text; an empty box then has no selection and reports no change.
  cleared.SetSelection(0, -1);
  cleared.ClearSelection();
}

void HeadlessBackend::Pick(HWND window, UINT list, int position) {
  ControlOf(window, list).Entries().Select(position);
}

void HeadlessBackend::Click(HWND window, UINT button) {
  Of(window).events.ButtonClicked(button);
}

// Every control hands the dialog's own keys to the dialog.
void HeadlessBackend::PressKey(HWND window, UINT /*control*/, DialogKey key) {
  Of(window).events.KeyPressed(key);
}

void HeadlessBackend::Close(HWND window) {
  Of(window).events.CloseRequested();
}

}  // namespace v1
}  // namespace gesnpx
