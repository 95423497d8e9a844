/*
 * Scans for devices with up to two discovery tasks during a timed window. Task A's group
 * announcements, which carry a role, become member records in m_groupList. Task B's answers from
 * the one accepted model become device records in m_deviceList. m_heard keeps marks for every MAC
 * heard, and the two RecordsByMac indexes mirror the lists through KeepRecord and DropRecord. When
 * the ticks run out, EndScan stops listening and merges: members matched by MAC to an answer are
 * confirmed, while unmatched members and devices that announced themselves are dropped. It then
 * writes a result line with counts of what was left out. Three pages share this logic and differ
 * by their Design values and a few overrides.
 */
#include "ScanPages.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <unordered_set>

#include "CDeviceRecord.h"
#include "CDiscoveryTask.h"
#include "CWizardApp.h"
#include "FormatLangText.h"
#include "LangText.h"
#include "PageRegistry.h"
#include "RTProgressBar.h"
#include "ScanPagesRes.h"
#include "WizardFlows.h"
#include "WizardFont.h"
#include "WizardRes.h"
#include "WizardUi.h"

namespace {

// Background of the status control, filled by OnCtlColor with the text drawn in kWhite.
const COLORREF kStatusBack = RGB(72, 72, 72);
const COLORREF kWhite = RGB(255, 255, 255);
// OnDeviceFound keeps only answers whose model equals this string exactly.
const char kModel[] = "RIZ-4410";

// The words of each reason for setting an answer aside, by SetAsideAnswers::Reason.
const char* const kSetAsideKeys[] = {
    /*kNotDeviceMac*/ "IDS_STR_ASIDE_MAC",       /*kNotHostAddress*/ "IDS_STR_ASIDE_HOST",
    /*kNotNetmask*/ "IDS_STR_ASIDE_NETMASK",     /*kNotHostOfSubnet*/ "IDS_STR_ASIDE_SUBNET",
    /*kRefused*/ "IDS_STR_ASIDE_REFUSED",
};
// Keeps the key table as long as the reason list, since SetAsideLine indexes it directly by
// entry.reason.
static_assert(std::size(kSetAsideKeys) == SetAsideAnswers::kReasonCount, "words for every reason");

// The role as a device reports it, as the pages show it; null for a role
// that no member has.
const char* RoleName(const CString& role) {
  // Only "1", "2" and "3" map to a name. Any other role gets null, and OnGroupFound then records
  // mark 0 and lists nothing.
  static const struct {
    const char* reported;
    const char* shown;
  } kRoles[] = {{"1", "Master"}, {"2", "Backup Master"}, {"3", "Slave"}};
  for (const auto& r : kRoles)
    if (role == r.reported) return r.shown;
  return nullptr;
}

// A further line of the result; a text the language file lacks adds none.
void AddLine(CString& result, const CString& line) {
  // Each added line starts with a newline, so an empty text adds no stray blank line.
  if (!line.IsEmpty()) result += "\n" + line;
}

}  // namespace

// ---------------------------------------------------------------- CScanPage

CScanPage::CScanPage(const Design& design)
    : CWizardPage(design.templateId, nullptr),
      m_design(design),
      m_setAside([this](const SetAsideAnswers::Entry& entry) { return SetAsideLine(entry); }) {}

// OnDestroy sets m_pProgress to null after deleting it, so here the delete then does nothing.
CScanPage::~CScanPage() { delete m_pProgress; }

BEGIN_MESSAGE_MAP(CScanPage, CWizardPage)
  ON_WM_TIMER()
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

void CScanPage::DoDataExchange(CDataExchange* pDX) {
  CWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SCAN_TITLE, m_title);
  DDX_Control(pDX, IDC_SCAN_PROGRESS, m_progressPlaceholder);
  // Only skinned designs subclass the status control; the others reach it through GetDlgItem
  // alone.
  if (m_design.skinnedStatus) DDX_Control(pDX, m_design.statusId, m_status);
}

