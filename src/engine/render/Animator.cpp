/*
 * Plays keyframed clips on a tree of transforms and switches between them by parameter-driven
 * transitions. Advance starts the first transition that passes Check, adds to the state's time,
 * and lets Apply sample the clip's tracks and write to their targets. Clips are addressed by index
 * and by pointer into clips_, so a change of clips must drop bound_, the routes and clip_
 * together. Target notes each transform's pose before it is first animated, and Rebind puts those
 * poses back. LoadStructure reads parameters and clips before transitions, which depend on both.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {
// The enabled animators in the order they were enabled: OnEnable adds, OnDisable removes.
std::vector<Animator*>& List() {
    static std::vector<Animator*> list;
    return list;
}
}  // namespace

// Interpolates linearly between the two keys around t and holds the first or last value outside
// them. With keys 0 at 1 s and 10 at 3 s, t = 1.5 gives u = 0.5 / 2 = 0.25 and the value 2.5. The
// keys must be sorted by time, which AddClip sees to.
Vec3 AnimationTrack::Sample(float t) const {
    if (keys.empty()) return Vec3(0);
    // Written so that a NaN time lands here too: upper_bound would otherwise step before the first key.
    if (!(t > keys.front().first)) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    // t now lies after the first key and before the last, so both `it` and `it - 1` exist. Of
    // several keys at one time the last becomes `a`, which lets two keys at the same time make a
    // sudden jump.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const std::pair<float, Vec3>& k) { return v < k.first; });
    const auto& b = *it;
    const auto& a = *(it - 1);
    float span = b.first - a.first;
    float u = span > 0 ? (t - a.first) / span : 1.0f;
    return a.second + (b.second - a.second) * u;
}

const std::vector<Animator*>& Animator::All() { return List(); }
void Animator::OnEnable() {
    List().push_back(this);
    // Only an animator without a state starts its default one; enabled again later, it goes on
    // from the state and time it had.
    if (state_.empty()) Play(defaultState.empty() && !clips_.empty() ? clips_.front().name : defaultState);
}
void Animator::OnDisable() { std::erase(List(), this); }

void Animator::AddParameter(const std::string& name, ParamType type) { types_[name] = type; }

// A clip with a known name replaces the old one but goes to the end of the list, so the indices of
// other clips can shift. A NaN length fails the comparison below and becomes 1e-3.
void Animator::AddClip(AnimationClip clip) {
    // Lengths are divided by and wrapped around: keep them finite and above zero whatever the source.
    clip.length = clip.length >= 1e-3f ? std::min(clip.length, 3600.0f) : 1e-3f;
    // Sample searches by time and needs this order; the stable sort keeps keys of equal time as
    // they were authored.
    for (auto& t : clip.tracks)
        std::stable_sort(t.keys.begin(), t.keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::erase_if(clips_, [&](const AnimationClip& c) { return c.name == clip.name; });
    clips_.push_back(std::move(clip));
    // Everything derived from clip positions goes: bound_ and the routes hold indices, and clip_
    // may point at an element that has moved.
    bound_.clear();
    routesBuilt_ = false;
    clipKnown_ = false;
}

void Animator::AddTransition(Transition t) {
    transitions_.push_back(std::move(t));
    routesBuilt_ = false;
}

// Turns the names in transitions_ into clip indices and lists for each clip the transitions that
// can leave it. With clips Idle and Open and transitions Any to Open (0) and Open to Idle (1),
// leaving_ becomes {0} for Idle and {0, 1} for Open. The lists keep the authored order, which
// decides who wins when several could fire.
void Animator::BuildRoutes() {
    routes_.clear();
    leaving_.assign(clips_.size(), {});
    for (size_t i = 0; i < transitions_.size(); ++i) {
        const Transition& t = transitions_[i];
        // A `from` that names no clip gets -1 and so enters no list unless it is "Any".
        Route r{t.from == "Any", ClipIndex(t.from), ClipIndex(t.to)};
        routes_.push_back(r);
        for (size_t c = 0; c < clips_.size(); ++c)
            if (r.any || r.from == static_cast<int>(c)) leaving_[c].push_back(i);
    }
    routesBuilt_ = true;
}

int Animator::ClipIndex(const std::string& name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Warn(const std::string& param) const {
    // insert reports whether the name is new, so each missing parameter is logged once per
    // animator, even when it is set every frame.
    if (warned_.insert(param).second)
        Log::Warning("Animator on " + gameObject().name() + ": parameter \"" + param + "\" does not exist");
}

// A trigger stays set until a transition uses it, ResetTrigger removes it or Rebind clears them
// all. An undeclared name is logged but still stored.
void Animator::SetTrigger(const std::string& name) {
    if (!types_.count(name)) Warn(name);
    triggers_.insert(name);
}
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }
void Animator::SetBool(const std::string& name, bool v) {
    if (!types_.count(name)) Warn(name);
    bools_[name] = v;
}
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
void Animator::SetFloat(const std::string& name, float v) {
    // Set every frame by the workers: a parameter set before is found once.
    if (auto it = floats_.find(name); it != floats_.end()) {
        // NaN or infinity is dropped and the previous value stays.
        if (std::isfinite(v)) it->second = v;
        return;
    }
    if (!types_.count(name)) Warn(name);
    if (std::isfinite(v)) floats_[name] = v;
}
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

const AnimationClip* Animator::Clip(const std::string& name) const {
    for (const auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

// clipKnown_ is kept apart from clip_ because null is a valid answer too: a state without a clip
// is then not searched for again on each call.
const AnimationClip* Animator::CurrentClip() const {
    if (!clipKnown_) {
        clip_ = Clip(state_);
        clipKnown_ = true;
    }
    return clip_;
}

// Starts the state anew even if it is already the current one, and poses the targets at once
// instead of at the next Advance. An unknown name leaves the running state untouched.
void Animator::Play(const std::string& state, float normalizedTime) {
    if (state.empty()) return;
    const AnimationClip* c = Clip(state);
    if (!c) {
        Log::Warning("Animator on " + gameObject().name() + ": no state \"" + state + "\"");
        return;
    }
    state_ = state;
    clip_ = c;
    clipKnown_ = true;
    // Half of a 2 s clip starts at 1 s. Negative and NaN values start at 0, since max keeps its
    // first argument when the comparison fails.
    time_ = std::max(0.0f, normalizedTime) * c->length;
    Apply();
}

float Animator::normalizedTime() const {
    const AnimationClip* c = CurrentClip();
    // time_ is not wrapped or clamped when it is stored, so a 2 s clip after 5 s gives 2.5. An
    // exit time of 2 therefore means two full rounds of a looping clip. AddClip keeps the length
    // above zero for this division.
    return c ? time_ / c->length : 0.0f;
}

float Animator::GetClipLength(const std::string& clip) const {
    const AnimationClip* c = Clip(clip);
    if (!c) {
        Log::Warning("Animator: no clip \"" + clip + "\"");
        return 0.0f;
    }
    return c->length;
}

// The rest poses go back before anything is cleared: Play binds the targets again, and Target
// would otherwise record a half-animated pose as the new rest pose. Transforms that no longer
// exist are passed over.
void Animator::Rebind() {
    for (auto& [ref, rest] : rest_) {
        if (Transform* t = ref.Get()) {
            t->SetLocalPosition(rest.position);
            t->SetLocalRotation(rest.rotation);
            t->SetLocalScale(rest.scale);
            t->gameObject().SetActive(rest.active);
        }
    }
    rest_.clear();
    targets_.clear();
    bound_.clear();
    triggers_.clear();
    bools_.clear();
    floats_.clear();
    state_.clear();
    clipKnown_ = false;
    Play(defaultState.empty() && !clips_.empty() ? clips_.front().name : defaultState);
}

// Tells whether a transition may fire now, and takes its triggers if so. `r` must be the route
// built from `t`, with the routes up to date.
bool Animator::Check(const Transition& t, const Route& r) {
    if (const AnimationClip* cur = CurrentClip()) {
        const int now = static_cast<int>(cur - clips_.data());  // the state is this clip's name
        if (!r.any && r.from != now) return false;
        // Without this, an "Any" transition with only an exit time would keep restarting the state
        // it leads to. With conditions it may re-enter its own state, for instance to replay a
        // clip on a new trigger.
        if (r.any && r.to == now && t.conditions.empty()) return false;
    } else {
        // No clip carries the current state's name, so there is no index to compare and the names
        // decide.
        if (t.from != "Any" && t.from != state_) return false;
        if (t.from == "Any" && t.to == state_ && t.conditions.empty()) return false;
    }
    if (t.exitTime >= 0 && normalizedTime() < t.exitTime) return false;
    // A transition with neither exit time nor conditions would fire at once, so it is ignored.
    if (t.exitTime < 0 && t.conditions.empty()) return false;
    // All conditions must hold. Triggers are erased only after the loop, so one that was found set
    // stays pending when a later condition refuses the transition.
    for (const auto& c : t.conditions) {
        switch (c.mode) {
            case ConditionMode::Trigger:
                if (!triggers_.count(c.param)) return false;
                break;
            case ConditionMode::If:
                if (!GetBool(c.param)) return false;
                break;
            case ConditionMode::IfNot:
                if (GetBool(c.param)) return false;
                break;
            case ConditionMode::Greater:
                if (!(GetFloat(c.param) > c.threshold)) return false;
                break;
            case ConditionMode::Less:
                if (!(GetFloat(c.param) < c.threshold)) return false;
                break;
        }
    }
    // A transition consumes the triggers it used.
    for (const auto& c : t.conditions)
        if (c.mode == ConditionMode::Trigger) triggers_.erase(c.param);
    return true;
}

void Animator::Advance(float dt) {
    // A bad or negative step counts as no time passed; a NaN added to time_ would stay there until
    // the next Play.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    // The animator may have been enabled before it had any clips; its default state then starts
    // here.
    if (state_.empty() && !clips_.empty()) Play(defaultState.empty() ? clips_.front().name : defaultState);
    if (!routesBuilt_) BuildRoutes();
    if (const AnimationClip* cur = CurrentClip()) {
        // Only the transitions that can leave this state are tried.
        for (size_t i : leaving_[static_cast<size_t>(cur - clips_.data())]) {
            if (Check(transitions_[i], routes_[i])) {
                Play(transitions_[i].to);
                // One transition per call at most. The new state's own transitions wait for the
                // next Advance, so a ring of transitions cannot loop within a frame.
                break;
            }
        }
    } else {
        for (size_t i = 0; i < transitions_.size(); ++i) {
            if (Check(transitions_[i], routes_[i])) {
                Play(transitions_[i].to);
                break;
            }
        }
    }
    // Asked for again because Play may have changed the state above; the new clip then also
    // advances by this dt.
    const AnimationClip* c = CurrentClip();
    if (!c) return;
    time_ += dt * speed;
    Apply();
}

// Finds the object a track animates and remembers the answer by path. A missing child is
// remembered as well, so it is searched for and logged once until Rebind forgets the paths.
Transform* Animator::Target(const std::string& path) {
    auto it = targets_.find(path);
    if (it != targets_.end()) return it->second.Get();
    Transform* t = path.empty() ? &transform() : transform().Find(path);
    if (!t) Log::Warning("Animator on " + gameObject().name() + ": no child \"" + path + "\"");
    targets_[path] = t;
    if (t) {
        // The pose is stored before the first write to this transform. Tracks may reach one
        // transform by different paths, and a second record would hold values that are already
        // animated.
        bool known = false;
        for (auto& [ref, rest] : rest_) known = known || ref.Get() == t;
        if (!known)
            rest_.push_back({t, Rest{t->localPosition(), t->localScale(), t->localRotation(),
                                     t->gameObject().activeSelf()}});
    }
    return t;
}

void Animator::Apply() {
    const AnimationClip* c = CurrentClip();
    if (!c) return;
    // At 5 s a looping 2 s clip samples 1 s, while one that does not loop stays at 2 s and holds
    // its final pose.
    float t = c->loop ? std::fmod(time_, c->length) : std::min(time_, c->length);
    const size_t clipIndex = static_cast<size_t>(c - clips_.data());
    // AddClip and Rebind empty bound_; the tables are made again here, and a clip's tracks are
    // bound when it is first posed.
    if (bound_.size() != clips_.size()) bound_.assign(clips_.size(), {});
    std::vector<Bound>& bound = bound_[clipIndex];
    if (bound.size() != c->tracks.size()) bound.assign(c->tracks.size(), {});
    for (size_t i = 0; i < c->tracks.size(); ++i) {
        const AnimationTrack& track = c->tracks[i];
        Bound& b = bound[i];
        // A flag of its own is needed because a null target is also a result: the missing child is
        // then not looked up every frame.
        if (!b.resolved) {
            b.target = Target(track.path);
            b.resolved = true;
        }
        Transform* target = b.target.Get();
        if (!target || track.keys.empty()) continue;
        Vec3 v = track.Sample(t);
        // Only real changes touch the transform: a still pose keeps the world matrices below it cached.
        switch (track.property) {
            case AnimationTrack::Property::Position:
                if (target->localPosition() != v) target->SetLocalPosition(v);
                break;
            case AnimationTrack::Property::Rotation:
                // The conversion runs only when the sampled angles change. The comparison with the
                // transform further down still puts the rotation back if other code has turned the
                // object meanwhile.
                if (!b.hasRotation || b.euler != v) {
                    b.euler = v;
                    b.rotation = QuatFromEuler(v);
                    b.hasRotation = true;
                }
                if (target->localRotation() != b.rotation) target->SetLocalRotationExact(b.rotation);
                break;
            case AnimationTrack::Property::Scale:
                if (target->localScale() != v) target->SetLocalScale(v);
                break;
            // The value is interpolated like the others, so keys 0 at 0 s and 1 at 1 s switch the
            // object on just after 0.5 s. Two keys at the same time switch it exactly there.
            case AnimationTrack::Property::Active: target->gameObject().SetActive(v.x > 0.5f); break;
        }
    }
}

// Authored times and speeds are small: a clip of 1e308 s would become infinity, and no real clip, key or
// speed comes near these bounds.
constexpr float kMaxClipSeconds = 3600.0f;
constexpr float kMaxSpeed = 1000.0f;

void Animator::Load(FieldReader& f) {
    speed = f.Float("speed", speed, -kMaxSpeed, kMaxSpeed);
    defaultState = f.String("defaultState", defaultState);
    LoadStructure(f);
}

namespace {

// One key: [time, x, y, z] with 1 to 3 values, numbers or true / false.
bool ReadKey(const nlohmann::json& k, std::pair<float, Vec3>& out) {
    // Two to four entries: the time and one to three values.
    if (!k.is_array() || k.size() < 2 || k.size() > 4) return false;
    float t;
    if (!FieldReader::ToFloat(k[0], t) || t < 0.0f || t > kMaxClipSeconds) return false;
    // Values not given stay 0: [0.5, true] becomes 0.5 s and (1, 0, 0), which is enough for an
    // "active" track, as that reads x alone.
    Vec3 v(0);
    for (size_t i = 1; i < k.size(); ++i) {
        if (k[i].is_boolean())
            v[static_cast<int>(i - 1)] = k[i].get<bool>() ? 1.f : 0.f;
        else if (!FieldReader::ToFloat(k[i], v[static_cast<int>(i - 1)]))
            return false;
    }
    out = {t, v};
    return true;
}

}  // namespace

// Reads the three lists in an order that matters: a condition's default mode needs the parameter
// types, and a transition's target must be a known clip. A bad entry is skipped and the rest still
// loads.
void Animator::LoadStructure(FieldReader& f) {
    const std::string& where = f.Where();
    if (const auto* params = f.Object("parameters")) {
        for (auto& [name, v] : params->items()) {
            std::string type = v.is_string() ? v.get<std::string>() : "";
            if (type == "trigger")
                AddParameter(name, ParamType::Trigger);
            else if (type == "bool")
                AddParameter(name, ParamType::Bool);
            else if (type == "float")
                AddParameter(name, ParamType::Float);
            else
                Log::Error(where + ": parameter \"" + name + "\" has no type trigger, bool or float");
        }
    }
    if (const auto* clips = f.List("clips")) {
        for (size_t ci = 0; ci < clips->size(); ++ci) {
            const auto& cj = (*clips)[ci];
            FieldReader cr(cj, f.Place("clips", ci));
            if (!cj.is_object() || !cj.contains("name") || !cj["name"].is_string()) {
                Log::Error(where + ": a clip without a name is skipped");
                continue;
            }
            AnimationClip clip;
            clip.name = cr.String("name");
            // A length of 0 gets through here and is raised to 1e-3 by AddClip.
            clip.length = cr.Float("length", 1.0f, 0.0f, kMaxClipSeconds);
            clip.loop = cr.Bool("loop", false);
            if (const auto* tracks = cr.List("tracks")) {
                for (size_t ti = 0; ti < tracks->size(); ++ti) {
                    FieldReader tr((*tracks)[ti], cr.Place("tracks", ti));
                    AnimationTrack track;
                    track.path = tr.String("path", "");
                    std::string prop = tr.String("property", "position");
                    if (prop == "position")
                        track.property = AnimationTrack::Property::Position;
                    else if (prop == "rotation")
                        track.property = AnimationTrack::Property::Rotation;
                    else if (prop == "scale")
                        track.property = AnimationTrack::Property::Scale;
                    else if (prop == "active")
                        track.property = AnimationTrack::Property::Active;
                    else {
                        Log::Error(where + ": clip " + clip.name + " animates an unknown property \"" + prop +
                                   "\"");
                        // Drops this track alone; the clip keeps its others.
                        continue;
                    }
                    if (const auto* keys = tr.List("keys")) {
                        for (const auto& k : *keys) {
                            std::pair<float, Vec3> key;
                            if (ReadKey(k, key))
                                track.keys.push_back(key);
                            else
                                tr.BadValue("keys", "holds a key that is not [time 0.." +
                                                        std::to_string(static_cast<int>(kMaxClipSeconds)) +
                                                        ", up to three numbers]; skipped");
                        }
                    }
                    tr.ReportUnknown();
                    clip.tracks.push_back(std::move(track));
                }
            }
            cr.ReportUnknown();
            // Of two clips with the same name in the list, the later one remains.
            AddClip(std::move(clip));
        }
    }
    if (const auto* trs = f.List("transitions")) {
        for (size_t ti = 0; ti < trs->size(); ++ti) {
            const auto& tj = (*trs)[ti];
            if (!tj.is_object()) continue;
            FieldReader tr(tj, f.Place("transitions", ti));
            Transition t;
            t.from = tr.String("from", "Any");
            t.to = tr.String("to", "");
            t.exitTime = tr.Float("exitTime", -1.0f, -1.0f, kMaxClipSeconds);
            if (const auto* conds = tr.List("conditions")) {
                for (size_t ki = 0; ki < conds->size(); ++ki) {
                    FieldReader cr((*conds)[ki], tr.Place("conditions", ki));
                    Condition c;
                    c.param = cr.String("param", "");
                    std::string mode = cr.String("mode", "");
                    auto type = types_.find(c.param);
                    // With no mode given, a parameter declared as bool is tested with If and
                    // everything else as a trigger, so { "param": "Working" } needs no mode when
                    // Working is a bool.
                    if (mode.empty())
                        c.mode = type != types_.end() && type->second == ParamType::Bool
                                     ? ConditionMode::If
                                     : ConditionMode::Trigger;
                    else if (mode == "trigger")
                        c.mode = ConditionMode::Trigger;
                    else if (mode == "if")
                        c.mode = ConditionMode::If;
                    else if (mode == "ifNot")
                        c.mode = ConditionMode::IfNot;
                    else if (mode == "greater")
                        c.mode = ConditionMode::Greater;
                    else if (mode == "less")
                        c.mode = ConditionMode::Less;
                    else
                        Log::Error(where + ": unknown condition mode \"" + mode + "\"");
                    c.threshold = cr.Float("threshold", 0.0f);
                    cr.ReportUnknown();
                    t.conditions.push_back(std::move(c));
                }
            }
            tr.ReportUnknown();
            // Kept out here, a transition to a missing clip cannot pass Check every frame and have
            // Play log a warning each time.
            if (!Clip(t.to))
                Log::Error(where + ": transition to unknown state \"" + t.to + "\"");
            else
                AddTransition(std::move(t));
        }
    }
}

}  // namespace engine
