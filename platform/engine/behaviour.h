#pragma once
// Base of the game's behaviour classes: a component with the helpers every behaviour uses.
// A missing table entry or object makes that one action a no-op with one warning; it never
// crashes the game.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_ref.h"
#include "platform/engine/game_object.h"
#include "platform/engine/phase.h"

namespace hr {

class Behaviour : public Component {
  protected:
    /// Shows `object`; nothing (one warning naming `what`) when it is not set.
    void show(GameObject* object, std::string_view what = "an object");
    /// Hides `object`; nothing (one warning naming `what`) when it is not set.
    void hide(GameObject* object, std::string_view what = "an object");
    /// Shows or hides the object of a field; nothing (one warning naming the field) when the
    /// field is empty.
    void show(const ObjectRef& field) { show(field.get(), fieldName(&field)); }
    void hide(const ObjectRef& field) { hide(field.get(), fieldName(&field)); }
    /// Shows or hides a table entry; nothing (one warning naming it) when it is empty.
    void show(NamedObject object) { show(object.object, object.name); }
    void hide(NamedObject object) { hide(object.object, object.name); }
    /// Entry `index` of a scene table, or nullptr with one warning naming the table.
    GameObject* entry(const std::vector<GameObject*>& table, int index, std::string_view tableName);
    /// Entry `index` of a table field, named by the field, or empty with one warning.
    NamedObject entry(const ObjectTable& table, int index);
    /// The name this behaviour's class registered the field at `field` under ("an object" for
    /// anything else).
    std::string_view fieldName(const void* field) const;
    /// The child at `index` of `object`, or nullptr (with one warning when `object` is set but
    /// lacks it).
    GameObject* childAt(GameObject* object, int index, std::string_view what);
    /// Starts `phase` with this behaviour's object as its host; its first step runs now.
    void startPhase(Phase phase);
    /// Logs "`what` is missing" once per scene for `key` (by default `what` itself).
    void warnMissing(std::string_view what, std::string_view key = {});
    /// warnMissing for the field at `field`, by its registered name.
    void warnMissingField(const void* field) { warnMissing(fieldName(field)); }

  private:
    /// The last field named, and its name: phases and frame steps ask for the same table
    /// every frame (the truck of the players' table), and the registry's names do not change
    /// (bench_engine, HeadlessFrame: 0.6k instructions a frame).
    mutable const void* namedField_ = nullptr;
    mutable std::string_view fieldName_;
};

}  // namespace hr
