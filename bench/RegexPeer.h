#pragma once

#include "gesnpx/records.h"

// The address language parsed as other drivers of the family parse it, with one std::regex
// (the ID prefix, the percent and the number-first forms, the star, letters in any case), and
// the record filled as ValidatePlc fills it: the peer that the driver's validation is measured
// against. Silent; false leaves the record untouched.
bool ValidateWithRegex(AddressRecord& record, const char* text);
