#pragma once

#include <cstdint>

#include "gesnpx/platform/base/FrameworkNames.h"

namespace gesnpx {
inline namespace v1 {

// The helper library's enumerations of the serial settings. Each value is also the one-byte
// code that the attributes file stores for it, so every conversion between code and value is
// lossless in both directions, for all 256 codes. 255 stands for "no choice made", which is
// what a drop-down list without selection yields.

// Rates are numbered in the order the library gained them; the low rates came last.
enum BAUD_ENUM : std::uint8_t {
  BAUD_1200 = 0,
  BAUD_2400 = 1,
  BAUD_4800 = 2,
  BAUD_9600 = 3,
  BAUD_19200 = 4,
  BAUD_38400 = 5,
  BAUD_57600 = 6,
  BAUD_115200 = 7,
  BAUD_300 = 8,
  BAUD_600 = 9,
  BAUD_NOT_SELECTED = 255,
};

// Codes are positions in the dialog's parity list.
enum PARITY_ENUM : std::uint8_t {
  PARITY_NONE = 0,
  PARITY_ODD = 1,
  PARITY_EVEN = 2,
  PARITY_NOT_SELECTED = 255,
};

// Codes are positions in the dialog's stop-bits list.
enum STOP_ENUM : std::uint8_t {
  STOP_ONE = 0,
  STOP_TWO = 1,
  STOP_NOT_SELECTED = 255,
};

enum DATA_ENUM : std::uint8_t {
  DATA_7 = 0,
  DATA_8 = 1,
};

enum RS232_422_485 : std::uint8_t {
  LINE_RS232 = 0,
  LINE_RS422 = 1,
  LINE_RS485 = 2,
};

enum CONTROL_RTS : std::uint8_t {
  RTS_NONE = 0,
  RTS_ON_SEND = 1,
  RTS_ALWAYS = 2,
};

enum REQUIRE_CTS : std::uint8_t {
  CTS_NOT_REQUIRED = 0,
  CTS_REQUIRED = 1,
};

// What StringtoValue reads a text as.
enum DATA_TYPE : std::uint32_t {
  DATA_TYPE_UNSIGNED_DECIMAL = 1,
};

}  // namespace v1
}  // namespace gesnpx
