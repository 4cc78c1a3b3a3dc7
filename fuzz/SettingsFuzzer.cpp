// Any script of user actions on the settings dialog, on a copy of one of a few files: the
// launch neither crashes, hangs nor leaks, releases every text and window it made, and leaves
// either the file as it was or a whole file of this driver that reads back.
#include <stdlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "attributes/PlcAttributes.h"
#include "gesnpx/atr_format.h"
#include "gesnpx/exports.h"
#include "gesnpx/identity.h"
#include "gesnpx/platform/extension/ExtensionModule.h"
#include "gesnpx/platform/headless/HeadlessBackend.h"
#include "gesnpx/platform/help/Help.h"
#include "gesnpx/platform/loader/ModuleLoader.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "support/AtrFiles.h"
#include "support/HelpRecorder.h"
#include "support/MessageRecorder.h"
#include "support/StringBlocks.h"

namespace {

// A trap ends the process, so the fuzzer records the current input as a crash.
void Require(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

Bytes FileWithIds() {
  Bytes file = AtrFileWith({{0, "1D"}, {17, "LONGNAME"}});
  file[kTimeoutAt] = 0;  // a timeout that fails the range check
  return file;
}

// The files a script starts from; nothing is no file at all.
const std::array<std::optional<Bytes>, 4> kStartingFiles{DefaultAtrFile(), FileWithIds(),
                                                         Bytes{9, 9, 9}, std::nullopt};

struct Session {
  // Declared before launch, whose initializer looks the entry up in it; the module stays loaded as
  // long as the session lives.
  std::optional<LoadedModule> module = LoadModule(GESNPX_MODULE_PATH).module;
  LaunchFunction launch = module ? module->Entry<LaunchFunction>("LaunchObject") : nullptr;
  std::vector<UINT> controls;  // every addressed control of the dialog
  std::filesystem::path folder;

  Session() {
    // Null both when the module did not load and when it lacks the entry.
    Require(launch != nullptr);
    const DialogTemplate* dialog = AfxFindResource<DialogTemplate>(gesnpx::kSettingsTemplateId);
    Require(dialog != nullptr);
    for (const DialogItem& item : dialog->items) {
      // Static items share this one id, so it cannot address a single control.
      if (item.id != IDC_STATIC) {
        controls.push_back(item.id);
      }
    }
    // mkdtemp replaces the six X's in place, hence a string of its own rather than a literal.
    std::string name = "/tmp/gesnpx-fuzz-settings-XXXXXX";
    Require(::mkdtemp(name.data()) != nullptr);
    folder = name;
  }
  ~Session() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

// One session serves every input; the initializer below makes it, so a failed setup traps before
// any input runs.
Session& TheSession() {
  static Session session;
  return session;
}

// Reads the input as a script, a few bytes an action.
class ScriptReader {
 public:
  // Keeps the pointer without copying, so the input must outlive the reader.
  ScriptReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool More() const { return at_ < size_; }
  // Zero past the end, so an action cut short by the input's end is still completed.
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

  // The first byte picks the kind and the second the control, then come the bytes that the kind
  // needs. The list of controls must not be empty, as its size is a divisor.
  UserAction Action(const std::vector<UINT>& controls) {
    UserAction action{static_cast<UserActionKind>(Next() % 8), 0, {}, 0, DialogKey::Enter};
    action.control = controls[Next() % controls.size()];
    switch (action.kind) {
      case UserActionKind::Type:
      case UserActionKind::Paste:
        // A length byte of 14 asks for two characters, as 14 % 12 is 2. The text stops early at
        // the input's end instead of being padded with zeros.
        for (std::uint8_t length = Next() % 12; length > 0 && More(); --length) {
          action.text += static_cast<char>(Next());
        }
        break;
      case UserActionKind::Select:
        action.position = Next() % 9;
        break;
      case UserActionKind::Key:
        action.key = static_cast<DialogKey>(Next() % 4);
        break;
      default:
        break;
    }
    return action;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A file that cannot be opened gives no bytes, the same as an empty one.
Bytes Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  TheSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Session& session = TheSession();
  ScriptReader reader(data, size);
  // The first byte picks the file: 6 % 4 is 2, the three stray bytes. An empty input starts from
  // the default file with an empty script.
  const std::optional<Bytes>& start = kStartingFiles[reader.Next() % kStartingFiles.size()];
  std::vector<UserAction> script;
  // The cap bounds the time that one long input can take.
  while (reader.More() && script.size() < 64) {
    script.push_back(reader.Action(session.controls));
  }

  const std::filesystem::path path = session.folder / "link.atr";
  // The folder is shared by all inputs, so the previous one's file must go, above all when this
  // one starts with none.
  std::filesystem::remove(path);
  if (start) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(start->data()), static_cast<long>(start->size()));
  }
  // Counted outside the block, so that the backend, the recorders and the path's text are gone
  // before the second count.
  const long blocks = LiveStringBlocks();
  {
    HeadlessBackend backend(std::move(script));
    MessageRecorder shown;
    HelpRecorder requested;
    const ScopedWindowBackend installed(backend);
    const ScopedMessagePresenter messages(shown);
    const ScopedHelpPresenter help(requested);
    // The launch must report success whatever the script did and whichever file it met.
    Require(session.launch(CString(path.c_str())));
    Require(backend.OpenWindows() == 0);
  }
  Require(LiveStringBlocks() == blocks);

  const Bytes after = Contents(path);
  // Without a starting file the check always runs, so even a script that saves nothing must leave
  // a readable file behind.
  if (!start || after != *start) {
    MessageRecorder quiet;
    const ScopedMessagePresenter messages(quiet);
    CPlcAttributes record;
    Require(record.Read(CString(path.c_str())));
    const std::optional<std::size_t> ids = atr::CompleteIdCount(after);
    // The exact size also rules out bytes left over after the last ID record.
    Require(ids && after.size() == atr::FileSize(*ids));
  }
  return 0;
}
