#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

// The fields of the settings dialog (template kSettingsTemplateId): for each, a stable name for
// scripts and docs, the control that shows it, what it holds and within which limits, the value
// of the attributes file it shows and sets, and the label beside it. The dialog's data exchange
// and the moves of its values to and from the file run from this table, so a host that sets a
// field by name reaches the control the dialog reads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "gesnpx/atr_format.h"

namespace gesnpx {

enum class SettingsFieldKind : std::uint8_t {
  kList,    // a drop-down list: the user picks one of its entries
  kNumber,  // an edit box holding a whole number from least to most
  kText,    // an edit box holding at most `most` characters
};

// The value of the attributes file that a field shows and sets.
enum class SettingsValue : std::uint8_t {
  kBaudRate,
  kParity,
  kStopBits,
  kIdText,  // the ID string stored under the field's slot
  kDefaultId,
  kPollTime,  // tenths of a second
  kTimeout,   // tenths of a second
};

struct SettingsField {
  std::string_view name;  // e.g. "timeout", "id3"
  std::uint32_t control;  // the control's number in the template
  SettingsFieldKind kind;
  SettingsValue value;
  std::uint8_t slot;   // an ID box: the slot number its text is stored under, 1 to 16; else 0
  std::int32_t least;  // a number: the least value it takes
  std::int32_t most;   // a number: the greatest value; a text: the most characters
  // A list's entries, at their positions; the baud-rate list has none until the dialog opens,
  // when the helper library fills it.
  std::span<const std::string_view> entries;
  std::string_view label;  // the label, or the frame, the field stands beside
};

// The entries of the parity and stop-bits lists; a position is the code the file stores.
inline constexpr std::array<std::string_view, 3> kParityEntries{"None", "Odd", "Even"};
inline constexpr std::array<std::string_view, 2> kStopBitsEntries{"One", "Two"};

namespace detail {

constexpr SettingsField List(std::string_view name, std::uint32_t control, SettingsValue value,
                             std::span<const std::string_view> entries, std::string_view label) {
  return {name, control, SettingsFieldKind::kList, value, 0, 0, 0, entries, label};
}

constexpr SettingsField IdBox(std::string_view name, std::uint8_t slot, std::uint32_t control,
                              std::string_view label) {
  return {name, control, SettingsFieldKind::kText, SettingsValue::kIdText,
          slot, 0,       atr::kTextFieldSize,      {},
          label};
}

constexpr SettingsField Number(std::string_view name, std::uint32_t control, SettingsValue value,
                               std::int32_t least, std::int32_t most, std::string_view label) {
  return {name, control, SettingsFieldKind::kNumber, value, 0, least, most, {}, label};
}

}  // namespace detail

// The lists first; then the boxes in the order a transfer from the controls checks them, which
// is the order of the dialog's data exchange: the first that fails is the one reported.
inline constexpr std::array<SettingsField, 22> kSettingsFields{{
    detail::List("baud", 7000, SettingsValue::kBaudRate, {}, "Baud Rate"),
    detail::List("parity", 7002, SettingsValue::kParity, kParityEntries, "Parity"),
    detail::List("stop-bits", 7001, SettingsValue::kStopBits, kStopBitsEntries, "Stop Bits"),
    detail::IdBox("id1", 1, 7006, "1"),
    detail::IdBox("id2", 2, 7007, "2"),
    detail::IdBox("id3", 3, 7008, "3"),
    detail::IdBox("id4", 4, 7015, "4"),
    detail::IdBox("id5", 5, 7009, "5"),
    detail::IdBox("id6", 6, 7010, "6"),
    detail::IdBox("id7", 7, 7011, "7"),
    detail::IdBox("id8", 8, 7012, "8"),
    detail::IdBox("id9", 9, 7016, "9"),
    detail::IdBox("id10", 10, 7017, "10"),
    detail::IdBox("id11", 11, 7018, "11"),
    detail::IdBox("id12", 12, 7023, "12"),
    detail::IdBox("id13", 13, 7019, "13"),
    detail::IdBox("id14", 14, 7020, "14"),
    detail::IdBox("id15", 15, 7021, "15"),
    detail::IdBox("id16", 16, 7022, "16"),
    {"default-id",
     7005,
     SettingsFieldKind::kText,
     SettingsValue::kDefaultId,
     0,
     0,
     atr::kTextFieldSize,
     {},
     "Default SNP-X ID string"},
    detail::Number("poll", 7004, SettingsValue::kPollTime, 0, 255,
                   "Poll Time ( 0-255 ) tenths of a second."),
    detail::Number("timeout", 7003, SettingsValue::kTimeout, 1, 255,
                   "Timeout Time ( 1-255 ) tenths of a second."),
}};

// The position in kSettingsFields of the field of that name, or of the field a control shows;
// kSettingsFields.size() for none.
constexpr std::size_t SettingsFieldIndex(std::string_view name) noexcept {
  std::size_t index = 0;
  while (index < kSettingsFields.size() && kSettingsFields[index].name != name) {
    ++index;
  }
  return index;
}

constexpr std::size_t SettingsFieldIndexOfControl(std::uint32_t control) noexcept {
  std::size_t index = 0;
  while (index < kSettingsFields.size() && kSettingsFields[index].control != control) {
    ++index;
  }
  return index;
}

// The field of that name; nullptr for none.
constexpr const SettingsField* FindSettingsField(std::string_view name) noexcept {
  const std::size_t index = SettingsFieldIndex(name);
  return index < kSettingsFields.size() ? &kSettingsFields[index] : nullptr;
}

// The field a control shows; nullptr for a control that shows none.
constexpr const SettingsField* FindSettingsFieldByControl(std::uint32_t control) noexcept {
  const std::size_t index = SettingsFieldIndexOfControl(control);
  return index < kSettingsFields.size() ? &kSettingsFields[index] : nullptr;
}

// The field of a name known when compiling: a name of no field reads past the table, which
// does not compile.
consteval const SettingsField& SettingsFieldNamed(std::string_view name) {
  return kSettingsFields[SettingsFieldIndex(name)];
}

namespace detail {

// Names and controls name one field each.
constexpr bool EachFieldOnce() {
  for (std::size_t index = 0; index < kSettingsFields.size(); ++index) {
    if (SettingsFieldIndex(kSettingsFields[index].name) != index ||
        SettingsFieldIndexOfControl(kSettingsFields[index].control) != index) {
      return false;
    }
  }
  return true;
}

// One ID box for each slot of the file, 1 to its count, each as wide as the file's text field.
constexpr bool OneIdBoxPerSlot() {
  std::array<int, atr::kMostIds + 1> boxes{};
  for (const SettingsField& field : kSettingsFields) {
    if (field.value == SettingsValue::kIdText) {
      if (field.slot < 1 || field.slot > atr::kMostIds ||
          static_cast<std::size_t>(field.most) != atr::kTextFieldSize) {
        return false;
      }
      ++boxes[field.slot];
    }
  }
  for (std::size_t slot = 1; slot <= atr::kMostIds; ++slot) {
    if (boxes[slot] != 1) {
      return false;
    }
  }
  return true;
}

// A number's label shows its range as "( least-most )".
constexpr bool LabelShowsRange(const SettingsField& field) {
  std::array<char, 32> range{};
  std::size_t length = 0;
  const auto put = [&](char character) { range[length++] = character; };
  const auto number = [&](std::int32_t value) {
    std::array<char, 10> digits{};
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    while (count > 0) {
      put(digits[--count]);
    }
  };
  put('(');
  put(' ');
  number(field.least);
  put('-');
  number(field.most);
  put(' ');
  put(')');
  return field.least >= 0 &&
         field.label.find(std::string_view(range.data(), length)) != std::string_view::npos;
}

constexpr bool NumbersShowTheirRange() {
  for (const SettingsField& field : kSettingsFields) {
    if (field.kind == SettingsFieldKind::kNumber && !LabelShowsRange(field)) {
      return false;
    }
  }
  return true;
}

static_assert(EachFieldOnce());
static_assert(OneIdBoxPerSlot());
static_assert(NumbersShowTheirRange());
static_assert(static_cast<std::size_t>(SettingsFieldNamed("default-id").most) ==
              atr::kTextFieldSize);

}  // namespace detail

}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
