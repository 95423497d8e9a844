/*
 * Builds and owns lists of SNMP variable entries from static tables, single Add or Insert calls,
 * or a variables file parsed line by line. NewItem and FreeItem pair every allocation of an entry,
 * and Clear, Remove, the destructor and CopyFrom all go through them. Copies deep-copy the entries
 * but share the option lists the loader made, through shared pointers. The access flags of each
 * entry feed the Is* tests, which CountWhere and TestLabel reuse through member-function pointers.
 * Keyword tables turn the file's syntax, access and item-type words into these numeric ids.
 */
#include "SnmpVarList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ByteCursor.h"
#include "CVHException.h"
#include "VhString.h"

namespace {

// At most 1 << 20 bytes (1 MiB) of a variables file are read from disk.
const size_t kVariablesFileLimit = 1 << 20;
// Characters kept per line; the rest of a longer line is read and dropped.
const size_t kLineLimit = 1023;

// Each keyword table ends with a {0, nullptr} row.
const OptionListItem kSyntaxTable[] = {
    {2, "integer"},    {3, "bitstr"},      {4, "octetstr"},    {5, "null"},        {6, "objectid"},
    {0x40, "ipaddress"}, {0x41, "counter"}, {0x42, "guage"},   {0x43, "timeticks"}, {0x44, "opaque"},
    {0x46, "counter64"}, {1, "boolean"},   {0x45, "nsapaddr"}, {0x47, "uinteger"}, {0x48, "double"},
    {0x49, "macaddress"}, {0x4A, "datetime"}, {0x4B, "bcdatetime"}, {0x4C, "displaystr"}, {0xC1, "bool8"},
    {0xC2, "int8"},    {0xC3, "uint8"},    {0xC4, "bool16"},   {0xC5, "int16"},    {0xC6, "uint16"},
    {0, nullptr},
};
// "readwrite" (6) is "readonly" (2) | "writeonly" (4); no keyword here yields SVA_FLAG.
const OptionListItem kAccessTable[] = {
    {1, "notaccess"}, {2, "readonly"}, {4, "writeonly"}, {6, "readwrite"},
    {8, "derived"},   {0x10, "hidden"}, {0x20, "invalid"}, {0, nullptr},
};
const OptionListItem kItemTypeTable[] = {
    {0, "SVT_SV"}, {1, "MVT_SV"}, {2, "MVT_FMV"}, {3, "MVT_UMV"}, {0, nullptr},
};

// Both null and empty give null, so optional texts of an entry are null when empty; freeing null
// does nothing.
LPCTSTR DupText(LPCTSTR text) { return (text && *text) ? strdup(text) : nullptr; }

// Null is looked up as an empty keyword; an unknown keyword gives -1.
int KeywordValue(const VhOptionList& list, LPCTSTR keyword) {
  int index = list.FindText(CString(keyword ? keyword : ""));
  return index < 0 ? -1 : static_cast<int>(list.GetItem(index)->value);
}

}  // namespace

VhOptionList SnmpSyntaxKeywords(kSyntaxTable, VHOPTION_INT, FALSE);
VhOptionList SnmpAccessKeywords(kAccessTable, VHOPTION_INT, FALSE);
VhOptionList SnmpItemTypeKeywords(kItemTypeTable, VHOPTION_INT, FALSE);

SnmpVarList::SnmpVarList() : m_nKeyCount(0), m_nItemType(SVT_SV) {}

// Append stops at the first row whose oid is null.
SnmpVarList::SnmpVarList(const SnmpVarItem* table, int itemType, int keyCount)
    : m_nKeyCount(keyCount), m_nItemType(itemType) {
  Append(table);
}

// The defaults give CopyFrom an empty list to clear.
SnmpVarList::SnmpVarList(const SnmpVarList& other) : m_nKeyCount(0), m_nItemType(SVT_SV) { CopyFrom(other); }

