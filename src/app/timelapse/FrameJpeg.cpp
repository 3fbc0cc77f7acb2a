/*
 * Turns one RGBA picture into JPEG bytes and back, in memory, through FFmpeg's MJPEG codec. Both
 * directions load the libraries first, since each FFmpeg call here goes through pointers that stay
 * null until then, and both pass the pixels through an RGBA frame of FFmpeg's own that the scaler
 * converts to or from the codec's format. Failures come back as a one-line reason in the error
 * string, with an empty vector or false. Codec contexts, frames and packets belong to a single
 * call; only the log level is process-wide.
 */
#include "app/timelapse/FrameJpeg.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "app/timelapse/AvHandles.h"
#include "app/timelapse/AvLibrary.h"

namespace timelapse {

namespace {

// Bounds both directions. At this limit a picture takes 8192 * 8192 * 4 = 268,435,456 bytes, so
// byte offsets into a frame still fit an int.
constexpr int kMaxSide = 8192;

// An RGBA frame of FFmpeg's own, aligned and padded as its converters expect to read and write.
std::unique_ptr<AVFrame, FrameFree> RgbaFrame(int width, int height) {
    std::unique_ptr<AVFrame, FrameFree> f(av_frame_alloc());
    f->format = AV_PIX_FMT_RGBA;
    f->width = width;
    f->height = height;
    // Alignment 0 lets FFmpeg choose what suits the CPU, so linesize may exceed width * 4. Format
    // and size must be set before this call.
    if (av_frame_get_buffer(f.get(), 0) < 0) return nullptr;
    return f;
}

}  // namespace

void QuietFfmpegLog() {
    if (std::string error; !LoadFfmpeg(error)) return;
    static std::once_flag once;
    // FFmpeg's own chatter goes to stderr; the game reports what matters in its own log.
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

std::vector<uint8_t> EncodeJpeg(const RgbaImage& image, std::string& error) {
    if (!LoadFfmpeg(error)) return {};
    QuietFfmpegLog();
    // The cast comes first so the product is computed in size_t. A 1920 x 1080 image must hold
    // exactly 8,294,400 bytes; the row copies below rely on that.
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxSide || image.height > kMaxSide ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "the frame has no usable size";
        return {};
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec) {
        error = "this FFmpeg has no JPEG encoder";
        return {};
    }
    std::unique_ptr<AVCodecContext, CodecFree> ctx(avcodec_alloc_context3(codec));
    ctx->width = image.width;
    ctx->height = image.height;
    // Full-range YUV, as JPEG uses, with colour at half resolution in both directions.
    ctx->pix_fmt = AV_PIX_FMT_YUVJ420P;
    // The encoder will not open without a time base; for a single picture its value does not
    // affect the image.
    ctx->time_base = {1, 30};
    // Selects constant quality, taken from global_quality, instead of a target bit rate.
    ctx->flags |= AV_CODEC_FLAG_QSCALE;
    ctx->global_quality = FF_QP2LAMBDA * 4;  // good enough to be re-coded once into the video
    ctx->thread_count = 1;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0) {
        error = "the JPEG encoder would not start";
        return {};
    }
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    frame->format = ctx->pix_fmt;
    frame->width = image.width;
    frame->height = image.height;
    frame->quality = ctx->global_quality;
    if (av_frame_get_buffer(frame.get(), 0) < 0) {
        error = "out of memory";
        return {};
    }
    auto rgba = RgbaFrame(image.width, image.height);
    std::unique_ptr<SwsContext, SwsFree> sws(sws_getContext(image.width, image.height, AV_PIX_FMT_RGBA,
                                                            image.width, image.height, AV_PIX_FMT_YUVJ420P,
                                                            SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!rgba || !sws) {
        error = "out of memory";
        return {};
    }
    const size_t row = static_cast<size_t>(image.width) * 4;
    // Copied row by row because the image is tightly packed while the frame's rows may carry
    // padding.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(rgba->data[0] + y * rgba->linesize[0], image.rgba.data() + y * row, row);
    sws_scale(sws.get(), rgba->data, rgba->linesize, 0, image.height, frame->data, frame->linesize);
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::vector<uint8_t> out;
    // The null frame marks the end of input, so the encoder hands over everything it still holds.
    if (avcodec_send_frame(ctx.get(), frame.get()) < 0 || avcodec_send_frame(ctx.get(), nullptr) < 0) {
        error = "the JPEG encoder refused the frame";
        return {};
    }
    while (avcodec_receive_packet(ctx.get(), packet.get()) == 0) {
        out.insert(out.end(), packet->data, packet->data + packet->size);
        av_packet_unref(packet.get());
    }
    if (out.empty()) error = "the JPEG encoder gave nothing";
    return out;
}

// Writes to out only after decoding and conversion setup have succeeded, so a failure leaves the
// caller's image as it was.
bool DecodeJpeg(const std::vector<uint8_t>& bytes, RgbaImage& out, std::string& error) {
    if (!LoadFfmpeg(error)) return false;
    QuietFfmpegLog();
    // A JPEG opens with SOI and closes with EOI; a file cut short by a crash has no EOI, and the decoder
    // would happily conceal the missing rows as grey.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[bytes.size() - 2] != 0xFF ||
        bytes[bytes.size() - 1] != 0xD9) {
        error = "not a whole JPEG";
        return false;
    }
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    if (!codec) {
        error = "this FFmpeg has no JPEG decoder";
        return false;
    }
    std::unique_ptr<AVCodecContext, CodecFree> ctx(avcodec_alloc_context3(codec));
    ctx->thread_count = 1;
    // Makes the decoder fail on damage it detects rather than patch it over.
    ctx->err_recognition = AV_EF_EXPLODE | AV_EF_CRCCHECK | AV_EF_BITSTREAM;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0) {
        error = "the JPEG decoder would not start";
        return false;
    }
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    // The decoder may read a little past the end: give it padded, zeroed room.
    std::vector<uint8_t> padded(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::copy(bytes.begin(), bytes.end(), padded.begin());
    // The packet only borrows these bytes: padded owns them and must live until the packet is
    // sent. The size leaves out the padding.
    packet->data = padded.data();
    packet->size = static_cast<int>(bytes.size());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    // The null packet ends the input so the one picture comes out at once. A frame can be returned
    // despite damage, hence the check of its flags too.
    if (avcodec_send_packet(ctx.get(), packet.get()) < 0 || avcodec_send_packet(ctx.get(), nullptr) < 0 ||
        avcodec_receive_frame(ctx.get(), frame.get()) < 0 || (frame->decode_error_flags != 0) ||
        (frame->flags & AV_FRAME_FLAG_CORRUPT)) {
        error = "the JPEG does not decode";
        return false;
    }
    // The size comes from the file's own header, so it is checked before the RGBA buffers are
    // allocated from it.
    if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxSide || frame->height > kMaxSide) {
        error = "the JPEG has no usable size";
        return false;
    }
    // The source format is read from the frame because JPEGs differ in colour subsampling. Width
    // and height stay the same; only the pixel format changes.
    std::unique_ptr<SwsContext, SwsFree> sws(
        sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                       frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    auto rgba = RgbaFrame(frame->width, frame->height);
    if (!sws || !rgba) {
        error = "the JPEG's pixel format cannot be converted";
        return false;
    }
    sws_scale(sws.get(), frame->data, frame->linesize, 0, frame->height, rgba->data, rgba->linesize);
    out.width = frame->width;
    out.height = frame->height;
    const size_t row = static_cast<size_t>(out.width) * 4;
    out.rgba.resize(row * out.height);
    // Drops the frame's row padding, giving the tightly packed layout that EncodeJpeg requires.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + y * row, rgba->data[0] + y * rgba->linesize[0], row);
    return true;
}

}  // namespace timelapse
