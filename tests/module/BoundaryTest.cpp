/*
 * Checks what the driver's exported functions do when something beneath them fails: a presenter
 * that throws, a file system that throws, or null pointers from the host. Faults are installed for
 * a scope, the exports are called through the loaded module, and the real service is used again
 * afterwards to show that the module still works. No exception may cross the boundary; it becomes
 * a false result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "gesnpx/exports.h"
#include "gesnpx/platform/file/FileSystem.h"
#include "support/GuardedText.h"
#include "support/LoadedDriver.h"
#include "support/ScratchFolder.h"
#include "support/StringBlocks.h"

namespace {

// A presenter that fails every message, as a host's window might.
class ThrowingPresenter : public MessagePresenter {
 public:
  int Present(std::string_view, UINT, UINT) override {
    // Counted before the throw, so the tests can tell a call that failed here from one that never
    // got this far.
    ++calls;
    throw std::runtime_error("no window");
  }
  int calls = 0;
};

constexpr std::uint8_t kNoId = 255;

// Compares raw bytes with a zeroed record, so a change to any field is noticed, pointers included.
bool Untouched(const AddressRecord& record) {
  const AddressRecord fresh{};
  return std::memcmp(&record, &fresh, sizeof record) == 0;
}

class BoundaryTest : public DriverTest {};

TEST_F(BoundaryTest, AThrowingPresenterMakesTheCallFalseAndTheModuleGoesOn) {
  const auto validate = Export<ValidatePlcFunction>("ValidatePlc");
  const auto rebuild = Export<ReBuildAddressFunction>("ReBuildAddress");
  const auto create = Export<AtrFileFunction>("CreateAtrFileWithDefaultAttributes");
  {
    ThrowingPresenter throwing;
    ScopedMessagePresenter presenter(throwing);
    AddressRecord refused{};
    EXPECT_FALSE(validate(&refused, "%X0001", 0, 0, false, false));
    EXPECT_TRUE(Untouched(refused));

    // The first byte, 17, is the bad id that makes the rebuild raise its message.
    CompiledAddress badId{17, 0, 0, 0, 0};
    AddressRecord record{&badId, 1, 1, 1, {}, {}};
    GuardedText out;
    EXPECT_FALSE(rebuild(&record, out.Out(), 0));
    EXPECT_EQ(out.Text(), "");
    EXPECT_TRUE(out.GuardsIntact());

    EXPECT_FALSE(create(CString("")));
    EXPECT_EQ(throwing.calls, 3) << "each call reached its message";
  }
  // The throwing presenter is gone from here on, and the fixture's recorder receives messages
  // again.
  AddressRecord record{};
  EXPECT_TRUE(validate(&record, "%R0001", 0, 0, false, false));
  GuardedText out;
  EXPECT_TRUE(rebuild(&record, out.Out(), 0));
  EXPECT_EQ(out.Text(), "%R0001");
  // A successful validation leaves the compiled address to the caller, who has to delete it.
  delete record.compiled;
  EXPECT_FALSE(validate(&record, "%X0001", 0, 0, false, false));
  // Only the last refusal counts here, because the three earlier messages went to the throwing
  // presenter.
  EXPECT_EQ(messages.Messages().size(), 1u) << "messages reach the host's presenter again";
}

// A host's file system whose opening throws, as one that ran out of something might.
class ThrowingOpens : public FileSystem {
 public:
  int OpenAt(int, const char*, int, mode_t) override {
    ++calls;
    throw std::runtime_error("no descriptors");
  }
  int calls = 0;
};

TEST_F(BoundaryTest, AFileSystemThatThrowsIsOneThatFailsForTheFileExports) {
  ScratchFolder folder;
  const std::string path = folder.Path("link.atr");
  const Bytes file{2, 4, 0, 1, 2, 3};
  WriteBytes(path, file);
  ThrowingOpens throwing;
  // Taken before the calls, so a text argument left behind by a caught exception would raise the
  // count.
  const long blocks = LiveStringBlocks();
  {
    const ScopedFileSystem installed(throwing);
    for (const char* name :
         {"IsAtrFileExist", "IsAtrFileMatchingWithPLCDll", "CreateAtrFileWithDefaultAttributes"}) {
      EXPECT_FALSE(Export<AtrFileFunction>(name)(CString(path.c_str()))) << name;
    }
  }
  EXPECT_EQ(throwing.calls, 3) << "each export reached the file system";
  // The create export must fail without cutting the existing file short or leaving another file
  // beside it.
  EXPECT_EQ(ReadBytes(path), file);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"link.atr"});
  EXPECT_EQ(LiveStringBlocks(), blocks);
  EXPECT_TRUE(Export<AtrFileFunction>("IsAtrFileMatchingWithPLCDll")(CString(path.c_str())))
      << "the real system again";
}

TEST_F(BoundaryTest, NullPointersAreRefusedWithoutAMessage) {
  for (const char* name : {"ValidatePlc", "ValidatePlcWithOutMsg"}) {
    const auto validate = Export<ValidatePlcFunction>(name);
    AddressRecord record{};
    EXPECT_FALSE(validate(nullptr, "%R0001", 0, 0, false, false)) << name;
    EXPECT_FALSE(validate(&record, nullptr, 0, 0, false, false)) << name;
    EXPECT_TRUE(Untouched(record)) << name;
    EXPECT_TRUE(messages.Messages().empty()) << name;
  }
  for (const char* name : {"ReBuildAddress", "ReBuildAddressWithOutMsg"}) {
    const auto rebuild = Export<ReBuildAddressFunction>(name);
    // The record is otherwise usable, so only the null pointer can be the cause of the refusal.
    CompiledAddress compiled{kNoId, 9, 0, 0, 0};
    const AddressRecord record{&compiled, 0, 0, 1, {}, {}};
    GuardedText out;
    // Filling the buffer first shows that a null record leaves it wholly alone, without even a
    // terminator at its start.
    std::memset(out.Out(), 'x', kAddressTextSize);
    EXPECT_FALSE(rebuild(nullptr, out.Out(), 0)) << name;
    EXPECT_EQ(out.Text(), std::string(kAddressTextSize, 'x')) << name;
    EXPECT_FALSE(rebuild(&record, nullptr, 0)) << name;
    EXPECT_TRUE(messages.Messages().empty()) << name;
  }
}

TEST_F(BoundaryTest, DetailsIntoNoRecordWritesNothing) {
  const long blocks = LiveStringBlocks();
  Export<PlcDetailsFunction>("PlcDetails")(nullptr);
  EXPECT_EQ(LiveStringBlocks(), blocks);
}

}  // namespace
