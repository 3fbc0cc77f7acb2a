#include "app/timelapse/TimelapseRecorder.h"

#include <cmath>
#include <ctime>
#include <filesystem>

#include "app/timelapse/FrameJpeg.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/msg/Send.h"
#include "model/factory/FactoryMgr.h"
#include "windows/TimelapseSaving.h"

namespace timelapse {

namespace {

TimelapseRecorder* g_current = nullptr;

// The fixed view: the game camera's slant, steeper and pulled far back over the middle of the area the
// player can pan across, so the whole station is in the picture from the first piece to the last.
constexpr float kPitch = 52.0f;
constexpr float kFieldOfView = 45.0f;
const engine::Vec3 kLookAt{-2.0f, 0.0f, -6.0f};
constexpr float kDistance = 88.0f;

// A world's first seconds are its scene loading behind the loading window: nothing worth a frame.
constexpr double kSettleSeconds = 3.0;

// At most this many frames wait for the compressor; a slow disk drops frames rather than memory.
constexpr size_t kMaxQueued = 3;

constexpr const char* kNoEncoder = "No video encoder is available: install FFmpeg's H.264 or MPEG-4 encoder.";
constexpr const char* kNothingYet = "Nothing has been recorded in this world yet.";
constexpr const char* kDiskFull = "The disk is full. The recording is kept; free some space and try again.";
constexpr const char* kNotSaved =
    "The time-lapse could not be saved. The recording is kept; the log says why.";

// The next-world window's view of the recorder: the world on screen, the export started from it.
class RecorderSaving final : public ITimelapseSaving {
public:
    TimelapseSaveState State() override {
        TimelapseRecorder* r = TimelapseRecorder::Current();
        if (!r) return {};
        TimelapseSaveState s;
        const ExportStatus e = r->exportStatus();
        s.phase = TimelapseSaveState::Phase::Ready;
        if (!asked_) return s;
        switch (e.state) {
            case ExportStatus::State::Running:
                s.phase = TimelapseSaveState::Phase::Saving;
                s.progress = e.progress;
                break;
            case ExportStatus::State::Done:
                s.phase = TimelapseSaveState::Phase::Saved;
                s.file = e.file;
                break;
            case ExportStatus::State::Failed:
                s.phase = TimelapseSaveState::Phase::Failed;
                s.reasonKey = e.message.find("disk is full") != std::string::npos ? kDiskFull : kNotSaved;
                break;
            default: break;
        }
        return s;
    }
    std::string Save() override {
        TimelapseRecorder* r = TimelapseRecorder::Current();
        if (!r) return kNotSaved;
        if (!ChooseVideoEncoder()) return kNoEncoder;
        std::string error;
        const int world = FactoryMgr::Instance().CurWorldID();
        if (r->framesOf(world) == 0) return kNothingYet;
        if (!r->SaveWorld(world, error)) {
            engine::Log::Error("The time-lapse was not saved: " + error);
            return kNotSaved;
        }
        asked_ = true;
        return {};
    }

private:
    bool asked_ = false;
};

}  // namespace

void TimelapseRecorder::Install(const std::string& dataDir, engine::Renderer& renderer,
                                const std::string& autoFile) {
    Uninstall();
    g_current = new TimelapseRecorder(dataDir, renderer, autoFile);
    TimelapseSaving::Bind(std::make_unique<RecorderSaving>());
}

TimelapseRecorder* TimelapseRecorder::Current() { return g_current; }

void TimelapseRecorder::Uninstall() {
    if (g_current) TimelapseSaving::Bind(nullptr);
    delete g_current;
    g_current = nullptr;
}

TimelapseRecorder::TimelapseRecorder(std::string dataDir, engine::Renderer& renderer, std::string autoFile)
    : dataDir_(std::move(dataDir)), renderer_(renderer), autoFile_(std::move(autoFile)) {
    // The pixels move on at the start of a frame, with the last one shown and the rasteriser idle (after
    // the player's frame, a software rasteriser would make the copy wait for it); the picture is drawn
    // after the player's frame.
    takeStage_ = engine::Runtime::AddStage(engine::FrameStage::PollEvents, [this] { TakePixels(); });
    stage_ = engine::Runtime::AddStage(engine::FrameStage::Render, [this] { AfterRender(); });
    Send::RegisterMsg(SendType::RefreshBuildProgress, {this, &TimelapseRecorder::OnBuildChange});
    Send::RegisterMsg(SendType::RefreshBuildStateView, {this, &TimelapseRecorder::OnBuildChange});
    worker_ = std::thread([this] { Compress(); });
}

TimelapseRecorder::~TimelapseRecorder() {
    if (stage_ >= 0) engine::Runtime::RemoveStage(stage_);
    if (takeStage_ >= 0) engine::Runtime::RemoveStage(takeStage_);
    Send::UnregisterMsg(SendType::RefreshBuildProgress, {this, &TimelapseRecorder::OnBuildChange});
    Send::UnregisterMsg(SendType::RefreshBuildStateView, {this, &TimelapseRecorder::OnBuildChange});
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueWake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Completed worlds of an autoplay run are all written before the game ends.
    exporter_.Wait();
    while (!autoExports_.empty()) {
        auto [world, file] = autoExports_.front();
        autoExports_.pop_front();
        StartExport(world, file);
        exporter_.Wait();
    }
    capture_.Release();
}

void TimelapseRecorder::OnBuildChange(const MsgArgs&) { pacer_.Activity(engine::FrameTime::Time()); }

std::string TimelapseRecorder::NumberedFile(const std::string& file, int n) {
    namespace fs = std::filesystem;
    fs::path p(file);
    const std::string ext = p.has_extension() ? p.extension().string() : ".mp4";
    return (p.parent_path() / (p.stem().string() + "-" + std::to_string(n) + ext)).string();
}

void TimelapseRecorder::AfterRender() {
    const int world = FactoryMgr::Instance().CurWorldID();
    if (world != worldId_) {
        // A completed world: its recording is saved before the frames of two worlds back are dropped.
        if (worldId_ > 0 && !autoFile_.empty())
            autoExports_.emplace_back(worldId_, NumberedFile(autoFile_, ++autoCount_));
        if (world > 0 && !exporter_.running() && autoExports_.empty())
            TimelapseFrames::RemoveOlderWorlds(dataDir_, world - 1);
        worldId_ = world;
        worldSince_ = engine::FrameTime::Time();
        pacer_.Reset();
    }
    if (!autoExports_.empty() && !exporter_.running()) {
        auto [w, file] = autoExports_.front();
        autoExports_.pop_front();
        StartExport(w, file);
    }

    // A picture half drawn when the world changed would finish on the next world's scene: dropped. One
    // drawn whole is on its way back and kept (a completed world's last frame).
    if (capture_.drawing() && capturedWorld_ != world) capture_.Cancel(renderer_);
    if (capture_.drawing()) WithFixedCamera([this] { capture_.Continue(renderer_); });
    if (world <= 0 || capture_.pending() || engine::FrameTime::Time() - worldSince_ < kSettleSeconds ||
        !pacer_.Due(engine::FrameTime::Time(), stride_))
        return;
    WithFixedCamera([this, world] {
        if (capture_.Capture(renderer_, kWidth, kHeight)) capturedWorld_ = world;
    });
}

void TimelapseRecorder::TakePixels() {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    if (!capture_.Take(pixels, width, height)) return;
    std::lock_guard lock(queueMutex_);
    if (queue_.size() < kMaxQueued) {
        queue_.push_back(Shot{capturedWorld_, width, height, std::move(pixels)});
        queueWake_.notify_one();
    }
}

void TimelapseRecorder::WithFixedCamera(const std::function<void()>& draw) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Transform& t = cam->gameObject().transform();
    const engine::Vec3 oldPos = t.position();
    const engine::Quat oldRot = t.rotation();
    const float oldFov = cam->fieldOfView;
    const float oldFar = cam->farClip;
    const engine::Quat rot = engine::QuatFromEuler({kPitch, 0.0f, 0.0f});
    const engine::Vec3 forward = rot * engine::Vec3(0, 0, 1);
    t.SetPosition(kLookAt - forward * kDistance);
    t.SetRotation(rot);
    cam->fieldOfView = kFieldOfView;
    cam->farClip = std::max(oldFar, kDistance * 3.0f);
    draw();
    t.SetPosition(oldPos);
    t.SetRotation(oldRot);
    cam->fieldOfView = oldFov;
    cam->farClip = oldFar;
}

