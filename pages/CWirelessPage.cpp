#include "CWirelessPage.h"

#include <algorithm>

#include "CRadiusSecurityDlg.h"
#include "CVHException.h"
#include "CWepKeyDlg.h"
#include "CWizardApp.h"
#include "CWpaPersonalDlg.h"
#include "FormatLangText.h"
#include "InputChecks.h"
#include "LangText.h"
#include "MibTables.h"
#include "PageRegistry.h"
#include "SecurityDlgBase.h"
#include "SecurityRes.h"
#include "SnmpControlVarList.h"
#include "WizardFlows.h"
#include "WizardFont.h"
#include "WizardRes.h"
#include "WizardUi.h"

namespace {


// Request time-outs, in units of 10 ms.
const int kShortTimeout = 1000, kLongTimeout = 10000;
// A write tries briefly and is sent again, as the apply run's requests are:
// a lost datagram costs seconds, not the read's 100.
const int kWriteTryTimeout = 250, kWriteRetries = 3;
const int kItemSingle = 1, kItemTable = 3;

const int kMaxSsid = 32;
const int kEnterpriseHeight = 200, kDot1xHeight = 150;
// The scroll bar's range is fixed whatever the dialog's height.
const int kScrollRange = 140;
// Auto Channel Scan shows this item of the channel combo.
const int kAutoChannelItem = 5;

// Indexes of the hidden authentication combo, the order of the device's
// option list: 1 Open System, 2 Shared Key, 4 WPA-Personal, 5 WPA-Enterprise,
// 6 WPA2-Personal, 7 WPA2-Enterprise, 8 and 9 the WPA-Auto kinds, 10 802.1x.
enum AuthIndex { kOpenIndex = 0, kSharedIndex = 1, kWpaPersonalIndex = 2, kWpaEnterpriseIndex = 3,
                 kWpa2PersonalIndex = 4, kWpa2EnterpriseIndex = 5, kAutoPersonalIndex = 6,
                 kAutoEnterpriseIndex = 7, kDot1xIndex = 8 };
// WPA mode combo indexes of the two WPA dialogs.
enum WpaMode { kModeAuto = 0, kModeWpa2 = 1, kModeWpa = 2 };

// The texts an authentication item may have; the Chinese ones in GBK.
const struct {
  const char* text;
  CWirelessPage::AuthKind kind;
} kAuthTexts[] = {
    {"Open System", CWirelessPage::kOpenSystem},
    {"\xBF\xAA\xB7\xC5\xCF\xB5\xCD\xB3", CWirelessPage::kOpenSystem},
    {"Shared Key", CWirelessPage::kSharedKey},
    {"\xB9\xB2\xCF\xED\xC3\xDC\xD4\xBF", CWirelessPage::kSharedKey},
    {"WPA-Personal", CWirelessPage::kWpaPersonal},
    {"WPA-\xB8\xF6\xC8\xCB\xD3\xC3\xBB\xA7", CWirelessPage::kWpaPersonal},
    {"WPA-Enterprise", CWirelessPage::kWpaEnterprise},
    {"WPA-\xC6\xF3\xD2\xB5\xD3\xC3\xBB\xA7", CWirelessPage::kWpaEnterprise},
    {"802.1x", CWirelessPage::kDot1x},
};

CWirelessPage::AuthKind KindOfAuthIndex(int index) {
  switch (index) {
    case kOpenIndex: return CWirelessPage::kOpenSystem;
    case kSharedIndex: return CWirelessPage::kSharedKey;
    case kWpaPersonalIndex: case kWpa2PersonalIndex: case kAutoPersonalIndex: return CWirelessPage::kWpaPersonal;
    case kWpaEnterpriseIndex: case kWpa2EnterpriseIndex: case kAutoEnterpriseIndex:
      return CWirelessPage::kWpaEnterprise;
    case kDot1xIndex: return CWirelessPage::kDot1x;
    default: return CWirelessPage::kNoAuth;
  }
}

int PersonalIndexOfMode(int mode) {
  return mode == kModeWpa2 ? kWpa2PersonalIndex : mode == kModeWpa ? kWpaPersonalIndex : kAutoPersonalIndex;
}
int EnterpriseIndexOfMode(int mode) {
  return mode == kModeWpa2 ? kWpa2EnterpriseIndex : mode == kModeWpa ? kWpaEnterpriseIndex : kAutoEnterpriseIndex;
}

void SetAccess(SnmpControlVarList* list, int row, int access) {
  list->m_Request.m_VarList.GetItem(row)->access = access;
}

}  // namespace

CWirelessPage::AuthKind CWirelessPage::AuthKindOfText(const CString& text) {
  for (const auto& entry : kAuthTexts)
    if (text == entry.text) return entry.kind;
  return kNoAuth;
}

CWirelessPage::CWirelessPage() : CWirelessPage(IDD_PAGE_WIRELESS, 10) {}
CWirelessPage::CWirelessPage(UINT templateId, int scrollLine)
    : CWizardPage(templateId, nullptr), m_nScrollLine(scrollLine) {}
CWirelessPage::~CWirelessPage() = default;

BEGIN_MESSAGE_MAP(CWirelessPage, CWizardPage)
  ON_MESSAGE(WM_PAGE_START, OnPageStart)
  ON_MESSAGE(WM_WIRELESS_WRITES_ENDED, OnWritesEnded)
  ON_CBN_SELCHANGE(IDC_WL_AUTH, ShowSecurityDialog)
  ON_BN_CLICKED(IDC_WL_AUTO_CHANNEL, OnAutoChannelScan)
  ON_CBN_SELCHANGE(IDC_WL_BAND, OnBandChange)
  ON_CBN_KILLFOCUS(IDC_WL_CHANNEL, OnChannelKillFocus)
  ON_WM_VSCROLL()
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

