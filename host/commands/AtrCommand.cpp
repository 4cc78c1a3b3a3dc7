// plchost atr: the attributes file exports, and the host's own decoding of a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FileInUse.h"
#include "FileSizeLimit.h"
#include "JsonWriter.h"
#include "MessageOutput.h"
#include "ModuleSession.h"
#include "commands/Commands.h"
#include "gesnpx/atr_format.h"
#include "gesnpx/exports.h"
#include "gesnpx/platform/file/CFile.h"
#include "gesnpx/platform/file/SafeSave.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "link_document/AtrDecoding.h"

namespace {

using Json = nlohmann::ordered_json;

// Shared by the three actions: require_subcommand(1) lets one of them be parsed in a run, so each
// can bind its options to the same two fields.
struct AtrArguments {
  std::string file;
  bool json = false;
};

constexpr std::size_t kNameColumn = 14;

// Values start at column 14, counted from 0: "result" gets 8 spaces. A name of 13 characters or
// more still gets one, so that it never runs into its value.
void PrintLine(const std::string& name, const std::string& value) {
  std::cout << name << std::string(kNameColumn - std::min(name.size(), kNameColumn - 1), ' ')
            << value << '\n';
}

int ExitFor(bool result) {
  return result ? kExitTrue : kExitFalse;
}

// Why a save failed, as far as the host can tell, and plchost's exit status for it.
struct NotSaved {
  std::string reason;
  // Stays kExitFalse for each reason but a lock, which gives kExitInUse.
  int status = kExitFalse;
};

// What the host can tell of why a file cannot be saved at path: the folder it would go in, or
// what is there already; in the order the save meets them.
NotSaved WhyNotSaved(const std::string& path) {
  if (path.empty()) {
    return {"the path is empty"};
  }
  const std::filesystem::path file(path);
  // A bare file name has no parent path and is saved in the working folder.
  const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) {
    return {errno == ENOENT ? "the folder " + folder + " does not exist"
                            : folder + ": " + std::strerror(errno)};
  }
  if (!S_ISDIR(status.st_mode)) {
    return {folder + " is not a folder"};
  }
  // lstat looks at the link itself, where the stat further down follows it. This has to come
  // first: once followed, a link to a regular file looks like the file.
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
      ::stat(folder.c_str(), &status) == 0 && !MayFollowLink(StatusOf(link), StatusOf(status))) {
    return {"permission denied: " + path + " is another user's link in a sticky folder"};
  }
  // From here status describes what the path leads to and no longer the folder. A link to nothing
  // counts as absent, so the checks inside the next block are passed over.
  const bool present = ::stat(path.c_str(), &status) == 0;
  if (present) {
    if (S_ISDIR(status.st_mode)) {
      return {path + " is a folder"};
    }
    if (!S_ISREG(status.st_mode)) {
      return {path + " is not a regular file"};
    }
    // AT_EACCESS asks for the effective user, whose rights an open uses; without it the real user
    // would be asked about.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      return {"permission denied: " + path + " cannot be written"};
    }
    if (const std::optional<FileInUse> inUse = FindFileInUse(path, KeptOut::kSave)) {
      return {InUseText(path, *inUse), kExitInUse};
    }
  }
  const bool newFileAllowed = ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  // Where the save could write, in place or to a new file, the limit may be what stopped it.
  if (present || newFileAllowed) {
    if (std::optional<std::string> past = PastTheFileSizeLimit(atr::FileSize(0))) {
      return {*past};
    }
  }
  // Also reached when the file exists and is writable, since a save may go to a new file in the
  // folder.
  if (!newFileAllowed) {
    return {"permission denied: no new file can be made in " + folder};
  }
  return {"the file could not be saved"};
}

// Prints the module's answer and its messages on standard output, and the host's own reason for a
// failure on standard error, so that --json output stays one object.
int RunCreate(const HostOptions& options, const AtrArguments& arguments) {
  std::optional<LoadedModule> module = OpenModule(options.modulePath);
  if (!module) {
    return kExitUsage;
  }
  const auto create =
      RequireFunction<AtrFileFunction>(*module, "CreateAtrFileWithDefaultAttributes");
  MessageLog recorder;
  bool result = false;
  {
    // The presenter hands the module's messages to recorder and lasts for the call alone; recorder
    // is declared outside the block because it is read afterwards.
    ScopedMessagePresenter presenter(recorder);
    result = create(CString(arguments.file.c_str()));
  }
  if (arguments.json) {
    StandardOutput out;
    JsonWriter json(out);
    json.BeginObject();
    json.Key("result");
    json.Bool(result);
    json.Key("messages");
    WriteMessages(json, recorder.Messages());
    json.EndObject();
    // The buffer's destructor prints only ended lines; without this the object would be lost.
    out.EndLine();
  } else {
    PrintLine("result", result ? "true" : "false");
    for (const ShownMessage& message : recorder.Messages()) {
      PrintLine("message",
                message.text + std::string(MessageDetail(message.style, message.help).View()));
    }
  }
  if (result) {
    return kExitTrue;
  }
  const NotSaved why = WhyNotSaved(arguments.file);
  std::cerr << "plchost: atr create: " << why.reason << '\n';
  return why.status;
}

