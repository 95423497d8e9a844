/*
 * Runs a bound variable list through its read and write cycles, and converts value texts to and
 * from raw bytes by syntax. Get and Set call the derived hooks in a fixed order: BeforeGet, then
 * OnItemReceived for each accepted row, then AfterGet; or BeforeSet, then CollectValues, then
 * AfterSet. These run either inline or through GetCallback and SetCallback, which the request
 * calls with this object as its user pointer. m_bBusy marks a run in flight and is cleared when
 * the run completes, fails or throws, while m_nLastOperation selects the template Report uses. An
 * asynchronous table walk issues one get per row, each started from the row just received, and the
 * static converters share FieldWidth's table of byte widths.
 */
#include "SnmpBoundVarList.h"

#include <cmath>
#include <cstring>

#include "AfxCmnCtrl.h"
#include "CVHException.h"
#include "Counter64.h"
#include "DateAndTime.h"
#include "SnmpValueText.h"
#include "TimeTicks.h"

using namespace snmpvalue;

namespace {

// The text reported to the status bar after each successful get or set.
const char* const kOk = "(VeDUZA++) Ok!";

// Appends the low `width` bytes of value, least significant first; for example 0x0102 with width 4
// gives 02 01 00 00.
void PutLe(SnmpBytes& bytes, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// Appends the low 16 bits most significant first, so 0x0102 gives 01 02; the casts to BYTE drop
// any higher bits.
void PutBe16(SnmpBytes& bytes, unsigned value) {
  bytes.push_back(static_cast<BYTE>(value >> 8));
  bytes.push_back(static_cast<BYTE>(value));
}

// Reads the four bytes PutLe writes with width 4; the caller must already have checked that four
// bytes exist.
uint32_t GetLe32(const BYTE* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
// The inverse of PutBe16, reading two bytes in network order.
unsigned GetBe16(const BYTE* p) { return (unsigned(p[0]) << 8) | p[1]; }

// Byte width of a partial field; 0 for the fields that run to the end, -1 for
// a null field and -2 for an unknown syntax.
int FieldWidth(int syntax) {
  switch (syntax) {
    case SVS_BOOLEAN: case SVS_INTEGER: case SVS_IPADDRESS: case SVS_COUNTER: case SVS_GAUGE:
    case SVS_TIMETICKS: case SVS_NSAPADDR: case SVS_UINTEGER:
      return 4;
    case SVS_COUNTER64: case SVS_DOUBLE: case SVS_BCDATETIME:
      return 8;
    case SVS_MACADDRESS:
      return 6;
    case SVS_DATETIME:
      return 11;
    case SVS_BOOL8: case SVS_INT8: case SVS_UINT8:
      return 1;
    case SVS_BOOL16: case SVS_INT16: case SVS_UINT16:
      return 2;
    // The variable-length syntaxes: PartialBytes takes them from the offset to the end, and
    // BytesToText demands no minimum length for them.
    case SVS_BITSTR: case SVS_OCTETSTR: case SVS_OBJECTID: case SVS_OPAQUE: case SVS_DISPLAYSTR:
      return 0;
    case SVS_NULL:
      return -1;
    default:
      return -2;
  }
}

}  // namespace

// Both callback user pointers start as the owner window until SetGetCallback or SetSetCallback
// replaces them; no callback is set until then.
SnmpBoundVarList::SnmpBoundVarList(CWnd* owner)
    : m_pAfterGetUser(owner), m_pAfterSetUser(owner), m_pOwner(owner) {}

SnmpBoundVarList::~SnmpBoundVarList() {
  // The request outlives this body while it waits for its answers; they must
  // not reach a list that is half gone.
  m_Request.m_bEnabled = 0;
  m_Request.DropCallbacks();
  m_bBusy = 0;
  m_pAfterGet = nullptr;
  m_pAfterSet = nullptr;
}

// Keeps a row only when the request's condition holds for the substituted expression value and its
// own condition also holds. Get computes m_strExpressionValue once per run, so every row of an
// asynchronous walk is tested against the same text.
bool SnmpBoundVarList::Accepts() {
  return m_Request.EvaluateCondition(m_strExpressionValue) && m_Request.EvaluateCondition();
}

// The source is not owned and must outlive this list, because each Get reads its variable list
// through GetExpressionValue.
void SnmpBoundVarList::SetExpression(SnmpRequest* source, const CString& expression) {
  m_pExpressionSource = source;
  m_strExpression = expression;
}

// Yields an empty string when there is no source or no expression; otherwise it passes the
// expression, '#' and the source's current variable list to the source's SubstituteItems.
CString SnmpBoundVarList::GetExpressionValue() {
  if (!m_pExpressionSource || m_strExpression.IsEmpty()) return CString();
  return m_pExpressionSource->SubstituteItems(m_strExpression, '#', true, m_pExpressionSource->m_VarList);
}

// Records a get so that Report uses the get template. Without a status bar, the message goes to a
// message box owned by the owner window, or to an unowned box when there is no owner.
void SnmpBoundVarList::OnGetError(SnmpRequestResult* result) {
  m_nLastOperation = 0;
  if (m_pStatusBar) {
    Report(result->strMessage);
  } else {
    ::MessageBoxA(m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr, result->strMessage, "", MB_OK);
  }
}

// Unlike a failed get, a failed set with no status bar is shown nowhere.
void SnmpBoundVarList::OnSetError(SnmpRequestResult* result) {
  m_nLastOperation = 1;
  if (m_pStatusBar) Report(result->strMessage);
}

// Returns 1 whenever it does not throw. In synchronous mode a table is walked: Get(true) starts
// the walk and Get(false) continues until it returns false, while a scalar list is read once. In
// asynchronous mode only the first request is started, and GetCallback finishes the run. An
// asynchronous call with the request disabled does nothing after BeforeGet.
int SnmpBoundVarList::Get() {
  m_nLastOperation = 0;
  BeforeGet();
  m_strExpressionValue = GetExpressionValue();
  // The row count covers only the rows that Accepts keeps in this run.
  m_nRows = 0;
  try {
    if (m_nMode == kSynchronous) {
      m_bBusy = 1;
      if (IsTable()) {
        for (bool more = m_Request.Get(true); more; more = m_Request.Get(false)) {
          if (Accepts()) {
            OnItemReceived(&m_Request.m_VarList);
            ++m_nRows;
          }
        }
      } else {
        // The return value is not used; Accepts alone decides whether the single row is delivered.
        m_Request.Get(true);
        if (Accepts()) {
          OnItemReceived(&m_Request.m_VarList);
          ++m_nRows;
        }
      }
      AfterGet();
      m_bBusy = 0;
      if (m_pStatusBar) Report(kOk);
    } else if (m_Request.m_bEnabled) {
      m_bBusy = 1;
      m_Request.GetAsync(&SnmpBoundVarList::GetCallback, true, this);
    }
  } catch (CVHException*) {
    m_bBusy = 0;
    throw;
  }
  return 1;
}

void SnmpBoundVarList::Cancel() {
  m_Request.CancelOutstanding();
  m_bBusy = 0;
}

// The common end of a successful asynchronous get: AfterGet, clearing busy, selecting the get
// template, then the ok report, which Report skips when there is no status bar.
void SnmpBoundVarList::Complete() {
  AfterGet();
  m_bBusy = 0;
  m_nLastOperation = 0;
  Report(kOk);
}

// An error ends the run at once. A scalar list, or a walk whose result says finished, completes
// through Complete. Otherwise the row is delivered if accepted, and the next get is issued from
// it, so each answer chains the next request until the walk finishes or the request is disabled.
void SnmpBoundVarList::GetCallback(SnmpRequestResult* result, SnmpVarList* received, void* user) {
  auto* self = static_cast<SnmpBoundVarList*>(user);
  if (!self) return;
  if (result->nCode != 0) {
    self->m_bBusy = 0;
    self->OnGetError(result);
    if (self->m_pAfterGet) self->m_pAfterGet(self, result, self->m_pAfterGetUser);
    return;
  }
  // A finished walk delivers no row here; only a scalar answer is tested and passed on.
  if (!self->IsTable() || result->bFinished) {
    if (!self->IsTable() && self->Accepts()) {
      self->OnItemReceived(received);
      ++self->m_nRows;
    }
    // A finished walk leaves the list as a synchronous one does: past its
    // last row, ready to be walked again.
    if (self->IsTable()) self->m_Request.m_VarList = *received;
    self->Complete();
    if (self->m_pAfterGet) self->m_pAfterGet(self, result, self->m_pAfterGetUser);
    return;
  }
  if (self->Accepts()) {
    self->OnItemReceived(received);
    ++self->m_nRows;
  }
  if (self->m_Request.m_bEnabled) {
    // The next get continues from the row just received, so the request's list must hold that row
    // first.
    self->m_Request.m_VarList = *received;
    try {
      self->m_Request.GetAsync(&SnmpBoundVarList::GetCallback, false, self);
    } catch (CVHException* e) {
      // No exception leaves a completion: the failure is reported as one.
      SnmpRequestResult failed = *result;
      failed.nCode = e->GetCode();
      failed.strMessage = e->GetMessage();
      failed.bFinished = 1;
      delete e;
      self->m_bBusy = 0;
      self->OnGetError(&failed);
      if (self->m_pAfterGet) self->m_pAfterGet(self, &failed, self->m_pAfterGetUser);
    }
    return;
  }
  // This path is reached when the request was disabled in the middle of a walk; the user callback
  // is called here only when a status bar is set.
  self->AfterGet();
  self->m_bBusy = 0;
  if (self->m_pStatusBar) {
    self->m_nLastOperation = 0;
    self->Report(kOk);
    if (self->m_pAfterGet) self->m_pAfterGet(self, result, self->m_pAfterGetUser);
  }
}

// Returns the result of Get when a synchronous table set is followed by a reread, and 1 otherwise.
// A nonzero collect lets CollectValues fill the values before sending, and indexes and values go
// to the request as given. m_bReread is kept so SetCallback can reread a table after an
// asynchronous set.
int SnmpBoundVarList::Set(BYTE reread, BYTE collect, CString indexes, CStringList* values) {
  m_nLastOperation = 1;
  m_bReread = reread;
  BeforeSet();
  if (collect) CollectValues();
  try {
    if (m_nMode == kSynchronous) {
      m_bBusy = 1;
      m_Request.Set(false, indexes, values);
      AfterSet();
      m_bBusy = 0;
      if (m_pStatusBar) Report(kOk);
      // The reread runs Get, which sets m_nLastOperation back to 0.
      if (IsTable() && m_bReread) return Get();
    } else if (m_Request.m_bEnabled) {
      m_bBusy = 1;
      m_Request.SetAsync(&SnmpBoundVarList::SetCallback, false, indexes, values, this);
    }
  } catch (CVHException*) {
    m_bBusy = 0;
    throw;
  }
  return 1;
}

// The received list is ignored. On success the user callback runs before any reread, so it sees
// the set's own result. An exception from the rereading Get becomes a get error report rather than
// leaving this callback.
void SnmpBoundVarList::SetCallback(SnmpRequestResult* result, SnmpVarList*, void* user) {
  auto* self = static_cast<SnmpBoundVarList*>(user);
  if (!self) return;
  if (result->nCode != 0) {
    self->m_bBusy = 0;
    self->OnSetError(result);
    if (self->m_pAfterSet) self->m_pAfterSet(self, result, self->m_pAfterSetUser);
    return;
  }
  self->AfterSet();
  self->m_bBusy = 0;
  self->m_nLastOperation = 1;
  if (self->m_pStatusBar) self->Report(kOk);
  if (self->m_pAfterSet) self->m_pAfterSet(self, result, self->m_pAfterSetUser);
  if (self->IsTable() && self->m_bReread) {
    try {
      self->Get();
    } catch (CVHException* e) {
      SnmpRequestResult failed = *result;
      failed.nCode = e->GetCode();
      failed.strMessage = e->GetMessage();
      delete e;
      self->OnGetError(&failed);
    }
  }
}

// Chooses template 1 for a set and 0 otherwise. [VARLIST] is filled with the list's label, [ERROR]
// with the message and [TIME] with the current time, and the result goes to pane 0.
void SnmpBoundVarList::Report(CString message) {
  if (!m_pStatusBar) return;
  CString text = VhReportTemplates[m_nLastOperation == 1 ? 1 : 0];
  const CString& label = m_Request.m_VarList.m_strLabel;
  if (!label.IsEmpty()) {
    text = VhReplacePlaceholder(text, "[VARLIST]", label);
  } else {
    // Without a label, the text from the end of "[ERROR]" (7 characters) to the end of "[VARLIST]"
    // (9 characters) is cut out. For example, "At [TIME]: [ERROR] in [VARLIST]." has error at 11,
    // so characters 18 to 30 are deleted, leaving "At [TIME]: [ERROR].". A template that starts
    // with [ERROR] has error 0 and is not cut.
    int error = text.Find("[ERROR]");
    int varlist = text.Find("[VARLIST]");
    if (error > 0 && varlist >= error) {
      int from = error + 7;
      int to = varlist + 9;
      if (to > from) text.Delete(from, to - from);
    }
  }
  text = VhReplacePlaceholder(text, "[ERROR]", message);
  text = VhReplacePlaceholder(text, "[TIME]", CTime::GetCurrentTime().Format("%H:%M:%S ampm"));
  m_pStatusBar->SetText(text, 0, 0);
}

// For every known syntax except NULL and DISPLAYSTR, the null text yields no bytes; an unknown
// syntax throws even then.
SnmpBytes SnmpBoundVarList::TextToBytes(const CString& text, int syntax) {
  SnmpBytes bytes;
  if (text == kNull && syntax != SVS_NULL && syntax != SVS_DISPLAYSTR) {
    if (FieldWidth(syntax) == -2) VhThrow(-511);
    return bytes;
  }
  switch (syntax) {
    case SVS_BOOLEAN:
      PutLe(bytes, text == "true" ? 1 : 0, 4);
      break;
    case SVS_INTEGER:
    case SVS_COUNTER:
    case SVS_GAUGE:
    case SVS_UINTEGER:
    case SVS_TIMETICKS:
      // Parsed as 64-bit and truncated to 32 bits, so "-1" gives FF FF FF FF and "4294967296"
      // gives 00 00 00 00.
      PutLe(bytes, static_cast<uint32_t>(strtoll(text, nullptr, 10)), 4);
      break;
    case SVS_BITSTR:
    case SVS_OCTETSTR:
    case SVS_OPAQUE:
    case SVS_MACADDRESS:
      bytes = BytesOfHex(text);
      break;
    case SVS_NULL:
      break;
    case SVS_OBJECTID: {
      CString rest = text;
      // Each value TakeSubId takes from the rest is stored as four little-endian bytes, so three
      // sub-identifiers give 12 bytes.
      unsigned long id;
      while (TakeSubId(rest, id)) PutLe(bytes, id, 4);
      break;
    }
    case SVS_IPADDRESS:
    case SVS_NSAPADDR: {
      CString rest = text;
      // Each part keeps only its low byte.
      unsigned long part;
      while (TakeSubId(rest, part)) bytes.push_back(static_cast<BYTE>(part));
      break;
    }
    case SVS_COUNTER64: {
      double number = atof(text);
      // The value goes through a double and is clamped to 0 and UINT64_MAX, so integers beyond
      // 2^53 lose their lowest digits; the low word is written first.
      uint64_t value = number <= 0 ? 0 : number >= 18446744073709551615.0 ? UINT64_MAX : static_cast<uint64_t>(number);
      PutLe(bytes, value & 0xFFFFFFFFu, 4);
      PutLe(bytes, value >> 32, 4);
      break;
    }
    case SVS_DOUBLE:
    case SVS_BCDATETIME: {
      // Both syntaxes store the 8 bytes that DoubleToBytes makes; BCDATETIME first turns the text
      // into a date number.
      double number = syntax == SVS_DOUBLE ? atof(text) : static_cast<double>(ParseDateTime(text));
      BYTE raw[8];
      DoubleToBytes(number, raw);
      bytes.assign(raw, raw + 8);
      break;
    }
    case SVS_DATETIME: {
      DateAndTime date(text);
      // Eleven bytes in total, matching FieldWidth: a little-endian year followed by nine one-byte
      // fields.
      PutLe(bytes, date.year, 2);
      const BYTE rest[] = {date.month, date.day, date.hour, date.minutes, date.seconds, date.deciSeconds,
                           date.direction, date.utcHours, date.utcMinutes};
      bytes.insert(bytes.end(), rest, rest + sizeof rest);
      break;
    }
    case SVS_DISPLAYSTR:
      // The raw characters, with no terminator.
      bytes.assign(static_cast<LPCTSTR>(text), static_cast<LPCTSTR>(text) + text.GetLength());
      break;
    case SVS_BOOL8:
      bytes.push_back(text == "true" ? 1 : 0);
      break;
    case SVS_INT8:
    case SVS_UINT8:
      bytes.push_back(static_cast<BYTE>(strtol(text, nullptr, 10)));
      break;
    case SVS_BOOL16:
      PutBe16(bytes, text == "true" ? 1 : 0);
      break;
    case SVS_INT16:
    case SVS_UINT16:
      // Negative texts wrap, so "-2" gives FF FE.
      PutBe16(bytes, static_cast<unsigned>(strtol(text, nullptr, 10)) & 0xFFFF);
      break;
    default:
      VhThrow(-511);
  }
  return bytes;
}

// Empty bytes mean the null text, or an empty string for DISPLAYSTR. Fixed-width syntaxes need at
// least their width and ignore any extra bytes, while the variable ones use every byte. A NULL
// syntax with bytes still yields the null text.
CString SnmpBoundVarList::BytesToText(const SnmpBytes& bytes, int syntax) {
  int width = FieldWidth(syntax);
  if (width == -2) VhThrow(-511);
  if (bytes.empty()) return syntax == SVS_DISPLAYSTR ? CString() : CString(kNull);
  if (syntax == SVS_MACADDRESS) width = 6;
  if (width > 0 && static_cast<int>(bytes.size()) < width) VhThrow(-518);
  const BYTE* p = bytes.data();
  CString text;
  switch (syntax) {
    case SVS_BOOLEAN:
      return GetLe32(p) ? "true" : "false";
    case SVS_INTEGER:
      text.Format("%d", static_cast<int32_t>(GetLe32(p)));
      return text;
    case SVS_COUNTER:
    case SVS_GAUGE:
    case SVS_UINTEGER:
      text.Format("%u", GetLe32(p));
      return text;
    case SVS_BITSTR:
    case SVS_OCTETSTR:
    case SVS_OPAQUE:
    case SVS_MACADDRESS:
      return HexOf(p, bytes.size());
    case SVS_NULL:
      return kNull;
    case SVS_OBJECTID:
      // Only whole four-byte groups are read, and a trailing partial group is dropped; 01 00 00 00
      // 03 00 00 00 gives "1.3".
      for (size_t i = 0; i + 4 <= bytes.size(); i += 4) text.AppendFormat(i ? ".%u" : "%u", GetLe32(p + i));
      return text;
    case SVS_IPADDRESS:
    case SVS_NSAPADDR:
      // Only the first four bytes appear.
      text.Format("%d.%d.%d.%d", p[0], p[1], p[2], p[3]);
      return text;
    case SVS_TIMETICKS:
      return TimeTicks(GetLe32(p)).get_printable();
    case SVS_COUNTER64:
      // TextToBytes writes the high word second, so it is read from p + 4 and passed first.
      return Counter64(GetLe32(p + 4), GetLe32(p)).get_printable();
    case SVS_DOUBLE:
      text.Format("%f", DoubleFromBytes(p));
      return text;
    case SVS_DATETIME: {
      DateAndTime date;
      // After the copy, the year is set again from the first two bytes, little-endian, as
      // TextToBytes wrote it.
      memcpy(&date, p, 11);
      date.year = static_cast<WORD>(p[0] | (p[1] << 8));
      return date.Format();
    }
    case SVS_BCDATETIME:
      return COleDateTime(DoubleFromBytes(p)).Format("%Y/%m/%d %H:%M:%S am/pm");
    case SVS_DISPLAYSTR:
      return CString(reinterpret_cast<const char*>(p), static_cast<int>(bytes.size()));
    case SVS_BOOL8:
      return p[0] ? "true" : "false";
    case SVS_INT8:
      text.Format("%d", static_cast<signed char>(p[0]));
      return text;
    case SVS_UINT8:
      text.Format("%u", p[0]);
      return text;
    case SVS_BOOL16:
      return GetBe16(p) ? "true" : "false";
    case SVS_INT16:
      text.Format("%d", static_cast<int16_t>(GetBe16(p)));
      return text;
    case SVS_UINT16:
      text.Format("%u", GetBe16(p));
      return text;
  }
  VhThrow(-511);
}

// Cuts one field of the syntax's width starting at offset. Variable-width syntaxes run from offset
// to the end, and NULL yields nothing. With 8 bytes, offset 4 and INT16 give bytes 4 and 5, while
// offset 7 with INTEGER would need 11 bytes and throws -519.
SnmpBytes SnmpBoundVarList::PartialBytes(const SnmpBytes& bytes, int offset, int syntax) {
  int width = FieldWidth(syntax);
  if (width == -2) VhThrow(-511);
  if (bytes.empty() || width == -1) return SnmpBytes();
  const size_t size = bytes.size();
  if (offset < 0 || static_cast<size_t>(offset) + static_cast<size_t>(width) > size) VhThrow(-519);
  size_t end = width == 0 ? size : static_cast<size_t>(offset + width);
  return SnmpBytes(bytes.begin() + offset, bytes.begin() + static_cast<std::ptrdiff_t>(end));
}