void CWirelessPage::DoDataExchange(CDataExchange* pDX) {
  CWizardPage::DoDataExchange(pDX);
  const int labelIds[] = {IDC_WL_SSID_LABEL, IDC_WL_CHANNEL_LABEL, IDC_WL_AUTH_LABEL, IDC_WL_BAND_LABEL};
  for (int i = 0; i < 4; ++i) DDX_Control(pDX, labelIds[i], m_labels[i]);
  DDX_Control(pDX, IDC_WL_BAND, m_cbBand);
  DDX_Control(pDX, IDC_WL_SSID, m_edSsid);
  DDX_Control(pDX, IDC_WL_CHANNEL, m_cbChannel);
  DDX_Control(pDX, IDC_WL_AUTO_CHANNEL, m_chkAutoChannel);
  DDX_Control(pDX, IDC_WL_AUTH, m_cbAuth);
  DDX_Control(pDX, IDC_WL_SECURITY_AREA, m_securityArea);
  DDX_Control(pDX, IDC_WL_SECURITY_SCROLL, m_securityScroll);
  DDX_Control(pDX, IDC_WL_CHANNEL_CARRIER, m_edChannel);
  DDX_Control(pDX, IDC_WL_CHANNELS24_CARRIER, m_edChannels24);
  DDX_Control(pDX, IDC_WL_CHANNELS5_CARRIER, m_edChannels5);
  DDX_Control(pDX, IDC_WL_AUTH_CARRIER, m_cbAuthCarrier);
  DDX_Control(pDX, IDC_WL_BAND_CARRIER, m_cbBandCarrier);
  DDX_Control(pDX, IDC_WL_MSSID_CARRIER, m_cbMssidCarrier);
  DDX_Control(pDX, IDC_WL_COUNTRY_CARRIER, m_edCountry);
}

BOOL CWirelessPage::OnInitDialog() {
  CWizardPage::OnInitDialog();
  m_pApp = static_cast<CWizardApp*>(::AfxGetApp());
  CreateWizardFont(m_bigFont, 10, 10);  // made, as the design has it, and not used
  CreateWizardFont(m_labelFont, 6, 6);
  for (CRTStatic& label : m_labels) {
    label.SetFont(&m_labelFont);
    label.SetTransparent(1);
  }
  m_chkAutoChannel.SetFont(&m_labelFont);

  m_pWepDlg = new CWepKeyDlg(this);
  m_pWepDlg->Create(IDD_WEP_KEY, this);
  m_pWpaEnterpriseDlg = new CWpaEnterpriseDlg(this);
  m_pWpaEnterpriseDlg->Create(IDD_WPA_ENTERPRISE, this);
  m_pWpaPersonalDlg = new CWpaPersonalDlg(this);
  m_pWpaPersonalDlg->Create(IDD_WPA_PERSONAL, this);
  m_pDot1xDlg = new CDot1xSecurityDlg(this);
  m_pDot1xDlg->Create(IDD_DOT1X_SECURITY, this);
  ShowOnly(nullptr);
  m_pCurrentDlg = m_pWepDlg;

  SetLangText(m_labels[0], m_pApp, "IDS_UI_SSID");
  SetLangText(m_labels[1], m_pApp, "IDS_UI_CHANNEL");
  SetLangText(m_labels[2], m_pApp, "IDS_UI_AUTH");
  SetLangText(m_labels[3], m_pApp, "IDS_UI_BAND");
  SetLangText(m_chkAutoChannel, m_pApp, "IDS_UI_CHANNEL_AUTO");
  FillAuthCombo(FALSE);

  // The band read tells of its own failure: the variable layer's box.
  m_pBandList = new SnmpControlVarList(this);
  m_pBandList->m_Request.m_VarList = SnmpVarList(g_mibBand, kItemSingle, 0);
  m_pBandList->SetMode(SnmpBoundVarList::kAsynchronous);
  m_pBandList->m_Request.m_nTimeout = kShortTimeout;
  ApplyTarget(m_pBandList);
  m_pBandList->BindControl(0, &m_cbBandCarrier);
  m_pBandList->SetGetCallback(&CWirelessPage::OnBandRead, this);
  // Given its target and kept, never read or written.
  m_pCountryList = NewList(g_mibCountry, kItemSingle, 0, kShortTimeout);
  m_pCountryList->BindControl(0, &m_edCountry);
  for (SnmpControlVarList** list : {&m_pSsidList, &m_pMssidList, &m_pWepTableList, &m_pWepOptionsList,
                                    &m_pPassPhraseList, &m_pKeyChangeList, &m_pWpaEnterpriseList, &m_pDot1xList})
    *list = new SnmpControlVarList(this);

  m_edSsid.LimitText(kMaxSsid);
  m_securityScroll.ShowWindow(SW_HIDE);
  return TRUE;
}

void CWirelessPage::OnDestroy() {
  // A list deleted with a request outstanding would wait for it.
  EndRequests();
  CWizardPage::OnDestroy();
  for (SnmpControlVarList** list : {&m_pDot1xList, &m_pBandList, &m_pWpaEnterpriseList, &m_pPassPhraseList,
                                    &m_pWepOptionsList, &m_pWepTableList, &m_pSsidList, &m_pKeyChangeList}) {
    delete *list;
    *list = nullptr;
  }
  for (CDialog** dialog : {reinterpret_cast<CDialog**>(&m_pWepDlg), reinterpret_cast<CDialog**>(&m_pWpaPersonalDlg),
                           reinterpret_cast<CDialog**>(&m_pWpaEnterpriseDlg), reinterpret_cast<CDialog**>(&m_pDot1xDlg)}) {
    if (*dialog) {
      (*dialog)->DestroyWindow();
      delete *dialog;
      *dialog = nullptr;
    }
  }
  m_pCurrentDlg = nullptr;
  delete m_pMssidList;
  m_pMssidList = nullptr;
  delete m_pCountryList;
  m_pCountryList = nullptr;
}

