#pragma once
// ConfigSource: what the remote configuration asks of the ad adapter: where this build's document lives
// and the options the game was launched with. The defaults are those of a build without a vendor SDK;
// the adapters derive from it.

#include <string>

class ConfigSource {
public:
    virtual ~ConfigSource() = default;
    // The configuration base address, then the English project name (else the project name), "/", the
    // package name and ".json". Empty while the build has no base address.
    virtual std::string getConfigUrl();
    // The launch options as a JSON object text; without a launcher there is no launch query.
    virtual std::string getLaunchOptions();
};
