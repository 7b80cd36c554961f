/*
 * Creates a scene object, adds the attribution SDK component to it and starts that with a
 * production configuration.
 */
#include "feedback/AttributionStarter.hpp"

#include "feedback/AttributionSdk.hpp"

void AttributionStarter::start() {
    // The values follow the field order of AttributionConfig; the third is allowSuppressLogLevel.
    AttributionConfig config{appToken_, AttributionConfig::Environment::Production, true};
    config.logLevel = AttributionConfig::LogLevel::Info;
    config.sendInBackground = true;
    engine::Object& sdkObject = runtime().create(std::string(AttributionSdk::objectName));
    sdkObject.add<AttributionSdk>().Start(config);
}