HBRUSH CWirelessPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The SSID edit keeps its own field: the page's hollow brush would leave
  // its dark text on the dark skin. Read-only while the page reads or
  // writes, it asks as a static does, and gets a read-only field's colours
  // rather than the labels' white text.
  if (nCtlColor == CTLCOLOR_EDIT || (pWnd && pWnd->GetSafeHwnd() == m_edSsid.GetSafeHwnd()))
    return CRTDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  HBRUSH brush = CWizardPage::OnCtlColor(pDC, pWnd, nCtlColor);
  if (pWnd && pWnd->GetDlgCtrlID() == IDC_WL_AUTO_CHANNEL) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0xFF, 0xFF, 0xFF));
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  }
  return brush;
}

// ---------------------------------------------------------------- lists and target

void CWirelessPage::ApplyTarget(SnmpControlVarList* list) {
  SnmpRequest& request = list->m_Request;
  request.m_strAgent = m_strTargetIp;
  request.m_nPort = 161;
  request.m_strReadCommunity = m_strTargetRead;
  request.m_strWriteCommunity = m_strTargetWrite;
}

// Reads and writes alike go out asynchronously and end through the page:
// a read of this entry is answered in OnListRead, which starts the next,
// a write of Next in OnListWritten, which starts the next Set; leaving the
// page (EndRequests) ends whichever is outstanding.
SnmpControlVarList* CWirelessPage::NewList(const SnmpVarItem* table, int itemType, int keyCount, int timeout) {
  auto* list = new SnmpQuietVarList(this);
  list->m_Request.m_VarList = SnmpVarList(table, itemType, keyCount);
  list->SetMode(SnmpBoundVarList::kAsynchronous);
  list->SetGetCallback(&CWirelessPage::OnListRead, this);
  list->SetSetCallback(&CWirelessPage::OnListWritten, this);
  list->m_Request.m_nTimeout = timeout;
  ApplyTarget(list);
  return list;
}

void CWirelessPage::Rebuild(SnmpControlVarList*& list, const SnmpVarItem* table, int itemType, int keyCount) {
  // A fresh list: the table's own access flags, and no bindings left from the last entry.
  if (list) list->Cancel();
  delete list;
  list = NewList(table, itemType, keyCount, kLongTimeout);
}

void CWirelessPage::SetSnmpTarget(CString agentIp, CString readCommunity, CString writeCommunity) {
  m_strTargetIp = agentIp;
  m_strTargetRead = readCommunity;
  m_strTargetWrite = writeCommunity;
  for (SnmpControlVarList* list : {m_pBandList, m_pSsidList, m_pMssidList, m_pCountryList, m_pWepTableList,
                                   m_pWepOptionsList, m_pPassPhraseList, m_pKeyChangeList, m_pWpaEnterpriseList,
                                   m_pDot1xList})
    if (list) ApplyTarget(list);
}

// ---------------------------------------------------------------- entry and reading

void CWirelessPage::OnEnterPage() {
  m_bFinished = FALSE;
  EndRequests();
  ClearSettings();
  SetSnmpTarget(m_strAgentIp, m_strReadCommunity, m_strWriteCommunity);
  SetReadState(kReading);
  PostMessage(WM_PAGE_START, ++m_nEntry);
}

void CWirelessPage::OnLeavePage() {
  ++m_nEntry;
  EndRequests();
}

void CWirelessPage::OnFlowLeft() {
  OnLeavePage();
  ClearSettings();
}

void CWirelessPage::SetReadState(ReadState state) {
  m_readState = state;
  EnableFields();
}

void CWirelessPage::EnableFields() {
  const BOOL enable = m_readState != kReading && m_writeState != kWriting;
  // The SSID field keeps the focus a page entered gives it, and Enter there
  // keeps doing nothing: it only takes no typing.
  if (m_edSsid.GetSafeHwnd()) m_edSsid.SetReadOnly(!enable);
  for (CWnd* field : {static_cast<CWnd*>(&m_chkAutoChannel),
                      static_cast<CWnd*>(&m_cbAuth), static_cast<CWnd*>(m_pWepDlg),
                      static_cast<CWnd*>(m_pWpaPersonalDlg), static_cast<CWnd*>(m_pWpaEnterpriseDlg),
                      static_cast<CWnd*>(m_pDot1xDlg)})
    if (field && field->GetSafeHwnd()) field->EnableWindow(enable);
  if (!m_cbChannel.GetSafeHwnd()) return;
  if (enable)
    OnAutoChannelScan();
  else
    m_cbChannel.EnableWindow(FALSE);
}

void CWirelessPage::EndRequests() {
  for (SnmpControlVarList* list : {m_pBandList, m_pSsidList, m_pMssidList, m_pWepTableList, m_pWepOptionsList,
                                   m_pPassPhraseList, m_pKeyChangeList, m_pWpaEnterpriseList, m_pDot1xList})
    if (list) list->Cancel();
  m_nReadStep = kReadDone;
  m_writes.clear();
  if (m_writeState == kWriting) SetWaitCursor(FALSE);
  m_writeState = kNotWritten;
  if (m_readState == kReading) m_readState = kNotRead;
  EnableFields();
}

