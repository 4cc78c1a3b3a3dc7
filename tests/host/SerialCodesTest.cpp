// The serial settings' codes and texts, read from the helper library's one table: a text the
// dialog takes reaches the file as its code, and plchost atr show names each code by its text.
#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "gesnpx/atr_format.h"
#include "korrin/SerialSettings.h"
#include "support/AtrFiles.h"
#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

using Json = nlohmann::ordered_json;

// Parses with exceptions turned off, so output that is not JSON yields a discarded value here. A
// failed status is reported but does not stop the caller.
Json Shown(const std::string& path) {
  const CommandResult run = RunCommand(PlchostPath() + " atr show " + path + " --json");
  EXPECT_EQ(run.status, 0) << run.errors;
  return Json::parse(run.output, nullptr, false);
}

// Builds the object expected for one setting. An empty text stands for a code without a name,
// whose value is shown as null.
Json CodeAndText(std::uint8_t code, std::string_view text) {
  return {{"code", code}, {"value", text.empty() ? Json(nullptr) : Json(text)}};
}

// A rate in the table is not always one the dialog offers, and offeredBySeries90 decides which
// half of the loop applies. An offered rate must reach the file as its code and be shown by its
// text. Another must be refused and leave the file alone.
TEST(SerialCodesTest, EveryRateOfTheTableTheDialogOffersMakesTheRoundTripAndNoOtherIsTaken) {
  for (const BaudRate& rate : kBaudRates) {
    const ScratchFolder folder;
    const std::string path = folder.Path("link.atr");
    const Bytes before = AtrFileWith({});
    WriteBytes(path, before);
    const CommandResult run =
        RunCommand(PlchostPath() + " settings " + path + " --set baud=" + rate.text);
    if (!rate.offeredBySeries90) {
      EXPECT_EQ(run.status, 2) << rate.text;
      // Compares the message up to its first semicolon and leaves what follows it open.
      EXPECT_EQ(run.errors.substr(0, run.errors.find(';')),
                "plchost: --set 'baud=" + std::string(rate.text) +
                    "': the list Baud Rate has no entry '" + rate.text + "'");
      EXPECT_EQ(ReadBytes(path), before) << rate.text;
      Bytes stored = before;
      // Puts the refused rate's code into the file directly, past the dialog. The show command
      // must then give the code with a null value, although the table has a text for it.
      stored[atr::kBaudRate] = rate.value;
      WriteBytes(path, stored);
      EXPECT_EQ(Shown(path)["baudRate"], CodeAndText(rate.value, "")) << rate.text;
      continue;
    }
    // Ends the whole test at the first offered rate that fails, not just this round of the loop.
    ASSERT_EQ(run.status, 0) << rate.text << run.errors;
    EXPECT_EQ(ReadBytes(path).at(atr::kBaudRate), rate.value) << rate.text;
    EXPECT_EQ(Shown(path)["baudRate"], CodeAndText(rate.value, rate.text));
  }
}

TEST(SerialCodesTest, EveryParityAndStopBitsTheDialogSetsIsTheCodeThatShowNamesByItsText) {
  // The name --set takes and the name in the JSON are kept apart because they can differ, as
  // stop-bits and stopBits do. The span refers to the library's table without copying it.
  struct Setting {
    const char* field;
    const char* member;
    std::size_t offset;
    std::span<const SerialChoice> choices;
  };
  for (const Setting& setting : {Setting{"parity", "parity", atr::kParity, kParities},
                                 Setting{"stop-bits", "stopBits", atr::kStopBits, kStopBits}}) {
    for (const SerialChoice& choice : setting.choices) {
      const ScratchFolder folder;
      const std::string path = folder.Path("link.atr");
      WriteBytes(path, AtrFileWith({}));
      // The single quotes keep a text with a space in it one word for the shell.
      const CommandResult run = RunCommand(PlchostPath() + " settings " + path + " --set " +
                                           setting.field + "='" + std::string(choice.text) + "'");
      ASSERT_EQ(run.status, 0) << choice.text << run.errors;
      EXPECT_EQ(ReadBytes(path).at(setting.offset), choice.code) << choice.text;
      EXPECT_EQ(Shown(path)[setting.member], CodeAndText(choice.code, choice.text));
    }
  }
}

// Here the codes are written into the file as bytes instead of through the settings command, so
// this checks the show command alone.
TEST(SerialCodesTest, ShowNamesEveryCodeOfTheFixedSettingsByItsTextAndNoOtherCode) {
  struct Setting {
    const char* member;
    std::size_t offset;
    std::span<const SerialChoice> choices;
  };
  for (const Setting& setting : {Setting{"dataBits", atr::kDataBits, kDataBits},
                                 Setting{"lineType", atr::kLineType, kLineTypes},
                                 Setting{"rtsControl", atr::kRtsControl, kRtsControls},
                                 Setting{"ctsRequired", atr::kCtsRequired, kCtsSettings}}) {
    const ScratchFolder folder;
    const std::string path = folder.Path("link.atr");
    Bytes file = AtrFileWith({});
    for (const SerialChoice& choice : setting.choices) {
      file[setting.offset] = choice.code;
      WriteBytes(path, file);
      EXPECT_EQ(Shown(path)[setting.member], CodeAndText(choice.code, choice.text));
    }
    // The number of entries serves as the first code past the table: three entries coded 0, 1 and
    // 2 give 3. This holds as long as a table's codes run from 0 without gaps, so a table with a
    // gap would need another way to pick an unnamed code.
    const auto beyond = static_cast<std::uint8_t>(setting.choices.size());
    file[setting.offset] = beyond;
    WriteBytes(path, file);
    EXPECT_EQ(Shown(path)[setting.member], CodeAndText(beyond, "")) << setting.member;
  }
}

}  // namespace
