#pragma once
// Animator: a small state machine of authored procedural clips driven by trigger, bool and float
// parameters. A clip animates the position, rotation (Euler degrees), scale or active flag of the
// animator's object or of children found by "/"-path, with linear keys. One state per clip; transitions
// are tried in the order given, "Any" matches every state; a transition with an exit time waits until the
// state's normalized time reaches it. Prefab form:
//   { "type": "Animator", "speed": 1, "defaultState": "Idle",
//     "parameters": { "Open": "trigger", "Working": "bool", "Speed": "float" },
//     "clips": [ { "name": "Idle", "length": 1, "loop": true,
//                  "tracks": [ { "path": "Lid", "property": "position", "keys": [[0, 0,0,0], [1, 0,1,0]] } ]
//                  } ],
//     "transitions": [ { "from": "Any", "to": "Open", "conditions": [ { "param": "Open" } ] },
//                      { "from": "Open", "to": "Idle", "exitTime": 1 },
//                      { "from": "Idle", "to": "Work", "conditions": [ { "param": "Working", "mode": "if" } ]
//                      }, { "from": "Work", "to": "Fast", "conditions": [ { "param": "Speed", "mode":
//                      "greater",
//                        "threshold": 0.5 } ] } ] }
// Condition modes: "trigger" (default for trigger parameters), "if", "ifNot", "greater", "less".

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

struct AnimationTrack {
    enum class Property : int { Position = 0, Rotation, Scale, Active };
    std::string path;  // empty: the animator's own object
    Property property = Property::Position;
    std::vector<std::pair<float, Vec3>> keys;  // time (seconds), value; sorted by time
    Vec3 Sample(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

class Animator : public Component {
public:
    enum class ParamType : int { Trigger = 0, Bool, Float };
    enum class ConditionMode : int { Trigger = 0, If, IfNot, Greater, Less };
    struct Condition {
        std::string param;
        ConditionMode mode = ConditionMode::Trigger;
        float threshold = 0;
    };
    struct Transition {
        std::string from;  // "Any" for every state
        std::string to;
        std::vector<Condition> conditions;
        float exitTime = -1;  // normalized time; < 0: none
    };

    float speed = 1.0f;
    std::string defaultState;

    void AddParameter(const std::string& name, ParamType type);
    void AddClip(AnimationClip clip);
    void AddTransition(Transition t);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    // Jumps to a state (a clip name) at a normalized time; unknown states are logged and ignored.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    const std::string& currentState() const { return state_; }
    bool IsInState(const std::string& state) const { return state_ == state; }
    // Time in the current state over its clip length (keeps growing for looping clips).
    float normalizedTime() const;
    // Seconds of a clip; 0 (logged) for an unknown clip.
    float GetClipLength(const std::string& clip) const;
    const std::vector<AnimationClip>& clips() const { return clips_; }
    // Forgets the resolved children and every parameter value, puts the animated objects back to how they
    // were when first bound, and restarts the default state (after the object's children changed).
    void Rebind();

    // Applies transitions and advances by `dt` (the animation stage calls this).
    void Advance(float dt);

    void Load(FieldReader& fields) override;
    static const std::vector<Animator*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const AnimationClip* Clip(const std::string& name) const;
    // The clip of the current state, looked up once per state change.
    const AnimationClip* CurrentClip() const;
    // A transition's ends as clip indices (-1: no such clip), worked out once per change of clips.
    struct Route {
        bool any;
        int from, to;
    };
    int ClipIndex(const std::string& name) const;
    bool Check(const Transition& t, const Route& r);
    void Apply();
    Transform* Target(const std::string& path);
    void Warn(const std::string& param) const;
    void LoadStructure(FieldReader& fields);

    std::vector<AnimationClip> clips_;
    std::vector<Transition> transitions_;
    std::map<std::string, ParamType> types_;
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, Ref<Transform>> targets_;
    struct Rest {
        Vec3 position, scale;
        Quat rotation;
        bool active;
    };
    std::vector<std::pair<Ref<Transform>, Rest>> rest_;
    std::string state_;
    float time_ = 0;
    // Per track of each clip: its resolved target and the last rotation it was given, so that a frame
    // neither looks paths up by name nor turns unchanged angles into a quaternion again.
    struct Bound {
        bool resolved = false;
        Ref<Transform> target;
        bool hasRotation = false;
        Vec3 euler{0.0f};
        Quat rotation{1, 0, 0, 0};
    };
    mutable std::vector<std::vector<Bound>> bound_;  // by clip index; cleared when clips or targets change
    std::vector<Route> routes_;                      // by transition
    std::vector<std::vector<size_t>> leaving_;       // by clip: the transitions that can leave it, in order
    bool routesBuilt_ = false;                       // cleared when clips or transitions change
    void BuildRoutes();
    mutable const AnimationClip* clip_ = nullptr;
    mutable bool clipKnown_ = false;
    mutable std::set<std::string> warned_;
};

}  // namespace engine
