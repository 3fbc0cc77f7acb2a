/*
 * Turns one list of function names into three things: a type for each function, an extern pointer
 * to hold its address, and a macro that makes the plain name stand for that pointer.
 * FontLibraries.cpp expands the same list to define the pointers, fill them by name and set them
 * all back to null if one cannot be found. The order here matters: the real declarations come
 * first, then the types taken from them, then the macros. Code that includes this header writes
 * ordinary calls, but must have had true from LoadFontLibraries before the first one, since until
 * then the pointers are null.
 */
#pragma once
// FontLibraries: FreeType, HarfBuzz and fontconfig, loaded when texts are first shaped or the system's
// fonts first looked up, not with the executable, so that a process that draws no text (a headless run
// lays texts out from estimated advances) maps none of them nor what they pull in. Include this instead of
// their headers: the functions the toolkit calls go through a table filled by LoadFontLibraries.

#include <string>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace engine::ui {

// Loads the three libraries (once a process). False with a one-line reason when one is missing or lacks a
// function; texts then measure empty, as with no font at all.
bool LoadFontLibraries(std::string& error);

}  // namespace engine::ui

// X is applied to each name, so one list drives the declarations, the definitions, the lookup and
// the clearing. To add a function, put it here and add its macro at the end of this header.
// Without the macro, calls would refer to the library's own symbol and need linking against it.
// Once those macros exist, an X may use its argument only with # or ##, which keep the name as
// written; a plain use would expand to the pointer's name.
#define SW_FONT_FUNCTIONS(X)              \
    X(FT_Done_Face)                       \
    X(FT_Done_FreeType)                   \
    X(FT_Get_Char_Index)                  \
    X(FT_Init_FreeType)                   \
    X(FT_Load_Glyph)                      \
    X(FT_New_Face)                        \
    X(FT_Render_Glyph)                    \
    X(FT_Set_Pixel_Sizes)                 \
    X(FcCharSetHasChar)                   \
    X(FcConfigBuildFonts)                 \
    X(FcConfigCreate)                     \
    X(FcConfigDestroy)                    \
    X(FcConfigGetCacheDirs)               \
    X(FcConfigGetConfigDirs)              \
    X(FcConfigGetConfigFiles)             \
    X(FcConfigGetFontDirs)                \
    X(FcConfigParseAndLoad)               \
    X(FcConfigSubstitute)                 \
    X(FcDefaultSubstitute)                \
    X(FcFontMatch)                        \
    X(FcInitLoadConfigAndFonts)           \
    X(FcLangSetAdd)                       \
    X(FcLangSetCreate)                    \
    X(FcLangSetDestroy)                   \
    X(FcPatternAddBool)                   \
    X(FcPatternAddInteger)                \
    X(FcPatternAddLangSet)                \
    X(FcPatternAddString)                 \
    X(FcPatternCreate)                    \
    X(FcPatternDestroy)                   \
    X(FcPatternGetCharSet)                \
    X(FcPatternGetInteger)                \
    X(FcPatternGetString)                 \
    X(FcStrListDone)                      \
    X(FcStrListNext)                      \
    X(hb_blob_create_from_file)           \
    X(hb_blob_destroy)                    \
    X(hb_buffer_add_utf32)                \
    X(hb_buffer_clear_contents)           \
    X(hb_buffer_create)                   \
    X(hb_buffer_destroy)                  \
    X(hb_buffer_get_glyph_infos)          \
    X(hb_buffer_get_glyph_positions)      \
    X(hb_buffer_guess_segment_properties) \
    X(hb_buffer_set_language)             \
    X(hb_face_create)                     \
    X(hb_face_destroy)                    \
    X(hb_font_create)                     \
    X(hb_font_destroy)                    \
    X(hb_font_set_scale)                  \
    X(hb_language_from_string)            \
    X(hb_shape)                           \
    X(hb_unicode_funcs_get_default)       \
    X(hb_unicode_general_category)

namespace engine::ui::fontlib {
// Each entry point's type, taken before the names below stand for the table.
#define SW_FONT_POINTER(name)           \
    using t_##name = decltype(&::name); \
    extern t_##name p_##name;
// For hb_shape this yields the alias t_hb_shape, the type of a pointer to that function, and the
// declaration of p_hb_shape. decltype does not evaluate its operand, so taking the type this way
// leaves no reference for the linker to satisfy. The argument is used plainly in &::name, which is
// why this expansion has to come before the macros below.
SW_FONT_FUNCTIONS(SW_FONT_POINTER)
#undef SW_FONT_POINTER
}  // namespace engine::ui::fontlib

