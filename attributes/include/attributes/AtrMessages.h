#pragma once

// The messages of the attributes file. They are shown whatever the address codec's message
// switch says.
inline constexpr const char* kAtrOpenFailed =
    "Error M02_5:  Unable to open PLC attributes file (*.atr).";
inline constexpr const char* kAtrSaveFailed =
    "Error M03_7:  Unable to save PLC attributes file (*.atr).";
// A file that another program kept locked all the while the read waited: it is there, but what
// it holds is not known, so nothing is shown or saved in its place.
inline constexpr const char* kAtrInUse =
    "Unable to open PLC attributes file (*.atr): it is in use by another program.";
