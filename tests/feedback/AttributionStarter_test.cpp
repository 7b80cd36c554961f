/*
 * Adds the attribution starter to a running engine and checks the single start event it sends, the
 * SDK object it leaves behind and that the app token stays out of log and telemetry. The last test
 * checks the token's format rule and its masking directly, without an engine.
 */
#include "feedback/AttributionConfig.hpp"
#include "feedback/AttributionSdk.hpp"
#include "feedback/AttributionStarter.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::EngineFixture;

// Has to be a valid token of twelve characters: the length shows up in the masked text that the
// start event is expected to carry.
constexpr const char* token = "ab12cd34ef56";

using AttributionStarterTest = EngineFixture;

TEST_F(AttributionStarterTest, StartingConfiguresTheSdkAndRegistersTheInstallOnce) {
    rt().create("AttributionStarter").add<AttributionStarter>(token);
    step();
    // An ASSERT, because the lines below index the first event.
    ASSERT_EQ(telemetry->sent.size(), 1u);
    EXPECT_EQ(telemetry->sent[0].service, AttributionSdk::service);
    EXPECT_EQ(telemetry->sent[0].event, (nlohmann::json{{"type", "start"},
                                                        {"appToken", "<hidden, 12 characters>"},
                                                        {"environment", "production"},
                                                        {"allowSuppressLogLevel", true},
                                                        {"logLevel", "info"},
                                                        {"sendInBackground", true}}));
    engine::Object* sdk = rt().find(AttributionSdk::objectName);
    ASSERT_NE(sdk, nullptr);
    EXPECT_NE(sdk->get<AttributionSdk>(), nullptr);
    // Many more steps must not send the start event a second time.
    step(30);
    EXPECT_EQ(telemetry->sent.size(), 1u);
}

TEST_F(AttributionStarterTest, TheTokenNeverReachesTheLogOrTheReportInTheClear) {
    rt().create("AttributionStarter").add<AttributionStarter>(token);
    step();
    const auto& log = rt().log().recent();
    // none_of is true for an empty range, so without this check a run that logged nothing would
    // pass.
    EXPECT_FALSE(log.empty());
    EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                             [](const std::string& line) { return line.find(token) != std::string::npos; }));
    for (const auto& sent : telemetry->sent)
        EXPECT_EQ(sent.event.dump().find(token), std::string::npos);
}

TEST(AttributionConfig, AnAppTokenIsTwelveLowerCaseLettersOrDigits) {
    struct Case {
        const char* token;
        bool valid;
    };
    // Covers one character too few and one too many, a capital, a punctuation mark and the empty
    // string.
    for (const Case& c : {Case{"ab12cd34ef56", true}, Case{"000000000000", true}, Case{"ab12cd34ef5", false},
                          Case{"ab12cd34ef567", false}, Case{"Ab12cd34ef56", false},
                          Case{"ab12cd34ef5-", false}, Case{"", false}}) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(AttributionConfig::IsValidAppToken(c.token), c.valid);
    }
    EXPECT_EQ(AttributionConfig::MaskedToken(token).find(token), std::string::npos);
}

} // namespace
