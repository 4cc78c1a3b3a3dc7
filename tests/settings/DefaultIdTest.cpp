/*
 * Feeds typed and pasted text to the dialog's default-ID box and ID boxes and checks what stays in
 * them and which messages appear. Each test writes a default file, launches the dialog with a
 * script that ends in Dump, and then reads the recorded state. The cases of the table share one
 * test body; the two tests after it cover the ID boxes and the check of the whole form.
 */
#include <ostream>

#include "settings/SettingsTest.h"

namespace {

const std::string kLetterMessage = "First character must be an alphabet";

struct DefaultIdCase {
  const char* name;
  UserAction action;
  int messages;  // how many times the hint is shown
  std::string left;
};

// Lists a case by its name instead of its bytes.
void PrintTo(const DefaultIdCase& idCase, std::ostream* out) {
  *out << idCase.name;
}

// Adds the parameter to the shared fixture by a second base. The TEST_F tests below use the same
// class without a parameter, so they must not call GetParam.
class DefaultIdTest : public SettingsTest, public testing::WithParamInterface<DefaultIdCase> {};

TEST_P(DefaultIdTest, TheFirstCharacterMustBeALetter) {
  const DefaultIdCase& test = GetParam();
  WriteBytes(File(), DefaultAtrFile());
  Launch(File(), {test.action, Dump()});
  // The vector repeats the hint: 2 gives two equal texts, 0 an empty list.
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>(static_cast<std::size_t>(test.messages), kLetterMessage));
  for (const ShownMessage& message : messages.Messages()) {
    EXPECT_EQ(message.style, 0x40u);
  }
  EXPECT_EQ(Text(kDefaultId), test.left);
  if (test.messages > 0) {
    EXPECT_EQ(window.focusMoves.back(), kDefaultId);
  }
}

// "1234567A" loses seven digits with one message, while "12345678" takes two, so messages are not
// counted by character. The text of ControlKeysTypeNothing is split before its C because C is a
// hex digit and would otherwise be read as part of the escape before it.
INSTANTIATE_TEST_SUITE_P(
    Texts, DefaultIdTest,
    testing::Values(
        DefaultIdCase{"PastedDigitFirst", Paste(kDefaultId, "1ABC"), 1, ""},
        DefaultIdCase{"SevenDigitsAndALetterKeepTheLetter", Paste(kDefaultId, "1234567A"), 1, "A"},
        DefaultIdCase{"EightDigitsAreRemovedInTwoRuns", Paste(kDefaultId, "12345678"), 2, ""},
        DefaultIdCase{"ALetterFirstPasses", Paste(kDefaultId, "A1"), 0, "A1"},
        DefaultIdCase{"ADigitTypedFirst", Type(kDefaultId, "1"), 1, ""},
        DefaultIdCase{"ADigitTypedFirstThenLetters", Type(kDefaultId, "1AB"), 1, "AB"},
        DefaultIdCase{"ALetterOutsideAToZIsNoLetter", Paste(kDefaultId, "\xC9TAT"), 1, ""},
        DefaultIdCase{"TheNinthCharacterIsRefused", Type(kDefaultId, "ABCDEFGHI"), 0, "ABCDEFGH"},
        DefaultIdCase{"ControlKeysTypeNothing",
                      Type(kDefaultId,
                           "A\tB\x7F\x01"
                           "C"),
                      0, "ABC"},
        DefaultIdCase{"APasteIsCutToFit", Paste(kDefaultId, "ABCDEFGHIJ"), 0, "ABCDEFGH"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(DefaultIdTest, IdBoxesTakeAnyFirstCharacterUpToEight) {
  WriteBytes(File(), DefaultAtrFile());
  // Both texts have nine characters, one more than a box keeps, and neither starts with a letter.
  Launch(File(), {Type(kIdBox[0], "1ABCDEFGH"), Paste(kIdBox[15], "#23456789"), Dump()});
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(Text(kIdBox[0]), "1ABCDEFG");
  EXPECT_EQ(Text(kIdBox[15]), "#2345678");
}

TEST_F(DefaultIdTest, EveryChangeOfTheDefaultIdChecksTheWholeForm) {
  WriteBytes(File(), DefaultAtrFile());
  // Typing A sets off the check, which finds 300 in the poll box and moves the focus there. The B
  // that follows replaces the selected 300, so the default ID keeps only the A.
  Launch(File(), {ClearBox(kPoll), Type(kPoll, "300"), Type(kDefaultId, "AB"), Dump()});
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Enter a whole number from 0 to 255."});
  EXPECT_EQ(window.states.back().focus, kPoll);
  EXPECT_EQ(Text(kDefaultId), "A");
  EXPECT_EQ(Text(kPoll), "B") << "the second key went to the poll box, its text selected";
}

}  // namespace