TimelapseFrames& TimelapseRecorder::StoreFor(int worldId) {
    const std::string folder = TimelapseFrames::FolderFor(dataDir_, worldId);
    if (!store_ || store_->folder() != folder) store_ = std::make_unique<TimelapseFrames>(folder);
    return *store_;
}

void TimelapseRecorder::Compress() {
    for (;;) {
        Shot shot;
        {
            std::unique_lock lock(queueMutex_);
            queueWake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and every frame on its way is written
            shot = std::move(queue_.front());
            queue_.pop_front();
        }
        RgbaImage image{shot.width, shot.height, std::vector<uint8_t>(shot.rgbaBottomUp.size())};
        const size_t row = static_cast<size_t>(shot.width) * 4;
        for (int y = 0; y < shot.height; ++y)
            std::copy_n(shot.rgbaBottomUp.data() + (shot.height - 1 - y) * row, row,
                        image.rgba.data() + y * row);
        std::string error;
        std::vector<uint8_t> jpeg = EncodeJpeg(image, error);
        std::lock_guard lock(storeMutex_);
        TimelapseFrames& store = StoreFor(shot.worldId);
        if (!jpeg.empty() && store.Add(jpeg, error)) {
            warnedWrite_ = false;
            stride_ = store.stride();
        } else if (!warnedWrite_) {
            // Once until a frame goes through again: a full disk must not flood the log.
            warnedWrite_ = true;
            engine::Log::Warning("A time-lapse frame could not be kept in \"" + store.folder() +
                                 "\": " + error);
        }
    }
}