// The lists stay, bound, until the next band read builds them anew (the
// server fields and the WEP key table call back into them); only their
// values go. The carriers keep the items of their option lists.
void CWirelessPage::ClearSettings() {
  for (SnmpControlVarList* list : {m_pBandList, m_pSsidList, m_pMssidList, m_pWepTableList, m_pWepOptionsList,
                                   m_pPassPhraseList, m_pKeyChangeList, m_pWpaEnterpriseList, m_pDot1xList})
    list->m_Request.m_VarList.EmptyValues();
  EmptyFields({&m_edSsid, &m_edChannel, &m_edChannels24, &m_edChannels5},
              {&m_cbBand, &m_cbBandCarrier, &m_cbAuthCarrier, &m_cbMssidCarrier});
  m_cbChannel.ResetContent();
  m_chkAutoChannel.SetCheck(BST_UNCHECKED);
  OnAutoChannelScan();
  FillAuthCombo(FALSE);
  for (CSecurityDlgBase* dialog : std::initializer_list<CSecurityDlgBase*>{m_pWepDlg, m_pWpaPersonalDlg,
                                                                          m_pWpaEnterpriseDlg, m_pDot1xDlg})
    dialog->ClearFields();
  ShowOnly(nullptr);
  m_pCurrentDlg = m_pWepDlg;
  m_securityScroll.ShowWindow(SW_HIDE);
}

LRESULT CWirelessPage::OnPageStart(WPARAM entry, LPARAM) {
  if (entry == m_nEntry && m_readState == kReading) StartBandRead();
  return 0;
}

void CWirelessPage::StartBandRead() {
  EndRequests();
  SetReadState(kReading);
  try {
    m_pBandList->Get();
  } catch (CVHException* e) {
    e->Delete();
    SetReadState(kReadFailed);
  }
}

// Runs from the SNMP session's event timer, which no exception may leave:
// a list that cannot be built or read ends this entry's reads.
void CWirelessPage::OnBandRead(SnmpBoundVarList*, SnmpRequestResult* result, void* user) {
  auto* page = static_cast<CWirelessPage*>(user);
  if (!::IsWindow(page->GetSafeHwnd()) || page->m_readState != kReading) return;
  if (!result || result->nCode != 0) {
    page->SetReadState(kReadFailed);
    return;
  }
  try {
    page->BindBandLists(page->m_cbBandCarrier.GetCurSel());
    page->m_cbBand.SetCurSel(page->m_cbBandCarrier.GetCurSel());
  } catch (CVHException* e) {
    e->Delete();
    page->EndRequests();
    page->SetReadState(kReadFailed);
  }
}

// Runs from the SNMP session's event timer, and only while the page is
// entered: leaving it cancels the read under way.
void CWirelessPage::OnListRead(SnmpBoundVarList* list, SnmpRequestResult* result, void* user) {
  auto* page = static_cast<CWirelessPage*>(user);
  if (!::IsWindow(page->GetSafeHwnd()) || page->m_readState != kReading || page->m_nReadStep == kReadDone ||
      list != page->ListOfStep(page->m_nReadStep))
    return;
  if (!result || result->nCode != 0) {
    page->SetReadState(kReadFailed);
    page->m_nReadStep = kReadDone;
    return;
  }
  const int step = page->m_nReadStep;
  page->ShowStep(step);
  page->StartRead(step + 1);
}

void CWirelessPage::StartRead(int step) {
  m_nReadStep = step;
  if (step == kReadDone) {
    SetReadState(kRead);
    return;
  }
  SetReadState(kReading);
  try {
    ListOfStep(step)->Get();
  } catch (CVHException* e) {
    e->Delete();
    SetReadState(kReadFailed);
    m_nReadStep = kReadDone;
  }
}

SnmpControlVarList* CWirelessPage::ListOfStep(int step) const {
  switch (step) {
    case kReadMssid: return m_pMssidList;
    case kReadSsid: return m_pSsidList;
    case kReadWepTable: return m_pWepTableList;
    case kReadWepOptions: return m_pWepOptionsList;
    case kReadPassPhrase: return m_pPassPhraseList;
    case kReadKeyChange: return m_pKeyChangeList;
    case kReadDot1x: return m_pDot1xList;
    case kReadWpaEnterprise: return m_pWpaEnterpriseList;
    default: return nullptr;
  }
}

void CWirelessPage::ShowStep(int step) {
  switch (step) {
    case kReadMssid:
      FillAuthCombo(m_cbMssidCarrier.GetCurSel() != 0);
      break;
    case kReadSsid: {
      const int band = m_cbBand.GetCurSel();
      if (band == 0) FillComboFromText(&m_edChannels24, &m_cbChannel, &m_edChannel);
      else if (band == 1) FillComboFromText(&m_edChannels5, &m_cbChannel, &m_edChannel);
      const AuthKind kind = KindOfAuthIndex(m_cbAuthCarrier.GetCurSel());
      for (int i = 0; i < m_cbAuth.GetCount(); ++i) {
        CString text;
        m_cbAuth.GetLBText(i, text);
        if (kind != kNoAuth && AuthKindOfText(text) == kind) m_cbAuth.SetCurSel(i);
      }
      ShowSecurityDialog();
      break;
    }
    case kReadWepOptions: m_pWepDlg->LoadFromBound(); break;
    case kReadKeyChange: m_pWpaPersonalDlg->LoadFromBound(); break;
    case kReadDot1x: m_pDot1xDlg->LoadFromBound(); break;
    case kReadWpaEnterprise:
      m_pWpaEnterpriseDlg->LoadFromBound();
      SyncWpaMode();
      OnAutoChannelScan();
      ShowSecurityDialog();
      break;
  }
}