BOOL CScanPage::OnInitDialog() {
  CWizardPage::OnInitDialog();
  m_pApp = static_cast<CWizardApp*>(::AfxGetApp());
  CreateWizardFont(m_titleFont, 20, 10);
  CreateWizardFont(m_statusFont, 18, 9);
  m_title.SetFont(&m_titleFont, TRUE);
  m_title.SetTransparent(1);
  if (m_design.skinnedStatus) m_status.SetTransparent(1);
  if (CWnd* status = GetDlgItem(m_design.statusId)) status->SetFont(&m_statusFont);
  // The bar takes the placeholder's place and counts kTicksPerScan steps, one per timer tick.
  m_pProgress = new CRTProgressBar(&m_progressPlaceholder, kTicksPerScan);
  // Only its place counts: left visible, it would paint over the bar.
  m_progressPlaceholder.ShowWindow(SW_HIDE);
  m_statusBrush.CreateSolidBrush(kStatusBack);
  SetLangText(m_title, m_pApp, m_design.titleKey);
  return TRUE;
}

CString CScanPage::StatusText() {
  CString text;
  GetDlgItemText(m_design.statusId, text);
  return text;
}

void CScanPage::OnEnterPage() {
  m_bFinished = FALSE;
  StartScan();
}

// Coming back to the page starts a fresh scan, like entering it.
void CScanPage::OnReturnToPage() { OnEnterPage(); }

int CScanPage::OnNextPage() {
  // After a scan that found nothing, Next starts the scan again instead of leaving the page.
  if (m_nNoResult) {
    m_nNoResult = 0;
    StartScan();
    return kStayOnPage;
  }
  if (m_nScanning) return kStayOnPage;
  return m_design.foundPage;
}

void CScanPage::StartScan() {
  SetBusy(TRUE);
  SetStatusText("", FALSE);
  SetWaitCursor(1);
  // Cleared before the tasks run, since they record set-aside answers into it.
  m_setAside.Clear();
  if (m_pDiscoveryA) {
    m_pDiscoveryA->ClearSeenMacs();
    m_pDiscoveryA->Run(OnGroupFound, this, &m_setAside);
  }
  if (m_pDiscoveryB) {
    m_pDiscoveryB->ClearSeenMacs();
    m_pDiscoveryB->Run(OnDeviceFound, this, &m_setAside);
  }
  // The start time is the base from which ScheduleNextTick measures elapsed time.
  m_scanStart = GetTickCount();
  SetTimer(m_design.timerId, kTickMs, nullptr);
  m_nTicks = 0;
  m_progressPlaceholder.SetRange(0, kTicksPerScan);
  m_progressPlaceholder.SetPos(0);
  if (m_pProgress) m_pProgress->SetPos(0, 1);
  m_nScanning = 1;
  m_nNoResult = 0;
  ForgetPreviousScan();
  ForgetRecordsByMac();
  m_heard.Clear();
  // Swapping with an empty deque empties the announce-only queue.
  std::deque<std::string>().swap(m_announceOnly);
  m_bIncomplete = FALSE;
  m_bMemberUnrecognised = FALSE;
}

void CScanPage::ForgetRecordsByMac() {
  RecordsByMac().swap(m_groupsByMac);
  RecordsByMac().swap(m_devicesByMac);
}

// "Answered" means a device record with this MAC is listed, not merely heard.
BOOL CScanPage::Answered(const CString& mac) const { return m_devicesByMac.count(mac.str()) != 0; }

// Counts heard MACs of a kind the page shows that neither list holds.
int CScanPage::Unlisted() const {
  int unlisted = 0;
  m_heard.ForEach([&](const std::string& mac, unsigned marks) {
    if (ShowsKind(marks) && !m_groupsByMac.count(mac) && !m_devicesByMac.count(mac)) ++unlisted;
  });
  return unlisted;
}