// Asks the module two questions and looks for a lock only when the file exists but did not match.
// With a lock found, the match is printed as null or "unknown" and the status is kExitInUse;
// otherwise both answers must be true for kExitTrue.
int RunCheck(const HostOptions& options, const AtrArguments& arguments) {
  std::optional<LoadedModule> module = OpenModule(options.modulePath);
  if (!module) {
    return kExitUsage;
  }
  const CString path(arguments.file.c_str());
  const bool exists = RequireFunction<AtrFileFunction>(*module, "IsAtrFileExist")(path);
  const bool matches =
      RequireFunction<AtrFileFunction>(*module, "IsAtrFileMatchingWithPLCDll")(path);
  // A file that is there and did not match may only have been kept from the read; then
  // whether it matches is not known.
  const std::optional<FileInUse> found =
      exists && !matches ? FindFileInUse(arguments.file, KeptOut::kRead) : std::nullopt;
  const bool inUse = found.has_value();
  // A default FileInUse stands in when no lock was found. A holder above 0 is printed as a process
  // id; other values mean that the holder is not known.
  const pid_t holder = found.value_or(FileInUse{}).holder;
  if (arguments.json) {
    Json answer{{"exists", exists}, {"matches", inUse ? Json(nullptr) : Json(matches)}};
    if (inUse) {
      answer["inUse"] = Json{{"holder", holder > 0 ? Json(holder) : Json(nullptr)}};
    }
    PrintJsonLine(answer);
  } else {
    PrintLine("exists", exists ? "true" : "false");
    PrintLine("matches", inUse ? "unknown" : (matches ? "true" : "false"));
    if (inUse) {
      PrintLine("in use", holder > 0 ? "locked by process " + std::to_string(holder)
                                     : "locked by another program");
    }
  }
  return inUse ? kExitInUse : ExitFor(exists && matches);
}

int RunShow(const HostOptions& options, const AtrArguments& arguments) {
  // The decoding is plchost's own; the module is loaded all the same, so that one that does
  // not load fails this command as it fails the others.
  if (!OpenModule(options.modulePath)) {
    return kExitUsage;
  }
  std::array<std::uint8_t, atr::kLongestFile> bytes{};
  std::optional<UINT> size;
  CFile file;
  CFileException error;
  if (file.Open(arguments.file.c_str(), CFile::modeRead, &error)) {
    // Read returns how many bytes it got, which may be fewer than the buffer holds. size stays
    // empty when Open failed, which tells a file that could not be opened from an empty one.
    size = file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  } else if (error.m_cause == CFileException::sharingViolation) {
    // The lock may have gone since; then its holder is not known.
    const FileInUse inUse = FindFileInUse(arguments.file, KeptOut::kRead).value_or(FileInUse{});
    std::cerr << "plchost: atr show: " << InUseText(arguments.file, inUse) << '\n';
    return kExitInUse;
  }
  if (!size) {
    std::cerr << "plchost: cannot read " << arguments.file << '\n';
    return kExitFalse;
  }
  // Only the bytes read are passed on, not the zeros that fill the rest of the buffer.
  const std::optional<DecodedAtrFile> decoded = DecodeAtrFile({bytes.data(), *size});
  if (!decoded) {
    std::cerr << "plchost: " << arguments.file << " is not a complete attributes file\n";
    return kExitFalse;
  }
  if (arguments.json) {
    PrintJsonLine(decoded->Json());
  } else {
    std::cout << decoded->Readable();
  }
  return kExitTrue;
}

struct AtrAction {
  const char* name;
  const char* description;
  int (*run)(const HostOptions&, const AtrArguments&);
};

// The position in this table links an action to its parser in AddAtrCommand. A new row needs the
// array's count raised as well.
constexpr std::array<AtrAction, 3> kActions{{
    {"create", "Write the default attributes file at FILE", &RunCreate},
    {"check", "Tell whether FILE exists and belongs to this driver", &RunCheck},
    {"show", "Decode FILE field by field, with its ID records", &RunShow},
}};

}  // namespace

Command AddAtrCommand(CLI::App& app) {
  CLI::App* parser = app.add_subcommand("atr", "Test, create and show attributes files (.atr)");
  parser->require_subcommand(1);
  // CLI11 keeps references to these fields and fills them when it parses, after this function has
  // returned. The returned callback shares ownership, which keeps them alive as long as the
  // callback exists.
  auto arguments = std::make_shared<AtrArguments>();
  std::array<CLI::App*, kActions.size()> actions{};
  for (std::size_t index = 0; index < kActions.size(); ++index) {
    CLI::App* action = parser->add_subcommand(kActions[index].name, kActions[index].description);
    action->add_option("FILE", arguments->file, "Path of the attributes file")->required();
    action->add_flag("--json", arguments->json, "Print one JSON object");
    actions[index] = action;
  }
  return {parser, [arguments, actions](const HostOptions& options) {
            for (std::size_t index = 0; index < kActions.size(); ++index) {
              if (actions[index]->parsed()) {
                return kActions[index].run(options, *arguments);
              }
            }
            return kExitUsage;
          }};
}
