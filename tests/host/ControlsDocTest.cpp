// docs/settings-controls.md: its table of the settings dialog's controls is the one that the
// module's template and the dialog's field table give.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gesnpx/identity.h"
#include "gesnpx/platform/extension/ExtensionModule.h"
#include "gesnpx/platform/window/DialogTemplate.h"
#include "gesnpx/settings_fields.h"
#include "support/LoadedDriver.h"
#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

using gesnpx::SettingsField;
using gesnpx::SettingsFieldKind;

// The entries the baud-rate list shows as the dialog opens.
std::vector<std::string> OpenedBaudEntries() {
  // The rates are not in the field table, so they are taken from a real run of the dialog: the
  // first state event, on a path where no file exists yet. Without such an event the test is
  // marked as failed and the list is empty, which makes the caller stop.
  const ScratchFolder folder;
  const CommandResult run =
      RunCommand(PlchostPath() + " settings " + folder.Path("link.atr") + " --json");
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    const auto event = nlohmann::json::parse(line);
    if (event["event"] == "state") {
      return event["controls"][std::to_string(gesnpx::SettingsFieldNamed("baud").control)]["items"];
    }
  }
  ADD_FAILURE() << run.output << run.errors;
  return {};
}

std::string Joined(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) {
    text.append(text.empty() ? "" : ", ").append(entry);
  }
  return text;
}

// Builds one line of the table exactly as the document must spell it, spaces and backquotes
// included, since the rows are compared as text.
std::string Row(const DialogItem& item, const std::vector<std::string>& baudEntries) {
  const std::string number = std::to_string(item.id);
  const SettingsField* field = gesnpx::FindSettingsFieldByControl(item.id);
  if (!field) {
    // A control without a field has no name or limits, so those cells stay blank; whatever is not
    // a button is called static.
    const char* kind = item.kind == ControlKind::Button ? "button" : "static";
    return "| " + number + " | | " + std::string(item.text) + " | " + kind + " | |";
  }
  std::string kind;
  std::string limits;
  switch (field->kind) {
    case SettingsFieldKind::kList:
      kind = "list";
      // An empty list of entries in the field table marks the one that is filled at run time.
      limits =
          field->entries.empty()
              ? "the rates the helper library fills in as the dialog opens: " + Joined(baudEntries)
              : Joined(std::vector<std::string>(field->entries.begin(), field->entries.end()));
      break;
    case SettingsFieldKind::kNumber:
      kind = "number";
      limits = std::to_string(field->least) + " to " + std::to_string(field->most);
      break;
    case SettingsFieldKind::kText:
      kind = "text";
      // For text, most counts characters; for a number it is the largest value.
      limits = "at most " + std::to_string(field->most) + " characters";
      break;
  }
  return "| " + number + " | `" + std::string(field->name) + "` | " + std::string(field->label) +
         " | " + kind + " | " + limits + " |";
}

// The rows of the document's table, after its head.
std::vector<std::string> DocumentedRows() {
  const Bytes bytes = ReadBytes(GESNPX_SOURCE_DIR "/docs/settings-controls.md");
  std::istringstream text(std::string(bytes.begin(), bytes.end()));
  std::vector<std::string> rows;
  bool inTable = false;
  for (std::string line; std::getline(text, line);) {
    if (line.starts_with("| control |")) {
      inTable = true;
      std::getline(text, line);  // the rule under the head
    } else if (inTable && line.starts_with("|")) {
      rows.push_back(line);
    } else {
      inTable = false;
    }
  }
  return rows;
}

class ControlsDocTest : public DriverTest {};

TEST_F(ControlsDocTest, TheTableListsEveryControlOfTheTemplateWithItsField) {
  const DialogTemplate* dialog = AfxFindResource<DialogTemplate>(gesnpx::kSettingsTemplateId);
  ASSERT_NE(dialog, nullptr);
  const std::vector<std::string> baudEntries = OpenedBaudEntries();
  ASSERT_FALSE(baudEntries.empty());
  std::vector<std::string> expected;
  for (const DialogItem& item : dialog->items) {
    // IDC_STATIC is an id that several items may share, so it cannot name a single control in the
    // table.
    if (item.id != IDC_STATIC) {
      expected.push_back(Row(item, baudEntries));
    }
  }
  std::string shown;
  // Puts the whole expected table into the failure message, ready to be copied into the document.
  for (const std::string& row : expected) {
    shown += row + "\n";
  }
  // The order counts as well: the rows must follow the template's items.
  EXPECT_EQ(DocumentedRows(), expected) << "the table should read:\n" << shown;
}

}  // namespace
