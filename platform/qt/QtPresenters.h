#pragma once

#include "platform/help/Help.h"
#include "platform/messages/MessageBox.h"
#include "platform/qt/Export.h"

// Message boxes as Qt message boxes, modal to the dialog that is open: the warning icon for
// MB_ICONEXCLAMATION, the information icon for MB_ICONINFORMATION, and an OK button.
class PLATFORM_QT_API QtMessagePresenter : public MessagePresenter {
 public:
  int Present(std::string_view text, UINT style, UINT help) override;
};

// Help requests shown in a Qt message box that names the help file and the context, or says
// that the file is missing; this platform has no help viewer.
class PLATFORM_QT_API QtHelpPresenter : public HelpPresenter {
 public:
  void Present(std::string_view file, UINT command, DWORD_PTR data) override;
};
