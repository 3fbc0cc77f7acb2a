// The time-lapse's frame store and its video: frames that survive a restart and stay bounded, and videos
// that read back whole with libavformat — damaged frames left out, failures explained, a cancel clean.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "app/timelapse/FrameJpeg.h"
#include "app/timelapse/TimelapseEncoder.h"
#include "app/timelapse/TimelapseExporter.h"
#include "app/timelapse/TimelapseFrames.h"
#include "app/timelapse/TimelapsePacer.h"
#include "app/timelapse/TimelapseRecorder.h"
#include "app/timelapse/TimelapseTitle.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontLibrary.h"

#include "app/timelapse/AvLibrary.h"

namespace fs = std::filesystem;
using namespace timelapse;

namespace {

// Gives each test a folder of its own, named after the process and the test, so that parallel runs
// do not mix their frames. With SW_KEEP set in the environment the folder is left behind, and the
// videos in it can be looked at.
class TimelapseTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("sw_timelapse_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!getenv("SW_KEEP")) fs::remove_all(dir_);
    }

    // A frame whose red channel tells its place in the recording.
    static std::vector<uint8_t> Frame(int index, int w = 64, int h = 112) {
        RgbaImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
        for (size_t p = 0; p < img.rgba.size(); p += 4) {
            // Climbs by 10 a frame and stays within a byte: index 0 gives 20, index 21 gives 230,
            // and index 22 starts again at 20.
            img.rgba[p] = static_cast<uint8_t>(20 + (index * 10) % 220);
            img.rgba[p + 1] = 80;
            img.rgba[p + 2] = 160;
            img.rgba[p + 3] = 255;
        }
        std::string error;
        auto jpeg = EncodeJpeg(img, error);
        // An empty result is how EncodeJpeg reports failure. This has to be EXPECT, since the
        // fatal ASSERT macros return without a value and the function returns one.
        EXPECT_FALSE(jpeg.empty()) << error;
        return jpeg;
    }

    // The colour follows the store's own count, not i, so a recording carried on after a restart
    // also carries on its colours. A failed assert leaves only this function, not the test that
    // called it.
    void Record(TimelapseFrames& frames, int n) {
        for (int i = 0; i < n; ++i) {
            std::string error;
            ASSERT_TRUE(frames.Add(Frame(frames.count()), error)) << error;
        }
    }

    fs::path dir_;
};

// Stays all zero when the video cannot be opened, so a check on the frame count fails instead of
// reading stale numbers. Packets are counted apart from frames to show that what was stored and
// what decodes agree.
struct VideoInfo {
    int frames = 0, packets = 0, width = 0, height = 0;
    double seconds = 0;
    std::vector<int> red;   // each frame's red at the top-left quarter, in play order
    std::vector<int> band;  // each frame's brightest luma in the rows asked for
};

// Reads the video back as a player would: container, stream and every decoded frame; rows [bandTop,
// bandBottom) are searched for the brightest pixel, into `band`.
VideoInfo ReadVideo(const std::string& path, int bandTop = 0, int bandBottom = 0) {
    VideoInfo info;
    // Comes before the libav calls below; if the libraries cannot be loaded, the result is the
    // empty info.
    if (std::string error; !timelapse::LoadFfmpeg(error)) return info;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) return info;
    avformat_find_stream_info(fmt, nullptr);
    int s = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s >= 0) {
        AVStream* st = fmt->streams[s];
        info.width = st->codecpar->width;
        info.height = st->codecpar->height;
        // The container's duration is in units of AV_TIME_BASE and is negative when unknown, in
        // which case seconds stays 0.
        if (fmt->duration > 0) info.seconds = fmt->duration / static_cast<double>(AV_TIME_BASE);
        const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(ctx, st->codecpar);
        avcodec_open2(ctx, codec, nullptr);
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        // A packet may yield no frame or several, so this takes frames until the decoder has no
        // more to give for now. It runs after each packet read and once more after the flush.
        auto drain = [&] {
            while (avcodec_receive_frame(ctx, frame) == 0) {
                ++info.frames;
                // Y of a flat colour follows its red closely enough to tell the order.
                info.red.push_back(frame->data[0][frame->linesize[0] * 4 + 4]);
                // Rows are reached through linesize, which can be wider than the picture because
                // of padding. With the default empty band the loops do not run and 0 is stored, so
                // band keeps one entry a frame.
                int brightest = 0;
                for (int y = bandTop; y < bandBottom; ++y)
                    for (int x = 0; x < frame->width; ++x)
                        brightest = std::max<int>(brightest, frame->data[0][frame->linesize[0] * y + x]);
                info.band.push_back(brightest);
            }
        };
        while (av_read_frame(fmt, pkt) >= 0) {
            if (pkt->stream_index == s) {
                ++info.packets;
                avcodec_send_packet(ctx, pkt);
            }
            // Needed on each round, for other streams' packets too: av_read_frame hands over a new
            // reference each time, and the old one would leak.
            av_packet_unref(pkt);
            drain();
        }
        // A null packet tells the decoder that the input has ended, so it gives up the frames it
        // held back for reordering. Without it the last frames could be missing from the count.
        avcodec_send_packet(ctx, nullptr);
        drain();
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&ctx);
    }
    avformat_close_input(&fmt);
    return info;
}

