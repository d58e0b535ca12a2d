// Reads, writes, flushes and persistence of the profile store on a real file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <limits>

#include "TempDir.h"
#include "platform/Log.h"
#include "services/SqliteSettingsStore.h"

namespace {

class StoreTest : public ::testing::Test {
 protected:
  // Opens the test's file and expects no notice. EXPECT is used because ASSERT cannot appear in a
  // function that returns a value, so the result may be null after a failure.
  std::unique_ptr<SqliteSettingsStore> Open() {
    auto opened = SqliteSettingsStore::Open(path);
    EXPECT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(opened.notice, "");
    return std::move(opened.store);
  }

  TempDir dir;
  std::string path = dir.File("profile.db");
};

TEST_F(StoreTest, ReadingAnotherTypeReturnsTheDefault) {
  auto store = Open();
  store->SetInt("i", 7);
  store->SetFloat("f", 2.5f);
  store->SetString("s", "text");
  // Types are not converted: the int 7 read as a float gives the fallback -1, not 7. Where no
  // fallback is passed, it is "" or 0.
  EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("i", "def"), "def");
  EXPECT_EQ(store->GetInt("f", -1), -1);
  EXPECT_EQ(store->GetString("f"), "");
  EXPECT_EQ(store->GetInt("s", -1), -1);
  EXPECT_EQ(store->GetFloat("s"), 0.0f);
  EXPECT_TRUE(store->HasKey("i") && store->HasKey("f") && store->HasKey("s"));

  store->SetString("i", "now text");  // a write replaces the type too
  EXPECT_EQ(store->GetInt("i", -1), -1);
  EXPECT_EQ(store->GetString("i"), "now text");
}

TEST_F(StoreTest, KeysAreCaseSensitive) {
  auto store = Open();
  store->SetInt("Money", 1);
  EXPECT_FALSE(store->HasKey("money"));
  EXPECT_EQ(store->GetInt("money", 5), 5);
}

TEST_F(StoreTest, ValuesSurviveReopening) {
  // The length is given because the constructor would otherwise stop at the zero byte and keep
  // only "a".
  const std::string withNul("a\0b", 3);
  {
    auto store = Open();
    store->SetInt("max", std::numeric_limits<int>::max());
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetFloat("small", 1e-40f);  // subnormal
    store->SetFloat("third", 1.0f / 3.0f);
    store->SetFloat("nan", NAN);
    store->SetString("empty", "");
    store->SetString("nul", withNul);
    store->SetString("utf8", "Gol! ⚽ ñ");
    store->SetString("time", "2024-02-29 23:59:59");
    ASSERT_TRUE(store->Flush());
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store->GetFloat("small"), 1e-40f);
  EXPECT_EQ(store->GetFloat("third"), 1.0f / 3.0f);
  // NaN is not equal to itself, so it needs its own check.
  EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
  EXPECT_TRUE(store->HasKey("empty"));
  // The fallback "def" would show up if a stored empty text were taken for an absent key.
  EXPECT_EQ(store->GetString("empty", "def"), "");
  EXPECT_EQ(store->GetString("nul"), withNul);
  EXPECT_EQ(store->GetString("utf8"), "Gol! ⚽ ñ");
  EXPECT_EQ(store->GetString("time"), "2024-02-29 23:59:59");
  EXPECT_EQ(store->Entries().size(), 9u);
}

TEST_F(StoreTest, DestructorFlushes) {
  // The temporary store is destroyed at the end of this statement, so its destructor has written
  // the value before the next line opens the file again.
  Open()->SetInt("money", 1200);
  EXPECT_EQ(Open()->GetInt("money"), 1200);
}

TEST_F(StoreTest, DeletesPersist) {
  {
    auto store = Open();
    store->SetInt("keep", 1);
    store->SetInt("gone", 2);
    // Both keys reach the file first, so the delete has to remove a saved row and not just forget
    // a pending write.
    ASSERT_TRUE(store->Flush());
    store->DeleteKey("gone");
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("gone"));
    ASSERT_TRUE(store->Flush());
  }
  auto store = Open();
  EXPECT_TRUE(store->HasKey("keep"));
  EXPECT_FALSE(store->HasKey("gone"));
}

TEST_F(StoreTest, DeleteAllClearsTheFileAtTheNextFlush) {
  {
    auto store = Open();
    for (int i = 0; i < 20; ++i) store->SetInt("key" + std::to_string(i), i);
    ASSERT_TRUE(store->Flush());
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("key3"));
    EXPECT_TRUE(store->Entries().empty());
    // The flush must clear the file before it writes this key; the other order would erase it as
    // well.
    store->SetInt("after", 1);  // written after the clear, in the same flush
    ASSERT_TRUE(store->Flush());
  }
  auto store = Open();
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->GetInt("after"), 1);
}

