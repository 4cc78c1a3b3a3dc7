// LaunchOnQt for a plchost built without Qt.
#include <iostream>

#include "qt_dialog/QtLaunch.h"

std::optional<QtLaunchResult> LaunchOnQt(const std::string& /*file*/,
                                         std::vector<UserAction> /*script*/,
                                         std::vector<DialogScreenshot> /*screenshots*/,
                                         EventPrinter& /*printer*/,
                                         const std::function<bool()>& /*launch*/) {
  std::cerr << "plchost: this plchost was built without the Qt backend\n";
  return std::nullopt;
}