// The lists are built afresh for each band read, then read in turn from the
// multiple-SSID list on.
void CWirelessPage::BindBandLists(int) {
  // The bindings are the same for both bands.
  Rebuild(m_pMssidList, g_mibMssid, kItemSingle, 0);
  m_pMssidList->m_Request.m_nTimeout = kShortTimeout;
  m_pMssidList->BindControl(0, &m_cbMssidCarrier);

  Rebuild(m_pSsidList, g_mibWireless);
  m_pSsidList->BindControl(0, &m_edSsid);
  m_pSsidList->BindControl(1, &m_edChannel);
  m_pSsidList->BindControl(2, &m_edChannels24);
  m_pSsidList->BindControl(3, &m_edChannels5);
  m_pSsidList->BindControl(4, &m_chkAutoChannel);
  m_pSsidList->BindControl(5, &m_cbAuthCarrier);
  Rebuild(m_pWepTableList, g_mibWepKeyTable, kItemTable, 2);
  Rebuild(m_pWepOptionsList, g_mibWep);
  m_pWepDlg->BindLists(*m_pWepTableList, *m_pWepOptionsList);
  Rebuild(m_pPassPhraseList, g_mibPassPhrase);
  Rebuild(m_pKeyChangeList, g_mibAutoRekey);
  m_pWpaPersonalDlg->BindLists(*m_pPassPhraseList, *m_pKeyChangeList);
  Rebuild(m_pWpaEnterpriseList, g_mibRadiusWpa);
  m_pWpaEnterpriseDlg->BindList(*m_pWpaEnterpriseList);
  Rebuild(m_pDot1xList, g_mibRadius);
  m_pDot1xDlg->BindList(*m_pDot1xList);
  StartRead(kReadMssid);
}

void CWirelessPage::FillAuthCombo(BOOL withoutSharedKey) {
  m_cbAuth.ResetContent();
  for (const char* key : {"IDS_UI_AUTH_WEP", "IDS_UI_AUTH_SHKEY", "IDS_UI_AUTH_PSK", "IDS_UI_AUTH_EAP",
                          "IDS_UI_AUTH_802"}) {
    if (withoutSharedKey && CString(key) == "IDS_UI_AUTH_SHKEY") continue;
    m_cbAuth.AddString(LangText(m_pApp, key));
  }
  UpdateData(TRUE);
}

void CWirelessPage::SyncWpaMode() {
  int mode = kModeAuto;
  switch (m_cbAuthCarrier.GetCurSel()) {
    case kWpaPersonalIndex: case kWpaEnterpriseIndex: mode = kModeWpa; break;
    case kWpa2PersonalIndex: case kWpa2EnterpriseIndex: mode = kModeWpa2; break;
  }
  m_pWpaEnterpriseDlg->SetWpaMode(mode);
  m_pWpaPersonalDlg->SetWpaMode(mode);
}

// ---------------------------------------------------------------- visible controls

void CWirelessPage::OnAutoChannelScan() {
  if (m_chkAutoChannel.GetCheck()) {
    m_cbChannel.EnableWindow(FALSE);
    m_cbChannel.SetCurSel(kAutoChannelItem);
  } else {
    m_cbChannel.EnableWindow(TRUE);
  }
}

void CWirelessPage::OnBandChange() {
  if (UpdateData(TRUE)) m_cbBandCarrier.SetCurSel(m_cbBand.GetCurSel());
}

void CWirelessPage::OnChannelKillFocus() {
  m_cbChannel.Invalidate();
  m_cbChannel.UpdateWindow();
}

CWirelessPage::AuthKind CWirelessPage::SelectedAuthKind() {
  const int selected = m_cbAuth.GetCurSel();
  if (selected < 0) return kNoAuth;
  CString text;
  m_cbAuth.GetLBText(selected, text);
  return AuthKindOfText(text);
}

void CWirelessPage::ShowOnly(CDialog* shown) {
  for (CDialog* dialog : {static_cast<CDialog*>(m_pWepDlg), static_cast<CDialog*>(m_pWpaEnterpriseDlg),
                          static_cast<CDialog*>(m_pWpaPersonalDlg), static_cast<CDialog*>(m_pDot1xDlg)})
    if (dialog && dialog != shown) dialog->ShowWindow(SW_HIDE);
  if (shown) shown->ShowWindow(SW_SHOW);
}

void CWirelessPage::ShowSecurityDialog() {
  if (!UpdateData(TRUE)) return;
  m_securityScroll.ShowWindow(SW_HIDE);
  CRect area;
  m_securityArea.GetWindowRect(&area);
  ScreenToClient(&area);
  const UINT keep = SWP_NOZORDER | SWP_NOACTIVATE;
  switch (SelectedAuthKind()) {
    case kOpenSystem:
    case kSharedKey:
      m_pWepDlg->SetWindowPos(nullptr, area.left, area.top, 0, 0, keep | SWP_NOSIZE);
      m_pWepDlg->AllowDisable(SelectedAuthKind() == kOpenSystem);
      ShowOnly(m_pWepDlg);
      m_pCurrentDlg = m_pWepDlg;
      break;
    case kWpaPersonal:
      m_pWpaPersonalDlg->SetWindowPos(nullptr, area.left, area.top, 0, 0, keep | SWP_NOSIZE);
      ShowOnly(m_pWpaPersonalDlg);
      m_pCurrentDlg = m_pWpaPersonalDlg;
      break;
    case kWpaEnterprise:
      m_pWpaEnterpriseDlg->SetWindowPos(nullptr, area.left, area.top, area.Width(), kEnterpriseHeight, keep);
      ShowOnly(m_pWpaEnterpriseDlg);
      m_pCurrentDlg = m_pWpaEnterpriseDlg;
      ResetSecurityScroll();
      break;
    case kDot1x:
      m_pDot1xDlg->SetWindowPos(nullptr, area.left, area.top, area.Width(), kDot1xHeight, keep);
      ShowOnly(m_pDot1xDlg);
      m_pCurrentDlg = m_pDot1xDlg;
      ResetSecurityScroll();
      break;
    case kNoAuth:
      break;
  }
}

