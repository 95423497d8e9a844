/*
 * Implements the base target and its community (CTarget) and user (UTarget) forms. Every
 * constructor seeds time-out and retries from the class-wide atomic defaults. take_address and
 * set_address keep validity equal to the stored address's own validity. The resolve functions
 * return 0 and leave their outputs alone when the target is invalid; otherwise they fill the
 * outputs and finish through resolve_base. Equality compares printable address text, time-out,
 * retries and version, plus each derived type's credentials.
 */
#include "Target.h"

#include <cstring>
#include <new>

std::atomic<uint32_t> SnmpTarget::default_timeout{SNMP_DEFAULT_TIMEOUT};
std::atomic<int> SnmpTarget::default_retries{SNMP_DEFAULT_RETRIES};

// ---- SnmpTarget ----------------------------------------------------------------

SnmpTarget::SnmpTarget()
    : validity(0), timeout(default_timeout), retries(default_retries), version(version1), ttype(type_base) {}

SnmpTarget::~SnmpTarget() {}

void SnmpTarget::set_default_timeout(unsigned long t) { default_timeout = static_cast<uint32_t>(t); }

void SnmpTarget::set_default_retries(int r) { default_retries = r; }

// Fields are copied one by one, so the copy keeps the type_base tag its constructor set. Validity
// is recomputed from the copied address rather than copied.
SnmpTarget* SnmpTarget::clone() const {
  SnmpTarget* copy = new (std::nothrow) SnmpTarget();
  if (!copy) return nullptr;
  copy->timeout = timeout;
  copy->retries = retries;
  copy->my_address = my_address;
  copy->validity = my_address.valid();
  copy->version = version;
  return copy;
}

// An invalid target returns 0 and leaves `out` as it was.
int SnmpTarget::get_address(GenAddress& out) const {
  if (!validity) return 0;
  out = my_address;
  return 1;
}

int SnmpTarget::set_address(const Address& address) {
  my_address = address;
  validity = my_address.valid() ? 1 : 0;
  return validity;
}

// Compares the printable text, so two addresses compare equal whenever they print the same.
bool SnmpTarget::same_base(const SnmpTarget& other) const {
  return std::strcmp(my_address.get_printable(), other.my_address.get_printable()) == 0 &&
         timeout == other.timeout && retries == other.retries && version == other.version;
}

// The address is wrapped in a GenAddress first; validity is then taken from the GenAddress.
void SnmpTarget::take_address(const Address& address) {
  my_address = GenAddress(address);
  validity = my_address.valid() ? 1 : 0;
}

// Always returns 1. The version is narrowed to an unsigned char.
int SnmpTarget::resolve_base(GenAddress& address, unsigned long& t, int& r, unsigned char& v) const {
  address = my_address;
  t = timeout;
  r = retries;
  v = static_cast<unsigned char>(version);
  return 1;
}

bool operator==(const SnmpTarget& a, const SnmpTarget& b) { return a.same_base(b); }

// ---- CTarget -------------------------------------------------------------------

CTarget::CTarget() : read_community(SNMP_DEFAULT_COMMUNITY), write_community(SNMP_DEFAULT_COMMUNITY) {
  // The tag is set in the body because the base constructor has already set type_base.
  ttype = type_ctarget;
}

CTarget::CTarget(const Address& address, const char* read_comm, const char* write_comm)
    : CTarget(address, OctetStr(read_comm), OctetStr(write_comm)) {}

CTarget::CTarget(const Address& address, const OctetStr& read_comm, const OctetStr& write_comm)
    : read_community(read_comm), write_community(write_comm) {
  ttype = type_ctarget;
  take_address(address);
}

CTarget::~CTarget() {}

SnmpTarget* CTarget::clone() const { return new (std::nothrow) CTarget(*this); }

// Besides the base fields, both communities must match.
bool CTarget::operator==(const CTarget& other) const {
  return read_community == other.read_community && write_community == other.write_community && same_base(other);
}

int CTarget::resolve_to_C(OctetStr& read_comm, OctetStr& write_comm, GenAddress& address, unsigned long& t, int& r,
                          unsigned char& v) const {
  if (!validity) return 0;
  read_comm = read_community;
  write_comm = write_community;
  return resolve_base(address, t, r, v);
}

// ---- UTarget -------------------------------------------------------------------

UTarget::UTarget() : security_name("initial"), security_model(SNMP_SECURITY_MODEL_USM) {
  ttype = type_utarget;
  version = version3;
}

UTarget::UTarget(const Address& address, const char* sec_name, int sec_model)
    : UTarget(address, OctetStr(sec_name), sec_model) {}

UTarget::UTarget(const Address& address, const OctetStr& sec_name, int sec_model)
    : security_name(sec_name), security_model(sec_model) {
  ttype = type_utarget;
  version = version3;
  take_address(address);
}

// Delegates to the default constructor, so the security name is "initial" and the model is USM.
UTarget::UTarget(const Address& address) : UTarget() { take_address(address); }

UTarget::~UTarget() {}

SnmpTarget* UTarget::clone() const { return new (std::nothrow) UTarget(*this); }

// The engine id is cleared and marked not learnt before the address changes, even when the new
// address turns out invalid.
int UTarget::set_address(const Address& address) {
  set_engine(OctetStr(), false);
  return SnmpTarget::set_address(address);
}

bool UTarget::operator==(const UTarget& other) const {
  return security_name == other.security_name && security_model == other.security_model && same_base(other);
}

// Works like resolve_to_C, but hands back the security name and model.
int UTarget::resolve_to_U(OctetStr& sec_name, int& sec_model, GenAddress& address, unsigned long& t, int& r,
                          unsigned char& v) const {
  if (!validity) return 0;
  sec_name = security_name;
  sec_model = security_model;
  return resolve_base(address, t, r, v);
}
