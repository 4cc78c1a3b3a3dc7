// plchost validate --explain and plchost types: help with addresses beside the fixed messages.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

using Json = nlohmann::ordered_json;

// Each line must hold one whole JSON value: Json::parse throws on anything else, a blank line
// included, so stray readable text in the output fails the test instead of being skipped.
std::vector<Json> JsonLines(const std::string& output) {
  std::vector<Json> lines;
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(Json::parse(line));
  }
  return lines;
}

// The arguments join the shell command unquoted, so a caller puts single quotes around any address
// text, whose '*' or spaces the shell would otherwise act on. Texts can come through input
// instead, one to a line.
CommandResult Validate(const std::string& arguments, const std::string& input = "") {
  return RunCommand(PlchostPath() + " validate " + arguments, input);
}

struct Explained {
  const char* text;
  const char* explanation;  // the readable line after "N:   explain: "
  const char* suggestion;   // nullptr for none
};

TEST(ExplainTest, SaysWhatAnAddressNamesOrWhichRuleATextBreaks) {
  // Rounding down shows in '%I0010*': words start at 1, 9, 17, so 10 belongs to the one at 9 and
  // '%I0009*' is suggested. '%I12281*' is on that grid too (12273 + 8) but past the last word,
  // which starts at 12273 because 12273 + 15 is 12288, the last bit of I; it gets no suggestion.
  // The last three cases are addresses that hold, and their explanation describes them instead of
  // naming a broken rule.
  const Explained cases[] = {
      {"%R0", "numbers start at 1; try '%R0001'", "%R0001"},
      {"%R16385", "R ends at 16384", nullptr},
      {"%I0010*", "word access to I starts at 1, 9, 17, …; try '%I0009*'", "%I0009*"},
      {"3-%M0020*", "word access to M starts at 1, 9, 17, …; try '3-%M0017*'", "3-%M0017*"},
      {"%I12281*", "word access to I ends at 12273", nullptr},
      {"%R0000001", "a number has at most 6 digits; try '%R0001'", "%R0001"},
      {"17-%R1", "an ID before '-' is a number from 1 to 16", nullptr},
      {"%X1", "no memory type 'X'; the types are I, Q, G, M, T, S, SA, SB, SC, R, AI, AQ", nullptr},
      {"%", "a memory type follows '%', as in '%R0001'", nullptr},
      {"%R", "a number follows the memory type, as in '%R0001'", nullptr},
      {"%R1*2", "'*', for word access, comes only at the end", nullptr},
      {"R7",
       "an address begins with '%' and the memory type, as in '%R0001', or with the number, as "
       "in '1R'; try '%R7'",
       "%R7"},
      {"100",
       "the number is followed by a memory type, as in '100R'; the types are I, Q, G, M, T, S, SA, "
       "SB, SC, R, AI, AQ",
       nullptr},
      {"%R100",
       "%R registers (16-bit words), word access, numbers 1 to 16384; no ID: the link's default "
       "SNP-X ID",
       nullptr},
      {"5-%T0003",
       "%T temporary bits (bits), bit access, numbers 1 to 256; ID 5: the SNP-X ID string of slot "
       "5 of the attributes file",
       nullptr},
      {"%Q0009*",
       "%Q discrete outputs (bits), word access, numbers 1 to 12273 every 8 (1, 9, 17, …); no ID: "
       "the link's default SNP-X ID",
       nullptr},
  };
  for (const Explained& test : cases) {
    SCOPED_TRACE(test.text);
    const CommandResult readable = Validate("--explain '" + std::string(test.text) + "'");
    // The leading newline makes the explanation a whole line after the result line, and ends_with
    // makes it the last one printed. The number is 1 because a single text is given.
    EXPECT_TRUE(
        readable.output.ends_with("\n1:   explain: " + std::string(test.explanation) + "\n"))
        << readable.output;
    const std::vector<Json> json =
        JsonLines(Validate("--json --explain '" + std::string(test.text) + "'").output);
    ASSERT_EQ(json.size(), 1u);
    // A suggestion is compared only where the address was not filled in; for such a text without
    // one, the key must be there and hold null.
    if (json[0]["filled"] == false) {
      EXPECT_EQ(json[0]["explain"]["suggestion"],
                test.suggestion ? Json(test.suggestion) : Json(nullptr));
    }
    // Feeding the suggestion back through validate proves that it passes the rules itself, not
    // only that its wording is as expected.
    if (test.suggestion) {
      EXPECT_EQ(Validate(std::string("'") + test.suggestion + "'").status, 0)
          << "a suggestion is an address";
    }
  }
}

