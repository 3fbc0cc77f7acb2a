#pragma once
// TimelapseFrames: one world's recorded frames, kept as numbered JPEG files in a folder of their own.
// Each frame is written to a temporary file and renamed into place, so a killed game loses at most the
// frame it was writing and a restart carries on with the same recording. The store is bounded: when it
// would hold more than its frame or byte limit, every second frame is dropped and later frames are taken
// half as often, so a long world still fits and still plays at an even pace.

#include <cstdint>
#include <string>
#include <vector>

namespace timelapse {

struct FrameLimits {
    int maxFrames = 1200;  // 40 s of video at 30 frames a second
    uint64_t maxBytes = 96ull * 1024 * 1024;
};

class TimelapseFrames {
public:
    // Opens (creating it if need be) the store in `folder`, picking up the frames already there.
    explicit TimelapseFrames(std::string folder, FrameLimits limits = {});

    // Appends one JPEG; false with a plain `error` (disk full, folder not writable) and the store as it was.
    bool Add(const std::vector<uint8_t>& jpeg, std::string& error);
    // The frames' files, oldest first.
    std::vector<std::string> Files() const;
    int count() const { return static_cast<int>(numbers_.size()); }
    uint64_t bytes() const { return bytes_; }
    // How many times every second frame has been dropped: the pacer's interval is scaled by 2^stride.
    int stride() const { return stride_; }
    const std::string& folder() const { return folder_; }
    // Removes every frame (the world has been left).
    void Clear();

    // The folder of world `worldId`'s frames under the data folder.
    static std::string FolderFor(const std::string& dataDir, int worldId);
    // Removes the stores of worlds before `keepFrom` under the data folder.
    static void RemoveOlderWorlds(const std::string& dataDir, int keepFrom);

private:
    std::string PathOf(int64_t number) const;
    void Thin();
    void WriteStride();

    std::string folder_;
    FrameLimits limits_;
    std::vector<int64_t> numbers_;  // sorted
    std::vector<uint64_t> sizes_;   // beside numbers_
    uint64_t bytes_ = 0;
    int stride_ = 0;
};

}  // namespace timelapse
