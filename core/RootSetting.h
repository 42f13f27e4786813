// A setting of a whole scan that the root list of a tree holds, such as the login.
#pragma once

#include <memory>

// Reads as T's default until set. A list that is never given the setting keeps an empty
// pointer in its place: a scanned site has tens of thousands of folder lists, and a full copy
// of every setting in each would cost more than the entries, and spread the password around.
template <class T> class TRootSetting {
public:
    TRootSetting& operator=(T NewValue)
    {
        if (Stored)
            *Stored = std::move(NewValue);
        else
            Stored = std::make_unique<T>(std::move(NewValue));
        return *this;
    }
    const T& Value() const
    {
        static const T unset{};
        return Stored ? *Stored : unset;
    }
    operator const T&() const { return Value(); }

private:
    std::unique_ptr<T> Stored;
};
