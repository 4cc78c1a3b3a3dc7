#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gesnpx/platform/help/Help.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "gesnpx/platform/window/WindowObserver.h"

// Prints what happens while plchost settings runs, one event a line as it happens: as JSON
// objects, or as readable lines. It is the message and help presenter and the window
// observer of the run; every message box is answered with OK.
class EventPrinter : public MessagePresenter, public HelpPresenter, public WindowObserver {
 public:
  EventPrinter(std::ostream& out, bool json) : out_(out), json_(json) {}

  int Present(std::string_view text, UINT style, UINT help) override;
  void Open(std::string_view file, UINT command, DWORD_PTR data) override;
  void StateReported(const DialogState& state) override;
  void FocusMoved(UINT control) override;
  void DialogClosed(long result) override;

  void Launched(bool result);
  // The file at path as it stands now; nothing there counts as no file.
  void FileAfter(const std::string& path);

 private:
  void Print(const nlohmann::ordered_json& event, const std::string& readable);

  std::ostream& out_;
  bool json_;
};