// ---------------------------------------------------------------- the security area's scrolling

void CWirelessPage::ResetSecurityScroll() {
  m_scrollPage = m_scrollTotal = m_scrollPos = CSize(0, 0);
  CRect area;
  m_securityArea.GetClientRect(&area);
  m_scrollTotal = area.Size();
  UpdateSecurityScroll();
}

void CWirelessPage::UpdateSecurityScroll() {
  if (!m_pCurrentDlg) return;
  CRect view, window;
  m_pCurrentDlg->GetClientRect(&view);
  m_pCurrentDlg->GetWindowRect(&window);
  const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL), barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
  if (window.Width() - view.Width() >= barWidth) view.right += barWidth;
  if (window.Height() - view.Height() >= barHeight) view.bottom += barHeight;

  const int v = view.Height(), t = m_scrollTotal.cy;
  int delta;
  if (v < t) {
    if (m_scrollPage.cy > 0 && m_scrollPos.cy > 0)
      m_scrollPos.cy = static_cast<int>(static_cast<double>(m_scrollPos.cy) * v / m_scrollPage.cy);
    m_scrollPage.cy = v;
    m_scrollPos.cy = std::min(m_scrollPos.cy, t - v - 1);
    delta = m_pCurrentDlg->GetScrollPos(SB_VERT) - m_scrollPos.cy;
    m_securityScroll.ShowWindow(SW_HIDE);
  } else {
    m_scrollPage.cy = 0;
    m_scrollPos.cy = 0;
    delta = m_pCurrentDlg->GetScrollPos(SB_VERT);
    m_securityScroll.ShowWindow(SW_SHOW);
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = kScrollRange;
  info.nPage = static_cast<UINT>(m_scrollPage.cy);
  info.nPos = m_scrollPos.cy;
  m_securityScroll.SetScrollInfo(&info, TRUE);
  if (delta != 0) m_pCurrentDlg->ScrollWindow(0, delta);
}

void CWirelessPage::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar && pScrollBar->GetDlgCtrlID() == IDC_WL_SECURITY_SCROLL)
    OnSecurityScroll(nSBCode, static_cast<int>(nPos));
}

void CWirelessPage::OnSecurityScroll(UINT code, int thumb) {
  int delta;
  switch (code) {
    case SB_LINEUP: delta = -m_nScrollLine; break;
    case SB_LINEDOWN: delta = m_nScrollLine; break;
    case SB_PAGEUP: delta = -m_scrollPage.cy; break;
    case SB_PAGEDOWN: delta = m_scrollPage.cy; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: delta = thumb - m_scrollPos.cy; break;
    default: return;
  }
  if (m_scrollPos.cy + delta < 0) delta = -m_scrollPos.cy;
  if (m_scrollPos.cy + delta > (m_scrollTotal.cy - m_scrollPage.cy) - 10)
    delta = m_scrollTotal.cy - m_scrollPage.cy - m_scrollPos.cy - 5;
  if (delta == 0 || !m_pCurrentDlg) return;
  m_scrollPos.cy += delta;
  m_pCurrentDlg->SetScrollPos(SB_VERT, m_scrollPos.cy, TRUE);
  m_securityScroll.SetScrollPos(m_scrollPos.cy, FALSE);
  m_pCurrentDlg->ScrollWindow(0, -delta);
}

// ---------------------------------------------------------------- writing

BOOL CWirelessPage::CheckSsid() {
  CString ssid;
  m_edSsid.GetWindowText(ssid);
  if (!ssid.IsEmpty() && IsAsciiText(ssid) && ssid[0] != ' ' && ssid[ssid.GetLength() - 1] != ' ') return TRUE;
  ShowSkinMessage(LangText(m_pApp, "IDS_MSG_SSID_INV"), FALSE);
  m_edSsid.SetFocus();
  return FALSE;
}

// The authentication the device is to use, from the shown security dialog's
// mode where the mode names it.
void CWirelessPage::SelectAuthCarrier(AuthKind kind) {
  switch (kind) {
    case kOpenSystem:
    case kSharedKey: m_cbAuthCarrier.SetCurSel(m_cbAuth.GetCurSel()); break;
    case kWpaPersonal:
      m_cbAuthCarrier.SetCurSel(PersonalIndexOfMode(m_pWpaPersonalDlg->m_cbWpaMode.GetCurSel()));
      break;
    case kWpaEnterprise:
      m_cbAuthCarrier.SetCurSel(EnterpriseIndexOfMode(m_pWpaEnterpriseDlg->m_cbWpaMode.GetCurSel()));
      break;
    case kDot1x: m_cbAuthCarrier.SetCurSel(kDot1xIndex); break;
    case kNoAuth: break;
  }
}

CRadiusSecurityDlg* CWirelessPage::RadiusDialogOf(AuthKind kind) const {
  return kind == kDot1x ? static_cast<CRadiusSecurityDlg*>(m_pDot1xDlg)
                        : static_cast<CRadiusSecurityDlg*>(m_pWpaEnterpriseDlg);
}

// Asked before anything is written, so that a refused dialog leaves the
// device as it was; the dialog has said what it refuses.
BOOL CWirelessPage::SecurityAccepted(AuthKind kind) {
  switch (kind) {
    case kOpenSystem:
    case kSharedKey: return m_pWepDlg->Validate();
    case kWpaPersonal: return m_pWpaPersonalDlg->Validate();
    case kWpaEnterprise:
    case kDot1x: return RadiusDialogOf(kind)->Validate();
    case kNoAuth: break;
  }
  return TRUE;
}

