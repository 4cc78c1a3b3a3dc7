#pragma once

// Qt keeps its runtime files in XDG_RUNTIME_DIR and warns when it is not set, as in a service or
// a container without a login session: such a run gets a private folder of its own in the
// temporary folder, plchost-runtime-XXXXXX, locked (flock on the folder itself) for as long as
// the run lives. The folder goes when the object does, when the process exits, and when a
// signal that ends the process arrives; one that no end could remove (SIGKILL, a crash) goes
// with the next run that makes a folder, which first removes every such folder of this user
// whose lock it can take and that holds the marker its run wrote, naming the folder's own inode.
// A TMPDIR that names no folder gives way to /tmp.
class PrivateRuntimeFolder {
 public:
  PrivateRuntimeFolder();
  ~PrivateRuntimeFolder();
  PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
  PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

 private:
  bool made_ = false;
};
