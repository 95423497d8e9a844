// The error statuses an agent answers a request with, by number (0 is none):
// the name the protocol gives each, as an administrator's SNMP tools show it,
// and the text shown for it. The session's status texts and the error bands
// of the layers above are all made from this one table.
#pragma once

struct SnmpErrorStatusText {
  const char* name;
  const char* text;
};

inline constexpr SnmpErrorStatusText kSnmpErrorStatuses[] = {
    {"noError", "Success"},
    {"tooBig", "Response PDU Too Big!"},
    {"noSuchName", "Variable does not exist!"},
    {"badValue", "Cannot modify variable: Bad Value!"},
    {"readOnly", "Cannot modify object, Read Only!"},
    {"genErr", "Cannot perform operation, General Error!"},
    {"noAccess", "Cannot access variable, No Access!"},
    {"wrongType", "Cannot create/modify variable, Wrong Type!"},
    {"wrongLength", "Cannot create/set variable, Wrong Length!"},
    {"wrongEncoding", "Cannot create/set variable, Wrong Encoding!"},
    {"wrongValue", "Cannot create/set variable, Wrong Value!"},
    {"noCreation", "Cannot create variable, Creation Not Allowed!"},
    {"inconsistentValue", "Cannot create/set variable, Inconsistent Value!"},
    {"resourceUnavailable", "Cannot create/set variable, Resource Unavailable!"},
    {"commitFailed", "Cannot create/set variable, Commit Failed!"},
    {"undoFailed", "Cannot create/set variable, Undo Failed!"},
    {"authorizationError", "Cannot perform operation, Authorization Error!"},
    {"notWritable", "Cannot create/set variable, Not Writable!"},
    {"inconsistentName", "Cannot create variable, Inconsistent Name!"},
};

// The highest status an agent may answer with.
inline constexpr int kSnmpLastErrorStatus =
    static_cast<int>(sizeof kSnmpErrorStatuses / sizeof *kSnmpErrorStatuses) - 1;
static_assert(kSnmpLastErrorStatus == 18);