TEST_F(TimelapseTest, RecordedFramesPlayBackInOrderWithTheirSizeAndLength) {
    TimelapseFrames frames((dir_ / "w").string());
    Record(frames, 45);
    EncodeJob job{frames.Files(), (dir_ / "out.mp4").string(), 30, 2};
    std::vector<float> progress;
    EncodeResult r = EncodeTimelapse(
        job, [&](float p) { progress.push_back(p); }, nullptr);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_FALSE(r.codec.empty());
    VideoInfo v = ReadVideo(job.output);
    EXPECT_EQ(v.frames, 45);
    EXPECT_EQ(v.width, 64);
    EXPECT_EQ(v.height, 112);
    // 45 frames at 30 a second last 1.5 s. The tolerance is less than one frame's 0.033 s, so a
    // frame too many or too few is noticed.
    EXPECT_NEAR(v.seconds, 1.5, 0.02);
    // Frames 0..21 get brighter one by one (the wrap of the test colour comes at 22); the closing bar
    // covers only the bottom rows.
    for (int i = 1; i < 21; ++i) EXPECT_GT(v.red[i], v.red[i - 1]) << "frame " << i;
    // An empty list would pass the sorting check and make back() undefined, so it is ruled out
    // first.
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_FALSE(fs::exists(job.output + ".part"));
}

// The finished files alone say how far a recording has got. Three frames make the next name
// 000004.jpg, the very name that the half-written file was meant for, so it must neither be
// counted nor get in the way.
TEST_F(TimelapseTest, ARestartCarriesOnTheSameRecordingAndDropsAHalfWrittenFrame) {
    const std::string folder = (dir_ / "w").string();
    {
        TimelapseFrames frames(folder);
        Record(frames, 3);
    }
    std::ofstream(fs::path(folder) / "000004.jpg.tmp") << "cut short";
    TimelapseFrames again(folder);
    EXPECT_EQ(again.count(), 3);
    Record(again, 1);
    auto files = again.Files();
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(fs::path(files.back()).filename(), "000004.jpg");
    EXPECT_FALSE(fs::exists(fs::path(folder) / "000004.jpg.tmp"));
}

TEST_F(TimelapseTest, StorageStaysUnderItsBoundOverALongWorld) {
    const std::string folder = (dir_ / "w").string();
    const uint64_t oneFrame = Frame(0).size();
    struct Case {
        FrameLimits limits;
        // Each case can reach only one of the two bounds: 16 frames come nowhere near 1 GiB, and
        // ten frames' worth of bytes is full long before 100000 frames.
        const char* what;
    } cases[] = {{{16, 1ull << 30}, "frame count"}, {{100000, oneFrame * 10}, "bytes"}};
    for (const Case& c : cases) {
        // The second case needs an empty folder, or it would carry on the first one's recording.
        fs::remove_all(folder);
        TimelapseFrames frames(folder, c.limits);
        Record(frames, 300);
        EXPECT_LE(frames.count(), c.limits.maxFrames) << c.what;
        EXPECT_LE(frames.bytes(), c.limits.maxBytes) << c.what;
        // Keeps the bounds from being met by throwing nearly everything away.
        EXPECT_GE(frames.count(), 4) << c.what;
        // Each thinning raises the stride, which TimelapsePacer takes as the number of times to
        // double its wait. The first frame has to survive them all, so the video still opens on
        // the start of the world.
        EXPECT_GT(frames.stride(), 2) << c.what;
        EXPECT_EQ(fs::path(frames.Files().front()).filename(), "000001.jpg") << c.what;
        // The pace survives a restart too.
        EXPECT_EQ(TimelapseFrames(folder, c.limits).stride(), frames.stride()) << c.what;
    }
}

