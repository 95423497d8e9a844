// The last pages of the create flow (CCreateDonePage, template 147) and the
// modify flow (CModifyDonePage, template 137): a title, the flow's success
// message and the notice that SNMP was left off. Entering either marks the
// flow finished, so that the frame shows Finish instead of Next. They differ
// only in their texts of success and of failure.
//
// The texts follow the showing's record (CFlowRecord): when a member failed
// a step of the group's runs, or some device still has SNMP on, the page
// says that the group was set up with failures and names those members and
// devices, each kind of device left on apart (StillOnKinds: those that
// refused, those the switch-off never reached, those that did not answer),
// and it leaves out the notice that SNMP was turned off. When every member
// succeeded and the only devices left on were switched on for a group the
// operator went back from, the message says so instead.
#pragma once

#include <vector>

#include "CFlowRecord.h"
#include "CWizardPage.h"
#include "RTStatic.h"

class CCompletionPage : public CWizardPage {
 public:
  CCompletionPage(UINT templateId, LPCTSTR successKey, LPCTSTR failureKey, LPCTSTR earlierGroupKey);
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
  // The names of `devices` in at most `lines` lines: all of them, or one
  // fewer and the count of the rest; in one line, the first name and the
  // count of the rest.
  CString NameSome(const std::vector<CFlowRecord::Device>& devices, size_t lines) const;

  LPCTSTR m_successKey;
  LPCTSTR m_failureKey;
  LPCTSTR m_earlierGroupKey;
};

class CCreateDonePage : public CCompletionPage {
 public:
  CCreateDonePage();
};

class CModifyDonePage : public CCompletionPage {
 public:
  CModifyDonePage();
};
