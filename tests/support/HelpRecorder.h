/*
 * Stands in for the help display in tests: requests are stored in the order they arrive, and a
 * test compares them as whole values.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gesnpx/platform/help/Help.h"

struct HelpRequest {
  std::string file;
  UINT command;
  DWORD_PTR data;
  bool operator==(const HelpRequest&) const = default;
};

// A help presenter that keeps every request it is given.
class HelpRecorder : public HelpPresenter {
 public:
  void Open(std::string_view file, UINT command, DWORD_PTR data) override {
    // The file name is copied, so the record does not depend on the caller's text staying alive.
    requests_.push_back({std::string(file), command, data});
  }
  const std::vector<HelpRequest>& Requests() const noexcept { return requests_; }

 private:
  std::vector<HelpRequest> requests_;
};