int TimelapseRecorder::framesOf(int worldId) {
    std::lock_guard lock(storeMutex_);
    return StoreFor(worldId).count();
}

void TimelapseRecorder::StartExport(int worldId, const std::string& file) {
    EncodeJob job;
    {
        std::lock_guard lock(storeMutex_);
        job.files = StoreFor(worldId).Files();
    }
    job.output = file;
    job.title = RenderTitle(WorldTitle(worldId), kWidth, kHeight);
    std::string error;
    if (!exporter_.Start(std::move(job), error)) engine::Log::Error("The time-lapse was not saved: " + error);
}

bool TimelapseRecorder::SaveWorld(int worldId, std::string& error) {
    if (!ChooseVideoEncoder()) {
        error = "this system's FFmpeg has no video encoder the game can use";
        return false;
    }
    if (framesOf(worldId) == 0) {
        error = "nothing has been recorded in this world yet";
        return false;
    }
    const std::string folder = VideosFolder(dataDir_);
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    // A name of our own making: nothing from outside reaches the path.
    const std::string file = (std::filesystem::path(folder) /
                              ("Starwright-world-" + std::to_string(worldId) + "-" + stamp + ".mp4"))
                                 .string();
    EncodeJob job;
    {
        std::lock_guard lock(storeMutex_);
        job.files = StoreFor(worldId).Files();
    }
    job.output = file;
    job.title = RenderTitle(WorldTitle(worldId), kWidth, kHeight);
    return exporter_.Start(std::move(job), error);
}

}  // namespace timelapse
