/*
 * Reads a scenario file into devices, line by line. A "[device]" line starts a new device with
 * default values, plus the initial value of each MIB object whose key equals its name. Each later
 * "key = value" line sets faults, timing, a staged address, a MIB object or a plain key, and the
 * first line that fails stops the load. After the file is read, each device's mac must parse as
 * six bytes, and rebooting devices get back_at. WriteState writes the same format back, so
 * LoadScenario can start the devices again from it.
 */
#include "Scenario.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Mib.h"
#include "QuavCodec.h"

namespace apsim {

namespace {

// An all-blank string gives ""; for example " a b \r" gives "a b".
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The knobs written NAME:NUMBER, NAME a key or a MIB name.
struct NamedKnob {
  const char* prefix;
  // Member pointers into Faults, so that one parse loop fills whichever name and number pair the
  // prefix selects.
  std::string Faults::*name;
  int Faults::*number;
  const char* unit;
  // When true the name must be a MIB name; otherwise a QUAV variable key found by VariableByKey is
  // also accepted.
  bool mibOnly;
};
const NamedKnob kNamedKnobs[] = {
    {"drop_set=", &Faults::drop_set_name, &Faults::drop_set_answers, "COUNT", false},
    {"lose_set=", &Faults::lose_set_name, &Faults::lose_set_requests, "COUNT", false},
    // A read is dropped by the agent alone: its object is a MIB name.
    {"drop_get=", &Faults::drop_get_name, &Faults::drop_get_answers, "COUNT", true},
    {"silent_after_set=", &Faults::silent_after_set_name, &Faults::silent_after_set_ms, "MS", false},
};

const NamedKnob* NamedKnobOf(const std::string& item) {
  for (const NamedKnob& knob : kNamedKnobs)
    if (item.rfind(knob.prefix, 0) == 0) return &knob;
  return nullptr;
}

// An error fault, PREFIX MIB-NAME:STATUS with an SNMP error status 1..18.
bool ParseErrorFault(const std::string& item, const char* prefix, std::string& name, int& status,
                     std::string* error) {
  const std::string fault = item.substr(std::strlen(prefix));
  const size_t colon = fault.find(':');
  name = fault.substr(0, colon);
  // With no colon, or a non-numeric status, atoi gives or the code sets 0, which the range check
  // below rejects.
  status = colon == std::string::npos ? 0 : std::atoi(fault.c_str() + colon + 1);
  if (MibByName(name) && status > 0 && status <= 18) return true;
  *error = "bad fault '" + item + "' (" + prefix + "MIB-NAME:STATUS)";
  return false;
}

// Nullopt (with the reason) for a fault apsim does not know.
std::optional<Faults> ParseFaults(const std::string& text, std::string* error) {
  Faults f;
  f.text = text;
  std::stringstream in(text);
  std::string item;
  // Items are split on commas; an empty item, such as one left by a trailing comma, falls to the
  // last branch and is ignored.
  while (std::getline(in, item, ',')) {
    item = Trim(item);
    if (item == "no_answer") f.no_answer = true;
    else if (item == "no_answer=reboot") f.no_answer_reboot = true;
    else if (item == "no_answer=setip") f.no_answer_setip = true;
    else if (item == "keep_snmp_on") f.keep_snmp_on = true;
    else if (item == "off_resets_communities") f.off_resets_communities = true;
    else if (item.rfind("drop_answers=", 0) == 0) f.drop_answers = std::atoi(item.c_str() + 13);
    else if (item.rfind("other_ip=", 0) == 0) f.other_ip = item.substr(9);
    else if (const NamedKnob* knob = NamedKnobOf(item)) {
      std::string fault = item.substr(std::strlen(knob->prefix));
      size_t colon = fault.find(':');
      std::string& name = f.*knob->name;
      int& number = f.*knob->number;
      name = fault.substr(0, colon);
      number = colon == std::string::npos ? 0 : std::atoi(fault.c_str() + colon + 1);
      // Valid when the name is a MIB name, or a variable key for knobs that are not mibOnly, and
      // the number is positive. "lose_set=X" with no colon gets 0 and is rejected.
      if ((!MibByName(name) && (knob->mibOnly || !VariableByKey(name.c_str()))) || number <= 0) {
        *error = "bad fault '" + item + "' (" + knob->prefix + "NAME:" + knob->unit + ")";
        return std::nullopt;
      }
    }
    else if (item == "snmp_silent") f.snmp_silent = true;
    else if (item == "apply_resets") f.apply_resets = true;
    else if (item == "hide_secrets") f.hide_secrets = true;
    else if (item.rfind("snmp_error=", 0) == 0) {
      if (!ParseErrorFault(item, "snmp_error=", f.snmp_error_name, f.snmp_error_status, error)) return std::nullopt;
    }
    else if (item.rfind("set_error=", 0) == 0) {
      if (!ParseErrorFault(item, "set_error=", f.set_error_name, f.set_error_status, error)) return std::nullopt;
    }
    else if (item == "password_error") f.password_error = true;
    else if (item == "wrong_mac") f.wrong_mac = true;
    else if (item == "bad_length") f.bad_length = true;
    else if (item == "duplicate") f.duplicate = true;
    else if (item == "garbage") f.garbage = true;
    else if (item.rfind("delay=", 0) == 0) f.delay_ms = std::atoi(item.c_str() + 6);
    else if (item.rfind("delay_set=", 0) == 0) f.delay_set_ms = std::atoi(item.c_str() + 10);
    else if (item.rfind("status=", 0) == 0) f.status = std::atoi(item.c_str() + 7);
    else if (!item.empty()) {
      *error = "unknown fault '" + item + "'";
      return std::nullopt;
    }
  }
  // The text is kept verbatim, so that a device started again from the state file gets its counted
  // faults afresh.
  return f;
}

// The keys a [device] section may give besides MIB names.
const char* const kValueKeys[] = {"mac", "model", "firmware", "ip", "netmask", "gateway", "location", "password",
                                  "snmp_status", "read_community", "write_community", "group_full", "role",
                                  "discover_number", "cfg_version", "group_name", "group_status",
                                  "group_password", "original_role"};
// Only these three can be written with the "staged_" prefix; any other staged_ key falls through
// to the MIB and plain-key checks.
const char* const kStagedKeys[] = {"ip", "netmask", "gateway"};

}  // namespace

bool LoadScenario(const char* path, std::vector<Device>& devices) {
  std::ifstream in(path);
  if (!in) {
    fprintf(stderr, "apsim: cannot read %s\n", path);
    return false;
  }
  std::string line;
  Device* current = nullptr;
  int number = 0;
  // Returns false so that callers can write "return fail(...)"; it reports the current line,
  // trimmed, with its number.
  auto fail = [&](const std::string& why) {
    fprintf(stderr, "apsim: %s:%d: %s: '%s'\n", path, number, why.c_str(), line.c_str());
    return false;
  };
  // Kept parallel to devices and applied only after the whole file, because back_at needs
  // reboot_ms, which may come after "rebooting" in the section.
  std::vector<bool> rebooting;
  while (std::getline(in, line)) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line == "[device]") {
      devices.emplace_back();
      rebooting.push_back(false);
      // Retaken after each emplace_back, since growing the vector can move the earlier devices.
      current = &devices.back();
      // Later lines overwrite these defaults. mac and ip have none, so a section must give a mac
      // to pass the check after the loop.
      current->values = {{"model", "RIZ-4410"}, {"firmware", "1.0.0"}, {"netmask", "255.255.255.0"},
                         {"gateway", "0.0.0.0"}, {"snmp_status", "0"}, {"read_community", "public"},
                         {"write_community", "private"}, {"password", ""}};
      // Objects whose key differs from their name are stored under that key and are not seeded
      // here.
      for (const MibObject& o : Mib())
        if (o.key == o.name) current->values[o.name] = o.initial;
      continue;
    }
    size_t eq = line.find('=');
    // Any key line before the first [device] fails, as does a line without '='.
    if (!current || eq == std::string::npos) return fail("cannot read line");
    std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    const MibObject* object = MibByName(key);
    std::string error;
    if (key == "faults") {
      auto faults = ParseFaults(value, &error);
      if (!faults) return fail(error);
      current->faults = *faults;
    } else if (key == "announce") {
      current->announce = value == "1";
    } else if (key == "rebooting") {
      rebooting.back() = value == "1";
    } else if (key == "announce_ms") {
      // Clamped so that announce_ms is at least 10 and reboot_ms is at least 0.
      current->announce_ms = std::max(10, std::atoi(value.c_str()));
    } else if (key == "reboot_ms") {
      current->reboot_ms = std::max(0, std::atoi(value.c_str()));
    } else if (key.rfind("staged_", 0) == 0 &&
               std::find_if(std::begin(kStagedKeys), std::end(kStagedKeys),
                            [&](const char* k) { return key.substr(7) == k; }) != std::end(kStagedKeys)) {
      current->staged[key.substr(7)] = value;
    } else if (object) {
      if (!MibValueFits(*object, value)) return fail("value not taken by " + key);
      current->values[object->key] = value;
    } else if (std::find_if(std::begin(kValueKeys), std::end(kValueKeys),
                            [&](const char* k) { return key == k; }) != std::end(kValueKeys)) {
      current->values[key] = value;
    } else {
      return fail("unknown key '" + key + "'");
    }
  }
  for (size_t i = 0; i < devices.size(); ++i) {
    Device& d = devices[i];
    auto mac = ParseHex(d.Get("mac"));
    if (!mac || mac->size() != 6) {
      fprintf(stderr, "apsim: device with bad mac '%s'\n", d.Get("mac").c_str());
      return false;
    }
    d.mac = *mac;
    // The mac is stored back in Hex form, so every later Get("mac") and the state file see one
    // spelling.
    d.values["mac"] = Hex(d.mac.data(), 6);
    // Counted from load time, so a device marked rebooting stays silent for reboot_ms from
    // startup.
    if (rebooting[i]) d.back_at = Clock::now() + DeviceTime(d.reboot_ms);
  }
  // A readable file with no [device] section still fails.
  return !devices.empty();
}