// Returns TRUE when a member with this MAC may be added: not already listed, and either the list
// has room or the answered MAC can push out an announce-only member. A MAC that has not answered
// never displaces anyone.
BOOL CScanPage::MakeRoomForMember(const CString& mac) {
  if (m_groupsByMac.count(mac.str())) return FALSE;
  if (m_groupList.GetCount() < kMostScannedDevices) return TRUE;
  if (Answered(mac)) {
    if (DropAnnounceOnly()) return TRUE;
    // Every place is a device's that answered: a member the page shows goes missing.
    if (ShowsKind(kAnnounced)) m_bIncomplete = TRUE;
  }
  AnnouncementLost(mac);
  return FALSE;
}

BOOL CScanPage::DropAnnounceOnly() {
  // Oldest first; stale entries are popped and skipped until one can be dropped.
  while (!m_announceOnly.empty()) {
    const CString mac(m_announceOnly.front().c_str());
    m_announceOnly.pop_front();
    const auto found = m_groupsByMac.find(mac.str());
    // Gone from the list, or answered since it joined: no longer announce-only.
    if (found == m_groupsByMac.end() || Answered(mac)) continue;
    DropRecord(m_groupList, found->second);
    AnnouncementLost(mac);
    return TRUE;
  }
  return FALSE;
}

// Its mark still tells a remembered member; one that is not remembered may
// answer the Discover later with nothing to tell it from a device to configure.
void CScanPage::AnnouncementLost(const CString& mac) {
  // Sets the flag only for a lost MAC that m_heard no longer remembers.
  if (!m_heard.Contains(mac)) m_bMemberUnrecognised = TRUE;
}

POSITION CScanPage::FindByMac(const CPtrList& list, const CString& mac) const {
  // Looks up the index that belongs to this list, so each list is searched by its own MAC map.
  const RecordsByMac& index = IndexOf(list);
  const auto found = index.find(mac.str());
  return found == index.end() ? nullptr : found->second;
}

void CScanPage::KeepRecord(CPtrList& list, CDeviceRecord* record, BOOL atHead) {
  const CString& mac = record->m_strMac;
  // Stores the new POSITION under the MAC, so every later find or drop goes through the index.
  // Devices are added at the head and members at the tail.
  IndexOf(list)[mac.str()] = atHead ? list.AddHead(record) : list.AddTail(record);
  // A member becomes announce-only when its device has not answered by the time it is kept.
  if (&list == &m_groupList && !Answered(mac)) m_announceOnly.push_back(mac.str());
}

void CScanPage::DropRecord(CPtrList& list, POSITION at) {
  auto* record = static_cast<CDeviceRecord*>(list.GetAt(at));
  // The index entry is erased while the record is still alive, since the key is read from the
  // record.
  IndexOf(list).erase(record->m_strMac.str());
  list.RemoveAt(at);
  delete record;
}

void CScanPage::ForgetPreviousScan() {
  FreeRecordList(&m_groupList);
  FreeRecordList(&m_deviceList);
}

// The role is not copied, because OnGroupFound sets its own name. SNMP status is copied only when
// the design keeps it, and m_nConfirmed starts at 0 until Merge confirms the record.
void CScanPage::CopyAnswer(const CDeviceRecord& from, CDeviceRecord& to) const {
  to.m_strModel = from.m_strModel;
  to.m_strFirmware = from.m_strFirmware;
  to.m_strMac = from.m_strMac;
  to.m_strIp = from.m_strIp;
  to.m_strNetmask = from.m_strNetmask;
  to.m_strLocation = from.m_strLocation;
  to.m_strGroupFullStatus = from.m_strGroupFullStatus;
  to.m_strDiscoverNumber = from.m_strDiscoverNumber;
  to.m_strCfgVersion = from.m_strCfgVersion;
  to.m_strGroupName = from.m_strGroupName;
  to.m_strGroupStatus = from.m_strGroupStatus;
  to.m_strGroupPassword = from.m_strGroupPassword;
  to.m_strOriginalRole = from.m_strOriginalRole;
  if (m_design.keepsSnmpStatus) to.m_strSnmpStatus = from.m_strSnmpStatus;
  to.m_nConfirmed = 0;
}

