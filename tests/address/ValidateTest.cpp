/*
 * Checks how typed text is compiled into a record, through the plain and the silent validation.
 * Parsing either fills the record or leaves it as it was, and the optional class and size checks
 * run on the filled record, so they can answer false with an address in place. The compiled
 * address is allocated for the host, which has to delete it; a later parse replaces the pointer
 * without releasing the old address. The table covers the texts, and the tests after it cover
 * failed allocation, the two checks and ownership.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "address/AddressTest.h"
#include "instrumentation/AllocationCounter.h"

namespace {

// What stands before a dash is taken as the ID even when the dash comes late, so "%R-1" and "5R-7"
// end with this message.
constexpr const char* kIdMessage = "Error T02_3:  Invalid Address  (Error in ID).";
// Reserved for text whose shape is acceptable: "%X0001" gives this one, but "%X1*2", with its star
// in the middle, and the overlong "%X00000000001" give the general message although X is no type
// either.
constexpr const char* kTypeMessage = "Error T02_2:  Invalid Address Type";
constexpr const char* kAddressMessage = "Error T02_3:  Invalid Address";

// The last three fields count only when there is no message; a rejected text is compared with the
// host's earlier values instead.
struct ValidateCase {
  const char* text;
  const char* message;  // nullptr: the text is an address
  AddressBytes bytes;
  unsigned typeClass;
  unsigned bitAccess;
  friend void PrintTo(const ValidateCase& validate, std::ostream* out) {
    *out << '"' << validate.text << '"';
  }
};

constexpr ValidateCase Valid(const char* text, AddressBytes bytes, unsigned typeClass,
                             unsigned bitAccess) {
  return {text, nullptr, bytes, typeClass, bitAccess};
}

constexpr ValidateCase Invalid(const char* text, const char* message) {
  return {text, message, {}, 0, 0};
}

// Fields a failed parse must leave alone, and the host's own fields that no parse touches.
constexpr AddressBytes kHostBytes{77, 77, 77, 77, 77};
// A successful parse writes 0 or 1 into these fields, so this value shows both an unwanted write
// and a missing one.
constexpr std::uint32_t kHostNumber = 0xA5A5A5A5;

class ValidateTest : public AddressTest, public testing::WithParamInterface<ValidateCase> {
 protected:
  // A record as a host may hand it over: an earlier compiled address of its own, its text.
  void FillHostRecord(AddressRecord& record) {
    // The earlier address is a member of the fixture, not a heap object, so neither the driver nor
    // the test may delete it.
    record.compiled = &earlier_;
    record.typeClass = kHostNumber;
    record.bitAccess = kHostNumber;
    record.resolved = kHostNumber;
    record.hostText = "host text";
    // The bound is a size in bytes and equals the element count only while the elements are one
    // byte wide. The rising values make a shifted write visible as well as an overwritten one.
    for (std::size_t index = 0; index < sizeof record.hostBytes; ++index) {
      record.hostBytes[index] = static_cast<std::uint8_t>(index + 1);
    }
  }

  void ExpectHostFieldsKept(const AddressRecord& record) {
    EXPECT_STREQ(record.hostText, "host text");
    for (std::size_t index = 0; index < sizeof record.hostBytes; ++index) {
      EXPECT_EQ(record.hostBytes[index], index + 1);
    }
    EXPECT_EQ(BytesOf(earlier_), kHostBytes) << "the host's earlier address is not written";
  }

  void ExpectResult(const AddressRecord& record, bool result) {
    const ValidateCase& expected = GetParam();
    ExpectHostFieldsKept(record);
    // A rejected text must leave the old pointer and all three numbers in place, so a host keeps
    // its previous address.
    if (expected.message) {
      EXPECT_FALSE(result);
      EXPECT_EQ(record.compiled, &earlier_);
      EXPECT_EQ(record.typeClass, kHostNumber);
      EXPECT_EQ(record.bitAccess, kHostNumber);
      EXPECT_EQ(record.resolved, kHostNumber);
      return;
    }
    EXPECT_TRUE(result);
    // These two stop the function before the delete below could reach the fixture's own member or
    // the reads could follow a null pointer.
    ASSERT_NE(record.compiled, &earlier_);
    ASSERT_NE(record.compiled, nullptr);
    EXPECT_EQ(BytesOf(*record.compiled), expected.bytes);
    EXPECT_EQ(record.typeClass, expected.typeClass);
    EXPECT_EQ(record.bitAccess, expected.bitAccess);
    EXPECT_EQ(record.resolved, 1u);
    delete record.compiled;
  }

 private:
  CompiledAddress earlier_{77, 77, 77, 77, 77};
};

// Both entry points, the one that shows messages first, since the silent one turns them off
// for as long as the module stays loaded.
struct EntryPoint {
  const char* name;
  bool showsMessages;
};

constexpr std::array kEntryPoints{EntryPoint{"ValidatePlc", true},
                                  EntryPoint{"ValidatePlcWithOutMsg", false}};

TEST_P(ValidateTest, EitherEntryPointCompilesAnAddressOrRejectsTheText) {
  for (const EntryPoint& entry : kEntryPoints) {
    SCOPED_TRACE(entry.name);
    const auto function = Export<ValidatePlcFunction>(entry.name);
    messages.Clear();
    // A writable copy, so that a parser that changed the text in place would be caught by the
    // comparison after the call.
    std::string text = GetParam().text;
    // A plain record and not HostAddressRecord, whose destructor would delete earlier_ after a
    // rejected text.
    AddressRecord record;
    FillHostRecord(record);
    // Taken after the text and the record are set up, so the difference covers the call alone.
    const std::size_t allocations = AllocationCount();
    const bool result = function(&record, text.data(), 0, 0, false, false);
    if (!entry.showsMessages) {  // a shown message is recorded with the host's allocations
      EXPECT_EQ(AllocationCount() - allocations, GetParam().message ? 0u : 1u)
          << "only the compiled address is allocated";
    }
    EXPECT_EQ(text, GetParam().text) << "the caller's text is unchanged";
    ExpectResult(record, result);
    const std::vector<ShownMessage> shown =
        entry.showsMessages && GetParam().message
            ? std::vector<ShownMessage>{{GetParam().message, kMessageStyle, 0}}
            : std::vector<ShownMessage>{};
    EXPECT_EQ(messages.Messages(), shown);
  }
}

// "%R12345*" has offset 12344 = 48 * 256 + 56 and bit 12344 % 16 = 8; its star has no effect on a
// word type. Up to six digits are read, so "%R000001" passes and "%R0000001" does not. In the
// number-first form, digits after the letters are ignored up to a limit: "5R1234567890" is R5, and
// one digit more is refused. "259-" and "%R65537" would become 3 and 1 if cut to 8 and 16 bits, so
// they must be rejected. "%I0002*" fails because 1 is no multiple of 8.
constexpr auto kValidateCases = std::to_array<ValidateCase>({
    Valid("%R0001", {kNoId, 9, 0, 0, 0}, 0, 0),
    Valid("3-%R0100", {3, 9, 0, 99, 3}, 0, 0),
    Valid("%I0009*", {kNoId, 0, 0, 0, 8}, 1, 0),
    Valid("5R7", {kNoId, 9, 0, 4, 4}, 0, 0),
    Valid("%R0001*", {kNoId, 9, 0, 0, 0}, 0, 0),
    Valid("%aq0002*", {kNoId, 11, 0, 1, 1}, 1, 0),
    Valid("3-%M0017", {3, 3, 0, 16, 0}, 0, 1),
    Valid("3-%M0017*", {3, 3, 0, 16, 0}, 0, 0),
    Valid("16-%AQ8192", {16, 11, 31, 255, 15}, 1, 0),
    Valid("%R16384", {kNoId, 9, 63, 255, 15}, 0, 0),
    Valid("%I12288", {kNoId, 0, 47, 240, 15}, 1, 1),
    Valid("16-%I12273*", {16, 0, 47, 240, 0}, 1, 0),
    Valid("%G7665*", {kNoId, 2, 29, 240, 0}, 0, 0),
    Valid("%i1", {kNoId, 0, 0, 0, 0}, 1, 1),
    Valid("%T0256", {kNoId, 4, 0, 240, 15}, 0, 1),
    Valid("%T0241*", {kNoId, 4, 0, 240, 0}, 0, 0),
    Valid("%SA0009*", {kNoId, 6, 0, 0, 8}, 1, 0),
    Valid("%sc128", {kNoId, 8, 0, 112, 15}, 1, 1),
    Valid("100r", {kNoId, 9, 0, 99, 3}, 0, 0),
    Valid("000001R", {kNoId, 9, 0, 0, 0}, 0, 0),
    Valid("12ai", {kNoId, 10, 0, 11, 11}, 1, 0),
    Valid("9I*", {kNoId, 0, 0, 0, 8}, 1, 0),
    Valid("7-33q", {7, 1, 0, 32, 0}, 1, 1),
    Valid("016-%R1", {16, 9, 0, 0, 0}, 0, 0),
    Valid("0000000000000003-%R1", {3, 9, 0, 0, 0}, 0, 0),
    Valid("%R000001", {kNoId, 9, 0, 0, 0}, 0, 0),
    Valid("%R000001*", {kNoId, 9, 0, 0, 0}, 0, 0),
    Valid("%I000009*", {kNoId, 0, 0, 0, 8}, 1, 0),
    Valid("%I9*", {kNoId, 0, 0, 0, 8}, 1, 0),
    Valid("%R17*", {kNoId, 9, 0, 16, 0}, 0, 0),
    Valid("%R123*", {kNoId, 9, 0, 122, 10}, 0, 0),
    Valid("%R12345*", {kNoId, 9, 48, 56, 8}, 0, 0),
    Valid("000009I*", {kNoId, 0, 0, 0, 8}, 1, 0),
    Valid("000016-%R1", {16, 9, 0, 0, 0}, 0, 0),
    Valid("0000016-000001R", {16, 9, 0, 0, 0}, 0, 0),
    Valid("00000000000000016-%R1", {16, 9, 0, 0, 0}, 0, 0),
    Valid("000000000000000016-5R1234567890", {16, 9, 0, 4, 4}, 0, 0),
    Valid("9M7*", {kNoId, 3, 0, 0, 8}, 0, 0),
    Valid("5R7%", {kNoId, 9, 0, 4, 4}, 0, 0),
    Valid("5R1234567890", {kNoId, 9, 0, 4, 4}, 0, 0),
    Valid("3-5R1234567890", {3, 9, 0, 4, 4}, 0, 0),
    Valid("9I123456789*", {kNoId, 0, 0, 0, 8}, 1, 0),
    Invalid("17-%R0001", kIdMessage),
    Invalid("0-%R0001", kIdMessage),
    Invalid("-%R0001", kIdMessage),
    Invalid("257-%R0001", kIdMessage),
    Invalid("259-%R0001", kIdMessage),
    Invalid("65539-%R0001", kIdMessage),
    Invalid("1234567890123-%R0001", kIdMessage),
    Invalid("x-%R0001", kIdMessage),
    Invalid("%R-1", kIdMessage),
    Invalid("%X0001", kTypeMessage),
    Invalid("%", kTypeMessage),
    Invalid("%*", kTypeMessage),
    Invalid("3-%sd1", kTypeMessage),
    Invalid("%X00000000001", kAddressMessage),
    Invalid("%X1*2", kAddressMessage),
    Invalid("%S0001**", kAddressMessage),
    Invalid("%R0000001", kAddressMessage),
    Invalid("%R", kAddressMessage),
    Invalid("%SA*", kAddressMessage),
    Invalid("%R1a", kAddressMessage),
    Invalid("%R 1", kTypeMessage),
    Invalid("3-%R+1", kTypeMessage),
    Invalid("%R1 ", kAddressMessage),
    Invalid("3-%R1+", kAddressMessage),
    Invalid("%R65537", kAddressMessage),
    Invalid("%R0", kAddressMessage),
    Invalid("", kAddressMessage),
    Invalid("R1", kAddressMessage),
    Invalid("1", kAddressMessage),
    Invalid("1X", kAddressMessage),
    Invalid("0000001R", kAddressMessage),
    Invalid("65537R", kAddressMessage),
    Invalid("%I0002*", kAddressMessage),
    Invalid("%T0257", kAddressMessage),
    Invalid("%T0249*", kAddressMessage),
    Invalid("%T0242*", kAddressMessage),
    Invalid("%AI8193", kAddressMessage),
    Invalid("16-%I12281*", kAddressMessage),
    Invalid("12345678901234567-%R1", kIdMessage),
    Invalid("00000000000000017-%R1", kIdMessage),
    Invalid("5R-7", kIdMessage),
    Invalid("5R-1234567890", kIdMessage),
    Invalid("%R0000001*", kAddressMessage),
    Invalid("0000009I*", kAddressMessage),
    Invalid("5M7*", kAddressMessage),
    Invalid("5R*7", kAddressMessage),
    Invalid("5R12345678901", kAddressMessage),
    Invalid("3-5R12345678901", kAddressMessage),
    Invalid("9I1234567890*", kAddressMessage),
    Invalid("5R1234567*890", kAddressMessage),
});

INSTANTIATE_TEST_SUITE_P(Addresses, ValidateTest, testing::ValuesIn(kValidateCases));

// Out of memory for the compiled address: no message, and the host's record as it was.
TEST_F(ValidateTest, AnAddressThatCannotBeAllocatedIsFalseAndLeavesTheRecord) {
  AddressRecord record;
  FillHostRecord(record);
  const CompiledAddress* const earlier = record.compiled;
  // Starts as true, so that the false expected below can only come from the call.
  bool result = true;
  {
    // The block ends before the checks, because the test framework may need memory itself.
    const RefusedAllocations refused;
    result = validate(&record, "%R0001", 0, 0, false, false);
  }
  EXPECT_FALSE(result);
  EXPECT_EQ(record.compiled, earlier);
  EXPECT_EQ(record.typeClass, kHostNumber);
  EXPECT_EQ(record.bitAccess, kHostNumber);
  EXPECT_EQ(record.resolved, kHostNumber);
  // Called directly, as ExpectResult reads GetParam, which has no value in a TEST_F.
  ExpectHostFieldsKept(record);
  EXPECT_TRUE(messages.Messages().empty());

  // The same record works again after the failure. The assertion also keeps the delete from
  // reaching earlier_, which the record still holds if this call fails.
  ASSERT_TRUE(validate(&record, "%R0001", 0, 0, false, false)) << "memory is back";
  delete record.compiled;
}

struct CheckCase {
  const char* text;
  // 0 is general memory, such as %M and %R, and 1 the other types; it is compared only when
  // checkClass is set.
  std::uint32_t expectedClass;
  // Looked at only when checkSize is set; any nonzero value, -1 included, asks for word data.
  std::int32_t wordData;
  bool checkClass;
  bool checkSize;
  bool result;
  friend void PrintTo(const CheckCase& check, std::ostream* out) {
    *out << '"' << check.text << '"';
    if (check.checkClass) {
      *out << " class " << check.expectedClass;
    }
    if (check.checkSize) {
      *out << " wordData " << check.wordData;
    }
  }
};

class CheckTest : public AddressTest, public testing::WithParamInterface<CheckCase> {};

// False does not mean an empty record here: the host owns a compiled address either way, and
// HostAddressRecord frees it.
TEST_P(CheckTest, AFailedCheckShowsNothingAndLeavesTheRecordFilled) {
  const CheckCase& check = GetParam();
  HostAddressRecord host;
  EXPECT_EQ(validate(&host.record, check.text, check.expectedClass, check.wordData,
                     check.checkClass, check.checkSize),
            check.result);
  ASSERT_NE(host.record.compiled, nullptr);
  EXPECT_EQ(host.record.resolved, 1u);
  EXPECT_TRUE(messages.Messages().empty());
}

// For word data a bit type must start on a sixteen: %I0017 passes with 16 % 16 = 0, while %I0009*
// fails with 8. Without word data both %I0002 and %I0009* pass, but the word type %R0001 is
// refused. When both checks are on, both must hold, so %R0001 with wordData 1 passes for class 0
// and fails for class 1.
constexpr std::array kCheckCases{
    CheckCase{"%M0001", 1, 0, true, false, false},
    CheckCase{"%M0001", 0, 0, true, false, true},
    CheckCase{"%I0001", 1, 0, true, false, true},
    CheckCase{"%AI0001", 0, 0, false, false, true},
    CheckCase{"%I0001", 0xFFFFFFFF, 0, true, false, false},
    CheckCase{"%I0009*", 0, 1, false, true, false},
    CheckCase{"%I0017", 0, 1, false, true, true},
    CheckCase{"%I0017*", 0, 1, false, true, true},
    CheckCase{"%I0002", 0, 1, false, true, false},
    CheckCase{"%I0002", 0, 0, false, true, true},
    CheckCase{"%I0009*", 0, 0, false, true, true},
    CheckCase{"%R0001", 0, 0, false, true, false},
    CheckCase{"%R0002", 0, 1, false, true, true},
    CheckCase{"%R0002", 0, -1, false, true, true},
    CheckCase{"%R0001", 0, 1, true, true, true},
    CheckCase{"%R0001", 1, 1, true, true, false},
    CheckCase{"%R0001", 0, 0, true, true, false},
};

INSTANTIATE_TEST_SUITE_P(Checks, CheckTest, testing::ValuesIn(kCheckCases));

TEST_F(AddressTest, ASecondParseReplacesTheAddressWithoutReleasingTheFirst) {
  AddressRecord record{};
  ASSERT_TRUE(Validate(record, "%R0001"));
  // The second parse overwrites the record's pointer, so this copy is the only way left to read
  // and delete the first address.
  CompiledAddress* first = record.compiled;
  ASSERT_TRUE(Validate(record, "%I0017"));
  EXPECT_NE(record.compiled, first);
  EXPECT_EQ(BytesOf(*first), (AddressBytes{kNoId, 9, 0, 0, 0})) << "still the host's";
  // Number 17 has offset 16 and bit 0.
  EXPECT_EQ(BytesOf(*record.compiled), (AddressBytes{kNoId, 0, 0, 16, 0}));
  EXPECT_EQ(record.typeClass, 1u);
  EXPECT_EQ(record.bitAccess, 1u);
  delete first;
  delete record.compiled;
}

}  // namespace
