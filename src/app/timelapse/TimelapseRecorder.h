#pragma once
// TimelapseRecorder: records the world being built, from a fixed camera that frames the whole station,
// into the world's frame store, and saves it as a video on request (the next-world window) or, with
// --timelapse FILE.mp4, each time a world is completed. Taking a frame on the main thread is one extra
// small off-screen draw and a read-back that arrives later; turning the pixels into a JPEG and writing it
// happen on a thread of its own.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/timelapse/TimelapseExporter.h"
#include "app/timelapse/TimelapseFrames.h"
#include "app/timelapse/TimelapsePacer.h"
#include "engine/render/FrameCapture.h"

#include "framework/msg/MsgArgs.h"

namespace engine {
class Renderer;
}

namespace timelapse {

class TimelapseRecorder {
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    // `autoFile`: "FILE.mp4" writes FILE-1.mp4, FILE-2.mp4, ... as worlds are completed; empty: none.
    static void Install(const std::string& dataDir, engine::Renderer& renderer, const std::string& autoFile);
    static TimelapseRecorder* Current();
    // Finishes the frames on their way and the exports running, then unhooks.
    static void Uninstall();

    // Saves world `worldId`'s recording into the videos folder; false with a plain `error`.
    bool SaveWorld(int worldId, std::string& error);
    ExportStatus exportStatus() const { return exporter_.Status(); }
    void CancelExport() { exporter_.Cancel(); }
    int framesOf(int worldId);
    // The file the n-th completed world goes to under --timelapse ("a/b.mp4", 2 → "a/b-2.mp4").
    static std::string NumberedFile(const std::string& file, int n);
    // Runs `draw` with the main camera moved to the recording's fixed view (the whole station), then puts
    // it back; nothing without a main camera.
    static void WithFixedCamera(const std::function<void()>& draw);

    ~TimelapseRecorder();

private:
    TimelapseRecorder(std::string dataDir, engine::Renderer& renderer, std::string autoFile);
    void AfterRender();
    void TakePixels();
    void OnBuildChange(const MsgArgs&);
    void Compress();
    void StartExport(int worldId, const std::string& file);
    TimelapseFrames& StoreFor(int worldId);  // with storeMutex_ held

    struct Shot {
        int worldId;
        int width, height;
        std::vector<uint8_t> rgbaBottomUp;
    };

    std::string dataDir_;
    engine::Renderer& renderer_;
    std::string autoFile_;
    int autoCount_ = 0;
    engine::FrameCapture capture_;
    TimelapsePacer pacer_;
    int worldId_ = 0;
    int capturedWorld_ = 0;
    double worldSince_ = 0;  // game time the current world was first seen
    int stage_ = -1, takeStage_ = -1;

    std::mutex storeMutex_;
    std::unique_ptr<TimelapseFrames> store_;
    std::atomic<int> stride_{0};  // the store's, as the compressor last left it

    std::mutex queueMutex_;
    std::condition_variable queueWake_;
    std::deque<Shot> queue_;
    bool stopping_ = false;
    bool warnedWrite_ = false;
    std::thread worker_;

    TimelapseExporter exporter_;
    std::deque<std::pair<int, std::string>> autoExports_;  // waiting for the exporter
};

}  // namespace timelapse
