// CWirelessPage (create flow, template 133) and CModifyWirelessPage (modify
// flow, 136): the group's radio settings on the flow's SNMP target. On entry
// the band is read; when it arrives the page builds its variable lists
// (multiple SSID, SSID, WEP table and options, pass phrase, key change,
// WPA-Enterprise, 802.1X), reads them into the hidden carriers one after the
// other and shows them in the visible controls and in the security dialog
// of the authentication. Next writes them back.
//
// Every read goes out asynchronously, each started by the answer to the one
// before, so that the page stays live while the device answers slowly or
// not at all, and no read ever waits inside another window's loop. Only a
// failed band read tells of itself (the variable layer's box); a later read
// that fails ends the sequence quietly. Every entry starts from empty
// fields, so that a read that fails or is lost shows nothing of the device
// read before; Next writes only what this entry read, whole, and otherwise
// says why the page stays.
//
// Next checks everything first, then writes asynchronously too, each Set
// started by the answer to the one before, with short tries resent on
// loss. Meanwhile the page stays (OnNextPage answers "stay"), its fields
// take no input and the wait cursor shows; once every Set was answered OK
// the page asks the frame to go on (WM_WIZARD_GO_ON). A Set that could not
// be sent, stays unanswered or is refused keeps the page, and a box says
// which settings were not written, and why; the next Next writes them all
// again.
// Leaving the page (OnLeavePage, OnFlowLeft) ends whatever is outstanding,
// read or write: no answer, time-out or box of it follows.
//
// Ownership: the page owns its ten variable lists and its four security
// dialogs (children of the page, created hidden in OnInitDialog and
// destroyed in OnDestroy). The authentication choice is recognised by its
// text, never by its index.
#pragma once

#include <vector>

#include "AfxCmnCtrl.h"
#include "CWizardPage.h"
#include "NotifyControls.h"
#include "RTComboBox.h"
#include "RTScrollBar.h"
#include "RTStatic.h"
#include "WizardFlows.h"

// Posted by the page to itself when Next's writes have ended, all written
// or stopped by a failure (wParam: the entry they belong to).
#define WM_WIRELESS_WRITES_ENDED (WM_USER + 204)

class CRadiusSecurityDlg;
class CWepKeyDlg;
class CWpaPersonalDlg;
class CWpaEnterpriseDlg;
class CDot1xSecurityDlg;
class SnmpBoundVarList;
class SnmpControlVarList;
struct SnmpRequestResult;
struct SnmpVarItem;

class CWirelessPage : public CWizardPage {
 public:
  enum AuthKind { kNoAuth, kOpenSystem, kSharedKey, kWpaPersonal, kWpaEnterprise, kDot1x };
  // The row of the SSID list (g_mibWireless) that a write leaves out while
  // the device picks its channel itself.
  enum SsidListRow { kChannelRow = 1 };
  // The kind an authentication text stands for (English or GBK Chinese).
  static AuthKind AuthKindOfText(const CString& text);

  CWirelessPage();
  ~CWirelessPage() override;

  void SetOptionValue(int value) override { m_nOption = value; }
  void SetSnmpTarget(CString agentIp, CString readCommunity, CString writeCommunity) override;
  void OnEnterPage() override;
  int OnNextPage() override;
  int OnBackPage() override;
  void OnLeavePage() override;
  void OnFlowLeft() override;
  void OnOK() override {}
  void OnCancel() override {}

  // Starts Next's writes, once everything they carry has been checked; the
  // page then waits for their answers (OnWritesEnded). When it refuses what
  // it holds it says why, and nothing goes out.
  void WriteSettings();
  void BindBandLists(int bandIndex);
  void FillAuthCombo(BOOL withoutSharedKey);
  void ShowSecurityDialog();
  void OnAutoChannelScan();
  void SyncWpaMode();
  void ResetSecurityScroll();
  void UpdateSecurityScroll();
  void OnSecurityScroll(UINT code, int thumb);
  // Starts the band read; the rest follows in OnBandRead.
  void StartBandRead();

  static void OnBandRead(SnmpBoundVarList* list, SnmpRequestResult* result, void* page);
  // The answer to the read of the step under way, after the band's.
  static void OnListRead(SnmpBoundVarList* list, SnmpRequestResult* result, void* page);
  // The answer to the Set of Next under way.
  static void OnListWritten(SnmpBoundVarList* list, SnmpRequestResult* result, void* page);

  // How this entry's reads stand. Next writes only once they all came.
  enum ReadState { kNotRead, kReading, kRead, kReadFailed };
  ReadState GetReadState() const { return m_readState; }
  // How Next's writes stand: the page moves on once they are kWritten.
  enum WriteState { kNotWritten, kWriting, kWritten, kWriteFailed };
  WriteState GetWriteState() const { return m_writeState; }
  // The page of the flow that follows once the settings are written.
  virtual int NextTarget() const { return kCreateSecondApply; }

  CRTComboBox m_cbBand, m_cbChannel, m_cbAuth;
  CNotifyEdit m_edSsid;
  CButton m_chkAutoChannel, m_securityArea;
  CRTScrollBar m_securityScroll;
  // Carriers of device variables.
  CNotifyEdit m_edChannel, m_edChannels24, m_edChannels5, m_edCountry;
  CNotifyComboBox m_cbAuthCarrier, m_cbBandCarrier, m_cbMssidCarrier;

