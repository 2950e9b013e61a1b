/*
 * Exercises the list of functions run on resume, where each entry is keyed by its owner's address.
 * The fixture registers functions that append a name to `ran`, so the order and number of calls
 * can be read back. The log is checked for the debug lines that adding, removing and running
 * write.
 */
#include "CMN/KPUtil/Resume.h"

#include <gtest/gtest.h>

#include "KitTest.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using ::testing::ElementsAre;

class ResumeTest : public cmn::testing::KitTest {
 protected:
  // The owner is taken by reference because only its address matters; the int's value is never
  // read. The name is captured by copy, since the caller's string may be gone when the functions
  // run.
  void add(const int& owner, const std::string& name) {
    KPUtil::addResumeFxn(&owner, [this, name] { ran.push_back(name); }, {.name = name});
  }
  int a = 0, b = 0, c = 0;
  std::vector<std::string> ran;
};

TEST_F(ResumeTest, RegisteringAnOwnerAgainReplacesItsEntryAndMovesItToTheEnd) {
  add(a, "A");
  add(b, "B");
  add(a, "A2");
  KPUtil::runResumeFxns();
  EXPECT_THAT(ran, ElementsAre("B", "A2"));
}

TEST_F(ResumeTest, FunctionsRunInListOrderOnceEachAndStayRegistered) {
  add(a, "A");
  add(b, "B");
  add(c, "C");
  KPUtil::removeResumeFxn(&b);
  KPUtil::runResumeFxns();
  KPUtil::runResumeFxns();
  EXPECT_THAT(ran, ElementsAre("A", "C", "A", "C"));
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.onSystemEvent() calling resume function: C obj " +
                           KPUtil::ownerIdentity(&c)));
}

TEST_F(ResumeTest, RemovingAnOwnerWithoutAnEntryChangesNothingAndStillDumpsTheList) {
  add(a, "A");
  // Drops the lines written by add(), so the exact match below covers the removal's dump alone.
  log.clear();
  KPUtil::removeResumeFxn(&b, {.name = "B"});
  EXPECT_THAT(log.lines(),
              ElementsAre("DEBUG: resumeFxnDatas 1: (1, id " + KPUtil::ownerIdentity(&a) + " name A) ",
                          "DEBUG: resumeFxnDatas has total 1 entries"));
  KPUtil::runResumeFxns();
  EXPECT_THAT(ran, ElementsAre("A"));
}

TEST_F(ResumeTest, AddAndRemoveWriteTheirDebugLinesWithTheOwnersIdentity) {
  const std::string id = KPUtil::ownerIdentity(&a);
  EXPECT_EQ(KPUtil::ownerIdentity(&a), id);
  EXPECT_NE(KPUtil::ownerIdentity(&b), id);
  add(a, "hints");
  KPUtil::removeResumeFxn(&a, {.name = "hints"});
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.addResumeFxn() hints obj " + id));
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.removeResumeFxn() hints id " + id));
  EXPECT_EQ(log.lines().back(), "DEBUG: resumeFxnDatas has total 0 entries");
}

}  // namespace