// Without the self-check, CopyFrom's Clear would free the entries it is about to copy.
SnmpVarList& SnmpVarList::operator=(const SnmpVarList& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

SnmpVarList::~SnmpVarList() { Clear(); }

void SnmpVarList::CopyFrom(const SnmpVarList& other) {
  Clear();
  m_nItemType = other.m_nItemType;
  m_nKeyCount = other.m_nKeyCount;
  m_strLabel = other.m_strLabel;
  for (const SnmpVarItem* item : other.m_items)
    m_items.push_back(NewItem(item->oid, item->label, item->syntax, item->access, item->optionList, item->afterRead,
                              item->beforeSet, item->extra, item->value, item->cursor));
  // The copied entries point at the source's option lists: hold them too.
  for (const auto& list : other.m_optionLists) m_optionLists.push_back(list);
}

// oid and label always get an allocated string, empty for null, unlike the optional texts; value
// and cursor are copied when given, else empty.
SnmpVarItem* SnmpVarList::NewItem(LPCTSTR oid, LPCTSTR label, int syntax, int access, VhOptionList* optionList,
                                  LPCTSTR afterRead, LPCTSTR beforeSet, LPCTSTR extra, const CString* value,
                                  const CString* cursor) {
  SnmpVarItem* item = new SnmpVarItem;
  item->oid = strdup(oid ? oid : "");
  item->label = strdup(label ? label : "");
  item->syntax = syntax;
  item->access = access;
  item->optionList = optionList;
  item->afterRead = DupText(afterRead);
  item->beforeSet = DupText(beforeSet);
  item->extra = DupText(extra);
  item->value = value ? new CString(*value) : new CString;
  item->cursor = cursor ? new CString(*cursor) : new CString;
  return item;
}

void SnmpVarList::FreeItem(SnmpVarItem* item) {
  free(const_cast<LPTSTR>(item->oid));
  free(const_cast<LPTSTR>(item->label));
  free(const_cast<LPTSTR>(item->afterRead));
  free(const_cast<LPTSTR>(item->beforeSet));
  free(const_cast<LPTSTR>(item->extra));
  delete item->value;
  delete item->cursor;
  delete item;
}

void SnmpVarList::Clear() {
  for (SnmpVarItem* item : m_items) FreeItem(item);
  m_items.clear();
  m_optionLists.clear();
}

void SnmpVarList::EmptyValues() {
  for (SnmpVarItem* item : m_items) item->value->Empty();
}

// A null table appends nothing.
void SnmpVarList::Append(const SnmpVarItem* table) {
  for (const SnmpVarItem* row = table; row && row->oid; ++row)
    m_items.push_back(NewItem(row->oid, row->label, row->syntax, row->access, row->optionList, row->afterRead,
                              row->beforeSet, row->extra, row->value, row->cursor));
}

void SnmpVarList::Add(LPCTSTR oid, LPCTSTR label, int syntax, int access, VhOptionList* optionList,
                      LPCTSTR afterRead, LPCTSTR beforeSet, LPCTSTR extra) {
  m_items.push_back(NewItem(oid, label, syntax, access, optionList, afterRead, beforeSet, extra, nullptr, nullptr));
}

void SnmpVarList::Insert(int index, LPCTSTR oid, LPCTSTR label, int syntax, int access, VhOptionList* optionList,
                         LPCTSTR afterRead, LPCTSTR beforeSet, LPCTSTR extra) {
  // An index equal to the count is ignored too, so Insert never appends; Add does.
  if (index < 0 || index >= GetCount()) return;
  m_items.insert(m_items.begin() + index,
                 NewItem(oid, label, syntax, access, optionList, afterRead, beforeSet, extra, nullptr, nullptr));
}

void SnmpVarList::Remove(int index) {
  if (index < 0 || index >= GetCount()) return;
  FreeItem(m_items[index]);
  m_items.erase(m_items.begin() + index);
}

void SnmpVarList::SetOid(int index, LPCTSTR oid) {
  if (index < 0 || index >= GetCount()) return;
  free(const_cast<LPTSTR>(m_items[index]->oid));
  m_items[index]->oid = strdup(oid ? oid : "");
}

// A null label finds nothing; with duplicate labels the first match wins.
int SnmpVarList::FindIndex(LPCTSTR label) const {
  for (int i = 0; i < GetCount(); ++i)
    if (label && strcmp(m_items[i]->label, label) == 0) return i;
  return -1;
}

SnmpVarItem* SnmpVarList::FindItem(LPCTSTR label) const {
  int index = FindIndex(label);
  return index < 0 ? nullptr : m_items[index];
}

// For example "1.3.6.1.2.1.1.5" with suffix "0" becomes "1.3.6.1.2.1.1.5.0"; each call appends
// again.
void SnmpVarList::SetInstance(LPCTSTR suffix) {
  for (SnmpVarItem* item : m_items) {
    CString oid = CString(item->oid) + "." + suffix;
    free(const_cast<LPTSTR>(item->oid));
    item->oid = strdup(oid);
  }
}

// readwrite (6) has the read bit too; the invalid bit overrides it.
BOOL SnmpVarList::IsReadable(int i) const {
  int a = m_items[i]->access;
  return !(a & SVA_INVALID) && (a & SVA_READ);
}

// For table types the first m_nKeyCount entries go in even without write access: with a key count
// of 2, a readonly entry at index 1 is included, one at index 2 is not.
BOOL SnmpVarList::IsInSetRequest(int i) const {
  int a = m_items[i]->access;
  if (a & SVA_INVALID) return FALSE;
  return (a & SVA_WRITE) || ((m_nItemType == MVT_FMV || m_nItemType == MVT_UMV) && i < m_nKeyCount);
}

BOOL SnmpVarList::IsShown(int i) const {
  int a = m_items[i]->access;
  return !(a & (SVA_INVALID | SVA_HIDDEN)) && (a & (SVA_NOTACCESS | SVA_DERIVED | SVA_READ));
}

// Only an access of exactly SVA_WRITE counts here, so readwrite (6) is not skipped.
BOOL SnmpVarList::IsSkipped(int i) const {
  int a = m_items[i]->access;
  return a == SVA_WRITE || (a & (SVA_INVALID | SVA_HIDDEN));
}

BOOL SnmpVarList::IsFlagged(int i) const { return (m_items[i]->access & SVA_FLAG) != 0; }

int SnmpVarList::CountWhere(BOOL (SnmpVarList::*test)(int) const) const {
  int count = 0;
  for (int i = 0; i < GetCount(); ++i)
    if ((this->*test)(i)) ++count;
  return count;
}

BOOL SnmpVarList::TestLabel(BOOL (SnmpVarList::*test)(int) const, LPCTSTR label) const {
  const int index = FindIndex(label);
  return index >= 0 && (this->*test)(index);
}

int SnmpVarList::GetReadableCount() const { return CountWhere(&SnmpVarList::IsReadable); }
int SnmpVarList::GetInSetRequestCount() const { return CountWhere(&SnmpVarList::IsInSetRequest); }
int SnmpVarList::GetShownCount() const { return CountWhere(&SnmpVarList::IsShown); }
int SnmpVarList::GetSkippedCount() const { return CountWhere(&SnmpVarList::IsSkipped); }
int SnmpVarList::GetFlaggedCount() const { return CountWhere(&SnmpVarList::IsFlagged); }

int SnmpVarList::SyntaxOf(LPCTSTR keyword) { return KeywordValue(SnmpSyntaxKeywords, keyword); }
int SnmpVarList::ItemTypeOf(LPCTSTR keyword) { return KeywordValue(SnmpItemTypeKeywords, keyword); }

// For example "readonly | hidden" splits into two words, trimmed, giving 2 | 0x10 = 0x12; one
// unknown word makes the whole result -1.
int SnmpVarList::AccessOf(LPCTSTR keywords) {
  CStringList parts;
  VhSplit(CString(keywords ? keywords : ""), parts, '|');
  if (parts.IsEmpty()) return -1;
  int flags = 0;
  for (POSITION pos = parts.GetHeadPosition(); pos;) {
    CString part = parts.GetNext(pos);
    part.Trim();
    int value = KeywordValue(SnmpAccessKeywords, part);
    if (value < 0) return -1;
    flags |= value;
  }
  return flags;
}

void SnmpVarList::LoadFromFile(LPCTSTR path) {
  CString fileName(path ? path : "");
  std::string content;
  // -501 when the file cannot be read within the size limit.
  if (!VhReadFile(fileName, content, kVariablesFileLimit)) VhThrow(-501, {{"[FILENAME]", fileName}});
  LoadFromMemory(content.data(), content.size(), fileName);
}

void SnmpVarList::LoadFromMemory(const void* data, size_t size, LPCTSTR fileName) {
  // Cleared first, so a throw part-way leaves the list holding the lines read so far.
  Clear();
  ByteCursor cursor(data, size);
  int lineNumber = 0;
  // Reports the 1-based number of the line being parsed.
  auto fail = [&](int code) {
    CString line;
    line.Format("%d", lineNumber);
    VhThrow(code, {{"[LINENO]", line}, {"[FILENAME]", CString(fileName ? fileName : "")}});
  };
  while (!cursor.empty()) {
    // A line is cut at the reader's limit; the rest of it is dropped, never
    // read as a line of its own.
    std::string raw;
    uint8_t byte = 0;
    // NUL bytes become spaces so the CString built from the line is not cut at them; reading stops
    // at '\n' or at the end of the data.
    while (cursor.get_u8(byte) && byte != '\n') {
      if (raw.size() < kLineLimit) raw.push_back(byte ? static_cast<char>(byte) : ' ');
    }
    // Blank and comment lines are counted too, so messages name the file's own line numbers.
    ++lineNumber;
    CString line(raw);
    line.Trim();
    if (line.IsEmpty()) continue;
    if (line[0] == '#' || line[0] == ';') continue;
    // A line whose second character is '#' or ';' is also treated as a comment.
    if (line.GetLength() > 1 && (line[1] == '#' || line[1] == ';')) continue;
    int equals = line.Find('=');
    // A leading '=' (index 0) is not a setting and falls through to the field parsing; unknown
    // keys are ignored. The key is not trimmed, so "Name =x" matches nothing, and the value keeps
    // any leading spaces.
    if (equals > 0) {
      CString key = line.Left(equals);
      CString value = line.Mid(equals + 1);
      value.TrimRight();
      if (key == "Name") {
        m_strLabel = value;
      } else if (key == "ItemType") {
        int type = ItemTypeOf(value);
        if (type < 0) fail(-503);
        m_nItemType = type;
      } else if (key == "PKeyCount") {
        // VhAtoi's result is taken as it is, with no range check.
        m_nKeyCount = VhAtoi(value);
      }
      continue;
    }
    CStringList fields;
    VhSplit(line, fields, ',');
    // Fields in order: oid, label, syntax, access, option-list file, afterRead, beforeSet.
    if (fields.GetCount() != 7) fail(-502);
    CString f[7];
    POSITION pos = fields.GetHeadPosition();
    for (CString& field : f) {
      field = fields.GetNext(pos);
      field.Trim();
    }
    int syntax = SyntaxOf(f[2]);
    if (syntax < 0) fail(-504);
    int access = AccessOf(f[3]);
    if (access < 0) fail(-505);
    VhOptionList* options = nullptr;
    // The list is kept in m_optionLists so the raw pointer stored in the entry stays valid while
    // this list or a copy of it lives.
    if (!f[4].IsEmpty()) {
      auto list = std::make_shared<VhOptionList>();
      list->LoadFromFile(f[4]);
      m_optionLists.push_back(list);
      options = list.get();
    }
    // extra is never set from a file; empty afterRead and beforeSet fields are stored as null.
    Add(f[0], f[1], syntax, access, options, f[5], f[6]);
  }
}
