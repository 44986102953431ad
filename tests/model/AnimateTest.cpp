/*
 * Tests the timer that turns a clock source's counter, or its millisecond reading when there is no
 * counter, into seconds since construction. It also tests the player that advances a loaded model
 * by the time between its calls at a given frame rate. SetClock lets each test set the counter,
 * frequency and milliseconds by hand. RecordingSink catches what the renderer shows: the Player
 * fixture installs it in SetUp and removes it in TearDown.
 */
#include "Boids/Animate.h"
#include "Boids/MessageSink.h"
#include "Boids/platform/posix/MonotonicClock.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tavren {
namespace {

using test::ChainModelText;
using test::RecordingTextureLoader;
using test::WriteModelFile;

// A clock that shows what the test sets; with or without a counter.
class SetClock final : public ClockSource {
public:
    // False makes CounterFrequency report no counter, which sends the timer to MillisecondTime.
    bool HasCounter = true;
    int64_t Frequency = 1'000'000;
    int64_t Counter = 0;
    uint32_t Milliseconds = 0;

    // Frequency is written even when no counter is reported; the timer then shows 1000, not this
    // value.
    bool CounterFrequency(int64_t& frequency) override {
        frequency = Frequency;
        return HasCounter;
    }
    int64_t CounterReading() override { return Counter; }
    uint32_t MillisecondTime() override { return Milliseconds; }
};

class RecordingSink final : public MessageSink {
public:
    std::vector<std::pair<std::string, std::string>> Messages;
    void ShowMessage(const std::string& text, const std::string& caption) override {
        Messages.emplace_back(text, caption);
    }
};

TEST(TPerfTimer, CountsSecondsOnTheCounter) {
    SetClock clock;
    // The counter starts negative because Elapsed measures from the reading taken at construction.
    // It reads 0 there, and 2,500,000 ticks at 1 MHz later it reads 2.5 s.
    clock.Counter = -5'000'000'000;
    const TPerfTimer timer(clock);
    EXPECT_TRUE(timer.HasCounter);
    EXPECT_EQ(timer.Frequency, 1'000'000);
    EXPECT_EQ(timer.Resolution, 1e-6f);
    EXPECT_EQ(timer.Elapsed(), 0.0f);
    clock.Counter += 2'500'000;
    EXPECT_FLOAT_EQ(timer.Elapsed(), 2.5f);
    // Seven more ticks give 2,500,007 ticks, which is 2.500007 s and is checked to float
    // precision.
    clock.Counter += 7;
    EXPECT_FLOAT_EQ(timer.Elapsed(), 2.500007f);
}

TEST(TPerfTimer, StillResolvesOneFrameAfterAWeek) {
    SetClock clock;
    const TPerfTimer timer(clock);
    // A week is 604,800 s, or 604,800,000,000 ticks. A float near 604,800 steps by 0.0625 s, so
    // the 1e-9 check below needs more precision than a float holds.
    clock.Counter = int64_t{7 * 24 * 3600} * 1'000'000;
    const double before = timer.Elapsed();
    clock.Counter += 16'667; // one frame at 60 per second
    EXPECT_NEAR(timer.Elapsed() - before, 0.016667, 1e-9);
}

TEST(TPerfTimer, FallsBackOnTheMillisecondClockAcrossItsWrap) {
    // The last start lies 700 ms before the 32-bit wrap, so start + 1500 wraps to 799. Elapsed
    // must still give 1.5 s, so the difference has to be taken in unsigned arithmetic across the
    // wrap.
    for (const uint32_t start : {0u, 4'000'000'000u, 0xFFFFFFFFu - 700u}) {
        SetClock clock;
        clock.HasCounter = false;
        clock.Milliseconds = start;
        const TPerfTimer timer(clock);
        EXPECT_FALSE(timer.HasCounter);
        EXPECT_EQ(timer.Frequency, 1000);
        EXPECT_EQ(timer.Resolution, 0.001f);
        EXPECT_EQ(timer.StartMs, start);
        clock.Milliseconds = start + 1500u;
        EXPECT_EQ(timer.Elapsed(), 1.5f) << start;
    }
}

// Only non-negative, non-decreasing readings can be checked on the real clock.
TEST(TPerfTimer, RunsForwardOnTheMonotonicClock) {
    MonotonicClock clock;
    const TPerfTimer timer(clock);
    const float first = timer.Elapsed();
    EXPECT_GE(first, 0.0f);
    EXPECT_GE(timer.Elapsed(), first);
}

class Player : public ::testing::Test {
protected:
    // The sink lives in the fixture, so TearDown clears the pointer before the sink is destroyed.
    void SetUp() override { SetRendererMessages(&Messages); }
    void TearDown() override { SetRendererMessages(nullptr); }
    std::string FileOf(const std::string& text) {
        return WriteModelFile("player.txt", text).string();
    }

    SetClock Clock;
    RecordingSink Messages;
    RecordingTextureLoader Textures;
};

TEST_F(Player, AdvancesByTheTimeBetweenCallsAtItsFrameRate) {
    // The reading before construction is where the player's timer starts.
    Clock.Counter = 123;
    TAnimate player(FileOf(ChainModelText()), 24.0, ModelTexturing::SingleTexture,
                    Textures.Function(), Clock);
    EXPECT_TRUE(Messages.Messages.empty());
    EXPECT_EQ(player.AnimModel->CurrentFrame, 1.0f);

    // 250,000 ticks is 0.25 s, which at 24 frames per second is 6 frames: from 1 to 7. Then 0.5 s
    // adds 12 frames to reach 19, and LastTime totals 0.75 s.
    Clock.Counter += 250'000;
    player.AdvanceByTimer();
    EXPECT_FLOAT_EQ(player.AnimModel->CurrentFrame, 7.0f);
    Clock.Counter += 500'000;
    player.AdvanceByTimer();
    EXPECT_FLOAT_EQ(player.Delta, 0.5f);
    EXPECT_FLOAT_EQ(player.LastTime, 0.75f);
    EXPECT_FLOAT_EQ(player.AnimModel->CurrentFrame, 19.0f);
    // Twelve more would pass frame 30: the model starts again at frame 1.
    Clock.Counter += 500'000;
    player.AdvanceByTimer();
    EXPECT_EQ(player.AnimModel->CurrentFrame, 1.0f);
}

TEST_F(Player, SharedByFortyFishAdvancesByTheWholeFrameTime) {
    // 96,000 ticks per second: 40 ticks is 1/2400 s per call, 40 calls make 1/60 s, and at 24
    // frames per second that is 0.4 frames per outer pass.
    Clock.Frequency = 2400 * 40;
    TAnimate player(FileOf(ChainModelText()), 24.0, ModelTexturing::SingleTexture,
                    Textures.Function(), Clock);
    for (int frame = 0; frame < 3; ++frame) {
        const float before = player.AnimModel->CurrentFrame;
        for (int fish = 0; fish < 40; ++fish) {
            Clock.Counter += 40; // 1/60 second over 40 fish
            player.AdvanceByTimer();
        }
        EXPECT_NEAR(player.AnimModel->CurrentFrame - before, 0.4f, 1e-4f);
    }
}

TEST_F(Player, ShowsTheMessageForAMissingParentAndStaysUsable) {
    std::string text = ChainModelText();
    // 15 is the length of "child", CR LF, "root" with their quotes (7 + 2 + 6), so only the
    // child's parent name changes.
    text.replace(text.find("\"child\"\r\n\"root\""), 15, "\"child\"\r\n\"nobody\"");
    TAnimate player(FileOf(text), 24.0, ModelTexturing::SingleTexture, Textures.Function(), Clock);
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].first, "Couldn't load the model");
    EXPECT_EQ(Messages.Messages[0].second, "Tavren");
    // The failed link leaves frame 0. The next 100,000 ticks (0.1 s × 24) still advance it to 2.4.
    EXPECT_EQ(player.AnimModel->CurrentFrame, 0.0f);
    Clock.Counter += 100'000;
    player.AdvanceByTimer();
    EXPECT_FLOAT_EQ(player.AnimModel->CurrentFrame, 2.4f);
}

TEST_F(Player, LeavesTheLoadersErrorsToItsCaller) {
    // A missing file throws out of the constructor, and no message is shown for it.
    EXPECT_THROW(TAnimate("/no/such/model.txt", 24.0, ModelTexturing::SingleTexture,
                          Textures.Function(), Clock),
                 ModelInputError);
    EXPECT_TRUE(Messages.Messages.empty());
}

} // namespace
} // namespace tavren
