/*
 * Gives the message switch its one definition, starting at 1.
 */
#include "module/MessageSwitch.h"

std::uint8_t showMessages = 1;
