#pragma once

#include <iosfwd>

// How extension-module registrations fail while a FailingRegistration lives: kRefuse makes
// AfxInitExtensionModule answer FALSE; kThrow makes the CDynLinkLibrary constructor throw
// std::bad_alloc, as when the resource search cannot grow. A program that uses it defines
// those two calls itself, passing every call on to the platform library's own while no fault
// is set; a module that the program loads reaches the program's definitions first.
enum class RegistrationFault { kRefuse, kThrow };

// Names the fault in a test's listing.
void PrintTo(RegistrationFault fault, std::ostream* out);

class FailingRegistration {
 public:
  explicit FailingRegistration(RegistrationFault fault = RegistrationFault::kRefuse);
  ~FailingRegistration();
  FailingRegistration(const FailingRegistration&) = delete;
  FailingRegistration& operator=(const FailingRegistration&) = delete;
};
