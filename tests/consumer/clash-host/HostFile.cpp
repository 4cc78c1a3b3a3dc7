// The host's own file class, under the name and with the members the framework's has, and no
// header of the package: nothing of the platform may ever run this code.
#include <cstdio>
#include <cstdlib>

struct CFileException;

class CFile {
 public:
  CFile() noexcept;
  virtual ~CFile();
  bool Open(const char* path, unsigned int openFlags, CFileException* error) noexcept;
  bool Close() noexcept;

 private:
  int descriptor_ = -1;
};

int hostFileCalls = 0;

CFile::CFile() noexcept {
  ++hostFileCalls;
}

CFile::~CFile() {
  ++hostFileCalls;
}

bool CFile::Open(const char*, unsigned int, CFileException*) noexcept {
  ++hostFileCalls;
  return false;
}

bool CFile::Close() noexcept {
  ++hostFileCalls;
  return descriptor_ < 0;
}

// Keeps the class's code and tables in the program, as a host's use of it would.
CFile* MakeHostFile() {
  return new CFile;
}