TEST_F(TimelapseTest, DamagedFramesAreLeftOutAndTheRestExported) {
    TimelapseFrames frames((dir_ / "w").string());
    Record(frames, 10);
    auto files = frames.Files();
    fs::resize_file(files[3], fs::file_size(files[3]) / 2);  // truncated by a crash
    std::ofstream(files[6], std::ios::trunc) << "not a picture at all";
    std::ofstream(files[7], std::ios::trunc);  // empty
    EncodeJob job{files, (dir_ / "out.mp4").string()};
    EncodeResult r = EncodeTimelapse(job, {}, nullptr);
    ASSERT_TRUE(r.ok) << r.message;
    // Frames 3, 6 and 7 are damaged in three different ways: cut in half, replaced by text, and
    // empty. That leaves 7 of 10, and both packets and decoded frames must be 7, so no blank
    // stands in for a lost one.
    EXPECT_EQ(r.skipped, 3);
    VideoInfo v = ReadVideo(job.output);
    EXPECT_EQ(v.packets, 7);
    EXPECT_EQ(v.frames, 7);

    // Frames from before the game's look changed (another size) are scaled to the video's.
    std::string error;
    // The store now lists eleven files, three of them still damaged, so eight frames are expected.
    // The video keeps the width of 64 from the earlier frames, not the 40 of the newcomer.
    ASSERT_TRUE(frames.Add(Frame(3, 40, 40), error)) << error;
    EncodeJob mixed{frames.Files(), (dir_ / "mixed.mp4").string()};
    ASSERT_TRUE(EncodeTimelapse(mixed, {}, nullptr).ok);
    VideoInfo m = ReadVideo(mixed.output);
    EXPECT_EQ(m.frames, 8);
    EXPECT_EQ(m.width, 64);

    // Nothing usable at all: a plain message and no file.
    EncodeResult none = EncodeTimelapse({{files[6], files[7]}, (dir_ / "none.mp4").string()}, {}, nullptr);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, "every recorded frame is damaged");
    EXPECT_FALSE(fs::exists(dir_ / "none.mp4"));
}