int CScanPage::OnGroupFound(int status, CDeviceRecord* record, void* owner) {
  auto* page = static_cast<CScanPage*>(owner);
  if (status != 0 || !record || !page) return 0;
  const char* role = RoleName(record->m_strRole);
  // No role gives mark 0; a role gives kAnnounced, plus kNamedNewGroup when NamesNewGroup holds.
  // The mark is recorded even when the member is not listed.
  const unsigned marks = !role ? 0 : page->NamesNewGroup(*record) ? kAnnounced | kNamedNewGroup : kAnnounced;
  page->m_heard.Add(record->m_strMac, marks);
  if (!role || !page->MakeRoomForMember(record->m_strMac)) return 0;
  auto* member = new CDeviceRecord;
  page->CopyAnswer(*record, *member);
  member->m_strRole = role;
  page->KeepRecord(page->m_groupList, member, FALSE);
  return 0;
}

int CScanPage::OnDeviceFound(int status, CDeviceRecord* record, void* owner) {
  auto* page = static_cast<CScanPage*>(owner);
  if (status != 0 || !record || !page) return 0;
  const CString& mac = record->m_strMac;
  // Other models are heard with mark 0, and repeat answers from a listed MAC are ignored.
  const BOOL model = record->m_strModel == kModel;
  page->m_heard.Add(mac, model ? kAnswered : 0);
  if (!model || page->Answered(mac)) return 0;
  if (page->m_deviceList.GetCount() >= kMostScannedDevices) {
    page->m_bIncomplete = TRUE;  // this device answered and goes unlisted
    return 0;
  }
  auto* device = new CDeviceRecord;
  page->CopyAnswer(*record, *device);
  page->KeepRecord(page->m_deviceList, device, TRUE);
  page->DeviceAdded();
  return 0;
}

void CScanPage::OnTimer(UINT_PTR) {
  // A tick with no scan running (a late or stray one) must not merge again.
  if (!m_nScanning) return;
  ++m_nTicks;
  if (m_pProgress) m_pProgress->SetPos(m_nTicks, 1);
  if (m_nTicks < kTicksPerScan) {
    ScheduleNextTick();
    return;
  }
  EndScan();
}

// Waits for the earlier of the next tick by count and the next tick on the time grid. For a 100 ms
// tick: handled at 350 ms after 3 ticks, both give 400 and the wait is 50 ms. Handled at 520 ms,
// byCount 400 is already past, so the wait is 1 ms to catch up.
void CScanPage::ScheduleNextTick() {
  const DWORD elapsed = GetTickCount() - m_scanStart;
  const DWORD byCount = DWORD(m_nTicks + 1) * kTickMs;
  const DWORD onGrid = (elapsed / kTickMs + 1) * kTickMs;
  const DWORD due = std::min(byCount, onGrid);
  SetTimer(m_design.timerId, due > elapsed ? UINT(due - elapsed) : 1, nullptr);
}

void CScanPage::EndScan() {
  m_nTicks = kTicksPerScan;
  if (m_pProgress) m_pProgress->SetPos(kTicksPerScan, 1);
  KillTimer(m_design.timerId);
  SetWaitCursor(0);
  SetBusy(FALSE);
  // The listening window closes with the scan: an announcement that comes in
  // its last moments, after the merge, is not listed unconfirmed.
  for (CDiscoveryTask* task : {m_pDiscoveryA, m_pDiscoveryB})
    if (task) task->Forget(this);
  // Merging after the tasks forget the page means nothing arrives to change the lists mid-merge.
  // m_nScanning stays set until the merge is done.
  Merge();
  m_nScanning = 0;
  CString line = ResultLine();
  if (m_bIncomplete) AddLine(line, LangText(m_pApp, "IDS_STR_SCAN_INCOMPLETE"));
  // With nothing found, the result line has counted every device that answered.
  const int unlisted = m_nNoResult ? 0 : Unlisted();
  if (unlisted > 0) {
    // The _LEAST wording is used once m_heard has forgotten some MACs, so the count is only a
    // lower bound.
    const char* key = m_heard.PastMemory() ? "IDS_STR_SCAN_UNLISTED_LEAST" : "IDS_STR_SCAN_UNLISTED";
    AddLine(line, FormatLangText(LangText(m_pApp, key), {unlisted}));
  }
  // Set-aside answers always take the tall status box; otherwise it is tall only when something
  // went unlisted.
  if (m_setAside.Count() > 0)
    SetStatusText(WithSetAside(line), TRUE);
  else
    SetStatusText(line, unlisted > 0 || m_bIncomplete);
}

