/*
 * Turns a list of JPEG files into one MP4. EncodeTimelapse reads and decodes the files in order,
 * draws the closing bar and title over the last second, and hands each picture to a Writer, which
 * converts it to YUV, encodes it and muxes the packets. The first readable frame opens the Writer,
 * because its size sets the video's; Write then runs once per frame and Finish once at the end.
 * Counts and error text gather in the Writer's result, which the caller gets as a copy. The video
 * grows in a ".part" file that takes its final name only after Finish and is removed on failure or
 * cancelling.
 */
#include "app/timelapse/TimelapseEncoder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/timelapse/AvHandles.h"
#include "app/timelapse/AvLibrary.h"
#include "app/timelapse/FrameJpeg.h"
#include "engine/core/Log.h"

namespace timelapse {

namespace {

// The output file: the trailer-less file is closed (and its I/O context freed) on every path out.
struct OutputFree {
    void operator()(AVFormatContext* f) const {
        // avformat_free_context does not close pb, and it frees the struct that holds it, so the
        // I/O goes first. pb is null when Open failed before avio_open or when Finish has closed
        // the file.
        if (f->pb) avio_closep(&f->pb);
        avformat_free_context(f);
    }
};

std::string AvError(int code) {
    // RecorderSaving searches the message for "disk is full" to choose what the player is told, so
    // this wording has to keep those words.
    if (code == AVERROR(ENOSPC)) return "the disk is full";
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The closing bar: a dark band along the bottom with a cyan bar that fills over the last second.
void DrawClosingBar(RgbaImage& image, float fill) {
    const int h = image.height, w = image.width;
    // At 360 × 640 the band is 26 and the margin 18: the dark strip starts at row 588, the bar
    // covers rows 601 to 626, and a fill of 0.5 colours columns 18 to 179. The lower limits keep
    // the bar visible in tiny pictures.
    const int band = std::max(6, h / 24), margin = std::max(4, w / 20);
    const int top = h - band * 2, barTop = top + band / 2, barBottom = barTop + band;
    const int filled = margin + static_cast<int>((w - 2 * margin) * std::clamp(fill, 0.0f, 1.0f));
    for (int y = std::max(0, top); y < h; ++y) {
        uint8_t* row = image.rgba.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            uint8_t* p = row + x * 4;
            const bool inBar = y >= barTop && y < barBottom && x >= margin && x < w - margin;
            if (inBar && x < filled) {
                p[0] = 90, p[1] = 220, p[2] = 255;
            } else if (inBar) {
                // Dividing before adding keeps each sum within a byte: 255 becomes at most 125
                // here, or 145 in blue. Alpha stays as it was.
                p[0] = static_cast<uint8_t>(p[0] / 3 + 40), p[1] = static_cast<uint8_t>(p[1] / 3 + 40),
                p[2] = static_cast<uint8_t>(p[2] / 3 + 60);
            } else {
                p[0] = static_cast<uint8_t>(p[0] / 2 + 8), p[1] = static_cast<uint8_t>(p[1] / 2 + 8),
                p[2] = static_cast<uint8_t>(p[2] / 2 + 24);
            }
        }
    }
}

// Holds the FFmpeg objects of one output file. A method that returns false ends the job: the
// caller takes the reason from result and drops the file.
class Writer {
public:
    EncodeResult result;

