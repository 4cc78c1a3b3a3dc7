#pragma once

// Symbols of the platform library that its users (the host and the module) may call.
#define PLATFORM_API __attribute__((visibility("default")))
