#include "gesnpx/platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <utility>

#include "headless/HeadlessControl.h"

struct HeadlessBackend::Window {
  using Numbered = std::pair<UINT, HeadlessControl*>;

  const DialogTemplate& dialog;
  DialogEvents& events;
  // The controls a number reaches, in template order; nothing can reach the others.
  std::vector<HeadlessControl> controls;
  std::vector<Numbered> byNumber;  // sorted by number
  UINT focus = 0;
  bool ended = false;

  // A search without branches on the numbers: a dialog looks its controls up in no order a
  // branch predictor could learn.
  HeadlessControl* Find(UINT control) const {
    if (byNumber.empty()) {
      return nullptr;
    }
    const Numbered* first = byNumber.data();
    for (std::size_t count = byNumber.size(); count > 1; count -= count / 2) {
      first += first[count / 2].first <= control ? count / 2 : 0;
    }
    return first->first == control ? first->second : nullptr;
  }
};

HeadlessBackend::HeadlessBackend(std::vector<UserAction> script) : script_(std::move(script)) {}

HeadlessBackend::~HeadlessBackend() = default;

HeadlessBackend::Window& HeadlessBackend::Of(HWND window) const {
  return *reinterpret_cast<Window*>(window);
}

HWND HeadlessBackend::CreateDialogWindow(const DialogTemplate& dialog, DialogEvents& events) {
  auto window = std::make_unique<Window>(Window{dialog, events, {}, {}});
  window->controls.reserve(dialog.items.size());
  window->byNumber.reserve(dialog.items.size());
  for (const DialogItem& item : dialog.items) {
    if (item.id != 0 && item.id != IDC_STATIC) {
      window->byNumber.emplace_back(item.id, &window->controls.emplace_back(item, events));
    }
  }
  std::ranges::sort(window->byNumber, {}, &Window::Numbered::first);
  windows_.push_back(std::move(window));
  return reinterpret_cast<HWND>(windows_.back().get());
}

void HeadlessBackend::DestroyDialogWindow(HWND window) {
  std::erase_if(windows_, [&](const auto& made) { return made.get() == &Of(window); });
}

void HeadlessBackend::RunModalLoop(HWND window) {
  Window& open = Of(window);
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
  return Of(window).Find(control);
}

ListView* HeadlessBackend::List(HWND window, UINT control) {
  HeadlessControl* found = Of(window).Find(control);
  return found && found->Item().kind == ControlKind::ComboBox ? &found->Entries() : nullptr;
}

UINT HeadlessBackend::Focus(HWND window) const {
  return Of(window).focus;
}

void HeadlessBackend::SetFocus(HWND window, UINT control) {
  if (Of(window).Find(control)) {
    Of(window).focus = control;
  }
}

HeadlessControl* HeadlessBackend::Reachable(HWND window, UINT control, ControlKind kind) {
  HeadlessControl* found = Of(window).Find(control);
  if (!found || found->Item().kind != kind || !found->Enabled() || !found->Visible() ||
      found->Item().IsGroupBox()) {
    return nullptr;
  }
  Of(window).focus = control;
  return found;
}

void HeadlessBackend::Perform(HWND window, const UserAction& action) {
  Window& open = Of(window);
  switch (action.kind) {
    case UserActionKind::Type:
      // Each key goes where the focus is by then: a handler may have moved it.
      if (Reachable(window, action.control, ControlKind::Edit)) {
        for (const char character : action.text) {
          HeadlessControl* focused = open.Find(open.focus);
          if (open.ended || !focused || focused->Item().kind != ControlKind::Edit) {
            break;
          }
          focused->Type(character);
        }
      }
      break;
    case UserActionKind::Paste:
      if (HeadlessControl* box = Reachable(window, action.control, ControlKind::Edit)) {
        box->Paste(action.text);
      }
      break;
    case UserActionKind::Clear:
      if (HeadlessControl* box = Reachable(window, action.control, ControlKind::Edit)) {
        box->SetSelection(0, -1);
        box->ClearSelection();
      }
      break;
    case UserActionKind::Select:
      if (HeadlessControl* list = Reachable(window, action.control, ControlKind::ComboBox)) {
        if (action.position >= 0 && action.position < list->Entries().Count()) {
          list->Entries().Select(action.position);
        }
      }
      break;
    case UserActionKind::Click:
      if (Reachable(window, action.control, ControlKind::Button)) {
        open.events.ButtonClicked(action.control);
      }
      break;
    case UserActionKind::Key:
      open.events.KeyPressed(action.key);
      break;
    case UserActionKind::Close:
      open.events.CloseRequested();
      break;
    case UserActionKind::Dump:
      break;
  }
}
