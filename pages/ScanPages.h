// The scan pages that open the three flows: CScanNewApPage (create, template
// 130), CModifyScanPage (modify, 135) and CStatusScanPage (status, 138).
//
// A scan runs the main dialog's two discovery tasks for 100 ticks of a 400 ms
// timer: the listening task reports group members (the group list), the
// broadcasting task every RIZ-4410 that answers (the device list). The last
// tick merges the two lists and writes the result line. While a scan runs the
// frame's and the main dialog's buttons are disabled and the main dialog
// shows the wait cursor; ticks that come while no scan runs change nothing,
// so a list is merged once per scan. The tasks forget the page when its scan
// ends; a record handed to it after the merge stays where it arrived.
//
// Ownership: a page owns the records of its two lists; the frame hands the
// later pages copies of the pointers. The create and status pages free both
// lists when a new scan starts and when they are destroyed. The modify page
// keeps the group records of its earlier scans (the later pages of its flow
// point at them and change them in place) and frees them only when it is
// destroyed. The discovery tasks are borrowed from the main dialog; a page
// that goes while a task still runs is forgotten by the task. The answers
// the tasks set aside go into the page's own list, emptied when a scan
// starts; the result names as many as its box shows and counts the others.
//
// A flood of answers costs each answer the same: the records of the two
// lists are found by MAC through hash maps kept with the lists (the lists
// change only through KeepRecord and DropRecord while the page owns them),
// and each list takes at most kMostScannedDevices records. The bound costs
// no device that answered the Discover its place among the announcers: its
// announcement takes the place of one whose device did not answer (which
// cannot be merged anyway), however many of those came first.
//
// Every device heard in a scan is remembered apart from the lists, up to
// DistinctMacs::kRemembered of them, with what it said of itself: that it
// announced a membership, named the group to be created, answered the
// Discover. A device that announced is never offered as a device to
// configure: its group record in the group list, or its mark, tells it,
// and the create page's name check sees the group of every member that
// also answered the Discover, whether its announcement was listed or not.
// Past what is remembered a member could go unrecognised only if its
// announcement found no place; then a device record that neither tells is
// dropped as one the page cannot vouch for.
//
// The result says what the scan found. With nothing of what the page looks
// for, it says whether any access point answered and how many. Else it
// counts, once each, the devices of the kind the page shows (ShowsKind)
// that it does not show, whenever they were dropped: at a full list or in
// the merge; past what is remembered that count is a lower bound and says
// so. Where a device that answered may be missing from what the page shows,
// the result says that the list may be incomplete.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>

#include "CWizardPage.h"
#include "DistinctMacs.h"
#include "RTStatic.h"
#include "SetAsideAnswers.h"
#include "afxcmn.h"

class CDeviceRecord;
class CRTProgressBar;

// What the three scan pages share.
class CScanPage : public CWizardPage {
 public:
  // What sets one scan page apart.
  struct Design {
    UINT templateId;
    UINT timerId;
    int statusId;         // the result line
    BOOL skinnedStatus;   // the result line is a transparent CRTStatic
    LPCTSTR titleKey;
    BOOL keepsSnmpStatus; // the answers' SNMP status is copied into the records
    int foundPage;        // where Next goes after a successful scan
  };
  static constexpr int kTicksPerScan = 100;
  static constexpr UINT kTickMs = 400;

  explicit CScanPage(const Design& design);
  ~CScanPage() override;

  void StartScan();
  // Discovery callbacks (owner = the page): announcements of group members,
  // and answers to the broadcast.
  static int OnGroupFound(int status, CDeviceRecord* record, void* page);
  static int OnDeviceFound(int status, CDeviceRecord* record, void* page);

  void OnEnterPage() override;
  void OnReturnToPage() override;
  int OnNextPage() override;

  // The device list's record with exactly this MAC, or null.
  POSITION FindCandidateByMac(const CString& mac);
  // Rebuilds the page's list of group names from the group list (each name
  // once, the latest first); returns the number of names.
  int CollectGroupNames();

  BOOL IsScanning() const { return m_nScanning; }
  const SetAsideAnswers& SetAside() const { return m_setAside; }
  // The device was heard in this scan (while it remembers devices).
  BOOL Heard(const CString& mac) const { return m_heard.Contains(mac); }
  // The devices remembered as heard in this scan, of the kind the page
  // shows, that are in neither list.
  int Unlisted() const;
  // A device that answered this scan may be missing from what it shows.
  BOOL MayBeIncomplete() const { return m_bIncomplete; }
  // For tests: how many distinct devices a scan remembers.
  void SetRememberedDevices(int bound) { m_heard.SetBound(bound); }
  int Ticks() const { return m_nTicks; }
  CString StatusText();

  int m_nTicks = 0;
  int m_nNoResult = 0;
  int m_nScanning = 0;
  CBrush m_statusBrush;
  CRTStatic m_title;
  CRTStatic m_status;  // bound only where the design says so
  CProgressCtrl m_progressPlaceholder;
  CFont m_titleFont;
  CFont m_statusFont;
  CRTProgressBar* m_pProgress = nullptr;