// A key goes out only when the operator typed one.
void CWirelessPage::QueueWepSettings() {
  SetAccess(m_pWepTableList, CWepKeyDlg::kKeyRow, m_pWepDlg->m_edKey.GetModify() ? SVA_READWRITE : SVA_INVALID);
  m_pWepDlg->UpdateData(TRUE);
  m_pWepDlg->StoreToBound();
  m_writes.push_back({m_pWepTableList, "IDS_STR_WL_WEP_KEYS"});
  m_writes.push_back({m_pWepOptionsList, "IDS_STR_WL_WEP_OPTIONS"});
}

// A periodical key change writes its schedule and no pass phrase; a manual
// one writes the pass phrase, if typed, and no schedule.
void CWirelessPage::QueueWpaPersonalSettings() {
  // Whatever the storing step says, the writes go on.
  m_pWpaPersonalDlg->StoreToBound();
  const bool periodical = m_pWpaPersonalDlg->m_nKeyMode == CWpaPersonalDlg::kPeriodical;
  const int schedule = periodical ? SVA_READWRITE : SVA_INVALID;
  SetAccess(m_pKeyChangeList, CWpaPersonalDlg::kRekeyControlRow, SVA_READWRITE);
  for (int row : {CWpaPersonalDlg::kRekeyWeekdayRow, CWpaPersonalDlg::kRekeyStartRow,
                  CWpaPersonalDlg::kRekeyIntervalRow})
    SetAccess(m_pKeyChangeList, row, schedule);
  SetAccess(m_pKeyChangeList, CWpaPersonalDlg::kRekeyPassPhraseRow, periodical ? SVA_READ : SVA_INVALID);
  SetAccess(m_pPassPhraseList, CWpaPersonalDlg::kPassPhraseRow,
            !periodical && m_pWpaPersonalDlg->m_edKey.GetModify() ? SVA_READWRITE : SVA_INVALID);
  m_writes.push_back({m_pKeyChangeList, "IDS_STR_WL_KEY_CHANGE"});
  m_writes.push_back({m_pPassPhraseList, "IDS_STR_WL_PASS_PHRASE"});
}

// WPA-Enterprise and 802.1X: the RADIUS servers of their dialog; a port goes
// out only when the operator typed one.
void CWirelessPage::QueueRadiusSettings(AuthKind kind) {
  CRadiusSecurityDlg* dialog = RadiusDialogOf(kind);
  SnmpControlVarList* list = kind == kDot1x ? m_pDot1xList : m_pWpaEnterpriseList;
  const struct {
    int row;
    CEdit* port;
  } ports[] = {{CRadiusSecurityDlg::kPrimaryPortRow, &dialog->m_edPrimaryPort},
               {CRadiusSecurityDlg::kBackupPortRow, &dialog->m_edBackupPort},
               {CRadiusSecurityDlg::kAccountingPortRow, &dialog->m_edAccountingPort},
               {CRadiusSecurityDlg::kBackupAccountingPortRow, &dialog->m_edBackupAccountingPort}};
  for (const auto& p : ports) SetAccess(list, p.row, p.port->GetModify() ? SVA_READWRITE : SVA_INVALID);
  dialog->StoreToBound();
  m_writes.push_back({list, "IDS_STR_WL_RADIUS"});
}

// Until this entry's reads have all come there is nothing to write but what
// they have not filled: the page stays, and the operator may go back or cancel.
BOOL CWirelessPage::SettingsReadForWriting() {
  if (m_readState == kRead) return TRUE;
  const LPCTSTR key = m_readState == kReading ? "IDS_MSG_WL_STILL_READING" : "IDS_MSG_WL_NOT_READ";
  ShowSkinMessage(FormatLangText(LangText(m_pApp, key), {m_strTargetIp}), FALSE);
  return FALSE;
}

// Everything is checked before anything goes out. Then the SSID list, then
// the lists of the chosen security, each Set started by the answer to the
// one before. The page moves on once the last is answered (OnWritesEnded).
void CWirelessPage::WriteSettings() {
  if (!SettingsReadForWriting() || !CheckSsid()) return;
  const AuthKind kind = SelectedAuthKind();
  if (!SecurityAccepted(kind)) return;

  m_writes.clear();
  try {
    CString channel;
    m_cbChannel.GetWindowText(channel);
    m_edChannel.SetWindowText(channel);
    SelectAuthCarrier(kind);
    SetAccess(m_pSsidList, kChannelRow, m_chkAutoChannel.GetCheck() ? SVA_READ : SVA_READWRITE);
    m_writes.push_back({m_pSsidList, "IDS_STR_WL_SSID_SETTINGS"});
    switch (kind) {
      case kOpenSystem:
      case kSharedKey: QueueWepSettings(); break;
      case kWpaPersonal: QueueWpaPersonalSettings(); break;
      case kWpaEnterprise:
      case kDot1x: QueueRadiusSettings(kind); break;
      case kNoAuth: break;
    }
  } catch (CVHException* e) {
    // Nothing has gone out; the page stays as a refused write leaves it.
    e->Delete();
    m_writes.clear();
    return;
  }
  m_strWriteFailure.Empty();
  m_writeState = kWriting;
  EnableFields();
  SetWaitCursor(TRUE);
  StartWrite(0);
}

// Each Set collects its controls as it goes out; while the writes go on the
// operator's fields take no input, so the Sets carry what Next saw.
void CWirelessPage::StartWrite(size_t step) {
  m_nWriteStep = step;
  if (step == m_writes.size()) {
    EndWrite(kWritten);
    return;
  }
  SnmpControlVarList* list = m_writes[step].list;
  list->m_Request.m_nTimeout = kWriteTryTimeout;
  list->m_Request.m_nRetries = kWriteRetries;
  try {
    // Not read again: the page moves on as soon as every Set is answered.
    list->Set(FALSE, TRUE, "", nullptr);
  } catch (CVHException* e) {
    // It never left this machine: no session, an address that is none, a
    // socket that would not send, or controls that would not give a value.
    NoteWriteFailure(FALSE, e->GetCode(), e->GetMessage());
    e->Delete();
    EndWrite(kWriteFailed);
  }
}