TEST_F(TimelapseTest, AnUnwritableDestinationExplainsItselfAndKeepsTheFrames) {
    TimelapseFrames frames((dir_ / "w").string());
    Record(frames, 5);
    // A plain file where a folder is needed makes the paths below it impossible to create,
    // whatever rights the test runs with.
    std::ofstream(dir_ / "afile") << "x";
    EncodeJob job{frames.Files(), (dir_ / "afile" / "out.mp4").string()};
    EncodeResult r = EncodeTimelapse(job, {}, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("cannot write"), std::string::npos) << r.message;
    // Counted by a store opened afresh on the folder, so it is the files on disk that are shown to
    // be intact.
    EXPECT_EQ(TimelapseFrames((dir_ / "w").string()).count(), 5);

    // The store itself refuses plainly when its folder cannot be made.
    TimelapseFrames blocked((dir_ / "afile" / "w").string());
    // Constructing the store on such a path reports nothing; the failure shows in the first Add,
    // which must give a message and leave the count at 0.
    std::string error;
    EXPECT_FALSE(blocked.Add(Frame(0), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(blocked.count(), 0);
}

TEST_F(TimelapseTest, ACancelledExportStopsAndLeavesNoFile) {
    TimelapseFrames frames((dir_ / "w").string());
    Record(frames, 30);
    std::atomic<bool> cancel{false};
    EncodeJob job{frames.Files(), (dir_ / "out.mp4").string()};
    EncodeResult r = EncodeTimelapse(
        job,
        [&](float p) {
            // Cancels from inside the progress callback once the export is past three tenths, so
            // that there is work under way to clean up. The flag is atomic because the encoder
            // takes a pointer to one.
            if (p > 0.3f) cancel = true;
        },
        &cancel);
    EXPECT_FALSE(r.ok);
    // Tells a cancel apart from a failure, as ok is false for both.
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(fs::exists(job.output));
    EXPECT_FALSE(fs::exists(job.output + ".part"));
    EXPECT_EQ(frames.count(), 30);
}

TEST_F(TimelapseTest, AWorldLeftMidExportFinishesWithTheFramesStillThere) {
    // Moving on prunes old recordings; an export already under way reads what is left and ends whole.
    TimelapseFrames frames((dir_ / "w").string());
    Record(frames, 20);
    // The list of files is taken before the export starts, so the later Clear removes files that
    // the job still names.
    EncodeJob job{frames.Files(), (dir_ / "out.mp4").string()};
    bool pruned = false;
    EncodeResult r = EncodeTimelapse(
        job,
        [&](float p) {
            // The pruned flag makes this happen once, at the first report past the half. Files
            // gone by the time they are read count as skipped, like damaged ones, and the export
            // still succeeds.
            if (p > 0.5f && !pruned) {
                pruned = true;
                frames.Clear();
            }
        },
        nullptr);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_GT(r.skipped, 0);
    EXPECT_EQ(ReadVideo(job.output).frames, r.frames);
}

TEST(TimelapsePacerTest, FramesComeOftenerWhileBuildingAndHalfAsOftenPerThinning) {
    // The stride works as a power of two: stride 1 doubles the wait between frames and stride 2
    // makes it four times as long.
    struct Case {
        bool busy;
        int stride;
        double every;
    } cases[] = {{true, 0, TimelapsePacer::kBusyEvery},
                 {false, 0, TimelapsePacer::kIdleEvery},
                 {true, 2, TimelapsePacer::kBusyEvery * 4},
                 {false, 1, TimelapsePacer::kIdleEvery * 2}};
    for (const Case& c : cases) {
        TimelapsePacer pacer;
        int taken = 0;
        for (double t = 0; t < 600; t += 0.1) {
            // Reported at each step and before Due is asked, so the pacer counts as busy for the
            // whole run.
            if (c.busy) pacer.Activity(t);
            if (pacer.Due(t, c.stride)) ++taken;
        }
        // Over 600 s the count should be 600 divided by the wait. The margin of 2 takes in the
        // frame at time zero and the rounding to steps of 0.1 s.
        EXPECT_NEAR(taken, 600 / c.every, 2) << c.busy << " stride " << c.stride;
    }
    // A restart's clock starts from zero again: the next frame is due at once.
    TimelapsePacer pacer;
    // The first call is due because nothing was taken yet; it also sets the last time to 500, so
    // that the 1 that follows is a clock gone backwards.
    EXPECT_TRUE(pacer.Due(500, 0));
    EXPECT_TRUE(pacer.Due(1, 0));
}

TEST_F(TimelapseTest, VideosGoWhereXdgUserDirSaysElseToTheDataFolder) {
    // A stand-in xdg-user-dir first on the PATH, answering what each case sets.
    const fs::path bin = dir_ / "bin", videos = dir_ / "Videos", answer = dir_ / "answer";
    fs::create_directories(bin);
    fs::create_directories(videos);
    std::ofstream(bin / "xdg-user-dir")
        << "#!/bin/sh\n[ \"$1\" = VIDEOS ] && cat " << answer.string() << "\n";
    fs::permissions(bin / "xdg-user-dir", fs::perms::owner_all);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    // Makes the test folder the home folder, for the case in which the answer is the home folder
    // itself. xdg-user-dir gives that when no videos folder is set up, so it must not be taken for
    // one.
    setenv("HOME", dir_.c_str(), 1);
    struct Case {
        std::string says;
        std::string path;
        std::string expect;
    } cases[] = {
        {videos.string(), bin.string() + ":" + oldPath, videos.string()},
        {(dir_ / "gone").string(), bin.string() + ":" + oldPath, "data"},  // no such folder
        {dir_.string(), bin.string() + ":" + oldPath, "data"},             // the home folder itself
        {"relative/path", bin.string() + ":" + oldPath, "data"},
        {videos.string(), (dir_ / "empty").string(), "data"},  // no xdg-user-dir at all
    };
    for (const Case& c : cases) {
        // The answer ends in a line break, as the real tool's does, so VideosFolder has to strip
        // it before it looks for the folder.
        std::ofstream(answer, std::ios::trunc) << c.says << "\n";
        setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(VideosFolder("data"), c.expect) << c.says;
    }
    setenv("PATH", oldPath.c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
}

TEST(TimelapseRecorderTest, CompletedWorldsAreNumbered) {
    // The number goes before the extension, and a name without one gets .mp4.
    EXPECT_EQ(TimelapseRecorder::NumberedFile("out/run.mp4", 2), "out/run-2.mp4");
    EXPECT_EQ(TimelapseRecorder::NumberedFile("run", 1), "run-1.mp4");
}

TEST_F(TimelapseTest, JpegFramesRoundTripAndRefuseBadSizes) {
    RgbaImage img{8, 8, std::vector<uint8_t>(8 * 8 * 4, 200)};
    std::string error;
    auto jpeg = EncodeJpeg(img, error);
    RgbaImage back;
    ASSERT_TRUE(DecodeJpeg(jpeg, back, error)) << error;
    EXPECT_EQ(back.width, 8);
    // JPEG is lossy, so the grey of 200 may come back a few steps off.
    EXPECT_NEAR(back.rgba[0], 200, 6);
    // An 8 by 8 image needs 256 bytes of pixels and this one has none; the next has no size at
    // all. Both must be refused with an empty result.
    EXPECT_TRUE(EncodeJpeg(RgbaImage{8, 8, {}}, error).empty());
    EXPECT_TRUE(EncodeJpeg(RgbaImage{0, 0, {}}, error).empty());
}

// A plain frame of one colour (a station-grey) at this size.
std::vector<uint8_t> PlainFrame(int w, int h) {
    RgbaImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    // This grey has a brightness of about 100 out of 255, which leaves white type well over the 80
    // steps that the title test asks for.
    for (size_t p = 0; p < img.rgba.size(); p += 4)
        img.rgba[p] = 90, img.rgba[p + 1] = 100, img.rgba[p + 2] = 130, img.rgba[p + 3] = 255;
    std::string error;
    return EncodeJpeg(img, error);
}

TEST_F(TimelapseTest, TheWorldsNameShowsOverTheLastSecondOnly) {
    constexpr int kW = 180, kH = 320, kFps = 10, kFrames = 30;
    const TitleImage title = RenderTitle("World 3", kW, kH);
    if (title.empty()) GTEST_SKIP() << "no fonts on this system";
    ASSERT_EQ(title.image.width, kW);
    // With a height of 320 the name must start at row 160 or lower and end by row 294, since 320 /
    // 12 is 26.
    ASSERT_GE(title.top, kH / 2) << "near the bottom";
    ASSERT_LE(title.top + title.image.height, kH - kH / 12) << "clear of the closing bar";
    TimelapseFrames frames((dir_ / "w").string());
    for (int i = 0; i < kFrames; ++i) {
        std::string error;
        ASSERT_TRUE(frames.Add(PlainFrame(kW, kH), error)) << error;
    }
    EncodeJob plain{frames.Files(), (dir_ / "plain.mp4").string(), kFps, 2};
    // The two jobs differ only in title and output, so a difference between the videos comes from
    // the name, not from the encoding or the closing bar.
    EncodeJob named = plain;
    named.output = (dir_ / "named.mp4").string();
    named.title = title;
    ASSERT_TRUE(EncodeTimelapse(plain, {}, nullptr).ok);
    ASSERT_TRUE(EncodeTimelapse(named, {}, nullptr).ok);
    const int top = title.top, bottom = title.top + title.image.height;
    const VideoInfo a = ReadVideo(plain.output, top, bottom), b = ReadVideo(named.output, top, bottom);
    ASSERT_EQ(a.frames, kFrames);
    ASSERT_EQ(b.frames, kFrames);
    // At 10 frames a second the last second is frames 20 to 29. Up to 19 the two videos must
    // match; from 22 on the name must show. Frames 20 and 21 go unchecked, so a gradual appearance
    // passes.
    for (int i = 0; i < kFrames; ++i) {
        const int diff = b.band[i] - a.band[i];
        if (i < kFrames - kFps)
            EXPECT_NEAR(diff, 0, 2) << "frame " << i << " is before the last second";
        else if (i >= kFrames - kFps + kFps / 4)
            EXPECT_GT(diff, 80) << "frame " << i << " shows the name in white";
    }
    // The rows above the name are the plain frame's.
    const VideoInfo above = ReadVideo(named.output, 8, top - 8),
                    abovePlain = ReadVideo(plain.output, 8, top - 8);
    // Looks at the last frame, where the name is showing, and keeps 8 rows away from it so that
    // compression blur at its edge does not count.
    EXPECT_NEAR(above.band.back(), abovePlain.band.back(), 2);
}

TEST(TimelapseTitleTest, EveryScriptFitsTheFrameAndALongNameShrinks) {
    struct Case {
        const char* language;
        const char* text;
        bool shrinks;
    };
    const Case cases[] = {
        {"en", "World 3", false},
        {"ja", "ワールド 3", false},
        {"th", "โลก 3", false},
        {"de", "Weltraumbahnhofsbaustellenverwaltungswelt 12", true},
    };
    if (engine::ui::FontLibrary::FaceCount() == 0) GTEST_SKIP() << "no fonts on this system";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The language is shared by the whole process and has to be set before shaping and
        // drawing. It is put back to the empty string after the loop for the tests that follow.
        engine::ui::FontLibrary::SetLanguage(c.language);
        std::vector<engine::ui::ShapedGlyph> glyphs;
        engine::ui::FontLibrary::Shape(engine::ui::DecodeUtf8(c.text), 20, glyphs);
        // Glyph 0 is a font's mark for a character it does not have.
        for (const auto& g : glyphs) EXPECT_NE(g.glyph, 0u) << "a font has every character";
        const TitleImage t = RenderTitle(c.text, 360, 640);
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(c.shrinks, t.fontSize < kTitleSize) << "size " << t.fontSize;
        // The type (not its shadow) keeps a margin on both sides; the shadow fades out inside the image.
        int left = t.image.width, right = -1;
        // Finds the outermost columns with nearly solid, bright pixels, which leaves out the faint
        // or dark shadow. The starting values cross over, so if no such pixel exists, left stays
        // greater than right and the assert below fails.
        for (int y = 0; y < t.image.height; ++y)
            for (int x = 0; x < t.image.width; ++x) {
                const uint8_t* p = &t.image.rgba[(static_cast<size_t>(y) * t.image.width + x) * 4];
                if (p[3] > 200 && p[0] > 200) left = std::min(left, x), right = std::max(right, x);
            }
        ASSERT_LE(left, right) << "white type is drawn";
        // A twentieth of 360 is 18, so the type must lie between columns 18 and 342.
        EXPECT_GE(left, 360 / 20);
        EXPECT_LE(right, 360 - 360 / 20);
        if (!c.shrinks) EXPECT_GT(right - left, 40) << "the name reads at a glance";
        // The top and bottom rows must be almost transparent, or the shadow would end in a visible
        // straight edge across the frame.
        for (int x = 0; x < t.image.width; ++x) {
            EXPECT_LT(t.image.rgba[(static_cast<size_t>(x)) * 4 + 3], 40) << "top row, column " << x;
            EXPECT_LT(t.image.rgba[(static_cast<size_t>(t.image.height - 1) * t.image.width + x) * 4 + 3],
                      40);
        }
        if (getenv("SW_KEEP")) {
            // A look at it over a light frame, the hardest to read on.
            RgbaImage shown{360, 640, std::vector<uint8_t>(360 * 640 * 4, 0)};
            for (size_t p = 0; p < shown.rgba.size(); p += 4)
                shown.rgba[p] = 150, shown.rgba[p + 1] = 170, shown.rgba[p + 2] = 200,
                shown.rgba[p + 3] = 255;
            // Drawn at full strength over an opaque background, so the picture shows the name at
            // its clearest.
            BlendTitle(shown, t, 1.0f);
            engine::WritePng(
                (fs::temp_directory_path() / (std::string("sw_title_") + c.language + ".png")).string(), 360,
                640, shown.rgba);
        }
    }
    engine::ui::FontLibrary::SetLanguage("");
}

}  // namespace
