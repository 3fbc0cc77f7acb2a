#include "framework/lang/AccessMgr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Motion.h"
#include "engine/json/Json.h"
#include "engine/ui/CanvasScaler.h"

namespace fs = std::filesystem;
using engine::Log;

namespace {
// The settings file holds a few short entries: anything larger is not the game's.
constexpr std::uintmax_t kMaxFileSize = 64 * 1024;
constexpr const char* kSection = "access";
// The smallest canvas the windows can lay themselves out in (their compact places, in the UI generator's
// COMPACT_ROOM): a larger interface grows only while the canvas keeps it, so nothing is pushed off screen.
constexpr float kRoomX = 500, kRoomY = 500;

// The file's text when it is a regular file of a sane size; `why` says what is wrong otherwise.
bool ReadSmallFile(const std::string& file, std::string& text, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        why = "not a file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxFileSize) {
        why = "larger than the game ever writes";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
}  // namespace

AccessMgr::AccessMgr() { Apply(); }

// The engine's switches are process-wide: a torn-down game leaves them as a fresh one expects.
AccessMgr::~AccessMgr() {
    engine::Motion::SetReduced(false);
    engine::ui::CanvasScaler::SetUserScale(1.0f);
}

void AccessMgr::Load(const std::string& file) {
    file_ = file;
    uiScale_ = keptUiScale_ = 100;
    reducedMotion_ = false;
    colourMarks_ = false;
    std::error_code ec;
    if (!file.empty() && fs::exists(fs::symlink_status(file, ec))) {
        std::vector<std::string> faults;
        std::string text, why;
        engine::Json doc;
        if (!ReadSmallFile(file, text, why)) {
            faults.push_back(why);
        } else if (!engine::ParseJson(text, doc, why)) {
            faults.push_back(why);
        } else if (!doc.is_object()) {
            faults.push_back("not an object");
        } else if (auto a = doc.find(kSection); a != doc.end()) {
            if (!a->is_object()) {
                faults.push_back("\"access\" is not an object");
            } else {
                auto bad = [&](const char* key, const engine::Json& v) {
                    faults.push_back(std::string("\"") + key + "\" is " + engine::DumpJson(v).substr(0, 40));
                };
                if (auto s = a->find("uiScale"); s != a->end()) {
                    if (s->is_number_integer() && s->get<int64_t>() >= kMinScale &&
                        s->get<int64_t>() <= kMaxScale)
                        uiScale_ = keptUiScale_ = static_cast<int>(s->get<int64_t>());
                    else
                        bad("uiScale", *s);
                }
                auto flag = [&](const char* key, bool& out) {
                    auto f = a->find(key);
                    if (f == a->end()) return;
                    if (f->is_boolean())
                        out = f->get<bool>();
                    else
                        bad(key, *f);
                };
                flag("reducedMotion", reducedMotion_);
                flag("colourMarks", colourMarks_);
            }
        }
        if (!faults.empty()) {
            std::string all;
            for (const std::string& f : faults) all += (all.empty() ? "" : ", ") + f;
            Log::Warning("The accessibility settings in " + file + " are damaged (" + all +
                         "); those take their defaults");
        }
    }
    Apply();
}

void AccessMgr::SetUiScale(int percent) {
    uiScale_ = keptUiScale_ = std::clamp(percent, kMinScale, kMaxScale);
    Apply();
    Save();
}

void AccessMgr::OverrideUiScale(int percent) {
    uiScale_ = std::clamp(percent, kMinScale, kMaxScale);
    Apply();
}

void AccessMgr::SetReducedMotion(bool on) {
    reducedMotion_ = on;
    Apply();
    Save();
}

void AccessMgr::SetColourMarks(bool on) {
    colourMarks_ = on;
    Save();
}

void AccessMgr::Apply() const {
    engine::Motion::SetReduced(reducedMotion_);
    engine::ui::CanvasScaler::SetUserScale(uiScale_ / 100.0f, engine::Vec2(kRoomX, kRoomY));
}

void AccessMgr::Save() const {
    if (file_.empty()) return;
    // Keep what else the file holds (the window's place), when it is the game's own.
    engine::Json doc = engine::Json::object();
    std::string text, why;
    engine::Json old;
    if (ReadSmallFile(file_, text, why) && engine::ParseJson(text, old, why) && old.is_object())
        doc = std::move(old);
    doc[kSection] = {
        {"uiScale", keptUiScale_}, {"reducedMotion", reducedMotion_}, {"colourMarks", colourMarks_}};
    std::error_code ec;
    fs::create_directories(fs::path(file_).parent_path(), ec);
    const std::string tmp = file_ + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << engine::DumpJson(doc, 1) << "\n";
        out.flush();
        if (!out) {
            fs::remove(tmp, ec);
            Log::Warning("Cannot write the accessibility settings to " + file_);
            return;
        }
    }
    fs::rename(tmp, file_, ec);
    if (ec) {
        fs::remove(tmp, ec);
        Log::Warning("Cannot write the accessibility settings to " + file_ + ": " + ec.message());
    }
}
