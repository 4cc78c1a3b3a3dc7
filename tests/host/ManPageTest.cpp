// plchost's man page as the build makes it: its exit statuses, the actions and values of
// settings, and the release's date whenever it is made.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "support/RunCommand.h"
#include "support/ScratchFolder.h"

namespace {

const std::string kSource = GESNPX_SOURCE_DIR;

// "January 2027" for the newest entry of debian/changelog, whose trailer line ends with its
// date ("Sat, 02 Jan 2027 12:00:00 +0000").
std::string ReleaseMonth() {
  constexpr std::array<std::string_view, 12> kShort{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  constexpr std::array<std::string_view, 12> kLong{"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};
  std::ifstream changelog(kSource + "/debian/changelog");
  for (std::string line; std::getline(changelog, line);) {
    if (line.starts_with(" -- ")) {
      std::istringstream date(line.substr(line.find(">  ") + 3));
      std::string weekday;
      std::string day;
      std::string month;
      std::string year;
      date >> weekday >> day >> month >> year;
      for (std::size_t at = 0; at < kShort.size(); ++at) {
        if (month == kShort[at]) {
          return std::string(kLong[at]) + " " + year;
        }
      }
    }
  }
  return "no release date";
}

// The text of the section NAME, from its heading to the next.
std::string Section(const std::string& page, const std::string& name) {
  const std::size_t start = page.find(".SH \"" + name + "\"\n");
  if (start == std::string::npos) {
    return "";
  }
  return page.substr(start, page.find("\n.SH ", start + 1) - start);
}

TEST(ManPageTest, ThePageTellsTheExitStatusesTheActionsAndTheValuesAndBearsTheReleasesDate) {
  ScratchFolder folder;
  const std::string page = folder.Path("plchost.1");
  // Made as in 1970, by the clock that reproducible builds set: the date stays the release's.
  const CommandResult made =
      RunCommand("SOURCE_DATE_EPOCH=0 " + kSource + "/cmake/make-man-page " + PlchostPath() +
                 " help2man " + GESNPX_VERSION + " " + GESNPX_MODULE_PATH +
                 " PREFIX/lib/gesnpx/libgesnpx.so " + page + " " + kSource + "/debian/changelog");
  ASSERT_EQ(made.status, 0) << made.errors;
  const Bytes bytes = ReadBytes(page);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find(".TH PLCHOST \"1\" \"" + ReleaseMonth() + "\""), std::string::npos)
      << text.substr(0, 200);
  const std::string statuses = Section(text, "EXIT STATUS");
  for (const char* status : {"\n.TP\n0\n", "\n.TP\n1\n", "\n.TP\n2\n", "\n.TP\n3\n"}) {
    EXPECT_NE(statuses.find(status), std::string::npos) << status << statuses;
  }
  const std::string actions = Section(text, "SETTINGS ACTIONS");
  for (const char* action : {"\\fBtype:", "\\fBpaste:", "\\fBclear:", "\\fBselect:", "\\fBclick:",
                             "\\fBkey:Enter", "\\fBkey:Escape", "\\fBkey:F1", "\\fBkey:Tab",
                             "\\fBkey:Shift+Tab", "\\fBclose", "\\fBdump"}) {
    EXPECT_NE(actions.find(action), std::string::npos) << action;
  }
  const std::string values = Section(text, "SETTINGS VALUES");
  for (const char* rule : {"\\fB\\-\\-set\\fR \\fINAME\\fB=\\fIVALUE\\fR",
                           "\\fB\\-\\-from\\fR \\fIJSON\\fR", "\\fBsummary\\fR"}) {
    EXPECT_NE(values.find(rule), std::string::npos) << rule;
  }
}

}  // namespace