// Runs from the SNMP session's event timer, only while Next's writes go on:
// leaving the page cancels the Set under way.
void CWirelessPage::OnListWritten(SnmpBoundVarList* list, SnmpRequestResult* result, void* user) {
  auto* page = static_cast<CWirelessPage*>(user);
  if (!::IsWindow(page->GetSafeHwnd()) || page->m_writeState != kWriting ||
      page->m_nWriteStep >= page->m_writes.size() || list != page->m_writes[page->m_nWriteStep].list)
    return;
  if (!result || result->nCode != 0) {
    // A resend after the agent's SNMPv3 report that could not be started
    // never reached the agent: the Set was not sent, not refused.
    const BOOL sent = !result || !result->bNotSent;
    page->NoteWriteFailure(sent, result ? result->nCode : SNMPCODE_TIMEOUT, result ? result->strMessage : CString());
    page->EndWrite(kWriteFailed);
    return;
  }
  page->StartWrite(page->m_nWriteStep + 1);
}

// The box's lines: the Set that failed, and why; the ones after it, not sent.
// An agent's refusal goes by the name its error status has in the protocol,
// as the administrator's own SNMP tools show it; any other failure by the
// request's message.
// A Set is taken whole or not at all, so the box says that the device may
// hold part of the new settings only where it can: a Set before this one was
// taken, or this one left this machine and no error status came back for it
// (unanswered, it may have been taken). A first Set that never left, or that
// the agent refused with an error status, left the device as it was; but for
// undoFailed, which says the agent could not take back what it had begun to
// write.
void CWirelessPage::NoteWriteFailure(BOOL sent, int code, const CString& message) {
  const CString failed = LangText(m_pApp, m_writes[m_nWriteStep].nameKey);
  CString lines;
  if (!sent) {
    lines = FormatLangText(LangText(m_pApp, "IDS_STR_WL_SEND_FAILED"), {failed, message});
  } else if (code == SNMPCODE_TIMEOUT) {
    lines = FormatLangText(LangText(m_pApp, "IDS_STR_WL_NO_ANSWER"), {failed});
  } else {
    CString reason = AgentErrorStatusName(code);  // empty for a failure other than the agent's
    if (reason.IsEmpty()) reason = message;
    lines = FormatLangText(LangText(m_pApp, "IDS_STR_WL_REFUSED"), {reason, failed});
  }
  CString unsent;
  for (size_t i = m_nWriteStep + 1; i < m_writes.size(); ++i)
    unsent += (unsent.IsEmpty() ? "" : "; ") + LangText(m_pApp, m_writes[i].nameKey);
  if (!unsent.IsEmpty()) lines += "\n" + FormatLangText(LangText(m_pApp, "IDS_STR_WL_NOT_SENT"), {unsent});
  const bool undoFailed = AgentErrorStatusName(code) == "undoFailed";
  const bool leftAsItWas = m_nWriteStep == 0 && (!sent || (IsAgentErrorCode(code) && !undoFailed));
  const LPCTSTR box = leftAsItWas ? "IDS_MSG_WL_NOT_WRITTEN" : "IDS_MSG_WL_NOT_WRITTEN_MAY_HOLD_PART";
  m_strWriteFailure = FormatLangText(LangText(m_pApp, box), {m_strTargetIp, lines});
}

// The outcome is taken up from the page's own queue, outside the SNMP
// session's timer: a move or a box from inside it would run the next page
// or a modal loop within the session's completion.
void CWirelessPage::EndWrite(WriteState state) {
  m_writeState = state;
  SetWaitCursor(FALSE);
  EnableFields();
  PostMessage(WM_WIRELESS_WRITES_ENDED, m_nEntry);
}

LRESULT CWirelessPage::OnWritesEnded(WPARAM entry, LPARAM) {
  if (entry != m_nEntry) return 0;
  if (m_writeState == kWritten) {
    GoOnTo(NextTarget());
  } else if (m_writeState == kWriteFailed) {
    ShowSkinMessage(m_strWriteFailure, FALSE);
  }
  return 0;
}

// Next moves on only once every Set is answered OK: the page stays while
// they go out, and a second Next meanwhile does nothing.
int CWirelessPage::NextPressed(BOOL exchange) {
  if (m_writeState == kWriting) return kStayOnPage;
  if (exchange && !UpdateData(TRUE)) return kStayOnPage;
  WriteSettings();
  return kStayOnPage;
}

int CWirelessPage::OnNextPage() { return NextPressed(TRUE); }

int CWirelessPage::OnBackPage() { return kCreateScan; }

// ---------------------------------------------------------------- the modify flow's page

CModifyWirelessPage::CModifyWirelessPage() : CWirelessPage(IDD_PAGE_MODIFY_WIRELESS, 60) {}

void CModifyWirelessPage::OnEnterPage() {
  m_bFinished = FALSE;
  ++m_nEntry;
  EndRequests();
  ClearSettings();
  SetSnmpTarget(m_strAgentIp, m_strReadCommunity, m_strWriteCommunity);
  StartBandRead();
}

// The modify page writes without an exchange of its own first.
int CModifyWirelessPage::OnNextPage() { return NextPressed(FALSE); }

int CModifyWirelessPage::OnBackPage() { return kModifyScan; }

void RegisterWirelessPages() {
  RegisterWizardPage(IDD_PAGE_WIRELESS, [] { return new CWirelessPage; });
  RegisterWizardPage(IDD_PAGE_MODIFY_WIRELESS, [] { return new CModifyWirelessPage; });
}
