#pragma once

#include <cstdint>

// The module-wide message switch of the address codec: 1 from attach, 0 for good once a
// silent entry point has run.
extern std::uint8_t showMessages;