TEST(ExplainTest, LeavesTheResultsAndTheExportsMessagesAsTheyAre) {
  // The tags serve as input to two runs that differ only in --explain, so a difference beyond the
  // added key comes from explaining.
  const Bytes bytes = ReadBytes(GESNPX_SOURCE_DIR "/examples/tags.txt");
  const std::string tags(bytes.begin(), bytes.end());
  const CommandResult plain = Validate("--json", tags);
  const CommandResult explained = Validate("--json --explain", tags);
  EXPECT_EQ(explained.status, plain.status);
  std::vector<Json> withExplanations = JsonLines(explained.output);
  const std::vector<Json> without = JsonLines(plain.output);
  ASSERT_EQ(withExplanations.size(), without.size());
  // Guards against a comparison that passes because there was next to nothing to compare.
  ASSERT_GT(without.size(), 10u);
  for (std::size_t index = 0; index < without.size(); ++index) {
    EXPECT_TRUE(withExplanations[index].contains("explain")) << withExplanations[index];
    // With the explanation taken out, the rest must equal the plain line. Json keeps its keys in
    // order and compares them in order, so a moved key fails too.
    withExplanations[index].erase("explain");
    EXPECT_EQ(withExplanations[index], without[index]);
  }
}

// Every byte past ASCII as a type letter: each line is checked, its text and its rule reach the
// JSON as the Latin-1 characters of the bytes, and the run goes on to the last line.
TEST(ExplainTest, EveryByteOfATextReachesTheJsonAndNoLineEndsTheRun) {
  // 128 lines with a bad type, 0x80 to 0xFF, then one good address: 129 lines, the 0x81 expected
  // below. The bad ones make the status 1 although the last line passes.
  std::string input;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    input += "%R" + std::string(1, static_cast<char>(byte)) + "\n";
  }
  input += "%R1\n";
  const CommandResult run = Validate("--json --explain", input);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "");
  const std::vector<Json> lines = JsonLines(run.output);
  ASSERT_EQ(lines.size(), 0x81u);
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const Json& line = lines[static_cast<std::size_t>(byte - 0x80)];
    // The two-byte UTF-8 form of the character: the top two bits go into the first byte and the
    // low six into the second. For 0xE9 that is 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
    const std::string letter{static_cast<char>(0xC0 | (byte >> 6)),
                             static_cast<char>(0x80 | (byte & 0x3F))};  // U+0080 to U+00FF
    EXPECT_EQ(line["text"], "%R" + letter);
    EXPECT_EQ(line["explain"]["rule"], "no memory type 'R" + letter +
                                           "'; the types are I, Q, G, M, T, S, SA, SB, SC, R, "
                                           "AI, AQ");
  }
  EXPECT_EQ(lines.back()["result"], true);
}

// A text's control characters are escaped where the readable lines echo it, so that no text
// reads as a line of its own, and its bytes read as Latin-1 as in the JSON, which holds the
// text as it was. The columns count bytes.
TEST(ExplainTest, TheReadableLinesEchoATextsControlCharactersEscaped) {
  // In single quotes the shell hands every byte over as it is.
  const CommandResult run = Validate("--explain '%R1\n2: fake' '%\x1b[2J' '%\xe9\\'");
  EXPECT_EQ(run.status, 1);
  // The quoted texts take 14, 12 and 7 bytes once escaped, and each is padded to 15 before
  // "false"; the é counts as two, so its line looks one column short on screen. A backslash is
  // doubled, which keeps a typed "\n" apart from an escaped newline. In the second rule the type
  // quoted ends before the digit 2.
  EXPECT_EQ(
      run.output,
      "1: '%R1\\n2: fake' false  message: Error T02_3:  Invalid Address (style 0x30, help 0)\n"
      "1:   explain: the number has digits only\n"
      "2: '%\\u001b[2J'   false  message: Error T02_2:  Invalid Address Type (style 0x30, "
      "help 0)\n"
      "2:   explain: no memory type '\\u001b['; the types are I, Q, G, M, T, S, SA, SB, SC, "
      "R, AI, AQ\n"
      "3: '%\xc3\xa9\\\\'        false  message: Error T02_2:  Invalid Address Type (style "
      "0x30, help 0)\n"
      "3:   explain: no memory type '\xc3\xa9\\\\'; the types are I, Q, G, M, T, S, SA, SB, "
      "SC, R, AI, AQ\n");
  // Parsing undoes JSON's own escapes, so the text must come back with its real newline.
  const CommandResult json = Validate("--json '%R1\n2: fake'");
  EXPECT_EQ(JsonLines(json.output).at(0)["text"], "%R1\n2: fake");
}

