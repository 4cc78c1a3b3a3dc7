#pragma once

#include <array>
#include <cstdint>

#include "attributes/PlcAttributes.h"
#include "gesnpx/atr_format.h"
#include "gesnpx/platform/controls/ComboBox.h"
#include "gesnpx/platform/controls/Edit.h"
#include "gesnpx/platform/controls/Static.h"
#include "gesnpx/platform/string/CString.h"
#include "gesnpx/platform/window/DataExchange.h"
#include "gesnpx/platform/window/Dialog.h"
#include "korrin/CKorrin.h"

// The communication settings dialog: edits one attributes file, loaded when the dialog opens
// and saved on "Ok". The launcher sets path; the handlers read and change every member.
class CPlcSettingsDlg : public CDialog {
 public:
  explicit CPlcSettingsDlg(CWnd* parent = nullptr) noexcept;
  ~CPlcSettingsDlg() override;

  CKorrin korrin;
  CString path;
  CPlcAttributes attributes;
  CEdit defaultIdEdit;
  CEdit pollEdit;
  CEdit timeoutEdit;
  CStatic versionField;
  CComboBox parityList;
  CComboBox baudList;
  CComboBox stopBitsList;
  std::array<CString, atr::kMostIds> idBoxText;  // entry k - 1 is shown in ID box k
  CString defaultIdText;
  std::int32_t pollTenths = 0;
  std::int32_t timeoutTenths = 0;

 protected:
  const AFX_MSGMAP* GetMessageMap() const override;
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;

  void OnOkButton();
  void OnChangeDefaultId();
  void OnHelpButton();
  BOOL OnHelpInfo(HELPINFO* info);
  void ShowHelp();
};
