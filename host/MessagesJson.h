#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "gesnpx/platform/messages/MessageBox.h"

// The messages an export showed, as plchost prints them: [{"text":…,"style":…,"help":…}, …].
inline nlohmann::ordered_json MessagesJson(const std::vector<ShownMessage>& messages) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ShownMessage& message : messages) {
    list.push_back({{"text", message.text}, {"style", message.style}, {"help", message.help}});
  }
  return list;
}
