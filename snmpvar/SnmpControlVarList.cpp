/*
 * Connects a bound variable list to window controls. A list control shows one line per received
 * table row, and bound controls show and edit fields of the current values. Each binding records
 * an entry, a byte offset and syntax, an optional option list and its controls. ValuesToControls
 * and ControlsToValues move an entry's value through TextToBytes, PartialBytes and BytesToText, so
 * several controls can share one value. Clicking a row loads it into the values and the controls,
 * and CollectValues reads the selected row and then the controls before a set.
 * SnmpRowWriterVarList adds running row numbers and a filter that drops rows.
 */
#include "SnmpControlVarList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CVHException.h"
#include "MacText.h"
#include "SnmpValueText.h"

using namespace snmpvalue;

namespace {

// Added to each shown column's measured label width.
const int kColumnPadding = 12;

// The entries in column order: skipped ones (zero-width columns) first, then
// the shown ones.
std::vector<int> ColumnEntries(const SnmpVarList& list) {
  // An entry that is neither skipped nor shown gets no column.
  std::vector<int> entries;
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.IsSkipped(i)) entries.push_back(i);
  for (int i = 0; i < list.GetCount(); ++i)
    if (!list.IsSkipped(i) && list.IsShown(i)) entries.push_back(i);
  return entries;
}

// Bits are numbered from the most significant bit of each byte: bit 0 gives 128, and bit 9 gives
// 64.
int BitMask(int bit) { return IntPower(2, 7 - (bit % 8)); }

}  // namespace

SnmpControlVarList::SnmpControlVarList(CWnd* owner) : SnmpBoundVarList(owner) {}

SnmpControlVarList::~SnmpControlVarList() = default;

