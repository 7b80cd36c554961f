/*
 * Feeds timed clip requests to a voice limiter and checks whether each one starts a voice, merges
 * into a recent one or takes the place of an old one. Each case is a table of clip lengths and
 * requests, and an expected outcome refers to an earlier request by its index. The loop records
 * the voice id returned for each request, so those indexes can be turned into the ids to compare.
 */
#include "engine/VoiceLimit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::VoiceLimit;

// What one request should become, by the index of an earlier request in the same case.
struct Outcome {
    enum Kind { Starts, MergesInto, Steals } kind = Starts;
    // Used by MergesInto and Steals only; it must be lower than the request's own index. Starts
    // leaves it at -1, which is not looked up.
    int of = -1;
};
constexpr Outcome starts{};
Outcome mergesInto(int request) {
    return {Outcome::MergesInto, request};
}
Outcome steals(int request) {
    return {Outcome::Steals, request};
}

struct Request {
    std::string clip;
    double at;
    Outcome outcome;
    float pitch = 1;
};

struct Case {
    const char* what;
    // Seconds at pitch 1. A clip left out has no known length, so the limiter cannot tell when its
    // voices end, and the last case expects no steal at its fifth voice.
    std::vector<std::pair<std::string, double>> lengths;
    std::vector<Request> requests;
};

TEST(VoiceLimit, MergesRepeatsWithinFortyMillisecondsAndKeepsFourVoicesOfAClip) {
    // Some of the times worked out: in the coin shower the voice from 0 takes merges up to 0.040,
    // 0.044 starts request 11, and 0.048 is 4 ms after that. At pitch 2 a 0.4 s clip lasts 0.2 s,
    // so at 0.23 the voice from 0 has ended and three remain; at pitch 1 it would sound until 0.4,
    // so it is stolen. The 1000.0 / 60 case needs a comparison that tolerates rounding, since the
    // difference of two such times need not be exactly 0.040.
    const std::vector<Case> cases = {
        {"39 ms after a voice: merged", {{"a", 1}}, {{"a", 0, starts}, {"a", 0.039, mergesInto(0)}}},
        {"exactly 40 ms later, late in a run of frames: still merged",
         {{"a", 1}},
         {{"a", 1000.0 / 60, starts}, {"a", 1000.0 / 60 + 0.040, mergesInto(0)}}},
        {"41 ms later: a voice of its own", {{"a", 1}}, {{"a", 0, starts}, {"a", 0.041, starts}}},
        {"the window runs from the voice, not from the request merged into it",
         {{"a", 1}},
         {{"a", 0, starts}, {"a", 0.03, mergesInto(0)}, {"a", 0.06, starts}}},
        {"a coin shower of 13 bounces in 48 ms is two voices",
         {{"a", 1}},
         {{"a", 0.000, starts},
          {"a", 0.004, mergesInto(0)},
          {"a", 0.008, mergesInto(0)},
          {"a", 0.012, mergesInto(0)},
          {"a", 0.016, mergesInto(0)},
          {"a", 0.020, mergesInto(0)},
          {"a", 0.024, mergesInto(0)},
          {"a", 0.028, mergesInto(0)},
          {"a", 0.032, mergesInto(0)},
          {"a", 0.036, mergesInto(0)},
          {"a", 0.040, mergesInto(0)},
          {"a", 0.044, starts},
          {"a", 0.048, mergesInto(11)}}},
        {"the fifth voice of a clip steals the oldest, the sixth the next oldest",
         {{"a", 1}},
         {{"a", 0.0, starts},
          {"a", 0.1, starts},
          {"a", 0.2, starts},
          {"a", 0.3, starts},
          {"a", 0.4, steals(0)},
          {"a", 0.5, steals(1)}}},
        {"a voice that has ended makes room without a steal",
         {{"a", 0.15}},
         {{"a", 0.0, starts},
          {"a", 0.1, starts},
          {"a", 0.2, starts},
          {"a", 0.3, starts},
          {"a", 0.4, starts}}},
        {"a higher pitch ends a voice sooner",
         {{"a", 0.4}},
         {{"a", 0.00, starts, 2},
          {"a", 0.06, starts, 2},
          {"a", 0.12, starts, 2},
          {"a", 0.18, starts, 2},
          {"a", 0.23, starts, 2}}},
        {"the same at the clip's own pitch steals",
         {{"a", 0.4}},
         {{"a", 0.00, starts},
          {"a", 0.06, starts},
          {"a", 0.12, starts},
          {"a", 0.18, starts},
          {"a", 0.23, steals(0)}}},
        {"clips are independent: neither merges nor steals across them",
         {{"a", 1}, {"b", 1}},
         {{"a", 0.0, starts},
          {"b", 0.0, starts},
          {"a", 0.1, starts},
          {"a", 0.2, starts},
          {"a", 0.3, starts},
          {"b", 0.31, starts},
          {"b", 0.33, mergesInto(5)}}},
        {"a clip of unknown length is limited by the merge alone",
         {},
         {{"a", 0.0, starts},
          {"a", 0.05, starts},
          {"a", 0.1, starts},
          {"a", 0.15, starts},
          {"a", 0.2, starts}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoiceLimit limit;
        for (const auto& [clip, seconds] : c.lengths)
            limit.setClipLength(clip, seconds);
        std::vector<engine::VoiceId> voiceOf;
        for (std::size_t i = 0; i < c.requests.size(); ++i) {
            const Request& r = c.requests[i];
            SCOPED_TRACE("request " + std::to_string(i));
            const VoiceLimit::Decision d = limit.request(r.clip, r.at, r.pitch);
            // Merged requests are recorded too, with the id they merged into, so that index i here
            // stays request i of the case.
            voiceOf.push_back(d.voice);
            // Zero is not a voice: in stolen it means that nothing was stolen.
            EXPECT_NE(d.voice, 0u);
            switch (r.outcome.kind) {
            case Outcome::Starts:
                EXPECT_FALSE(d.isMerged);
                EXPECT_EQ(d.stolen, 0u);
                break;
            case Outcome::MergesInto:
                EXPECT_TRUE(d.isMerged);
                EXPECT_EQ(d.voice, voiceOf[static_cast<std::size_t>(r.outcome.of)]);
                EXPECT_EQ(d.stolen, 0u);
                break;
            case Outcome::Steals:
                EXPECT_FALSE(d.isMerged);
                EXPECT_EQ(d.stolen, voiceOf[static_cast<std::size_t>(r.outcome.of)]);
                break;
            }
            if (!d.isMerged) {
                // Compared with all earlier ids, so the id of a stolen or ended voice must not be
                // given out again.
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_NE(d.voice, voiceOf[j]) << "a new voice has an id of its own";
            }
        }
    }
}

TEST(VoiceLimit, ClearingForgetsTheVoicesButKeepsTheLengths) {
    VoiceLimit limit;
    limit.setClipLength("a", 1);
    const VoiceLimit::Decision first = limit.request("a", 0, 1);
    limit.clear();
    // Only 10 ms after the first, so it would merge if the voice were still known. The ids must
    // not start over on clear() either, or the new voice would share the id of the first.
    const VoiceLimit::Decision again = limit.request("a", 0.01, 1);
    EXPECT_FALSE(again.isMerged) << "the voice it would merge into is gone with the old device";
    EXPECT_NE(again.voice, first.voice);
    EXPECT_DOUBLE_EQ(limit.clipLength("a"), 1.0);
}

} // namespace