    bool Open(const std::string& path, int width, int height, const EncodeJob& job) {
        const char* name = ChooseVideoEncoder();
        const AVCodec* codec = name ? avcodec_find_encoder_by_name(name) : nullptr;
        if (!codec) {
            result.message = "this system's FFmpeg has no H.264 or MPEG-4 video encoder";
            return false;
        }
        result.codec = name;
        if (result.codec != "libx264" && result.codec != "h264")
            engine::Log::Warning(
                std::string("No H.264 encoder in this FFmpeg; the time-lapse is written as ") + name);
        AVFormatContext* raw = nullptr;
        // The format is named outright because the path ends in ".part", from which FFmpeg could
        // not guess MP4.
        if (avformat_alloc_output_context2(&raw, nullptr, "mp4", path.c_str()) < 0 || !raw) {
            result.message = "this system's FFmpeg cannot write MP4 files";
            return false;
        }
        out_.reset(raw);
        stream_ = avformat_new_stream(out_.get(), nullptr);
        ctx_.reset(avcodec_alloc_context3(codec));
        if (!stream_ || !ctx_) {
            result.message = "out of memory";
            return false;
        }
        ctx_->width = width;
        ctx_->height = height;
        ctx_->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one frame, so pts is simply a frame count: at 30 fps, pts 45 is shown at 1.5
        // s.
        ctx_->time_base = {1, job.fps};
        ctx_->framerate = {job.fps, 1};
        // A key frame at least every two seconds (60 frames at 30 fps) gives players points to
        // seek to.
        ctx_->gop_size = job.fps * 2;
        ctx_->max_b_frames = 0;  // every frame stands on its own in time: no reordering at the ends
        ctx_->thread_count = std::max(1, job.threads);
        // MP4 stores the codec's headers once for the whole file instead of in the key frames. The
        // encoder reads this flag while opening, so it has to be set before avcodec_open2.
        if (out_->oformat->flags & AVFMT_GLOBALHEADER) ctx_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // preset and crf are libx264's own options, where crf aims at constant quality; the other
        // encoders are given an average bit rate instead.
        if (result.codec == "libx264") {
            av_opt_set(ctx_->priv_data, "preset", "veryfast", 0);
            av_opt_set(ctx_->priv_data, "crf", "22", 0);
        } else {
            ctx_->bit_rate = 2'500'000;
        }
        int err = avcodec_open2(ctx_.get(), codec, nullptr);
        if (err < 0) {
            result.message = std::string("the ") + name + " encoder would not start: " + AvError(err);
            return false;
        }
        // Copied only after the encoder has opened, since opening is what fills in the global
        // headers that the MP4 header needs.
        avcodec_parameters_from_context(stream_->codecpar, ctx_.get());
        // Only a wish: avformat_write_header may pick another time base, which is why Send
        // rescales every packet.
        stream_->time_base = ctx_->time_base;
        err = avio_open(&out_->pb, path.c_str(), AVIO_FLAG_WRITE);
        if (err < 0) {
            result.message = "cannot write \"" + path + "\": " + AvError(err);
            return false;
        }
        err = avformat_write_header(out_.get(), nullptr);
        if (err < 0) {
            result.message = "cannot write \"" + path + "\": " + AvError(err);
            return false;
        }
        frame_.reset(av_frame_alloc());
        packet_.reset(av_packet_alloc());
        frame_->format = ctx_->pix_fmt;
        frame_->width = width;
        frame_->height = height;
        // Allocates the planes from the format and size set just above, so those have to come
        // first.
        if (av_frame_get_buffer(frame_.get(), 0) < 0) {
            result.message = "out of memory";
            return false;
        }
        return true;
    }

    bool Write(const RgbaImage& image) {
        // The encoder may still hold a reference to the last picture's buffer; this gives the
        // frame a fresh one in that case, so that the new pixels do not overwrite a picture still
        // being encoded.
        if (av_frame_make_writable(frame_.get()) < 0) {
            result.message = "out of memory";
            return false;
        }
        // Frames of another size (a recording from before the game's look changed) are scaled to fit.
        sws_.reset(sws_getCachedContext(sws_.release(), image.width, image.height, AV_PIX_FMT_RGBA,
                                        ctx_->width, ctx_->height, ctx_->pix_fmt, SWS_BILINEAR, nullptr,
                                        nullptr, nullptr));
        if (!sws_) {
            result.message = "a frame cannot be converted for the video";
            return false;
        }
        // Through a padded frame of FFmpeg's own: its converters read past the end of a row.
        if (!rgba_ || rgba_->width != image.width || rgba_->height != image.height) {
            rgba_.reset(av_frame_alloc());
            rgba_->format = AV_PIX_FMT_RGBA;
            rgba_->width = image.width;
            rgba_->height = image.height;
            if (av_frame_get_buffer(rgba_.get(), 0) < 0) {
                // Dropped so that the size check above cannot later take a frame without pixels
                // for a usable one.
                rgba_.reset();
                result.message = "out of memory";
                return false;
            }
        }
        const size_t row = static_cast<size_t>(image.width) * 4;
        // Row by row, because linesize may be wider than the pixels. The image has to hold width ×
        // height × 4 bytes.
        for (int y = 0; y < image.height; ++y)
            std::memcpy(rgba_->data[0] + y * rgba_->linesize[0], image.rgba.data() + y * row, row);
        sws_scale(sws_.get(), rgba_->data, rgba_->linesize, 0, image.height, frame_->data, frame_->linesize);
        // Counts frames written rather than files read, so a damaged file leaves no gap in time.
        frame_->pts = pts_++;
        return Send(frame_.get());
    }

