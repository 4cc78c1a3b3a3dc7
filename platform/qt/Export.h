#pragma once

// Symbols of the Qt backend library that hosts and tests may call.
#define PLATFORM_QT_API __attribute__((visibility("default")))
