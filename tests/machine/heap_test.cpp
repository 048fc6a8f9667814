// heap_test.cpp - the bounded heap, in process.
#include "dialogkit/heap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "machine/testing.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

class Heap : public ::testing::Test {
  protected:
    void SetUp() override { TestMachineReset(); }
    void TearDown() override { TestMachineReset(); }
};

// Each size is rounded up to a multiple of 8 and 8 bytes of bookkeeping are added: 1 takes 8 + 8 =
// 16, 8 takes 16 as well, and 0 still takes 8, 40 in all.
TEST_F(Heap, BlocksCountRoundedUpPlusBookkeeping) {
    EXPECT_EQ(MemAvail(), 524288u);
    GetMem(1);
    EXPECT_EQ(MemAvail(), 524288u - 16);
    GetMem(8);
    EXPECT_EQ(MemAvail(), 524288u - 32);
    GetMem(0);
    EXPECT_EQ(MemAvail(), 524288u - 40);
}

TEST_F(Heap, BlocksAreSeparateAndWritable) {
    auto* A = static_cast<uint8_t*>(GetMem(1000));
    auto* B = static_cast<uint8_t*>(GetMem(1000));
    std::memset(A, 1, 1000);
    std::memset(B, 2, 1000);
    EXPECT_EQ(A[999], 1);
    EXPECT_EQ(B[0], 2);
}

TEST_F(Heap, TheLastFittingBlockIsGiven) {
    TestSetHeap(1000);
    GetMem(1000 - 8);
    EXPECT_EQ(MemAvail(), 0u);
}

TEST_F(Heap, ExhaustionIsRuntimeError203) {
    TestSetHeap(1000);
    GetMem(500);
    EXPECT_EXIT(GetMem(600), testing::ExitedWithCode(203), "");
    // Rounding the largest size_t up would wrap round to a tiny size, so it must be refused before
    // that can pass as a fit.
    EXPECT_EXIT(GetMem(static_cast<std::size_t>(-1)), testing::ExitedWithCode(203), "");
    // Even an empty block needs its 8 bytes of bookkeeping.
    TestSetHeap(0);
    EXPECT_EXIT(GetMem(0), testing::ExitedWithCode(203), "");
}

} // namespace
