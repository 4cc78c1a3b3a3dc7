#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gesnpx/platform/messages/MessageBox.h"

// Keeps every message the module shows, answering OK, for a test to compare.
class MessageRecorder : public MessagePresenter {
 public:
  int Present(std::string_view text, UINT style, UINT help) override {
    messages_.push_back({std::string(text), style, help});
    return IDOK;
  }
  const std::vector<ShownMessage>& Messages() const noexcept { return messages_; }
  void Clear() noexcept { messages_.clear(); }

 private:
  std::vector<ShownMessage> messages_;
};