TEST(TypesTest, ListsEveryTypeWithTheNumbersEachAccessTakes) {
  const CommandResult readable = RunCommand(PlchostPath() + " types");
  EXPECT_EQ(readable.status, 0);
  EXPECT_TRUE(readable.output.starts_with(
      "I   discrete inputs              bits          typeClass 1  bit access 1 to 12288  word "
      "access 1 to 12273 every 8\n"))
      << readable.output;
  // The newline in front ties the match to the start of a line. Registers show no bit access here,
  // which is the null bitAccess in the JSON below.
  EXPECT_NE(readable.output.find("\nR   registers                    16-bit words  typeClass 0  "
                                 "word access 1 to 16384\n"),
            std::string::npos)
      << readable.output;
  const std::vector<Json> types = JsonLines(RunCommand(PlchostPath() + " types --json").output);
  ASSERT_EQ(types.size(), 12u);
  // R is the tenth of the twelve types, in the order in which the rule for an unknown type names
  // them.
  EXPECT_EQ(types[9], (Json{{"type", "R"},
                            {"name", "registers"},
                            {"holds", "16-bit words"},
                            {"typeClass", 0},
                            {"bitAccess", nullptr},
                            {"wordAccess", {{"first", 1}, {"last", 16384}, {"every", 1}}}}));
}

// The limits listed are those the module keeps: the last number of each access passes, the
// next one does not, and a word access of a bit type passes only every eighth number.
TEST(TypesTest, TheLimitsListedAreThoseValidationKeeps) {
  // texts and expected grow together, one entry per line, so that a single run can check them all
  // by index.
  std::string texts;
  std::vector<bool> expected;
  for (const Json& type : JsonLines(RunCommand(PlchostPath() + " types --json").output)) {
    const std::string letters = type["type"];
    for (const char* access : {"bitAccess", "wordAccess"}) {
      // A type without this kind of access, as R has no bit access, gives no numbers to try.
      if (type[access].is_null()) {
        continue;
      }
      // The star marks word access only for types that hold bits; registers are read as words
      // without it.
      const bool word = std::string(access) == "wordAccess" && type["holds"] == "bits";
      const std::string star = word ? "*" : "";
      const unsigned last = type[access]["last"];
      const unsigned every = type[access]["every"];
      // For words of I (last 12273, every 8) the numbers are 1, 12273 and 9, which pass, and 12281
      // and 2, which do not. Where every is 1 there is no number between two steps, so the fifth
      // probe repeats the third, last + 1.
      for (const auto& [number, passes] :
           {std::pair{1u, true}, std::pair{last, true}, std::pair{last + every, false},
            std::pair{1u + every, true}, std::pair{every > 1 ? 2u : last + 1, false}}) {
        texts += "%" + letters + std::to_string(number) + star + "\n";
        expected.push_back(passes);
      }
    }
  }
  const std::vector<Json> results = JsonLines(Validate("--json", texts).output);
  // Must hold before the loop, which pairs each result with its expectation by position.
  ASSERT_EQ(results.size(), expected.size());
  for (std::size_t index = 0; index < results.size(); ++index) {
    EXPECT_EQ(results[index]["result"], expected[index]) << results[index]["text"];
  }
}

}  // namespace
