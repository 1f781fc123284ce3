#pragma once
// Intrusive doubly linked list of object pointers, newest entry first. The list never owns its
// items: clearing it frees the entries only.
#include <cstring>

template <class T>
struct ListEntry {
    ListEntry* prev;
    ListEntry* next;
    T* item;
};

template <class T>
struct ObjectList {
    ListEntry<T>* head = nullptr;

    ObjectList() = default;
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;
    ~ObjectList() { clear(); }

    void insert(T* item) {
        head = new ListEntry<T>{nullptr, head, item};
        if (head->next) head->next->prev = head;
    }

    // Removes every entry that holds item.
    void remove(T* item) {
        for (ListEntry<T>* e = head; e;) {
            ListEntry<T>* next = e->next;
            if (e->item == item) unlink(e);
            e = next;
        }
    }

    void clear() {
        while (head) unlink(head);
    }

    T* first() const { return head ? head->item : nullptr; }
    bool empty() const { return head == nullptr; }

    // Newest item whose name is non-null and equal to name (exact, case-sensitive).
    T* findByName(const char* name) const {
        if (!name) return nullptr;
        for (ListEntry<T>* e = head; e; e = e->next)
            if (e->item->name && std::strcmp(e->item->name.get(), name) == 0) return e->item;
        return nullptr;
    }

    void unlink(ListEntry<T>* e) {
        if (e->prev) e->prev->next = e->next; else head = e->next;
        if (e->next) e->next->prev = e->prev;
        delete e;
    }
};

// Walks a list from the newest entry; remove() drops the current entry and moves to the next.
template <class T>
struct ListIterator {
    ObjectList<T>* list;
    ListEntry<T>* entry;

    explicit ListIterator(ObjectList<T>& l) : list(&l), entry(l.head) {}

    T* current() const { return entry ? entry->item : nullptr; }
    void next() { if (entry) entry = entry->next; }
    void remove() {
        if (!entry) return;
        ListEntry<T>* next = entry->next;
        list->unlink(entry);
        entry = next;
    }
};

// Deletes every item of a list that holds owned objects of type T, newest first. The entry goes
// before the object, so an object that fails to unregister itself cannot be met twice.
template <class T>
void deleteItems(ObjectList<T>& list) {
    while (T* item = list.first()) {
        list.remove(item);
        delete item;
    }
}
