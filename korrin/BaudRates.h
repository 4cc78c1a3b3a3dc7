#pragma once

#include <array>
#include <cstdint>

#include "korrin/Enums.h"

// Every rate the library knows, in the order the baud-rate list shows them.
struct BaudRate {
  BAUD_ENUM value;
  const char* text;
  bool offeredBySeries90;  // the rates a Series 90 serial port supports
};

inline constexpr std::array<BaudRate, 10> kBaudRates{{
    {BAUD_300, "300", true},
    {BAUD_600, "600", true},
    {BAUD_1200, "1200", true},
    {BAUD_2400, "2400", true},
    {BAUD_4800, "4800", true},
    {BAUD_9600, "9600", true},
    {BAUD_19200, "19200", true},
    {BAUD_38400, "38400", false},
    {BAUD_57600, "57600", false},
    {BAUD_115200, "115200", false},
}};
