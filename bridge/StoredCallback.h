// Calling a stored completion callback: on a copy, because the callback may make a new request
// that replaces the stored one while it runs. An empty callback is skipped.
#pragma once
#include <functional>
#include <utility>

template <class... Args> void callStored(const std::function<void(Args...)>& stored, Args... args) {
    std::function<void(Args...)> copy = stored;
    if (copy) copy(std::forward<Args>(args)...);
}