  CWepKeyDlg* m_pWepDlg = nullptr;
  CWpaEnterpriseDlg* m_pWpaEnterpriseDlg = nullptr;
  CWpaPersonalDlg* m_pWpaPersonalDlg = nullptr;
  CDot1xSecurityDlg* m_pDot1xDlg = nullptr;
  CDialog* m_pCurrentDlg = nullptr;

  SnmpControlVarList* m_pBandList = nullptr;
  SnmpControlVarList* m_pSsidList = nullptr;
  SnmpControlVarList* m_pMssidList = nullptr;
  SnmpControlVarList* m_pCountryList = nullptr;
  SnmpControlVarList* m_pWepTableList = nullptr;
  SnmpControlVarList* m_pWepOptionsList = nullptr;
  SnmpControlVarList* m_pPassPhraseList = nullptr;
  SnmpControlVarList* m_pKeyChangeList = nullptr;
  SnmpControlVarList* m_pWpaEnterpriseList = nullptr;
  SnmpControlVarList* m_pDot1xList = nullptr;

  // Heights only: the security area scrolls vertically.
  CSize m_scrollPage{0, 0}, m_scrollTotal{0, 0}, m_scrollPos{0, 0};
  int m_nOption = 0;

 protected:
  CWirelessPage(UINT templateId, int scrollLine);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg LRESULT OnPageStart(WPARAM, LPARAM);
  afx_msg LRESULT OnWritesEnded(WPARAM entry, LPARAM);
  afx_msg void OnBandChange();
  afx_msg void OnChannelKillFocus();
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  // Empties what a read of the device fills, on the page, in its security
  // dialogs and in its lists, before each entry's read and when the flow is
  // left.
  void ClearSettings();
  // The reads after the band's, in order, each started by the answer to the
  // one before.
  enum ReadStep { kReadMssid, kReadSsid, kReadWepTable, kReadWepOptions, kReadPassPhrase, kReadKeyChange,
                  kReadDot1x, kReadWpaEnterprise, kReadDone };
  void StartRead(int step);
  SnmpControlVarList* ListOfStep(int step) const;
  // What the answer of a step puts on the page.
  void ShowStep(int step);
  // While the reads go on the operator's fields take no input: what he
  // typed or chose there would be overwritten by the answers still to come;
  // nor while the writes go on, which carry what Next saw.
  void SetReadState(ReadState state);
  void EnableFields();
  // Every outstanding read or write ends, unanswered; the entry's reads
  // and writes are over.
  void EndRequests();
  // Next's first question: TRUE when this entry read everything; otherwise
  // the operator is told why the page stays.
  BOOL SettingsReadForWriting();
  // The SSID the operator typed, checked before anything is written.
  BOOL CheckSsid();
  AuthKind SelectedAuthKind();
  // The steps of WriteSettings: the security dialog's check, the
  // authentication, then the lists of the security mode after the SSID list.
  BOOL SecurityAccepted(AuthKind kind);
  CRadiusSecurityDlg* RadiusDialogOf(AuthKind kind) const;
  void SelectAuthCarrier(AuthKind kind);
  void QueueWepSettings();
  void QueueWpaPersonalSettings();
  void QueueRadiusSettings(AuthKind kind);
  // Next as both pages take it: nothing while the writes go on; otherwise,
  // after the page's own exchange when `exchange` is set, the writes start.
  // The page always stays: it moves on once they are answered.
  int NextPressed(BOOL exchange);
  // Sends the Set of `step`; past the last, the writes are done.
  void StartWrite(size_t step);
  // What the box says of the Set under way: `sent` is FALSE when it could
  // not leave this machine, `code` and `message` say why it failed.
  void NoteWriteFailure(BOOL sent, int code, const CString& message);
  void EndWrite(WriteState state);
  // A list built from `table` for this page's target, asynchronous, whose
  // failures the page tells of itself.
  SnmpControlVarList* NewList(const SnmpVarItem* table, int itemType, int keyCount, int timeout);
  void Rebuild(SnmpControlVarList*& list, const SnmpVarItem* table, int itemType = 1, int keyCount = 0);
  void ApplyTarget(SnmpControlVarList* list);
  void ShowOnly(CDialog* shown);

  const int m_nScrollLine;
  CString m_strTargetIp, m_strTargetRead, m_strTargetWrite;
  ReadState m_readState = kNotRead;
  int m_nReadStep = kReadDone;
  // Next's Sets in the order they go out, each with the language key that
  // names its settings to the operator.
  struct PendingWrite {
    SnmpControlVarList* list;
    const char* nameKey;
  };
  std::vector<PendingWrite> m_writes;
  size_t m_nWriteStep = 0;
  WriteState m_writeState = kNotWritten;
  CString m_strWriteFailure;  // what the box says of a write that failed
  // Counts the entries: a start posted for an entry that has been left is
  // not taken up.
  WPARAM m_nEntry = 0;
  CRTStatic m_labels[4];
  CFont m_bigFont, m_labelFont;
};

class CModifyWirelessPage : public CWirelessPage {
 public:
  CModifyWirelessPage();
  void OnEnterPage() override;
  int OnNextPage() override;
  int OnBackPage() override;
  int NextTarget() const override { return kModifySecondApply; }
};
