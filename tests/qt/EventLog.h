#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "gesnpx/platform/help/Help.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "gesnpx/platform/window/WindowObserver.h"

// Everything a host hears of a dialog, one line per event in the order they happen: the
// observer's reports, the messages shown and the help asked for.
class EventLog : public WindowObserver, public MessagePresenter, public HelpPresenter {
 public:
  const std::vector<std::string>& Lines() const noexcept { return lines_; }

  void StateReported(const DialogState& state) override {
    std::ostringstream line;
    line << "state focus " << state.focus;
    for (const ControlState& control : state.controls) {
      line << " | " << control.id << " '" << control.text << "'";
      for (const std::string& item : control.items) {
        line << " [" << item << "]";
      }
      line << " sel " << control.selection << (control.enabled ? "" : " disabled")
           << (control.visible ? "" : " hidden");
    }
    lines_.push_back(line.str());
  }
  void FocusMoved(UINT control) override { Add("focus " + std::to_string(control)); }
  void DialogClosed(long result) override { Add("closed " + std::to_string(result)); }
  int Present(std::string_view text, UINT style, UINT help) override {
    Add("message '" + std::string(text) + "' " + std::to_string(style) + " " +
        std::to_string(help));
    return IDOK;
  }
  void Open(std::string_view file, UINT command, DWORD_PTR data) override {
    Add("help " + std::string(file) + " " + std::to_string(command) + " " + std::to_string(data));
  }

 private:
  void Add(std::string line) { lines_.push_back(std::move(line)); }

  std::vector<std::string> lines_;
};

// Installs a log as observer and both presenters for the life of a scope.
class ScopedEventLog {
 public:
  explicit ScopedEventLog(EventLog& log) noexcept : observer_(log), messages_(log), help_(log) {}

 private:
  ScopedWindowObserver observer_;
  ScopedMessagePresenter messages_;
  ScopedHelpPresenter help_;
};
