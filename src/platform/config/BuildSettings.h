#pragma once
// BuildSettings: where this build's services live, fixed when the game is built (empty: not set). Testers
// and tests may point them elsewhere at run time.

#include <string>

class BuildSettings {
public:
    // Base address of the configuration repository; the document's name is appended to it.
    static const std::string& ConfigBaseUrl();
    // The publisher's service (player counter, privacy page) and the attribution service, as
    // "http(s)://host[:port]".
    static const std::string& PublisherHost();
    static const std::string& UcHost();

    static void SetConfigBaseUrl(std::string url);
    static void SetPublisherHost(std::string host);
    static void SetUcHost(std::string host);
    // Back to the values the build was made with.
    static void Restore();
};
