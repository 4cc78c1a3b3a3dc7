#pragma once

// Takes an unprivileged user's effective ids for the lifetime of the scope when the tests run
// as root, for whom no permission bit stops a write. Create the folder the test writes in
// inside the scope.
class UnprivilegedScope {
 public:
  UnprivilegedScope();
  ~UnprivilegedScope();
  UnprivilegedScope(const UnprivilegedScope&) = delete;
  UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

 private:
  bool switched_;
};