CSize CScanPage::StatusSize(CWnd& status, BOOL tall) {
  const int kTemplateHeight = 28, kTallHeight = 100;  // dialog units; 108 + 100 ends above the buttons
  // The width stays that of the control, and only the height comes from dialog units.
  CRect size(0, 0, 0, tall ? kTallHeight : kTemplateHeight);
  MapDialogRect(&size);
  CRect place;
  status.GetWindowRect(&place);
  return CSize(place.Width(), size.Height());
}

void CScanPage::SetStatusText(const CString& text, BOOL tall) {
  CWnd* status = GetDlgItem(m_design.statusId);
  if (!status) return;
  const CSize size = StatusSize(*status, tall);
  CRect place;
  status->GetWindowRect(&place);
  // Resizes only when the height changes and repaints the page over the area uncovered.
  if (place.Height() != size.cy) {
    status->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
  }
  status->SetWindowText(text);
}

CString CScanPage::SetAsideLine(const SetAsideAnswers::Entry& entry) const {
  return FormatLangText(LangText(m_pApp, kSetAsideKeys[entry.reason]), {entry.mac, entry.details[0], entry.details[1]});
}

CString CScanPage::WithSetAside(const CString& line) {
  const int count = m_setAside.Count();
  auto more = [this](int n) { return "\n" + FormatLangText(LangText(m_pApp, "IDS_STR_SCAN_ASIDE_MORE"), {n}); };
  // Starts with the result line and the count of set-aside answers; lines for the answers follow
  // only while they fit.
  CString text = line + "\n" + FormatLangText(LangText(m_pApp, "IDS_STR_SCAN_ASIDE"), {count});
  CWnd* status = GetDlgItem(m_design.statusId);
  if (!status) return text;
  // Measured as the static draws its text: broken at words to its width.
  const CSize box = StatusSize(*status, TRUE);
  CClientDC dc(status);
  CFont* font = status->GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  auto fits = [&dc, &box](const CString& candidate) {
    CRect need(0, 0, box.cx, 0);
    dc.DrawText(candidate, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    return need.Height() <= box.cy;
  };
  int shown = 0;
  for (const SetAsideAnswers::Entry& entry : m_setAside.Entries()) {
    const CString next = text + "\n" + SetAsideLine(entry);
    const int rest = count - shown - 1;
    // Each line is added only if it still fits with a "more" line for the rest, so a cut always
    // leaves room for that count. With 5 entries where three fit, the text ends with those three
    // and "2 more".
    if (!fits(rest > 0 ? next + more(rest) : next)) break;
    text = next;
    ++shown;
  }
  if (old) dc.SelectObject(old);
  return shown < count ? text + more(count - shown) : text;
}

POSITION CScanPage::FindCandidateByMac(const CString& mac) { return FindByMac(m_deviceList, mac); }

void CScanPage::Merge() {
  for (POSITION pos = m_groupList.GetHeadPosition(); pos;) {
    POSITION at = pos;
    auto* member = static_cast<CDeviceRecord*>(m_groupList.GetNext(pos));
    // A member is confirmed only when a device with its MAC also answered.
    POSITION match = FindCandidateByMac(member->m_strMac);
    if (match) {
      if (NamesNewGroup(*member)) NameTaken();
      // The device's record is dropped once its fields have been taken over, so the device is not
      // left over for DropAnnouncers.
      TakeOver(*static_cast<CDeviceRecord*>(m_deviceList.GetAt(match)), *member);
      member->m_nConfirmed = 1;
      DropRecord(m_deviceList, match);
    } else {
      // A member with no answer is removed; GetNext has already moved pos past it.
      DropRecord(m_groupList, at);
    }
  }
  DropAnnouncers();
}

void CScanPage::DropAnnouncers() {
  for (POSITION pos = m_deviceList.GetHeadPosition(); pos;) {
    POSITION at = pos;
    const CString mac = static_cast<CDeviceRecord*>(m_deviceList.GetNext(pos))->m_strMac;
    const unsigned marks = m_heard.Marks(mac);
    const BOOL remembered = m_heard.Contains(mac);
    // A remembered device is dropped only if it announced itself as a member. A forgotten one is
    // dropped only when some lost announcement left a member unrecognised.
    if (remembered ? !(marks & kAnnounced) : !m_bMemberUnrecognised) continue;
    DropRecord(m_deviceList, at);
    if (marks & kNamedNewGroup) NameTaken();
    // A member the page shows that answered without a place among the
    // listed ones, or a device it could not vouch for.
    if (!remembered || ShowsKind(kAnnounced)) m_bIncomplete = TRUE;
  }
}

// The base page takes only the location from the answer; CModifyScanPage takes more.
void CScanPage::TakeOver(const CDeviceRecord& device, CDeviceRecord& member) {
  member.m_strLocation = device.m_strLocation;
}

int CScanPage::CollectGroupNames() {
  m_groupNames.RemoveAll();
  std::unordered_set<std::string> named;
  for (POSITION pos = m_groupList.GetHeadPosition(); pos;) {
    const CString& name = static_cast<CDeviceRecord*>(m_groupList.GetNext(pos))->m_strGroupName;
    // Each group name counts once; AddHead leaves the names in reverse order of first appearance.
    if (named.insert(name.str()).second) m_groupNames.AddHead(name);
  }
  return static_cast<int>(m_groupNames.GetCount());
}

CString CScanPage::ResultLine() {
  const int groups = CollectGroupNames();
  // No group found makes NoneFound set m_nNoResult, so Next scans again.
  if (groups == 0) return NoneFound("IDS_STR_SCAN_NO_GROUP");
  m_nNoResult = 0;
  return FormatLangText(LangText(m_pApp, "IDS_STR_SCAN_FIND_GROUP"), {groups});
}

CString CScanPage::NoneFound(LPCTSTR noneKey) {
  m_nNoResult = 1;
  // Nothing heard at all gets its own text; otherwise the count of remembered answers is appended.
  if (m_heard.Count() == 0) return LangText(m_pApp, "IDS_STR_SCAN_NOAP");
  const char* answered = m_heard.PastMemory() ? "IDS_STR_SCAN_ANSWERED_LEAST" : "IDS_STR_SCAN_ANSWERED";
  return LangText(m_pApp, noneKey) + " " + FormatLangText(LangText(m_pApp, answered), {m_heard.Remembered()});
}

HBRUSH CScanPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CWizardPage::OnCtlColor(pDC, pWnd, nCtlColor);
  // Only the status control gets white text on the dark brush; every other control keeps the base
  // colours.
  if (pWnd && pWnd->GetDlgCtrlID() == m_design.statusId) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(kWhite);
    brush = static_cast<HBRUSH>(m_statusBrush.GetSafeHandle());
  }
  return brush;
}

