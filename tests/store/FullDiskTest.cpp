// A full disk: the profile's changes wait in memory and reach the file once space comes back.
#include <gtest/gtest.h>

#include "services/SqliteSettingsStore.h"
#include "support/SmallDisk.h"

TEST(FullDisk, ChangesMadeWhileTheDiskIsFullAreSavedOnceSpaceComesBack) {
  SmallDisk disk;
  if (!disk.available()) GTEST_SKIP() << "needs root to mount a small file system";
  const std::string path = disk.File("profile.db");
  {
    auto opened = SqliteSettingsStore::Open(path);
    ASSERT_TRUE(opened.store) << opened.error;
    SqliteSettingsStore& store = *opened.store;
    store.SetInt("money", 777);
    // 777 is on disk before the space runs out, so 927 can only get there through a later flush.
    ASSERT_TRUE(store.Flush());

    disk.Fill();
    // About 100,000 bytes of text make the flush need new space.
    for (int i = 0; i < 50; ++i) store.SetString("filler" + std::to_string(i), std::string(2000, 'y'));
    store.SetInt("money", 927);
    EXPECT_FALSE(store.Flush());
    // The second failure shows that the first one did not drop the pending changes.
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.HasPendingWrites());

    disk.Free();
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPendingWrites());
  }
  // The first store is closed by now, so this reads the file.
  auto reopened = SqliteSettingsStore::Open(path);
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_EQ(reopened.store->GetInt("money"), 927);
}
