#pragma once
// A component's cached reference to a shared settings asset: filled from T::Instance() on the
// first get() and asked again on every get() while it is still empty, then kept. Assets live
// for the process, so the pointer never dangles.
//
//     CachedAsset<VX_Settings> VXSettings;
//     if (VXSettings->overrideFixedTimeStep) ...
namespace game {

template <class T>
class CachedAsset {
public:
    T* get() const {
        if (!asset_) asset_ = T::Instance();
        return asset_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    mutable T* asset_ = nullptr;
};

}  // namespace game
