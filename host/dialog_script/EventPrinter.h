#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "JsonWriter.h"
#include "StandardOutput.h"
#include "dialog_script/ChangedFields.h"

#include "gesnpx/platform/help/Help.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "gesnpx/platform/window/WindowObserver.h"

// Which events are printed: every one as a readable line or as a JSON object, or only the
// dialog's messages, as readable lines, for a run that ends with a summary of its own.
enum class EventLines : std::uint8_t { kReadable, kJson, kMessages };

// Prints what happens while plchost settings runs, one event a line as it happens. It is the
// message and help presenter and the window observer of the run; every message box is
// answered with OK.
class EventPrinter : public MessagePresenter, public HelpPresenter, public WindowObserver {
 public:
  explicit EventPrinter(EventLines lines) : lines_(lines), writer_(out_) {}

  int Present(std::string_view text, UINT style, UINT help) override;
  void Open(std::string_view file, UINT command, DWORD_PTR data) override;
  void StateReported(const DialogState& state) override;
  void FocusMoved(UINT control) override;
  void DialogClosed(long result) override;
  // plchost's own actions name the dialog's controls only (the parser checks them), so the step
  // at the action tells why.
  void ScriptStopped(std::size_t action, ScriptStop reason, const DialogState& state) override;
  void ActionsOutlived(std::size_t action) override;

  void Launched(bool result);
  // What a run that gave values did, as the last event; printed only as JSON.
  void Summarized(const ValuesSummary& summary, const std::string& path);
  // The file at path as it stands now; nothing there counts as no file.
  void FileAfter(const std::string& path);

  // How the last dialog ended, and where its script stopped, if it did; kept, not printed.
  struct Stop {
    std::size_t action;
    DialogState state;
  };
  std::optional<long> Closed() const { return closed_; }
  const std::optional<Stop>& Stopped() const { return stopped_; }
  // The first action that the dialog ended before, if one did.
  std::optional<std::size_t> Outlived() const { return outlived_; }
  // The first state of the dialog reported and the latest one, if any was.
  const std::optional<DialogState>& Opening() const { return opening_; }
  const std::optional<DialogState>& Latest() const { return latest_; }

 private:
  // Prints the event: its JSON object, which write gives the members of after "event", or
  // the readable line; each event is on standard output before the dialog goes on.
  template <typename WriteMembers>
  void Print(std::string_view event, WriteMembers write, std::string_view readable);

  EventLines lines_;
  StandardOutput out_;
  JsonWriter writer_;
  std::optional<long> closed_;
  std::optional<Stop> stopped_;
  std::optional<std::size_t> outlived_;
  std::optional<DialogState> opening_;
  std::optional<DialogState> latest_;
};
