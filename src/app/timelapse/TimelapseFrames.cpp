/*
 * Keeps a world's JPEG frames on disk, with their numbers and sizes in memory. The constructor
 * rebuilds those lists from the folder, Add writes a file and then extends them, and Thin halves
 * the store when a limit is passed. numbers_, sizes_ and bytes_ have to change together. The
 * stride is saved in a small file of its own, so that the slower pace outlasts a restart.
 */
#include "app/timelapse/TimelapseFrames.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace timelapse {

namespace {

constexpr const char* kStrideFile = "stride";
// The pacer stops lengthening its interval at a stride of 20, so larger values only count
// thinnings.
constexpr int kMaxStride = 30;

bool ParseNumber(const std::string& stem, int64_t& out) {
    // Twelve digits fit easily in int64_t, so the sum below cannot overflow. "000042" gives 42,
    // while "-1" and "4a" are refused.
    if (stem.empty() || stem.size() > 12) return false;
    int64_t n = 0;
    for (char c : stem) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    out = n;
    return true;
}

// Writes `data` to `path` through a temporary file and a rename; false with errno's reason.
bool WriteReplacing(const std::string& path, const void* data, size_t size, std::string& error) {
    // In the same folder as the target, so the rename stays within one file system and readers see
    // either the old file or the whole new one.
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    // errno is saved at once because the calls below may change it; the first failure is the one
    // reported.
    int writeErr = ok ? 0 : errno;
    // Buffered data may reach the disk only on flush or close, so a full disk can show up in
    // either.
    if (std::fflush(f) != 0 && ok) {
        ok = false;
        writeErr = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        writeErr = errno;
    }
    if (!ok) {
        std::remove(tmp.c_str());
        error = writeErr == ENOSPC ? "the disk is full" : std::strerror(writeErr ? writeErr : EIO);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        error = ec.message();
        return false;
    }
    return true;
}

}  // namespace

TimelapseFrames::TimelapseFrames(std::string folder, FrameLimits limits)
    : folder_(std::move(folder)), limits_(limits) {
    limits_.maxFrames = std::max(limits_.maxFrames, 4);
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::vector<std::pair<int64_t, uint64_t>> found;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        const std::string name = p.filename().string();
        if (p.extension() == ".tmp") {
            // A frame a killed game was writing.
            fs::remove(p, ec);
            // The loop stops on any error in ec, so a temporary file that cannot be removed must
            // not end the scan.
            ec.clear();
            continue;
        }
        int64_t n;
        if (p.extension() != ".jpg" || !ParseNumber(p.stem().string(), n)) continue;
        std::error_code sizeErr;
        uint64_t size = fs::file_size(p, sizeErr);
        if (!sizeErr) found.emplace_back(n, size);
    }
    // A directory lists its files in no set order. Sorting by number rather than name also keeps
    // 999999 before 1000000.
    std::sort(found.begin(), found.end());
    for (auto& [n, size] : found) {
        numbers_.push_back(n);
        sizes_.push_back(size);
        bytes_ += size;
    }
    std::ifstream in(fs::path(folder_) / kStrideFile);
    int stride = 0;
    // A missing, unreadable or out-of-range value leaves the stride at 0, the full pace.
    if (in >> stride && stride >= 0 && stride <= kMaxStride) stride_ = stride;
}

std::string TimelapseFrames::PathOf(int64_t number) const {
    char name[32];
    std::snprintf(name, sizeof name, "%06lld.jpg", static_cast<long long>(number));
    return (fs::path(folder_) / name).string();
}

bool TimelapseFrames::Add(const std::vector<uint8_t>& jpeg, std::string& error) {
    if (jpeg.empty()) {
        error = "the frame is empty";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Follows the last number rather than the count: thinning leaves gaps but keeps the last
    // frame, so a new number always sorts after the others.
    const int64_t number = numbers_.empty() ? 1 : numbers_.back() + 1;
    // The lists change only after the file is in place, so a failed write leaves them as they
    // were.
    if (!WriteReplacing(PathOf(number), jpeg.data(), jpeg.size(), error)) return false;
    numbers_.push_back(number);
    sizes_.push_back(jpeg.size());
    bytes_ += jpeg.size();
    while ((count() > limits_.maxFrames || bytes_ > limits_.maxBytes) && count() > 2) Thin();
    return true;
}

// Keeps the even positions and the last: 1201 frames become 601, and 4 become 3. Needs at least
// one frame; Add calls it only with more than 2, so each call removes one or more and its loop
// comes to an end.
void TimelapseFrames::Thin() {
    // Keeps the first and the last frame: the video still opens on the bare platform and ends on the
    // finished station.
    std::vector<int64_t> keptNumbers;
    std::vector<uint64_t> keptSizes;
    const size_t last = numbers_.size() - 1;
    for (size_t i = 0; i < numbers_.size(); ++i) {
        if (i % 2 == 0 || i == last) {
            keptNumbers.push_back(numbers_[i]);
            keptSizes.push_back(sizes_[i]);
        } else {
            std::error_code ec;
            fs::remove(PathOf(numbers_[i]), ec);
        }
    }
    numbers_ = std::move(keptNumbers);
    sizes_ = std::move(keptSizes);
    bytes_ = std::accumulate(sizes_.begin(), sizes_.end(), uint64_t{0});
    // Each step doubles the pacer's interval, from 1.5 s to 3 s and then 6 s while building, to
    // match the wider spacing of the frames left.
    if (stride_ < kMaxStride) ++stride_;
    WriteStride();
}

// A failure is only logged: recording goes on at the new pace, which stays in stride_ for this
// run.
void TimelapseFrames::WriteStride() {
    const std::string text = std::to_string(stride_) + "\n";
    std::string error;
    if (!WriteReplacing((fs::path(folder_) / kStrideFile).string(), text.data(), text.size(), error))
        engine::Log::Warning("The time-lapse's pace could not be kept in \"" + folder_ + "\": " + error);
}

std::vector<std::string> TimelapseFrames::Files() const {
    std::vector<std::string> files;
    files.reserve(numbers_.size());
    for (int64_t n : numbers_) files.push_back(PathOf(n));
    return files;
}

// Removes the frames it knows of and the stride file but leaves the folder. The next Add starts
// again at number 1.
void TimelapseFrames::Clear() {
    for (int64_t n : numbers_) {
        std::error_code ec;
        fs::remove(PathOf(n), ec);
    }
    std::error_code ec;
    fs::remove(fs::path(folder_) / kStrideFile, ec);
    numbers_.clear();
    sizes_.clear();
    bytes_ = 0;
    stride_ = 0;
}

std::string TimelapseFrames::FolderFor(const std::string& dataDir, int worldId) {
    return (fs::path(dataDir) / "timelapse" / ("world_" + std::to_string(worldId))).string();
}

void TimelapseFrames::RemoveOlderWorlds(const std::string& dataDir, int keepFrom) {
    std::error_code ec;
    const fs::path root = fs::path(dataDir) / "timelapse";
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        int64_t id;
        // Only names made of "world_" and a number are touched. With keepFrom 5, world_4 goes and
        // world_5 stays.
        if (name.rfind("world_", 0) != 0 || !ParseNumber(name.substr(6), id) || id >= keepFrom) continue;
        // Kept apart from ec, so that one folder that cannot be removed does not end the loop.
        std::error_code rmErr;
        fs::remove_all(it->path(), rmErr);
    }
}

}  // namespace timelapse
