// An ordered list that owns its objects, with the framework's archive form: the count,
// then each object with its class reference. Emptying the list deletes its objects.
#pragma once

#include "platform/Archive.h"

#include <algorithm>
#include <memory>
#include <vector>

template <class T> class CObjectList {
public:
    CObjectList() = default;
    CObjectList(const CObjectList&) = delete;
    CObjectList& operator=(const CObjectList&) = delete;
    CObjectList(CObjectList&&) = default;
    CObjectList& operator=(CObjectList&&) = default;

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    T* GetAt(size_t i) const { return m_items[i].get(); }
    T* operator[](size_t i) const { return m_items[i].get(); }

    // Takes ownership of the object.
    T* AddTail(T* object) {
        m_items.emplace_back(object);
        return object;
    }
    T* InsertAt(size_t i, T* object) {
        m_items.emplace(m_items.begin() + std::min(i, m_items.size()), object);
        return object;
    }
    void RemoveAt(size_t i) { m_items.erase(m_items.begin() + i); }
    // Gives up ownership of the object at i and returns it.
    T* Detach(size_t i) {
        T* object = m_items[i].release();
        m_items.erase(m_items.begin() + i);
        return object;
    }
    void RemoveAll() { m_items.clear(); }
    // Removes and deletes, in one pass, every object the predicate holds for; the others keep
    // their order.
    template <class Pred> void RemoveIf(Pred pred) {
        std::erase_if(m_items, [&](const std::unique_ptr<T>& item) { return pred(item.get()); });
    }
    // The index of an object of the list, or -1.
    long Find(const T* object) const {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == object)
                return long(i);
        return -1;
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // Storing writes every object; loading appends the stored objects.
    void Serialize(CArchive& ar) {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<uint32_t>(m_items.size()));
            std::vector<const CObject*> objects;
            objects.reserve(m_items.size());
            for (const auto& item : m_items)
                objects.push_back(item.get());
            ar.WriteObjects(objects);
            return;
        }
        const uint32_t count = ar.ReadCount();
        for (uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<CObject> object(ar.ReadObject());
            if (!object)
                continue;
            T* typed = dynamic_cast<T*>(object.get());
            if (!typed)
                throw CArchiveException(CArchiveException::badClass,
                                        std::string("Unexpected class \"") +
                                            object->GetRuntimeClass()->m_lpszClassName + "\" in a list.");
            object.release();
            m_items.emplace_back(typed);
        }
    }

private:
    std::vector<std::unique_ptr<T>> m_items;
};
