#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

#include "gesnpx/platform/base/Export.h"
#include "gesnpx/platform/help/Help.h"
#include "gesnpx/platform/messages/MessageBox.h"

namespace gesnpx {
inline namespace v1 {

// Message boxes as Qt message boxes, modal to the dialog that is open: the warning icon for
// MB_ICONEXCLAMATION, the information icon for MB_ICONINFORMATION, and an OK button; the text
// on one line where the screen has room, the box off the control it is about. A message that
// comes on another thread than Qt's goes to standard error, one line.
class GESNPX_API QtMessagePresenter : public MessagePresenter {
 public:
  int Present(std::string_view text, UINT style, UINT help) override;
};

// Help requests shown in a Qt message box that names the help file and the context, or says
// that the file is missing; this platform has no help viewer.
class GESNPX_API QtHelpPresenter : public HelpPresenter {
 public:
  void Open(std::string_view file, UINT command, DWORD_PTR data) override;
};

}  // namespace v1
}  // namespace gesnpx

#include "gesnpx/platform/base/HostMacrosBack.h"