void WriteState(const std::vector<Device>& devices) {
  if (g_settings.statePath.empty()) return;
  std::string aside = g_settings.statePath + ".new";
  {
    // The inner scope closes the stream, flushing it, before the rename.
    std::ofstream out(aside, std::ios::trunc);
    for (const Device& d : devices) {
      out << "[device]\n";
      for (const auto& [key, value] : d.values) out << key << " = " << value << "\n";
      for (const auto& [key, value] : d.staged) out << "staged_" << key << " = " << value << "\n";
      // Only back_at is written; link_up_at is not, so a link-down does not carry over into the
      // state.
      out << "rebooting = " << (d.back_at ? 1 : 0) << "\n";
      out << "announce = " << (d.announce ? 1 : 0) << "\n";
      out << "announce_ms = " << d.announce_ms << "\n";
      out << "reboot_ms = " << d.reboot_ms << "\n";
      // Written as the original text, not as the current counters, so the counts start again on
      // reload.
      if (!d.faults.text.empty()) out << "faults = " << d.faults.text << "\n";
      out << "\n";
    }
  }
  // rename replaces the old state file in one step; on failure the error is only reported, and the
  // old file stays.
  if (rename(aside.c_str(), g_settings.statePath.c_str()) != 0)
    fprintf(stderr, "apsim: cannot write %s: %s\n", g_settings.statePath.c_str(), strerror(errno));
}

}  // namespace apsim