 protected:
  // The records of the previous scan go (the modify page keeps its group records).
  virtual void ForgetPreviousScan();
  virtual void DeviceAdded() {}
  // What a scan remembers of a device it heard.
  static constexpr unsigned kAnnounced = 1;      // announced a membership (a role a member has)
  static constexpr unsigned kNamedNewGroup = 2;  // and named the group the page is to create
  static constexpr unsigned kAnswered = 4;       // a RIZ-4410 that answered the Discover
  // Whether a device heard with these marks is of the kind the page shows.
  // Here: members and devices to configure.
  virtual BOOL ShowsKind(unsigned marks) const { return (marks & (kAnnounced | kAnswered)) != 0; }
  // Joins the two lists at the end of a scan: a group record whose device
  // also answered the broadcast takes over what TakeOver says and is
  // confirmed, and the device record goes; the other group records go, and
  // so do the device records of devices that announced (DropAnnouncers).
  virtual void Merge();
  // Whether an announcement names the group the page is to create.
  virtual BOOL NamesNewGroup(const CDeviceRecord&) const { return FALSE; }
  // A member heard in the scan bears the new group's name.
  virtual void NameTaken() {}
  virtual void TakeOver(const CDeviceRecord& device, CDeviceRecord& member);
  // Sets the no-result flag and returns the result line.
  virtual CString ResultLine();
  // The result line of a scan that found none of what the page looks for
  // (`noneKey` says what): whether and how many access points answered.
  CString NoneFound(LPCTSTR noneKey);
  // The result line, then the count of the answers set aside during this
  // scan, then as many of them as the tall box shows, a line each, and the
  // count of those that did not fit.
  CString WithSetAside(const CString& line);
  // How a set-aside answer reads, on the page and in the log.
  CString SetAsideLine(const SetAsideAnswers::Entry& entry) const;
  // The result box as the template has it, or reaching down to just above
  // the frame's buttons, room for the set-aside answers.
  CSize StatusSize(CWnd& status, BOOL tall);
  void SetStatusText(const CString& text, BOOL tall);

  void CopyAnswer(const CDeviceRecord& from, CDeviceRecord& to) const;
  void EndScan();
  // Sets the timer for the next tick on the scan's own grid of kTickMs from
  // its start, or at once when fewer ticks came than the grid has passed:
  // ticks that a busy thread delivered late do not put the end back.
  void ScheduleNextTick();

  // The device answered the Discover: it is in the device list.
  BOOL Answered(const CString& mac) const;
  // TRUE when an announcement's device may join the group list: it is not
  // in it yet, and the list has room or a device that answered the Discover
  // takes the place of one that did not.
  BOOL MakeRoomForMember(const CString& mac);
  // Drops the group record that joined first of those whose device has not
  // answered the Discover; FALSE when there is none.
  BOOL DropAnnounceOnly();
  // A member's announcement has no place in the group list.
  void AnnouncementLost(const CString& mac);
  // Drops the device records of devices that announced a membership and
  // have no group record, and, when a member may have gone unrecognised,
  // those the page cannot vouch for.
  void DropAnnouncers();
  // The list's record by MAC, or null.
  POSITION FindByMac(const CPtrList& list, const CString& mac) const;
  void KeepRecord(CPtrList& list, CDeviceRecord* record, BOOL atHead);
  // Removes the record from the list and deletes it.
  void DropRecord(CPtrList& list, POSITION at);
  void ForgetRecordsByMac();

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Escape in the page: the flow goes on only by its buttons.
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  const Design m_design;
  SetAsideAnswers m_setAside;

 private:
  typedef std::unordered_map<std::string, POSITION> RecordsByMac;
  RecordsByMac& IndexOf(const CPtrList& list) { return &list == &m_groupList ? m_groupsByMac : m_devicesByMac; }
  const RecordsByMac& IndexOf(const CPtrList& list) const {
    return &list == &m_groupList ? m_groupsByMac : m_devicesByMac;
  }

  RecordsByMac m_groupsByMac;
  RecordsByMac m_devicesByMac;
  DistinctMacs m_heard;  // every device heard in this scan, with its marks
  // The group list's MACs whose device had not answered when they joined,
  // in the order they joined; some may have answered or gone since.
  std::deque<std::string> m_announceOnly;
  BOOL m_bIncomplete = FALSE;
  // An announcement of a device that is not remembered found no place.
  BOOL m_bMemberUnrecognised = FALSE;
  DWORD m_scanStart = 0;
};

class CScanNewApPage : public CScanPage {
 public:
  CScanNewApPage();

  int OnNextPage() override;
  int OnBackPage() override;

  int m_nCandidates = 0;
  int m_nExists = 0;  // a group found bears the new group's name
  CString m_strSpare;

 protected:
  void ForgetPreviousScan() override;
  void DeviceAdded() override { ++m_nCandidates; }
  // Devices to configure: those that answered and announced no membership.
  BOOL ShowsKind(unsigned marks) const override { return (marks & (kAnnounced | kAnswered)) == kAnswered; }
  // As the others merge, then the group records go too: this page hands on
  // only the candidates.
  void Merge() override;
  BOOL NamesNewGroup(const CDeviceRecord& record) const override;
  void NameTaken() override { m_nExists = 1; }
  CString ResultLine() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CModifyScanPage : public CScanPage {
 public:
  CModifyScanPage();

  int OnBackPage() override;

  // Group records of earlier scans that later pages may still point at.
  CPtrList m_keptGroupRecords{10};

 protected:
  void ForgetPreviousScan() override;
  void TakeOver(const CDeviceRecord& device, CDeviceRecord& member) override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

class CStatusScanPage : public CScanPage {
 public:
  CStatusScanPage();

 protected:
  // Members only: the devices to configure stay unshown in the device list.
  BOOL ShowsKind(unsigned marks) const override { return (marks & kAnnounced) != 0; }
};
