/*
 * Turns an unset object or a bad table index into a skipped action: the helper tests first,
 * reports through warnMissing and returns. The ObjectTable form of entry takes its label from
 * fieldName, which finds it by the field's address, and passes it on in a NamedObject so that show
 * and hide can report under the same name.
 */
#include "platform/engine/behaviour.h"

#include "platform/engine/registry.h"

namespace hr {

void Behaviour::warnMissing(std::string_view what, std::string_view key) {
    const std::string where =
        typeName().empty() ? gameObject().path() : typeName() + " on " + gameObject().path();
    engine().warnOnce(where + "|" + std::string(key.empty() ? what : key),
                      where + ": " + std::string(what) + " is missing; that action is skipped");
}

void Behaviour::show(GameObject* object, std::string_view what) {
    if (object == nullptr) {
        warnMissing(what);
        return;
    }
    object->setActive(true);
}

void Behaviour::hide(GameObject* object, std::string_view what) {
    if (object == nullptr) {
        warnMissing(what);
        return;
    }
    object->setActive(false);
}

GameObject* Behaviour::entry(const std::vector<GameObject*>& table, int index, std::string_view tableName) {
    // The sign is tested before the cast, since -1 as a size_t would be a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= table.size() ||
        table[static_cast<std::size_t>(index)] == nullptr) {
        warnMissing(std::string(tableName) + "[" + std::to_string(index) + "]", tableName);
        return nullptr;
    }
    return table[static_cast<std::size_t>(index)];
}

NamedObject Behaviour::entry(const ObjectTable& table, int index) {
    const std::string_view name = fieldName(&table);
    if (index < 0 || static_cast<std::size_t>(index) >= table.size() ||
        table[static_cast<std::size_t>(index)] == nullptr) {
        // Keyed by the table name without the index, so misses at 3 and 7 share one warning, and
        // showing or hiding the empty result adds no second one.
        warnMissing(std::string(name) + "[" + std::to_string(index) + "]", name);
        return {nullptr, name};
    }
    return {table[static_cast<std::size_t>(index)], name};
}

std::string_view Behaviour::fieldName(const void* field) const {
    // namedField_ starts as null, so without the second test a null field would match it and get
    // the empty initial name.
    if (field == namedField_ && field != nullptr) return fieldName_;
    const std::string* name = Registry::global().fieldName(*this, field);
    namedField_ = field;
    fieldName_ = name != nullptr ? std::string_view(*name) : std::string_view("an object");
    return fieldName_;
}

GameObject* Behaviour::childAt(GameObject* object, int index, std::string_view what) {
    if (object == nullptr || index < 0) return nullptr;
    GameObject* c = object->child(static_cast<std::size_t>(index));
    if (c == nullptr)
        warnMissing(std::string(what) + " (child " + std::to_string(index) + " of " + object->path() + ")");
    return c;
}

void Behaviour::startPhase(Phase phase) {
    engine().phases().start(std::move(phase), gameObject());
}

}  // namespace hr
