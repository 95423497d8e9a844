// The last pages of the create flow (CCreateDonePage, template 147) and the
// modify flow (CModifyDonePage, template 137): a title, the flow's success
// message and the notice that SNMP was left off. Entering either marks the
// flow finished, so that the frame shows Finish instead of Next. They differ
// only in their texts of success and of failure.
//
// The texts follow the showing's record (CFlowRecord): when a member failed
// a step of the group's runs, or some device still has SNMP on, the page
// says that the group was set up with failures and names those members and
// devices, and it leaves out the notice that SNMP was turned off.
#pragma once

#include <vector>

#include "CFlowRecord.h"
#include "CWizardPage.h"
#include "RTStatic.h"

class CCompletionPage : public CWizardPage {
 public:
  CCompletionPage(UINT templateId, LPCTSTR successKey, LPCTSTR failureKey);
  ~CCompletionPage() override;

  void OnEnterPage() override;

  CRTStatic m_stcNotice;
  CRTStatic m_stcMessage;
  CRTStatic m_stcTitle;
  CWizardApp* m_pApp = nullptr;
  CFont m_titleFont;
  CFont m_textFont;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  // The names of `devices`, as many as the page has room for.
  CString NameSome(const std::vector<CFlowRecord::Device>& devices) const;

  LPCTSTR m_successKey;
  LPCTSTR m_failureKey;
};

class CCreateDonePage : public CCompletionPage {
 public:
  CCreateDonePage();
};

class CModifyDonePage : public CCompletionPage {
 public:
  CModifyDonePage();
};
