#pragma once
// A scene object: name, one tag, a transform, a parent and ordered children, and the
// components that make it up. The scene (or the parent) owns it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hr {

class Engine;
class EngineModule;

class GameObject {
  public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Engine& engine() const { return *engine_; }

    const std::string& name() const { return name_; }
    /// The one tag that zones and trucks are told apart by ("Player", "complete"...).
    const std::string& tag() const { return tag_; }
    /// Sets the tag; the engine keeps an index of tagged objects for findActiveTagged.
    void setTag(std::string tag);
    /// "/Root/Child/Grandchild" from the scene's top.
    std::string path() const;

    // ---- hierarchy
    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    /// The child at `index` in scene order, or nullptr past the end.
    GameObject* child(std::size_t index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    /// Finds a descendant by a relative path "A/B/C"; nullptr if any step is missing.
    GameObject* find(std::string_view relativePath) const;
    /// Adds a new child at the end and returns it.
    GameObject& addChild(std::string name);
    /// Moves a child of another parent (or a root) under this object, at the end.
    void adopt(std::unique_ptr<GameObject> child);
    /// Takes a child out of this object's list; it keeps its world pose.
    std::unique_ptr<GameObject> release(GameObject& child);

    // ---- activity
    /// The object's own flag, set by show and hide.
    bool activeSelf() const { return activeSelf_; }
    /// Shown in the scene: this object and all its ancestors are active, and not destroyed.
    /// Kept up to date by show, hide, destroy and moves between parents: a load of a flag.
    bool activeInScene() const { return inScene_; }
    /// Shows or hides the object (and with it its children). Hidden objects are not drawn,
    /// get no contacts and no frame steps, and host no phases.
    void setActive(bool active);
    bool isDestroyed() const { return destroyed_; }
    /// A token that lives exactly as long as the object: object fields keep a weak copy, which
    /// expires when the object is freed (made on the first call).
    std::weak_ptr<const void> lifeToken() const {
        if (life_ == nullptr) life_ = std::make_shared<const bool>(true);
        return life_;
    }
    /// Sets the own flag while the scene is being built, before anything can observe it.
    void initActive(bool active);

    // ---- transform (world units are metres; angles are degrees)
    Vec2 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec2 p) {
        localPosition_ = p;
        poseChanged();
        moved();
    }
    /// Local Euler angles (x, y, z) in degrees, applied z, then x, then y about the parent's
    /// axes. x and y lie in the ground plane and z looks down on it, so an object turned only
    /// about z is a rotation on screen by z; a turn about x or y tips it out of the ground
    /// plane, and it is drawn foreshortened (see projectFromAbove).
    Vec3 localEuler() const { return euler(); }
    void setLocalEuler(Vec3 e);
    /// The local turn as a rotation: the truth behind localEuler, which reports it in
    /// [0, 360) after turns made by rotateLocal.
    const Quat& localTurn() const {
        if (turnStale_) {
            // Made from the Euler angles when first asked for: animators set the angles every
            // frame, and only drawing and tipped chains read the rotation.
            localTurn_ = turnFromEuler(localEuler_);
            turnStale_ = false;
        }
        return localTurn_;
    }
    /// Turns the object about its own axes by Euler angles `degrees` (z, then x, then y).
    /// Successive turns compose as rotations, so a steady spin about one axis stays about
    /// that axis however the object was turned before.
    void rotateLocal(Vec3 degrees);
    /// This object or one of its ancestors is turned about x or y.
    bool turnedOutOfPlane() const;
    /// The object's turn in the world, ancestors included.
    Quat worldTurn() const;
    /// Where a point of the object's own axes (metres, unscaled) lies on the ground.
    Vec2 toWorld(Vec2 localPoint) const;
    /// Drawing order of world objects: higher draws on top.
    float z() const { return z_; }
    void setZ(float z) { z_ = z; }
    Vec2 scale() const { return scale_; }
    void setScale(Vec2 s) { scale_ = s; }

    /// World position, rotation in the ground plane (degrees, counter-clockwise). Under an
    /// ancestor turned about x or y the position is the ground point below the object and
    /// the rotation is the part of its world turn about z.
    Vec2 position() const {
        // Most objects sit under a parent whose kept flat pose holds and is not turned: the
        // same sum as positionUp works out, turning by 0 changing nothing.
        if (parent_ == nullptr) return localPosition_;
        if (const GameObject& p = *parent_;
            p.keptEpoch_ == poseEpoch_ && !p.keptPose_.tipped && p.keptPose_.rotation == 0.0f)
            return p.keptPose_.position + localPosition_;
        return positionUp();
    }
    float rotation() const {
        if (keptEpoch_ == poseEpoch_ && !keptPose_.tipped) return keptPose_.rotation;
        return rotationUp();
    }
    void setPosition(Vec2 world);
    void setRotation(float worldDegrees);
    /// setPosition, then setRotation, with one look at the parent; the move is told once
    /// (for a parent turned only about z) or once for each part.
    void setPose(Vec2 world, float worldDegrees);
    /// setPose by `placer`, the module that follows this object's pose and puts it where its
    /// body went: the move is told to the other modules that hear moves, not to the placer,
    /// which sees to what the move means for it.
    void setPoseFor(const EngineModule& placer, Vec2 world, float worldDegrees);
    /// World position of the three-axis mover (x, y on the ground; z is the drawing order).
    Vec3 position3() const {
        const Vec2 p = position();
        return {p.x, p.y, z_};
    }
    void setPosition3(Vec3 p) {
        setPosition({p.x, p.y});
        z_ = p.z;
    }

