#pragma once
// AvLibrary: FFmpeg's libraries, loaded when the time-lapse first codes a frame or a video, not with the
// executable: they pull in dozens of codec, display and network libraries that a headless run or a game
// without a time-lapse never needs. Include this instead of FFmpeg's headers; the FFmpeg functions the
// time-lapse calls go through a table filled by LoadFfmpeg.

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace timelapse {

// Loads libavutil, libswscale, libavcodec and libavformat of the versions the game was built with (once a
// process). False with a one-line reason when one is missing or lacks a function.
bool LoadFfmpeg(std::string& error);

}  // namespace timelapse

#define SW_AV_FUNCTIONS(X)             \
    X(av_find_best_stream)             \
    X(av_frame_alloc)                  \
    X(av_frame_free)                   \
    X(av_frame_get_buffer)             \
    X(av_frame_make_writable)          \
    X(av_interleaved_write_frame)      \
    X(av_log_set_level)                \
    X(av_opt_set)                      \
    X(av_packet_alloc)                 \
    X(av_packet_free)                  \
    X(av_packet_rescale_ts)            \
    X(av_packet_unref)                 \
    X(av_read_frame)                   \
    X(av_strerror)                     \
    X(av_write_trailer)                \
    X(avcodec_alloc_context3)          \
    X(avcodec_find_decoder)            \
    X(avcodec_find_encoder)            \
    X(avcodec_find_encoder_by_name)    \
    X(avcodec_free_context)            \
    X(avcodec_open2)                   \
    X(avcodec_parameters_from_context) \
    X(avcodec_parameters_to_context)   \
    X(avcodec_receive_frame)           \
    X(avcodec_receive_packet)          \
    X(avcodec_send_frame)              \
    X(avcodec_send_packet)             \
    X(avformat_alloc_output_context2)  \
    X(avformat_close_input)            \
    X(avformat_find_stream_info)       \
    X(avformat_free_context)           \
    X(avformat_new_stream)             \
    X(avformat_open_input)             \
    X(avformat_write_header)           \
    X(avio_closep)                     \
    X(avio_open)                       \
    X(sws_freeContext)                 \
    X(sws_getCachedContext)            \
    X(sws_getContext)                  \
    X(sws_scale)

namespace timelapse::av {
// Each entry point's type, taken before the names below stand for the table.
#define SW_AV_POINTER(name)             \
    using t_##name = decltype(&::name); \
    extern t_##name p_##name;
SW_AV_FUNCTIONS(SW_AV_POINTER)
#undef SW_AV_POINTER
}  // namespace timelapse::av

#define av_find_best_stream ::timelapse::av::p_av_find_best_stream
#define av_frame_alloc ::timelapse::av::p_av_frame_alloc
#define av_frame_free ::timelapse::av::p_av_frame_free
#define av_frame_get_buffer ::timelapse::av::p_av_frame_get_buffer
#define av_frame_make_writable ::timelapse::av::p_av_frame_make_writable
#define av_interleaved_write_frame ::timelapse::av::p_av_interleaved_write_frame
#define av_log_set_level ::timelapse::av::p_av_log_set_level
#define av_opt_set ::timelapse::av::p_av_opt_set
#define av_packet_alloc ::timelapse::av::p_av_packet_alloc
#define av_packet_free ::timelapse::av::p_av_packet_free
#define av_packet_rescale_ts ::timelapse::av::p_av_packet_rescale_ts
#define av_packet_unref ::timelapse::av::p_av_packet_unref
#define av_read_frame ::timelapse::av::p_av_read_frame
#define av_strerror ::timelapse::av::p_av_strerror
#define av_write_trailer ::timelapse::av::p_av_write_trailer
#define avcodec_alloc_context3 ::timelapse::av::p_avcodec_alloc_context3
#define avcodec_find_decoder ::timelapse::av::p_avcodec_find_decoder
#define avcodec_find_encoder ::timelapse::av::p_avcodec_find_encoder
#define avcodec_find_encoder_by_name ::timelapse::av::p_avcodec_find_encoder_by_name
#define avcodec_free_context ::timelapse::av::p_avcodec_free_context
#define avcodec_open2 ::timelapse::av::p_avcodec_open2
#define avcodec_parameters_from_context ::timelapse::av::p_avcodec_parameters_from_context
#define avcodec_parameters_to_context ::timelapse::av::p_avcodec_parameters_to_context
#define avcodec_receive_frame ::timelapse::av::p_avcodec_receive_frame
#define avcodec_receive_packet ::timelapse::av::p_avcodec_receive_packet
#define avcodec_send_frame ::timelapse::av::p_avcodec_send_frame
#define avcodec_send_packet ::timelapse::av::p_avcodec_send_packet
#define avformat_alloc_output_context2 ::timelapse::av::p_avformat_alloc_output_context2
#define avformat_close_input ::timelapse::av::p_avformat_close_input
#define avformat_find_stream_info ::timelapse::av::p_avformat_find_stream_info
#define avformat_free_context ::timelapse::av::p_avformat_free_context
#define avformat_new_stream ::timelapse::av::p_avformat_new_stream
#define avformat_open_input ::timelapse::av::p_avformat_open_input
#define avformat_write_header ::timelapse::av::p_avformat_write_header
#define avio_closep ::timelapse::av::p_avio_closep
#define avio_open ::timelapse::av::p_avio_open
#define sws_freeContext ::timelapse::av::p_sws_freeContext
#define sws_getCachedContext ::timelapse::av::p_sws_getCachedContext
#define sws_getContext ::timelapse::av::p_sws_getContext
#define sws_scale ::timelapse::av::p_sws_scale