TEST_F(StoreTest, PendingWritesTrackRealChanges) {
  auto store = Open();
  EXPECT_FALSE(store->HasPendingWrites());
  store->SetInt("money", 10);
  EXPECT_TRUE(store->HasPendingWrites());
  ASSERT_TRUE(store->Flush());
  EXPECT_FALSE(store->HasPendingWrites());

  store->SetInt("money", 10);  // the value it already holds
  // Deleting a key that is not there changes nothing, so there is nothing to save.
  store->DeleteKey("absent");
  EXPECT_FALSE(store->HasPendingWrites());
  store->SetFloat("money", 10.0f);  // same number, other type: a change
  EXPECT_TRUE(store->HasPendingWrites());
  ASSERT_TRUE(store->Flush());
  store->SetFloat("zero", 0.0f);
  ASSERT_TRUE(store->Flush());
  // 0 and -0 compare equal, so a plain comparison would miss this change and the sign would be
  // lost.
  store->SetFloat("zero", -0.0f);
  EXPECT_TRUE(store->HasPendingWrites());
  store->DeleteAll();
  EXPECT_TRUE(store->HasPendingWrites());
}

TEST_F(StoreTest, EntriesAreSortedWithTheirTypes) {
  auto store = Open();
  store->SetString("b", "x");
  store->SetInt("c", 3);
  store->SetFloat("a", 0.5f);
  const auto entries = store->Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_EQ(entries[0].type, SettingsStore::Type::Float);
  EXPECT_EQ(entries[0].f, 0.5f);
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_EQ(entries[1].s, "x");
  EXPECT_EQ(entries[2].key, "c");
  EXPECT_EQ(entries[2].i, 3);
}

// A frame's writes, once flushed, must survive the process dying on the spot; writes not yet
// flushed are the only ones that may be lost.
TEST_F(StoreTest, FlushedWritesSurviveSigkill) {
  {
    auto store = Open();
    store->SetInt("before", 1);
  }
  // The first store is closed before the fork, because an SQLite connection must not be carried
  // into a child process.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto opened = SqliteSettingsStore::Open(path);
    // The child leaves through _exit so that it never returns into the test runner or runs the
    // parent's cleanup. The codes 3, 4 and 5 tell which step went wrong.
    if (!opened.store) _exit(3);
    SqliteSettingsStore& store = *opened.store;
    for (int i = 0; i < 100; ++i) store.SetInt("frame" + std::to_string(i), i);
    store.SetString("text", "kept");
    store.DeleteKey("before");
    if (!store.Flush()) _exit(4);
    store.SetInt("unflushed", 1);
    // SIGKILL cannot be caught, so no destructor runs. A normal exit from this scope would flush
    // "unflushed" and hide the difference.
    raise(SIGKILL);
    _exit(5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child that exits by itself failed before the kill, and the message then shows its code.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  auto store = Open();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(store->GetInt("frame" + std::to_string(i), -1), i);
  EXPECT_EQ(store->GetString("text"), "kept");
  EXPECT_FALSE(store->HasKey("before"));
  EXPECT_FALSE(store->HasKey("unflushed"));
}

TEST_F(StoreTest, FailedFlushKeepsChangesPending) {
  auto store = Open();
  store->SetInt("money", 1);
  ASSERT_TRUE(store->Flush());

  // Another writer holds the file, as the profile tool briefly does.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, so the store's flush cannot write until the
  // rollback.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  ClearDebugLog();
  store->SetInt("money", 2);
  // The last change to a key is the one that counts: 1 is in the file and 2 was pending, but the
  // retried flush must remove the key.
  store->DeleteKey("money");
  store->SetInt("win", 5);
  EXPECT_FALSE(store->Flush());
  EXPECT_TRUE(store->HasPendingWrites());
  ASSERT_FALSE(RecentDebugLog().empty());
  EXPECT_NE(RecentDebugLog().back().find("could not save"), std::string::npos);
  EXPECT_EQ(store->GetInt("win"), 5);  // memory keeps the new value meanwhile

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(store->HasPendingWrites());
  // Closes the store, so the checks below read what reached the file and not what memory held.
  store.reset();

  auto reopened = Open();
  EXPECT_FALSE(reopened->HasKey("money"));
  EXPECT_EQ(reopened->GetInt("win"), 5);
}

// Rows edited by hand into a shape the game never writes are skipped (and kept in the file);
// the rest of the profile loads.
TEST_F(StoreTest, MalformedRowsAreSkipped) {
  // Opening and closing a store first creates the kv table that the raw inserts need.
  Open()->SetInt("money", 40);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The columns are key, type and value, with type 0 for int, 1 for float and 2 for text.
  // 4294967296 is 2 to the power 32: cut down to 32 bits it would pass as 0, so the range has to
  // be checked.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO kv VALUES('text as int', 0, 'x');"
                         "INSERT INTO kv VALUES('too big', 0, 4294967296);"
                         "INSERT INTO kv VALUES('unknown type', 9, 1);"
                         "INSERT INTO kv VALUES('blob text', 2, x'00ff');"
                         "INSERT INTO kv VALUES('whole float', 1, 3);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  ClearDebugLog();
  auto store = Open();
  EXPECT_EQ(store->GetInt("money"), 40);
  // The row holds the integer 3 under the float type. It is accepted and converted, since the
  // number is still a usable float.
  EXPECT_EQ(store->GetFloat("whole float"), 3.0f);
  for (const char* key : {"text as int", "too big", "unknown type", "blob text"}) {
    EXPECT_FALSE(store->HasKey(key)) << key;
  }
  // One log line for each skipped row, and none for the whole float.
  EXPECT_EQ(RecentDebugLog().size(), 4u);
}

}  // namespace
