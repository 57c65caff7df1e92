// A read that runs out of memory: the memory message and a close, and the
// load reports failure, so the half-read record is never used.
#include <gtest/gtest.h>

#include <new>

#include "platform/base/log.h"
#include "platform/base/record.h"
#include "support/files.h"
#include "support/main_window_probe.h"

namespace {

class cGreedyRecord : public cRecord {
public:
    void DeclareFields(std::int32_t) override { DeclareNoFields(); }
    void Read(cRecordReader& in) override {
        cRecord::Read(in);
        throw std::bad_alloc();
    }
};

TEST(RecordMemory, AReadThatRunsOutOfMemoryFailsWithTheMemoryMessage) {
    ASSERT_TRUE(InitLog("Report_Game.txt"));
    MainWindowProbe window;
    cGreedyRecord record;
    testfiles::Write("greedy.dat", std::string("\xD9\0\0\0\0\0\0\0\0\0\0\0", 12));
    EXPECT_FALSE(record.Load("greedy.dat"));
    const std::string log = testfiles::Read("Report_Game.txt");
    EXPECT_NE(log.find("no memory to read it"), std::string::npos) << log;
    EXPECT_NE(log.find(testfiles::U8(u8"メモリが不足しています！")), std::string::npos) << log;
    EXPECT_EQ(window.Count(WM_CLOSE), 1);
}

}  // namespace