void CScanPage::OnDestroy() {
  CWizardPage::OnDestroy();
  // The tasks forget the page before its records are freed, so no callback runs against the
  // destroyed page.
  for (CDiscoveryTask* task : {m_pDiscoveryA, m_pDiscoveryB})
    if (task) task->Forget(this);
  FreeRecordList(&m_groupList);
  FreeRecordList(&m_deviceList);
  ForgetRecordsByMac();
  delete m_pProgress;
  m_pProgress = nullptr;
}

// ---------------------------------------------------------------- CScanNewApPage

CScanNewApPage::CScanNewApPage()
    : CScanPage({IDD_PAGE_SCAN_NEW_AP, 1001, IDC_SCAN_NEW_STATUS, FALSE, "IDS_UI_UNCONFIG_SACN", TRUE, 2}) {}

void CScanNewApPage::DoDataExchange(CDataExchange* pDX) {
  CScanPage::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_SCAN_NEW_SPARE, m_strSpare);
}

// Clashes with the group name, and with no other case, send Next to the group-name page.
int CScanNewApPage::OnNextPage() {
  // The name clash holds until the next scan: Next and Back both lead to the name.
  if (m_nExists) return kCreateGroupName;
  return CScanPage::OnNextPage();
}

int CScanNewApPage::OnBackPage() { return kCreateGroupName; }

