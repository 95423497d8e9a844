// The user tables of the user-based security model: rows with localized keys,
// configured users, the console form, key replacement and the state records.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "mp_v3.h"
#include "usm_v3.h"

namespace {

// The local engine ID that SetUp hands to mpInit; the add-user callback test expects the first
// announced row to carry this engine.
const char* const kLocal = "VhSNMP_Application";

// Builds a key from the characters of text, using its size and no terminator, so the key checks
// below compare exactly these bytes.
UsmSecret secret(const std::string& text) {
  return UsmSecret(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

class UsmUsers : public ::testing::Test {
 protected:
  // mpFinish runs first so each test starts from a freshly initialized engine with boots 5; the
  // static int only supplies an address to cast, and no test uses it as a session.
  void SetUp() override {
    static int fakeSession;
    mpFinish();
    ASSERT_EQ(SNMPv3_MP_OK, mpInit(reinterpret_cast<Snmp*>(&fakeSession), OctetStr(kLocal), 5));
  }
  // The callback is cleared before mpFinish so that a callback set by one test hears nothing of
  // the next test's rows.
  void TearDown() override {
    usmAddAddUserCallback(nullptr);
    mpFinish();
  }

  // A row with keys given directly (no pass phrase digest).
  static int addRow(const char* engine, const char* user, const char* auth = "auth-key", const char* priv = "") {
    // The security name is the user name and authentication is always HMAC-MD5 with the raw key
    // bytes; a non-empty priv selects DES with that key, an empty one selects no privacy.
    return usmAddUser(OctetStr(engine), OctetStr(user), OctetStr(user), SNMP_AUTHPROTOCOL_HMACMD5, secret(auth),
                      *priv ? SNMP_PRIVPROTOCOL_DES : SNMP_PRIVPROTOCOL_NONE, secret(priv));
  }

  // Walks indexes 1..usmGetUsmUserCount(), the range usmGetUser(int) accepts, so rows are seen
  // without the lookup by engine and name, which can make a row for a configured user.
  static bool hasRow(const char* engine, const char* user) {
    for (int i = 1; i <= usmGetUsmUserCount(); ++i) {
      std::unique_ptr<UsmUser> row = usmGetUser(i);
      if (row && row->engineID == OctetStr(engine) && row->usmUserName == OctetStr(user)) return true;
    }
    return false;
  }
};

// Two adds for the same engine and name keep one row, so three adds over e1 and e2 grow the table
// by two, and the e1 row holds the later call's keys and DES privacy.
TEST_F(UsmUsers, AddUserReplacesTheRowOfTheSameUserAndEngine) {
  const int base = usmGetUsmUserCount();
  ASSERT_EQ(SNMPv3_USM_OK, addRow("e1", "ann", "key-1"));
  ASSERT_EQ(SNMPv3_USM_OK, addRow("e2", "ann", "key-2"));
  ASSERT_EQ(SNMPv3_USM_OK, addRow("e1", "ann", "key-3", "priv-3"));
  EXPECT_EQ(base + 2, usmGetUsmUserCount());

  std::unique_ptr<UsmUser> row = usmGetUser(OctetStr("e1"), OctetStr("ann"));
  ASSERT_NE(nullptr, row);
  EXPECT_TRUE(row->authKey == secret("key-3"));
  EXPECT_TRUE(row->privKey == secret("priv-3"));
  EXPECT_EQ(SNMP_PRIVPROTOCOL_DES, row->privProtocol);

  // By index: 1..count, nothing outside.
  for (int index : {0, -1, usmGetUsmUserCount() + 1}) EXPECT_EQ(nullptr, usmGetUser(index)) << index;
  // Index 1 and index count are the two valid ends; 0, -1 and count+1 gave null above.
  EXPECT_NE(nullptr, usmGetUser(1));
  EXPECT_NE(nullptr, usmGetUser(usmGetUsmUserCount()));
}

// The table is filled to kUsmMaxUsers with application rows, each under a new engine.
TEST_F(UsmUsers, AddUserNeedsTheStartAndStaysBounded) {
  // Rows the application added with their keys never give way.
  usmDeleteUser(OctetStr("initial"));
  // Each pass adds one row under a fresh engine e0, e1, …, and the loop ends as soon as the count
  // reaches the bound.
  for (size_t i = 0; usmGetUsmUserCount() < static_cast<int>(kUsmMaxUsers); ++i)
    ASSERT_EQ(SNMPv3_USM_OK, addRow(("e" + std::to_string(i)).c_str(), "ann"));
  // A new engine and name at the bound fails, because rows added with given keys are never
  // evicted.
  EXPECT_EQ(SNMPv3_USM_ERROR, addRow("one-more", "ann"));
  EXPECT_EQ(SNMPv3_USM_OK, addRow("e0", "ann", "replaced")) << "a full table still takes replacements";
  EXPECT_EQ(static_cast<int>(kUsmMaxUsers), usmGetUsmUserCount());
  // usmDeleteUser on a name removes only its rows, so the configured user initial remains, yet the
  // lookup still makes no row for peer while the table is full.
  EXPECT_EQ(nullptr, usmGetUser(OctetStr("peer"), OctetStr("initial"))) << "no room for keys made anew";

  // After mpFinish every add and delete returns SNMPv3_USM_ERROR: the tables need mpInit first.
  mpFinish();
  EXPECT_EQ(SNMPv3_USM_ERROR, addRow("e1", "ann"));
  EXPECT_EQ(SNMPv3_USM_ERROR, usmDeleteUser(OctetStr("ann")));
  EXPECT_EQ(SNMPv3_USM_ERROR, usmDeleteUser(OctetStr("e1"), OctetStr("ann")));
  EXPECT_EQ(SNMPv3_USM_ERROR, usmDeleteSecurityName(OctetStr("ann")));
}

// A long run meets many engines: at the bound, the least recently used row
// made from a configured user's pass phrases gives way to a new one, made
// again when its engine is met again. A row whose key a key change replaced
// is no longer made from the pass phrase, and stays.
TEST_F(UsmUsers, AtTheBoundTheLeastRecentlyUsedRowMadeFromPassPhrasesGivesWay) {
  // nia is configured and its rows and those of initial are deleted, leaving only application
  // rows; filling to the bound minus three then leaves exactly three places for rows made from
  // pass phrases.
  ASSERT_EQ(SNMPv3_USM_OK, usmAddUserName(OctetStr("nia"), SNMP_AUTHPROTOCOL_NONE, SNMP_PRIVPROTOCOL_NONE,
                                          OctetStr(), OctetStr()));
  usmDeleteUser(OctetStr("initial"));
  usmDeleteUser(OctetStr("nia"));
  // Three rows left for keys made from pass phrases.
  for (size_t i = 0; usmGetUsmUserCount() < static_cast<int>(kUsmMaxUsers) - 3; ++i)
    ASSERT_EQ(SNMPv3_USM_OK, addRow(("e" + std::to_string(i)).c_str(), "ann"));
  // Looking nia up under an engine makes the row if it is missing and counts as a use in the
  // least-recently-used order; the lambda reports whether a row came back.
  const auto made = [](const char* engine) { return usmGetUser(OctetStr(engine), OctetStr("nia")) != nullptr; };
  // d0, d1 and d2 are made in this order and take the last three places.
  ASSERT_TRUE(made("d0") && made("d1") && made("d2"));
  ASSERT_EQ(static_cast<int>(kUsmMaxUsers), usmGetUsmUserCount());

  ASSERT_TRUE(made("d0"));  // used again: d1 is now the least recently used
  ASSERT_TRUE(made("d3"));
  EXPECT_EQ(static_cast<int>(kUsmMaxUsers), usmGetUsmUserCount());
  // Before d3 the use order was d1, d2, d0, so d3 took d1's place.
  EXPECT_FALSE(hasRow("d1", "nia"));
  EXPECT_TRUE(hasRow("d0", "nia") && hasRow("d2", "nia") && hasRow("d3", "nia"));
  EXPECT_TRUE(hasRow("e0", "ann")) << "the application's rows stay";

  // d2 is the least recently used now, but its key was changed: d0 goes.
  ASSERT_EQ(SNMPv3_USM_OK, usmUpdateKey(OctetStr("nia"), OctetStr("d2"), secret("changed"), USM_KeyUpdate));
  ASSERT_TRUE(made("d1"));
  EXPECT_TRUE(hasRow("d2", "nia"));
  EXPECT_FALSE(hasRow("d0", "nia"));

  // The application's own rows take the last places; then nothing gives way.
  EXPECT_EQ(SNMPv3_USM_OK, addRow("a0", "ann"));
  EXPECT_EQ(SNMPv3_USM_OK, addRow("a1", "ann"));
  // a0 and a1 took the places of d3 and d1, the last rows made from pass phrases; with none left
  // to evict, a2 fails and d4 cannot be made.
  EXPECT_EQ(SNMPv3_USM_ERROR, addRow("a2", "ann"));
  EXPECT_FALSE(made("d4"));
  EXPECT_TRUE(hasRow("d2", "nia"));
  EXPECT_EQ(static_cast<int>(kUsmMaxUsers), usmGetUsmUserCount());
}

TEST_F(UsmUsers, DeletingUsersRowsAndNames) {
  ASSERT_EQ(SNMPv3_USM_OK, usmAddUserName(OctetStr("ann"), OctetStr("ann-sec"), SNMP_AUTHPROTOCOL_NONE,
                                          SNMP_PRIVPROTOCOL_NONE, OctetStr(), OctetStr()));
  ASSERT_EQ(SNMPv3_USM_OK, usmAddUserName(OctetStr("bob"), SNMP_AUTHPROTOCOL_NONE, SNMP_PRIVPROTOCOL_NONE,
                                          OctetStr(), OctetStr()));
  // Four rows, e1 and e2 for each of ann and bob, with ann under security name ann-sec and bob
  // under bob.
  for (const char* engine : {"e1", "e2"})
    for (const char* user : {"ann", "bob"})
      ASSERT_EQ(SNMPv3_USM_OK, usmAddUser(OctetStr(engine), OctetStr(user), OctetStr(user == std::string("ann")
                                                                                          ? "ann-sec"
                                                                                          : "bob"),
                                          SNMP_AUTHPROTOCOL_NONE, UsmSecret(), SNMP_PRIVPROTOCOL_NONE, UsmSecret()));

  // One engine's row only.
  EXPECT_EQ(-SNMPv3_USM_ERROR, usmDeleteUser(OctetStr("e1"), OctetStr("ann")));
  // Each successful delete in this test returns -SNMPv3_USM_ERROR; this one removed only the
  // e1/ann row.
  EXPECT_FALSE(hasRow("e1", "ann"));
  EXPECT_TRUE(hasRow("e2", "ann"));
  EXPECT_TRUE(hasRow("e1", "bob"));

  // Every row of a user name; the configured user stays.
  EXPECT_EQ(-SNMPv3_USM_ERROR, usmDeleteUser(OctetStr("bob")));
  EXPECT_FALSE(hasRow("e1", "bob"));
  EXPECT_FALSE(hasRow("e2", "bob"));
  // usmDeleteUser by user name removes the rows only; bob's configured entry is still found.
  EXPECT_NE(nullptr, usmGetUserNameEntry(OctetStr("bob")));

  // By security name: the configured user and the rows still found under it.
  std::unique_ptr<UsmUserNameEntry> ann = usmGetUserNameEntry(OctetStr("ann-sec"));
  ASSERT_NE(nullptr, ann);
  EXPECT_EQ(OctetStr("ann"), ann->userName);
  // Deleting by security name removes the configured ann entry and the e2/ann row still left; a
  // second call finds nothing and returns SNMPv3_USM_ERROR.
  EXPECT_EQ(-SNMPv3_USM_ERROR, usmDeleteSecurityName(OctetStr("ann-sec")));
  EXPECT_EQ(nullptr, usmGetUserNameEntry(OctetStr("ann-sec")));
  EXPECT_FALSE(hasRow("e2", "ann"));
  EXPECT_EQ(SNMPv3_USM_ERROR, usmDeleteSecurityName(OctetStr("ann-sec"))) << "nothing left to find";

  // By user name: the configured user and its rows.
  ASSERT_EQ(SNMPv3_USM_OK, usmAddUser(OctetStr("e1"), OctetStr("bob"), OctetStr("bob"), SNMP_AUTHPROTOCOL_NONE,
                                      UsmSecret(), SNMP_PRIVPROTOCOL_NONE, UsmSecret()));
  // usmDeleteUserName removes the configured entry and the re-added e1 row; with no configured
  // entry, the lookup below cannot make the row again.
  EXPECT_EQ(-SNMPv3_USM_ERROR, usmDeleteUserName(OctetStr("bob")));
  EXPECT_EQ(nullptr, usmGetUserNameEntry(OctetStr("bob")));
  EXPECT_FALSE(hasRow("e1", "bob"));
  EXPECT_EQ(nullptr, usmGetUser(OctetStr("e1"), OctetStr("bob")));
}

TEST_F(UsmUsers, UpdateKeyReplacesTheKeyOfItsKind) {
  ASSERT_EQ(SNMPv3_USM_OK, addRow("e1", "ann", "old-auth", "old-priv"));
  // One key-change type, the status it must return, and the auth and priv keys the row must hold
  // afterwards.
  struct Case {
    int type;
    int status;
    const char* auth;
    const char* priv;
  } cases[] = {
      {USM_KeyUpdate, SNMPv3_USM_OK, "new", "old-priv"},
      {USM_PrivKeyUpdate, SNMPv3_USM_OK, "old-auth", "new"},
      {USM_OwnKeyUpdate, SNMPv3_USM_OK, "new", "old-priv"},
      {USM_OwnPrivKeyUpdate, SNMPv3_USM_OK, "old-auth", "new"},
      {0, SNMPv3_USM_ERROR, "old-auth", "old-priv"},
      {5, SNMPv3_USM_ERROR, "old-auth", "old-priv"},
  };
  for (const Case& c : cases) {
    // addRow replaces the row each round, so every case starts from old-auth and old-priv; only
    // USM_KeyUpdate and USM_OwnKeyUpdate change the auth key.
    ASSERT_EQ(SNMPv3_USM_OK, addRow("e1", "ann", "old-auth", "old-priv"));
    EXPECT_EQ(c.status, usmUpdateKey(OctetStr("ann"), OctetStr("e1"), secret("new"), c.type)) << c.type;
    std::unique_ptr<UsmUser> row = usmGetUser(OctetStr("e1"), OctetStr("ann"));
    ASSERT_NE(nullptr, row);
    EXPECT_TRUE(row->authKey == secret(c.auth)) << c.type;
    EXPECT_TRUE(row->privKey == secret(c.priv)) << c.type;
  }
  // With no row for engine e2 or user bob, there is nothing to update, so SNMPv3_USM_ERROR is
  // returned.
  EXPECT_EQ(SNMPv3_USM_ERROR, usmUpdateKey(OctetStr("ann"), OctetStr("e2"), secret("new"), USM_KeyUpdate));
  EXPECT_EQ(SNMPv3_USM_ERROR, usmUpdateKey(OctetStr("bob"), OctetStr("e1"), secret("new"), USM_KeyUpdate));
}

// Each row the callback hears, as "engine/auth key size", in call order.
std::vector<std::string> g_added;
void rememberAdded(const UsmUser& user) {
  g_added.push_back(std::string(reinterpret_cast<const char*>(user.engineID.data()), user.engineID.len()) + "/" +
                    std::to_string(user.authKey.size()));
}

TEST_F(UsmUsers, AddUserCallbackHearsOfKeysForANewEngine) {
  g_added.clear();
  usmAddAddUserCallback(rememberAdded);
  // Adding md5 makes the local engine's row at once, and the first peer lookup makes peer's; both
  // are announced with 16-byte HMAC-MD5 keys, while the second lookup finds the row and announces
  // nothing.
  ASSERT_EQ(SNMPv3_USM_OK, usmAddUserName(OctetStr("md5"), SNMP_AUTHPROTOCOL_HMACMD5, SNMP_PRIVPROTOCOL_NONE,
                                          OctetStr("md5-pass-phrase"), OctetStr()));
  ASSERT_NE(nullptr, usmGetUser(OctetStr("peer"), OctetStr("md5")));
  ASSERT_NE(nullptr, usmGetUser(OctetStr("peer"), OctetStr("md5"))) << "known keys are not news";
  EXPECT_EQ((std::vector<std::string>{std::string(kLocal) + "/16", "peer/16"}), g_added);
}

TEST_F(UsmUsers, ConsoleFormAsksForAUser) {
  struct Case {
    const char* input;
    int status;
    int auth;
    int priv;
    const char* prompts;
  } cases[] = {
      {"carol\n2\ncarol-auth-pass\n2\ncarol-priv-pass\n", SNMPv3_USM_OK, SNMP_AUTHPROTOCOL_HMACMD5,
       SNMP_PRIVPROTOCOL_DES,
       "Add a user to the USM:\n\nsecurityName: authProtocol (1 = none, 2 = MD5, 3 = SHA) :authPassword: "
       "privProtocol (1 = none, 2 = DES, 9 = IDEA) :privPassword: "},
      {"carol\r\n1\r\n1\r\n", SNMPv3_USM_OK, SNMP_AUTHPROTOCOL_NONE, SNMP_PRIVPROTOCOL_NONE,
       "Add a user to the USM:\n\nsecurityName: authProtocol (1 = none, 2 = MD5, 3 = SHA) :"
       "privProtocol (1 = none, 2 = DES, 9 = IDEA) :"},
      // An empty pass phrase cannot make a key.
      {"carol\n3\n\n1\n", SNMPv3_USM_ERROR, 0, 0, nullptr},
  };
  // carol is deleted before each case, so a refused input shows as a missing entry and an accepted
  // one is added anew.
  for (const Case& c : cases) {
    usmDeleteUserName(OctetStr("carol"));
    std::istringstream in(c.input);
    std::ostringstream out;
    EXPECT_EQ(c.status, usmAddUserName(in, out)) << c.input;
    std::unique_ptr<UsmUserNameEntry> entry = usmGetUserNameEntry(OctetStr("carol"));
    // A refused input must leave no entry; prompts are checked only for accepted input.
    if (c.status != SNMPv3_USM_OK) {
      EXPECT_EQ(nullptr, entry);
      continue;
    }
    // In the second case, choosing protocol 1 skips the matching password prompt, and the \r\n
    // line ends still yield the name carol.
    EXPECT_EQ(c.prompts, out.str());
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(OctetStr("carol"), entry->userName);
    EXPECT_EQ(c.auth, entry->authProtocol);
    EXPECT_EQ(c.priv, entry->privProtocol);
  }

  // Texts are cut at 49 characters.
  std::istringstream in(std::string(60, 'x') + "\n1\n1\n");
  std::ostringstream out;
  ASSERT_EQ(SNMPv3_USM_OK, usmAddUserName(in, out));
  EXPECT_NE(nullptr, usmGetUserNameEntry(OctetStr(std::string(49, 'x').c_str())));
}

TEST_F(UsmUsers, NamesIntoCallersBuffers) {
  ASSERT_EQ(SNMPv3_USM_OK, usmAddUserName(OctetStr("user-name"), OctetStr("sec-name"), SNMP_AUTHPROTOCOL_NONE,
                                          SNMP_PRIVPROTOCOL_NONE, OctetStr(), OctetStr()));
  const unsigned char user[] = "user-name";
  const unsigned char sec[] = "sec-name";
  unsigned char buffer[16];
  // length goes in as the room in buffer and comes out as the name's length, 8 for sec-name; room
  // 8 is enough, 7 is not.
  for (int room : {16, 8}) {
    int length = room;
    EXPECT_EQ(SNMPv3_USM_OK, usmGetSecurityName(user, 9, buffer, &length)) << room;
    EXPECT_EQ(8, length);
    EXPECT_EQ(0, std::memcmp(buffer, "sec-name", 8));
  }
  int length = 7;
  EXPECT_EQ(SNMPv3_USM_ERROR, usmGetSecurityName(user, 9, buffer, &length)) << "too small";
  // usmGetUsmUserName maps a security name to its user name: user-name needs room 9, and a user
  // name passed as the security name is not found.
  length = 9;
  EXPECT_EQ(SNMPv3_USM_OK, usmGetUsmUserName(buffer, &length, sec, 8));
  EXPECT_EQ(0, std::memcmp(buffer, "user-name", 9));
  length = 8;
  EXPECT_EQ(SNMPv3_USM_ERROR, usmGetUsmUserName(buffer, &length, sec, 8)) << "too small";
  length = 16;
  EXPECT_EQ(SNMPv3_USM_ERROR, usmGetUsmUserName(buffer, &length, user, 9)) << "not a security name";
}

// The clear empties names and keys and resets authProtocol to none.
TEST_F(UsmUsers, StateRecordsAreEmptiedAndFreed) {
  SecurityStateReference state;
  state.msgUserName = OctetStr("ann");
  state.securityEngineID = OctetStr("e1");
  state.authProtocol = SNMP_AUTHPROTOCOL_HMACSHA;
  state.authKey = secret("auth-key");
  state.privKey = secret("priv-key");
  state.securityLevel = SNMP_SECURITY_LEVEL_AUTH_PRIV;
  usmClearSecurityState(state);
  EXPECT_EQ(0u, state.msgUserName.len());
  EXPECT_EQ(0u, state.securityEngineID.len());
  EXPECT_TRUE(state.authKey.empty());
  EXPECT_TRUE(state.privKey.empty());
  EXPECT_EQ(SNMP_AUTHPROTOCOL_NONE, state.authProtocol);

  // The delete call takes a null pointer, and then a record made here with new as a copy of the
  // cleared state.
  usmDeleteSecurityStateReference(nullptr);
  usmDeleteSecurityStateReference(new SecurityStateReference(state));

  // authParams points into this 20-byte buffer owned by the test; after the clear, the pointer is
  // null and its length 0.
  const unsigned char message[20] = {};
  UsmSecurityParameters params;
  params.userName = OctetStr("ann");
  params.boots = 3;
  params.authParams = message;
  params.authParamsLength = 12;
  usmClearSecurityParams(params);
  EXPECT_EQ(0u, params.userName.len());
  EXPECT_EQ(0, params.boots);
  EXPECT_EQ(nullptr, params.authParams);
  EXPECT_EQ(0u, params.authParamsLength);
}

}  // namespace