    /// Objects whose world pose someone follows (a physics body): a move of such an object,
    /// or of one of its ancestors, is told to the engine's modules (onObjectMoved). Counted:
    /// each follower adds one when it starts following and takes it away when it stops.
    void followPose(int delta);
    /// True when this object or one of its descendants is followed.
    bool poseFollowed() const { return followers_ != 0; }
    /// How many followers this object and its descendants have between them.
    int poseFollowers() const { return followers_; }

    // ---- components
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const {
        if constexpr (std::is_base_of_v<Component, T>) {
            for (const auto& c : components_)
                if (componentIs<T>(*c)) return static_cast<T*>(c.get());
        } else {
            for (const auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    /// Attaches a component made at run time; runs its awake at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = makeComponent<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned), "", "");
        return ref;
    }
    /// Attaches a component; the scene builder passes the class name and origin.
    Component& attach(std::unique_ptr<Component> component, std::string typeName, std::string origin,
                      bool runAwake = true);
    /// The same with the origin as the file of the scene entry (kept as long as the engine, by
    /// its scene file cache) and its line, made into text only when asked for.
    Component& attach(std::unique_ptr<Component> component, std::string typeName,
                      const std::string* originFile, int originLine, bool runAwake);

  private:
    friend class Engine;
    void markDestroyed();
    void collectActiveStates(std::vector<std::pair<GameObject*, bool>>& out) const;
    /// Works out activeInScene again for this object and its descendants.
    void refreshInScene();
    /// position() and rotation() past their kept answers.
    Vec2 positionUp() const;
    float rotationUp() const;
    void moved() {
        if (followers_ != 0) notifyMoved(nullptr);
    }
    /// Tells the modules that hear moves, but `placer` (when not null), of this object's move.
    void notifyMoved(const EngineModule* placer);
    /// setPose, the move told to all but `placer`.
    void placePose(Vec2 world, float worldDegrees, const EngineModule* placer);
    /// setLocalEuler without telling anyone.
    void turnTo(Vec3 e);
    /// setPosition without telling anyone.
    void placeAt(Vec2 world);
    /// The local position that puts the object at `world`, set (the pose count left as is).
    void solveLocalPosition(Vec2 world);
    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    /// The object's origin in 3D (its height from ancestors turned out of the ground plane).
    Vec3 origin3() const;
    /// Position and rotation summed up a chain as if it were turned only about z, and whether
    /// some object of the chain (this one included) is turned about x or y: then the sums are
    /// not the pose.
    struct FlatPose {
        Vec2 position;
        float rotation = 0.0f;
        bool tipped = false;
    };
    /// All three in one walk up the chain, kept until the pose of the object or of an
    /// ancestor changes (see poseChanged): the steppers, the camera and drawing read the same
    /// poses many times between two moves.
    FlatPose flatPose() const;
    FlatPose computeFlatPose() const;
    /// Counts the changes of parents of every object of the thread; a kept flat pose holds
    /// while it stays the same and neither the object's pose nor an ancestor's changes.
    static inline thread_local std::uint64_t poseEpoch_ = 1;
    mutable FlatPose keptPose_;
    mutable std::uint64_t keptEpoch_ = 0;
    /// The object's own local pose changed: its kept pose and those of its descendants go,
    /// and no others (the truck and the cars move every step; the poses of the objects
    /// around them stay kept). A kept pose is made from its parent's kept pose, so where an
    /// object's kept pose is gone, so are those below it.
    void poseChanged() {
        if (keptEpoch_ == poseEpoch_) dropKeptPoses();
    }
    void dropKeptPoses();
    /// The rotation and the tip alone (no positions turned).
    struct FlatTurn {
        float rotation = 0.0f;
        bool tipped = false;
    };
    FlatTurn flatTurn() const;
    bool tippedSelf() const {
        const Vec3& e = euler();
        return e.x != 0.0f || e.y != 0.0f;
    }
    /// The Euler angles, read back from the rotation first when a turn made by rotateLocal
    /// has not been read yet.
    const Vec3& euler() const {
        if (eulerStale_) {
            localEuler_ = localTurn_.toEuler();
            eulerStale_ = false;
        }
        return localEuler_;
    }

    Vec2 localPosition_;
    /// Stale after rotateLocal until euler() reads it back from localTurn_; localTurn_ is
    /// stale after setLocalEuler until localTurn() makes it. Never both.
    mutable Vec3 localEuler_;
    mutable bool eulerStale_ = false;
    static Quat turnFromEuler(Vec3 e);
    mutable Quat localTurn_;
    mutable bool turnStale_ = false;
    Vec2 scale_{1.0f, 1.0f};
    float z_ = 0.0f;
    int followers_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    mutable std::shared_ptr<const bool> life_;
    bool inScene_ = true;
};

}  // namespace hr