// Turns the control into a report view with gridlines and full-row selection, sends its row clicks
// to OnRowClick and builds the columns at once. enableOnSelect keeps edits and combos disabled
// after a get of an MVT_FMV list until a row is clicked.
void SnmpControlVarList::BindListCtrl(CNotifyListCtrl* listCtrl, BOOL enableOnSelect) {
  m_pListCtrl = listCtrl;
  listCtrl->SetExtendedStyle(listCtrl->GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  listCtrl->ModifyStyle(0, LVS_REPORT | LVS_SHOWSELALWAYS);
  listCtrl->SetClickCallback(&SnmpControlVarList::OnRowClick, this, 0);
  m_bEnableOnSelect = enableOnSelect ? 1 : 0;
  BuildColumns();
}

// A header that already has enough columns is left alone. Otherwise every column is deleted, last
// first, and the columns are recreated in ColumnEntries order. The list's font is selected while
// measuring, so widths match the drawn labels.
void SnmpControlVarList::BuildColumns() {
  if (!m_pListCtrl) return;
  const SnmpVarList& list = m_Request.m_VarList;
  const int needed = list.GetSkippedCount() + list.GetShownCount();
  CHeaderCtrl* header = m_pListCtrl->GetHeaderCtrl();
  int have = header ? header->GetItemCount() : 0;
  if (have >= needed) return;
  for (int c = have - 1; c >= 0; --c) m_pListCtrl->DeleteColumn(c);
  CClientDC dc(m_pListCtrl);
  CFont* font = m_pListCtrl->GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  int column = 0;
  for (int entry : ColumnEntries(list)) {
    const char* label = list.GetItem(entry)->label;
    // Skipped entries get zero-width columns, so their values travel with each row but stay
    // hidden.
    int width = list.IsSkipped(entry) ? 0 : dc.GetTextExtent(CString(label)).cx + kColumnPadding;
    m_pListCtrl->InsertColumn(column++, label, LVCFMT_LEFT, width);
  }
  if (old) dc.SelectObject(old);
}

// Binds the whole value at offset 0 with the entry's own syntax; OptionListOf later falls back to
// the item's option list.
void SnmpControlVarList::BindControl(int entry, CComboBox* control) {
  AddBinding(entry, 0, m_Request.m_VarList.GetItem(entry)->syntax, nullptr, control, nullptr);
}
void SnmpControlVarList::BindControl(int entry, CEdit* control) {
  AddBinding(entry, 0, m_Request.m_VarList.GetItem(entry)->syntax, nullptr, control, nullptr);
}
void SnmpControlVarList::BindControl(int entry, CIPAddressCtrl* control) {
  AddBinding(entry, 0, m_Request.m_VarList.GetItem(entry)->syntax, nullptr, control, nullptr);
}
void SnmpControlVarList::BindControl(int entry, CButton* control) {
  AddBinding(entry, 0, m_Request.m_VarList.GetItem(entry)->syntax, nullptr, control, nullptr);
}
void SnmpControlVarList::BindControl(int entry, CStatic* control) {
  AddBinding(entry, 0, m_Request.m_VarList.GetItem(entry)->syntax, nullptr, control, nullptr);
}

// A combo box needs an option list, either the one given or the item's own for a whole-value
// binding, and is filled at once. It throws -520 when there is none and -522 when a head-type list
// comes without a further control, which otherwise raises nCount to 2.
void SnmpControlVarList::AddBinding(int entry, int offset, int syntax, VhOptionList* optionList, CWnd* control,
                                    CWnd* further) {
  SnmpVarItem* item = m_Request.m_VarList.GetItem(entry);
  VhOptionList* used = optionList;
  if (!used && offset == 0 && syntax == item->syntax) used = item->optionList;
  CComboBox* combo = dynamic_cast<CComboBox*>(control);
  if (combo) {
    if (!used) VhThrow(-520);
    used->FillComboBox(combo);
    // A prefix list needs a second control for the rest of the value.
    if (used->GetValueType() == VHOPTION_HEAD && !further) VhThrow(-522);
  }
  // The given option list is stored even when it is null; OptionListOf resolves the item's list
  // again whenever it is needed.
  SnmpControlBinding binding{entry, offset, syntax, optionList, further ? 2 : 1, {}, {control}, KindOf(control)};
  // Within this method, only IP address controls get a change callback.
  if (auto* notify = dynamic_cast<CNotifyIPAddressCtrl*>(control))
    notify->SetChangeCallback(&SnmpControlVarList::OnControlChanged, this);
  m_bindings.push_back(binding);
}

// Combo, IP address, button and static controls are matched by their C++ type before the run-time
// class name is read; a null control fails every cast and gives SCK_NONE.
int SnmpControlVarList::KindOf(CWnd* control) {
  if (dynamic_cast<CComboBox*>(control)) return SCK_COMBOBOX;
  if (dynamic_cast<CIPAddressCtrl*>(control)) return SCK_IPADDRESS;
  if (dynamic_cast<CButton*>(control)) return SCK_BUTTON;
  if (dynamic_cast<CStatic*>(control)) return SCK_STATIC;
  if (!control) return SCK_NONE;
  // Edits go by their run-time class: the MAC edit first, and an edit
  // subclass without a record of its own reports "CEdit".
  CString name = control->GetRuntimeClass()->m_lpszClassName;
  if (name == "CMacEdit") return SCK_MACEDIT;
  if (name == "CEdit") return SCK_EDIT;
  return SCK_NONE;
}

// Binds as many controls as the format has '%' conversions of s, h, i, u, f or n, capped at the
// number of controls given and at 50. For example, "%i.%i" with three controls binds the first
// two. The kind comes from the first control, and every notify edit, combo or IP control reports
// changes to OnControlChanged.
void SnmpControlVarList::BindFormat(int entry, LPCTSTR format, const std::vector<CWnd*>& controls) {
  const size_t kMaxControls = 50;
  size_t wanted = 0;
  for (const char* p = format ? format : ""; *p; ++p)
    if (p[0] == '%' && p[1] && strchr("shiufn", p[1])) ++wanted;
  wanted = std::min({wanted, controls.size(), kMaxControls});
  SnmpControlBinding binding{entry, 0, m_Request.m_VarList.GetItem(entry)->syntax, nullptr, 0, {}, {}, SCK_NONE};
  binding.controls.assign(controls.begin(), controls.begin() + static_cast<std::ptrdiff_t>(wanted));
  binding.nCount = static_cast<int>(wanted);
  if (!binding.controls.empty()) binding.nKind = KindOf(binding.controls[0]);
  for (CWnd* control : binding.controls) {
    if (auto* edit = dynamic_cast<CNotifyEdit*>(control))
      edit->SetChangeCallback(&SnmpControlVarList::OnControlChanged, this, 0);
    else if (auto* combo = dynamic_cast<CNotifyComboBox*>(control))
      combo->SetChangeCallback(&SnmpControlVarList::OnControlChanged, this, 0);
    else if (auto* ip = dynamic_cast<CNotifyIPAddressCtrl*>(control))
      ip->SetChangeCallback(&SnmpControlVarList::OnControlChanged, this);
  }
  m_bindings.push_back(binding);
}

// Pairs each comma-separated bit number with the check box in the same position, stopping when
// either list runs out. "0,9" with three boxes binds box 0 to bit 0 and box 1 to bit 9. Bit
// numbers count across all bytes of the entry's value.
void SnmpControlVarList::BindBits(int entry, LPCTSTR bits, const std::vector<CButton*>& checkBoxes) {
  SnmpControlBinding binding{entry, 0, m_Request.m_VarList.GetItem(entry)->syntax, nullptr, 0, {}, {}, SCK_BUTTON};
  CStringList numbers;
  VhSplit(CString(bits ? bits : ""), numbers, ',');
  size_t i = 0;
  for (POSITION pos = numbers.GetHeadPosition(); pos && i < checkBoxes.size(); ++i) {
    binding.bitIndexes.push_back(atoi(numbers.GetNext(pos)));
    binding.controls.push_back(checkBoxes[i]);
  }
  binding.nCount = static_cast<int>(binding.controls.size());
  m_bindings.push_back(binding);
}

// An option list given to the binding comes first; the item's own list is used only for a
// whole-value binding with the item's syntax.
VhOptionList* SnmpControlVarList::OptionListOf(const SnmpControlBinding& binding) const {
  if (binding.pOptionList) return binding.pOptionList;
  const SnmpVarItem* item = m_Request.m_VarList.GetItem(binding.nEntry);
  return (binding.nOffset == 0 && binding.nSyntax == item->syntax) ? item->optionList : nullptr;
}

// Besides the flag, an edit or MAC edit binding counts as changed when its first control's window
// has its modify flag set.
BOOL SnmpControlVarList::IsChanged() const {
  if (m_bChanged) return TRUE;
  for (const SnmpControlBinding& b : m_bindings) {
    if (b.nKind != SCK_EDIT && b.nKind != SCK_MACEDIT) continue;
    if (auto* edit = dynamic_cast<CEdit*>(b.controls[0]); edit && edit->GetSafeHwnd() && edit->GetModify())
      return TRUE;
  }
  return FALSE;
}

// Affects only combo and edit bindings, and only controls whose windows exist.
void SnmpControlVarList::EnableControls(BOOL enable) {
  for (const SnmpControlBinding& b : m_bindings)
    if (b.nKind == SCK_COMBOBOX || b.nKind == SCK_EDIT)
      for (CWnd* control : b.controls)
        if (control && control->GetSafeHwnd()) control->EnableWindow(enable);
}

// Each get starts with the columns in place and the list emptied, so the rows of the run are
// appended fresh.
void SnmpControlVarList::BeforeGet() {
  if (!m_pListCtrl) return;
  BuildColumns();
  m_pListCtrl->DeleteAllItems();
}

// The first entry in ColumnEntries order goes into column 0, and each later entry goes into the
// column whose number equals its entry index.
void SnmpControlVarList::WriteRow(int row, SnmpVarList& list) {
  bool first = true;
  for (int entry : ColumnEntries(list)) {
    m_pListCtrl->SetItemText(row, first ? 0 : entry, *list.GetItem(entry)->value);
    first = false;
  }
}

// Without a list control, each accepted row replaces the list's values and refreshes the controls,
// so after a walk they show the last accepted row.
void SnmpControlVarList::OnItemReceived(SnmpVarList* row) {
  if (!m_pListCtrl) {
    // The received values are the list's own for a synchronous Get; an
    // asynchronous one hands a copy.
    if (row != &m_Request.m_VarList) m_Request.m_VarList = *row;
    ValuesToControls();
    return;
  }
  int index = m_pListCtrl->InsertItem(m_pListCtrl->GetItemCount(), "");
  WriteRow(index, *row);
}

// Clears the change flag after each get. With enableOnSelect, an MVT_FMV list disables edits and
// combos until OnRowClick enables them again.
void SnmpControlVarList::AfterGet() {
  m_bChanged = 0;
  if (m_pListCtrl && m_bEnableOnSelect && m_Request.m_VarList.m_nItemType == MVT_FMV) EnableControls(FALSE);
}

// Copies the first selected row back into the list's values using WriteRow's column mapping; with
// no selection, the values stay as they are.
void SnmpControlVarList::ReadSelectedRow() {
  int row = m_pListCtrl->GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  SnmpVarList& list = m_Request.m_VarList;
  bool first = true;
  for (int entry : ColumnEntries(list)) {
    *list.GetItem(entry)->value = m_pListCtrl->GetItemText(row, first ? 0 : entry);
    first = false;
  }
}

// The values are emptied first, so an entry that neither the selected row nor a control fills
// stays empty for the set.
void SnmpControlVarList::CollectValues() {
  m_Request.m_VarList.EmptyValues();
  if (m_pListCtrl) ReadSelectedRow();
  ControlsToValues();
}

// The change callback shared by every notify control; it only marks the list as changed.
void SnmpControlVarList::OnControlChanged(int, void* user) { static_cast<SnmpControlVarList*>(user)->m_bChanged = 1; }

// Clicks that leave no row selected are ignored. Otherwise the row becomes the current values and
// fills the controls, and clearing m_bChanged afterwards makes the freshly filled controls start
// as unchanged.
void SnmpControlVarList::OnRowClick(NMHDR*, LRESULT* result, void* user) {
  auto* self = static_cast<SnmpControlVarList*>(user);
  if (!self->m_pListCtrl || self->m_pListCtrl->GetNextItem(-1, LVNI_SELECTED) < 0) return;
  if (self->m_bEnableOnSelect) self->EnableControls(TRUE);
  self->ReadSelectedRow();
  self->ValuesToControls();
  self->m_bChanged = 0;
  if (result) *result = 0;
}

// A negative entry updates every binding; otherwise only bindings of that entry are updated, and
// items flagged SVA_INVALID are skipped. A binding with an offset or its own syntax cuts its field
// out of the value's bytes and converts it back, so an 8-byte value bound at offset 4 as INT16
// shows bytes 4 and 5 as a signed number. An option list then maps the value to its display text.
void SnmpControlVarList::ValuesToControls(int entry) {
  SnmpVarList& list = m_Request.m_VarList;
  for (const SnmpControlBinding& b : m_bindings) {
    if (entry >= 0 && b.nEntry != entry) continue;
    SnmpVarItem* item = list.GetItem(b.nEntry);
    if (item->access & SVA_INVALID) continue;
    CString text = OptionValue(item);
    SnmpBytes bytes = TextToBytes(text, item->syntax);
    VhOptionList* options = OptionListOf(b);
    if (b.nOffset != 0 || b.nSyntax != item->syntax) {
      bytes = PartialBytes(bytes, b.nOffset, b.nSyntax);
      text = BytesToText(bytes, b.nSyntax);
    }
    if (options) text = options->GetTextOfValue(text);
    CWnd* control = b.controls.empty() ? nullptr : b.controls[0];
    switch (b.nKind) {
      case SCK_COMBOBOX:
        options->SelectComboBox(static_cast<CComboBox*>(control), text);
        break;
      case SCK_EDIT:
      case SCK_IPADDRESS:
      case SCK_STATIC:
        control->SetWindowText(text);
        break;
      case SCK_MACEDIT:
        control->SetWindowText(VhMacColonText(text));
        // 17 characters hold six hex pairs plus five colons.
        control->SendMessage(EM_LIMITTEXT, 17, 0);
        break;
      case SCK_BUTTON:
        if (!b.bitIndexes.empty()) {
          for (size_t k = 0; k < b.bitIndexes.size(); ++k) {
            size_t byte = static_cast<size_t>(b.bitIndexes[k] / 8);
            // A bit that lies beyond the value's bytes throws -519.
            if (byte >= bytes.size()) VhThrow(-519);
            static_cast<CButton*>(b.controls[k])->SetCheck((bytes[byte] & BitMask(b.bitIndexes[k])) ? 1 : 0);
          }
        } else if (options) {
          int index = options->FindText(text);
          if (index < 0) index = options->FindValue(text);
          // Option index 0, or a text that matches no option, leaves the box unchecked; any later
          // option checks it.
          static_cast<CButton*>(control)->SetCheck(index > 0 ? 1 : 0);
        } else if (IsBooleanSyntax(b.nSyntax)) {
          static_cast<CButton*>(control)->SetCheck(text == "true" ? 1 : 0);
        } else {
          VhThrow(-517);
        }
        break;
      default:
        VhThrow(-521);
    }
  }
}

// Rebuilds each entry that is in the set request and has at least one binding. The current value,
// except DISPLAYSTR, which starts empty, becomes bytes, and each binding's bytes are laid over it
// at its offset, padding with zeros when needed. An INTEGER value with an INT16 binding at offset
// 2 has only bytes 2 and 3 replaced.
void SnmpControlVarList::ControlsToValues(int entry) {
  SnmpVarList& list = m_Request.m_VarList;
  for (int i = 0; i < list.GetCount(); ++i) {
    if (entry >= 0 && i != entry) continue;
    if (!list.IsInSetRequest(i)) continue;
    SnmpVarItem* item = list.GetItem(i);
    bool bound = false;
    SnmpBytes working;
    for (const SnmpControlBinding& b : m_bindings) {
      if (b.nEntry != i) continue;
      if (!bound) {
        if (item->syntax != SVS_DISPLAYSTR) working = TextToBytes(OptionValue(item), item->syntax);
        bound = true;
      }
      CWnd* control = b.controls.empty() ? nullptr : b.controls[0];
      VhOptionList* options = OptionListOf(b);
      CString text;
      SnmpBytes part;
      bool bits = false;
      switch (b.nKind) {
        case SCK_COMBOBOX: {
          auto* combo = static_cast<CComboBox*>(control);
          int selected = combo->GetCurSel();
          if (selected >= 0) combo->GetLBText(selected, text);
          break;
        }
        case SCK_EDIT:
        case SCK_IPADDRESS:
        case SCK_STATIC:
          control->GetWindowText(text);
          break;
        case SCK_MACEDIT:
          control->GetWindowText(text);
          text = VhMacDigits(text);
          break;
        case SCK_BUTTON:
          if (!b.bitIndexes.empty()) {
            bits = true;
            for (size_t k = 0; k < b.bitIndexes.size(); ++k) {
              size_t byte = static_cast<size_t>(b.bitIndexes[k] / 8);
              while (part.size() <= byte) part.push_back(0);
              BYTE mask = static_cast<BYTE>(BitMask(b.bitIndexes[k]));
              if (static_cast<CButton*>(b.controls[k])->GetCheck()) part[byte] |= mask;
              else part[byte] &= static_cast<BYTE>(~mask);
            }
          } else if (options) {
            int state = static_cast<CButton*>(control)->GetCheck() ? 1 : 0;
            // Unchecked picks option 0 and checked picks option 1; a list with too few options
            // leaves the text empty.
            if (state < options->GetCount()) text = options->GetItem(state)->text;
          } else if (IsBooleanSyntax(b.nSyntax)) {
            text = static_cast<CButton*>(control)->GetCheck() ? "true" : "false";
          } else {
            VhThrow(-517);
          }
          break;
        default:
          VhThrow(-521);
      }
      if (!bits) {
        if (options) text = options->GetValueOfText(text);
        part = TextToBytes(text, b.nSyntax);
      }
      // A negative offset counts as 0.
      size_t offset = static_cast<size_t>(b.nOffset > 0 ? b.nOffset : 0);
      if (working.size() < offset + part.size()) working.resize(offset + part.size(), 0);
      std::copy(part.begin(), part.end(), working.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    if (!bound) continue;
    *item->value = BytesToText(working, item->syntax);
    ShowAsOption(item);
  }
}

void SnmpRowWriterVarList::BeforeGet() {
  SnmpControlVarList::BeforeGet();
  // The rows were just deleted: numbering starts again.
  if (m_pListCtrl) m_nRowNumber = 1;
}

// Drops rows whose filter entry's text equals m_strFilter; an out-of-range filter entry disables
// filtering. Dropped rows take no number, although Get still counts them among its rows.
void SnmpRowWriterVarList::OnItemReceived(SnmpVarList* row) {
  if (!m_pListCtrl) {
    SnmpControlVarList::OnItemReceived(row);
    return;
  }
  bool filtered = m_nFilterEntry >= 0 && m_nFilterEntry < row->GetCount();
  if (filtered && *row->GetItem(m_nFilterEntry)->value == m_strFilter) return;
  InsertRow(row);
  ++m_nRowNumber;
}

// Column 0 gets the running number, replacing the text WriteRow put there for the first entry.
void SnmpRowWriterVarList::InsertRow(SnmpVarList* row) {
  int index = m_pListCtrl->InsertItem(m_pListCtrl->GetItemCount(), "");
  WriteRow(index, *row);
  CString number;
  number.Format("%d", m_nRowNumber);
  m_pListCtrl->SetItemText(index, 0, number);
}