// The macros take no parameters, so they replace the name wherever it appears, not just in calls.
// The leading :: lets them work from inside another namespace. A header that declares one of these
// functions must be included before this point, or its declaration would be rewritten too.
#define FT_Done_Face ::engine::ui::fontlib::p_FT_Done_Face
#define FT_Done_FreeType ::engine::ui::fontlib::p_FT_Done_FreeType
#define FT_Get_Char_Index ::engine::ui::fontlib::p_FT_Get_Char_Index
#define FT_Init_FreeType ::engine::ui::fontlib::p_FT_Init_FreeType
#define FT_Load_Glyph ::engine::ui::fontlib::p_FT_Load_Glyph
#define FT_New_Face ::engine::ui::fontlib::p_FT_New_Face
#define FT_Render_Glyph ::engine::ui::fontlib::p_FT_Render_Glyph
#define FT_Set_Pixel_Sizes ::engine::ui::fontlib::p_FT_Set_Pixel_Sizes
// Only functions need redirecting: fontconfig's types and constants come from its header at
// compile time and are used as they are.
#define FcCharSetHasChar ::engine::ui::fontlib::p_FcCharSetHasChar
#define FcConfigBuildFonts ::engine::ui::fontlib::p_FcConfigBuildFonts
#define FcConfigCreate ::engine::ui::fontlib::p_FcConfigCreate
#define FcConfigDestroy ::engine::ui::fontlib::p_FcConfigDestroy
#define FcConfigGetCacheDirs ::engine::ui::fontlib::p_FcConfigGetCacheDirs
#define FcConfigGetConfigDirs ::engine::ui::fontlib::p_FcConfigGetConfigDirs
#define FcConfigGetConfigFiles ::engine::ui::fontlib::p_FcConfigGetConfigFiles
#define FcConfigGetFontDirs ::engine::ui::fontlib::p_FcConfigGetFontDirs
#define FcConfigParseAndLoad ::engine::ui::fontlib::p_FcConfigParseAndLoad
#define FcConfigSubstitute ::engine::ui::fontlib::p_FcConfigSubstitute
#define FcDefaultSubstitute ::engine::ui::fontlib::p_FcDefaultSubstitute
#define FcFontMatch ::engine::ui::fontlib::p_FcFontMatch
#define FcInitLoadConfigAndFonts ::engine::ui::fontlib::p_FcInitLoadConfigAndFonts
#define FcLangSetAdd ::engine::ui::fontlib::p_FcLangSetAdd
#define FcLangSetCreate ::engine::ui::fontlib::p_FcLangSetCreate
#define FcLangSetDestroy ::engine::ui::fontlib::p_FcLangSetDestroy
#define FcPatternAddBool ::engine::ui::fontlib::p_FcPatternAddBool
#define FcPatternAddInteger ::engine::ui::fontlib::p_FcPatternAddInteger
#define FcPatternAddLangSet ::engine::ui::fontlib::p_FcPatternAddLangSet
#define FcPatternAddString ::engine::ui::fontlib::p_FcPatternAddString
#define FcPatternCreate ::engine::ui::fontlib::p_FcPatternCreate
#define FcPatternDestroy ::engine::ui::fontlib::p_FcPatternDestroy
#define FcPatternGetCharSet ::engine::ui::fontlib::p_FcPatternGetCharSet
#define FcPatternGetInteger ::engine::ui::fontlib::p_FcPatternGetInteger
#define FcPatternGetString ::engine::ui::fontlib::p_FcPatternGetString
#define FcStrListDone ::engine::ui::fontlib::p_FcStrListDone
#define FcStrListNext ::engine::ui::fontlib::p_FcStrListNext
// hb_blob_destroy, hb_font_destroy and the other release functions go through the table as well,
// so clean-up code must not call them when the libraries never loaded. A null check on the handle
// is enough, as no handle can have been created then.
#define hb_blob_create_from_file ::engine::ui::fontlib::p_hb_blob_create_from_file
#define hb_blob_destroy ::engine::ui::fontlib::p_hb_blob_destroy
#define hb_buffer_add_utf32 ::engine::ui::fontlib::p_hb_buffer_add_utf32
#define hb_buffer_clear_contents ::engine::ui::fontlib::p_hb_buffer_clear_contents
#define hb_buffer_create ::engine::ui::fontlib::p_hb_buffer_create
#define hb_buffer_destroy ::engine::ui::fontlib::p_hb_buffer_destroy
#define hb_buffer_get_glyph_infos ::engine::ui::fontlib::p_hb_buffer_get_glyph_infos
#define hb_buffer_get_glyph_positions ::engine::ui::fontlib::p_hb_buffer_get_glyph_positions
#define hb_buffer_guess_segment_properties ::engine::ui::fontlib::p_hb_buffer_guess_segment_properties
#define hb_buffer_set_language ::engine::ui::fontlib::p_hb_buffer_set_language
#define hb_face_create ::engine::ui::fontlib::p_hb_face_create
#define hb_face_destroy ::engine::ui::fontlib::p_hb_face_destroy
#define hb_font_create ::engine::ui::fontlib::p_hb_font_create
#define hb_font_destroy ::engine::ui::fontlib::p_hb_font_destroy
#define hb_font_set_scale ::engine::ui::fontlib::p_hb_font_set_scale
#define hb_language_from_string ::engine::ui::fontlib::p_hb_language_from_string
#define hb_shape ::engine::ui::fontlib::p_hb_shape
#define hb_unicode_funcs_get_default ::engine::ui::fontlib::p_hb_unicode_funcs_get_default
#define hb_unicode_general_category ::engine::ui::fontlib::p_hb_unicode_general_category
