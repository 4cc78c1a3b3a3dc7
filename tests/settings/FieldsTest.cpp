// The public table of the dialog's fields tells a host the truth about the built dialog: the
// control of each field sets the value of the file it names, within the limits it gives.
#include <algorithm>
#include <string>

#include "gesnpx/settings_fields.h"
#include "settings/SettingsTest.h"

namespace {

using gesnpx::SettingsField;
using gesnpx::SettingsFieldKind;
using gesnpx::SettingsValue;

// Where the file keeps each value, and what picking a list's last entry stores there.
struct FileValue {
  SettingsValue value;
  std::size_t offset;
  std::uint8_t lastEntryCode;  // lists: the code of the last entry ("19200", "Even", "Two")
};

constexpr FileValue kFileValues[] = {
    {SettingsValue::kBaudRate, kBaudAt, 4},     {SettingsValue::kParity, kParityAt, 2},
    {SettingsValue::kStopBits, kStopBitsAt, 1}, {SettingsValue::kDefaultId, kDefaultIdAt, 0},
    {SettingsValue::kPollTime, kPollAt, 0},     {SettingsValue::kTimeout, kTimeoutAt, 0},
};

const FileValue& FileValueOf(const SettingsField& field) {
  return *std::find_if(std::begin(kFileValues), std::end(kFileValues),
                       [&](const FileValue& value) { return value.value == field.value; });
}

class FieldsTest : public SettingsTest {
 protected:
  // How many entries the list shows once the dialog is open.
  int ShownEntries(UINT control) {
    WriteBytes(File(), DefaultAtrFile());
    window.states.clear();
    Launch(File(), {Press(DialogKey::Escape)});
    return static_cast<int>(Control(control).items.size());
  }
};

TEST_F(FieldsTest, EachFieldsControlSetsTheValueItNamesUpToItsLimit) {
  for (const SettingsField& field : gesnpx::kSettingsFields) {
    SCOPED_TRACE(std::string(field.name));
    Bytes expected = DefaultAtrFile();
    std::vector<UserAction> script;
    switch (field.kind) {
      case SettingsFieldKind::kList: {
        const int entries = ShownEntries(field.control);
        if (!field.entries.empty()) {
          EXPECT_EQ(entries, static_cast<int>(field.entries.size()));
        }
        script = {Pick(field.control, entries - 1)};
        expected[FileValueOf(field).offset] = FileValueOf(field).lastEntryCode;
        break;
      }
      case SettingsFieldKind::kNumber:
        script = {ClearBox(field.control), Type(field.control, std::to_string(field.most))};
        expected[FileValueOf(field).offset] = static_cast<std::uint8_t>(field.most);
        break;
      case SettingsFieldKind::kText: {
        // One character more than the limit; the box keeps no more than the limit.
        const std::string typed(static_cast<std::size_t>(field.most) + 1, 'Z');
        const std::string kept = typed.substr(0, static_cast<std::size_t>(field.most));
        script = {Type(field.control, typed)};
        if (field.value == SettingsValue::kIdText) {
          expected = AtrFileWith({{field.slot, kept}});
        } else {
          std::copy(kept.begin(), kept.end(),
                    expected.begin() + static_cast<std::ptrdiff_t>(FileValueOf(field).offset));
        }
        break;
      }
    }
    script.push_back(Click(kOk));
    WriteBytes(File(), DefaultAtrFile());
    messages.Clear();
    Launch(File(), script);
    EXPECT_EQ(ReadBytes(File()), expected);
    EXPECT_TRUE(messages.Messages().empty());
  }
}

TEST_F(FieldsTest, ANumberBeyondItsLimitsIsRefusedWithThem) {
  for (const SettingsField& field : gesnpx::kSettingsFields) {
    if (field.kind != SettingsFieldKind::kNumber) {
      continue;
    }
    for (const std::int32_t beyond : {field.least - 1, field.most + 1}) {
      SCOPED_TRACE(std::string(field.name) + " " + std::to_string(beyond));
      WriteBytes(File(), DefaultAtrFile());
      messages.Clear();
      window = WindowRecorder{};
      Launch(File(), {ClearBox(field.control), Type(field.control, std::to_string(beyond)),
                      Click(kOk), Dump(), Click(kCancel)});
      EXPECT_EQ(ReadBytes(File()), DefaultAtrFile());
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Enter a whole number from " +
                                                         std::to_string(field.least) + " to " +
                                                         std::to_string(field.most) + "."});
      EXPECT_EQ(window.states.back().focus, field.control);
    }
  }
}

}  // namespace
