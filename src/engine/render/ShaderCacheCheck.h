#pragma once
// ShaderCacheCheck: Mesa keeps the shaders it compiled in a cache folder so that the next start skips the
// work; a folder it cannot write to leaves every start as slow as the first, without a word from Mesa.

#include <functional>
#include <string>

namespace engine {

// The folder Mesa would cache shaders in and why it cannot write there, or an empty text when it can
// (or when caching is turned off). `env` reads an environment variable (null when unset).
std::string ShaderCacheProblem(const std::function<const char*(const char*)>& env);

// Logs the problem once a process, for a Mesa driver (`glVersion` names it).
void CheckShaderCache(const std::string& glVersion);

}  // namespace engine