void CScanNewApPage::ForgetPreviousScan() {
  // The clash and candidate count are reset along with the records.
  m_nExists = 0;
  m_nCandidates = 0;
  CScanPage::ForgetPreviousScan();
}

void CScanNewApPage::Merge() {
  CScanPage::Merge();
  while (!m_groupList.IsEmpty()) DropRecord(m_groupList, m_groupList.GetHeadPosition());
  m_nCandidates = int(m_deviceList.GetCount());
}

BOOL CScanNewApPage::NamesNewGroup(const CDeviceRecord& record) const {
  // A member names the new group when its group name equals m_strGroupName exactly.
  return record.m_strGroupName == m_strGroupName;
}

CString CScanNewApPage::ResultLine() {
  if (m_nExists) {
    m_nNoResult = 0;
    return LangText(m_pApp, "IDS_STR_CREATE_EXISTS");
  }
  if (m_nCandidates == 0) return NoneFound("IDS_STR_SCAN_NO_UNCONFIG");
  m_nNoResult = 0;
  return FormatLangText(LangText(m_pApp, "IDS_STR_SCAN_FIND"), {m_nCandidates});
}

// ---------------------------------------------------------------- CModifyScanPage

CModifyScanPage::CModifyScanPage()
    : CScanPage({IDD_PAGE_MODIFY_SCAN, 1002, IDC_MODIFY_SCAN_STATUS, TRUE, "IDS_UI_EXIST_SCAN", TRUE, 1}) {}

BEGIN_MESSAGE_MAP(CModifyScanPage, CScanPage)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

int CModifyScanPage::OnBackPage() { return kStayOnPage; }

// The group records stay alive for the later pages of the flow, which
// received them and may still point at them; only the device records go.
void CModifyScanPage::ForgetPreviousScan() {
  // The kept records are moved rather than copied, and freed only in OnDestroy.
  for (POSITION pos = m_groupList.GetHeadPosition(); pos;) m_keptGroupRecords.AddTail(m_groupList.GetNext(pos));
  m_groupList.RemoveAll();
  FreeRecordList(&m_deviceList);
}

void CModifyScanPage::TakeOver(const CDeviceRecord& device, CDeviceRecord& member) {
  member.m_strLocation = device.m_strLocation;
  member.m_strNetmask = device.m_strNetmask;
  // Beyond the location, this page also takes the answer's netmask and SNMP status.
  member.m_strSnmpStatus = device.m_strSnmpStatus;
}

void CModifyScanPage::OnDestroy() {
  CScanPage::OnDestroy();
  FreeRecordList(&m_keptGroupRecords);
}

// ---------------------------------------------------------------- CStatusScanPage

CStatusScanPage::CStatusScanPage()
    : CScanPage({IDD_PAGE_STATUS_SCAN, 1003, IDC_STATUS_SCAN_STATUS, TRUE, "IDS_UI_EXIST_SCAN", FALSE, 1}) {}

// Each page is registered under its template id, so that id selects which page a factory builds.
void RegisterScanPages() {
  RegisterWizardPage(IDD_PAGE_SCAN_NEW_AP, [] { return new CScanNewApPage; });
  RegisterWizardPage(IDD_PAGE_MODIFY_SCAN, [] { return new CModifyScanPage; });
  RegisterWizardPage(IDD_PAGE_STATUS_SCAN, [] { return new CStatusScanPage; });
}
