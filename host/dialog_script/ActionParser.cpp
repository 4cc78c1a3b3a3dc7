/*
 * Turns one action text, such as type:1001:abc, into a UserAction, or into an ActionError that
 * says why it is not one. The text before the first colon picks a row of a verb table, and that
 * row tells which operands follow and which controls may take them. NextField then cuts operands
 * off the front, each check works on what is left, and the first failure returns. The dialog
 * template is only looked up, so nothing is performed here.
 */
#include "dialog_script/ActionParser.h"

#include <array>
#include <charconv>
#include <string>

#include "Utf8.h"

namespace {

// What an action names after its verb.
enum class Operand { None, Control, ControlAndText, ControlAndPosition, KeyName };

// accepts may be null only where operand is None or KeyName, since ParseUserAction returns for
// those before it calls accepts. A new verb that names a control needs a real function here and a
// kindName for the error text.
struct Verb {
  std::string_view name;
  UserActionKind kind;
  Operand operand;
  bool (*accepts)(const DialogItem& item);  // the controls the action applies to
  std::string_view kindName;
};

constexpr auto kEditBox = [](const DialogItem& item) { return item.kind == ControlKind::Edit; };
constexpr auto kList = [](const DialogItem& item) { return item.kind == ControlKind::ComboBox; };
constexpr auto kButton = [](const DialogItem& item) { return item.IsPushButton(); };

constexpr std::array<Verb, 8> kVerbs{{
    {"type", UserActionKind::Type, Operand::ControlAndText, kEditBox, "an edit box"},
    {"paste", UserActionKind::Paste, Operand::ControlAndText, kEditBox, "an edit box"},
    {"clear", UserActionKind::Clear, Operand::Control, kEditBox, "an edit box"},
    {"select", UserActionKind::Select, Operand::ControlAndPosition, kList, "a drop-down list"},
    {"click", UserActionKind::Click, Operand::Control, kButton, "a button"},
    {"key", UserActionKind::Key, Operand::KeyName, nullptr, ""},
    {"close", UserActionKind::Close, Operand::None, nullptr, ""},
    {"dump", UserActionKind::Dump, Operand::None, nullptr, ""},
}};

struct KeyName {
  std::string_view name;
  DialogKey key;
};

// Every key, in the order of its enum.
constexpr std::array<KeyName, kDialogKeyCount> kKeys{{
    {"Enter", DialogKey::Enter},
    {"Escape", DialogKey::Escape},
    {"F1", DialogKey::F1},
    {"Tab", DialogKey::Tab},
    {"Shift+Tab", DialogKey::ShiftTab},
}};

// Runs at compile time. A key added to the enum without a row here leaves a value-initialized
// entry with an empty name, which fails the check.
constexpr bool EveryKeyNamedInOrder() {
  for (std::size_t index = 0; index < kKeys.size(); ++index) {
    if (kKeys[index].key != static_cast<DialogKey>(index) || kKeys[index].name.empty()) {
      return false;
    }
  }
  return true;
}
static_assert(EveryKeyNamedInOrder(), "a name for every dialog key");

// "Enter, Escape, F1, Tab or Shift+Tab".
std::string KeyNames() {
  std::string names;
  for (std::size_t index = 0; index < kKeys.size(); ++index) {
    names.append(index == 0                  ? ""
                 : index + 1 == kKeys.size() ? " or "
                                             : ", ")
        .append(kKeys[index].name);
  }
  return names;
}

// The whole field must be a decimal number that fits an int. "12x" fails because end stops at the
// x, "-1" because it is below zero, and a too large number through error.
bool ParseNumber(std::string_view text, int& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() && number >= 0;
}

// Splits off the text before the next colon; the whole rest when there is none.
std::string_view NextField(std::string_view& rest, bool& more) {
  // "type:1001:a:b" gives "type", then "1001", and leaves "a:b" with more still true. more, not an
  // empty rest, tells whether a colon was there, so "close:" is refused while "type:1001:" types
  // an empty text.
  const std::size_t colon = rest.find(':');
  more = colon != std::string_view::npos;
  const std::string_view field = rest.substr(0, colon);
  rest = more ? rest.substr(colon + 1) : std::string_view();
  return field;
}

// The action's name in quotes, then what is wrong with it.
ActionError Wrong(std::string_view name, std::string_view reason) {
  std::string text(1, '\'');
  text.append(name).append("' ").append(reason);
  return ActionError{std::move(text)};
}

}  // namespace

std::variant<UserAction, ActionError> ParseUserAction(std::string_view text,
                                                      const DialogTemplate& dialog) {
  std::string_view rest = text;
  bool more = false;
  const std::string_view name = NextField(rest, more);
  const Verb* verb = nullptr;
  for (const Verb& known : kVerbs) {
    if (known.name == name) {
      verb = &known;
    }
  }
  if (!verb) {
    return ActionError{"no such action '" + PrintableUtf8(name) + "'"};
  }
  // Members that the verb has no operand for keep these defaults.
  UserAction action{verb->kind, 0, {}, 0, DialogKey::Enter};
  switch (verb->operand) {
    case Operand::None:
      if (more) {
        return Wrong(name, "takes nothing after it");
      }
      return action;
    case Operand::KeyName: {
      for (const KeyName& key : kKeys) {
        // Without a colon rest is empty, and more keeps that case from being compared at all.
        if (more && key.name == rest) {
          action.key = key.key;
          return action;
        }
      }
      return ActionError{"a key is " + KeyNames()};
    }
    default:
      break;
  }
  int control = 0;
  // The first test reads more as the verb left it; NextField then sets it anew, so from here on it
  // tells whether a colon follows the control number.
  if (!more || !ParseNumber(NextField(rest, more), control)) {
    return Wrong(name, "needs a control number");
  }
  const DialogItem* item = dialog.Find(static_cast<UINT>(control));
  if (!item) {
    return ActionError{"the dialog has no control " + std::to_string(control)};
  }
  if (!verb->accepts(*item)) {
    return ActionError{"control " + std::to_string(control) + " is not " +
                       std::string(verb->kindName)};
  }
  action.control = static_cast<UINT>(control);
  if (verb->operand == Operand::Control) {
    if (more) {
      return Wrong(name, "takes only a control number");
    }
    return action;
  }
  if (!more) {
    return Wrong(name,
                 verb->operand == Operand::ControlAndText ? "needs a text" : "needs a position");
  }
  if (verb->operand == Operand::ControlAndPosition) {
    // The rest is not split again, so "select:1003:2:1" is refused: parsing stops at the second
    // colon.
    if (!ParseNumber(rest, action.position)) {
      return ActionError{"a position is a number from 0"};
    }
    return action;
  }
  // The dialog's texts are Latin-1, so a character outside it refuses the action here, with the
  // converter's own reason.
  auto latin1 = Utf8ToLatin1(rest);
  if (auto* refused = std::get_if<NotLatin1>(&latin1)) {
    return ActionError{std::move(refused->reason)};
  }
  action.text = std::get<std::string>(std::move(latin1));
  return action;
}
