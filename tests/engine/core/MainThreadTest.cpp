/*
 * Takes awaited results and work posted from another thread through the frame loop, checking on
 * which frame and in which order their callbacks run, then checks an operation's completion
 * actions without any frame.
 */
#include <future>
#include <thread>
#include <vector>

#include "CoreFixture.h"
#include "engine/time/AsyncOperation.h"
#include "engine/time/MainThread.h"

using namespace engine;

TEST_F(CoreTest, AsyncResultLandsOnTheFrameItIsDueAndWaitsForTheWorkerThere) {
    Frame();  // frame 0 at real time 0
    std::promise<void> done;
    int landedFrame = -1;
    // Issued at frame 0 with a latency of 100 ms: due at frame 8 (8 × 12.5 ms).
    MainThread::Expect(done.get_future().share(), Time::realtimeNs() + 100'000'000,
                       [&] { landedFrame = Time::frameCount(); });
    std::thread worker([&] { done.set_value(); });
    // These reach frame 7 at 87.5 ms, short of the 100 ms. The next one waits for the worker if
    // need be, so thread timing cannot change the result.
    for (int i = 0; i < 7; ++i) Frame();
    EXPECT_EQ(landedFrame, -1);  // frames before the due one run as usual
    Frame();
    EXPECT_EQ(landedFrame, 8);
    worker.join();
    EXPECT_EQ(MainThread::pending(), 0u);
}

TEST_F(CoreTest, PostedWorkAndResultsRunInIssueOrderAtTheStartOfTheFrame) {
    std::vector<int> order;
    std::promise<void> a, b;
    a.set_value();
    b.set_value();
    MainThread::Expect(b.get_future().share(), 0, [&] { order.push_back(2); });
    MainThread::Expect(a.get_future().share(), 0, [&] { order.push_back(3); });
    // Issued last but expected first: posted work runs ahead of results. The join makes sure it is
    // queued before the frame.
    std::thread([&] { MainThread::Post([&] { order.push_back(1); }); }).join();
    Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(CoreTest, AsyncOperationRunsCompletionActionsOnceAndSkipsDeadOwners) {
    auto owner = GameObject::Create("owner");
    AsyncOperation op;
    int runs = 0, dead = 0;
    op.OnCompleted(Action(owner, [&] { ++runs; }));
    auto gone = GameObject::Create("gone");
    op.OnCompleted(Action(gone, [&] { ++dead; }));
    Object::Destroy(gone);
    op.SetProgress(0.5f);
    EXPECT_FLOAT_EQ(op.progress(), 0.5f);
    op.Complete();
    // A second completion must not run the actions again.
    op.Complete();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dead, 0);
    op.OnCompleted(Action(owner, [&] { ++runs; }));  // already done: runs at once
    EXPECT_EQ(runs, 2);
}
