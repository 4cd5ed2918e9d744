#pragma once
// Null-tolerant access to one field of a record, for the many plain getters
// and setters of the interface.

namespace qrv {

template <class Owner, class T>
T GetField(const Owner* owner, T Owner::*field, T fallback = T{}) {
    return owner ? owner->*field : fallback;
}

template <class Owner, class T, class V>
void SetField(Owner* owner, T Owner::*field, V value) {
    if (owner) owner->*field = value;
}

}  // namespace qrv