    // The order matters: the null frame drains the encoder, the trailer then writes the MP4 index
    // that players need, and closing comes last.
    bool Finish() {
        if (!Send(nullptr)) return false;
        int err = av_write_trailer(out_.get());
        if (err < 0) {
            result.message = "cannot finish the video: " + AvError(err);
            return false;
        }
        // Closing writes out what is still buffered, so a full disk may show up only here.
        err = avio_closep(&out_->pb);
        if (err < 0 || (out_->pb && out_->pb->error < 0)) {
            result.message = "cannot finish the video: " + AvError(err);
            return false;
        }
        return true;
    }

private:
    // Passes one frame to the encoder, or null to drain it, and writes whatever packets are ready.
    // One call may yield no packet or several.
    bool Send(AVFrame* frame) {
        int err = avcodec_send_frame(ctx_.get(), frame);
        if (err < 0) {
            result.message = "the video encoder failed: " + AvError(err);
            return false;
        }
        while ((err = avcodec_receive_packet(ctx_.get(), packet_.get())) == 0) {
            // Without a duration the container gives the last frame none, and players cut it.
            if (packet_->duration <= 0) packet_->duration = 1;
            // Moves the times from frames to the container's ticks: with a stream time base of
            // 1/15360, frame 45 at 30 fps becomes 23040.
            av_packet_rescale_ts(packet_.get(), ctx_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            err = av_interleaved_write_frame(out_.get(), packet_.get());
            // Writes are buffered, so an earlier failure may be recorded in pb->error although
            // this call itself reports success.
            if (err < 0 || out_->pb->error < 0) {
                result.message = "cannot write the video: " + AvError(err < 0 ? err : out_->pb->error);
                return false;
            }
        }
        // Both are normal ends of the loop: EAGAIN means the encoder wants another frame, EOF that
        // it is drained.
        return err == AVERROR(EAGAIN) || err == AVERROR_EOF;
    }

    std::unique_ptr<AVFormatContext, OutputFree> out_;
    std::unique_ptr<AVCodecContext, CodecFree> ctx_;
    std::unique_ptr<AVFrame, FrameFree> frame_;
    std::unique_ptr<AVFrame, FrameFree> rgba_;
    std::unique_ptr<AVPacket, PacketFree> packet_;
    std::unique_ptr<SwsContext, SwsFree> sws_;
    // Owned by out_ and freed with it.
    AVStream* stream_ = nullptr;
    int64_t pts_ = 0;
};

}  // namespace

const char* ChooseVideoEncoder() {
    // A failed load counts as having no encoder. The name returned is a string literal, so it
    // stays valid.
    if (std::string error; !LoadFfmpeg(error)) return nullptr;
    for (const char* name : {"libx264", "libopenh264", "h264", "mpeg4"})
        if (avcodec_find_encoder_by_name(name)) return name;
    return nullptr;
}

EncodeResult EncodeTimelapse(const EncodeJob& job, const std::function<void(float)>& progress,
                             const std::atomic<bool>* cancel) {
    namespace fs = std::filesystem;
    EncodeResult result;
    if (!LoadFfmpeg(result.message)) return result;
    QuietFfmpegLog();
    const std::string part = job.output + ".part";
    Writer writer;
    bool opened = false;
    std::vector<uint8_t> bytes;
    RgbaImage image;
    const int total = static_cast<int>(job.files.size());
    const int fps = std::max(1, job.fps);
    // Removes the partial file, if there is one, and passes the result through. A failed removal
    // is ignored so that it cannot hide the real reason.
    auto fail = [&](EncodeResult r) {
        std::error_code ec;
        fs::remove(part, ec);
        return r;
    };
    for (int i = 0; i < total; ++i) {
        // Checked once per file, so cancelling waits for the frame in hand to finish.
        if (cancel && cancel->load()) {
            result = writer.result;
            result.ok = false;
            result.cancelled = true;
            result.message = "cancelled";
            return fail(result);
        }
        std::string why;
        if (!ReadFile(job.files[i], bytes) || !DecodeJpeg(bytes, image, why)) {
            engine::Log::Warning("Time-lapse frame \"" + job.files[i] + "\" is damaged and left out" +
                                 (why.empty() ? std::string() : ": " + why));
            ++writer.result.skipped;
            continue;
        }
        if (!opened) {
            // H.264 in 4:2:0 wants even sides.
            if (!writer.Open(part, image.width & ~1, image.height & ~1, job)) return fail(writer.result);
            opened = true;
        }
        // Counted by place in the list. With 90 files at 30 fps, file 60 has 29 after it and fills
        // the bar to 1/30, and file 89 fills it whole.
        const int fromEnd = total - 1 - i;
        if (fromEnd < fps) {
            // Counts from 1, also when the whole video is shorter than a second: with 10 files at
            // 30 fps the title still starts its fade on the first, while the bar starts at 0.7.
            const float into =
                static_cast<float>(std::min(fps, total) - fromEnd);  // frames of the last second so far
            DrawClosingBar(image, 1.0f - static_cast<float>(fromEnd) / fps);
            // The name fades in over the first quarter of that second and stays.
            BlendTitle(image, job.title, into / std::max(1.0f, fps * 0.25f));
        }
        if (!writer.Write(image)) return fail(writer.result);
        ++writer.result.frames;
        // The extra step in the divisor holds back full progress until the file is finished and
        // renamed: 90 files end at 90/91 here.
        if (progress) progress(static_cast<float>(i + 1) / static_cast<float>(total + 1));
    }
    if (!opened) {
        writer.result.message =
            total == 0 ? "nothing has been recorded yet" : "every recorded frame is damaged";
        return fail(writer.result);
    }
    if (!writer.Finish()) return fail(writer.result);
    std::error_code ec;
    // The part file lies in the same folder, so this is a rename within one file system and
    // replaces an older file of that name in one step.
    fs::rename(part, job.output, ec);
    if (ec) {
        writer.result.message = "cannot write \"" + job.output + "\": " + ec.message();
        return fail(writer.result);
    }
    if (progress) progress(1.0f);
    result = writer.result;
    result.ok = true;
    return result;
}

}  // namespace timelapse
