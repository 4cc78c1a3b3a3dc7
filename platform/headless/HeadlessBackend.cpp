#include "gesnpx/platform/headless/HeadlessBackend.h"

#include <bit>
#include <utility>

#include "headless/HeadlessControl.h"

struct HeadlessBackend::Window {
  struct Slot {
    UINT number = 0;  // 0: free
    HeadlessControl* control = nullptr;
  };

  const DialogTemplate& dialog;
  DialogEvents& events;
  // The controls a number reaches, in template order; nothing can reach the others.
  std::vector<HeadlessControl> controls;
  // An open-addressed table by number. A template numbers its items one after another, so
  // each number lands in a slot of its own and a lookup takes one probe.
  std::vector<Slot> byNumber;
  UINT focus = 0;
  bool ended = false;

  std::size_t Mask() const noexcept { return byNumber.size() - 1; }

  void Index(HeadlessControl& control) {
    std::size_t slot = control.Item().id & Mask();
    while (byNumber[slot].number != 0) {
      slot = (slot + 1) & Mask();
    }
    byNumber[slot] = {control.Item().id, &control};
  }

  HeadlessControl* Find(UINT control) const {
    if (control == 0) {
      return nullptr;
    }
    for (std::size_t slot = control & Mask();; slot = (slot + 1) & Mask()) {
      if (byNumber[slot].number == control || byNumber[slot].number == 0) {
        return byNumber[slot].control;
      }
    }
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
  for (const DialogItem& item : dialog.items) {
    if (item.id != 0 && item.id != IDC_STATIC) {
      window->controls.emplace_back(item, events);
    }
  }
  // At most half full, so that every probe ends at a free slot.
  window->byNumber.resize(std::bit_ceil(2 * window->controls.size() + 1));
  for (HeadlessControl& control : window->controls) {
    window->Index(control);
  }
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
    case UserActionKind::SelectText:
      if (HeadlessControl* list = Reachable(window, action.control, ControlKind::ComboBox)) {
        list->Entries().Select(FindListEntry(list->Entries(), action.text));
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
    case UserActionKind::Expect:
    case UserActionKind::Stop:
      break;
  }
}
