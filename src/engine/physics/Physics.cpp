/*
 * Keeps the registered colliders and rigidbodies, answers ray and box queries by walking the
 * collider list, and works out in StepTriggers which trigger pairs began or ended. The step
 * measures the colliders, sweeps them along x, sorts the overlapping pairs by key and merges them
 * with the pairs of the last step; the differences become events, with exits told before enters.
 * Listeners may change the scene while they are told, so events hold Refs and pairs are looked up
 * again by key. All state sits in one World without a lock, so calls must not overlap across
 * threads.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// One entry per overlapping pair. The raw pointers hold because Remove drops every pair of a
// collider that leaves.
struct Pair {
    uint64_t key = 0;
    Collider* a = nullptr;  // lower id
    Collider* b = nullptr;
    bool toldA = false;  // a's listeners heard the enter
    bool toldB = false;
};

struct Proxy {
    Collider* collider;
    GameObject* body;         // object of the attached rigidbody, or null
    const WorldShape* shape;  // the collider's kept shape: nothing moves while the pairs are found
    Bounds box;
    bool trigger;
    bool interesting;  // a trigger or a body: only such colliders can form pairs
};

struct Event {
    uint64_t key;
    // Refs, because a listener told earlier may destroy either collider before this event has its
    // turn.
    Ref<Collider> a, b;
    bool enter;
    bool toldA = false;  // exit: which sides heard the enter
    bool toldB = false;
};

struct World {
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    uint64_t bodiesRevision = 1;  // changes whenever a body comes or goes
    std::vector<Pair> pairs;      // sorted by key
    // Scratch kept between frames so that the step does not allocate once warm.
    std::vector<Proxy> proxies;
    // The colliders in the x order of the last step, so that this step's sort finds them nearly sorted;
    // stale once a collider comes or goes.
    std::vector<Collider*> order, unplaced;
    bool orderStale = true;
    std::vector<int> active;
    std::vector<Pair> next;
    std::vector<Event> events;
    bool stepping = false;
};

// Never destroyed: colliders of the scene may still leave it while statics are torn down at exit.
World& W() {
    static World* w = new World();
    return *w;
}

// By the low x of the bounds. The proxies come in last step's order, so an insertion sort has little to
// move; a list shuffled beyond that (many colliders new or teleported) is sorted from scratch.
void SortAlongX(std::vector<Proxy>& proxies) {
    auto less = [](const Proxy& x, const Proxy& y) { return x.box.min.x < y.box.min.x; };
    // Allows 8 moves per proxy plus 64, so 100 proxies may cost 864 moves; past that, insertion
    // sort heads for quadratic time and std::sort takes over.
    const size_t n = proxies.size(), budget = 8 * n + 64;
    size_t moves = 0;
    for (size_t i = 1; i < n; ++i) {
        // A proxy already in place costs one comparison, so a scene that stands still is sorted in
        // a single pass.
        if (!less(proxies[i], proxies[i - 1])) continue;
        Proxy p = std::move(proxies[i]);
        size_t j = i;
        for (; j > 0 && less(p, proxies[j - 1]); --j) proxies[j] = std::move(proxies[j - 1]);
        proxies[j] = std::move(p);
        moves += i - j;
        // Tested after `p` is back in the list, so std::sort gets every proxy.
        if (moves > budget) {
            std::sort(proxies.begin(), proxies.end(), less);
            return;
        }
    }
}

// The lower id goes into the high half, so both orders give one key: ids 3 and 5 make (3 << 32) |
// 5 either way.
uint64_t KeyOf(const Collider* a, const Collider* b) {
    uint64_t x = a->id(), y = b->id();
    return x < y ? (x << 32) | y : (y << 32) | x;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Climbs from the collider's object towards the root, so the nearest body wins. A Rigidbody that
// is not registered in `bodies` is passed over and the climb goes on.
GameObject* FindBodyObject(const Collider* c) {
    const auto& bodies = W().bodies;
    if (bodies.empty()) return nullptr;
    for (Transform* t = &c->transform(); t; t = t->parent()) {
        GameObject* go = &t->gameObject();
        if (!go->GetComponent<Rigidbody>()) continue;  // a kept look-up: most objects have none
        for (Rigidbody* rb : bodies)
            if (&rb->gameObject() == go) return go;
    }
    return nullptr;
}

}  // namespace

// Keeps the last answer, null included, with the two revisions it was found under, and climbs
// again only when one of them differs. The body revision starts at 1 and a collider's copy at 0,
// so the first call always looks.
GameObject* Physics::BodyObjectOf(Collider* c) {
    const uint64_t hierarchy = Transform::HierarchyRevision(), revision = W().bodiesRevision;
    if (c->bodyHierarchy_ != hierarchy || c->bodyRevision_ != revision) {
        c->bodyObject_ = FindBodyObject(c);
        c->bodyHierarchy_ = hierarchy;
        c->bodyRevision_ = revision;
    }
    return c->bodyObject_;
}

namespace {

// The Ref shows whether the component behind the raw listener pointer still lives; check it before
// each use of the pointer.
struct Target {
    Ref<Component> component;
    TriggerListener* listener;
};

// An enter being told right now: an exit of the same pair raised meanwhile reaches only those told.
struct Telling {
    uint64_t key;
    const Collider* self;
    const std::vector<Target>* targets;
    // How many targets from the front have been reached, the one running now included. Targets
    // skipped as destroyed count too; TellExit skips them again.
    size_t told;
};

std::vector<Telling>& TellingNow() {
    static auto* stack = new std::vector<Telling>();
    return *stack;
}

// Listeners on `self`'s object and on its rigidbody's object.
void Collect(const Collider& self, std::vector<Target>& out) {
    auto collect = [&out](GameObject& go) {
        for (const auto& c : go.components()) {
            if (c->IsDestroying()) continue;
            // Listening is a second base class of a component, so only a dynamic cast can find it.
            if (auto* l = dynamic_cast<TriggerListener*>(c.get()))
                out.push_back({Ref<Component>(c.get()), l});
        }
    };
    GameObject& own = self.gameObject();
    collect(own);
    // When the body sits on the collider's own object, a second pass would list its listeners
    // twice.
    if (GameObject* body = Physics::BodyObjectOf(const_cast<Collider*>(&self)); body && body != &own)
        collect(*body);
}

Pair* FindPair(uint64_t key);

// Tells the listeners of `self` that `other` came in. The list is gathered up front and each entry
// is checked again at its turn, since a listener may destroy a collider, end the pair or remove a
// later listener.
void TellEnter(uint64_t key, Collider& self, Collider& other) {
    Ref<Collider> selfRef(&self), otherRef(&other);
    std::vector<Target> targets;
    Collect(self, targets);
    auto& stack = TellingNow();
    stack.push_back({key, &self, &targets, 0});
    // An index stays right if the vector grows while a listener runs; a reference would not.
    const size_t slot = stack.size() - 1;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (!selfRef || !otherRef || !FindPair(key)) break;  // the pair ended while it was being told
        const Target& t = targets[i];
        if (!t.component || t.component->IsDestroying()) continue;
        // Raised before the call, so an exit caused inside this very listener reaches it as well.
        stack[slot].told = i + 1;
        t.listener->OnTriggerEnter(*otherRef);
    }
    stack.pop_back();
}

// Tells the listeners of `self` that `other` left. If the enter of the same side is still being
// told, only those reached so far hear it: of four listeners, when the second ends the pair,
// `told` is 2 and the last two hear neither enter nor exit.
void TellExit(uint64_t key, Collider& self, Collider& other) {
    Ref<Collider> otherRef(&other);
    std::vector<Target> targets;
    bool partial = false;
    for (auto it = TellingNow().rbegin(); it != TellingNow().rend(); ++it)
        if (it->key == key && it->self == &self) {
            targets.assign(it->targets->begin(), it->targets->begin() + it->told);
            partial = true;
            break;
        }
    if (!partial) Collect(self, targets);
    for (const Target& t : targets) {
        if (!otherRef) break;
        if (!t.component || t.component->IsDestroying()) continue;
        t.listener->OnTriggerExit(*otherRef);
    }
}

// A binary search, so the pairs must stay sorted by key; erasing keeps that order. The pointer
// holds only until the list changes, so ask again after listeners have run.
Pair* FindPair(uint64_t key) {
    auto& pairs = W().pairs;
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != pairs.end() && it->key == key ? &*it : nullptr;
}

// A pair needs at least one trigger and at least one body, which need not be the same collider.
// The exact overlap comes last because the bounds rule out distant shapes at less cost.
bool CanPair(const Proxy& x, const Proxy& y) {
    if (!x.trigger && !y.trigger) return false;
    if (!x.body && !y.body) return false;
    if (x.body && x.body == y.body) return false;  // parts of one body never sense each other
    return x.box.Intersects(y.box) && x.shape->Overlaps(*y.shape);
}

Vec3 Normalized(const Vec3& d) {
    float len = glm::length(d);
    // A zero direction stays zero instead of turning into NaN, and ValidRay recognises it by that.
    return len > 0.0f ? d / len : Vec3(0.0f);
}

// Writes the ray with a unit direction to `unit`, so that maxDistance means world units whatever
// the length of the given direction. A negative distance is turned down without a log line; an
// infinite one passes.
bool ValidRay(const Ray& ray, float maxDistance, Ray& unit) {
    if (!Finite(ray.origin) || !Finite(ray.direction) || std::isnan(maxDistance)) {
        Log::Error("Physics: ray cast with a NaN or infinite ray ignored");
        return false;
    }
    unit.origin = ray.origin;
    unit.direction = Normalized(ray.direction);
    if (unit.direction == Vec3(0.0f)) {
        Log::Error("Physics: ray cast with a zero direction ignored");
        return false;
    }
    return maxDistance >= 0.0f;
}

}  // namespace

void Physics::Add(Collider* c) {
    auto& w = W();
    // A slot of 0 or more means registered, so a second Add changes nothing.
    if (c->slot_ >= 0) return;
    c->slot_ = static_cast<int>(w.colliders.size());
    w.colliders.push_back(c);
    w.orderStale = true;
}

void Physics::Remove(Collider* c, bool notify) {
    auto& w = W();
    if (c->slot_ < 0) return;
    int slot = c->slot_;
    Collider* last = w.colliders.back();
    // The last collider fills the gap: of five, removing slot 1 moves the one in slot 4 there, and
    // the others keep their slots.
    w.colliders[slot] = last;
    last->slot_ = slot;
    w.colliders.pop_back();
    // Must follow the slot change above: when `c` is itself the last collider, that line has just
    // written to it.
    c->slot_ = -1;
    w.orderStale = true;

    std::vector<Pair> left;
    // The pairs go before anyone is told, so an enter still being told finds its pair missing and
    // stops.
    std::erase_if(w.pairs, [&](const Pair& p) {
        if (p.a != c && p.b != c) return false;
        left.push_back(p);
        return true;
    });
    if (!notify) return;
    for (const Pair& p : left) {
        Ref<Collider> a(p.a), b(p.b);
        if (p.toldA && a && b) TellExit(p.key, *a, *b);
        if (p.toldB && a && b) TellExit(p.key, *b, *a);
    }
}

void Physics::AddBody(Rigidbody* body) {
    auto& bodies = W().bodies;
    if (std::find(bodies.begin(), bodies.end(), body) == bodies.end()) {
        bodies.push_back(body);
        // Raised only for a real change, because each new revision makes every collider look up
        // its body again.
        ++W().bodiesRevision;
    }
}

void Physics::RemoveBody(Rigidbody* body) {
    if (std::erase(W().bodies, body) > 0) ++W().bodiesRevision;
}

const std::vector<Collider*>& Physics::Colliders() { return W().colliders; }
size_t Physics::TriggerPairCount() { return W().pairs.size(); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      bool hitTriggers) {
    Ray r;
    if (!ValidRay(ray, maxDistance, r)) return false;
    bool found = false;
    RaycastHit h;
    for (Collider* c : W().colliders) {
        if (c->isTrigger && !hitTriggers) continue;
        if (!(Layers::MaskOf(c->layer()) & layerMask)) continue;
        // The nearest hit so far becomes the limit for the rest. At equal distance the earlier
        // collider stays, and `hit` is left untouched when nothing is struck.
        if (c->Raycast(r, found ? hit.distance : maxDistance, h) && (!found || h.distance < hit.distance)) {
            hit = h;
            found = true;
        }
    }
    return found;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      RaycastHit& hit, bool hitTriggers) {
    return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            bool hitTriggers) {
    std::vector<RaycastHit> hits;
    Ray r;
    if (!ValidRay(ray, maxDistance, r)) return hits;
    RaycastHit h;
    for (Collider* c : W().colliders) {
        if (c->isTrigger && !hitTriggers) continue;
        if (!(Layers::MaskOf(c->layer()) & layerMask)) continue;
        // Each collider adds at most one hit, measured against the full distance; hits at equal
        // distance end up in no fixed order.
        if (c->Raycast(r, maxDistance, h)) hits.push_back(h);
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                           uint32_t layerMask, bool hitTriggers) {
    std::vector<Collider*> out;
    if (!Finite(center) || !Finite(halfExtents)) {
        Log::Error("Physics: box overlap with a NaN or infinite box ignored");
        return out;
    }
    WorldShape box = WorldShape::Box(center, rotation, halfExtents);
    Bounds bb = box.bounds();
    for (Collider* c : W().colliders) {
        if (c->isTrigger && !hitTriggers) continue;
        if (!(Layers::MaskOf(c->layer()) & layerMask)) continue;
        WorldShape s = c->GetWorldShape();
        // A shape with NaN or infinite numbers is left out, and the bounds spare distant colliders
        // the exact test.
        if (s.IsFinite() && s.bounds().Intersects(bb) && s.Overlaps(box)) out.push_back(c);
    }
    return out;
}

bool Physics::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, uint32_t layerMask,
                       bool hitTriggers) {
    return !OverlapBox(center, halfExtents, rotation, layerMask, hitTriggers).empty();
}

Ray Physics::ViewportPointToRay(const Camera& camera, const Vec2& viewportPoint, float aspect) {
    const Transform& t = camera.transform();
    Vec3 fwd = t.forward(), right = t.right(), up = t.up();
    // Maps 0..1 to -1..1 around the middle of the view: (0.75, 0.5) becomes x 0.5, y 0. Greater y
    // is further up.
    float x = viewportPoint.x * 2.0f - 1.0f, y = viewportPoint.y * 2.0f - 1.0f;
    if (!std::isfinite(aspect) || aspect <= 0.0f) aspect = 1.0f;
    Ray ray;
    if (camera.orthographic) {
        // Rays of an orthographic camera are parallel, so the point shifts the origin: x 0.5 with
        // size 5 and aspect 2 moves it 5 to the right.
        float h = camera.orthographicSize;
        ray.origin = t.position() + right * (x * h * aspect) + up * (y * h) + fwd * camera.nearClip;
        ray.direction = fwd;
        return ray;
    }
    // Half the height of the view at distance 1: a field of view of 90 degrees gives 1, so the top
    // edge leans 45 degrees.
    float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    Vec3 dir = glm::normalize(fwd + right * (x * tanHalf * aspect) + up * (y * tanHalf));
    // The direction is slanted, so reaching the near plane takes nearClip divided by the cosine to
    // the forward axis: 0.1 at 60 degrees becomes 0.2. The 1e-6 floor keeps that division finite.
    ray.direction = dir;
    // Start on the near plane, as the picture does.
    ray.origin = t.position() + dir * (camera.nearClip / std::max(glm::dot(dir, fwd), 1e-6f));
    return ray;
}

// Sides below one pixel count as 1, so an empty window does not divide by zero. The point counts
// from the bottom left, as viewport y grows upwards.
Ray Physics::ScreenPointToRay(const Camera& camera, const Vec2& screenPoint, const Vec2& screenSize) {
    Vec2 size = glm::max(screenSize, Vec2(1.0f));
    return ViewportPointToRay(camera, screenPoint / size, size.x / size.y);
}

bool Physics::ScreenRaycast(const Camera& camera, const Vec2& screenPoint, const Vec2& screenSize,
                            RaycastHit& hit, uint32_t layerMask) {
    Ray ray = ScreenPointToRay(camera, screenPoint, screenSize);
    return Raycast(ray, hit, camera.farClip, layerMask);
}

void Physics::StepTriggers() {
    auto& w = W();
    if (w.stepping) return;
    w.stepping = true;

    if (w.orderStale) {
        w.order = w.colliders;
        w.orderStale = false;
    }
    w.proxies.clear();
    w.unplaced.clear();
    for (Collider* c : w.order) {
        const WorldShape& s = c->PlacedShape();
        if (!c->placedFinite()) {
            // Kept out of the proxies, because a NaN bound would break the ordering that sort and
            // sweep rely on.
            w.unplaced.push_back(c);
            // The flag holds the log to one line instead of one every step.
            if (!c->reportedBadShape_) {
                c->reportedBadShape_ = true;
                Log::Error("Physics: collider on \"" + c->gameObject().name() +
                           "\" has a NaN or infinite placement; it senses nothing until that is fixed");
            }
            continue;
        }
        GameObject* body = BodyObjectOf(c);
        w.proxies.push_back({c, body, &s, c->placedBounds(), c->isTrigger, c->isTrigger || body != nullptr});
    }
    SortAlongX(w.proxies);
    w.order.clear();
    for (const Proxy& p : w.proxies) w.order.push_back(p.collider);
    // Put back at the end so that the next step measures them again; left out, they would stay
    // unseen until the order is rebuilt.
    w.order.insert(w.order.end(), w.unplaced.begin(), w.unplaced.end());

    // Sort and sweep along x; plain colliders are only compared with triggers and bodies.
    w.next.clear();
    w.active.clear();
    for (int i = 0; i < static_cast<int>(w.proxies.size()); ++i) {
        const Proxy& cur = w.proxies[i];
        // Proxies come by rising low x, so one that ends before the current one begins cannot meet
        // any later one either. With spans 0..2, 1..3 and 2.5..4, the third drops the first and is
        // compared with the second alone.
        std::erase_if(w.active, [&](int j) { return w.proxies[j].box.max.x < cur.box.min.x; });
        for (int j : w.active) {
            const Proxy& other = w.proxies[j];
            if (!cur.interesting && !other.interesting) continue;
            if (CanPair(cur, other)) {
                Collider* a = cur.collider;
                Collider* b = other.collider;
                // Lower id first in every step, so that toldA keeps meaning the same collider when
                // the flags are carried over.
                if (b->id() < a->id()) std::swap(a, b);
                w.next.push_back({KeyOf(a, b), a, b, false, false});
            }
        }
        // Added after the comparisons, so a proxy never meets itself and each pair is found once,
        // which keeps the keys unique.
        w.active.push_back(i);
    }
    std::sort(w.next.begin(), w.next.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    // Compare with the pairs of the last step.
    w.events.clear();
    // Both lists rise by key, so one pass finds the differences: old keys 2, 5 against new 5, 7
    // give an exit for 2, an enter for 7, and 5 carries on.
    size_t i = 0, j = 0;
    while (i < w.pairs.size() || j < w.next.size()) {
        if (j == w.next.size() || (i < w.pairs.size() && w.pairs[i].key < w.next[j].key)) {
            const Pair& gone = w.pairs[i];
            w.events.push_back({gone.key, gone.a, gone.b, false, gone.toldA, gone.toldB});
            ++i;
        } else if (i == w.pairs.size() || w.next[j].key < w.pairs[i].key) {
            w.events.push_back({w.next[j].key, w.next[j].a, w.next[j].b, true});
            ++j;
        } else {
            // The pair goes on; without these flags its later exit would reach nobody.
            w.next[j].toldA = w.pairs[i].toldA;
            w.next[j].toldB = w.pairs[i].toldB;
            ++i;
            ++j;
        }
    }
    // Swapped before any listener runs, so FindPair and Remove work on the new pairs while events
    // are told.
    std::swap(w.pairs, w.next);

    // Listeners may enable, disable or destroy colliders: every event is checked again before it is told.
    // (Nested steps are refused, so the scratch list stays put while listeners run.)
    for (const Event& e : w.events) {
        if (e.enter) continue;
        if (e.toldA && e.a && e.b) TellExit(e.key, *e.a, *e.b);
        if (e.toldB && e.a && e.b) TellExit(e.key, *e.b, *e.a);
    }
    for (const Event& e : w.events) {
        if (!e.enter) continue;
        // A listener told earlier may have removed one of the colliders, and the pair with it.
        Pair* p = FindPair(e.key);
        if (!p || !e.a || !e.b) continue;
        // Raised before the telling: if a listener removes a collider, Remove must already know
        // that this side is owed an exit.
        p->toldA = true;
        TellEnter(e.key, *e.a, *e.b);
        // Looked up afresh, because the listeners may have shortened the list that `p` points
        // into.
        p = FindPair(e.key);
        if (!p || !e.a || !e.b) continue;
        p->toldB = true;
        TellEnter(e.key, *e.b, *e.a);
    }
    w.stepping = false;
}

}  // namespace engine
